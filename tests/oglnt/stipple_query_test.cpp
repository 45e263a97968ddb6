// glPolygonStipple and glGetPolygonStipple through the unpack and pack state.
#include <gtest/gtest.h>

#include <vector>

#include "gl_fixture.h"

namespace {

using gl_test::Gl;

// Bit i moves to bit 7 - i, so the mask's first byte 0x0B (00001011) comes out as 0xD0 (11010000).
uint8_t Reversed(uint8_t b) {
  uint8_t r = 0;
  for (int i = 0; i < 8; ++i) r |= static_cast<uint8_t>(((b >> i) & 1) << (7 - i));
  return r;
}

class StippleQueryTest : public gl_test::CurrentContextTest {
 protected:
  void SetUp() override {
    CurrentContextTest::SetUp();
    if (HasFatalFailure()) return;
    // The factor 37 is odd, so the 128 values stay distinct after the cut to eight bits and a
    // misplaced byte cannot match by chance.
    for (int i = 0; i < 128; ++i) mask[i] = static_cast<uint8_t>(i * 37 + 11);
  }
  std::vector<uint8_t> Get(size_t bytes) {
    // The 0xA5 fill shows which bytes the query leaves unwritten.
    std::vector<uint8_t> out(bytes, 0xA5);
    Gl<VO_CMD_GetPolygonStipple>()(out.data());
    return out;
  }
  uint8_t mask[128];
};

TEST_F(StippleQueryTest, TheSameStateGivesTheSameBytesBack) {
  Gl<VO_CMD_PolygonStipple>()(mask);
  EXPECT_EQ(Get(128), std::vector<uint8_t>(mask, mask + 128));
  // With both sides set, the reversal on the way in cancels the one on the way out.
  Gl<VO_CMD_PixelStorei>()(GL_UNPACK_LSB_FIRST, 1);
  Gl<VO_CMD_PixelStorei>()(GL_PACK_LSB_FIRST, 1);
  Gl<VO_CMD_PolygonStipple>()(mask);
  EXPECT_EQ(Get(128), std::vector<uint8_t>(mask, mask + 128));
  EXPECT_EQ(TakeError(), GLenum{GL_NO_ERROR});
}

TEST_F(StippleQueryTest, ThePackStatePlacesTheRows) {
  Gl<VO_CMD_PolygonStipple>()(mask);
  Gl<VO_CMD_PixelStorei>()(GL_PACK_LSB_FIRST, 1);
  auto reversed = Get(128);
  for (int i = 0; i < 128; ++i) EXPECT_EQ(reversed[i], Reversed(mask[i])) << i;
  Gl<VO_CMD_PixelStorei>()(GL_PACK_LSB_FIRST, 0);
  Gl<VO_CMD_PixelStorei>()(GL_PACK_ROW_LENGTH, 48);  // 6-byte rows, aligned to 8
  Gl<VO_CMD_PixelStorei>()(GL_PACK_ALIGNMENT, 8);
  Gl<VO_CMD_PixelStorei>()(GL_PACK_SKIP_ROWS, 1);
  Gl<VO_CMD_PixelStorei>()(GL_PACK_SKIP_PIXELS, 8);
  // Row r starts at 8 * (r + 1) + 1: one skipped row of 8 bytes, then 8 skipped pixels as one
  // byte. Row 0 fills bytes 9 to 12.
  const auto placed = Get(8 * 34);
  for (int r = 0; r < 32; ++r) {
    EXPECT_EQ(placed[8 * (r + 1)], 0xA5) << r;  // the skipped byte keeps its value
    for (int b = 0; b < 4; ++b) EXPECT_EQ(placed[8 * (r + 1) + 1 + b], mask[4 * r + b]) << r;
    EXPECT_EQ(placed[8 * (r + 1) + 5], 0xA5);
  }
  EXPECT_EQ(placed[0], 0xA5);
  // The pack state above still applies and would reach byte 260; 128 bytes suffice here because
  // the refused query writes nothing.
  EnterBegin();
  const auto untouched = Get(128);
  LeaveBegin();
  EXPECT_EQ(vo_liveState.errorCode, GLenum{GL_INVALID_OPERATION});
  EXPECT_EQ(untouched, std::vector<uint8_t>(128, 0xA5));
}

// The unpack state applies to the mask given.
TEST_F(StippleQueryTest, TheUnpackStateReadsTheMask) {
  // Rows of 64 pixels take 8 bytes, and skipping 16 pixels puts the mask's four at offset 2.
  std::vector<uint8_t> padded(32 * 8, 0);
  for (int r = 0; r < 32; ++r)
    for (int b = 0; b < 4; ++b) padded[8 * r + 2 + b] = mask[4 * r + b];
  Gl<VO_CMD_PixelStorei>()(GL_UNPACK_ROW_LENGTH, 64);
  Gl<VO_CMD_PixelStorei>()(GL_UNPACK_SKIP_PIXELS, 16);
  Gl<VO_CMD_PolygonStipple>()(padded.data());
  EXPECT_EQ(Get(128), std::vector<uint8_t>(mask, mask + 128));
}

}  // namespace
