// The choice of the vertex pipeline: vertex hooks, primitive hook, assembly or software
// raster hooks, level-of-detail hook, user clipping and point fog, and the combined
// transform-and-emit hooks that replace a table hook and its colour emitter.
#include <algorithm>

#include "escape_protocol.h"
#include "geometry/clip_planes.h"
#include "soft/fragment_state.h"
#include "soft/span_flush.h"
#include "texture_unit.h"
#include "geometry/primitive_assembly.h"
#include "geometry/primitive_hooks.h"
#include "geometry/texcoord.h"
#include "geometry/validation.h"
#include "texture_image.h"
#include "geometry/vertex_hooks.h"
#include "state_block.h"

namespace {

bool Has(uint32_t flags, uint32_t bits) {
  return (flags & bits) != 0;
}

void SetFlag(uint32_t& flags, uint32_t bit, bool on) {
  flags = on ? flags | bit : flags & ~bit;
}

// Points and lines never have slot packets; filled polygons only while the rings need not
// carry the flat colour of a quad.
bool NoSlotPackets(const VO_StateBlock& s, bool assembly, bool flat) {
  if (assembly || Has(s.stateFlags, VO_FLAG_SOFTWARE_RASTER)) return true;
  const bool filled = s.polygonModes[0] == GL_FILL && s.polygonModes[1] == GL_FILL;
  switch (s.beginMode) {
    case GL_POINTS:
    case GL_LINES:
    case GL_LINE_LOOP:
    case GL_LINE_STRIP:
      return true;
    case GL_QUADS:
    case GL_QUAD_STRIP:
      return filled && !flat;
    default:
      return filled;
  }
}

VO_VertexHook TableVertexHook(const VO_StateBlock& s) {
  uint32_t i = 0;
  if (!Has(s.stateFlags, VO_SF_NO_SLOT_PACKETS)) i += VO_VERTEX_HOOK_SLOT;
  if (Has(s.stateFlags, VO_SF_FACING)) i += VO_VERTEX_HOOK_FACING;
  if (!Has(s.stateFlags, VO_SF_PERSPECTIVE)) return vo_vertexHookTable[i];
  if (Has(s.stateFlags, VO_SF_PROJECTIVE_MODELVIEW)) return VO_XformVertexGeneral;
  return vo_vertexHookTable[VO_VERTEX_HOOK_PERSPECTIVE + i];
}

// Texturing emitters: the texel replaces the colour under GL_REPLACE, and under GL_DECAL on a
// texture without alpha.
uint32_t TexturedHookIndex(const VO_StateBlock& s) {
  const bool twoD = Has(s.textureEnables, VO_TEXTURE_ENABLE_2D | VO_TEXTURE_FEEDBACK);
  const uint32_t format = VO_BoundTexelFormat(twoD ? 2 : 1);
  const bool replace =
      s.texEnv.mode == GL_REPLACE ||
      (s.texEnv.mode == GL_DECAL && (format == VO_TEXEL_RGB565 || format == VO_TEXEL_RGB888));
  return replace ? VO_HOOK_TEXTURED_REPLACE_SMOOTH : VO_HOOK_TEXTURED_SMOOTH;
}

VO_PrimitiveHook EmitterHook(const VO_StateBlock& s, bool flat) {
  const uint32_t f = flat ? 1 : 0;
  if (Has(s.stateFlags, VO_SF_TEXTURING)) return vo_primitiveHookTable[TexturedHookIndex(s) + f];
  if (Has(s.stateFlags, VO_SF_FOG)) return vo_primitiveHookTable[VO_HOOK_FOG_SMOOTH + f];
  const uint32_t lit = Has(s.stateFlags, VO_SF_LIGHTING) ? 2 : 0;
  return vo_primitiveHookTable[VO_HOOK_COLOR_SMOOTH + f + lit];
}

// The software assembly routine for the drawing class of the begin mode.
VO_PrimitiveHook SoftwareAssembly() {
  switch (VO_DrawingClass(vo_liveState.beginMode)) {
    case VO_DRAW_POINTS:
      return VO_AssemblePointsSw;
    case VO_DRAW_LINES:
      return VO_AssembleLinesSw;
    default:
      return VO_AssembleTrianglesSw;
  }
}

VO_TexLodHook LodHook(const VO_StateBlock& s) {
  const bool perspective = Has(s.stateFlags, VO_SF_PERSPECTIVE);
  if (VO_IsLineMode(s.beginMode)) {
    return perspective ? VO_TexLodLinePersp : VO_TexLodLineAffine;
  }
  return perspective ? VO_TexLodPolygonPersp : VO_TexLodPolygonAffine;
}

// Points with fog blend the fog into their colour on the CPU, with chip fog off; any other
// primitive turns chip fog back on.
void ValidatePointFog(VO_StateBlock& s) {
  if (Has(s.rasterFlags, VO_RF_SOFTWARE_POINT_FOG)) {
    s.dirtyFlags |= VO_DIRTY_DEVICE;
    VO_ValidateFog();
  }
  const bool pointFog = s.beginMode == GL_POINTS && s.primitiveHook == VO_EmitFogColorSmooth;
  if (pointFog) s.primitiveHook = VO_EmitFogColorPoints;
  SetFlag(s.rasterFlags, VO_RF_SOFTWARE_POINT_FOG, pointFog);
  if (pointFog) {
    s.dirtyFlags |= VO_DIRTY_DEVICE;
    VO_DisableDeviceFog();
  }
}

// One row of the combined hooks: the table hook and emitter it replaces, whether it needs a
// fused lighting chain, and whether a flat emitter (never for GL_POLYGON) is meant.
struct CombinedRow {
  VO_VertexHook vertexHook;
  VO_PrimitiveHook primitiveHook;
  bool needsFused;
  bool flat;
  VO_VertexHook combined;
};

const CombinedRow kCombined[] = {
    {VO_XformVertexPersp, VO_EmitColorSmooth, false, false, VO_XformEmitPersp},
    {VO_XformVertexPersp, VO_EmitColorFlat, false, true, VO_XformEmitPersp},
    {VO_XformVertexAffine, VO_EmitColorSmooth, false, false, VO_XformEmitAffine},
    {VO_XformVertexAffine, VO_EmitColorFlat, false, true, VO_XformEmitAffine},
    {VO_XformVertexPersp, VO_EmitLitColorSmooth, true, false, VO_XformEmitPerspLit},
    {VO_XformVertexPersp, VO_EmitLitColorFlat, true, true, VO_XformEmitPerspLit},
    {VO_XformVertexAffine, VO_EmitLitColorSmooth, true, false, VO_XformEmitAffineLit},
    {VO_XformVertexAffine, VO_EmitLitColorFlat, true, true, VO_XformEmitAffineLit},
};

}  // namespace

void VO_PickCombinedVertexHook() {
  VO_StateBlock& s = vo_liveState;
  const bool fused = Has(s.stateFlags, VO_SF_LIGHT_FUSED);
  for (const CombinedRow& row : kCombined) {
    if (row.vertexHook != s.vertexHook || row.primitiveHook != s.primitiveHook) continue;
    if ((row.needsFused && !fused) || (row.flat && s.beginMode == GL_POLYGON)) return;
    s.vertexHook = row.combined;
    s.rasterFlags |= VO_RF_HOLD_DEVICE;
    if (s.beginMode == GL_LINE_STRIP && s.vertexHook == VO_XformEmitPersp) {
      s.vertexHook = VO_XformEmitSnapped;
    }
    return;
  }
}

void VO_PickVertexPipeline() {
  VO_StateBlock& s = vo_liveState;
  std::fill_n(&s.colorCache[0][0], sizeof(s.colorCache) / sizeof(uint32_t), VO_POISON);
  for (VO_Vertex& slot : s.vertexSlots) slot.chip.lod = static_cast<uint32_t>(s.texRange.budget);
  s.stateFlags &= ~VO_SF_REJECTING;
  if (Has(s.rasterFlags, VO_RF_STATE_RELOAD)) {
    s.rasterFlags &= ~VO_RF_STATE_RELOAD;
    VO_ProgramTextureUnit();
    s.dirtyFlags |= VO_DIRTY_DEVICE;
  }

  const GLenum mode = s.beginMode;
  const bool software = Has(s.stateFlags, VO_FLAG_SOFTWARE_RASTER);
  const bool facesAsLines = !Has(s.stateFlags, VO_SF_FACE_FILL | VO_SF_FACE_POINT);
  const bool assembly = Has(s.stateFlags, VO_SF_LINE_STIPPLE) && !software &&
                        mode != GL_POINTS && (VO_IsLineMode(mode) || facesAsLines);
  const bool flat = Has(s.stateFlags, VO_SF_FLAT) && !assembly;
  s.flatColorOffset = flat ? VO_REG_FLAT_ALIAS : 0;
  SetFlag(s.stateFlags, VO_SF_NO_SLOT_PACKETS, NoSlotPackets(s, assembly, flat));

  s.vertexHook = TableVertexHook(s);
  s.vertex4Hook = VO_XformVertexGeneral;
  s.stateFlags = (s.stateFlags & ~VO_SF_ASSEMBLY) | VO_SF_HW_VERTICES;
  s.pointRasterHook = nullptr;
  s.lineRasterHook = nullptr;
  s.triangleRasterHook = nullptr;
  s.primitiveHook = EmitterHook(s, flat);

  if (assembly || software) {
    s.stateFlags = (s.stateFlags | VO_SF_ASSEMBLY) & ~VO_SF_HW_VERTICES;
    s.primitiveHook = assembly ? VO_AssemblePrimitiveHw : SoftwareAssembly();
    if (software) VO_PickRasterizers();
  }
  VO_SwInstallFlushHooks();
  VO_SwUpdateFragmentOps();
  s.rasterFlags &= ~VO_RF_HOLD_DEVICE;
  if (!assembly && !software) VO_PickCombinedVertexHook();
  s.texLodHook = LodHook(s);

  if (s.activeClipPlanes[0].marker != 0) {
    s.afterClipTest2Hook = s.vertexHook;
    s.afterClipTest3Hook = s.vertexHook;
    s.afterClipTest4Hook = s.vertex4Hook;
    s.vertexHook = VO_UserClipTest3;
    s.vertex4Hook = VO_UserClipTest4;
  }
  s.savedVertexHook = s.vertexHook;
  s.savedVertex4Hook = s.vertex4Hook;
  ValidatePointFog(s);
  SetFlag(s.stateFlags, VO_SF_EVERY_VERTEX,
          assembly || software || Has(s.stateFlags, VO_SF_ASSEMBLY | VO_SF_FACING));
}
