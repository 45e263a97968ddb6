// The register image after an update: golden words for each register group, the pending
// clear and its status, the accumulating words, the plane words and a refresh of everything.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "device_fixture.h"
#include "device_tables.h"

namespace {

using device_test::DeviceTest;

// Tests store this in a word before an update. If it is still there afterwards, the update did not
// write that word. No golden word here equals it.
constexpr uint32_t kSentinel = 0xa5a5a5a5;

// Each test starts from a newly created device whose first update has already run, so a later
// Settle sends only what the test itself changed. Tests that need other creation options call
// Create again in their body.
class UpdateTest : public DeviceTest {
 protected:
  void SetUp() override {
    // A fatal failure here ends SetUp, and GoogleTest then skips the test body, so no test runs on
    // a null device.
    ASSERT_NE(Create(), nullptr);
    Settle();
  }
  // Overwrites the whole image, the accumulating and change words included, so a test that reads
  // those afterwards has to set them itself.
  void Fill(uint32_t value) {
    for (uint32_t& word : image.words) word = value;
  }
};

// Comparing the whole image, rather than chosen words, also catches an update that touches an
// accumulating or change word when nothing is dirty.
TEST_F(UpdateTest, NothingDirtyWritesNothing) {
  Fill(kSentinel);
  const VO_RegisterImage before = image;
  Settle();
  EXPECT_EQ(std::memcmp(&before, &image, sizeof image), 0);
}

TEST_F(UpdateTest, UpdateClearsTheDirtyWordsAndAccumulatesThem) {
  // The preset bit must survive: 0x1 already there plus 0x40 from this update gives 0x41, so the
  // update ORs into the word instead of storing over it. D1 and D2 are not preset, so their exact
  // values also require that the update in SetUp left no other bits there.
  image.at(VO_SI_ACCUM_D0) = 0x1;
  VO_DeviceEnableFog(device, 1);
  VO_DeviceSetColorMask(device, 0, 1, 1, 1);
  VO_DeviceEnableDepthTest(device, 1);
  Settle();
  EXPECT_EQ(image.at(VO_SI_ACCUM_D0), 0x41u);
  EXPECT_EQ(image.at(VO_SI_ACCUM_D1), 0x1u);
  EXPECT_EQ(image.at(VO_SI_ACCUM_D2), 0x880u);
  EXPECT_EQ(device->dirty[0] | device->dirty[1] | device->dirty[2], 0u);
}

// ---- Clip rectangle ----------------------------------------------------------------------

TEST_F(UpdateTest, ClipRectangleIsTheWindowInTwelveFourWhileTheScissorIsOff) {
  // The scissor has to be switched off for the window to count. The words hold sixteenths of a
  // pixel: 640 * 16 = 10240 and 480 * 16 = 7680.
  VO_DeviceEnableScissor(device, 0);
  VO_DeviceSetWindowRect(device, {0, 0, 640, 480});
  Settle();
  EXPECT_EQ(Word(VO_RI_CLIP_LEFT), 0u);
  EXPECT_EQ(Word(VO_RI_CLIP_TOP), 0u);
  EXPECT_EQ(Word(VO_RI_CLIP_RIGHT), 10240u);
  EXPECT_EQ(Word(VO_RI_CLIP_BOTTOM), 7680u);
}

// There is no enable call here, so the test relies on the scissor being on without one. The
// rectangle is given as left, top, right, bottom: 10 * 16 = 160, 20 * 16 = 320, 110 * 16 = 1760
// and 220 * 16 = 3520.
TEST_F(UpdateTest, ClipRectangleIsTheScissorWhileItIsOn) {
  VO_DeviceSetScissorRect(device, {10, 20, 110, 220});
  Settle();
  EXPECT_EQ(Word(VO_RI_CLIP_LEFT), 160u);
  EXPECT_EQ(Word(VO_RI_CLIP_TOP), 320u);
  EXPECT_EQ(Word(VO_RI_CLIP_RIGHT), 1760u);
  EXPECT_EQ(Word(VO_RI_CLIP_BOTTOM), 3520u);
}

// ---- Pending clear -----------------------------------------------------------------------

struct ClearCase {
  const char* name;
  VO_ScreenRect window;
  VO_ScreenRect clear;
  uint32_t status;
};

// Status 0x1000 marks every clear in the table, and 0x2000 joins it when the clear rectangle
// contains the window. Containing is enough, equality is not needed, as WindowInside shows. A gap
// of one pixel loses the bit: a left edge at 1 instead of 0, or a bottom at 479 instead of 480.
const ClearCase kClears[] = {
    {"CoversTheWindow", {0, 0, 640, 480}, {0, 0, 640, 480}, 0x3000},
    {"WindowInside", {10, 10, 300, 200}, {0, 0, 640, 480}, 0x3000},
    {"ScissoredPart", {0, 0, 640, 480}, {0, 0, 320, 480}, 0x1000},
    {"ShiftedLeft", {0, 0, 640, 480}, {1, 0, 640, 480}, 0x1000},
    {"ShortAtTheBottom", {0, 0, 640, 480}, {0, 0, 640, 479}, 0x1000},
};

class ClearStatusTest : public UpdateTest, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(ClearStatusTest, StatusTellsWhetherTheClearCoversTheWindow) {
  const ClearCase& c = GetParam();
  VO_DeviceSetWindowRect(device, c.window);
  VO_DeviceSetClearRect(device, c.clear);
  // Loading the values makes the clear pending; the Settle after it carries the clear into the
  // image, where the status can be read.
  VO_DeviceLoadClearValues(device, 0, 0, VO_CLEAR_DEPTH);
  Settle();
  EXPECT_EQ(VO_DeviceReadStatus(device), c.status);
  // The clear rectangle is stored in whole pixels, unlike the clip rectangle with its sixteenths:
  // a right edge of 640 stays 640.
  EXPECT_EQ(Word(VO_SI_CLEAR_LEFT), static_cast<uint32_t>(c.clear.left));
  EXPECT_EQ(Word(VO_SI_CLEAR_RIGHT), static_cast<uint32_t>(c.clear.right));
  EXPECT_EQ(Word(VO_SI_CLEAR_BOTTOM), static_cast<uint32_t>(c.clear.bottom));
}

// The generator appends the case name to the test name. GoogleTest accepts only unique names made
// of letters, digits and underscores, so a new row needs such a name.
INSTANTIATE_TEST_SUITE_P(Cases, ClearStatusTest, ::testing::ValuesIn(kClears),
                         [](const auto& info) { return std::string(info.param.name); });

// The colour packs with alpha in the top byte, so opaque red is 0xffff0000. Depth 1.0 becomes
// 16777215, the largest 24-bit value. After the copy, the pending mark and the flags in the
// device's registers must be zero, or the next update would send the clear again.
TEST_F(UpdateTest, PendingClearIsCopiedOnceWithAllItsValues) {
  VO_DeviceSetClearColor(device, 1.0f, 0.0f, 0.0f, 1.0f);
  VO_DeviceSetClearDepth(device, 1.0f);
  VO_DeviceSetClearStencil(device, 3);
  VO_DeviceLoadClearValues(device, 0, 0, VO_CLEAR_COLOR | VO_CLEAR_DEPTH | VO_CLEAR_STENCIL);
  Settle();
  EXPECT_EQ(Word(VO_SI_CLEAR_FLAGS), 0x19u);
  EXPECT_EQ(Word(VO_SI_CLEAR_COLOR), 0xffff0000u);
  EXPECT_EQ(Word(VO_SI_CLEAR_DEPTH), 16777215u);
  EXPECT_EQ(Word(VO_SI_CLEAR_STENCIL), 3u);
  EXPECT_EQ(Word(VO_SI_CLEAR_WRITE_MASK), 0xffffffffu);
  EXPECT_EQ(device->registers->clearPending, 0u);
  EXPECT_EQ(device->registers->clearFlags, 0u);
  // The display driver acts and resets the status; a later update does not resend the clear.
  image.at(VO_SI_CLEAR_STATUS) = 0;
  // Zeroed by hand so that a resend would show up: a second copy of the clear would put 0x19 back.
  image.at(VO_SI_CLEAR_FLAGS) = 0;
  Settle();
  EXPECT_EQ(VO_DeviceReadStatus(device), 0u);
  EXPECT_EQ(Word(VO_SI_CLEAR_FLAGS), 0u);
}

// There is no Settle between the calls and the checks: the hold word changes at once, both through
// the device function and through the procedure in aux.
TEST_F(UpdateTest, HoldWordFollowsTheHoldProcedure) {
  VO_DeviceHoldRegisters(device, 1);
  EXPECT_EQ(Word(VO_SI_HOLD), 1u);
  device->aux->holdRegisters(device, 0);
  EXPECT_EQ(Word(VO_SI_HOLD), 0u);
}

// ---- Alpha and blend ---------------------------------------------------------------------

struct BlendCase {
  // The source and dest members are device codes, not GL enums, and the two sides are numbered
  // separately. Going by the case names, zero is 1 as a source but 0 as a destination, and one is
  // 2 as a source but 1 as a destination.
  const char* name;
  uint32_t source;
  uint32_t dest;
  uint32_t control;  // word 0x94
  uint32_t a;
  uint32_t b;
};

// In these rows the low byte of the control word follows the destination: 0x80 for code 5, 0xc0
// for code 3, otherwise 0. The top digit depends on the pair: source 3 gives 2 with destination 5
// but 1 with destination 0, and source 9 with destination 5 gives 1.
const BlendCase kBlends[] = {
    {"SourceAlphaInverseSourceAlpha", 3, 5, 0x20000080, 0xd0d0d0d0, 0},
    {"SourceAlphaDestAlpha", 3, 6, 0x20000000, 0x10101010, 0x2a0a0a0a},
    {"SourceAlphaDestZero", 3, 0, 0x10000000, 0xb0b0b0b0, 0x18080808},
    {"SourceAlphaInverseSourceColor", 3, 3, 0x100000c0, 0x90909090, 0},
    {"InverseSourceAlphaOne", 4, 1, 0x30000000, 0x10101010, 0},
    {"ZeroZero", 1, 0, 0x10000000, 0x63636363, 0},
    {"OneOne", 2, 1, 0x10000000, 0x10101010, 0},
    {"DestColorInverseSourceAlpha", 9, 5, 0x10000080, 0xf0f0f0f0, 0},
    {"InverseDestAlphaOne", 8, 1, 0x10000000, 0xb0b0b0b0, 0x39090909},
    {"SaturateZero", 11, 0, 0x10000000, 0x50b0b0b0, 0x00080808},
    {"InverseDestColorDestOne", 10, 7, 0x10000000, 0x10101010, 0x3a0a0a0a},
};

class BlendTest : public UpdateTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(BlendTest, BlendWordsComeFromTheTables) {
  const BlendCase& c = GetParam();
  // Without this the factors are stored but have no effect on the words, as
  // BlendingOffSendsThePlainCopy shows.
  VO_DeviceEnableBlend(device, 1);
  VO_DeviceSetBlendSource(device, c.source);
  VO_DeviceSetBlendDest(device, c.dest);
  Settle();
  EXPECT_EQ(Word(VO_RI_ALPHA_BLEND), c.control);
  EXPECT_EQ(Word(VO_RI_BLEND_A), c.a);
  EXPECT_EQ(Word(VO_RI_BLEND_B), c.b);
}

INSTANTIATE_TEST_SUITE_P(Pairs, BlendTest, ::testing::ValuesIn(kBlends),
                         [](const auto& info) { return std::string(info.param.name); });

// These are the factors of the first row of kBlends, but blending was never enabled, so the words
// are 0x10000000 and 0x03030303 instead of 0x20000080 and 0xd0d0d0d0.
TEST_F(UpdateTest, BlendingOffSendsThePlainCopy) {
  VO_DeviceSetBlendSource(device, 3);
  VO_DeviceSetBlendDest(device, 5);
  Settle();
  EXPECT_EQ(Word(VO_RI_ALPHA_BLEND), 0x10000000u);
  EXPECT_EQ(Word(VO_RI_BLEND_A), 0x03030303u);
  EXPECT_EQ(Word(VO_RI_BLEND_B), 0u);
}

// The logic op wins over enabled blending: the control word falls back to its blending-off value,
// and word A repeats the byte 0x06 instead of the table's 0xd0. The 6 matches the last digit of
// GL_XOR, 0x1506.
TEST_F(UpdateTest, LogicOpTakesWordAEvenWhileBlending) {
  VO_DeviceEnableBlend(device, 1);
  VO_DeviceSetBlendSource(device, 3);
  VO_DeviceSetBlendDest(device, 5);
  VO_DeviceSetLogicOp(device, VO_LogicOpCode(GL_XOR));
  VO_DeviceEnableLogicOp(device, 1);
  Settle();
  EXPECT_EQ(Word(VO_RI_ALPHA_BLEND), 0x10000000u);
  EXPECT_EQ(Word(VO_RI_BLEND_A), 0x06060606u);
  EXPECT_EQ(Word(VO_RI_BLEND_B), 0u);
}

// Both words are seeded with the sentinel because a pair missing from the tables must leave them
// alone, while the control word is still written. The first half misses by its source code, the
// second by its destination code.
TEST_F(UpdateTest, SourceCodesWithoutTableRowsLeaveTheBlendWords) {
  image.at(VO_RI_BLEND_A) = kSentinel;
  image.at(VO_RI_BLEND_B) = kSentinel;
  VO_DeviceEnableBlend(device, 1);
  VO_DeviceSetBlendSource(device, 5);
  Settle();
  EXPECT_EQ(Word(VO_RI_ALPHA_BLEND), 0x10000000u);
  EXPECT_EQ(Word(VO_RI_BLEND_A), kSentinel);
  VO_DeviceSetBlendSource(device, 3);
  VO_DeviceSetBlendDest(device, 9);  // no such destination column
  Settle();
  EXPECT_EQ(Word(VO_RI_BLEND_A), kSentinel);
  EXPECT_EQ(Word(VO_RI_BLEND_B), kSentinel);
}

TEST_F(UpdateTest, AlphaTestAndColourFormatJoinTheControlWord) {
  // The colour format is fixed at creation, so a second device replaces the one from SetUp. In the
  // expected word, 0x10000000 is the blending-off value seen in the tests above; the alpha
  // settings and the format supply the rest.
  Create({.colorFormat = VO_COLOR_4BIT});
  VO_DeviceEnableAlphaTest(device, 1);
  VO_DeviceSetAlphaFunc(device, VO_AlphaFuncCode(GL_GREATER));
  VO_DeviceSetAlphaRef(device, 0.5f);
  Settle();
  EXPECT_EQ(Word(VO_RI_ALPHA_BLEND), 0x40000000u | 0x10000000u | 0x6000000u | 0x800000u);
}

// ---- Colours -----------------------------------------------------------------------------

struct BorderCase {
  const char* name;
  uint32_t texelFormat;
  float alpha, red, green, blue;
  uint32_t word;
};

const BorderCase kBorders[] = {
    {"ThirtyTwoBitArgb", 0x08000000, 1.0f, 0.5f, 0.25f, 0.0f, 0xff7f3f00},
    {"ThirtyTwoBitOpaque", 0x09000000, 0.0f, 0.5f, 0.25f, 1.0f, 0xff7f3fff},
    {"SixteenBitAlphaRed", 0x04000000, 0.5f, 1.0f, 0.0f, 0.0f, 0x7fff},
    {"SixteenBit4444", 0x05000000, 1.0f, 0.5f, 0.25f, 1.0f, 0xf73f},
    {"SixteenBit565", 0x06000000, 1.0f, 1.0f, 0.0f, 0.0f, 0xf800},
    {"EightBitRed", 0x00000000, 0.5f, 1.0f, 0.0f, 0.0f, 0xff},
    {"EightBit4444Red", 0x01000000, 0.5f, 1.0f, 0.0f, 0.0f, 0xff},
    {"EightBitAlpha", 0x02000000, 0.5f, 1.0f, 0.0f, 0.0f, 0x7f},
};

class BorderTest : public UpdateTest, public ::testing::WithParamInterface<BorderCase> {};

TEST_P(BorderTest, PacksInTheTexelFormat) {
  const BorderCase& c = GetParam();
  VO_DeviceSetTexelFormat(device, c.texelFormat);
  VO_DeviceSetBorderColor(device, c.alpha, c.red, c.green, c.blue);
  Settle();
  EXPECT_EQ(Word(VO_RI_BORDER_COLOR), c.word);
}

INSTANTIATE_TEST_SUITE_P(Formats, BorderTest, ::testing::ValuesIn(kBorders),
                         [](const auto& info) { return std::string(info.param.name); });

// Three different bytes make a swapped channel visible. Each byte fills the upper eight bits of a
// ten-bit field, red at bit 20, green at 10 and blue at 0, which is why the shifts are 22, 12 and
// 2. The last check also fails on any stray bit between the fields.
TEST_F(UpdateTest, FogColourReachesItsWordInRedGreenBlueOrder) {
  VO_DeviceSetFogColor(device, 0xa1, 0x52, 0x3c, 0);
  Settle();
  const uint32_t word = Word(VO_RI_FOG_COLOR);
  EXPECT_EQ((word >> 22) & 0xff, 0xa1u);
  EXPECT_EQ((word >> 12) & 0xff, 0x52u);
  EXPECT_EQ((word >> 2) & 0xff, 0x3cu);
  EXPECT_EQ(word, ((0xa1u << 20) | (0x52u << 10) | 0x3cu) << 2);
}

TEST_F(UpdateTest, EnvironmentColourIsTenBitsAChannelWithoutAlpha) {
  // Alpha is the first argument and does not appear in the word. Red 1.0 becomes 1023, green 0.5
  // becomes 511 (511.5 truncated) and blue 0.0 adds nothing.
  VO_DeviceSetEnvColor(device, 1.0f, 1.0f, 0.5f, 0.0f);
  Settle();
  EXPECT_EQ(Word(VO_RI_ENV_COLOR), (1023u << 20) | (511u << 10));
}

// ---- Texture, size, stipple and raster ---------------------------------------------------

TEST_F(UpdateTest, TextureControlGathersTheUnitWords) {
  VO_DeviceEnableTexture(device, 1);
  VO_DeviceSetTextureSize(device, 6, 5);
  VO_DeviceSetEnvMode(device, VO_EnvModeWord(GL_BLEND));
  VO_DeviceSetWrapS(device, VO_WrapSWord(GL_CLAMP));
  VO_DeviceSetWrapT(device, VO_WrapTWord(GL_CLAMP));
  VO_DeviceSetTextureDimension(device, VO_TextureDimensionWord(GL_TEXTURE_2D));
  VO_DeviceSetTextureAddress(device, 0x3);
  VO_DeviceEnableFog(device, 1);
  Settle();
  // The two size arguments land in neighbouring digits, 6 as 0x600 and 5 as 0x50, and the address
  // 0x3 goes in unshifted. Each setter owns separate bits, so the word is a plain OR of them.
  EXPECT_EQ(Word(VO_RI_TEXTURE_CONTROL), 0x80000000u | 0x600 | 0x50 | 0x10000 | 8 | 4 | 0x3 |
                                             0x80000 | 0x40000 | 0x200000 | 0x1000000 |
                                             0x20000000 | 0x10000000);
}

// Texturing and fog are not enabled and dither is switched off, so the stipple's 0x40000000 has to
// stand alone.
TEST_F(UpdateTest, TextureOffKeepsOnlyStippleFogAndDither) {
  VO_DeviceEnablePolygonStipple(device, 1);
  VO_DeviceEnableDither(device, 0);
  Settle();
  EXPECT_EQ(Word(VO_RI_TEXTURE_CONTROL), 0x40000000u);
}

TEST_F(UpdateTest, SizeWordCarriesTheTruncatedSizeAndThePixelMode) {
  Create({.pixelModeField = 1, .pixelModeCode = 43});
  VO_DeviceSetPointSize(device, 3.75f);
  Settle();
  // The size 3.75 is cut to 3 and placed at bit 11, the mode code 43 sits in the low bits, and the
  // mode field 1 goes to bit 16. Together they make 0x1182b.
  EXPECT_EQ(Word(VO_RI_SIZE), (3u << 11) | 43u | (1u << 16));
}

TEST_F(UpdateTest, LevelsAndStippleAreCopiedWordByWord) {
  const uint32_t levels[3] = {0x100, 0x2100, 0x2900};
  VO_DeviceSetTextureLevels(device, levels, 3);
  uint32_t pattern[32];
  // Every row gets a different value, so a copy that is shifted or stops early shows in the last
  // row, 31 * 0x01010101 = 0x1f1f1f1f. Offsets into the image count bytes: LEVELS + 8 is the third
  // level and STIPPLE + 31 * 4 the last row.
  for (uint32_t i = 0; i < 32; ++i) pattern[i] = 0x01010101u * i;
  VO_DeviceSetPolygonStipple(device, pattern);
  Settle();
  EXPECT_EQ(Word(VO_RI_LEVEL_COUNT), 3u);
  EXPECT_EQ(Word(VO_RI_LEVELS + 8), 0x2900u);
  EXPECT_EQ(Word(VO_RI_STIPPLE), 0u);
  EXPECT_EQ(Word(VO_RI_STIPPLE + 31 * 4), 0x1f1f1f1fu);
}

TEST_F(UpdateTest, RasterControlIsWrittenWhenItChanges) {
  VO_DeviceEnableAntialias(device, 1);
  Settle();
  EXPECT_EQ(Word(VO_RI_RASTER_CONTROL), 0x4cu);
}

// ---- Plane words -------------------------------------------------------------------------

TEST_F(UpdateTest, DrawBufferAndPlaneWordsSetTheirChangeBits) {
  // Change bits pile up until someone clears them. Zeroing the word once here lets the first check
  // see the main draw buffer's bit alone, while the second check still expects that bit beside the
  // two new ones.
  image.at(VO_SI_CHANGE) = 0;
  VO_DeviceSetDrawBuffer(device, VO_DRAW_BACK);
  Settle();
  EXPECT_EQ(Word(VO_SI_CHANGE), VO_CHANGE_MAIN_DRAW_BUFFER);
  EXPECT_EQ(Word(VO_SI_MAIN_DRAW_BUFFER), 3u);
  // The plane has to be selected before the draw buffer is set, because the setting goes to the
  // current plane: this one reaches the layer's word.
  VO_DeviceSelectPlane(device, VO_PLANE_LAYER);
  VO_DeviceSetColorIndex(device, 12);
  VO_DeviceSetDrawBuffer(device, VO_DRAW_BOTH);
  Settle();
  EXPECT_EQ(Word(VO_SI_CHANGE), VO_CHANGE_MAIN_DRAW_BUFFER | VO_CHANGE_PLANE |
                                    VO_CHANGE_LAYER_DRAW_BUFFER);
  EXPECT_EQ(Word(VO_SI_LAYER_CURRENT), 1u);
  EXPECT_EQ(Word(VO_SI_COLOR_INDEX), 12u);
  EXPECT_EQ(Word(VO_SI_LAYER_DRAW_BUFFER), 0x10u);
}

TEST_F(UpdateTest, ColourWriteMaskByPlane) {
  // Each enabled channel gives a full byte, red in bits 16 to 23 and blue in bits 0 to 7, hence
  // 0xff00ff. With alpha off, the fourth byte is zero, and so is the layer's mask below.
  VO_DeviceSetColorMask(device, 1, 0, 1, 0);
  Settle();
  EXPECT_EQ(Word(VO_RI_COLOR_WRITE_MASK), 0xff00ffu);
  VO_DeviceSelectPlane(device, VO_PLANE_LAYER);
  Settle();
  EXPECT_EQ(Word(VO_RI_COLOR_WRITE_MASK), 0u);  // the layer shares the fourth byte
  Create({.fourthChannel = 0});
  VO_DeviceSelectPlane(device, VO_PLANE_LAYER);
  Settle();
  EXPECT_EQ(Word(VO_RI_COLOR_WRITE_MASK), 0xf0000000u);
}

// ---- Ancillary groups --------------------------------------------------------------------

TEST_F(UpdateTest, WithoutTheFourthChannelNoAncillaryGroupIsWritten) {
  Create({.fourthChannel = 0});
  // The fill comes after Create and before the refresh, so any ancillary word that the refresh
  // writes loses its sentinel. The settings above the refresh would otherwise give these groups
  // something to send.
  Fill(kSentinel);
  VO_DeviceSelectPlane(device, VO_PLANE_LAYER);
  VO_DeviceEnableStencilTest(device, 1);
  VO_DeviceEnableDepthTest(device, 1);
  VO_DeviceSetBitmapDepth(device, 1, 5);
  VO_DeviceRefreshAll(device);
  // The range runs from the ancillary write mask to the end of the image. The mode word checked
  // below lies outside it: it is written even without the fourth channel.
  for (uint32_t offset = VO_RI_ANCILLARY_WRITE_MASK; offset < VO_SI_IMAGE_END; offset += 4) {
    EXPECT_EQ(Word(offset), kSentinel) << std::hex << offset;
  }
  EXPECT_EQ(Word(VO_RI_ANCILLARY_MODE), 0x0a000200u);  // D1 group, no alpha channel
}

// Function and operations arrive already shifted and are simply ORed: 0x70000 | 0x300000 |
// 0x2000000 = 0x2370000. The value mask goes to bit 20, 0x3c << 20 = 0x3c00000, under a top digit
// of 0xf. Disabling the test does not keep these settings in the image: the mask becomes 0 and the
// control word 0x33300000.
TEST_F(UpdateTest, StencilEnabledAndDisabled) {
  VO_DeviceEnableStencilTest(device, 1);
  VO_DeviceSetStencilFunc(device, 0x70000);
  VO_DeviceSetStencilRef(device, 9);
  VO_DeviceSetStencilValueMask(device, 0x3c);
  VO_DeviceSetStencilOp(device, 0x300000, 0x2000000, 0);
  // Cleared so that the equality below proves the stencil group adds its own bit to this word and
  // nothing else.
  image.at(VO_SI_ACCUM_D0) = 0;
  Settle();
  EXPECT_EQ(Word(VO_RI_STENCIL_ENABLE), 1u);
  EXPECT_EQ(Word(VO_SI_COLOR_INDEX), 9u);
  EXPECT_EQ(Word(VO_RI_STENCIL_MASK), 0xf3c00000u);
  EXPECT_EQ(Word(VO_RI_STENCIL_CONTROL), 0x2370000u);
  EXPECT_EQ(Word(VO_SI_ACCUM_D0), VO_ACCUM_STENCIL_WRITTEN);
  VO_DeviceEnableStencilTest(device, 0);
  Settle();
  EXPECT_EQ(Word(VO_RI_STENCIL_ENABLE), 0u);
  EXPECT_EQ(Word(VO_RI_STENCIL_MASK), 0u);
  EXPECT_EQ(Word(VO_RI_STENCIL_CONTROL), 0x33300000u);
}

// Word 0x68 carries whichever of the colour index and the stencil reference was written last.
TEST_F(UpdateTest, SharedIndexWordTakesTheLastGroupWritten) {
  VO_DeviceEnableStencilTest(device, 1);
  VO_DeviceSetStencilRef(device, 9);
  // The index is set after the reference, yet 9 wins: the order of groups within the update
  // decides, not the order of the calls. In the second half only the index changes, so the stencil
  // group is not resent and 5 stays.
  VO_DeviceSetColorIndex(device, 4);
  Settle();  // plane group first, then the stencil group
  EXPECT_EQ(Word(VO_SI_COLOR_INDEX), 9u);
  VO_DeviceSetColorIndex(device, 5);
  Settle();
  EXPECT_EQ(Word(VO_SI_COLOR_INDEX), 5u);
}

// The two fields holding 2, at bits 26 and 24, stay the same throughout; only the lower part of
// the control word moves, from 0x205 with the test on to 0x10000 after the second update. Here, on
// the main plane with a bitmap depth set, the layer logic-op word repeats 0x63.
TEST_F(UpdateTest, DepthGroups) {
  VO_DeviceEnableDepthTest(device, 1);
  VO_DeviceSetDepthFunc(device, VO_DepthFuncCode(GL_LEQUAL, false));
  Settle();
  EXPECT_EQ(Word(VO_RI_DEPTH_TEST), 0x0fff0fffu);
  EXPECT_EQ(Word(VO_RI_DEPTH_CONTROL), (2u << 26) | (2u << 24) | 0x200 | 5);
  VO_DeviceEnableDepthTest(device, 0);
  VO_DeviceSetBitmapDepth(device, 1, 0x123456);
  Settle();
  EXPECT_EQ(Word(VO_RI_DEPTH_TEST), 0u);
  EXPECT_EQ(Word(VO_RI_DEPTH_CONTROL), (2u << 26) | (2u << 24) | 0x10000);
  EXPECT_EQ(Word(VO_RI_BITMAP_DEPTH), 0x123456u);
  EXPECT_EQ(Word(VO_RI_LAYER_LOGIC_OP), 0x63636363u);
}

// With the layer selected, the operation's byte fills its own word four times: 0x0a for GL_INVERT,
// and 0x03 once the logic op is off, the same plain-copy byte that blend word A carries with
// blending off.
TEST_F(UpdateTest, LayerLogicOpWord) {
  VO_DeviceSelectPlane(device, VO_PLANE_LAYER);
  VO_DeviceSetLogicOp(device, VO_LogicOpCode(GL_INVERT));
  VO_DeviceEnableLogicOp(device, 1);
  Settle();
  EXPECT_EQ(Word(VO_RI_LAYER_LOGIC_OP), 0x0a0a0a0au);
  VO_DeviceEnableLogicOp(device, 0);
  Settle();
  EXPECT_EQ(Word(VO_RI_LAYER_LOGIC_OP), 0x03030303u);
}

struct AncillaryMaskCase {
  const char* name;
  uint32_t mode;
  uint32_t plane;
  uint32_t stencil;
  uint32_t depthWrites;
  uint32_t word;
};

// The stencil write mask is 0x5 in every case but reaches the top digit only in mode 2 with the
// stencil test on; elsewhere that digit is 0xf or 0. The depth part, 0x0fff0fff, needs both the
// main plane and depth writes: ModeTwoLayerPlane has depth writes on and still gets 0x50000000.
const AncillaryMaskCase kAncillaryMasks[] = {
    {"ModeZeroMainPlane", 0, VO_PLANE_MAIN, 0, 1, 0xffff0fff},
    {"ModeZeroNoDepthWrites", 0, VO_PLANE_MAIN, 0, 0, 0xf0000000},
    {"ModeOneMainPlane", 1, VO_PLANE_MAIN, 0, 1, 0x0fff0fff},
    {"ModeOneLayerPlane", 1, VO_PLANE_LAYER, 0, 1, 0xf0000000},
    {"ModeTwoStencilOff", 2, VO_PLANE_MAIN, 0, 1, 0x0fff0fff},
    {"ModeTwoStencilOn", 2, VO_PLANE_MAIN, 1, 0, 0x50000000},
    {"ModeTwoLayerPlane", 2, VO_PLANE_LAYER, 1, 1, 0x50000000},
};

class AncillaryMaskTest : public UpdateTest,
                          public ::testing::WithParamInterface<AncillaryMaskCase> {};

TEST_P(AncillaryMaskTest, FollowsModePlaneStencilAndDepthWrites) {
  const AncillaryMaskCase& c = GetParam();
  Create({.ancillaryMaskMode = c.mode});
  VO_DeviceSelectPlane(device, c.plane);
  VO_DeviceEnableStencilTest(device, c.stencil);
  VO_DeviceSetStencilWriteMask(device, 0x5);
  VO_DeviceSetDepthMask(device, c.depthWrites);
  // Marks the group by hand, so the next update writes the word even where the setters above
  // changed nothing.
  device->dirty[2] |= VO_D2_ANCILLARY_WRITE_MASK;
  Settle();
  EXPECT_EQ(Word(VO_RI_ANCILLARY_WRITE_MASK), c.word);
}

INSTANTIATE_TEST_SUITE_P(Modes, AncillaryMaskTest, ::testing::ValuesIn(kAncillaryMasks),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Refresh -----------------------------------------------------------------------------

struct RefreshCase {
  const char* name;
  uint32_t plane;
  uint32_t d0;
  uint32_t change;
};

// Each d0 is all ones except for a single bit: 0x08000000 is clear for the main plane and
// 0x20000000 for the layer. The test adds VO_ACCUM_REFRESHED to it before comparing.
const RefreshCase kRefreshes[] = {
    {"MainPlane", VO_PLANE_MAIN, 0xf7ffffff, VO_CHANGE_MAIN_DRAW_BUFFER | VO_CHANGE_PLANE},
    {"LayerPlane", VO_PLANE_LAYER, 0xdfffffff, VO_CHANGE_LAYER_DRAW_BUFFER | VO_CHANGE_PLANE},
};

class RefreshTest : public UpdateTest, public ::testing::WithParamInterface<RefreshCase> {};

TEST_P(RefreshTest, ResendsEverythingButTheOtherPlanesDrawBuffer) {
  const RefreshCase& c = GetParam();
  VO_DeviceSelectPlane(device, c.plane);
  // Sends the plane selection first and clears its traces in the loop below, so the change and
  // accumulating words show the refresh alone.
  Settle();
  for (uint32_t offset : {VO_SI_CHANGE, VO_SI_ACCUM_D0, VO_SI_ACCUM_D1, VO_SI_ACCUM_D2}) {
    image.at(offset) = 0;
  }
  // Both draw buffer words are seeded because exactly one may change: the current plane's becomes
  // VO_DRAW_FRONT and the other must keep the sentinel.
  image.at(VO_SI_MAIN_DRAW_BUFFER) = kSentinel;
  image.at(VO_SI_LAYER_DRAW_BUFFER) = kSentinel;
  image.at(VO_RI_STIPPLE) = kSentinel;
  // No Settle follows: the refresh writes the image itself and leaves the dirty words at zero, so
  // a later update has nothing left over to send.
  VO_DeviceRefreshAll(device);
  EXPECT_EQ(Word(VO_SI_ACCUM_D0), c.d0 | VO_ACCUM_REFRESHED);
  EXPECT_EQ(Word(VO_SI_ACCUM_D1), 0xffffffffu);
  EXPECT_EQ(Word(VO_SI_ACCUM_D2), 0xffffffffu);
  EXPECT_EQ(Word(VO_SI_CHANGE), c.change);
  const bool main = c.plane == VO_PLANE_MAIN;
  EXPECT_EQ(Word(VO_SI_MAIN_DRAW_BUFFER), main ? uint32_t{VO_DRAW_FRONT} : kSentinel);
  EXPECT_EQ(Word(VO_SI_LAYER_DRAW_BUFFER), main ? kSentinel : uint32_t{VO_DRAW_FRONT});
  EXPECT_EQ(Word(VO_SI_LAYER_CURRENT), main ? 0u : 1u);
  EXPECT_EQ(Word(VO_RI_STIPPLE), 0xffffffffu) << "a new device's stipple is solid";
  // The blend and stencil words of an untouched device equal those of the tests that leave
  // blending off or disable the stencil; a change to those defaults has to be made in both places.
  EXPECT_EQ(Word(VO_RI_ALPHA_BLEND), 0x10000000u);
  EXPECT_EQ(Word(VO_RI_STENCIL_CONTROL), 0x33300000u);
  EXPECT_EQ(device->dirty[0] | device->dirty[1] | device->dirty[2], 0u);
}

INSTANTIATE_TEST_SUITE_P(Planes, RefreshTest, ::testing::ValuesIn(kRefreshes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
