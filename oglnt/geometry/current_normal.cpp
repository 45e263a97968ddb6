/*
 * Converts three components of whichever type was passed and writes them straight into the current
 * vertex's record, then marks the normal as set.
 */
#include "geometry/attribute_convert.h"
#include "geometry/attribute_forms.h"
#include "geometry/current_attributes.h"
#include "state_block.h"

namespace {

template <int N, typename T>
void Normal(const T* v) {
  static_assert(N == 3);
  VO_StateBlock& s = vo_liveState;
  float* normal = s.currentVertex->normal;
  // No normalising here: the stored length follows from the converted input.
  for (int i = 0; i < N; ++i) normal[i] = VO_AttribComponent<VO_AttribKind::NORMAL>(v[i]);
  s.attribSetMask |= VO_ATTRIB_NORMAL;
}

}  // namespace

VO_ATTRIB_FORMS_3(VO_FastNormal3f, GLfloat, Normal)
VO_ATTRIB_FORMS_3(VO_FastNormal3d, GLdouble, Normal)
VO_ATTRIB_FORMS_3(VO_FastNormal3i, GLint, Normal)
VO_ATTRIB_FORMS_3(VO_FastNormal3s, GLshort, Normal)
VO_ATTRIB_FORMS_3(VO_FastNormal3b, GLbyte, Normal)
