// The 32 glColor routines (the fast family and the entry stubs' fast path): vo_currentColor
// and the record, then colour material. Nothing changes in colour-index mode. The colour is
// marked with vo_colorAttribBit, which is 0 while lighting is on: a lit vertex takes its colour
// from the lighting, and a colour under lighting reaches the vertices only through colour
// material. The vector forms return the byte size of their argument as a display list stores
// it. Defined inline here so that the entry stubs, called on every vertex, take the routine in.
#pragma once

#include <xmmintrin.h>

#include <cstdint>

#include "geometry/attribute_convert.h"
#include "geometry/attribute_forms.h"
#include "geometry/vertex.h"
#include "gl11.h"
#include "state_block.h"

// The Color3 forms have an alpha of exactly 1.0.
template <int N, typename T>
[[gnu::always_inline]] inline void VO_SetCurrentColor(const T* v) {
  VO_StateBlock& s = vo_liveState;
  if ((s.stateFlags & VO_SF_COLOR_INDEX) != 0) {
    return;
  }
  constexpr auto kColor = VO_AttribKind::COLOR;
  // A, R, G, B in one register: stored as they are, and scaled for the record.
  const __m128 argb = _mm_setr_ps(N == 4 ? VO_AttribComponent<kColor>(v[3]) : 1.0f,
                                  VO_AttribComponent<kColor>(v[0]),
                                  VO_AttribComponent<kColor>(v[1]),
                                  VO_AttribComponent<kColor>(v[2]));
  _mm_storeu_ps(s.currentColor, argb);
  _mm_storeu_ps(s.currentVertex->chip.color, _mm_mul_ps(argb, _mm_set1_ps(VO_COLOR_ONE)));
  s.attribSetMask |= s.colorAttribBit;
  // Last, so that nothing of the state is kept across the call; the hook adds only bits of
  // its own to the set masks.
  if (s.colorMaterialHook != nullptr) s.colorMaterialHook();
}

#define VO_COLOR_FORMS(type, suffix)                                             \
  VO_ATTRIB_FORMS_3_AS(inline, VO_FastColor3##suffix, type, VO_SetCurrentColor) \
  VO_ATTRIB_FORMS_4_AS(inline, VO_FastColor4##suffix, type, VO_SetCurrentColor)

VO_COLOR_FORMS(GLfloat, f)
VO_COLOR_FORMS(GLdouble, d)
VO_COLOR_FORMS(GLint, i)
VO_COLOR_FORMS(GLshort, s)
VO_COLOR_FORMS(GLbyte, b)
VO_COLOR_FORMS(GLubyte, ub)
VO_COLOR_FORMS(GLuint, ui)
VO_COLOR_FORMS(GLushort, us)

#undef VO_COLOR_FORMS
