/*
 * Works out the screen rectangle that pixel operations may write and installs it around a run of
 * points. The box is read from the live state block, so pending state must be settled before it is
 * asked for. The bracket saves and replaces the window bounds and the chip scissor, and its
 * destructor restores them, submitting queued output on both sides so that each batch is drawn
 * under its own clip.
 */
#include "pixel_clip.h"

#include <algorithm>
#include <climits>
#include <iterator>

#include "device.h"
#include "escape_senders.h"
#include "geometry/validation.h"
#include "state_block.h"
#include "state_words.h"

namespace {

int32_t Edge(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

VO_PixelClipBox VO_GetPixelClip() {
  const VO_StateBlock& s = vo_liveState;
  const auto left = static_cast<int64_t>(s.windowRect[0]);
  const auto bottom = static_cast<int64_t>(s.windowRect[3]);
  VO_PixelClipBox box{left, static_cast<int64_t>(s.windowRect[1]),
                      static_cast<int64_t>(s.windowRect[2]), bottom};
  if ((s.stateFlags & VO_SF_SCISSOR_TEST) != 0) {
    const int32_t* b = s.scissor;  // x, y, width, height from the window's bottom left
    box.xmin = std::max(box.xmin, left + b[0]);
    box.xmax = std::min(box.xmax, left + b[0] + b[2]);
    // Scissor y counts up from the window bottom while rows count down: bottom 500, y 10 and
    // height 100 give rows 390 to 490.
    box.ymin = std::max(box.ymin, bottom - b[1] - b[3]);
    box.ymax = std::min(box.ymax, bottom - b[1]);
  }
  return box;
}

void VO_SettlePixelState() {
  VO_StateBlock& s = vo_liveState;
  // Flags are cleared only after validation, which still needs them to be set on entry to this
  // branch.
  if (s.dirtyFlags != 0) {
    VO_ValidateAtBegin(s.beginMode);
    s.dirtyFlags = 0;
  }
}

VO_PixelPointsBracket::VO_PixelPointsBracket() {
  VO_StateBlock& s = vo_liveState;
  VO_Device* device = vo_currentDevice;
  VO_SubmitQueuedOutput();
  std::copy(std::begin(s.windowBounds), std::end(s.windowBounds), windowBounds_);
  scissor_ = device->scissor;
  scissorEnable_ = device->scissorEnable;
  // The point emitter's bounds are inclusive; the chip's right and bottom edges exclusive.
  const VO_PixelClipBox box = VO_GetPixelClip();
  s.windowBounds[0] = static_cast<float>(box.xmin);
  s.windowBounds[1] = static_cast<float>(box.xmax - 1);
  s.windowBounds[2] = static_cast<float>(box.ymin);
  s.windowBounds[3] = static_cast<float>(box.ymax - 1);
  VO_DeviceEnableScissor(device, 1);
  VO_DeviceSetScissorRect(
      device, VO_ScreenRect{Edge(box.xmin), Edge(box.ymin), Edge(box.xmax), Edge(box.ymax)});
  VO_DeviceUpdateRegisters(device);
}

VO_PixelPointsBracket::~VO_PixelPointsBracket() {
  VO_StateBlock& s = vo_liveState;
  VO_Device* device = vo_currentDevice;
  // The points are drawn under the register image that goes with their batch.
  VO_SubmitQueuedOutput();
  std::copy(std::begin(windowBounds_), std::end(windowBounds_), s.windowBounds);
  VO_DeviceEnableScissor(device, scissorEnable_);
  VO_DeviceSetScissorRect(device, scissor_);
  // Nothing is pushed to the registers here; the flag makes the next VO_SettlePixelState validate
  // again.
  s.dirtyFlags |= VO_DIRTY_DEVICE;
}
