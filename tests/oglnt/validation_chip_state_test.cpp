// The chip state the validation re-programs for the primitive: anti-aliasing and polygon offset
// by drawing class, point size or line width, polygon stipple, line stipple as a texture, the
// fog words and chip fog (off for fogged points), and what the software path turns off.
#include <gtest/gtest.h>

#include "escape_protocol.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "buffers.h"
#include "context_hooks.h"
#include "device.h"
#include "geometry/fog_factors.h"
#include "geometry/primitive_hooks.h"
#include "soft/fragment_state.h"
#include "validation_fixture.h"

namespace {

using validation_test::ValidationWorld;

// Tests plant values in the global live state, run Validate for a primitive mode with chosen dirty
// bits, then read back the device fields, the register image and the escapes the board recorded.
// Validate calls the validation directly, so even a repeated mode with no dirty bit goes through
// it. State carries over from one Validate to the next within a test, so the order of the steps
// matters: a feature has to be seen on before its going off proves anything. The parameterised
// fixture adds one polygon mode per case, because the drawing class depends on the mode and on how
// faces are drawn.
class ChipStateTest : public ValidationWorld {
 protected:
  VO_Device* Device() const { return context->device; }
  // Every bind of the line-stipple texture uploads it to the board.
  static size_t StippleBinds() { return core_test::EscapesOf(VO_ESC_LOAD_TEXTURE).size(); }
};

// ---- Drawing class: anti-aliasing and polygon offset ----------------------------------------

struct ClassCase {
  const char* name;
  GLenum mode;
  GLenum polygonMode;
  // Must be one of the three smooth flags the test combines, since the test masks it out of the
  // full set to get the flags of the other classes.
  uint32_t smoothBit;  // the smooth flag the class takes
  uint32_t offsetBit;  // the polygon-offset enable the class takes
};

void PrintTo(const ClassCase& c, std::ostream* os) { *os << c.name; }

// The last two rows show the polygon mode overriding the primitive: a triangle strip drawn as
// points takes the point flags, and quads drawn as lines take the line flags. Points and lines
// keep their own class although their rows say GL_FILL.
const ClassCase kClasses[] = {
    {"Points", GL_POINTS, GL_FILL, VO_RF_POINT_SMOOTH, VO_RF_POLYGON_OFFSET_POINT},
    {"Lines", GL_LINE_LOOP, GL_FILL, VO_RF_LINE_SMOOTH, VO_RF_POLYGON_OFFSET_LINE},
    {"FilledTriangles", GL_TRIANGLES, GL_FILL, VO_RF_POLYGON_SMOOTH, VO_RF_POLYGON_OFFSET_FILL},
    {"StripAsPoints", GL_TRIANGLE_STRIP, GL_POINT, VO_RF_POINT_SMOOTH, VO_RF_POLYGON_OFFSET_POINT},
    {"QuadsAsLines", GL_QUADS, GL_LINE, VO_RF_LINE_SMOOTH, VO_RF_POLYGON_OFFSET_LINE},
};

class DrawingClassTest : public ChipStateTest, public ::testing::WithParamInterface<ClassCase> {
 protected:
  void SetUp() override {
    ChipStateTest::SetUp();
    // A fatal failure in the base SetUp returns from that function alone, so without this check
    // the body would go on with a world that is not set up.
    if (HasFatalFailure()) return;
    // Front and back get the same mode, so that the case has a single drawing class whichever way
    // a face is turned.
    PolygonModes(GetParam().polygonMode, GetParam().polygonMode);
  }
};

TEST_P(DrawingClassTest, AntialiasingFollowsTheSmoothFlagOfTheClass) {
  const ClassCase& c = GetParam();
  VO_StateBlock& s = vo_liveState;
  // Smoothing of the other classes leaves the chip's anti-aliasing off.
  s.rasterFlags |= (VO_RF_POINT_SMOOTH | VO_RF_LINE_SMOOTH | VO_RF_POLYGON_SMOOTH) & ~c.smoothBit;
  Validate(c.mode, 0);
  EXPECT_EQ(Device()->antialiasEnable, 0u);
  EXPECT_EQ(s.stateFlags & VO_SF_FACE_SMOOTH, 0u);
  // The other two smooth flags stay set, so the change from 0 to 1 below can come from this bit
  // alone.
  s.rasterFlags |= c.smoothBit;
  Validate(c.mode, 0);
  EXPECT_EQ(Device()->antialiasEnable, 1u);
  EXPECT_NE(s.stateFlags & VO_SF_FACE_SMOOTH, 0u);
  // The device field is the cached setting and rasterControl is the register image; both have to
  // agree.
  EXPECT_NE(Device()->registers->rasterControl & VO_RASTER_ANTIALIAS, 0u);
}

TEST_P(DrawingClassTest, PolygonOffsetRowIsTheOneOfTheClass) {
  const ClassCase& c = GetParam();
  VO_StateBlock& s = vo_liveState;
  const float plain[4] = {1, 2, 3, 4};
  const float offset[4] = {5, 6, 7, 8};
  // The two rows are planted by hand with values that differ in every element. No matrix is marked
  // dirty, so the validation picks between them instead of deriving them again.
  std::copy_n(plain, 4, s.plainDepthRow);
  std::copy_n(offset, 4, s.offsetDepthRow);
  s.plainDepthOffset = 0.5f;
  s.offsetDepthOffset = 0.75f;
  const uint32_t all =
      VO_RF_POLYGON_OFFSET_POINT | VO_RF_POLYGON_OFFSET_LINE | VO_RF_POLYGON_OFFSET_FILL;
  // The offset of the other two classes is enabled, which must not move this one: the plain row is
  // still expected.
  s.rasterFlags |= all & ~c.offsetBit;
  Validate(c.mode, 0);
  // Elements 2, 6, 10 and 14 form the depth row of the column-major matrix, so i = 3 compares
  // element 14 with the fourth planted value.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(s.compositeMatrix[4 * i + 2], plain[i]);
  EXPECT_EQ(s.depthOffset, 0.5f);
  // Clearing the whole set first leaves the class's own enable as the one offset bit, the reverse
  // of the first half.
  s.rasterFlags = (s.rasterFlags & ~all) | c.offsetBit;
  Validate(c.mode, 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(s.compositeMatrix[4 * i + 2], offset[i]);
  EXPECT_EQ(s.depthOffset, 0.75f);
}

// The case name becomes part of the test name, so it has to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Classes, DrawingClassTest, ::testing::ValuesIn(kClasses),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Point size and line width ----------------------------------------------------------------

TEST_F(ChipStateTest, SizeRegisterTakesThePointSizeOrTheLineWidth) {
  VO_StateBlock& s = vo_liveState;
  // Two different sizes show which one was sent: 3 can only be the point size and 2 only the line
  // width.
  s.pointSizeInt = 3;
  s.lineWidthInt = 2;
  Validate(GL_LINES, VO_DIRTY_POINT_LINE);
  EXPECT_EQ(Device()->size, 2.0f);
  Validate(GL_POINTS, 0);  // a mode change resends while the two differ
  EXPECT_EQ(Device()->size, 3.0f);
  Validate(GL_TRIANGLES, 0);  // filled polygons use neither
  // The 3 is left from the points before; a filled triangle neither sends a size nor resets the
  // register.
  EXPECT_EQ(Device()->size, 3.0f);
  PolygonModes(GL_LINE, GL_LINE);
  Validate(GL_QUADS, 0);
  EXPECT_EQ(Device()->size, 2.0f);
  PolygonModes(GL_POINT, GL_POINT);
  Validate(GL_POLYGON, 0);
  EXPECT_EQ(Device()->size, 3.0f);
  // Equal sizes need no resend on a mode change; a size change always sends.
  s.lineWidthInt = 3;
  Validate(GL_LINES, 0);
  EXPECT_EQ(Device()->size, 3.0f);
  s.lineWidthInt = 5;
  Validate(GL_LINES, VO_DIRTY_POINT_LINE);
  EXPECT_EQ(Device()->size, 5.0f);
}

// ---- Stipples --------------------------------------------------------------------------------

TEST_F(ChipStateTest, PolygonStippleIsOnOnlyForFilledFaces) {
  VO_StateBlock& s = vo_liveState;
  s.rasterFlags |= VO_RF_POLYGON_STIPPLE;
  Validate(GL_TRIANGLES, 0);
  EXPECT_EQ(Device()->polygonStippleActive, 1u);
  EXPECT_NE(s.frameFlags & VO_FF_CHIP_POLYGON_STIPPLE, 0u);
  Validate(GL_LINES, 0);
  EXPECT_EQ(Device()->polygonStippleActive, 0u);
  EXPECT_EQ(s.frameFlags & VO_FF_CHIP_POLYGON_STIPPLE, 0u);
  // Filled quads switch the stipple on again, so that the 0 checked below comes from clearing the
  // enable and not from the lines before.
  Validate(GL_QUADS, 0);
  s.rasterFlags &= ~VO_RF_POLYGON_STIPPLE;
  Validate(GL_QUADS, VO_DIRTY_POINT_LINE);
  EXPECT_EQ(Device()->polygonStippleActive, 0u);
}

TEST_F(ChipStateTest, LineStippleIsDrawnAsATextureWhileTheUnitIsFree) {
  VO_StateBlock& s = vo_liveState;
  s.stateFlags |= VO_SF_LINE_STIPPLE;
  // Any pattern with a zero among its low 16 bits will do; a solid one would need no texture.
  s.lineStipplePattern = 0x0F0F;
  s.keepChannel = 1;
  // Uploads made during set-up would be counted as binds, so the records are emptied before the
  // first validation.
  core_test::Board().ClearRecords();
  Validate(GL_LINE_STRIP, 0);
  EXPECT_EQ(StippleBinds(), 1u);
  EXPECT_NE(s.frameFlags & VO_FF_STIPPLE_TEXTURE, 0u);
  Validate(GL_LINES, 0);  // unchanged
  EXPECT_EQ(StippleBinds(), 1u);
  Validate(GL_LINES, VO_DIRTY_LINE_STIPPLE);  // a new pattern is bound again
  EXPECT_EQ(StippleBinds(), 2u);
  Validate(GL_LINES, VO_DIRTY_TEXTURE_STATE);  // and so after a texture change
  EXPECT_EQ(StippleBinds(), 3u);
  // The first level register holds the handle of the stipple texture, which shows that the texture
  // change did not leave the unit with the bound texture.
  EXPECT_EQ(Device()->registers->levels[0], static_cast<uint32_t>(s.stippleTextureHandle));
  // Filled faces give the unit back to the bound texture.
  Validate(GL_TRIANGLES, 0);
  // The level count is that of the bound texture again. The bind count stays at 3 below, so
  // handing the unit back uploads nothing.
  EXPECT_EQ(Device()->registers->levelCount, s.residentLevels.count);
  EXPECT_EQ(s.frameFlags & VO_FF_STIPPLE_TEXTURE, 0u);
  EXPECT_EQ(StippleBinds(), 3u);
}

TEST_F(ChipStateTest, LineStippleTextureNeedsAPatternTheChannelAndAFreeUnit) {
  struct Row {
    const char* name;
    uint32_t pattern, keepChannel, stateFlags;
  };
  // Each row breaks one condition and meets the others. In the second, 0x1FFFF has bits above the
  // low 16, but those 16 are all ones, so the pattern still counts as solid.
  const Row rows[] = {
      {"solid", 0xFFFF, 1, 0},
      {"solid in the low bits", 0x1FFFF, 1, 0},
      {"no keep-channel", 0x00FF, 0, 0},
      {"texturing", 0x00FF, 1, VO_SF_TEXTURING},
  };
  for (const Row& row : rows) {
    VO_StateBlock& s = vo_liveState;
    s.stateFlags = (s.stateFlags & ~VO_SF_TEXTURING) | VO_SF_LINE_STIPPLE | row.stateFlags;
    s.lineStipplePattern = row.pattern;
    s.keepChannel = row.keepChannel;
    core_test::Board().ClearRecords();
    Validate(GL_LINES, 0);
    EXPECT_EQ(StippleBinds(), 0u) << row.name;
    EXPECT_EQ(s.frameFlags & VO_FF_STIPPLE_TEXTURE, 0u) << row.name;
  }
}

// ---- Fog -------------------------------------------------------------------------------------

TEST_F(ChipStateTest, AffineFogWordsUndoTheDepthRow) {
  VO_StateBlock& s = vo_liveState;
  s.stateFlags |= VO_SF_FOG;
  s.fogMode = GL_LINEAR;
  s.fogStart = 2.0f;
  s.fogEnd = 6.0f;
  s.fogColor[1] = 255.0f;
  s.fogColor[2] = 128.0f;
  s.fogColor[3] = 0.0f;
  s.viewportScale[2] = 0.5f;
  s.viewportOffset[2] = 0.5f;
  s.projectionMatrix[10] = -0.5f;  // z row (0, 0, -0.5, 0): depth 0.5 - 0.25 z
  // The projection is marked too, because the fog words are taken from the combined projection and
  // viewport matrix, which has to be derived from the values above first.
  Validate(GL_TRIANGLES, VO_DIRTY_FOG | VO_DIRTY_PROJECTION);
  EXPECT_EQ(s.fogDepthOffset, s.projectionViewport[14]);
  EXPECT_EQ(s.fogDepthOffset, 0.5f);
  // The factor is 1 / 0.25. For z = -2 the depth is 0.5 + 0.5 = 1, and (1 - 0.5) * 4 gives back
  // the distance 2.
  EXPECT_EQ(s.fogDepthScale, 4.0f);
  // This is 1 / (fogEnd - fogStart) = 1 / (6 - 2).
  EXPECT_EQ(s.fogLinearScale, 0.25f);
  EXPECT_EQ(s.fogHook, VO_FogLinearDepth);
  EXPECT_NE(s.rasterFlags & VO_RF_FAST_FOG, 0u);
  EXPECT_EQ(Device()->fogEnable, 1u);
  // The chip takes elements 1 to 3 of the live fog colour as its elements 0 to 2; element 0 is not
  // among them.
  EXPECT_EQ(Device()->fogColor[0], 255.0f);
  EXPECT_EQ(Device()->fogColor[1], 128.0f);
  EXPECT_EQ(Device()->fogColor[2], 0.0f);
}

TEST_F(ChipStateTest, PerspectiveFogWordsUndoTheWRow) {
  VO_StateBlock& s = vo_liveState;
  s.stateFlags |= VO_SF_FOG | VO_SF_PERSPECTIVE;
  s.fogMode = GL_EXP2;
  s.depthScale = 0.25f;
  s.depthOffset = 1.0f;
  float* r = s.projectionViewport;
  std::fill_n(r, 16, 0.0f);
  // The w row is (3, 0, 4, 2). Its first three elements have length 5, which appears in the scale
  // below, and its last is the constant term used in the offset.
  r[3] = 3.0f;
  r[11] = 4.0f;
  r[15] = 2.0f;
  // Set beforehand, so that the check below shows the bit being cleared and not merely absent.
  s.rasterFlags |= VO_RF_FAST_FOG;
  // Called directly, so that it works on the matrix and depth words filled in here without the
  // rest of the validation.
  VO_ValidateFog();
  EXPECT_EQ(s.fogDepthOffset, 2.0f * 0.25f + 1.0f);
  EXPECT_EQ(s.fogDepthScale, -5.0f / 0.25f);
  EXPECT_EQ(s.fogHook, VO_FogExp2Depth);
  EXPECT_EQ(s.rasterFlags & VO_RF_FAST_FOG, 0u);  // only linear fog reads the window depth
  s.fogMode = GL_EXP;
  VO_ValidateFog();
  EXPECT_EQ(s.fogHook, VO_FogExpDepth);
  s.stateFlags &= ~VO_SF_FOG;
  VO_ValidateFog();
  EXPECT_EQ(Device()->fogEnable, 0u);
}

TEST_F(ChipStateTest, FoggedPointsTurnChipFogOffUntilTheNextOtherPrimitive) {
  VO_StateBlock& s = vo_liveState;
  s.stateFlags |= VO_SF_FOG;
  Validate(GL_TRIANGLES, VO_DIRTY_FOG);
  EXPECT_EQ(Device()->fogEnable, 1u);
  Validate(GL_POINTS, 0);
  EXPECT_EQ(s.primitiveHook, VO_EmitFogColorPoints);
  EXPECT_NE(s.rasterFlags & VO_RF_SOFTWARE_POINT_FOG, 0u);
  // The colours of these points are already fogged by the emitter, and chip fog on top would apply
  // it twice.
  EXPECT_EQ(Device()->fogEnable, 0u);
  // No dirty bit is passed: the change of mode alone has to bring chip fog back.
  Validate(GL_LINES, 0);
  EXPECT_EQ(s.primitiveHook, VO_EmitFogColorSmooth);
  EXPECT_EQ(s.rasterFlags & VO_RF_SOFTWARE_POINT_FOG, 0u);
  EXPECT_EQ(Device()->fogEnable, 1u);
}

// ---- Software path ---------------------------------------------------------------------------

TEST_F(ChipStateTest, SoftwarePathTurnsTheChipsFragmentWorkOff) {
  VO_StateBlock& s = vo_liveState;
  // Fog, texture and anti-aliasing are switched on at the device first, so that the zeros below
  // are the work of the validation.
  VO_DeviceEnableFog(Device(), 1);
  VO_DeviceEnableTexture(Device(), 1);
  VO_DeviceEnableAntialias(Device(), 1);
  s.frameFlags |= VO_FF_BLEND;
  s.rasterFlags |= VO_FLAG_SOFTWARE_PATH;
  Validate(GL_TRIANGLES, 0);
  EXPECT_EQ(Device()->fogEnable, 0u);
  EXPECT_EQ(Device()->textureEnable, 0u);
  EXPECT_EQ(Device()->antialiasEnable, 0u);
  EXPECT_EQ(Device()->blendEnable, 1u);  // the chip blends what the chip can
  EXPECT_EQ(s.endPrimitiveHook, VO_EndPrimitiveSw);
  EXPECT_EQ(s.frameFlags & VO_FLAG_CHIP_DREW, 0u);
}

// Blending the chip lacks is done in software, into a copy of the drawable read from the board.
TEST_F(ChipStateTest, EmulatedBlendingRebindsTheDrawableOnce) {
  VO_StateBlock& s = vo_liveState;
  // The surface starts without storage or size; the validation has to give it both.
  VO_Buffer surface{};
  surface.kind = VO_BUFFER_RGBA;
  surface.elementSize = 4;
  context->drawSurface = &surface;
  context->drawBufferMode = GL_BACK;
  // The chip-drew flag says that the board holds newer pixels than the copy, which is what makes
  // the read necessary.
  s.frameFlags |= VO_FF_BLEND | VO_FLAG_BLEND_EMULATION | VO_FLAG_CHIP_DREW;
  s.rasterFlags |= VO_FLAG_SOFTWARE_PATH;
  const auto reads = [] {
    size_t n = 0;
    for (const board::EscapeRecord& e : core_test::Board().records().escapes) {
      if (e.command == VO_ESC_READ_PIXELS) ++n;
    }
    return n;
  };
  Validate(GL_TRIANGLES, 0);
  EXPECT_EQ(Device()->blendEnable, 0u);
  EXPECT_EQ(reads(), 1u);
  // The surface is expected to take the size of the window, and the software rasterizer's globals
  // to point at the same storage.
  const int32_t width = primitive_test::kWindow.right - primitive_test::kWindow.left;
  const int32_t height = primitive_test::kWindow.bottom - primitive_test::kWindow.top;
  EXPECT_EQ(surface.width, width);
  EXPECT_EQ(surface.height, height);
  EXPECT_EQ(vo_swColorBuffer, surface.data);
  EXPECT_EQ(vo_swWidth, width);
  EXPECT_EQ(vo_swHeight, height);
  EXPECT_EQ(s.frameFlags & VO_FLAG_CHIP_DREW, 0u);
  // Until the chip draws again the copy is current.
  Validate(GL_TRIANGLES, VO_DIRTY_RASTER_MODES);
  EXPECT_EQ(reads(), 1u);
  // The validation allocated the pixels, so they are released here, and the context must drop its
  // pointer before the local surface goes out of scope.
  VO_FreeBufferStorage(&surface);
  context->drawSurface = nullptr;
}

}  // namespace
