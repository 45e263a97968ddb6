// The host accumulation buffer. Element (x, y), y from the window's bottom row, is four int16
// (red, green, blue, alpha) at data + (y x row pitch + x) x 8.
#include "accum_buffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "buffers.h"
#include "color_convert.h"
#include "context.h"
#include "current_context.h"
#include "device.h"
#include "draw_buffer.h"
#include "escape_senders.h"
#include "float_convert.h"
#include "hw_setters_support.h"
#include "memory.h"
#include "state_block.h"
#include "state_words.h"

namespace {

constexpr float kAccumOne = 32767.0f;
constexpr uint32_t kComponents = 4;
constexpr int32_t kRowPixels = 2048;  // the float row of load and accumulate

// x0, y0 inclusive, x1, y1 exclusive, in window pixels from the bottom left.
struct Box {
  int32_t x0, y0, x1, y1;
  int32_t Width() const { return x1 - x0; }
  int32_t Height() const { return y1 - y0; }
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
};

// Rounded to float, then to the nearest integer (ties to even), kept to its low 16 bits.
int16_t Nearest(float y) {
  // Callers subtract 0.5 first, so a fractional result is rounded down: 3.9 becomes 3.4, then 3.
  // The unsigned casts wrap an out-of-range value: 40000 is stored as -25536.
  const auto whole = static_cast<uint32_t>(VO_TruncateToInt(std::nearbyint(y)));
  return static_cast<int16_t>(static_cast<uint16_t>(whole));
}

int16_t Low16(int32_t value) { return static_cast<int16_t>(static_cast<uint16_t>(value)); }

// The pitch counts elements, not bytes. With a pitch of 640, (2, 1) lies 642 elements in, which is
// 2568 components or 5136 bytes. x and y must not be negative, because the sum is unsigned.
int16_t* Element(const VO_Buffer* buffer, int32_t x, int32_t y) {
  return static_cast<int16_t*>(buffer->data) +
         (static_cast<size_t>(y) * static_cast<size_t>(buffer->rowPitch) + x) * kComponents;
}

// The common preamble: the storage grown to the window and the operation box. False when there
// is no storage to work on.
bool Prepare(VO_Context* context, VO_Buffer* buffer, bool readsFrame, Box* box) {
  VO_WindowExtent window{};
  context->hooks.windowRectHook(context, &window);
  // The resize can change the storage and its dimensions, so data, width and height are read only
  // after it.
  buffer->methods.accum.resize(context, buffer, window.width, window.height);
  if (buffer->data == nullptr) {
    return false;
  }
  // True from every operation except the clear, even from multiply and add, which change host
  // storage alone.
  if (readsFrame) {
    context->hooks.readDoneHook(context);
  }
  *box = {0, 0, buffer->width, buffer->height};
  if (context->scissorTestEnable != 0) {
    const int32_t* s = vo_liveState.scissor;
    // Summed in 64 bits because origin plus size can exceed an int32.
    const int64_t right = int64_t{s[0]} + s[2];
    const int64_t top = int64_t{s[1]} + s[3];
    box->x0 = std::clamp(s[0], 0, buffer->width);
    box->y0 = std::clamp(s[1], 0, buffer->height);
    // The far edges are clamped from the near ones, so the box never has a negative size. Scissor
    // {-10, 0, 50, 20} in a 640 x 480 buffer gives x 0 to 40 and y 0 to 20; a scissor wholly
    // outside gives an empty box.
    box->x1 = static_cast<int32_t>(std::clamp<int64_t>(right, box->x0, buffer->width));
    box->y1 = static_cast<int32_t>(std::clamp<int64_t>(top, box->y0, buffer->height));
  }
  // An empty box is reported like missing storage, so callers have a single early return.
  return !box->Empty();
}

// Load and accumulate: the frame's colour read a row (in pieces of the float row) at a time.
template <bool Accumulate>
void ReadInto(VO_Context* context, VO_Buffer* buffer, float value) {
  Box box{};
  if (!Prepare(context, buffer, true, &box)) {
    return;
  }
  float factor[kComponents];
  for (uint32_t c = 0; c < kComponents; ++c) {
    // The 255 applied in the loop below completes this factor. With a front scale of 255, a row
    // value of 0.5 loaded with value 1 gives 16383.5 - 0.5, stored as 16383.
    factor[c] = buffer->scale[c] * value;
  }
  VO_Buffer* surface = context->drawSurface;
  // 2048 pixels of four floats take 32 KB of stack. A box 2560 pixels wide is read in two pieces,
  // of 2048 and 512.
  float row[kRowPixels * kComponents];
  for (int32_t y = box.y0; y < box.y1; ++y) {
    for (int32_t x = box.x0; x < box.x1; x += kRowPixels) {
      const int32_t count = std::min(kRowPixels, box.x1 - x);
      surface->methods.color.readRow(surface, x, y, row, count);
      int16_t* a = Element(buffer, x, y);
      for (int32_t i = 0; i < count * static_cast<int32_t>(kComponents); ++i) {
        const int16_t level = Nearest(row[i] * factor[i % kComponents] * 255.0f - 0.5f);
        // The sum is formed in 32 bits and then wrapped: 30000 + 10000 is kept as -25536.
        a[i] = Accumulate ? Low16(int32_t{a[i]} + level) : level;
      }
    }
  }
}

// Applies `change` to every component of the box, with the component's index.
template <typename Change>
void ForEachComponent(const VO_Buffer* buffer, const Box& box, Change change) {
  const int32_t n = box.Width() * static_cast<int32_t>(kComponents);
  for (int32_t y = box.y0; y < box.y1; ++y) {
    // Each row starts on a red component, so the index modulo 4 names the component.
    int16_t* a = Element(buffer, box.x0, y);
    for (int32_t i = 0; i < n; ++i) {
      a[i] = change(a[i], static_cast<uint32_t>(i) % kComponents);
    }
  }
}

void NoArguments() {}
void IgnoreTwo(uint32_t /*first*/, uint32_t /*second*/) {}

}  // namespace

void VO_InitAccumBuffer(VO_Context* context, VO_Buffer* buffer) {
  buffer->kind = VO_BUFFER_ACCUM;
  buffer->context = context;
  buffer->elementSize = 8;
  if (context->rgbaMode != 0) {
    for (uint32_t c = 0; c < kComponents; ++c) {
      // The front buffer's colour scales must be set and non-zero before this runs, since they are
      // divisors here.
      buffer->scale[c] = kAccumOne / context->frontBuffer.scale[c];
      buffer->inverseScale[c] = 1.0f / buffer->scale[c];
    }
  }
  // The slots are filled by position, so this order has to match the method table's declaration.
  buffer->methods.accum = {NoArguments,          VO_SwAccumResize, IgnoreTwo,
                           VO_SwAccumClear,      VO_SwAccumAccumulate, VO_SwAccumLoad,
                           VO_HwAccumReturn,     VO_SwAccumMult,   VO_SwAccumAdd};
}

void VO_SwAccumResize(VO_Context* /*context*/, VO_Buffer* buffer, int32_t width,
                      int32_t height) {
  VO_ResizeAncillaryBuffer(buffer, width, height);
  // Rows are packed without padding. Element multiplies by this pitch, so it must follow every
  // change of width.
  buffer->rowPitch = buffer->width;
}

void VO_SwAccumClear(VO_Context* context, VO_Buffer* buffer) {
  Box box{};
  if (!Prepare(context, buffer, false, &box)) {
    return;
  }
  int16_t fill[kComponents];
  for (uint32_t c = 0; c < kComponents; ++c) {
    // The two scales multiply to about 32767, so a clear value of 0.5 is about 16383.5 before
    // conversion. The clamp in VO_ClearAccum keeps the level within 16 bits.
    const float level = context->frontBuffer.scale[c] * buffer->scale[c] * context->clearAccum[c];
    fill[c] = Low16(VO_TruncateToInt(level));
  }
  ForEachComponent(buffer, box, [&fill](int16_t, uint32_t c) { return fill[c]; });
}

void VO_SwAccumAccumulate(VO_Context* context, VO_Buffer* buffer, float value) {
  ReadInto<true>(context, buffer, value);
}

void VO_SwAccumLoad(VO_Context* context, VO_Buffer* buffer, float value) {
  ReadInto<false>(context, buffer, value);
}

void VO_SwAccumMult(VO_Context* context, VO_Buffer* buffer, float value) {
  Box box{};
  if (!Prepare(context, buffer, true, &box)) {
    return;
  }
  // A shortcut with the same result as the general path, where 0 - 0.5 rounds to the even
  // neighbour, 0.
  if (value == 0.0f) {
    ForEachComponent(buffer, box, [](int16_t, uint32_t) { return int16_t{0}; });
    return;
  }
  ForEachComponent(buffer, box,
                   [value](int16_t a, uint32_t) { return Nearest(a * value - 0.5f); });
}

void VO_SwAccumAdd(VO_Context* context, VO_Buffer* buffer, float value) {
  Box box{};
  if (!Prepare(context, buffer, true, &box)) {
    return;
  }
  float addend[kComponents];
  for (uint32_t c = 0; c < kComponents; ++c) {
    // Converts the value to stored units with a half added for rounding: 0.25 is 8191.75, so
    // 8192.25 goes into the integer conversion.
    const float d = buffer->scale[c] * context->frontBuffer.scale[c] * value + 0.5f;
    addend[c] = Low16(VO_TruncateToInt(d));
  }
  ForEachComponent(buffer, box, [&addend](int16_t a, uint32_t c) {
    return Nearest(static_cast<float>(a) + addend[c] - 0.5f);
  });
}

void VO_HwAccumReturn(VO_Context* context, VO_Buffer* buffer, float value) {
  Box box{};
  if (!VO_WritesColor(context) || !Prepare(context, buffer, true, &box)) {
    return;
  }
  // Blending would mix the returned pixels with the frame, so it is turned off in both the context
  // and the device for the write. The restore at the end sits outside the allocation test, so a
  // failed allocation also puts it back.
  const uint8_t blend = context->blendEnable;
  if (blend != 0) {
    context->blendEnable = 0;
    VO_DeviceSetBlendEnable(context->device, 0);
  }
  const size_t words = static_cast<size_t>(box.Width()) * static_cast<size_t>(box.Height());
  auto* pixels = static_cast<uint32_t*>(VO_AllocMemory(words * sizeof(uint32_t)));
  if (pixels != nullptr) {
    float f[kComponents];
    for (uint32_t c = 0; c < kComponents; ++c) {
      // The inverse scale takes stored levels back to the front buffer's colour units: 32767 with
      // value 1 becomes the front scale itself.
      f[c] = buffer->inverseScale[c] * value;
    }
    uint32_t* out = pixels;
    for (int32_t y = box.y0; y < box.y1; ++y) {
      const int16_t* a = Element(buffer, box.x0, y);
      for (int32_t x = box.x0; x < box.x1; ++x, a += kComponents) {
        float color[kComponents];
        for (uint32_t c = 0; c < kComponents; ++c) {
          color[c] = a[c] * f[c];
        }
        VO_ClampColorToMax(context, color, color);
        // Components are stored red first but packed alpha first: red 0x10, green 0x20, blue 0x30
        // and alpha 0xFF become 0xFF102030.
        uint32_t k[kComponents];
        for (uint32_t c = 0; c < kComponents; ++c) {
          k[c] = static_cast<uint16_t>(Nearest(color[c] - 0.5f)) & 0xffu;
        }
        *out++ = k[3] << 24 | k[0] << 16 | k[1] << 8 | k[2];
      }
    }
    const VO_ScreenRect& window = context->device->window;
    VO_WriteRect(context, window.left + box.x0, window.bottom - box.y0 - 1, box.Width(),
                 box.Height(), pixels);
    // The chip's frame changed under the host colour copy.
    vo_liveState.frameFlags |= VO_FLAG_CHIP_DREW;
    VO_FreeMemory(pixels);
  }
  if (blend != 0) {
    context->blendEnable = blend;
    VO_DeviceSetBlendEnable(context->device, blend);
  }
}

void VO_Accum(GLenum op, GLfloat value) {
  if (vo_hw::RefusedInBegin()) {
    return;
  }
  VO_Context* context = vo_currentContext;
  // Tested before op, so an unknown op in a context without the buffer records
  // GL_INVALID_OPERATION, not GL_INVALID_ENUM.
  if (context->hasAccum == 0 || context->rgbaMode == 0) {
    VO_RecordFirstError(GL_INVALID_OPERATION);
    return;
  }
  VO_Buffer* accum = &context->accumBuffer;
  const VO_AccumBufferMethods& m = accum->methods.accum;
  switch (op) {
    case GL_ACCUM: m.accumulate(context, accum, value); return;
    case GL_LOAD: m.load(context, accum, value); return;
    case GL_RETURN: m.returnValues(context, accum, value); return;
    case GL_MULT: m.multiply(context, accum, value); return;
    case GL_ADD: m.add(context, accum, value); return;
    default: VO_RecordFirstError(GL_INVALID_ENUM); return;
  }
}

void VO_ClearAccum(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) {
  if (vo_hw::RefusedInBegin()) {
    return;
  }
  VO_Context* context = vo_currentContext;
  const float given[kComponents] = {red, green, blue, alpha};
  for (uint32_t c = 0; c < kComponents; ++c) {
    // The clamped values are what both the host clear and the device receive.
    context->clearAccum[c] = std::min(std::max(given[c], -1.0f), 1.0f);
  }
  const float* clear = context->clearAccum;
  VO_DeviceSetClearAccum(context->device, clear[0], clear[1], clear[2], clear[3]);
  vo_liveState.dirtyFlags |= VO_DIRTY_DEVICE;
}
