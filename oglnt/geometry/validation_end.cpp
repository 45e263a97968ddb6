// The end-of-primitive handler of a begin mode: what glEnd must still draw depends on the
// shading, on line stipple and texturing, and on how the faces of a polygon are drawn.
#include "geometry/begin_end.h"
#include "geometry/validation.h"
#include "state_block.h"

namespace {

VO_EndPrimitiveHook HardwareEnd(const VO_StateBlock& s, GLenum mode) {
  switch (mode) {
    case GL_LINE_LOOP:
      if ((s.stateFlags & (VO_SF_TEXTURING | VO_SF_LINE_STIPPLE)) != 0) {
        return VO_EndLineLoopGeneral;
      }
      return (s.stateFlags & VO_SF_FLAT) != 0 ? VO_EndLineLoopFlat : VO_EndLineLoopSmooth;
    case GL_QUADS:
    case GL_QUAD_STRIP:
      return VO_EndQuads;
    case GL_POLYGON:
      // Only an outline has a closing edge left to draw.
      return (s.stateFlags & (VO_SF_FACE_FILL | VO_SF_FACE_POINT)) != 0 ? VO_EndPrimitive
                                                                         : VO_EndPolygon;
    default:
      return VO_EndPrimitive;
  }
}

}  // namespace

void VO_PickEndPrimitive(GLenum mode) {
  VO_StateBlock& s = vo_liveState;
  s.endPrimitiveHook = (s.stateFlags & VO_FLAG_SOFTWARE_RASTER) != 0 ? VO_EndPrimitiveSw
                                                                      : HardwareEnd(s, mode);
}
