// Kicks become draw events with the contents of the register sets they name.
#include "board/vertex_registers.h"

#include <gtest/gtest.h>

#include <vector>

#include "oglnt/escape_protocol.h"

namespace {

using board::Primitive;

// Indexed by set number, so kSets[k] is the base to which the VO_VTX_ offsets are added.
constexpr uint32_t kSets[] = {VO_REG_VERTEX_SET0, VO_REG_VERTEX_SET1, VO_REG_VERTEX_SET2};

class VertexRegistersTest : public ::testing::Test {
 protected:
  // Loads set k with x = 10k+1, y = 10k+2, z = 10k+3 and colours A..B = 10k+4..7.
  void LoadSets() {
    for (uint32_t k = 0; k < 3; ++k) {
      // The order of this list fixes the values: for set 1, X gets 11, Z gets 13, A gets 14 and B
      // gets 17, so each word tells which set and register it came from.
      const uint32_t offsets[] = {VO_VTX_X, VO_VTX_Y, VO_VTX_Z, VO_VTX_A,
                                  VO_VTX_R, VO_VTX_G, VO_VTX_B};
      for (uint32_t i = 0; i < 7; ++i) Write(kSets[k] + offsets[i], 10 * k + 1 + i);
    }
  }
  // Returns whether the registers accepted the write; a kick that draws appends its event to
  // events_.
  bool Write(uint32_t reg, uint32_t value) { return registers_.Apply({reg, value}, 0, events_); }

  board::VertexRegisters registers_;
  std::vector<board::DrawEvent> events_;
};

// One kick code with what it should draw; sets lists the set numbers in the order of the event's
// vertices.
struct KickCase {
  uint32_t kick;
  Primitive primitive;
  std::vector<uint32_t> sets;
  bool perspective;
};

class KickTest : public VertexRegistersTest, public ::testing::WithParamInterface<KickCase> {};

TEST_P(KickTest, NamesItsSetsWhateverSetIsKicked) {
  const KickCase& c = GetParam();
  LoadSets();
  // The code names the sets; the kicking register's own set does not matter.
  for (uint32_t kickRegister : {VO_REG_VERTEX_SET0 + VO_VTX_KICK, VO_REG_PRIMITIVE_CONTROL}) {
    // Both registers are kicked in one test, so the first event has to go before the count of one
    // is checked again.
    events_.clear();
    ASSERT_TRUE(Write(kickRegister, c.kick));
    ASSERT_EQ(events_.size(), 1u);
    const board::DrawEvent& event = events_[0];
    EXPECT_EQ(event.primitive, c.primitive);
    EXPECT_EQ(event.perspective, c.perspective);
    EXPECT_EQ(event.kickRegister, kickRegister);
    // Stops the test on a wrong count, before the loop indexes vertices by the expected sets.
    ASSERT_EQ(event.vertexCount, c.sets.size());
    for (size_t i = 0; i < c.sets.size(); ++i) {
      const uint32_t k = c.sets[i];
      EXPECT_EQ(event.vertices[i].set, k);
      EXPECT_EQ(event.vertices[i].x, 10 * k + 1);
      EXPECT_EQ(event.vertices[i].z, 10 * k + 3);
      EXPECT_EQ(event.vertices[i].b, 10 * k + 7);
    }
  }
}

// In these codes the low two bits give the vertex count, the next two the first set, and 0x10
// marks perspective. Code 6 is 2 + 4 * 1, a line from set 1 to set 2; code 10 is 2 + 4 * 2, a line
// from set 2 that wraps round to set 0. 0x16 is code 6 with perspective.
INSTANTIATE_TEST_SUITE_P(
    Codes, KickTest,
    ::testing::Values(KickCase{1, Primitive::Point, {0}, false},
                      KickCase{5, Primitive::Point, {1}, false},
                      KickCase{9, Primitive::Point, {2}, false},
                      KickCase{2, Primitive::Line, {0, 1}, false},
                      KickCase{6, Primitive::Line, {1, 2}, false},
                      KickCase{10, Primitive::Line, {2, 0}, false},
                      KickCase{3, Primitive::Triangle, {0, 1, 2}, false},
                      KickCase{0x13, Primitive::Triangle, {0, 1, 2}, true},
                      KickCase{0x16, Primitive::Line, {1, 2}, true}),
    [](const auto& info) { return "Kick" + std::to_string(info.param.kick); });

TEST_F(VertexRegistersTest, KickZeroDrawsNothingAndSetThreeIsRefused) {
  LoadSets();
  // Zero is an accepted write that draws nothing, unlike the next code, which is refused; neither
  // may leave an event.
  EXPECT_TRUE(Write(VO_REG_VERTEX_SET1 + VO_VTX_KICK, 0));
  EXPECT_FALSE(Write(VO_REG_VERTEX_SET1 + VO_VTX_KICK, 0xD));  // point from "set 3"
  EXPECT_TRUE(events_.empty());
}

TEST_F(VertexRegistersTest, FlatAliasWritesTheSetAndMarksItsColours) {
  LoadSets();
  Write(VO_REG_VERTEX_SET1 + VO_REG_FLAT_ALIAS + VO_VTX_R, 0x4400);
  Write(VO_REG_VERTEX_SET1 + VO_REG_FLAT_ALIAS + VO_VTX_X, 77);
  // Set 0 was loaded through its direct registers and set 1 had its red written through the alias,
  // so only the second vertex carries the mark.
  Write(VO_REG_VERTEX_SET1 + VO_REG_FLAT_ALIAS + VO_VTX_KICK, 2);  // line 0-1 through the alias
  ASSERT_EQ(events_.size(), 1u);
  EXPECT_FALSE(events_[0].vertices[0].colorViaAlias);
  EXPECT_TRUE(events_[0].vertices[1].colorViaAlias);
  EXPECT_EQ(events_[0].vertices[1].r, 0x4400u);
  EXPECT_EQ(events_[0].vertices[1].x, 77u);
  // Read back at the direct address: the alias is a second way to the same register, not separate
  // storage.
  EXPECT_EQ(registers_.Read(VO_REG_VERTEX_SET1 + VO_VTX_X), 77u);

  // A direct colour write takes the mark away again.
  Write(VO_REG_VERTEX_SET1 + VO_VTX_A, 1);
  // Code 5 is a point from set 1, so vertices[0] is that set. The mark belongs to the whole set:
  // writing A cleared it although R was the colour written through the alias.
  Write(VO_REG_VERTEX_SET1 + VO_VTX_KICK, 5);
  EXPECT_FALSE(events_.back().vertices[0].colorViaAlias);
}

TEST_F(VertexRegistersTest, FlatAliasColourIsTheDrawingColourOfAllSets) {
  LoadSets();
  Write(VO_REG_VERTEX_SET0 + VO_VTX_R, 0x100);
  // Comes after set 0's own red write, and the later write wins: all three sets now draw with
  // 0x4400, though only set 2 was addressed.
  Write(VO_REG_VERTEX_SET2 + VO_REG_FLAT_ALIAS + VO_VTX_R, 0x4400);
  Write(VO_REG_VERTEX_SET0 + VO_VTX_KICK, 3);
  ASSERT_EQ(events_.size(), 1u);
  // drawColor runs A, R, G, B, so index 1 is red. It is kept apart from r, which still holds what
  // was written to the set itself.
  for (const auto& v : events_[0].vertices) EXPECT_EQ(v.drawColor[1], 0x4400u) << v.set;
  EXPECT_EQ(events_[0].vertices[0].r, 0x100u);  // the set's own register keeps its word

  // A set's own colour write takes its drawing colour back.
  Write(VO_REG_VERTEX_SET1 + VO_VTX_R, 0x200);
  Write(VO_REG_VERTEX_SET0 + VO_VTX_KICK, 3);
  EXPECT_EQ(events_[1].vertices[1].drawColor[1], 0x200u);
  // Set 0 has had no colour write of its own since the alias write, so it keeps the shared red
  // while set 1 has left it.
  EXPECT_EQ(events_[1].vertices[0].drawColor[1], 0x4400u);
}

TEST_F(VertexRegistersTest, SetsKeepTheirContentsBetweenKicks) {
  LoadSets();
  Write(VO_REG_VERTEX_SET0 + VO_VTX_KICK, 3);
  // Only set 0 is reloaded; the next triangle reuses sets 1 and 2 as they were.
  Write(VO_REG_VERTEX_SET0 + VO_VTX_X, 500);
  // Kicks through the control register, so the reload of X is the only write to a vertex set
  // between the two triangles.
  Write(VO_REG_PRIMITIVE_CONTROL, 3);
  ASSERT_EQ(events_.size(), 2u);
  EXPECT_EQ(events_[1].vertices[0].x, 500u);
  EXPECT_EQ(events_[1].vertices[1].x, 11u);
  EXPECT_EQ(events_[1].vertices[2].x, 21u);
}

TEST_F(VertexRegistersTest, TexturedWordsReachTheSnapshot) {
  Write(VO_REG_VERTEX_SET2 + VO_VTX_S, 0x40);
  Write(VO_REG_VERTEX_SET2 + VO_VTX_T, 0x41);
  Write(VO_REG_VERTEX_SET2 + VO_VTX_LOD, 0x42);
  Write(VO_REG_VERTEX_SET2 + VO_VTX_FOG, 0x43);
  // Code 9 is a point from set 2, the only set loaded here. The four words differ, so a swap
  // between fields would show.
  Write(VO_REG_VERTEX_SET2 + VO_VTX_KICK, 9);
  ASSERT_EQ(events_.size(), 1u);
  const board::VertexSnapshot& v = events_[0].vertices[0];
  EXPECT_EQ(v.s, 0x40u);
  EXPECT_EQ(v.t, 0x41u);
  EXPECT_EQ(v.lod, 0x42u);
  EXPECT_EQ(v.fog, 0x43u);
}

}  // namespace
