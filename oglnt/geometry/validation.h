// The validation at glBegin: state commands only record state and mark dirty bits; glBegin and
// glClear run VO_ValidateAtBegin when anything is dirty or the begin mode changed. It derives
// the window, clip and matrix words, re-programs the chip state that depends on the primitive
// (anti-aliasing, point size or line width, polygon stipple, line stipple as a texture,
// polygon offset, fog), chooses the packet layout and fills the render hooks, through which
// every vertex and primitive then passes without testing state.
#pragma once

#include <cstdint>

#include "gl11.h"

void VO_ValidateAtBegin(GLenum mode);

// The hook choices; VO_PickVertexPipeline and VO_PickEndPrimitive are also called by the face
// switch and the batch path, VO_PickEndPrimitive by the end handlers.
void VO_PickVertexPipeline();
void VO_PickCombinedVertexHook();
void VO_PickRasterizers();
void VO_PickEndPrimitive(GLenum mode);

// Chip state for the primitive.
void VO_ValidateFog();
void VO_SendPointLineSize();
void VO_SendPolygonOffset();
void VO_ValidateSoftwarePath();
// Back on the hardware path: the sizes again in place of the software path's one-pixel size.
void VO_RestorePointLineSize();
void VO_RebindDrawable();
void VO_DisableDeviceFog();

// Drawing classes of a begin mode: polygon modes take the class of the front polygon mode.
enum : uint32_t {
  VO_DRAW_POINTS = 0,
  VO_DRAW_LINES = 1,
  VO_DRAW_FILL = 2,
};
uint32_t VO_DrawingClass(GLenum mode);
inline bool VO_IsLineMode(GLenum mode) {
  return mode == GL_LINES || mode == GL_LINE_LOOP || mode == GL_LINE_STRIP;
}

// The per-primitive chip state steps of the validation; each marks VO_DIRTY_DEVICE when it
// changed the device.
void VO_ValidateAntialias(GLenum mode);
void VO_ValidatePointLineSize(GLenum mode, GLenum old);
void VO_ValidatePolygonStipple();
void VO_ValidateLineStippleTexture();
// The texture q registers of affine textured primitives that need perspective-correct
// interpolation, and their release once no longer needed.
void VO_ReleaseTextureQ();
void VO_ValidateTextureQ(GLenum mode);
