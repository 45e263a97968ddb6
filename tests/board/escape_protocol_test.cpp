// The escape protocol's sizes, as both sides must agree on them.
#include <gtest/gtest.h>

#include <set>

#include "oglnt/escape_protocol.h"

namespace {

struct ExpectedSizes {
  uint32_t command, packet, reply;
};

// Sizes are in bytes, and a reply of 0 means that none is given. The rows are compared by index,
// so they must stand in the same order as VO_ESCAPE_SIZES.
constexpr ExpectedSizes kExpected[] = {
    {1, 24, 32},  {3, 24, 196}, {4, 20, 0},   {9, 28, 196}, {10, 28, 48}, {11, 32, 1040},
    {12, 28, 0},  {13, 1056, 0}, {14, 24, 0}, {20, 40, 0},  {21, 40, 0},  {22, 36, 16},
    {23, 20, 44}, {26, 32, 0},  {27, 36, 0},  {28, 72, 0},  {31, 52, 0},  {32, 20, 0},
    {38, 32, 0},
};

TEST(EscapeProtocol, SizesTableMatchesEverySubCommand) {
  // Asserted, not expected, because the loop below would index past the end of a shorter table.
  ASSERT_EQ(std::size(VO_ESCAPE_SIZES), std::size(kExpected));
  std::set<uint32_t> seen;
  for (size_t i = 0; i < std::size(kExpected); ++i) {
    // Adds the sub-command number to a failure message, which would otherwise show just the
    // differing sizes.
    SCOPED_TRACE(kExpected[i].command);
    EXPECT_EQ(VO_ESCAPE_SIZES[i].command, kExpected[i].command);
    EXPECT_EQ(VO_ESCAPE_SIZES[i].packet, kExpected[i].packet);
    EXPECT_EQ(VO_ESCAPE_SIZES[i].reply, kExpected[i].reply);
    EXPECT_TRUE(seen.insert(VO_ESCAPE_SIZES[i].command).second) << "listed twice";
  }
}

TEST(EscapeProtocol, PacketSizesAreTheNineTheClientSends) {
  const std::set<uint32_t> allowed = {20, 24, 28, 32, 36, 40, 52, 72, 1056};
  for (const VO_EscapeSize& sizes : VO_ESCAPE_SIZES)
    EXPECT_TRUE(allowed.count(sizes.packet)) << "sub-command " << sizes.command;
}

TEST(EscapeProtocol, CreateReplyFieldsFollowTheDescriptionAtWord1) {
  // Description offsets the hardware state object reads, seen from the reply.
  EXPECT_EQ(VO_CREATE_REPLY_WIDTH - VO_CREATE_REPLY_DESC, 0x08u);
  EXPECT_EQ(VO_CREATE_REPLY_COLOR_FORMAT - VO_CREATE_REPLY_DESC, 0x24u);
  EXPECT_EQ(VO_CREATE_REPLY_CONSTANT_ALPHA - VO_CREATE_REPLY_DESC, 0x2cu);
  // With the description at byte 4 of the reply, this is byte 0x68, the word right before the
  // hardware record at 0x6c.
  EXPECT_EQ(VO_CREATE_REPLY_HW_POINTER - VO_CREATE_REPLY_DESC, 0x64u);
  // Hardware-record offsets, from the record at reply 0x6c.
  EXPECT_EQ(VO_CREATE_REPLY_FOURTH_CHANNEL - VO_CREATE_REPLY_HW_RECORD, 0x34u);
  // Counted from the record, so the field lies at 0x6c + 0x3c = 0xa8 of the reply.
  EXPECT_EQ(VO_CREATE_REPLY_PIXEL_MODE_CODE - VO_CREATE_REPLY_HW_RECORD, 0x3cu);
  EXPECT_EQ(VO_CREATE_REPLY_ANCILLARY_MASK_MODE - VO_CREATE_REPLY_HW_RECORD, 0x44u);
}

}  // namespace
