/*
 * Writes one to four converted coordinates into the current vertex's record, completes them to s,
 * t, r, q and marks the set.
 */
#include "geometry/attribute_convert.h"
#include "geometry/attribute_forms.h"
#include "geometry/current_attributes.h"
#include "state_block.h"

namespace {

template <int N, typename T>
void TexCoord(const T* v) {
  VO_StateBlock& s = vo_liveState;
  float* coord = s.currentVertex->texCoord;
  for (int i = 0; i < N; ++i) coord[i] = VO_AttribComponent<VO_AttribKind::COORDINATE>(v[i]);
  constexpr float kMissing[4] = {0.0f, 0.0f, 0.0f, 1.0f};  // s, t, r, q
  // Overwrites what an earlier, longer form may have left in the record: with N = 2, (0.5, 2)
  // becomes (0.5, 2, 0, 1).
  for (int i = N; i < 4; ++i) coord[i] = kMissing[i];
  s.attribSetMask |= VO_ATTRIB_TEXCOORD;
}

}  // namespace

#define VO_TEXCOORD_FORMS(type, suffix)                        \
  VO_ATTRIB_FORMS_1(VO_FastTexCoord1##suffix, type, TexCoord) \
  VO_ATTRIB_FORMS_2(VO_FastTexCoord2##suffix, type, TexCoord) \
  VO_ATTRIB_FORMS_3(VO_FastTexCoord3##suffix, type, TexCoord) \
  VO_ATTRIB_FORMS_4(VO_FastTexCoord4##suffix, type, TexCoord)

VO_TEXCOORD_FORMS(GLfloat, f)
VO_TEXCOORD_FORMS(GLdouble, d)
VO_TEXCOORD_FORMS(GLint, i)
VO_TEXCOORD_FORMS(GLshort, s)

#undef VO_TEXCOORD_FORMS
