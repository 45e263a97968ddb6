// Creating the hardware state object from a device description: its defaults, the pixel-mode
// word, the colour layouts and the packing of colours, the class record and the method table.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "device_fixture.h"
#include "kernel32.h"
#include "state_block.h"

namespace {

using device_test::DeviceSetup;
using device_test::DeviceTest;

TEST_F(DeviceTest, NewDeviceHoldsTheChipDefaults) {
  // Create also leaves its result in the fixture's `device`. The ASSERT ends the test on null,
  // before the lines below dereference it.
  ASSERT_NE(Create({.width = 320, .height = 200, .layerDrawBuffer = 3}), nullptr);
  EXPECT_EQ(device->kind, 2u);
  EXPECT_EQ(device->dirty[0], 0x10184u);
  EXPECT_EQ(device->dirty[1], 0u);
  EXPECT_EQ(device->dirty[2], 0u);
  // This is the GL_COPY logic operation, number 3 repeated in every byte.
  EXPECT_EQ(device->logicOpCode, 0x03030303u);
  EXPECT_EQ(device->ditherEnable, 1u);
  EXPECT_EQ(device->scissorEnable, 1u);
  // The surface size of 320 by 200 seeds the scissor, the window and the clear rectangle alike, so
  // a fresh device covers the whole surface before any rectangle is set.
  EXPECT_EQ(device->scissor.right, 320);
  EXPECT_EQ(device->scissor.bottom, 200);
  EXPECT_EQ(device->window.right, 320);
  EXPECT_EQ(device->registers->clearRect.bottom, 200);
  EXPECT_EQ(device->texelFormat, 0x1000000u);
  EXPECT_EQ(device->magFilter, 0x80000u);
  EXPECT_EQ(device->minFilter, 0x200000u);
  EXPECT_EQ(device->envMode, 0x8000u);
  EXPECT_EQ(device->stencilValueMask, 0xffffffffu);
  EXPECT_EQ(device->stencilWriteMask, 0xf0000000u);
  // GL_KEEP is number 1 in each of the three operation fields: 1 << 28 | 1 << 24 | 1 << 20 gives
  // 0x11100000.
  EXPECT_EQ(device->stencilPassOp | device->stencilDepthFailOp | device->stencilFailOp,
            0x11100000u);
  // As codes of their own sides, 2 is GL_ONE for the source and 0 is GL_ZERO for the destination,
  // which together leave the incoming colour unchanged.
  EXPECT_EQ(device->blendSource, 2u);
  EXPECT_EQ(device->blendDest, 0u);
  // 7 is the unreversed depth code of GL_LESS, the initial depth function in OpenGL.
  EXPECT_EQ(device->depthFunc, 7u);
  EXPECT_EQ(device->depthWriteEnable, 1u);
  EXPECT_EQ(device->size, 1.0f);
  EXPECT_EQ(device->layerDrawBuffer, 3u);
  EXPECT_EQ(device->mainDrawBuffer, 2u);
  EXPECT_EQ(device->currentPlane, VO_PLANE_MAIN);
  // 16777215 is 2^24 - 1, the largest 24-bit value, and a float still holds it exactly.
  EXPECT_EQ(device->clearDepth, 16777215.0f);
  for (uint32_t word : device->polygonStipple) EXPECT_EQ(word, 0xffffffffu);
  EXPECT_EQ(device->registers->rasterControl, 8u);
  EXPECT_EQ(device->registers->ancillaryMode[0], 2u);
  EXPECT_EQ(device->registers->ancillaryMode[1], 2u);
  // The register block keeps the address of the image it was given, not a copy, so the image has
  // to outlive the device's use of it.
  EXPECT_EQ(device->registers->image, &image);
}

// Goes through the `create` pointer of the class record instead of the fixture's Create, then
// samples one entry from each of the two method tables to show that this path fills both.
TEST_F(DeviceTest, ClassRecordCreatesDevices) {
  VO_DeviceClass* deviceClass = VO_CreateDeviceClass();
  ASSERT_NE(deviceClass, nullptr);
  const VO_DeviceDesc desc = device_test::MakeDesc({}, &image);
  device = deviceClass->create(&desc);
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->methods.updateRegisters, VO_DeviceUpdateRegisters);
  EXPECT_EQ(device->aux->packColor, VO_DevicePackColor);
}

TEST_F(DeviceTest, CreationFailsCleanlyWithoutMemory) {
  const uint32_t blocks = platform::heap::LiveBlocks();
  // The first heap call of the creation is made to fail. The error code is cleared beforehand so
  // that the value checked at the end can only come from this attempt, and the block count taken
  // earlier shows that nothing stays allocated.
  platform::heap::FailNthCall(1);
  vo_liveState.errorCode = 0;
  EXPECT_EQ(Create(), nullptr);
  // Normal allocation is restored before the checks, so the forced failure does not reach past
  // this one creation.
  platform::heap::ResetFailures();
  EXPECT_EQ(platform::heap::LiveBlocks(), blocks);
  // GL_OUT_OF_MEMORY is a plain integer macro; the cast gives both sides of the comparison the
  // same unsigned type.
  EXPECT_EQ(vo_liveState.errorCode, static_cast<GLenum>(GL_OUT_OF_MEMORY));
}

TEST_F(DeviceTest, DestroyReturnsTheBlock) {
  const uint32_t blocks = platform::heap::LiveBlocks();
  ASSERT_NE(Create(), nullptr);
  // Creation may add exactly one heap block. Giving the registers or the aux table a heap block of
  // their own would break this count.
  EXPECT_EQ(platform::heap::LiveBlocks(), blocks + 1);
  device->methods.destroy(device);
  // The block is gone after destroy, so the fixture must not keep a pointer to it.
  device = nullptr;
  EXPECT_EQ(platform::heap::LiveBlocks(), blocks);
}

// The slots in their published order, as the callers of the table rely on it.
TEST_F(DeviceTest, MethodTableIsInSlotOrder) {
  ASSERT_NE(Create(), nullptr);
  using Slot = void (*)();
  // Every function is cast to one common pointer type only so that the table can be compared as
  // raw memory; nothing is called through these casts, which would need the real signature.
  const Slot expected[] = {
      reinterpret_cast<Slot>(VO_DestroyDevice),
      reinterpret_cast<Slot>(VO_DeviceUpdateRegisters),
      reinterpret_cast<Slot>(VO_DeviceRefreshAll),
      reinterpret_cast<Slot>(VO_DeviceSetLogicOp),
      reinterpret_cast<Slot>(VO_DeviceEnableLogicOp),
      reinterpret_cast<Slot>(VO_DeviceSetColorMask),
      reinterpret_cast<Slot>(VO_DeviceSetDrawBuffer),
      reinterpret_cast<Slot>(VO_DeviceSelectPlane),
      reinterpret_cast<Slot>(VO_DeviceEnablePolygonStipple),
      reinterpret_cast<Slot>(VO_DeviceSetPolygonStipple),
      reinterpret_cast<Slot>(VO_DeviceEnableFog),
      reinterpret_cast<Slot>(VO_DeviceSetFogColor),
      reinterpret_cast<Slot>(VO_DeviceSetPointSize),
      reinterpret_cast<Slot>(VO_DeviceSetLineWidth),
      reinterpret_cast<Slot>(VO_DeviceEnableAntialias),
      reinterpret_cast<Slot>(VO_DeviceSetTextureDimension),
      reinterpret_cast<Slot>(VO_DeviceEnableTexture),
      reinterpret_cast<Slot>(VO_DeviceSetTextureSize),
      reinterpret_cast<Slot>(VO_DeviceSetTexelFormat),
      reinterpret_cast<Slot>(VO_DeviceSetTextureAddress),
      reinterpret_cast<Slot>(VO_DeviceSetBorderColor),
      reinterpret_cast<Slot>(VO_DeviceSetMinFilter),
      reinterpret_cast<Slot>(VO_DeviceSetMagFilter),
      reinterpret_cast<Slot>(VO_DeviceSetWrapS),
      reinterpret_cast<Slot>(VO_DeviceSetWrapT),
      reinterpret_cast<Slot>(VO_DeviceSetEnvColor),
      reinterpret_cast<Slot>(VO_DeviceSetEnvMode),
      reinterpret_cast<Slot>(VO_DeviceEnableScissor),
      reinterpret_cast<Slot>(VO_DeviceSetScissorRect),
      reinterpret_cast<Slot>(VO_DeviceEnableStencilTest),
      reinterpret_cast<Slot>(VO_DeviceSetStencilFunc),
      reinterpret_cast<Slot>(VO_DeviceSetStencilValueMask),
      reinterpret_cast<Slot>(VO_DeviceSetStencilRef),
      reinterpret_cast<Slot>(VO_DeviceSetStencilOp),
      reinterpret_cast<Slot>(VO_DeviceEnableAlphaTest),
      reinterpret_cast<Slot>(VO_DeviceSetAlphaFunc),
      reinterpret_cast<Slot>(VO_DeviceSetAlphaRef),
      reinterpret_cast<Slot>(VO_DeviceEnableDepthTest),
      reinterpret_cast<Slot>(VO_DeviceSetDepthFunc),
      reinterpret_cast<Slot>(VO_DeviceSetDepthMask),
      reinterpret_cast<Slot>(VO_DeviceEnableBlend),
      reinterpret_cast<Slot>(VO_DeviceSetBlendDest),
      reinterpret_cast<Slot>(VO_DeviceSetBlendSource),
      reinterpret_cast<Slot>(VO_DeviceEnableDither),
      reinterpret_cast<Slot>(VO_DeviceSetStencilWriteMask),
      reinterpret_cast<Slot>(VO_DeviceSetClearColor),
      reinterpret_cast<Slot>(VO_DeviceSetClearIndex),
      reinterpret_cast<Slot>(VO_DeviceSetClearDepth),
      reinterpret_cast<Slot>(VO_DeviceSetClearStencil),
      reinterpret_cast<Slot>(VO_DeviceSetClearAccum),
      reinterpret_cast<Slot>(VO_DeviceSetWindowRect),
      reinterpret_cast<Slot>(VO_DeviceLoadClearValues),
  };
  // Ties the list to the structure: a slot added to or removed from VO_DeviceMethods stops the
  // build until this list follows.
  static_assert(sizeof(expected) == sizeof(VO_DeviceMethods));
  EXPECT_EQ(std::memcmp(expected, &device->methods, sizeof expected), 0);
  // The aux table has no such size check. The comparison covers only the entries listed here, and
  // the loop after it requires the `unfilled` slots to be null, so a newly used slot has to move
  // from that array into this list.
  const Slot aux[] = {
      reinterpret_cast<Slot>(VO_DeviceSetTextureLevels),
      reinterpret_cast<Slot>(VO_DeviceSetBitmapDepth),
      reinterpret_cast<Slot>(VO_DevicePackColor),
      reinterpret_cast<Slot>(VO_DeviceSetClearRect),
      reinterpret_cast<Slot>(VO_DeviceSetColorIndex),
      reinterpret_cast<Slot>(VO_DeviceHoldRegisters),
      reinterpret_cast<Slot>(VO_DeviceReadStatus),
      reinterpret_cast<Slot>(VO_DeviceSetTextureActive),
  };
  EXPECT_EQ(std::memcmp(aux, device->aux, sizeof aux), 0);
  for (Slot unfilled : device->aux->unfilled) EXPECT_EQ(unfilled, nullptr);
}

// ---- Pixel-mode word ---------------------------------------------------------------------

struct PixelModeCase {
  uint32_t field;
  uint32_t code;
  // Expected register word: the code in the low half and the field from bit 16 up, or the fallback
  // word when either one is rejected.
  uint32_t word;
};

class PixelModeTest : public DeviceTest, public ::testing::WithParamInterface<PixelModeCase> {};

// Field and code are accepted or replaced as a pair: a bad field also discards a good code, and
// the other way round.
TEST_P(PixelModeTest, AcceptsOnlyKnownCodesInFieldsZeroToSeven) {
  const PixelModeCase& c = GetParam();
  ASSERT_NE(Create({.pixelModeField = c.field, .pixelModeCode = c.code}), nullptr);
  EXPECT_EQ(device->registers->pixelMode, c.word);
}

std::vector<PixelModeCase> PixelModeCases() {
  std::vector<PixelModeCase> cases;
  const uint32_t known[] = {9, 11, 16, 17, 33, 43, 65, 86};
  for (uint32_t field = 0; field <= 7; ++field) {
    // The shift binds tighter than the OR, so field 3 with code 9 gives 0x30009.
    for (uint32_t code : known) cases.push_back({field, code, code | field << 16});
  }
  // Code 17 in field 2, that is 0x20011.
  const uint32_t fallback = 17 | 2u << 16;
  // The field is valid here, so only the code can cause the fallback. 10, 18, 64 and 87 sit right
  // beside known codes and would pass a check that tested ranges instead of single values.
  for (uint32_t code : {0u, 10u, 18u, 64u, 87u, 0xffffffffu}) cases.push_back({3, code, fallback});
  // Now the code is valid and the field is not. 8 is the first value past the limit; 0x10000
  // shifted left by 16 drops out of 32 bits and would look like field 0, so the field has to be
  // checked before it is shifted.
  for (uint32_t field : {8u, 0x10000u, 0xffffffffu}) cases.push_back({field, 9, fallback});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, PixelModeTest, ::testing::ValuesIn(PixelModeCases()));

// ---- Colour layout and packing -----------------------------------------------------------

struct LayoutCase {
  // Becomes the suffix of the test name, so it must be unique in the table and made of characters
  // GoogleTest accepts there, such as letters and digits.
  const char* name;
  uint32_t format;
  uint32_t channelOrder;
  uint8_t fourthChannel;
  // The three arrays run red, green, blue, alpha. The channel order only exchanges the red and
  // green entries; blue stays at shift 0 and alpha on top.
  uint32_t mask[4];
  // A zero marks a missing fourth channel, although its shift keeps the usual value.
  uint8_t maximum[4];
  uint8_t shift[4];
};

// The 4-bit rows keep the 8-bit masks and their alpha-mask rule as the display driver defines
// them: fixed with the channel order set, following the fourth channel without it.
const LayoutCase kLayouts[] = {
    {"EightBitOrderSetAlpha", 0, 1, 1, {0xff0000, 0xff00, 0xff, 0xff000000}, {255, 255, 255, 255},
     {16, 8, 0, 24}},
    {"EightBitOrderSetNoAlpha", 0, 1, 0, {0xff0000, 0xff00, 0xff, 0}, {255, 255, 255, 0},
     {16, 8, 0, 24}},
    {"EightBitOrderClearAlpha", 0, 0, 1, {0xff00, 0xff0000, 0xff, 0xff000000},
     {255, 255, 255, 255}, {8, 16, 0, 24}},
    {"EightBitOrderClearNoAlpha", 0, 0, 0, {0xff00, 0xff0000, 0xff, 0}, {255, 255, 255, 0},
     {8, 16, 0, 24}},
    {"FourBitOrderSetAlpha", 1, 1, 1, {0xff0000, 0xff00, 0xff, 0xff000000}, {240, 240, 240, 240},
     {8, 4, 0, 12}},
    {"FourBitOrderSetNoAlpha", 2, 1, 0, {0xff0000, 0xff00, 0xff, 0xff000000}, {240, 240, 240, 0},
     {8, 4, 0, 12}},
    {"FourBitOrderClearAlpha", 1, 0, 1, {0xff00, 0xff0000, 0xff, 0xff000000},
     {240, 240, 240, 240}, {4, 8, 0, 12}},
    {"FourBitOrderClearNoAlpha", 2, 0, 0, {0xff00, 0xff0000, 0xff, 0}, {240, 240, 240, 0},
     {4, 8, 0, 12}},
};

class LayoutTest : public DeviceTest, public ::testing::WithParamInterface<LayoutCase> {};

// Format 0 selects the 8-bit shifts and maxima, formats 1 and 2 the 4-bit ones.
TEST_P(LayoutTest, FollowsFormatOrderAndFourthChannel) {
  const LayoutCase& c = GetParam();
  ASSERT_NE(Create({.colorFormat = c.format,
                    .fourthChannel = c.fourthChannel,
                    .channelOrder = c.channelOrder}),
            nullptr);
  // Nonfatal checks let one run report every wrong channel, with its index in the message.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(device->layout.mask[i], c.mask[i]) << "channel " << i;
    EXPECT_EQ(device->layout.maximum[i], c.maximum[i]) << "channel " << i;
    EXPECT_EQ(device->layout.shift[i], c.shift[i]) << "channel " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, LayoutTest, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

struct PackCase {
  const char* name;
  DeviceSetup setup;
  uint32_t pixel;  // of (alpha 0x80, green 0x40, red 0x20, blue 0x10)
};

// In the 4-bit rows the high half of each component lands at its shift: alpha 8 at bit 12, red 2
// at 8, green 4 at 4 and blue 1 at 0 make 0x8241. With the order clear, red and green trade places
// and give 0x8421.
const PackCase kPacks[] = {
    {"EightBitOrderSetAlpha", {.fourthChannel = 1, .channelOrder = 1}, 0x80204010},
    {"EightBitOrderClear", {.fourthChannel = 1, .channelOrder = 0}, 0x80402010},
    // Without an alpha channel the constant alpha stands in, and the zero maximum drops it.
    {"EightBitNoAlpha", {.constantAlpha = 0x55, .fourthChannel = 0, .channelOrder = 1},
     0x00204010},
    {"FourBitOrderSet", {.colorFormat = 1, .fourthChannel = 1, .channelOrder = 1}, 0x8241},
    {"FourBitOrderClear", {.colorFormat = 2, .fourthChannel = 1, .channelOrder = 0}, 0x8421},
};

class PackTest : public DeviceTest, public ::testing::WithParamInterface<PackCase> {};

TEST_P(PackTest, PlacesEachComponentByTheLayout) {
  ASSERT_NE(Create(GetParam().setup), nullptr);
  // The arguments go alpha, green, red, blue, unlike the red-first order of the layout arrays. All
  // four values differ, so two exchanged channels change the pixel.
  EXPECT_EQ(VO_DevicePackColor(device, 0x80, 0x40, 0x20, 0x10), GetParam().pixel);
}

INSTANTIATE_TEST_SUITE_P(Table, PackTest, ::testing::ValuesIn(kPacks),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
