/*
 * Turns the typed glVertex forms into one float path. Each form goes through the pointer overload
 * of Vertex, which fills in a missing z and w, and on to the four-float overload, which works on
 * vo_liveState: store, refresh, hook, ring step. The current record and descriptor must already be
 * the pair due for this vertex.
 */
#include "geometry/vertex_entry.h"

#include "geometry/attribute_latch.h"
#include "state_block.h"

namespace {

// Bytes of a vector argument as a display list stores it: whole words.
template <typename T, int N>
constexpr uint32_t kArgumentBytes = (N * sizeof(T) + 3) & ~3u;

// Everything about the primitive comes from the ring: the record takes the coordinates and
// any stale attributes, the hook draws, the ring steps.
template <int N>
void Vertex(float x, float y, float z, float w) {
  VO_StateBlock& s = vo_liveState;
  if ((s.stateFlags & VO_SF_IN_BEGIN) == 0) {
    return;
  }
  // The hooks take no arguments and read the vertex from currentVertex, so the coordinates must be
  // stored before one runs.
  float* object = s.currentVertex->object;
  object[0] = x;
  object[1] = y;
  object[2] = z;
  object[3] = w;
  VO_RefreshStaleAttribs();
  // A given w needs its own hook, since the fast affine and perspective transforms take w as 1.
  if constexpr (N == 4) {
    s.vertex4Hook();
  } else {
    s.vertexHook();
  }
  // Read after the hook, which may itself have moved the ring position. Record and descriptor step
  // together, as nextVertex is always next->vertex.
  VO_SlotDescriptor* descriptor = s.currentDescriptor;
  s.currentVertex = descriptor->nextVertex;
  s.currentDescriptor = descriptor->next;
}

// Doubles round to float; integers and shorts convert as far as float holds them.
template <int N, typename T>
void Vertex(const T* v) {
  // N is a constant, so a shorter argument is not read past its end: the two values 3, 4 become
  // (3, 4, 0, 1).
  Vertex<N>(static_cast<float>(v[0]), static_cast<float>(v[1]),
            N > 2 ? static_cast<float>(v[2]) : 0.0f, N > 3 ? static_cast<float>(v[3]) : 1.0f);
}

template <int N, typename T>
uint32_t VertexV(const T* v) {
  // The size is returned even when the vertex was ignored.
  Vertex<N>(v);
  return kArgumentBytes<T, N>;
}

}  // namespace

// Three shorts fill 6 bytes, and (6 + 3) & ~3 gives 8.
static_assert(kArgumentBytes<GLshort, 2> == 4 && kArgumentBytes<GLshort, 3> == 8 &&
              kArgumentBytes<GLdouble, 4> == 32);

#define VO_VERTEX_FORMS(type, suffix)                                                          \
  void VO_FastVertex2##suffix(type x, type y) {                                                \
    const type v[] = {x, y};                                                                   \
    Vertex<2>(v);                                                                              \
  }                                                                                            \
  uint32_t VO_FastVertex2##suffix##v(const type* v) { return VertexV<2>(v); }                  \
  void VO_FastVertex3##suffix(type x, type y, type z) {                                        \
    const type v[] = {x, y, z};                                                                \
    Vertex<3>(v);                                                                              \
  }                                                                                            \
  uint32_t VO_FastVertex3##suffix##v(const type* v) { return VertexV<3>(v); }                  \
  void VO_FastVertex4##suffix(type x, type y, type z, type w) {                                \
    const type v[] = {x, y, z, w};                                                             \
    Vertex<4>(v);                                                                              \
  }                                                                                            \
  uint32_t VO_FastVertex4##suffix##v(const type* v) { return VertexV<4>(v); }

VO_VERTEX_FORMS(GLfloat, f)
VO_VERTEX_FORMS(GLdouble, d)
VO_VERTEX_FORMS(GLint, i)
VO_VERTEX_FORMS(GLshort, s)

#undef VO_VERTEX_FORMS
