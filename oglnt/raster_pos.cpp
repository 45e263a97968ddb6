/*
 * Funnels the glRasterPos commands of every argument type into one routine. An executor hands its
 * body to VO_RunGeneric; the body turns its arguments into four floats, and SetRasterPos brings
 * the derived state up to date, stores the position in the current vertex record and lets
 * VO_UpdateRasterPos compute the result. That order is fixed, because the update takes its input
 * from the record and the live block, not from arguments.
 */
#include "raster_pos.h"

#include "geometry/begin_end.h"
#include "hw_setters_support.h"
#include "memory.h"
#include "state_block.h"

namespace {

void SetRasterPos(float x, float y, float z, float w) {
  VO_StateBlock& s = vo_liveState;
  // Tested first because the empty primitive below must not be opened inside one the application
  // has already begun.
  if ((s.stateFlags & VO_SF_IN_BEGIN) != 0) {
    VO_RecordError(GL_INVALID_OPERATION);
    return;
  }
  // An empty primitive brings matrices, lighting and the other derived state up to date and
  // leaves the current attributes in the record that takes the position.
  VO_BeginPrimitive(s.beginMode);
  VO_End();
  // The record is fetched only after the empty primitive has prepared it, and all four coordinates
  // must be in place before VO_UpdateRasterPos reads them.
  float* object = s.currentVertex->object;
  object[0] = x;
  object[1] = y;
  object[2] = z;
  object[3] = w;
  VO_UpdateRasterPos();
}

// A successful body marks the raster position changed at the current attribute-stack level.
template <typename... Arguments>
void Execute(void (*body)(Arguments...), Arguments... arguments) {
  // When VO_RunGeneric returns false the item stays unmarked.
  if (VO_RunGeneric(body, arguments...)) vo_hw::MarkItem(VO_ITEM_RASTER_POS);
}

// Large values lose precision: under the default rounding the integer 16777217 becomes 16777216.0,
// while every short converts exactly.
template <typename T>
float F(T value) {
  return static_cast<float>(value);
}

}  // namespace

// Every type converts by value: integers and shorts are not normalised.
#define VO_RASTER_POS_BODIES(type, suffix)                                        \
  void VO_SetRasterPos2##suffix(type x, type y) {                                 \
    SetRasterPos(F(x), F(y), 0.0f, 1.0f);                                         \
  }                                                                               \
  void VO_SetRasterPos3##suffix(type x, type y, type z) {                         \
    SetRasterPos(F(x), F(y), F(z), 1.0f);                                         \
  }                                                                               \
  void VO_SetRasterPos4##suffix(type x, type y, type z, type w) {                 \
    SetRasterPos(F(x), F(y), F(z), F(w));                                         \
  }                                                                               \
  void VO_RasterPos2##suffix(type x, type y) {                                    \
    Execute<type, type>(VO_SetRasterPos2##suffix, x, y);                          \
  }                                                                               \
  void VO_RasterPos3##suffix(type x, type y, type z) {                            \
    Execute<type, type, type>(VO_SetRasterPos3##suffix, x, y, z);                 \
  }                                                                               \
  void VO_RasterPos4##suffix(type x, type y, type z, type w) {                    \
    Execute<type, type, type, type>(VO_SetRasterPos4##suffix, x, y, z, w);        \
  }

// VO_RasterPos3iv, for example, runs VO_SetRasterPos3iv, which reads v[0] to v[2] and calls
// VO_SetRasterPos3i, where w becomes 1.0. The elements are read before SetRasterPos tests for
// glBegin, so v must be readable even for a call that ends in an error.
#define VO_RASTER_POS_VECTOR_BODIES(type, suffix)                                 \
  void VO_SetRasterPos2##suffix##v(const type* v) {                               \
    VO_SetRasterPos2##suffix(v[0], v[1]);                                         \
  }                                                                               \
  void VO_SetRasterPos3##suffix##v(const type* v) {                               \
    VO_SetRasterPos3##suffix(v[0], v[1], v[2]);                                   \
  }                                                                               \
  void VO_SetRasterPos4##suffix##v(const type* v) {                               \
    VO_SetRasterPos4##suffix(v[0], v[1], v[2], v[3]);                             \
  }                                                                               \
  void VO_RasterPos2##suffix##v(const type* v) {                                  \
    Execute<const type*>(VO_SetRasterPos2##suffix##v, v);                         \
  }                                                                               \
  void VO_RasterPos3##suffix##v(const type* v) {                                  \
    Execute<const type*>(VO_SetRasterPos3##suffix##v, v);                         \
  }                                                                               \
  void VO_RasterPos4##suffix##v(const type* v) {                                  \
    Execute<const type*>(VO_SetRasterPos4##suffix##v, v);                         \
  }

// Four scalar types and three vector types, each in three sizes, give 21 executors; the three
// double vectors below complete the 24.
VO_RASTER_POS_BODIES(GLfloat, f)
VO_RASTER_POS_BODIES(GLdouble, d)
VO_RASTER_POS_BODIES(GLint, i)
VO_RASTER_POS_BODIES(GLshort, s)
VO_RASTER_POS_VECTOR_BODIES(GLfloat, f)
VO_RASTER_POS_VECTOR_BODIES(GLint, i)
VO_RASTER_POS_VECTOR_BODIES(GLshort, s)

#undef VO_RASTER_POS_VECTOR_BODIES
#undef VO_RASTER_POS_BODIES

// The double vectors have no body of their own: they go through a float copy.
void VO_RasterPos2dv(const GLdouble* v) {
  // The copy lives on this stack frame, so the body has to read it before Execute returns.
  const GLfloat f[2] = {F(v[0]), F(v[1])};
  Execute<const GLfloat*>(VO_SetRasterPos2fv, f);
}

void VO_RasterPos3dv(const GLdouble* v) {
  // Only three elements are read; the float body supplies w as 1.0.
  const GLfloat f[3] = {F(v[0]), F(v[1]), F(v[2])};
  Execute<const GLfloat*>(VO_SetRasterPos3fv, f);
}

void VO_RasterPos4dv(const GLdouble* v) {
  // Here w comes from the caller and is passed on as given, without a division.
  const GLfloat f[4] = {F(v[0]), F(v[1]), F(v[2]), F(v[3])};
  Execute<const GLfloat*>(VO_SetRasterPos4fv, f);
}
