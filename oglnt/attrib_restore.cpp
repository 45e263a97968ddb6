// The pop's restore of each attribute group on the current context. Every gated step calls the
// full hardware-path setter with the saved value, so the context, the live block, the device
// and the dirty bits follow as they do for the application's own call; state without such a
// setter is written into the context and sent through its device method. The raw words the
// closures carry are written back after these steps.
#include <algorithm>

#include "attrib_groups.h"
#include "color_material.h"
#include "current_context.h"
#include "default_state.h"
#include "geometry/current_attributes.h"
#include "hw_setters.h"
#include "soft/fragment_state.h"
#include "raster_state.h"
#include "texture_objects.h"

namespace {

// The live block's fog colour is A, R, G, B x 255; its fog index is the index x 4.
constexpr float kFogColorScale = 255.0f;
constexpr float kFogIndexUnits = 4.0f;

void FogValue(GLenum pname, float value) { VO_HwFogfv(pname, &value); }

}  // namespace

void VO_RestoreCurrentGroup(VO_AttribState& saved, const VO_ChangeTest& changed) {
  const float* argb = saved.currentColor;
  const GLfloat rgba[4] = {argb[1], argb[2], argb[3], argb[0]};
  VO_FastColor4fv(rgba);
  if (changed(VO_ITEM_EDGE_FLAG)) {
    VO_EdgeFlag(saved.edgeFlag != 0 ? GL_TRUE : GL_FALSE);
  }
  VO_FastNormal3fv(saved.normal);
  VO_FastTexCoord4fv(saved.texCoord);
  if (changed(VO_ITEM_INDEX)) {
    VO_IndexfArg(saved.currentIndex);
  }
  // The raster position comes back whole through its closure; no glRasterPos is replayed.
}

void VO_RestorePointGroup(VO_AttribState& saved, const VO_ChangeTest& changed) {
  if (changed(VO_ITEM_POINT)) {
    VO_HwPointSize(saved.pointSize);
  }
}

void VO_RestoreLineGroup(VO_AttribState& saved, const VO_ChangeTest& changed) {
  if (changed(VO_ITEM_LINE)) {
    VO_HwLineWidth(saved.lineWidth);
    VO_HwLineStipple(saved.lineStippleFactor, static_cast<GLushort>(saved.lineStipplePattern));
  }
}

void VO_RestorePolygonGroup(VO_AttribState& saved, const VO_ChangeTest& changed) {
  if (changed(VO_ITEM_CULL_FACE)) {
    VO_HwCullFace(saved.cullFaceMode);
  }
  if (changed(VO_ITEM_FRONT_FACE)) {
    VO_HwFrontFace(saved.frontFace != 0 ? GL_CW : GL_CCW);
  }
  if (changed(VO_ITEM_POLYGON_MODE)) {
    VO_HwPolygonMode(GL_FRONT, saved.polygonModes[0]);
    VO_HwPolygonMode(GL_BACK, saved.polygonModes[1]);
  }
  // The polygon offset has no change item: it is set again when it differs.
  const VO_StateBlock& s = vo_liveState;
  if (s.polygonOffsetFactor != saved.polygonOffsetFactor ||
      s.polygonOffsetUnits != saved.polygonOffsetUnits) {
    VO_PolygonOffset(saved.polygonOffsetFactor, saved.polygonOffsetUnits);
  }
}

void VO_RestorePolygonStippleGroup(VO_AttribState& saved, const VO_ChangeTest&) {
  VO_Context* context = vo_currentContext;
  std::copy_n(saved.polygonStipple, VO_STIPPLE_WORDS, context->polygonStipple);
  VO_RepackPolygonStipple(context);
  VO_DeviceSetPolygonStipple(context->device, context->polygonStippleChip);
  vo_liveState.dirtyFlags |= VO_DIRTY_DEVICE;
  VO_SwSetPolygonStipple(context->polygonStippleChip);
}

void VO_RestorePixelModeGroup(VO_AttribState& saved, const VO_ChangeTest&) {
  VO_AdoptPixelModes(vo_currentContext->pixel, saved.pixel);
}

// The light and material records and the light model come back through the closures, which
// also rebuild the lighting; the shade model and colour material take their setters.
void VO_RestoreLightingGroup(VO_AttribState& saved, const VO_ChangeTest& changed) {
  if (changed(VO_ITEM_SHADE_MODEL)) {
    VO_HwShadeModel(saved.flatShading != 0 ? GL_FLAT : GL_SMOOTH);
  }
  if (changed(VO_ITEM_COLOR_MATERIAL)) {
    VO_ColorMaterial(saved.colorMaterialFace, saved.colorMaterialMode);
  }
  if (changed(VO_ITEM_LIGHT) || changed(VO_ITEM_LIGHT_MODEL_AMBIENT) ||
      changed(VO_ITEM_LIGHT_MODEL_LOCAL_VIEWER) || changed(VO_ITEM_LIGHT_MODEL_TWO_SIDE)) {
    vo_liveState.dirtyFlags |= VO_DIRTY_LIGHTING | VO_DIRTY_FACES;
    vo_liveState.stateFlags |= VO_SF_LIGHT_STALE;
  }
}

void VO_RestoreFogGroup(VO_AttribState& saved, const VO_ChangeTest& changed) {
  if (changed(VO_ITEM_FOG_COLOR)) {
    const float* argb = saved.fogColor;
    const GLfloat rgba[4] = {argb[1] / kFogColorScale, argb[2] / kFogColorScale,
                             argb[3] / kFogColorScale, argb[0] / kFogColorScale};
    VO_HwFogfv(GL_FOG_COLOR, rgba);
  }
  if (changed(VO_ITEM_FOG_INDEX)) FogValue(GL_FOG_INDEX, saved.fogIndex / kFogIndexUnits);
  if (changed(VO_ITEM_FOG_DENSITY)) FogValue(GL_FOG_DENSITY, saved.fogDensity);
  if (changed(VO_ITEM_FOG_START)) FogValue(GL_FOG_START, saved.fogStart);
  if (changed(VO_ITEM_FOG_END)) FogValue(GL_FOG_END, saved.fogEnd);
  if (changed(VO_ITEM_FOG_MODE)) {
    const GLint mode = static_cast<GLint>(saved.fogMode);
    VO_HwFogiv(GL_FOG_MODE, &mode);
  }
}

void VO_RestoreDepthGroup(VO_AttribState& saved, const VO_ChangeTest& changed) {
  if (changed(VO_ITEM_CLEAR_DEPTH)) {
    VO_ClearDepth(saved.clearDepth);
  }
  if (changed(VO_ITEM_DEPTH_FUNC)) {
    VO_HwDepthFunc(saved.depthFunc);
  }
  VO_DepthMask(saved.depthWriteEnable != 0 ? GL_TRUE : GL_FALSE);
}

void VO_RestoreAccumGroup(VO_AttribState& saved, const VO_ChangeTest&) {
  VO_Context* context = vo_currentContext;
  std::copy_n(saved.clearAccum, 4, context->clearAccum);
  const float* c = saved.clearAccum;
  VO_DeviceSetClearAccum(context->device, c[0], c[1], c[2], c[3]);
  vo_liveState.dirtyFlags |= VO_DIRTY_DEVICE;
}

// The clear value and the write mask go back whatever the drawable's surface record says.
void VO_RestoreStencilGroup(VO_AttribState& saved, const VO_ChangeTest& changed) {
  if (changed(VO_ITEM_CLEAR_STENCIL)) {
    VO_HwClearStencil(saved.clearStencil);
  }
  if (changed(VO_ITEM_STENCIL_OP)) {
    VO_HwStencilOp(saved.stencilFail, saved.stencilDepthFail, saved.stencilDepthPass);
  }
  if (changed(VO_ITEM_STENCIL_FUNC)) {
    VO_HwStencilFunc(saved.stencilFunc, saved.stencilRef, saved.stencilValueMask);
  }
  if (changed(VO_ITEM_STENCIL_WRITE_MASK)) {
    VO_HwStencilMask(saved.stencilWriteMask);
  }
}

// The requested depth range goes through glDepthRange's own setter, which also re-enters or
// leaves the depth-reversal mode as the saved pair's direction asks.
void VO_RestoreViewportGroup(VO_AttribState& saved, const VO_ChangeTest& changed) {
  if (changed(VO_ITEM_VIEWPORT)) {
    const int32_t* v = saved.viewport;
    VO_HwViewport(v[0], v[1], v[2], v[3]);
    // A context's first viewport is derived from its window, not by glViewport: the saved
    // transform words are what it had.
    VO_StateBlock& s = vo_liveState;
    std::copy_n(saved.viewportScale, 3, s.viewportScale);
    std::copy_n(saved.viewportOffset, 3, s.viewportOffset);
    std::copy_n(saved.viewportRect, 4, vo_currentContext->viewport);
  }
  if (changed(VO_ITEM_DEPTH_RANGE)) {
    VO_HwDepthRange(saved.depthNear, saved.depthFar);
  }
}

void VO_RestoreScissorGroup(VO_AttribState& saved, const VO_ChangeTest& changed) {
  if (changed(VO_ITEM_SCISSOR)) {
    const int32_t* b = saved.scissor;
    VO_HwScissor(b[0], b[1], b[2], b[3]);
  }
}

void VO_RestoreColorBufferGroup(VO_AttribState& saved, const VO_ChangeTest& changed) {
  if (changed(VO_ITEM_DRAW_BUFFER)) {
    VO_HwDrawBuffer(saved.requestedDrawBuffer);
  }
  if (changed(VO_ITEM_WRITE_MASKS)) {
    const uint8_t* w = saved.colorWrite;
    VO_ColorMask(w[0], w[1], w[2], w[3]);
    VO_IndexMask(saved.indexWriteMask);
  }
  if (changed(VO_ITEM_CLEAR_COLOR)) {
    const float* c = saved.clearColor;
    VO_HwClearColor(c[0], c[1], c[2], c[3]);
  }
  if (changed(VO_ITEM_CLEAR_INDEX)) {
    VO_ClearIndex(saved.clearIndex);
  }
  if (changed(VO_ITEM_LOGIC_OP)) {
    VO_HwLogicOp(saved.logicOp);
  }
  if (changed(VO_ITEM_ALPHA_FUNC)) {
    VO_HwAlphaFunc(saved.alphaFunc, saved.alphaRef);
  }
  if (changed(VO_ITEM_BLEND_FUNC)) {
    VO_HwBlendFunc(saved.blendSource, saved.blendDest);
  }
}

void VO_RestoreHintGroup(VO_AttribState& saved, const VO_ChangeTest&) {
  std::copy_n(saved.hints, VO_HINTS, vo_currentContext->hints);
}

// glMapGrid only stores its words: they come back as saved.
void VO_RestoreEvalGroup(VO_AttribState& saved, const VO_ChangeTest&) {
  vo_liveState.mapGrid1 = saved.mapGrid1;
  vo_liveState.mapGrid2 = saved.mapGrid2;
}

void VO_RestoreListGroup(VO_AttribState& saved, const VO_ChangeTest&) {
  vo_currentContext->listBase = saved.listBase;
}

namespace {

void RebindSavedTexture(VO_Context* context, int32_t targetIndex, GLuint name) {
  VO_TextureObject* object = name == 0 ? &context->defaultTextureObjects[targetIndex]
                                       : VO_ReferenceTextureObject(context, name);
  // A name deleted since the save (or made again for the other target) no longer names the
  // texture that was bound: the target falls back to its default, as the deletion left it,
  // instead of a new empty texture springing up under a name the application gave back.
  const bool usable = object != nullptr && object->targetIndex == targetIndex;
  if (name != 0 && object != nullptr) {
    VO_ReleaseTextureObject(context, object);
  }
  const VO_TextureObject* wanted = usable ? object : &context->defaultTextureObjects[targetIndex];
  if (context->boundTextureObjects[targetIndex] != wanted) {
    VO_BindTextureObject(context, targetIndex, usable ? name : 0);
  }
}

}  // namespace

void VO_RebindSavedTextures(VO_Context* context, const VO_AttribState& saved) {
  RebindSavedTexture(context, VO_TARGET_1D, saved.textureBindings[0]);
  RebindSavedTexture(context, VO_TARGET_2D, saved.textureBindings[1]);
}

// The bindings come back first, so that the parameters the closures then write back belong to
// the textures bound when the level was pushed; generation, parameters and environment come
// back through the closures.
void VO_RestoreTextureGroup(VO_AttribState& saved, const VO_ChangeTest&) {
  VO_RebindSavedTextures(vo_currentContext, saved);
}
