// glClipPlane and the object-space list of the enabled planes.
#include "geometry/clip_planes.h"

#include "geometry/matrix_analysis.h"
#include "memory.h"
#include "state_block.h"

void VO_ClipPlane(GLenum plane, const GLdouble* equation) {
  VO_StateBlock& s = vo_liveState;
  const uint32_t i = plane - GL_CLIP_PLANE0;
  if (i >= VO_USER_CLIP_PLANES) {
    VO_RecordError(GL_INVALID_ENUM);
    return;
  }
  if ((s.stateFlags & VO_SF_IN_BEGIN) != 0) {
    VO_RecordError(GL_INVALID_OPERATION);
    return;
  }
  s.attribChangeMask[VO_ITEM_CLIP_PLANE] |= s.attribChangeMask[VO_ATTRIB_LEVEL_WORD];
  s.dirtyFlags |= VO_DIRTY_CLIP_PLANES;
  // The row vector times the inverse modelview: the plane in eye coordinates. A singular
  // modelview still gives a plane, from the matrix the inversion leaves.
  float inverse[16];
  VO_InvertAffineMatrix(inverse, s.modelviewMatrix);
  float p[4];
  for (uint32_t j = 0; j < 4; ++j) p[j] = static_cast<float>(equation[j]);
  float* eye = s.clipPlanes[i].plane;
  for (uint32_t j = 0; j < 4; ++j) {
    const float* column = &inverse[4 * j];
    eye[j] = column[0] * p[0] + column[1] * p[1] + column[2] * p[2] + column[3] * p[3];
  }
}

void VO_BuildActiveClipPlanes() {
  VO_StateBlock& s = vo_liveState;
  const float* m = s.modelviewMatrix;
  uint32_t count = 0;
  for (const VO_ClipPlaneEntry& entry : s.clipPlanes) {
    if (entry.marker == 0) continue;
    // The eye plane times the modelview: the plane in object coordinates.
    const float* p = entry.plane;
    VO_ClipPlaneEntry& active = s.activeClipPlanes[count++];
    active.marker = 1;
    for (uint32_t j = 0; j < 4; ++j) {
      const float* column = &m[4 * j];
      active.plane[j] = p[0] * column[0] + p[1] * column[1] + p[2] * column[2] + p[3] * column[3];
    }
  }
  s.activeClipPlanes[count].marker = 0;
}
