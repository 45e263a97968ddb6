// Placeholder: the validation at Begin work replaces this file.
#include "geometry/placeholder_validation.h"

#include "command_buffer.h"
#include "escape_protocol.h"
#include "geometry/begin_end.h"
#include "geometry/placeholder_vertex_hooks.h"
#include "geometry/primitive_hooks.h"
#include "state_block.h"

uint32_t vo_placeholderValidations = 0;

void VO_Placeholder_ValidateAtBegin(GLenum mode) {
  VO_StateBlock& s = vo_liveState;
  ++vo_placeholderValidations;
  s.beginMode = mode;
  s.vertexHook = VO_Placeholder_XformVertexAffine;
  s.vertex4Hook = VO_Placeholder_XformVertexGeneral;
  const bool flat = (s.stateFlags & VO_SF_FLAT) != 0;
  const bool lit = (s.stateFlags & VO_SF_LIGHTING) != 0;
  // The table holds four neighbouring colour emitters: smooth is +0, flat +1, lit smooth +2 and
  // lit flat +3.
  s.primitiveHook = vo_primitiveHookTable[VO_HOOK_COLOR_SMOOTH + (flat ? 1 : 0) + (lit ? 2 : 0)];
  s.flatColorOffset = flat ? VO_REG_FLAT_ALIAS : 0;
  // With VO_SF_NO_SLOT_PACKETS set, VO_AssemblyCompletes goes by the descriptor's completes field
  // for modes other than quads.
  s.stateFlags = (s.stateFlags | VO_SF_NO_SLOT_PACKETS | VO_SF_HW_VERTICES) & ~VO_SF_ASSEMBLY;
  // The face bits follow the front polygon mode; no face is culled.
  const uint32_t face = s.polygonModes[0] == GL_FILL    ? VO_SF_FACE_FILL
                        : s.polygonModes[0] == GL_POINT ? VO_SF_FACE_POINT
                                                        : 0;
  // The old face bits are cleared first so that none survives a mode change. GL_LINE leaves all
  // three clear, which VO_Placeholder_PickEndPrimitive reads as an outline, so this must come
  // before that call.
  s.stateFlags = (s.stateFlags & ~(VO_SF_FACE_FILL | VO_SF_FACE_POINT | VO_SF_FACE_CULLED)) | face;
  VO_Placeholder_PickEndPrimitive(mode);
  if ((s.dirtyFlags & (VO_DIRTY_PENDING_OUTPUT | VO_DIRTY_DEVICE)) != 0) {
    VO_FlushHardware();
  }
}

void VO_Placeholder_PickEndPrimitive(GLenum mode) {
  VO_StateBlock& s = vo_liveState;
  const bool flat = (s.stateFlags & VO_SF_FLAT) != 0;
  const bool general = (s.stateFlags & (VO_SF_TEXTURING | VO_SF_LINE_STIPPLE)) != 0;
  const bool outline = (s.stateFlags & (VO_SF_FACE_FILL | VO_SF_FACE_POINT)) == 0;
  switch (mode) {
    case GL_LINE_LOOP:
      // Texturing or line stipple takes precedence over the shading: a flat, textured loop gets
      // the general handler.
      s.endPrimitiveHook = general ? VO_EndLineLoopGeneral
                           : flat  ? VO_EndLineLoopFlat
                                   : VO_EndLineLoopSmooth;
      break;
    case GL_QUADS:
    case GL_QUAD_STRIP:
      s.endPrimitiveHook = VO_EndQuads;
      break;
    case GL_POLYGON:
      // Only an outlined polygon still has a closing edge to draw at glEnd; filled or as points it
      // ends like the simple modes.
      s.endPrimitiveHook = outline ? VO_EndPolygon : VO_EndPrimitive;
      break;
    default:
      s.endPrimitiveHook = VO_EndPrimitive;
      break;
  }
  // Comes after the switch because software rasterizing overrides the handler of every mode.
  if ((s.stateFlags & VO_FLAG_SOFTWARE_RASTER) != 0) {
    s.endPrimitiveHook = VO_EndPrimitiveSw;
  }
}
