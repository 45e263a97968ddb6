// GL_PIXEL_MODE_BIT with maps made by glPixelMap: the level keeps its own copies, so the maps
// and the transfer values the pop gives back are those the push found, at every level of a
// nest; and a push that runs out of memory at any of its allocations changes nothing, frees
// what it made and records GL_OUT_OF_MEMORY.
#include <gtest/gtest.h>

#include <vector>

#include "attrib_stack_fixture.h"
#include "kernel32.h"

namespace {

using attrib_test::AttribWorld;
using attrib_test::Gl;

void Map(GLenum map, const std::vector<GLfloat>& values) {
  Gl<VO_CMD_PixelMapfv>()(map, static_cast<GLsizei>(values.size()), values.data());
}

// Every map as the queries answer it, with the transfer values the group also covers.
struct PixelModes {
  std::vector<std::vector<GLfloat>> maps;
  GLfloat redScale = 0;
  GLint indexShift = 0;
  GLfloat zoomX = 0;
  bool operator==(const PixelModes&) const = default;
};

PixelModes Query() {
  PixelModes modes;
  for (GLenum map = GL_PIXEL_MAP_I_TO_I; map <= GL_PIXEL_MAP_A_TO_A; ++map) {
    GLint size = 0;
    Gl<VO_CMD_GetIntegerv>()(GL_PIXEL_MAP_I_TO_I_SIZE + (map - GL_PIXEL_MAP_I_TO_I), &size);
    std::vector<GLfloat> values(static_cast<size_t>(size));
    Gl<VO_CMD_GetPixelMapfv>()(map, values.data());
    modes.maps.push_back(values);
  }
  Gl<VO_CMD_GetFloatv>()(GL_RED_SCALE, &modes.redScale);
  Gl<VO_CMD_GetIntegerv>()(GL_INDEX_SHIFT, &modes.indexShift);
  Gl<VO_CMD_GetFloatv>()(GL_ZOOM_X, &modes.zoomX);
  return modes;
}

// A set of maps and transfer values of its own for each `turn`.
void ChangeModes(int turn) {
  const auto f = static_cast<GLfloat>(turn);
  Map(GL_PIXEL_MAP_I_TO_I, {f, f + 1, f + 2, f + 3});
  Map(GL_PIXEL_MAP_S_TO_S, {f * 2, f * 3});
  Map(GL_PIXEL_MAP_I_TO_R, {0.25f * f, 0.5f});
  Map(GL_PIXEL_MAP_R_TO_R, std::vector<GLfloat>(static_cast<size_t>(turn + 2), 0.125f * f));
  Map(GL_PIXEL_MAP_A_TO_A, {1.0f / f});
  Gl<VO_CMD_PixelTransferf>()(GL_RED_SCALE, 1.5f * f);
  Gl<VO_CMD_PixelTransferi>()(GL_INDEX_SHIFT, turn);
  Gl<VO_CMD_PixelZoom>()(f, 1.0f);
}

class PixelMapLevelsTest : public AttribWorld {
 protected:
  static GLenum Push(GLbitfield mask) {
    Gl<VO_CMD_PushAttrib>()(mask);
    return TakeError();
  }
  static GLenum Pop() {
    Gl<VO_CMD_PopAttrib>()();
    return TakeError();
  }
};

TEST_F(PixelMapLevelsTest, ThePopGivesBackTheMapsThePushFound) {
  ChangeModes(1);
  const PixelModes before = Query();
  ASSERT_EQ(Push(GL_PIXEL_MODE_BIT), GLenum{GL_NO_ERROR});
  ChangeModes(2);
  ASSERT_NE(Query(), before);
  ASSERT_EQ(Pop(), GLenum{GL_NO_ERROR});
  EXPECT_EQ(Query(), before);
}

// Each level gives back its own maps, and the tables of a level are all given back: after a
// round of nested levels the heap holds what it held after the first round.
TEST_F(PixelMapLevelsTest, NestedLevelsEachGiveBackTheirOwnMaps) {
  const auto round = [] {
    ChangeModes(1);
    const PixelModes outer = Query();
    EXPECT_EQ(Push(GL_PIXEL_MODE_BIT), GLenum{GL_NO_ERROR});
    ChangeModes(2);
    const PixelModes inner = Query();
    EXPECT_EQ(Push(GL_PIXEL_MODE_BIT | GL_CURRENT_BIT), GLenum{GL_NO_ERROR});
    ChangeModes(3);
    EXPECT_EQ(Pop(), GLenum{GL_NO_ERROR});
    EXPECT_EQ(Query(), inner);
    ChangeModes(4);
    EXPECT_EQ(Pop(), GLenum{GL_NO_ERROR});
    EXPECT_EQ(Query(), outer);
  };
  round();
  const uint32_t blocks = platform::heap::LiveBlocks();
  round();
  EXPECT_EQ(platform::heap::LiveBlocks(), blocks);
}

// Every allocation of a full push failed in turn: each map copy, the closure block and its
// growth. Each failure leaves the stack, the level word, the maps (the same tables) and the
// heap as they were; the push that finally succeeds pops back to the same maps.
TEST_F(PixelMapLevelsTest, AFailureAtAnyAllocationOfThePushChangesNothing) {
  ASSERT_EQ(Push(GL_ALL_ATTRIB_BITS), GLenum{GL_NO_ERROR});  // the level's record is kept
  ASSERT_EQ(Pop(), GLenum{GL_NO_ERROR});
  ChangeModes(1);
  const PixelModes before = Query();
  void* tables[VO_PIXEL_MAPS];
  for (uint32_t i = 0; i < VO_PIXEL_MAPS; ++i) tables[i] = context->pixel.maps[i].values;
  const uint32_t blocks = platform::heap::LiveBlocks();

  uint32_t failures = 0;
  for (uint32_t n = 1; n < 100; ++n) {
    platform::heap::FailNthCall(n);
    const GLenum error = Push(GL_ALL_ATTRIB_BITS);
    platform::heap::ResetFailures();
    if (context->attribStackTop != context->attribStack) {
      EXPECT_EQ(error, GLenum{GL_NO_ERROR}) << n;
      break;
    }
    ++failures;
    EXPECT_EQ(error, GLenum{GL_OUT_OF_MEMORY}) << n;
    EXPECT_EQ(LevelBit(), 1u) << n;
    EXPECT_EQ(platform::heap::LiveBlocks(), blocks) << n;
    for (uint32_t i = 0; i < VO_PIXEL_MAPS; ++i) {
      EXPECT_EQ(context->pixel.maps[i].values, tables[i]) << n << " map " << i;
    }
    EXPECT_EQ(Query(), before) << n;
  }
  EXPECT_GE(failures, VO_PIXEL_MAPS + 1u) << "ten copies, the closure block";
  ASSERT_NE(context->attribStackTop, context->attribStack) << "a push succeeded";

  ChangeModes(2);
  EXPECT_EQ(Pop(), GLenum{GL_NO_ERROR});
  EXPECT_EQ(Query(), before);
  EXPECT_EQ(Pop(), GLenum{GL_STACK_UNDERFLOW});
}

}  // namespace
