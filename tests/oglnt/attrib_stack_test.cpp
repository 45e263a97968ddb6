// glPushAttrib and glPopAttrib through the proc table on a context of the simulated board: a
// change in each group undone by the pop, down to the register image and what the board
// draws; nested levels of different groups; the line width as requested; the pixel maps the
// record owns; the depth range in the depth-reversal mode; the current values after lit
// drawing; the closures; the stack's limits and errors; and a level at which nothing changed.
#include <gtest/gtest.h>

#include <algorithm>

#include "attrib_group_cases.h"
#include "attrib_stack_fixture.h"
#include "attrib_state.h"
#include "kernel32.h"
#include "memory.h"

namespace {

using attrib_test::AttribWorld;
using attrib_test::GroupCase;
using attrib_test::Gl;
using attrib_test::kGroupCases;
using attrib_test::Words;

class GroupTest : public AttribWorld, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(GroupTest, APopUndoesTheChangeDownToTheRegisterImageAndTheDrawing) {
  const GroupCase& c = GetParam();
  const Drawn drawnBefore = Draw();
  ASSERT_FALSE(drawnBefore.vertices.empty());
  const Words before = ReadCurrent(c);

  Gl<VO_CMD_PushAttrib>()(c.mask);
  c.change();
  ASSERT_NE(ReadCurrent(c), before) << "the change took effect";
  Gl<VO_CMD_PopAttrib>()();

  EXPECT_EQ(TakeError(), GLenum{GL_NO_ERROR});
  EXPECT_EQ(ReadCurrent(c), before);
  EXPECT_EQ(LevelBit(), 1u);
  const Drawn drawnAfter = Draw();
  EXPECT_EQ(drawnAfter.image, drawnBefore.image);
  EXPECT_EQ(drawnAfter.vertices, drawnBefore.vertices);
}

TEST_P(GroupTest, AllAttribBitsUndoTheChangeToo) {
  const GroupCase& c = GetParam();
  Draw();
  const Words before = ReadCurrent(c);
  Gl<VO_CMD_PushAttrib>()(GL_ALL_ATTRIB_BITS);
  c.change();
  Gl<VO_CMD_PopAttrib>()();
  EXPECT_EQ(TakeError(), GLenum{GL_NO_ERROR});
  EXPECT_EQ(ReadCurrent(c), before);
}

INSTANTIATE_TEST_SUITE_P(Groups, GroupTest, ::testing::ValuesIn(kGroupCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Nested levels -------------------------------------------------------------------------

// A change made at an inner level to state the inner push did not save is restored by the outer
// pop: the inner pop carries the change down to the outer level.
TEST_F(AttribWorld, AChangeAtAnInnerLevelIsRestoredByTheOuterLevelThatSavedIt) {
  Gl<VO_CMD_PushAttrib>()(GL_DEPTH_BUFFER_BIT);
  Gl<VO_CMD_PushAttrib>()(GL_COLOR_BUFFER_BIT);
  Gl<VO_CMD_DepthFunc>()(GL_GREATER);
  Gl<VO_CMD_BlendFunc>()(GL_SRC_ALPHA, GL_ONE);
  Gl<VO_CMD_PopAttrib>()();
  EXPECT_EQ(context->depthFunc, GLenum{GL_GREATER}) << "the inner level did not save it";
  EXPECT_EQ(context->blendSource, GLenum{GL_ONE});
  EXPECT_EQ(context->blendDest, GLenum{GL_ZERO});
  Gl<VO_CMD_PopAttrib>()();
  EXPECT_EQ(context->depthFunc, GLenum{GL_LESS});
  EXPECT_EQ(TakeError(), GLenum{GL_NO_ERROR});
}

// The inner pop restores the edge flag and takes its level's bit off the item, handing the
// change down to the outer level, whose pop then writes its own saved flag back.
TEST_F(AttribWorld, NestedCurrentLevelsRestoreTheEdgeFlagAndCarryTheChangeDown) {
  Gl<VO_CMD_PushAttrib>()(GL_CURRENT_BIT);
  Gl<VO_CMD_PushAttrib>()(GL_CURRENT_BIT);
  Gl<VO_CMD_EdgeFlag>()(GL_FALSE);
  EXPECT_EQ(vo_liveState.attribChangeMask[VO_ITEM_EDGE_FLAG], 4u);
  Gl<VO_CMD_PopAttrib>()();
  EXPECT_EQ(vo_liveState.currentVertex->edgeFlag, 1u);
  EXPECT_EQ(vo_liveState.attribChangeMask[VO_ITEM_EDGE_FLAG], 2u) << "the outer level's bit";
  vo_liveState.currentVertex->edgeFlag = 7;  // shows whether the outer pop writes it
  Gl<VO_CMD_PopAttrib>()();
  EXPECT_EQ(vo_liveState.currentVertex->edgeFlag, 1u);
  EXPECT_EQ(vo_liveState.attribChangeMask[VO_ITEM_EDGE_FLAG], 1u);
}

// An item that did not change at a level keeps its outer bits through the pop and is not
// restored.
TEST_F(AttribWorld, AnItemUnchangedAtALevelIsNeitherRestoredNorCleared) {
  Gl<VO_CMD_PushAttrib>()(GL_CURRENT_BIT);
  Gl<VO_CMD_EdgeFlag>()(GL_FALSE);  // changed at the outer level
  Gl<VO_CMD_PushAttrib>()(GL_CURRENT_BIT);
  Gl<VO_CMD_PopAttrib>()();
  EXPECT_EQ(vo_liveState.currentVertex->edgeFlag, 0u);
  EXPECT_EQ(vo_liveState.attribChangeMask[VO_ITEM_EDGE_FLAG], 2u);
  Gl<VO_CMD_PopAttrib>()();
  EXPECT_EQ(vo_liveState.currentVertex->edgeFlag, 1u);
}

// ---- Groups with their own rules -------------------------------------------------------------

class LineWidthTest : public AttribWorld, public ::testing::WithParamInterface<float> {};

// The width comes back as requested, also below 1, without an error.
TEST_P(LineWidthTest, TheRequestedWidthComesBack) {
  Gl<VO_CMD_LineWidth>()(GetParam());
  const float width = vo_liveState.lineWidth;
  const int32_t widthInt = vo_liveState.lineWidthInt;
  Gl<VO_CMD_PushAttrib>()(GL_LINE_BIT);
  Gl<VO_CMD_LineWidth>()(6.0f);
  Gl<VO_CMD_PopAttrib>()();
  EXPECT_EQ(TakeError(), GLenum{GL_NO_ERROR});
  EXPECT_EQ(vo_liveState.lineWidth, GetParam());
  EXPECT_EQ(vo_liveState.lineWidth, width);
  EXPECT_EQ(vo_liveState.lineWidthInt, widthInt);
}

INSTANTIATE_TEST_SUITE_P(Widths, LineWidthTest, ::testing::Values(0.5f, 2.5f));

// The record keeps copies of the maps; at the pop the context's tables are freed and the copies
// taken over. The pack and unpack layouts are not part of the group.
TEST_F(AttribWorld, PixelModeKeepsItsOwnMapCopiesAndLeavesThePixelStore) {
  const uint32_t kRToR = GL_PIXEL_MAP_R_TO_R - VO_FIRST_PIXEL_MAP;
  VO_PixelMap& map = context->pixel.maps[kRToR];
  static_cast<float*>(map.values)[0] = 0.75f;
  void* const own = map.values;
  const uint32_t blocks = platform::heap::LiveBlocks();

  Gl<VO_CMD_PushAttrib>()(GL_PIXEL_MODE_BIT);
  VO_AttribStackRecord* record = context->attribStack[0];
  ASSERT_NE(record, nullptr);
  for (uint32_t i = 0; i < VO_PIXEL_MAPS; ++i) {
    EXPECT_NE(record->saved.pixel.maps[i].values, context->pixel.maps[i].values) << i;
  }
  // A new table, as glPixelMap would make it.
  VO_FreeMemory(map.values);
  const float values[3] = {0.1f, 0.2f, 0.3f};
  map.values = VO_AllocMemory(sizeof values);
  std::memcpy(map.values, values, sizeof values);
  map.size = 3;
  context->pixel.unpack.alignment = 1;

  Gl<VO_CMD_PopAttrib>()();
  EXPECT_EQ(map.size, 1);
  EXPECT_NE(map.values, own);
  EXPECT_EQ(static_cast<float*>(map.values)[0], 0.75f);
  EXPECT_EQ(context->pixel.unpack.alignment, 1);
  EXPECT_EQ(platform::heap::LiveBlocks(), blocks + 1) << "only the kept record";
}

// A copy that cannot be had stops the push before anything changes.
TEST_F(AttribWorld, AFailedMapCopyLeavesTheStackAsItWas) {
  Gl<VO_CMD_PushAttrib>()(GL_PIXEL_MODE_BIT);  // the level's record exists from now on
  Gl<VO_CMD_PopAttrib>()();
  const uint32_t blocks = platform::heap::LiveBlocks();
  void* const first = context->pixel.maps[0].values;
  platform::heap::FailNthCall(4);
  Gl<VO_CMD_PushAttrib>()(GL_PIXEL_MODE_BIT | GL_DEPTH_BUFFER_BIT);
  platform::heap::ResetFailures();
  EXPECT_EQ(TakeError(), GLenum{GL_OUT_OF_MEMORY});
  EXPECT_EQ(context->attribStackTop, context->attribStack);
  EXPECT_EQ(LevelBit(), 1u);
  EXPECT_EQ(platform::heap::LiveBlocks(), blocks);
  EXPECT_EQ(context->pixel.maps[0].values, first);
  Gl<VO_CMD_PopAttrib>()();
  EXPECT_EQ(TakeError(), GLenum{GL_STACK_UNDERFLOW});
}

// In the depth-reversal mode the pop passes the requested pair to glDepthRange's own setter.
TEST_F(AttribWorld, TheViewportGroupComesBackInTheDepthReversalMode) {
  for (int turn = 0; turn < 8 && (vo_liveState.rasterFlags & VO_RF_DEPTH_REVERSED) == 0; ++turn) {
    Gl<VO_CMD_DepthRange>()(turn % 2 == 0 ? 1.0 : 0.0, turn % 2 == 0 ? 0.0 : 1.0);
  }
  ASSERT_NE(vo_liveState.rasterFlags & VO_RF_DEPTH_REVERSED, 0u) << "reversal mode entered";
  Gl<VO_CMD_DepthRange>()(0.9, 0.1);
  const GroupCase& viewport = *std::find_if(kGroupCases.begin(), kGroupCases.end(),
                                            [](const GroupCase& c) { return c.mask == GL_VIEWPORT_BIT; });
  const Words before = ReadCurrent(viewport);
  const Drawn drawnBefore = Draw();

  Gl<VO_CMD_PushAttrib>()(GL_VIEWPORT_BIT);
  Gl<VO_CMD_DepthRange>()(0.3, 0.6);
  Gl<VO_CMD_Viewport>()(1, 2, 30, 40);
  Gl<VO_CMD_PopAttrib>()();

  EXPECT_EQ(TakeError(), GLenum{GL_NO_ERROR});
  EXPECT_EQ(context->depthNear, 0.9);
  EXPECT_EQ(context->depthFar, 0.1);
  EXPECT_EQ(ReadCurrent(viewport), before);
  EXPECT_EQ(Draw(), drawnBefore);
}

// After lit drawing the vertex record holds a lit colour: the level saves the colour the
// application set, and unlit drawing after the pop uses it.
TEST_F(AttribWorld, TheCurrentColourAfterLitDrawingIsTheOneTheApplicationSet) {
  Gl<VO_CMD_Color4f>()(0.25f, 0.5f, 0.75f, 1.0f);
  Gl<VO_CMD_Enable>()(GL_LIGHTING);
  Draw();
  Gl<VO_CMD_Disable>()(GL_LIGHTING);
  const Drawn unlit = Draw();
  ASSERT_FALSE(unlit.vertices.empty());
  Gl<VO_CMD_Enable>()(GL_LIGHTING);
  Draw();

  Gl<VO_CMD_PushAttrib>()(GL_CURRENT_BIT);
  Gl<VO_CMD_Color4f>()(1.0f, 0.0f, 0.0f, 0.0f);
  Gl<VO_CMD_PopAttrib>()();
  EXPECT_EQ(vo_liveState.currentColor[1], 0.25f);
  EXPECT_EQ(vo_liveState.currentColor[3], 0.75f);
  Gl<VO_CMD_Disable>()(GL_LIGHTING);
  EXPECT_EQ(Draw().vertices, unlit.vertices);
}

// With lighting on throughout, a level that changed the lights, the light model and the
// material gives back the lit colours the board drew before it.
TEST_F(AttribWorld, LitDrawingAfterThePopMatchesLitDrawingBeforeThePush) {
  const GLfloat red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
  Gl<VO_CMD_Enable>()(GL_LIGHTING);
  Gl<VO_CMD_Enable>()(GL_LIGHT0);
  Gl<VO_CMD_Normal3f>()(0.0f, 0.0f, 1.0f);
  const Drawn before = Draw();
  ASSERT_FALSE(before.vertices.empty());

  Gl<VO_CMD_PushAttrib>()(GL_LIGHTING_BIT);
  const GLfloat dim[4] = {0.2f, 0.1f, 0.0f, 1.0f};
  const GLfloat position[4] = {0.0f, 1.0f, 1.0f, 0.0f};
  Gl<VO_CMD_Lightfv>()(GL_LIGHT0, GL_DIFFUSE, dim);
  Gl<VO_CMD_Lightfv>()(GL_LIGHT0, GL_POSITION, position);
  Gl<VO_CMD_LightModelfv>()(GL_LIGHT_MODEL_AMBIENT, red);
  Gl<VO_CMD_Materialfv>()(GL_FRONT_AND_BACK, GL_DIFFUSE, red);
  ASSERT_NE(Draw().vertices, before.vertices) << "the level's lighting differs";
  Gl<VO_CMD_PopAttrib>()();

  EXPECT_EQ(TakeError(), GLenum{GL_NO_ERROR});
  EXPECT_EQ(Draw(), before);
}

// In a colour-index context the index is the current colour: a changed index comes back, and
// the RGBA colour words are left to the index.
TEST_F(AttribWorld, AColourIndexComesBackInAnIndexContext) {
  ASSERT_NE(Current(context_test::kIndexDouble), nullptr);
  Gl<VO_CMD_Indexf>()(5.0f);
  const Drawn before = Draw();
  ASSERT_FALSE(before.vertices.empty());
  const float index = vo_liveState.currentVertex->chip.color[1];
  Gl<VO_CMD_PushAttrib>()(GL_CURRENT_BIT);
  Gl<VO_CMD_Indexf>()(9.0f);
  Gl<VO_CMD_Color4f>()(1.0f, 0.0f, 0.0f, 1.0f);
  Gl<VO_CMD_PopAttrib>()();
  EXPECT_EQ(TakeError(), GLenum{GL_NO_ERROR});
  EXPECT_EQ(vo_liveState.currentVertex->chip.color[1], index);
  EXPECT_EQ(Draw(), before);
}

// ---- Closures --------------------------------------------------------------------------------

TEST_F(AttribWorld, TheMatrixModeComesBackInBothCopies) {
  Gl<VO_CMD_PushAttrib>()(GL_TRANSFORM_BIT);
  Gl<VO_CMD_MatrixMode>()(GL_TEXTURE);
  Gl<VO_CMD_PopAttrib>()();
  EXPECT_EQ(context->matrixMode, GLenum{GL_MODELVIEW});
  EXPECT_EQ(vo_liveState.currentMatrix, vo_liveState.modelviewMatrix);
  EXPECT_EQ(vo_liveState.currentMatrixDirtyBit, VO_DIRTY_MODELVIEW);
  EXPECT_EQ(vo_liveState.attribChangeMask[VO_ITEM_MATRIX_MODE] & ~1u, 0u);
}

// The group restore transforms the saved position again; the closure puts the saved eye
// position back exactly.
TEST_F(AttribWorld, ALightPositionComesBackInEyeSpaceUnderAnotherModelview) {
  const GLfloat position[4] = {1.0f, 2.0f, 3.0f, 1.0f};
  Gl<VO_CMD_Lightfv>()(GL_LIGHT0, GL_POSITION, position);
  const VO_Light before = vo_liveState.lights[0];
  Gl<VO_CMD_PushAttrib>()(GL_LIGHTING_BIT);
  Gl<VO_CMD_Translatef>()(5.0f, -3.0f, 2.0f);
  Gl<VO_CMD_Lightfv>()(GL_LIGHT0, GL_POSITION, position);
  ASSERT_NE(vo_liveState.lights[0].position[0], before.position[0]);
  Gl<VO_CMD_PopAttrib>()();
  EXPECT_EQ(std::memcmp(vo_liveState.lights[0].position, before.position, sizeof before.position),
            0);
}

TEST_F(AttribWorld, TexturingComesBackWithTheWholeStateMarked) {
  Gl<VO_CMD_Enable>()(GL_TEXTURE_2D);
  Gl<VO_CMD_PushAttrib>()(GL_TEXTURE_BIT);
  Gl<VO_CMD_Disable>()(GL_TEXTURE_2D);
  vo_liveState.dirtyFlags = 0;
  Gl<VO_CMD_PopAttrib>()();
  EXPECT_NE(vo_liveState.stateFlags & VO_SF_TEXTURING, 0u);
  EXPECT_NE(vo_liveState.textureEnables & VO_TEXTURE_ENABLE_2D, 0u);
  EXPECT_EQ(vo_liveState.dirtyFlags & 0x2200u, 0x2200u);
}

// Every level of a full stack saves every closure; the blocks grow and are freed cleanly (the
// sanitizer build checks the writes).
TEST_F(AttribWorld, SixteenFullLevelsKeepTheirClosuresInsideTheirBlocks) {
  for (int level = 0; level < 16; ++level) {
    Gl<VO_CMD_LineWidth>()(1.0f + static_cast<float>(level));
    Gl<VO_CMD_PushAttrib>()(GL_ALL_ATTRIB_BITS);
    const VO_AttribStackRecord* record = context->attribStack[level];
    ASSERT_NE(record, nullptr);
    EXPECT_GT(record->closures.used, 0u);
    EXPECT_LE(record->closures.used, record->closures.capacity);
  }
  EXPECT_EQ(TakeError(), GLenum{GL_NO_ERROR});
  for (int level = 15; level >= 0; --level) {
    Gl<VO_CMD_LineWidth>()(9.0f);
    Gl<VO_CMD_PopAttrib>()();
    EXPECT_EQ(vo_liveState.lineWidth, 1.0f + static_cast<float>(level));
    EXPECT_EQ(context->attribStack[level]->closures.block, nullptr);
  }
  EXPECT_EQ(TakeError(), GLenum{GL_NO_ERROR});
}

// ---- Limits and errors -------------------------------------------------------------------------

TEST_F(AttribWorld, SixteenLevelsFitAndTheSeventeenthOverflows) {
  for (int level = 0; level < 16; ++level) Gl<VO_CMD_PushAttrib>()(GL_HINT_BIT);
  EXPECT_EQ(TakeError(), GLenum{GL_NO_ERROR});
  EXPECT_EQ(LevelBit(), 1u << 16);
  Gl<VO_CMD_PushAttrib>()(GL_HINT_BIT);
  EXPECT_EQ(TakeError(), GLenum{GL_STACK_OVERFLOW});
  EXPECT_EQ(LevelBit(), 1u << 16);
  EXPECT_EQ(context->attribStackTop, context->attribStack + 16);
}

TEST_F(AttribWorld, RefusedCallsChangeNothing) {
  Gl<VO_CMD_PopAttrib>()();
  EXPECT_EQ(TakeError(), GLenum{GL_STACK_UNDERFLOW});
  Gl<VO_CMD_PushAttrib>()(0xFFFFFFFF);
  EXPECT_EQ(TakeError(), GLenum{GL_INVALID_VALUE});
  EXPECT_EQ(context->attribStackTop, context->attribStack);
  Gl<VO_CMD_PushAttrib>()(GL_ALL_ATTRIB_BITS);
  EXPECT_EQ(TakeError(), GLenum{GL_NO_ERROR});
  vo_liveState.stateFlags |= VO_SF_IN_BEGIN;
  Gl<VO_CMD_PushAttrib>()(GL_HINT_BIT);
  EXPECT_EQ(TakeError(), GLenum{GL_INVALID_OPERATION});
  Gl<VO_CMD_PopAttrib>()();
  EXPECT_EQ(TakeError(), GLenum{GL_INVALID_OPERATION});
  vo_liveState.stateFlags &= ~VO_SF_IN_BEGIN;
  EXPECT_EQ(context->attribStackTop, context->attribStack + 1);
  EXPECT_EQ(LevelBit(), 2u);
}

// A level at which nothing changed re-applies only the steps that always run: no gated setter
// reaches the device, the hooks or the change words, and the chip is left as it was.
TEST_F(AttribWorld, ALevelWithoutChangesResendsOnlyTheAlwaysRunSteps) {
  static int blendChanges = 0;
  blendChanges = 0;
  context->hooks.blendChangedHook = [](VO_Context*) { ++blendChanges; };
  const Drawn drawnBefore = Draw();
  ASSERT_FALSE(drawnBefore.vertices.empty());
  const std::vector<uint32_t> words(std::begin(vo_liveState.attribChangeMask),
                                    std::end(vo_liveState.attribChangeMask));
  const VO_Device deviceBefore = *context->device;

  Gl<VO_CMD_PushAttrib>()(GL_ALL_ATTRIB_BITS);
  Gl<VO_CMD_PopAttrib>()();

  EXPECT_EQ(TakeError(), GLenum{GL_NO_ERROR});
  EXPECT_EQ(blendChanges, 0);
  EXPECT_EQ(std::vector<uint32_t>(std::begin(vo_liveState.attribChangeMask),
                                  std::end(vo_liveState.attribChangeMask)),
            words);
  EXPECT_EQ(Draw(), drawnBefore);
  EXPECT_EQ(std::memcmp(context->device, &deviceBefore, sizeof deviceBefore), 0)
      << "the device as the next drawing left it";
}

}  // namespace
