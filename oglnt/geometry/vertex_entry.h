// The 24 glVertex routines (dispatch slots 2-25, and the entry stubs' fast path). Outside
// glBegin/glEnd a vertex is ignored. The vector forms return the byte size of their argument as
// a display list stores it, so they double as the list executors of the vertex records.
// Defined inline here so that the entry stubs, called on every vertex, take the routine in.
#pragma once

#include <cstdint>

#include "geometry/attribute_forms.h"
#include "geometry/attribute_latch.h"
#include "geometry/vertex_hook_steps.h"
#include "geometry/vertex_hooks.h"
#include "gl11.h"
#include "state_block.h"

// Everything about the primitive comes from the ring: the record takes the coordinates and
// any stale attributes, the hook draws, the ring steps. The most common hook, the affine
// combined emitter, is taken in whole rather than called.
template <int N>
[[gnu::always_inline]] inline void VO_EnterVertex(float x, float y, float z, float w) {
  VO_StateBlock& s = vo_liveState;
  if ((s.stateFlags & VO_SF_IN_BEGIN) == 0) {
    return;
  }
  float* object = s.currentVertex->object;
  object[0] = x;
  object[1] = y;
  object[2] = z;
  object[3] = w;
  VO_RefreshStaleAttribs();
  if constexpr (N == 4) {
    s.vertex4Hook();
  } else if (s.vertexHook == VO_XformEmitAffine) {
    VO_TransformAndEmit<false, false>(x, y, z);
  } else {
    s.vertexHook();
  }
  VO_SlotDescriptor* descriptor = s.currentDescriptor;
  s.currentVertex = descriptor->nextVertex;
  s.currentDescriptor = descriptor->next;
}

// Doubles round to float; integers and shorts convert as far as float holds them.
template <int N, typename T>
[[gnu::always_inline]] inline void VO_EnterVertex(const T* v) {
  VO_EnterVertex<N>(static_cast<float>(v[0]), static_cast<float>(v[1]),
                    N > 2 ? static_cast<float>(v[2]) : 0.0f,
                    N > 3 ? static_cast<float>(v[3]) : 1.0f);
}

static_assert(VO_ArgumentBytes<GLshort, 2> == 4 && VO_ArgumentBytes<GLshort, 3> == 8 &&
              VO_ArgumentBytes<GLdouble, 4> == 32);

// Taken in whole by the entry stubs, whose only work they are.
#define VO_VERTEX_ROUTINE [[gnu::always_inline]] inline
#define VO_VERTEX_FORMS(type, suffix)                                                 \
  VO_ATTRIB_FORMS_2_AS(VO_VERTEX_ROUTINE, VO_FastVertex2##suffix, type, VO_EnterVertex) \
  VO_ATTRIB_FORMS_3_AS(VO_VERTEX_ROUTINE, VO_FastVertex3##suffix, type, VO_EnterVertex) \
  VO_ATTRIB_FORMS_4_AS(VO_VERTEX_ROUTINE, VO_FastVertex4##suffix, type, VO_EnterVertex)

VO_VERTEX_FORMS(GLfloat, f)
VO_VERTEX_FORMS(GLdouble, d)
VO_VERTEX_FORMS(GLint, i)
VO_VERTEX_FORMS(GLshort, s)

#undef VO_VERTEX_FORMS
#undef VO_VERTEX_ROUTINE
