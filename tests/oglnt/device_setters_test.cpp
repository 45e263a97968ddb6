// The setters of the hardware state object: the value that leaves the copy alone, the value that
// changes it and the dirty bits each marks; the plane switch and the clear-value loading.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "device_fixture.h"
#include "device_tables.h"

namespace {

using device_test::DeviceTest;

// Sends values to the setters of a new device object and checks what each call leaves in the three
// dirty words, the object's fields and its register block. Most setters go through the table
// kSetters, whose rows run through three parameterised tests; values that are scaled, shifted or
// packed on the way have tests of their own. The dirty words add up until something clears them,
// so a test clears them right before the call it measures. The plane tests also write the register
// image by hand, and the clear tests show that clear values reach the registers in
// VO_DeviceLoadClearValues.
struct Dirty {
  uint32_t d0, d1, d2;
};

// A row holds only if its lambda sends the new device's own default for changed = false; if a
// default changes in the device, the row has to follow, or the same-value test reports a mark. The
// lambdas capture nothing, which lets them convert to the plain function pointer below.
struct SetterCase {
  const char* name;
  // Selected before the dirty words are cleared, so the marks of the selection itself don't count
  // towards the row.
  uint32_t plane;
  // Sends the value a new device already holds (changed = false) or another one.
  void (*set)(VO_Device* device, bool changed);
  // The exact contents of the three words, not a minimum: a setter that marks one group too many
  // fails as well.
  Dirty bits;        // marked by a change
  bool alwaysMarks;  // marked even when the value is the one already held
};

// A polygon stipple is 32 rows of 32 bits, so the setter gets 32 words. All ones differ from the
// all-zero pattern of a new device in every row.
const uint32_t kOnes[32] = {0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff,
                            0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff,
                            0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff,
                            0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff,
                            0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff,
                            0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff,
                            0xffffffff, 0xffffffff};
const uint32_t kZeros[32] = {};
// Three entries, so a row may pass a count of 3 at most with this array.
const uint32_t kLevels[3] = {0x100, 0x200, 0x300};

constexpr uint32_t M = VO_PLANE_MAIN;
constexpr uint32_t L = VO_PLANE_LAYER;

// Defaults of a new device: the values that "unchanged" sends.
const SetterCase kSetters[] = {
    {"SetLogicOp", M,
     [](VO_Device* d, bool c) { VO_DeviceSetLogicOp(d, c ? 0x0f0f0f0f : 0x03030303); },
     {0, 0x100, 0}, false},
    {"SetLogicOpLayer", L, [](VO_Device* d, bool c) { VO_DeviceSetLogicOp(d, c ? 0x05050505 : 0); },
     {0, 0, 0x200}, false},
    {"EnableLogicOp", M, [](VO_Device* d, bool c) { VO_DeviceEnableLogicOp(d, c); }, {0, 0x100, 0},
     false},
    {"EnableLogicOpLayer", L, [](VO_Device* d, bool c) { VO_DeviceEnableLogicOp(d, c); },
     {0, 0, 0x200}, false},
    {"SetColorMask", M, [](VO_Device* d, bool c) { VO_DeviceSetColorMask(d, 1, !c, 1, 1); },
     {0, 0x1, 0}, false},
    {"SetDrawBuffer", M, [](VO_Device* d, bool c) { VO_DeviceSetDrawBuffer(d, c ? 3 : 2); },
     {0x20010000, 0, 0}, true},
    {"SetDrawBufferLayer", L, [](VO_Device* d, bool c) { VO_DeviceSetDrawBuffer(d, c ? 3 : 2); },
     {0x08010000, 0, 0}, true},
    {"EnablePolygonStipple", M, [](VO_Device* d, bool c) { VO_DeviceEnablePolygonStipple(d, c); },
     {0x40, 0, 0}, false},
    {"SetPolygonStipple", M,
     [](VO_Device* d, bool c) { VO_DeviceSetPolygonStipple(d, c ? kOnes : kZeros); },
     {0x20, 0, 0}, true},
    {"EnableFog", M, [](VO_Device* d, bool c) { VO_DeviceEnableFog(d, c); }, {0x40, 0, 0}, false},
    {"SetFogColor", M,
     [](VO_Device* d, bool c) { VO_DeviceSetFogColor(d, 0, 0, c ? 30.0f : 0.0f, 0); },
     {0x400, 0, 0}, false},
    {"SetPointSize", M, [](VO_Device* d, bool c) { VO_DeviceSetPointSize(d, c ? 2.5f : 1.0f); },
     {0x4, 0, 0}, false},
    {"SetLineWidth", M, [](VO_Device* d, bool c) { VO_DeviceSetLineWidth(d, c ? 3.0f : 1.0f); },
     {0x4, 0, 0}, false},
    {"EnableAntialias", M, [](VO_Device* d, bool c) { VO_DeviceEnableAntialias(d, c); },
     {0x2, 0, 0}, false},
    {"SetTextureDimension", M,
     [](VO_Device* d, bool c) { VO_DeviceSetTextureDimension(d, c ? 0x40000 : 0); }, {0x40, 0, 0},
     false},
    {"EnableTexture", M, [](VO_Device* d, bool c) { VO_DeviceEnableTexture(d, c); }, {0x40, 0, 0},
     false},
    {"SetTextureSize", M, [](VO_Device* d, bool c) { VO_DeviceSetTextureSize(d, 0, c ? 4 : 0); },
     {0x40, 0, 0}, false},
    {"SetTexelFormat", M,
     [](VO_Device* d, bool c) { VO_DeviceSetTexelFormat(d, c ? 0x4000000 : 0x1000000); },
     {0xc0, 0, 0}, false},
    {"SetTextureAddress", M,
     [](VO_Device* d, bool c) { VO_DeviceSetTextureAddress(d, c ? 0x1200 : 0); }, {0x40, 0, 0},
     false},
    {"SetBorderColor", M,
     [](VO_Device* d, bool c) { VO_DeviceSetBorderColor(d, c ? 1.0f : 0.0f, 0, 0, 0); },
     {0x80, 0, 0}, false},
    {"SetMinFilter", M,
     [](VO_Device* d, bool c) { VO_DeviceSetMinFilter(d, c ? 0x400000 : 0x200000); },
     {0x40, 0, 0}, false},
    {"SetMagFilter", M, [](VO_Device* d, bool c) { VO_DeviceSetMagFilter(d, c ? 0 : 0x80000); },
     {0x40, 0, 0}, false},
    {"SetWrapS", M, [](VO_Device* d, bool c) { VO_DeviceSetWrapS(d, c ? 8 : 0); }, {0x40, 0, 0},
     false},
    {"SetWrapT", M, [](VO_Device* d, bool c) { VO_DeviceSetWrapT(d, c ? 4 : 0); }, {0x40, 0, 0},
     false},
    {"SetEnvColor", M,
     [](VO_Device* d, bool c) { VO_DeviceSetEnvColor(d, 0, 0, c ? 0.5f : 0.0f, 0); },
     {0x4000, 0, 0}, false},
    {"SetEnvMode", M, [](VO_Device* d, bool c) { VO_DeviceSetEnvMode(d, c ? 0x10000 : 0x8000); },
     {0x40, 0, 0}, false},
    {"EnableScissor", M, [](VO_Device* d, bool c) { VO_DeviceEnableScissor(d, !c); },
     {0x40000001, 0, 0}, false},
    {"SetScissorRect", M,
     [](VO_Device* d, bool c) { VO_DeviceSetScissorRect(d, {0, 0, c ? 320 : 640, 480}); },
     {0x1, 0, 0}, true},
    {"EnableStencilTest", M, [](VO_Device* d, bool c) { VO_DeviceEnableStencilTest(d, c); },
     {0, 0, 0x80002}, false},
    {"SetStencilFunc", M, [](VO_Device* d, bool c) { VO_DeviceSetStencilFunc(d, c ? 0x70000 : 0); },
     {0, 0, 0x80000}, false},
    {"SetStencilValueMask", M,
     [](VO_Device* d, bool c) { VO_DeviceSetStencilValueMask(d, c ? 0xff : 0xffffffff); },
     {0, 0, 0x80000}, false},
    {"SetStencilRef", M, [](VO_Device* d, bool c) { VO_DeviceSetStencilRef(d, c ? 5 : 0); },
     {0, 0, 0x80000}, false},
    {"SetStencilOp", M,
     [](VO_Device* d, bool c) {
       // Only the first of the three operations differs between the two calls. The other two stay
       // at their defaults, so the mark comes from a change in the first alone.
       VO_DeviceSetStencilOp(d, c ? 0x300000 : 0x100000, 0x1000000, 0x10000000);
     },
     {0, 0, 0x80000}, false},
    {"EnableAlphaTest", M, [](VO_Device* d, bool c) { VO_DeviceEnableAlphaTest(d, c); },
     {0x100, 0, 0}, false},
    {"SetAlphaFunc", M, [](VO_Device* d, bool c) { VO_DeviceSetAlphaFunc(d, c ? 0xc000000 : 0); },
     {0x100, 0, 0}, false},
    {"SetAlphaRef", M, [](VO_Device* d, bool c) { VO_DeviceSetAlphaRef(d, c ? 0.5f : 0.0f); },
     {0x100, 0, 0}, false},
    {"EnableDepthTest", M, [](VO_Device* d, bool c) { VO_DeviceEnableDepthTest(d, c); },
     {0, 0, 0x880}, false},
    {"SetDepthFunc", M, [](VO_Device* d, bool c) { VO_DeviceSetDepthFunc(d, c ? 1 : 7); },
     {0, 0, 0x880}, false},
    {"SetDepthMask", M, [](VO_Device* d, bool c) { VO_DeviceSetDepthMask(d, !c); }, {0, 0, 0x2},
     false},
    {"EnableBlend", M, [](VO_Device* d, bool c) { VO_DeviceEnableBlend(d, c); },
     {0x100, 0x4100, 0}, false},
    {"SetBlendDest", M, [](VO_Device* d, bool c) { VO_DeviceSetBlendDest(d, c ? 5 : 0); },
     {0x100, 0x4100, 0}, false},
    {"SetBlendSource", M, [](VO_Device* d, bool c) { VO_DeviceSetBlendSource(d, c ? 3 : 2); },
     {0x100, 0x4100, 0}, false},
    {"EnableDither", M, [](VO_Device* d, bool c) { VO_DeviceEnableDither(d, !c); }, {0x40, 0, 0},
     false},
    {"SetStencilWriteMask", M,
     [](VO_Device* d, bool c) { VO_DeviceSetStencilWriteMask(d, c ? 0x3 : 0xf); }, {0, 0, 0x2},
     false},
    {"SetClearColor", M,
     [](VO_Device* d, bool c) { VO_DeviceSetClearColor(d, c ? 1.0f : 0.0f, 0, 0, 0); },
     {0, 0, 0}, false},
    {"SetClearIndex", M, [](VO_Device* d, bool c) { VO_DeviceSetClearIndex(d, c ? 3 : 0); },
     {0, 0, 0}, false},
    {"SetClearDepth", M, [](VO_Device* d, bool c) { VO_DeviceSetClearDepth(d, c ? 0.5f : 1.0f); },
     {0, 0, 0}, false},
    {"SetClearStencil", M, [](VO_Device* d, bool c) { VO_DeviceSetClearStencil(d, c ? 7 : 0); },
     {0, 0, 0}, false},
    {"SetClearAccum", M,
     [](VO_Device* d, bool c) { VO_DeviceSetClearAccum(d, c ? 1.0f : 0.0f, 0, 0, 0); },
     {0, 0, 0}, false},
    {"SetTextureLevels", M,
     [](VO_Device* d, bool c) { VO_DeviceSetTextureLevels(d, kLevels, c ? 3 : 0); },
     {0x10, 0, 0}, true},
    {"SetBitmapDepth", M, [](VO_Device* d, bool c) { VO_DeviceSetBitmapDepth(d, c, c ? 99 : 0); },
     {0, 0, 0xa08}, true},
    {"SetClearRect", M,
     [](VO_Device* d, bool c) { VO_DeviceSetClearRect(d, {0, 0, c ? 10 : 640, 480}); },
     {0, 0, 0}, false},
    {"SetColorIndex", M, [](VO_Device* d, bool c) { VO_DeviceSetColorIndex(d, c ? 7 : 0); },
     {0x80010000, 0, 0}, false},
    {"SetTextureActive", M, [](VO_Device* d, bool c) { VO_DeviceSetTextureActive(d, c); },
     {0x2, 0, 0}, false},
};

// The base class destroys the device in its TearDown, so a row never sees state left by another
// row.
class SetterTest : public DeviceTest, public ::testing::WithParamInterface<SetterCase> {
 protected:
  // The order matters: the device must exist before a plane can be selected, and the clearing
  // comes last. A failed ASSERT here makes the test framework skip the test body, which would
  // otherwise use a null device.
  void SetUp() override {
    ASSERT_NE(Create(), nullptr);
    VO_DeviceSelectPlane(device, GetParam().plane);
    // Selecting the layer plane on a new device marks bits in all three words, which would
    // otherwise be added to those of the setter under test.
    ClearDirty();
  }
  // Uses EXPECT rather than ASSERT, so a wrong first word doesn't hide the state of the other two.
  void ExpectDirty(Dirty expected) const {
    EXPECT_EQ(device->dirty[0], expected.d0);
    EXPECT_EQ(device->dirty[1], expected.d1);
    EXPECT_EQ(device->dirty[2], expected.d2);
  }
};

// Setters that compare first leave the words at zero: point size 1.0 on a new device marks
// nothing. Rows with alwaysMarks set mark without a difference: the scissor rectangle 0, 0, 640,
// 480 is already held and still marks 0x1.
TEST_P(SetterTest, SameValueMarksOnlyForBlockSetters) {
  const SetterCase& setter = GetParam();
  setter.set(device, false);
  ExpectDirty(setter.alwaysMarks ? setter.bits : Dirty{0, 0, 0});
}

// One value can belong to several groups: a new blend destination marks 0x100 in the first word
// and 0x4100 in the second. The clear-value rows expect three zeros even for a new value, as those
// values wait in the object until a clear loads them.
TEST_P(SetterTest, NewValueMarksItsGroups) {
  const SetterCase& setter = GetParam();
  setter.set(device, true);
  ExpectDirty(setter.bits);
}

// Proves that the first call stored the value as well as marking it. A setter that marked but
// forgot to store would pass the test above and fail here, because the second call would again see
// a difference.
TEST_P(SetterTest, RepeatingTheNewValueMarksNothingMore) {
  const SetterCase& setter = GetParam();
  setter.set(device, true);
  // Without this the marks of the first call would still be there and look like those of the
  // second.
  ClearDirty();
  setter.set(device, true);
  ExpectDirty(setter.alwaysMarks ? setter.bits : Dirty{0, 0, 0});
}

// The row's name becomes part of the test name, so it must be unique in the table and made of
// letters and digits. The suffix on the layer rows keeps them apart from the main-plane rows of
// the same setter.
INSTANTIATE_TEST_SUITE_P(EverySetter, SetterTest, ::testing::ValuesIn(kSetters),
                         [](const auto& info) { return std::string(info.param.name); });

// The reference is kept as a byte in bits 16 to 23. 1.0 gives 0xff, the largest value that byte
// holds, and 0.5 gives 0x80, which truncating 0.5 x 255 = 127.5 would not.
TEST_F(DeviceTest, AlphaReferenceIsScaledClampedAndShifted) {
  ASSERT_NE(Create(), nullptr);
  VO_DeviceSetAlphaRef(device, 1.0f);
  EXPECT_EQ(device->alphaRef, 0xff0000u);
  VO_DeviceSetAlphaRef(device, 0.5f);
  EXPECT_EQ(device->alphaRef, 0x800000u);
  // Zero comes last because a new device already holds it; after 0.5 the setter really has to
  // write it.
  VO_DeviceSetAlphaRef(device, 0.0f);
  EXPECT_EQ(device->alphaRef, 0u);
}

// Only the low four bits survive, moved up to bits 28 to 31: 0xff and 0x1f both become 0xf0000000.
// Comparing the arguments as passed would see a difference between them and mark the group for
// nothing.
TEST_F(DeviceTest, StencilWriteMaskIsComparedInItsShiftedForm) {
  ASSERT_NE(Create(), nullptr);
  VO_DeviceSetStencilWriteMask(device, 0xff);
  EXPECT_EQ(device->stencilWriteMask, 0xf0000000u);
  ClearDirty();
  VO_DeviceSetStencilWriteMask(device, 0x1f);  // the same low nibble
  EXPECT_EQ(device->dirty[2], 0u);
}

// A new device has the scissor on, so the window rectangle doesn't decide the clip and its setter
// marks nothing. The second call sends the same rectangle again and does mark, which shows that
// the mark depends on the scissor and not on a changed value.
TEST_F(DeviceTest, WindowRectMarksTheClipOnlyWhileTheScissorIsOff) {
  ASSERT_NE(Create(), nullptr);
  ClearDirty();
  VO_DeviceSetWindowRect(device, {10, 20, 330, 260});
  EXPECT_EQ(device->dirty[0], 0u);
  // The rectangle is stored even when nothing is marked.
  EXPECT_EQ(device->window.right, 330);
  VO_DeviceEnableScissor(device, 0);
  // Turning the scissor off marks bits of the first word itself; they have to go before the window
  // setter is measured.
  ClearDirty();
  VO_DeviceSetWindowRect(device, {10, 20, 330, 260});
  EXPECT_EQ(device->dirty[0], VO_D0_CLIP);
}

TEST_F(DeviceTest, AntialiasAndTextureActiveDriveTheRasterControlWord) {
  ASSERT_NE(Create(), nullptr);
  // A reference, so each check below reads the word as it stands at that moment. No register
  // update is called in between: these two setters change the register block directly.
  const uint32_t& raster = device->registers->rasterControl;
  EXPECT_EQ(raster, 8u);
  // Antialiasing adds 0x44 to the initial 8, giving 0x4c; the active texture then adds 0x10,
  // giving 0x5c. Switching both off must lead back to exactly 8, with the other bits untouched.
  VO_DeviceEnableAntialias(device, 1);
  EXPECT_EQ(raster, 0x4cu);
  VO_DeviceSetTextureActive(device, 1);
  EXPECT_EQ(raster, 0x5cu);
  VO_DeviceSetTextureActive(device, 1);  // unchanged: no second toggle
  EXPECT_EQ(raster, 0x5cu);
  VO_DeviceEnableAntialias(device, 0);
  VO_DeviceSetTextureActive(device, 0);
  EXPECT_EQ(raster, 8u);
}

TEST_F(DeviceTest, TextureLevelListKeepsAtMostTwelveLevels) {
  ASSERT_NE(Create(), nullptr);
  uint32_t levels[20];
  // Distinct values show which entry landed where: the last one kept, index 11, is 0x1000 + 11 =
  // 0x100b.
  for (uint32_t i = 0; i < 20; ++i) levels[i] = 0x1000 + i;
  // Read before the call, so that a copy running on past the twelfth entry would show up as a
  // changed word.
  const uint32_t sentinel = device->registers->clearPending;  // the word behind the list
  VO_DeviceSetTextureLevels(device, levels, 20);
  EXPECT_EQ(device->registers->levelCount, VO_MAX_TEXTURE_LEVELS);
  EXPECT_EQ(device->registers->levels[11], 0x100bu);
  EXPECT_EQ(device->registers->clearPending, sentinel);
}

// ---- Plane selection ---------------------------------------------------------------------

TEST_F(DeviceTest, SelectingTheCurrentPlaneMarksNothing) {
  // A new device starts on the main plane, so the first selection changes nothing.
  ASSERT_NE(Create(), nullptr);
  ClearDirty();
  VO_DeviceSelectPlane(device, VO_PLANE_MAIN);
  EXPECT_EQ(device->dirty[0] | device->dirty[1] | device->dirty[2], 0u);
  VO_DeviceSelectPlane(device, VO_PLANE_LAYER);
  EXPECT_EQ(device->dirty[0], VO_D0_PLANE);
  EXPECT_EQ(device->dirty[1], VO_D1_COLOR_WRITE_MASK);
  // The layer logic op isn't marked along with the plane, because it is off on a new device; the
  // cases below cover when it is.
  EXPECT_EQ(device->dirty[2], VO_D2_ANCILLARY_WRITE_MASK);
  ClearDirty();
  VO_DeviceSelectPlane(device, VO_PLANE_LAYER);
  EXPECT_EQ(device->dirty[0] | device->dirty[1] | device->dirty[2], 0u);
}

// Describes the state before a switch and whether the switch has to mark the layer logic op.
// Towards the main plane the word in the image is compared with 0x03030303; towards the layer
// plane it is compared with the layer's code, and only if the layer's op is on.
struct PlaneSwitchCase {
  const char* name;
  uint32_t to;
  uint32_t imageLayerWord;  // word 0x1a8 as the image holds it
  uint32_t layerEnable;
  uint32_t layerCode;
  bool rewrites;
};

// The third row shows why the enable counts: image and code differ, 0x03030303 against 0x06060606,
// yet nothing is marked because the op is off. The last row has the same two values with the op
// on, and is marked.
const PlaneSwitchCase kPlaneSwitches[] = {
    {"ToMainWithCopyInImage", VO_PLANE_MAIN, 0x03030303, 0, 0, false},
    {"ToMainWithLayerOpInImage", VO_PLANE_MAIN, 0x06060606, 0, 0, true},
    {"ToLayerWithOpOff", VO_PLANE_LAYER, 0x03030303, 0, 0x06060606, false},
    {"ToLayerWithOpAlreadyInImage", VO_PLANE_LAYER, 0x06060606, 1, 0x06060606, false},
    {"ToLayerWithNewOp", VO_PLANE_LAYER, 0x03030303, 1, 0x06060606, true},
};

class PlaneSwitchTest : public DeviceTest, public ::testing::WithParamInterface<PlaneSwitchCase> {};

TEST_P(PlaneSwitchTest, RewritesTheLayerLogicOpOnlyWhenTheImageWouldBeWrong) {
  const PlaneSwitchCase& c = GetParam();
  ASSERT_NE(Create(), nullptr);
  // A new device is already on the main plane, and selecting the current plane does nothing. Cases
  // that go to the main plane must therefore leave it first.
  if (c.to == VO_PLANE_MAIN) VO_DeviceSelectPlane(device, VO_PLANE_LAYER);
  // Written straight into the registers and the image, after the preparing switch, so that neither
  // a setter nor an update can alter the combination under test.
  device->registers->layerLogicOpEnable = c.layerEnable;
  device->registers->layerLogicOpCode = c.layerCode;
  image.at(VO_RI_LAYER_LOGIC_OP) = c.imageLayerWord;
  ClearDirty();
  VO_DeviceSelectPlane(device, c.to);
  // Looks at this one bit only, since a plane switch marks other groups too.
  EXPECT_EQ((device->dirty[2] & VO_D2_LAYER_LOGIC_OP) != 0, c.rewrites);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlaneSwitchTest, ::testing::ValuesIn(kPlaneSwitches),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Clear values ------------------------------------------------------------------------

TEST_F(DeviceTest, ClearFlagsOfTheSpareBitAloneLoadNothing) {
  ASSERT_NE(Create(), nullptr);
  VO_DeviceLoadClearValues(device, 0, 0, 0x20);
  // Neither word changes: without one of the real clear bits no clear becomes pending, and the
  // spare bit isn't recorded.
  EXPECT_EQ(device->registers->clearPending, 0u);
  EXPECT_EQ(device->registers->clearFlags, 0u);
}

TEST_F(DeviceTest, ColourClearOnTheMainPlanePacksTheColourAndTheWriteMask) {
  ASSERT_NE(Create(), nullptr);
  // The fractions are cut off: 127.5 becomes 0x7f and 63.75 becomes 0x3f, with blue in the lowest
  // byte and green above it, hence 0xffff7f3f.
  VO_DeviceSetClearColor(device, 1.0f, 0.5f, 0.25f, 1.0f);  // 255, 127.5, 63.75, 255
  // Blue is the channel switched off, so its byte, the lowest, is zero in the write mask
  // 0xffffff00.
  VO_DeviceSetColorMask(device, 1, 1, 0, 1);
  // Set to something other than zero, so that the last check can tell that the index was left out.
  VO_DeviceSetClearIndex(device, 9);
  VO_DeviceLoadClearValues(device, 0, 0, VO_CLEAR_COLOR);
  const VO_RegisterBlock& r = *device->registers;
  EXPECT_EQ(r.clearPending, 1u);
  EXPECT_EQ(r.clearFlags, VO_CLEAR_COLOR);
  EXPECT_EQ(r.clearColor, 0xffff7f3fu);
  EXPECT_EQ(r.clearWriteMask, 0xffffff00u);
  EXPECT_EQ(r.clearIndex, 0u);
}

TEST_F(DeviceTest, ColourClearOnTheLayerPlaneLoadsTheIndexInstead) {
  ASSERT_NE(Create(), nullptr);
  VO_DeviceSelectPlane(device, VO_PLANE_LAYER);
  // White would load as all ones, so a colour that slipped through on the layer plane could not be
  // mistaken for the untouched zero.
  VO_DeviceSetClearColor(device, 1.0f, 1.0f, 1.0f, 1.0f);
  VO_DeviceSetClearIndex(device, 9);
  VO_DeviceLoadClearValues(device, 0, 0, VO_CLEAR_COLOR);
  EXPECT_EQ(device->registers->clearIndex, 9u);
  EXPECT_EQ(device->registers->clearColor, 0u);
  EXPECT_EQ(device->registers->clearWriteMask, 0u);
}

TEST_F(DeviceTest, DepthAndStencilClearsAccumulateTheirFlags) {
  ASSERT_NE(Create(), nullptr);
  VO_DeviceSetClearDepth(device, 0.5f);  // 8388607.5, truncated
  VO_DeviceSetClearStencil(device, 0x5a);
  VO_DeviceLoadClearValues(device, 0, 0, VO_CLEAR_DEPTH);
  // The second load must add its flag to the first and leave the depth alone; assigning the flags
  // would lose VO_CLEAR_DEPTH.
  VO_DeviceLoadClearValues(device, 0, 0, VO_CLEAR_STENCIL);
  EXPECT_EQ(device->registers->clearDepth, 8388607u);
  EXPECT_EQ(device->registers->clearStencil, 0x5au);
  EXPECT_EQ(device->registers->clearFlags, VO_CLEAR_DEPTH | VO_CLEAR_STENCIL);
}

TEST_F(DeviceTest, DefaultClearDepthIsTheLargestDepth) {
  ASSERT_NE(Create(), nullptr);
  VO_DeviceLoadClearValues(device, 0, 0, VO_CLEAR_DEPTH);
  // The default of 1.0 scales to 2^24 - 1, the top of a 24-bit depth range.
  EXPECT_EQ(device->registers->clearDepth, 16777215u);
}

}  // namespace
