// The generic rasterisation and fog routines on the live block: stored values and integer
// copies, the dirty bits each marks (some only on a change), the errors and that a refused call
// changes nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "fog_state.h"
#include "raster_state.h"
#include "state_block.h"

namespace {

// These routines are tested on the live block alone, with neither window nor context. The setters
// only store values and mark dirty bits, and the tests read those back.
class RasterStateTest : public ::testing::Test {
 protected:
  // The table tests also call this for every row, so that each row starts from the defaults with
  // no dirty bit and no error.
  void SetUp() override {
    // The cleared block already stands for some defaults: counter-clockwise front faces, smooth
    // shading, fog start 0 and no dirty bits. The lines below set those that are not zero.
    vo_liveState = VO_StateBlock{};
    VO_StateBlock& s = vo_liveState;
    s.pointSize = s.lineWidth = 1.0f;
    s.pointSizeInt = s.pointSizeRounded = s.lineWidthInt = 1;
    s.lineStippleFactor = 1;
    s.lineStipplePattern = 0xffff;
    s.polygonModes[0] = s.polygonModes[1] = GL_FILL;
    s.cullFaceMode = GL_BACK;
    s.fogMode = GL_EXP;
    s.fogDensity = s.fogEnd = 1.0f;
  }
  // The block apart from its error words, as a refused call must leave it.
  static bool SameState(const VO_StateBlock& a, const VO_StateBlock& b) {
    // Works on copies, because the error words are overwritten before the comparison. The rest is
    // compared byte by byte, so a stray dirty bit counts as a difference.
    VO_StateBlock x = a, y = b;
    x.errorCode = y.errorCode = x.callFailed = y.callFailed = GL_NO_ERROR;
    return std::memcmp(&x, &y, sizeof x) == 0;
  }
};

struct SizeCase {
  float size;
  GLenum error;
  // The two integer copies after the call: the size cut down to a whole number, and the size
  // rounded to the nearest.
  int32_t truncated, rounded;
};
const SizeCase kPointSizes[] = {
    {0.0f, GL_INVALID_VALUE, 1, 1},
    {-1.0f, GL_INVALID_VALUE, 1, 1},
    {std::numeric_limits<float>::quiet_NaN(), GL_INVALID_VALUE, 1, 1},
    {0.3f, GL_NO_ERROR, 1, 1},  // the chip draws nothing thinner than one pixel
    {0.5f, GL_NO_ERROR, 1, 1},
    {2.6f, GL_NO_ERROR, 2, 3},
    {10.7f, GL_NO_ERROR, 10, 11},
    {11.0f, GL_NO_ERROR, 11, 11},
    {20.0f, GL_NO_ERROR, 11, 11},
    {std::numeric_limits<float>::infinity(), GL_NO_ERROR, 11, 11},
};

TEST_F(RasterStateTest, PointSizeKeepsTheSizeAndTwoIntegerCopiesWithinTheChipsRange) {
  for (const SizeCase& c : kPointSizes) {
    SCOPED_TRACE(c.size);
    SetUp();
    VO_PointSize(c.size);
    const VO_StateBlock& s = vo_liveState;
    EXPECT_EQ(s.callFailed, c.error);
    EXPECT_EQ(s.errorCode, c.error);
    EXPECT_EQ(s.pointSizeInt, c.truncated);
    EXPECT_EQ(s.pointSizeRounded, c.rounded);
    // The float keeps the caller's size without the limit: 20 stays 20 here while both integer
    // copies are 11. A refused size leaves the default 1.
    EXPECT_EQ(s.pointSize, c.error == GL_NO_ERROR ? c.size : 1.0f);
    EXPECT_EQ(s.dirtyFlags, c.error == GL_NO_ERROR ? VO_DIRTY_POINT_LINE : 0u);
  }
}

TEST_F(RasterStateTest, LineWidthKeepsTheWidthAndItsTruncatedCopyWithinTheChipsRange) {
  // The width has a truncated copy only, so 2.9 gives 2, where a rounded copy would give 3. 0.5
  // would truncate to 0 and is raised to 1.
  const struct {
    float width;
    GLenum error;
    int32_t chip;
  } cases[] = {{0.0f, GL_INVALID_VALUE, 1}, {-2.0f, GL_INVALID_VALUE, 1},
               {0.5f, GL_NO_ERROR, 1},      {2.9f, GL_NO_ERROR, 2},
               {11.0f, GL_NO_ERROR, 11},    {20.0f, GL_NO_ERROR, 11}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    SetUp();
    VO_LineWidth(c.width);
    const VO_StateBlock& s = vo_liveState;
    EXPECT_EQ(s.callFailed, c.error);
    EXPECT_EQ(s.lineWidthInt, c.chip);
    EXPECT_EQ(s.lineWidth, c.error == GL_NO_ERROR ? c.width : 1.0f);  // kept for the queries
    EXPECT_EQ(s.dirtyFlags, c.error == GL_NO_ERROR ? VO_DIRTY_POINT_LINE : 0u);
  }
}

TEST_F(RasterStateTest, LineStippleClampsTheFactorAndRestartsThePattern) {
  // A factor out of range is no error but is brought into 1..255: -7 becomes 1 and 300 becomes
  // 255.
  const struct {
    GLint factor;
    int32_t stored;
  } cases[] = {{0, 1}, {-7, 1}, {1, 1}, {255, 255}, {256, 255}, {300, 255}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.factor);
    SetUp();
    // Non-zero counters make the restart of the pattern visible, as SetUp leaves them at 0.
    vo_liveState.lineStippleCounters[0] = 5;
    vo_liveState.lineStippleCounters[1] = 9;
    VO_LineStipple(c.factor, 0xA5C3);
    const VO_StateBlock& s = vo_liveState;
    EXPECT_EQ(s.callFailed, GLenum{GL_NO_ERROR});
    EXPECT_EQ(s.lineStippleFactor, c.stored);
    EXPECT_EQ(s.lineStipplePattern, 0xA5C3u);
    EXPECT_EQ(s.lineStippleCounters[0], 0);
    EXPECT_EQ(s.lineStippleCounters[1], 0);
    EXPECT_EQ(s.dirtyFlags, VO_DIRTY_LINE_STIPPLE);
  }
}

TEST_F(RasterStateTest, PolygonModeSetsTheNamedFacesAndRefusesOtherEnums) {
  // Both faces start as GL_FILL, so front and back show which of them the call touched. GL_LEFT
  // and GL_TRIANGLES are genuine GL enums but belong to other groups, and must be refused as a
  // face and as a mode.
  const struct {
    GLenum face, mode, error;
    GLenum front, back;
  } cases[] = {
      {GL_FRONT, GL_LINE, GL_NO_ERROR, GL_LINE, GL_FILL},
      {GL_BACK, GL_POINT, GL_NO_ERROR, GL_FILL, GL_POINT},
      {GL_FRONT_AND_BACK, GL_LINE, GL_NO_ERROR, GL_LINE, GL_LINE},
      {GL_FRONT_AND_BACK, GL_FILL, GL_NO_ERROR, GL_FILL, GL_FILL},  // unchanged, still marks
      {GL_LEFT, GL_LINE, GL_INVALID_ENUM, GL_FILL, GL_FILL},
      {GL_FRONT, GL_TRIANGLES, GL_INVALID_ENUM, GL_FILL, GL_FILL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.face << " " << c.mode);
    SetUp();
    VO_PolygonMode(c.face, c.mode);
    const VO_StateBlock& s = vo_liveState;
    EXPECT_EQ(s.callFailed, c.error);
    EXPECT_EQ(s.polygonModes[0], c.front);
    EXPECT_EQ(s.polygonModes[1], c.back);
    EXPECT_EQ(s.dirtyFlags, c.error == GL_NO_ERROR ? VO_DIRTY_FACES : 0u);
  }
}

// Cull face, front face and shade model mark only a change; polygon mode and offset always.
TEST_F(RasterStateTest, SomeSettersMarkOnlyAChange) {
  // Every row makes the same call twice. For a setter that marks only a change the second call
  // must leave no bit, and the call with a default value must leave none even the first time.
  // Polygon offset reports through the scissor bit.
  const struct {
    const char* name;
    std::function<void()> call;
    uint32_t firstDirty, secondDirty;
  } cases[] = {
      {"cull front", [] { VO_CullFace(GL_FRONT); }, VO_DIRTY_FACES, 0},
      {"cull back (the default)", [] { VO_CullFace(GL_BACK); }, 0, 0},
      {"front face cw", [] { VO_FrontFace(GL_CW); }, VO_DIRTY_FACES, 0},
      {"front face ccw (the default)", [] { VO_FrontFace(GL_CCW); }, 0, 0},
      {"flat", [] { VO_ShadeModel(GL_FLAT); }, VO_DIRTY_RASTER_MODES, 0},
      {"smooth (the default)", [] { VO_ShadeModel(GL_SMOOTH); }, 0, 0},
      {"polygon mode", [] { VO_PolygonMode(GL_FRONT, GL_FILL); }, VO_DIRTY_FACES, VO_DIRTY_FACES},
      {"polygon offset", [] { VO_PolygonOffset(1.0f, 2.0f); }, VO_DIRTY_SCISSOR, VO_DIRTY_SCISSOR},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    c.call();
    EXPECT_EQ(vo_liveState.dirtyFlags, c.firstDirty);
    // Cleared between the calls, or the first call's bit would hide whether the second one marks.
    vo_liveState.dirtyFlags = 0;
    c.call();
    EXPECT_EQ(vo_liveState.dirtyFlags, c.secondDirty);
  }
}

TEST_F(RasterStateTest, FaceAndShadingWordsFollowTheirEnums) {
  VO_CullFace(GL_FRONT_AND_BACK);
  VO_FrontFace(GL_CW);
  VO_ShadeModel(GL_FLAT);
  VO_PolygonOffset(1.5f, -4.0f);
  const VO_StateBlock& s = vo_liveState;
  EXPECT_EQ(s.cullFaceMode, GLenum{GL_FRONT_AND_BACK});
  // Clockwise is stored as 1 and counter-clockwise as 0, not as the GL enum. The cull mode, in
  // contrast, keeps its enum.
  EXPECT_EQ(s.frontFace, 1u);
  EXPECT_NE(s.stateFlags & VO_SF_FLAT, 0u);
  EXPECT_EQ(s.polygonOffsetFactor, 1.5f);
  EXPECT_EQ(s.polygonOffsetUnits, -4.0f);
  // Factor and units are also kept added up: 1.5 + -4.0 = -2.5.
  EXPECT_EQ(s.polygonOffsetSum, -2.5f);
  // Both words are set back again, which shows that the setters clear the flat bit as well as set
  // it.
  VO_FrontFace(GL_CCW);
  VO_ShadeModel(GL_SMOOTH);
  EXPECT_EQ(s.frontFace, 0u);
  EXPECT_EQ(s.stateFlags & VO_SF_FLAT, 0u);
}

TEST_F(RasterStateTest, BadEnumsAreRefusedWithoutAChange) {
  // The values are enums that are valid elsewhere in GL, apart from 0x1234. GL_FOG, for instance,
  // is a name for glEnable and not a fog parameter. The fog mode is tried in both float and
  // integer form.
  const struct {
    const char* name;
    std::function<void()> call;
  } cases[] = {
      {"cull face", [] { VO_CullFace(GL_LEFT); }},
      {"front face", [] { VO_FrontFace(GL_FRONT); }},
      {"shade model", [] { VO_ShadeModel(GL_LINE); }},
      {"fog name", [] { const GLfloat v = 1.0f; VO_Fogfv(GL_FOG, &v); }},
      {"fog mode", [] { const GLfloat v = GL_LINE; VO_Fogfv(GL_FOG_MODE, &v); }},
      {"fog mode as integer", [] { const GLint v = 0x1234; VO_Fogiv(GL_FOG_MODE, &v); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // Taken after SetUp, so the comparison covers exactly what the refused call did.
    const VO_StateBlock before = vo_liveState;
    c.call();
    EXPECT_EQ(vo_liveState.callFailed, GLenum{GL_INVALID_ENUM});
    EXPECT_EQ(vo_liveState.errorCode, GLenum{GL_INVALID_ENUM});
    EXPECT_TRUE(SameState(before, vo_liveState));
  }
}

TEST_F(RasterStateTest, EveryRoutineRefusesToRunBetweenBeginAndEnd) {
  const GLfloat color[4] = {1, 1, 1, 1};
  const GLint mode = GL_LINEAR;
  // The two fog lambdas hold references to the arrays above, which therefore have to stay in scope
  // as long as the calls.
  const std::function<void()> calls[] = {
      [] { VO_PointSize(3.0f); },
      [] { VO_LineWidth(3.0f); },
      [] { VO_LineStipple(3, 0x0f0f); },
      [] { VO_PolygonMode(GL_FRONT, GL_LINE); },
      [] { VO_CullFace(GL_FRONT); },
      [] { VO_FrontFace(GL_CW); },
      [] { VO_PolygonOffset(1.0f, 1.0f); },
      [] { VO_ShadeModel(GL_FLAT); },
      [&] { VO_Fogfv(GL_FOG_COLOR, color); },
      [&] { VO_Fogiv(GL_FOG_MODE, &mode); },
  };
  for (size_t i = 0; i < std::size(calls); ++i) {
    SCOPED_TRACE(i);
    SetUp();
    vo_liveState.errorCode = GL_STACK_OVERFLOW;  // an earlier error stays the first
    // The flag alone stands for an open primitive, so no vertex machinery is needed. It is set
    // before the copy is taken and is thus part of the state that must not change.
    vo_liveState.stateFlags |= VO_SF_IN_BEGIN;
    const VO_StateBlock before = vo_liveState;
    calls[i]();
    // The two error words behave differently: callFailed tells of this call, while errorCode keeps
    // the first error until it is read.
    EXPECT_EQ(vo_liveState.callFailed, GLenum{GL_INVALID_OPERATION});
    EXPECT_EQ(vo_liveState.errorCode, GLenum{GL_STACK_OVERFLOW});
    EXPECT_TRUE(SameState(before, vo_liveState));
  }
}

// ---- Fog -------------------------------------------------------------------------------------

TEST_F(RasterStateTest, FogColourIsScaledClampedAndKeptAlphaFirst) {
  // Times 255 this is 510, 127.5, -255 and 255. Clamping leaves 255, 127.5, 0 and 255, and the
  // alpha then moves to the front.
  const GLfloat color[4] = {2.0f, 0.5f, -1.0f, 1.0f};
  VO_Fogfv(GL_FOG_COLOR, color);
  const float* stored = vo_liveState.fogColor;  // A, R, G, B
  EXPECT_EQ(stored[0], 255.0f);
  EXPECT_EQ(stored[1], 255.0f);
  EXPECT_EQ(stored[2], 127.5f);
  EXPECT_EQ(stored[3], 0.0f);
  EXPECT_EQ(vo_liveState.dirtyFlags, VO_DIRTY_FOG);
  // The change test compares the scaled values before clamping: the same colour again marks
  // (red 510 against the stored 255), the colour as stored does not.
  vo_liveState.dirtyFlags = 0;
  VO_Fogfv(GL_FOG_COLOR, color);
  EXPECT_EQ(vo_liveState.dirtyFlags, VO_DIRTY_FOG);
  vo_liveState.dirtyFlags = 0;
  // Times 255 these values equal the stored ones exactly, so the change test finds no difference.
  const GLfloat asStored[4] = {1.0f, 0.5f, 0.0f, 1.0f};
  VO_Fogfv(GL_FOG_COLOR, asStored);
  EXPECT_EQ(vo_liveState.dirtyFlags, 0u);
}

TEST_F(RasterStateTest, FogScalarsAreStoredAndMarkOnlyAChange) {
  const struct {
    GLenum pname;
    GLfloat value;
    // A pointer to member, so that each row names the field its parameter goes to and one loop can
    // check them all.
    float VO_StateBlock::*word;
    float stored;
  } cases[] = {
      {GL_FOG_INDEX, 2.7f, &VO_StateBlock::fogIndex, 8.0f},  // truncated, in chip units
      {GL_FOG_INDEX, -1.5f, &VO_StateBlock::fogIndex, -4.0f},
      {GL_FOG_DENSITY, -3.0f, &VO_StateBlock::fogDensity, -3.0f},  // no range check
      {GL_FOG_START, 2.5f, &VO_StateBlock::fogStart, 2.5f},
      {GL_FOG_END, 40.0f, &VO_StateBlock::fogEnd, 40.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.pname);
    SetUp();
    VO_Fogfv(c.pname, &c.value);
    EXPECT_EQ(vo_liveState.*c.word, c.stored);
    EXPECT_EQ(vo_liveState.dirtyFlags, VO_DIRTY_FOG);
    vo_liveState.dirtyFlags = 0;
    // The repeat must be judged by the converted value: the 2.7 of the first row differs from the
    // stored 8, yet it is no change.
    VO_Fogfv(c.pname, &c.value);
    EXPECT_EQ(vo_liveState.dirtyFlags, 0u);
  }
}

TEST_F(RasterStateTest, FogModeIsTruncatedAndChecked) {
  // The mode arrives as a float. The fraction is dropped before the check, so this value still
  // names GL_LINEAR.
  const GLfloat linear = GL_LINEAR + 0.75f;
  VO_Fogfv(GL_FOG_MODE, &linear);
  EXPECT_EQ(vo_liveState.fogMode, GLenum{GL_LINEAR});
  EXPECT_EQ(vo_liveState.dirtyFlags, VO_DIRTY_FOG);
  vo_liveState.dirtyFlags = 0;
  const GLint exp2 = GL_EXP2;
  VO_Fogiv(GL_FOG_MODE, &exp2);
  EXPECT_EQ(vo_liveState.fogMode, GLenum{GL_EXP2});
  // The flags are not cleared after the call before, so the dirty check below covers both calls
  // together. What this repeat shows is that setting the same mode again succeeds.
  VO_Fogiv(GL_FOG_MODE, &exp2);
  EXPECT_EQ(vo_liveState.callFailed, GLenum{GL_NO_ERROR});
  EXPECT_EQ(vo_liveState.dirtyFlags, VO_DIRTY_FOG);
}

TEST_F(RasterStateTest, IntegerFogValuesAreConvertedAsNumbers) {
  // An integer 1 means 1.0 here and not a tiny fraction of the integer range: red 1 gives 255,
  // blue 2 is clamped to 255 and alpha -3 to 0.
  const GLint color[4] = {1, 0, 2, -3};
  VO_Fogiv(GL_FOG_COLOR, color);
  const float* stored = vo_liveState.fogColor;  // A, R, G, B
  EXPECT_EQ(stored[0], 0.0f);
  EXPECT_EQ(stored[1], 255.0f);
  EXPECT_EQ(stored[2], 0.0f);
  EXPECT_EQ(stored[3], 255.0f);
  const GLint index = 3;
  VO_Fogiv(GL_FOG_INDEX, &index);
  // 3 times 4, the same chip units as in the float form.
  EXPECT_EQ(vo_liveState.fogIndex, 12.0f);
  // A scalar name reads one value only.
  const GLint start = 7;
  VO_Fogiv(GL_FOG_START, &start);
  EXPECT_EQ(vo_liveState.fogStart, 7.0f);
}

}  // namespace
