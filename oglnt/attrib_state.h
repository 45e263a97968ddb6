// The attribute stack's records: what glPushAttrib saves of each attribute group, the restore
// closures appended to a pushed level, and the stack record of one level.
#pragma once

#include <cstddef>
#include <cstdint>

#include "context.h"
#include "current_context.h"
#include "gl11.h"
#include "pixel_state.h"
#include "register_image.h"
#include "state_block.h"

// The capabilities the attribute groups save, one byte each, in the order of the enable sets
// (attrib_groups.cpp).
inline constexpr uint32_t VO_ATTRIB_ENABLES = 60;

// The groups of GL state as glPushAttrib saves them: each field is a copy of the context or
// live-block word of the same name (the pop turns them back into setter arguments). The state
// the closures carry (light and material records, matrix mode, clip planes, texture
// generation, parameters and environment, the raster position) is not held here.
struct VO_AttribState {
  uint8_t enables[VO_ATTRIB_ENABLES];
  // Current values: colour A, R, G, B in GL units; the rest from the settled current record.
  float currentColor[4];
  float currentIndex;
  float normal[3];
  float texCoord[4];
  uint32_t edgeFlag;
  float pointSize;
  // Line: the width as requested, and the integer width derived from it.
  float lineWidth;
  int32_t lineWidthInt;
  uint32_t lineStipplePattern;
  int32_t lineStippleFactor;
  // Polygon, with the polygon offset.
  GLenum polygonModes[2];  // front, back
  GLenum cullFaceMode;
  uint32_t frontFace;  // 1 = GL_CW
  float polygonOffsetFactor;
  float polygonOffsetUnits;
  float polygonOffsetSum;
  uint32_t polygonStipple[VO_STIPPLE_WORDS];
  uint32_t polygonStippleChip[VO_STIPPLE_WORDS];
  // Pixel mode; the pack and unpack layouts are client state and stay out of it.
  VO_PixelState pixel;
  // Lighting.
  uint32_t flatShading;  // the flat bit of the state flags
  GLenum colorMaterialFace;
  GLenum colorMaterialMode;
  // Fog, in the live block's form: colour A, R, G, B x 255, index x 4.
  GLenum fogMode;
  float fogColor[4];
  float fogDensity;
  float fogStart;
  float fogEnd;
  float fogIndex;
  // Depth buffer.
  GLenum depthFunc;
  double clearDepth;
  uint8_t depthWriteEnable;
  float clearAccum[4];  // R, G, B, A
  // Stencil buffer.
  GLenum stencilFunc;
  GLint stencilRef;
  GLuint stencilValueMask;
  GLuint stencilWriteMask;
  GLenum stencilFail;
  GLenum stencilDepthFail;
  GLenum stencilDepthPass;
  GLint clearStencil;
  // Viewport: the rectangle of the last glViewport, the depth range as requested, and what the
  // setters derived from them.
  int32_t viewport[4];
  float viewportRect[4];
  float viewportScale[3];
  float viewportOffset[3];
  double depthNear;
  double depthFar;
  float depthRangeNear;
  float depthRangeFar;
  float depthRangeScale;
  float windowZScale;
  float windowZOffset;
  int32_t scissor[4];
  float scissorBox[4];
  // Colour buffer.
  GLenum alphaFunc;
  float alphaRef;
  GLenum blendSource;
  GLenum blendDest;
  GLenum logicOp;
  float clearColor[4];  // R, G, B, A
  float clearIndex;
  GLuint indexWriteMask;
  uint8_t colorWrite[4];  // R, G, B, A
  GLenum drawBufferMode;
  GLenum requestedDrawBuffer;
  GLenum hints[VO_HINTS];
  // Evaluators: the grids (the map enables are among the enables).
  VO_MapGrid1 mapGrid1;
  VO_MapGrid2 mapGrid2;
  GLuint listBase;
  GLuint textureBindings[2];  // 1D, 2D
};

// ---- Restore closures ---------------------------------------------------------------------

struct VO_AttribClosure;
// Writes the closure's saved words back into the state block of `context` (the live block
// when `context` is current).
using VO_AttribRestoreProc = void (*)(const VO_AttribClosure* closure, VO_Context* context,
                                      VO_StateBlock& state);

// The item that gates no closure: it always runs.
inline constexpr int32_t VO_CLOSURE_ALWAYS = -1;

// A closure's three header words; its payload follows, and the next closure starts `size`
// bytes after this one.
struct VO_AttribClosure {
  VO_AttribRestoreProc restore;
  int32_t item;  // the change item that gates the restore, or VO_CLOSURE_ALWAYS
  uint32_t size;
};
static_assert(sizeof(VO_AttribClosure) == 12);

struct VO_AttribClosureList {
  uint8_t* block;     // the closures packed one after another; null when empty
  uint32_t capacity;  // bytes
  uint32_t used;
};

// One level of the attribute stack; allocated on first use and kept for reuse.
struct VO_AttribStackRecord {
  GLbitfield mask;  // of the glPushAttrib; 0 once popped
  VO_AttribState saved;
  VO_AttribClosureList closures;
};

// The live state block of a context: the global block while it is current, else its copy.
inline VO_StateBlock& VO_StateOf(VO_Context* context) {
  return context == vo_currentContext ? vo_liveState : context->saved;
}

// The record of `state` that receives the next vertex. A context's copy of the live block keeps
// the live block's addresses, so its own record sits at the same place in its own slots.
inline VO_Vertex& VO_CurrentVertexOf(VO_StateBlock& state) {
  return state.vertexSlots[state.currentVertex - vo_liveState.vertexSlots];
}
inline const VO_Vertex& VO_CurrentVertexOf(const VO_StateBlock& state) {
  return state.vertexSlots[state.currentVertex - vo_liveState.vertexSlots];
}
