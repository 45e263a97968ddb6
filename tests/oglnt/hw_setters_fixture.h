// A current context on the simulated board for the hardware-path setters: its record, live
// state and hardware state object as the setters leave them, with snapshots to show that a
// refused call changed nothing and a level bit that shows which change items a call marked.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "context.h"
#include "context_fixture.h"
#include "current_context.h"
#include "device.h"
#include "hw_setters.h"
#include "state_block.h"
#include "state_words.h"

namespace setters_test {

// The level bit the tests set: a setter must OR exactly this into its items.
inline constexpr uint32_t kLevelBit = 0x4;

// Everything a setter may change, copied whole.
struct Snapshot {
  std::vector<uint8_t> context, live, device;
  std::vector<uint32_t> image;
};

inline std::vector<uint8_t> Bytes(const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  return {bytes, bytes + size};
}

class SetterTest : public context_test::ContextTest {
 protected:
  void SetUp() override {
    ContextTest::SetUp();
    Use(Create(context_test::kRgbaFull), context_test::kRgbaFull);
  }
  void TearDown() override {
    for (VO_Context* made : contexts) Delete(made);
    ContextTest::TearDown();
  }
  // Makes the context current and settles everything its creation left pending.
  void Use(VO_Context* made, int format) {
    ASSERT_NE(made, nullptr);
    contexts.push_back(made);
    ASSERT_TRUE(MakeCurrent(made, format));
    context = made;
    device = made->device;
    Settle();
  }
  // The device's state reaches the image; no dirty bit, item or error is left; the level bit
  // is kLevelBit.
  void Settle() {
    VO_DeviceUpdateRegisters(device);
    vo_liveState.dirtyFlags = 0;
    std::fill(std::begin(vo_liveState.attribChangeMask), std::end(vo_liveState.attribChangeMask),
              0u);
    vo_liveState.attribChangeMask[VO_ATTRIB_LEVEL_WORD] = kLevelBit;
    vo_liveState.errorCode = GL_NO_ERROR;
    vo_liveState.callFailed = GL_NO_ERROR;
  }
  std::vector<uint32_t> Image() const {
    const VO_RegisterImage& image = *device->registers->image;
    std::vector<uint32_t> words;
    for (uint32_t offset = 0; offset < VO_SI_IMAGE_END; offset += 4) {
      words.push_back(image.at(offset));
    }
    return words;
  }
  // Whether an update now changes the register image.
  bool UpdateChangesImage() {
    const std::vector<uint32_t> before = Image();
    VO_DeviceUpdateRegisters(device);
    return Image() != before;
  }
  Snapshot Take() const {
    return {Bytes(context, sizeof *context), Bytes(&vo_liveState, sizeof vo_liveState),
            Bytes(device, sizeof *device), Image()};
  }
  // Nothing of the context record, the live state, the device or the image changed.
  void ExpectUnchangedSince(const Snapshot& before) const {
    const Snapshot after = Take();
    EXPECT_TRUE(after.context == before.context) << "the context record changed";
    EXPECT_TRUE(after.live == before.live) << "the live state changed";
    EXPECT_TRUE(after.device == before.device) << "the device changed";
    EXPECT_TRUE(after.image == before.image) << "the register image changed";
  }
  // The items that hold the level bit.
  std::vector<uint32_t> MarkedItems() const {
    std::vector<uint32_t> items;
    for (uint32_t i = VO_ATTRIB_FIRST_ITEM; i < VO_ATTRIB_CHANGE_WORDS; ++i) {
      if (vo_liveState.attribChangeMask[i] != 0) items.push_back(i);
    }
    return items;
  }
  bool DeviceMarked() const { return (vo_liveState.dirtyFlags & VO_DIRTY_DEVICE) != 0; }
  GLenum Error() const { return vo_liveState.errorCode; }
  void EnterBegin() { vo_liveState.stateFlags |= VO_SF_IN_BEGIN; }
  void LeaveBegin() { vo_liveState.stateFlags &= ~VO_SF_IN_BEGIN; }

  std::vector<VO_Context*> contexts;
  VO_Context* context = nullptr;
  VO_Device* device = nullptr;
};

}  // namespace setters_test
