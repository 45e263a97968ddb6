// DrvCopyContext over the attribute groups: each mask bit copies its group, from a context that
// is not current into the current one (down to what the board draws), and nothing of the
// other groups; a copy into a context that is not current lands in its own state and draws
// the same once it is made current.
#include <gtest/gtest.h>

#include <map>

#include "attrib_group_cases.h"
#include "attrib_stack_fixture.h"
#include "exports.h"

namespace {

using attrib_test::AttribWorld;
using attrib_test::Gl;
using attrib_test::GroupCase;
using attrib_test::kGroupCases;
using attrib_test::Words;

class CopyGroupTest : public AttribWorld, public ::testing::WithParamInterface<GroupCase> {};

// Cases whose state overlaps another group's: the enables are in GL_ENABLE_BIT too.
bool Overlap(const GroupCase& a, const GroupCase& b) {
  return a.mask == b.mask || a.mask == GL_ENABLE_BIT || b.mask == GL_ENABLE_BIT;
}

TEST_P(CopyGroupTest, TheMaskBitCopiesExactlyItsGroupIntoTheCurrentContext) {
  const GroupCase& c = GetParam();
  VO_Context* source = context;
  c.change();
  const Drawn sourceDrawn = Draw();
  const Words changed = ReadCurrent(c);

  VO_Context* destination = Current(context_test::kRgbaFull);
  ASSERT_NE(destination, nullptr);
  std::map<const GroupCase*, Words> before;
  for (const GroupCase& other : kGroupCases) {
    before[&other] = other.read(*destination, vo_liveState);
  }
  ASSERT_NE(before[&c], changed);

  EXPECT_TRUE(DrvCopyContext(VO_ContextHandle(source), VO_ContextHandle(destination), c.mask));
  EXPECT_EQ(c.read(*destination, vo_liveState), changed);
  for (const GroupCase& other : kGroupCases) {
    if (!Overlap(c, other)) {
      EXPECT_EQ(other.read(*destination, vo_liveState), before[&other]) << other.name;
    }
  }
  EXPECT_NE(vo_liveState.dirtyFlags & VO_DIRTY_MAKE_CURRENT, 0u) << "validated again";
  EXPECT_EQ(Draw(), sourceDrawn) << "the chip follows the copied group";
}

// A context that is not current takes the group into its record and its own device, so that
// once it is made current it draws as the source did (the device-only enables included).
TEST_P(CopyGroupTest, TheMaskBitCopiesItsGroupIntoAContextThatIsNotCurrent) {
  const GroupCase& c = GetParam();
  VO_Context* source = context;
  c.change();
  const Drawn sourceDrawn = Draw();
  const Words changed = ReadCurrent(c);

  VO_Context* destination = Create(context_test::kRgbaFull);
  ASSERT_NE(destination, nullptr);
  contexts.push_back(destination);
  EXPECT_TRUE(DrvCopyContext(VO_ContextHandle(source), VO_ContextHandle(destination), c.mask));
  EXPECT_EQ(vo_currentContext, source);
  ASSERT_TRUE(MakeCurrent(destination, context_test::kRgbaFull));
  EXPECT_EQ(ReadCurrent(c), changed);
  EXPECT_EQ(Draw(), sourceDrawn) << "the chip follows the copied group";
}

INSTANTIATE_TEST_SUITE_P(Groups, CopyGroupTest, ::testing::ValuesIn(kGroupCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Into a context that is not current the groups land in its own copy of the live block, and
// the current context is left alone.
TEST_F(AttribWorld, ACopyIntoAContextThatIsNotCurrentReachesItsOwnState) {
  VO_Context* other = Create(context_test::kRgbaFull);
  ASSERT_NE(other, nullptr);
  contexts.push_back(other);
  Gl<VO_CMD_LineWidth>()(4.5f);
  Gl<VO_CMD_DepthFunc>()(GL_EQUAL);
  EXPECT_TRUE(DrvCopyContext(VO_ContextHandle(context), VO_ContextHandle(other),
                             GL_LINE_BIT | GL_DEPTH_BUFFER_BIT));
  EXPECT_EQ(other->saved.lineWidth, 4.5f);
  EXPECT_EQ(other->depthFunc, GLenum{GL_EQUAL});
  EXPECT_EQ(vo_currentContext, context);
}

// Two copies into a context before it is made current add up; a third context copied from it
// in between takes the values copied into it; a context deleted before it was ever made current
// leaves nothing behind.
TEST_F(AttribWorld, CopiesIntoContextsThatAreNotCurrentAddUpUntilTheyAreMadeCurrent) {
  const uint32_t blocks = BlocksSinceAttach();
  VO_Context* second = Create(context_test::kRgbaFull);
  VO_Context* third = Create(context_test::kRgbaFull);
  VO_Context* unused = Create(context_test::kRgbaFull);
  ASSERT_TRUE(second != nullptr && third != nullptr && unused != nullptr);
  contexts.push_back(second);
  contexts.push_back(third);
  Gl<VO_CMD_DepthFunc>()(GL_GREATER);
  Gl<VO_CMD_Enable>()(GL_DEPTH_TEST);
  Gl<VO_CMD_LineStipple>()(3, 0x0F0F);
  Gl<VO_CMD_Enable>()(GL_BLEND);
  Gl<VO_CMD_BlendFunc>()(GL_SRC_ALPHA, GL_ONE);
  const Drawn sourceDrawn = Draw();
  const GLbitfield groups[] = {GL_DEPTH_BUFFER_BIT, GL_LINE_BIT, GL_COLOR_BUFFER_BIT};
  for (GLbitfield group : groups) {
    EXPECT_TRUE(DrvCopyContext(VO_ContextHandle(context), VO_ContextHandle(second), group));
    EXPECT_TRUE(DrvCopyContext(VO_ContextHandle(context), VO_ContextHandle(unused), group));
  }
  EXPECT_TRUE(DrvCopyContext(VO_ContextHandle(second), VO_ContextHandle(third),
                             GL_DEPTH_BUFFER_BIT | GL_LINE_BIT | GL_COLOR_BUFFER_BIT));
  EXPECT_TRUE(Delete(unused));
  for (VO_Context* made : {second, third}) {
    ASSERT_TRUE(MakeCurrent(made, context_test::kRgbaFull));
    EXPECT_EQ(Draw(), sourceDrawn);
  }
  ASSERT_TRUE(MakeCurrent(context, context_test::kRgbaFull));
  EXPECT_TRUE(Delete(second));
  EXPECT_TRUE(Delete(third));
  contexts.resize(1);
  EXPECT_EQ(BlocksSinceAttach(), blocks);
}

TEST_F(AttribWorld, ACopyWithMaskZeroCopiesNothing) {
  VO_Context* other = Create(context_test::kRgbaFull);
  ASSERT_NE(other, nullptr);
  contexts.push_back(other);
  Gl<VO_CMD_LineWidth>()(4.5f);
  const VO_StateBlock before = other->saved;
  EXPECT_TRUE(DrvCopyContext(VO_ContextHandle(context), VO_ContextHandle(other), 0));
  EXPECT_EQ(std::memcmp(&other->saved, &before, sizeof before), 0);
}

}  // namespace
