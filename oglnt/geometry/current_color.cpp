/*
 * Converts the argument of every colour form to A, R, G, B and keeps it twice, unscaled in the
 * state block and scaled in the current vertex's record, unless colour-index mode is on.
 */
#include "geometry/attribute_convert.h"
#include "geometry/attribute_forms.h"
#include "geometry/current_attributes.h"
#include "state_block.h"

namespace {

// The Color3 forms have an alpha of exactly 1.0.
template <int N, typename T>
void Color(const T* v) {
  VO_StateBlock& s = vo_liveState;
  if ((s.stateFlags & VO_SF_COLOR_INDEX) != 0) {
    return;
  }
  constexpr auto kColor = VO_AttribKind::COLOR;
  // Alpha moves from last to first; with N = 3, v[3] is not evaluated, so a three-element array is
  // enough.
  const float argb[4] = {N == 4 ? VO_AttribComponent<kColor>(v[3]) : 1.0f,
                         VO_AttribComponent<kColor>(v[0]), VO_AttribComponent<kColor>(v[1]),
                         VO_AttribComponent<kColor>(v[2])};
  float* color = s.currentVertex->chip.color;
  for (int i = 0; i < 4; ++i) {
    s.currentColor[i] = argb[i];
    color[i] = argb[i] * VO_COLOR_ONE;
  }
  if (s.colorMaterialHook != nullptr) s.colorMaterialHook();
  // OR-ed in after the hook has run, so bits the hook itself put in the mask survive.
  s.attribSetMask |= s.colorAttribBit;
}

}  // namespace

#define VO_COLOR_FORMS(type, suffix)                     \
  VO_ATTRIB_FORMS_3(VO_FastColor3##suffix, type, Color) \
  VO_ATTRIB_FORMS_4(VO_FastColor4##suffix, type, Color)

VO_COLOR_FORMS(GLfloat, f)
VO_COLOR_FORMS(GLdouble, d)
VO_COLOR_FORMS(GLint, i)
VO_COLOR_FORMS(GLshort, s)
VO_COLOR_FORMS(GLbyte, b)
VO_COLOR_FORMS(GLubyte, ub)
VO_COLOR_FORMS(GLuint, ui)
VO_COLOR_FORMS(GLushort, us)

#undef VO_COLOR_FORMS
