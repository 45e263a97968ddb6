// The geometry pipeline's world for white-box tests: the calling thread attached with its
// channel, a window of the simulated board, a context record with a device over the channel's
// shared block, made current the way make-current would, and a live state as a new context
// has it (rings built, vertex records at their defaults, the first batch in buffer A) with the
// hooks the validation would choose for plain smooth primitives. The composite matrix is the
// identity, so object coordinates are window coordinates; the clip limits are the window's
// extent and depths 0 to kDepthLimit.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <memory>
#include <vector>

#include "board/simulated_board.h"
#include "command_buffer.h"
#include "context.h"
#include "current_context.h"
#include "device.h"
#include "device_desc.h"
#include "escape_guards.h"
#include "geometry/begin_end.h"
#include "geometry/primitive_hooks.h"
#include "geometry/primitive_rings.h"
#include "geometry/vertex.h"
#include "geometry/vertex_entry.h"
#include "geometry/vertex_hooks.h"
#include "state_block.h"
#include "support/board_world.h"
#include "thread_info.h"

namespace primitive_test {

inline constexpr platform::Rect kWindow = core_test::kThreadWindow;
inline constexpr float kWindowWidth = kWindow.right - kWindow.left;
inline constexpr float kWindowHeight = kWindow.bottom - kWindow.top;
inline constexpr float kDepthLimit = 4.0f;  // depths 0 to it pass the clip limits
inline constexpr uint32_t kControlWords[VO_SLOT_CONTROL_WORDS] = {0, 1, 5, 9, 2, 6, 10, 3};

inline float FloatOf(uint32_t word) { return std::bit_cast<float>(word); }
inline uint32_t WordOf(float value) { return std::bit_cast<uint32_t>(value); }
inline uint32_t Address(const void* pointer) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer));
}
inline uint32_t ReadWord(uint32_t address) {
  return *reinterpret_cast<const uint32_t*>(static_cast<uintptr_t>(address));
}

// A vertex as the board saw it in a register set at a kick.
struct SeenVertex {
  uint32_t set;
  float x, y, z;
  float a, r, g, b;
};

inline SeenVertex Seen(const board::VertexSnapshot& v) {
  return {v.set, FloatOf(v.x), FloatOf(v.y), FloatOf(v.z),
          FloatOf(v.a), FloatOf(v.r), FloatOf(v.g), FloatOf(v.b)};
}

class PrimitiveWorld : public core_test::ThreadWindowWorld {
 protected:
  void SetUp() override {
    ThreadWindowWorld::SetUp();
    if (HasFatalFailure()) return;
    channel = *info->channel;

    context = std::make_unique<VO_Context>();
    context->device = CreateDevice();
    ASSERT_NE(context->device, nullptr);
    VO_InstallContextHooks(context.get());
    context->primitiveClass = 2;  // paths chosen: the first glBegin selects nothing
    context->lastBeginMode = -1;
    info->currentContext = context.get();
    info->currentDc = window.hdc;
    vo_currentContext = context.get();
    vo_currentDevice = context->device;

    InitLiveState();
    escapes0 = core_test::EscapeCount();
  }

  void TearDown() override {
    vo_currentContext = nullptr;
    vo_currentDevice = nullptr;
    if (info != nullptr) info->currentContext = nullptr;
    if (context != nullptr && context->device != nullptr) VO_DestroyDevice(context->device);
    ThreadWindowWorld::TearDown();
  }

  VO_Device* CreateDevice() {
    VO_DeviceDesc desc{};
    desc.kind = VO_DEVICE_KIND;
    desc.width = kWindow.right - kWindow.left;
    desc.height = kWindow.bottom - kWindow.top;
    desc.layerDrawBuffer = VO_DRAW_FRONT;
    desc.hardwareRecord.registerImage = channel.sharedInfo;
    desc.hardwareRecord.fourthChannel = 1;
    desc.hardwareRecord.pixelModeCode = 17;
    desc.hardwareRecord.channelOrder = 1;
    desc.hardware = Address(&desc.hardwareRecord);
    VO_Device* device = VO_CreateDevice(&desc);
    if (device != nullptr) {
      VO_DeviceSetWindowRect(device, {kWindow.left, kWindow.top, kWindow.right, kWindow.bottom});
      VO_DeviceRefreshAll(device);
    }
    return device;
  }

  // What a new context's copy of the live block holds for the geometry pipeline.
  void InitLiveState() {
    VO_StateBlock& s = vo_liveState;
    s.sharedInfo = channel.sharedInfo;
    s.apertureBase = channel.aperture;
    s.cmdBufferA = channel.bufferA;
    s.cmdBufferB = channel.bufferB;
    s.cmdBufferSize = channel.bufferSize;
    s.cmdBufferWords[0] = channel.bufferAWord;
    s.cmdBufferWords[1] = channel.bufferBWord;
    std::copy_n(kControlWords, VO_SLOT_CONTROL_WORDS, s.slotControlWords);
    VO_BuildPrimitiveRings();
    for (uint32_t i = 0; i < VO_VERTEX_SLOTS; ++i) {
      VO_InitVertex(&s.vertexSlots[i]);
      s.vertexSlots[i].laneMask = VO_SlotLaneMask(i);
    }
    s.currentVertex = &s.vertexSlots[0];
    s.currentDescriptor = &s.idleSlotDescriptor;
    s.polygonModes[0] = s.polygonModes[1] = GL_FILL;
    s.stateFlags = VO_SF_HW_VERTICES | VO_SF_NO_SLOT_PACKETS | VO_SF_FACE_FILL;
    s.rasterFlags = VO_RF_BATCH_FLUSH;
    s.texRange = VO_TexRange{0.0f, 8.0f, 0.0f, 8.0f, 4.0f, 4.0f, 4.0f, 1000.0f, 32.0f, 5};
    s.texEnv.mode = GL_MODULATE;
    s.vertexStride = VO_SLOT_PLAIN_STRIDE;
    s.vertexKickIndex = VO_SLOT_PLAIN_KICK;
    s.busBias = s.cmdBufferWords[0];
    VO_StartBatch(&s, s.cmdBufferA);
    for (uint32_t i = 0; i < 16; ++i) s.compositeMatrix[i] = i % 5 == 0 ? 1.0f : 0.0f;
    const float limits[6] = {0.0f, kWindowWidth, 0.0f, kWindowHeight, 0.0f, kDepthLimit};
    std::copy_n(limits, 6, s.clipLimits);
    s.wLimits[0] = 1e-6f;
    s.wLimits[1] = 1.0f;
    s.vertexHook = VO_XformVertexAffine;
    s.vertex4Hook = VO_XformVertexGeneral;
    s.savedVertexHook = s.vertexHook;
    s.savedVertex4Hook = s.vertex4Hook;
    s.primitiveHook = VO_EmitColorSmooth;
    s.endPrimitiveHook = VO_EndPrimitive;
  }

  // glBegin for a mode whose hooks are already installed: validation has nothing to do.
  void Begin(GLenum mode, VO_EndPrimitiveHook end = VO_EndPrimitive) {
    vo_liveState.beginMode = mode;
    vo_liveState.dirtyFlags = 0;
    vo_liveState.endPrimitiveHook = end;
    VO_Begin(mode);
  }

  // Colour in GL units, as the colour commands store it.
  void Color(float r, float g, float b, float a = 1.0f) {
    float* c = vo_liveState.currentVertex->chip.color;
    c[0] = a * 256.0f;
    c[1] = r * 256.0f;
    c[2] = g * 256.0f;
    c[3] = b * 256.0f;
    vo_liveState.attribSetMask |= VO_ATTRIB_COLOR;
  }

  void Draw(GLenum mode, const std::vector<std::array<float, 2>>& points,
            VO_EndPrimitiveHook end = VO_EndPrimitive) {
    Begin(mode, end);
    for (const auto& p : points) VO_FastVertex2f(p[0], p[1]);
    VO_End();
  }

  const board::Records& Records() const { return core_test::Board().records(); }
  const std::vector<board::SubmitRecord>& Submits() const { return Records().submits; }
  const std::vector<board::DrawEvent>& Draws() const { return Records().draws; }
  size_t NewEscapes() const { return core_test::EscapeCount() - escapes0; }
  uint32_t Shared(uint32_t offset) const { return board::SharedWord(channel.sharedInfo, offset); }
  uint32_t RegisterSet(uint32_t index) const {
    return channel.aperture + VO_REG_VERTEX_SET0 + index * VO_REG_SET_BYTES;
  }
  // The batch start of buffer A or B.
  static uint32_t BatchStart(uint32_t base) { return (base & ~31u) + 60; }

  VO_ChannelInfo channel{};
  std::unique_ptr<VO_Context> context;
  size_t escapes0 = 0;
};

}  // namespace primitive_test
