// Creating a context for a device context and its pixel format: the display driver makes its
// side first; then the record, its saved live state, its hardware state object and the rest of
// its initialisation. A creation that stops part way gives back everything, the display
// driver's side included, and hands out nothing.
#include <cstring>

#include "context.h"
#include "current_context.h"
#include "dll_main.h"
#include "escape_send.h"
#include "exports.h"
#include "gdi.h"
#include "memory.h"
#include "thread_info.h"
#include "window_rect.h"
#include "window_state.h"

namespace {

// The new context's name in the escapes: the main plane, or a layer plane.
struct Plane {
  bool layerContext;
  int layer;
};

int SendCreate(HDC hdc, int pixelFormat, const Plane& plane, VO_CreateContextReply* reply) {
  if (!plane.layerContext) {
    auto packet = VO_NewPacket<VO_CreateContextPacket>(VO_ESC_CREATE_CONTEXT,
                                                       VO_ESC_MODE_DRAWABLE);
    packet.hdc = VO_ClientAddress(hdc);
    packet.pixelFormat = static_cast<uint32_t>(pixelFormat);
    return VO_SendEscape(VO_DcRoute::Given, hdc, packet, reply);
  }
  auto packet = VO_NewPacket<VO_CreateLayerContextPacket>(VO_ESC_CREATE_LAYER_CONTEXT,
                                                          VO_ESC_MODE_DRAWABLE);
  packet.hdc = VO_ClientAddress(hdc);
  packet.pixelFormat = static_cast<uint32_t>(pixelFormat);
  packet.layer = static_cast<uint32_t>(plane.layer);
  return VO_SendEscape(VO_DcRoute::Given, hdc, packet, reply);
}

// Gives back what a creation obtained: the record with whatever it owns by now, and the
// display driver's side of the context.
void Abandon(VO_Context* context, uint8_t layer) {
  if (context != nullptr) {
    VO_DestroyContext(context);
  }
  auto packet = VO_NewPacket<VO_DeleteContextPacket>(VO_ESC_DELETE_CONTEXT, VO_ESC_MODE_NONE);
  packet.layer = layer;
  VO_SendEscape(VO_DcRoute::PrivateOrTemporary, nullptr, packet);
}

// The hardware state object from the reply's device description, whose hardware record names
// the thread's shared block.
VO_Device* CreateDevice(const VO_CreateContextReply& reply, uint32_t sharedInfo) {
  VO_DeviceDesc desc;
  static_assert(sizeof desc == sizeof reply.deviceDesc);
  std::memcpy(&desc, reply.deviceDesc, sizeof desc);
  desc.kind = VO_DEVICE_KIND;
  desc.hardware = VO_ClientAddress(&desc.hardwareRecord);
  desc.hardwareRecord.registerImage = sharedInfo;
  return vo_deviceClass->create(&desc);
}

// The window the reply describes: its size, and for a layer context its rectangle.
bool WindowIsPossible(const VO_CreateContextReply& reply, const Plane& plane) {
  VO_DeviceDesc desc;
  std::memcpy(&desc, reply.deviceDesc, sizeof desc);
  return VO_WindowSizeIsPossible(desc.width, desc.height) &&
         (!plane.layerContext || VO_WindowRectIsPossible(reply.window));
}

VO_Context* Build(HDC hdc, int pixelFormat, const Plane& plane, const VO_CreateContextReply& reply,
                  const VO_ChannelInfo& channel) {
  const uint8_t layer = static_cast<uint8_t>(plane.layer);
  // The rings and every packet address registers from the one aperture the channel names.
  if (reply.aperture != channel.aperture || !WindowIsPossible(reply, plane)) {
    Abandon(nullptr, layer);
    return nullptr;
  }
  VO_Context* context = plane.layerContext ? VO_AllocContext(hdc, pixelFormat, plane.layer)
                                            : VO_AllocMainContext(hdc, pixelFormat);
  if (context == nullptr) {
    Abandon(nullptr, layer);
    return nullptr;
  }
  // The saved live state starts zero-filled, not as a copy of the current context's: nothing
  // of another context's state, pointers included, carries over.
  VO_CopyChannelInfo(context, &channel);
  VO_SetApertureBase(context, reply.aperture);
  context->device = CreateDevice(reply, channel.sharedInfo);
  if (context->device == nullptr) {
    Abandon(context, layer);
    return nullptr;
  }
  if (plane.layerContext) {
    context->window = WindowFromDC(hdc);
    context->layer = layer;
    VO_DeviceSelectPlane(context->device, layer == 0 ? VO_PLANE_MAIN : VO_PLANE_LAYER);
    VO_DeviceSetWindowRect(context->device, reply.window);
  }
  if (!VO_InitContext(context, hdc)) {
    Abandon(context, layer);
    return nullptr;
  }
  if (plane.layerContext) {
    const VO_ScreenRect& window = reply.window;
    VO_InitLayerViewport(context, window.left, window.top, window.right - window.left,
                         window.bottom - window.top);
  }
  return context;
}

DHGLRC CreateContext(HDC hdc, const Plane& plane) {
  if (!VO_EnsureThreadInfo() || vo_deviceClass == nullptr) {
    return 0;
  }
  const int pixelFormat = GetPixelFormat(hdc);
  VO_CreateContextReply reply{};
  if (SendCreate(hdc, pixelFormat, plane, &reply) <= 0) {
    return 0;
  }
  // Errors met while building the new context are reported by the result; the current
  // context's error words stay as they were.
  const GLenum errorCode = vo_liveState.errorCode;
  const GLenum callFailed = vo_liveState.callFailed;
  VO_Context* context = Build(hdc, pixelFormat, plane, reply, *VO_GetThreadInfo()->channel);
  vo_liveState.errorCode = errorCode;
  vo_liveState.callFailed = callFailed;
  return VO_ContextHandle(context);
}

}  // namespace

VO_Context* VO_AllocContext(HDC hdc, int pixelFormat, int layer) {
  auto* context = static_cast<VO_Context*>(VO_AllocZeroed(1, sizeof(VO_Context)));
  if (context == nullptr) {
    return nullptr;
  }
  // Without a description the pixel format's buffers are unknown.
  LAYERPLANEDESCRIPTOR plane{};
  if (!DrvDescribeLayerPlane(hdc, pixelFormat, layer, sizeof plane, &plane)) {
    VO_FreeMemory(context);
    return nullptr;
  }
  context->hasAccum = plane.cAccumBits != 0;
  context->auxBuffers = plane.cAuxBuffers;
  context->doubleBuffered = (plane.dwFlags & LPD_DOUBLEBUFFER) != 0;
  context->hasDepth = plane.cDepthBits != 0;
  context->hasStencil = plane.cStencilBits != 0;
  context->rgbaMode = plane.iPixelType == LPD_TYPE_RGBA;
  context->colorIndexMode = context->rgbaMode == 0;
  context->redBits = plane.cRedBits;
  context->greenBits = plane.cGreenBits;
  context->blueBits = plane.cBlueBits;
  context->alphaBits = plane.cAlphaBits;
  context->colorBits = plane.cColorBits;
  return context;
}

VO_Context* VO_AllocMainContext(HDC hdc, int pixelFormat) {
  return VO_AllocContext(hdc, pixelFormat, 0);
}

void VO_CopyChannelInfo(VO_Context* context, const VO_ChannelInfo* channel) {
  VO_StateBlock& state = context->saved;
  state.cmdBufferA = channel->bufferA;
  state.cmdBufferB = channel->bufferB;
  state.cmdBufferSize = channel->bufferSize;
  state.cmdBufferWords[0] = channel->bufferAWord;
  state.cmdBufferWords[1] = channel->bufferBWord;
  state.sharedInfo = channel->sharedInfo;
  state.keepChannel = channel->keepChannel;
  state.stateFlags = 0;
  state.rasterFlags = 0;
  state.frameFlags = 0;
  if (channel->capability1 != 0) {
    state.rasterFlags |= VO_RF_CHANNEL_CAPABILITY1;
  }
  if (channel->capability2 != 0) {
    state.rasterFlags |= VO_RF_32BIT_TEXELS;
  }
}

void VO_SetApertureBase(VO_Context* context, uint32_t base) {
  context->saved.apertureBase = base;
  // The live word belongs to the current context while there is one.
  if (vo_currentContext == nullptr) {
    vo_liveState.apertureBase = base;
  }
}

VO_EXPORT DHGLRC APIENTRY DrvCreateContext(HDC hdc) {
  return CreateContext(hdc, Plane{false, 0});
}

VO_EXPORT DHGLRC APIENTRY DrvCreateLayerContext(HDC hdc, int layer) {
  return CreateContext(hdc, Plane{true, layer});
}
