// The chip state that depends on the primitive being drawn: anti-aliasing, point size or line
// width, polygon stipple, line stipple as a texture, polygon offset and fog, and what the
// software path turns off in the chip.
#include <cmath>

#include "buffers.h"
#include "context.h"
#include "context_hooks.h"
#include "current_context.h"
#include "device.h"
#include "escape_senders.h"
#include "geometry/facing.h"
#include "geometry/fog_factors.h"
#include "texture_unit.h"
#include "geometry/validation.h"
#include "soft/fragment_state.h"
#include "state_block.h"

namespace {

constexpr uint32_t kSmoothBits[3] = {VO_RF_POINT_SMOOTH, VO_RF_LINE_SMOOTH, VO_RF_POLYGON_SMOOTH};
constexpr uint32_t kOffsetBits[3] = {VO_RF_POLYGON_OFFSET_POINT, VO_RF_POLYGON_OFFSET_LINE,
                                     VO_RF_POLYGON_OFFSET_FILL};
constexpr uint32_t kSolidStipple = 0xFFFF;
// Line stipple gives way to texturing, facing and faces drawn filled or as points.
constexpr uint32_t kNoStippleTexture =
    VO_SF_TEXTURING | VO_SF_FACING | VO_SF_FACE_FILL | VO_SF_FACE_POINT;

bool Has(uint32_t flags, uint32_t bits) {
  return (flags & bits) != 0;
}

void SetFlag(uint32_t& flags, uint32_t bit, bool on) {
  flags = on ? flags | bit : flags & ~bit;
}

bool IsPolygonMode(GLenum mode) {
  return mode >= GL_TRIANGLES && mode <= GL_POLYGON;
}

float Length(float x, float y, float z) {
  return std::sqrt(x * x + y * y + z * z);
}

VO_FogHook FogHookFor(GLenum fogMode) {
  switch (fogMode) {
    case GL_EXP2:
      return VO_FogExp2Depth;
    case GL_EXP:
      return VO_FogExpDepth;
    default:
      return VO_FogLinearDepth;
  }
}

}  // namespace

// The fog hooks get the eye distance back from the window depth: the depth words undo the
// projection-viewport transform's depth (affine) or w row (perspective).
void VO_ValidateFog() {
  VO_StateBlock& s = vo_liveState;
  VO_Device* device = vo_currentDevice;
  if (!Has(s.stateFlags, VO_SF_FOG)) {
    VO_DeviceEnableFog(device, 0);
    return;
  }
  s.rasterFlags &= ~VO_RF_FAST_FOG;
  const float* r = s.projectionViewport;
  if (!Has(s.stateFlags, VO_SF_PERSPECTIVE)) {
    s.fogDepthOffset = r[14];
    s.fogDepthScale = 1.0f / Length(r[2], r[6], r[10]);
  } else {
    s.fogDepthOffset = r[15] * s.depthScale + s.depthOffset;
    s.fogDepthScale = -Length(r[3], r[7], r[11]) / s.depthScale;
  }
  s.fogHook = FogHookFor(s.fogMode);
  if (s.fogMode == GL_LINEAR) {
    s.rasterFlags |= VO_RF_FAST_FOG;
    s.fogLinearScale = 1.0f / (s.fogEnd - s.fogStart);
  }
  VO_DeviceEnableFog(device, 1);
  VO_DeviceSetFogColor(device, s.fogColor[1], s.fogColor[2], s.fogColor[3], 0);
}

void VO_DisableDeviceFog() {
  VO_DeviceEnableFog(vo_currentDevice, 0);
}

// Point size and line width share one chip register.
void VO_SendPointLineSize() {
  const VO_StateBlock& s = vo_liveState;
  if (s.beginMode == GL_POINTS || Has(s.stateFlags, VO_SF_FACE_POINT)) {
    VO_DeviceSetPointSize(vo_currentDevice, static_cast<float>(s.pointSizeInt));
  } else {
    VO_DeviceSetLineWidth(vo_currentDevice, static_cast<float>(s.lineWidthInt));
  }
}

void VO_SendPolygonOffset() {
  VO_StateBlock& s = vo_liveState;
  const bool offset = Has(s.rasterFlags, kOffsetBits[VO_DrawingClass(s.beginMode)]);
  const float* row = offset ? s.offsetDepthRow : s.plainDepthRow;
  for (int c = 0; c < 4; ++c) s.compositeMatrix[4 * c + 2] = row[c];
  s.depthOffset = offset ? s.offsetDepthOffset : s.plainDepthOffset;
}

void VO_ValidateAntialias(GLenum mode) {
  VO_StateBlock& s = vo_liveState;
  const bool smooth = Has(s.rasterFlags, kSmoothBits[VO_DrawingClass(mode)]);
  if (smooth == Has(s.stateFlags, VO_SF_FACE_SMOOTH)) return;
  SetFlag(s.stateFlags, VO_SF_FACE_SMOOTH, smooth);
  VO_DeviceEnableAntialias(vo_currentDevice, smooth ? 1 : 0);
  s.dirtyFlags |= VO_DIRTY_DEVICE;
}

// Filled polygons never use the size; a change of mode needs it resent only when the point
// size and line width differ.
void VO_ValidatePointLineSize(GLenum mode, GLenum old) {
  VO_StateBlock& s = vo_liveState;
  const bool filled = s.polygonModes[0] == GL_FILL && s.polygonModes[1] == GL_FILL;
  const bool needed = !(filled && IsPolygonMode(mode)) && s.pointSizeInt != s.lineWidthInt;
  if (Has(s.dirtyFlags, VO_DIRTY_POINT_LINE) || (mode != old && needed)) {
    VO_SendPointLineSize();
    s.dirtyFlags |= VO_DIRTY_DEVICE;
  }
}

void VO_ValidatePolygonStipple() {
  VO_StateBlock& s = vo_liveState;
  const bool on =
      Has(s.rasterFlags, VO_RF_POLYGON_STIPPLE) && Has(s.stateFlags, VO_SF_FACE_FILL);
  if (on == Has(s.frameFlags, VO_FF_CHIP_POLYGON_STIPPLE)) return;
  VO_DeviceEnablePolygonStipple(vo_currentDevice, on ? 1 : 0);
  s.dirtyFlags |= VO_DIRTY_DEVICE;
  SetFlag(s.frameFlags, VO_FF_CHIP_POLYGON_STIPPLE, on);
}

// Stippled lines are drawn with a one-dimensional texture of the pattern while the texture
// unit is free for it.
void VO_ValidateLineStippleTexture() {
  VO_StateBlock& s = vo_liveState;
  const bool on = Has(s.stateFlags, VO_SF_LINE_STIPPLE) &&
                  (s.lineStipplePattern & kSolidStipple) != kSolidStipple && s.keepChannel != 0 &&
                  !Has(s.stateFlags, kNoStippleTexture);
  const bool was = Has(s.frameFlags, VO_FF_STIPPLE_TEXTURE);
  if (on == was && !(on && Has(s.dirtyFlags, VO_DIRTY_TEXTURE_STATE)) &&
      !Has(s.dirtyFlags, VO_DIRTY_LINE_STIPPLE)) {
    return;
  }
  if (on) {
    VO_BindLineStippleTexture();
  } else {
    VO_RestoreTextureUnit();
    VO_ProgramTextureUnit();
  }
  SetFlag(s.frameFlags, VO_FF_STIPPLE_TEXTURE, on);
  s.dirtyFlags |= VO_DIRTY_DEVICE;
}

// Whether the chip's size word holds the software path's one-pixel size.
bool vo_swPointSizeSent = false;

// The software rasterizer fogs, textures, smooths and (for the factor pairs the chip lacks)
// blends itself; the chip only stores its fragments.
void VO_ValidateSoftwarePath() {
  VO_StateBlock& s = vo_liveState;
  VO_Device* device = vo_currentDevice;
  VO_DeviceEnableFog(device, 0);
  VO_DeviceEnableTexture(device, 0);
  VO_DeviceEnableAntialias(device, 0);
  if (Has(s.frameFlags, VO_FF_BLEND)) {
    if (Has(s.frameFlags, VO_FLAG_BLEND_EMULATION)) {
      if (Has(s.frameFlags, VO_FLAG_CHIP_DREW)) {
        VO_RebindDrawable();
        s.frameFlags &= ~VO_FLAG_CHIP_DREW;
      }
      VO_DeviceEnableBlend(device, 0);
    } else {
      VO_DeviceEnableBlend(device, 1);
    }
  }
  // Every software fragment is a one-pixel point; the hardware path sends its sizes again.
  VO_DeviceSetPointSize(device, 1.0f);
  vo_swPointSizeSent = true;
  VO_SwitchFace(0);
  VO_PickVertexPipeline();
  VO_PickEndPrimitive(s.beginMode);
}

void VO_RestorePointLineSize() {
  if (!vo_swPointSizeSent) return;
  vo_swPointSizeSent = false;
  VO_SendPointLineSize();
}

// The software rasterizer blends into a host copy of the drawable, read back from the board.
void VO_RebindDrawable() {
  VO_Context* context = vo_currentContext;
  VO_Buffer* buffer = context->drawSurface;
  const VO_ScreenRect window = context->device->window;
  const int32_t width = window.right - window.left;
  const int32_t height = window.bottom - window.top;
  if (buffer == nullptr || !VO_ResizeAncillaryBuffer(buffer, width, height)) return;
  VO_SwSetColorBuffer(buffer);
  VO_SwSetBufferSize(width, height);
  if (buffer->data == nullptr) return;
  const GLenum drawBuffer = context->drawBufferMode;
  const uint32_t code =
      drawBuffer == GL_FRONT || drawBuffer == GL_FRONT_LEFT ? VO_READ_FRONT : VO_READ_BACK;
  VO_ReadRect(context, window.left, window.bottom - 1, width, height, code, buffer->data);
}
