// Golden packets of the three vertex slot layouts as they lie in the DMA buffer: each header in
// the three words after the previous packet's kick word, its source, destination and control,
// the data words, the closing type of the last header, and the lone closing header of an empty
// batch that is sent only when something is pending.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/primitive_world.h"

namespace {

using primitive_test::Address;
using primitive_test::FloatOf;
using primitive_test::PrimitiveWorld;
using primitive_test::ReadWord;
using primitive_test::WordOf;

constexpr float kFogWord = 128.0f;
void FixedFog(VO_Vertex* vertex) { vertex->chip.fog = kFogWord; }

struct LayoutCase {
  const char* name;
  VO_PrimitiveHook hook;
  uint32_t stride, kick;
  uint32_t stateFlags, rasterFlags;
  uint32_t firstRegister;
};

const LayoutCase kLayouts[] = {
    {"Plain", VO_EmitColorSmooth, 16, 8, 0, 0, VO_VTX_A},
    {"Fogged", VO_EmitFogColorSmooth, 16, 9, VO_SF_FOG, 0, VO_VTX_FOG},
    {"Textured", VO_EmitTexturedSmooth, 24, 15, VO_SF_TEXTURING, VO_RF_TEX_IDENTITY, VO_VTX_S},
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class LayoutTest : public PrimitiveWorld, public ::testing::WithParamInterface<LayoutCase> {
 protected:
  void SetUp() override {
    PrimitiveWorld::SetUp();
    const LayoutCase& c = GetParam();
    vo_liveState.stateFlags |= c.stateFlags;
    vo_liveState.rasterFlags |= c.rasterFlags;
    vo_liveState.primitiveHook = c.hook;
    vo_liveState.fogHook = FixedFog;
    VO_SetSlotLayout(c.stride, c.kick);
  }

  // The data words the layout puts in the packet of vertex i of the test triangle.
  std::vector<uint32_t> Words(int i, uint32_t kick) const {
    const LayoutCase& c = GetParam();
    std::vector<uint32_t> words;
    if (c.kick == 15) {
      // s and t times the range scale (32 in a new context), the record's LOD word, the three
      // unused registers zeroed, the record's fog word (fog is off).
      words = {WordOf(0.125f * i * 32), WordOf(0.0625f * 32), 5, 0, 0, 0, WordOf(0.0f)};
    } else if (c.kick == 9) {
      words = {WordOf(kFogWord)};
    }
    for (float component : {256.0f, 128.0f, 64.0f, 32.0f}) words.push_back(WordOf(component));
    for (float coordinate : {X(i), 20.0f + i, 0.5f}) words.push_back(WordOf(coordinate));
    words.push_back(kick);
    return words;
  }
  static float X(int i) { return 10.0f * (i + 1); }
};

TEST_P(LayoutTest, ThreeVerticesMakeThreeChainedPacketsInTheirSlots) {
  const LayoutCase& c = GetParam();
  uint32_t* const batchStart = vo_liveState.cmdBatchStart;
  for (VO_Vertex& slot : vo_liveState.vertexSlots) slot.chip.lod = 5;
  Begin(GL_TRIANGLES);
  for (int i = 0; i < 3; ++i) {
    Color(0.5f, 0.25f, 0.125f);
    vo_liveState.currentVertex->texCoord[0] = 0.125f * i;
    vo_liveState.currentVertex->texCoord[1] = 0.0625f;
    vo_liveState.attribSetMask |= VO_ATTRIB_TEXCOORD;
    VO_FastVertex3f(X(i), 20.0f + i, 0.5f);
  }
  VO_End();
  VO_Flush();

  ASSERT_EQ(Submits().size(), 1u);
  const board::SubmitRecord& submit = Submits()[0];
  ASSERT_TRUE(submit.ok) << submit.error;
  // The first header lies just before the first slot; the chain ends at the write pointer.
  const uint32_t firstHeader = Address(batchStart) + 4 * (c.kick - c.stride) + 4;
  EXPECT_EQ(submit.chainStart, firstHeader);
  EXPECT_EQ(submit.length, Address(batchStart) + 3 * 4 * c.stride - firstHeader);
  ASSERT_EQ(submit.packets.size(), 3u);
  for (uint32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(testing::Message() << "packet " << i);
    const board::ChainPacket& packet = submit.packets[i];
    const uint32_t slot = Address(batchStart) + 4 * c.stride * i;
    // Each header sits in the three words after the previous packet's kick word.
    EXPECT_EQ(packet.header, i == 0 ? firstHeader : slot - 4 * c.stride + 4 * c.kick + 4);
    EXPECT_EQ(packet.source, slot + 4);
    EXPECT_EQ(packet.dest, RegisterSet(i) + c.firstRegister);
    EXPECT_EQ(packet.control, (i == 2 ? VO_DMA_LAST : VO_DMA_HEADER) | c.kick);
    const std::vector<uint32_t> expected = Words(i, i == 2 ? 3 : 0);
    std::vector<uint32_t> data;
    for (uint32_t w = 0; w < packet.count; ++w) data.push_back(ReadWord(packet.data + 4 * w));
    EXPECT_EQ(data, expected);
  }
  ASSERT_EQ(Draws().size(), 1u);
}

// The submission starts the next batch with its first header where the layout puts it.
TEST_P(LayoutTest, TheNextBatchPlacesItsFirstHeaderForTheLayout) {
  const LayoutCase& c = GetParam();
  Draw(GL_POINTS, {{10, 10}});
  VO_Flush();
  const VO_StateBlock& s = vo_liveState;
  EXPECT_EQ(s.cmdWrite, s.cmdBatchStart);
  EXPECT_EQ(Address(s.pendingHeader), Address(s.cmdWrite) - 4 * (c.stride - c.kick));
  EXPECT_EQ(s.cmdFirstHeader, s.pendingHeader + 1);
}

INSTANTIATE_TEST_SUITE_P(Layouts, LayoutTest, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Empty batches -----------------------------------------------------------------------

TEST_F(PrimitiveWorld, AnEmptyBatchIsNotSentWhenNothingIsPending) {
  uint32_t* write = vo_liveState.cmdWrite;
  VO_Flush();
  EXPECT_EQ(NewEscapes(), 0u);
  EXPECT_EQ(vo_liveState.cmdWrite, write);
  EXPECT_EQ(vo_liveState.cmdToggle, 0u);
  // It still counts a quarter of the buffer towards the next yield.
  EXPECT_EQ(vo_liveState.cmdBytesSinceYield, channel.bufferSize / 4);
}

struct PendingCase {
  const char* name;
  uint32_t dirtyFlags;
  uint32_t clearStatus;
};

class EmptyBatchTest : public PrimitiveWorld, public ::testing::WithParamInterface<PendingCase> {};

TEST_P(EmptyBatchTest, IsALoneClosingHeaderWhenSomethingIsPending) {
  vo_liveState.dirtyFlags = GetParam().dirtyFlags;
  board::SetSharedWord(channel.sharedInfo, VO_SI_CLEAR_STATUS, GetParam().clearStatus);
  const uint32_t write = Address(vo_liveState.cmdWrite);
  VO_SubmitCommandBuffer();
  ASSERT_EQ(Submits().size(), 1u);
  const board::SubmitRecord& submit = Submits()[0];
  EXPECT_TRUE(submit.ok) << submit.error;
  EXPECT_EQ(submit.chainStart, write + 4);
  EXPECT_EQ(submit.length, 0u);
  EXPECT_EQ(ReadWord(write + 4 + 4 * VO_DMA_HDR_CONTROL), VO_DMA_LAST);
  // The next batch goes to buffer B.
  EXPECT_EQ(Address(vo_liveState.cmdWrite), BatchStart(channel.bufferB));
}

INSTANTIATE_TEST_SUITE_P(Pending, EmptyBatchTest,
                         ::testing::Values(PendingCase{"Output", VO_DIRTY_PENDING_OUTPUT, 0},
                                           PendingCase{"Clear", 0, VO_CLEAR_PENDING}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
