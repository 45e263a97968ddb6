// The user clip planes: kept in eye coordinates as glClipPlane gives them, and turned into an
// object-space list at validation, which the user-clip vertex hooks, the batch transform and
// the clipper test.
#pragma once

#include <cstdint>

#include "gl11.h"

inline constexpr uint32_t VO_USER_CLIP_PLANES = 6;

// One plane a x + b y + c z + d w >= 0 with its marker word. In the eye-space table the marker
// is the plane's enable word (1 while it clips, written by glEnable and glDisable). The active
// list holds the enabled planes in object coordinates with marker 1, and ends with an entry
// whose marker is 0.
struct VO_ClipPlaneEntry {
  uint32_t marker;
  float plane[4];
};
static_assert(sizeof(VO_ClipPlaneEntry) == 5 * 4);

// glClipPlane: the plane fixed in eye coordinates with the modelview current at the call.
void VO_ClipPlane(GLenum plane, const GLdouble* equation);

// The active list from the enabled eye-space planes and the current modelview.
void VO_BuildActiveClipPlanes();

// The user-clip vertex hooks, in front of the fast hooks while the active list is not empty:
// a vertex inside every plane goes on to the hook the validation chose, one outside any hands
// the primitive to the batch path. Test3 takes w = 1, Test4 the object w.
void VO_UserClipTest3();
void VO_UserClipTest4();

// The reject probe of the user plane at rejectClipPlane: a vertex still outside it is dropped;
// one inside or on it goes to the batch path.
void VO_UserClipProbe();
