// Board texture memory through escapes 22 and 27: allocation on 512-byte boundaries, release
// with the echoed reply, the "full" switch, and uploads bounded by their block.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "support/board_fixture.h"

namespace board_test {
namespace {

using ::testing::HasSubstr;

class TextureMemoryTest : public BoardTest {
 protected:
  VO_BoardMemoryReply Memory(uint32_t operation, uint32_t handle, uint32_t offset, uint32_t size,
                             int* result = nullptr) {
    auto p = Packet<VO_BoardMemoryPacket>(VO_ESC_BOARD_MEMORY, VO_ESC_MODE_NONE);
    p.operation = operation, p.handle = handle, p.offset = offset, p.size = size;
    // Filled with a pattern so that a field the escape leaves unwritten shows up instead of
    // passing for a zero.
    VO_BoardMemoryReply reply{0xAA, 0xAA, 0xAA, 0xAA};
    const int r = Send(display_, p, &reply, sizeof reply);
    if (result) *result = r;
    return reply;
  }
  VO_BoardMemoryReply Allocate(uint32_t size) {
    // A new block has no handle or offset yet, so the request carries placeholders and the caller
    // takes both from the reply.
    return Memory(VO_BOARD_MEMORY_ALLOCATE, 0, VO_BOARD_NO_MEMORY, size);
  }
  int Upload(uint32_t offset, uint32_t width, uint32_t height,
             const std::vector<uint32_t>& texels) {
    auto p = Packet<VO_LoadTexturePacket>(VO_ESC_LOAD_TEXTURE, 0);
    p.offset = offset, p.width = width, p.height = height;
    // The packet carries the address of the texels, not a copy, so the vector has to live until
    // Send returns.
    p.texels = Address(texels.data());
    return Send(display_, p);
  }
};

TEST_F(TextureMemoryTest, BlocksAreAlignedAndReusedFirstFit) {
  const VO_BoardMemoryReply a = Allocate(1000);
  const VO_BoardMemoryReply b = Allocate(512);
  const VO_BoardMemoryReply c = Allocate(1);
  EXPECT_EQ(a.offset, 0u);
  // 1000 bytes occupy 1024, so b starts there; b fills its 512 exactly and c follows at 1536. The
  // reply still reports the 1000 bytes asked for, not the rounded size.
  EXPECT_EQ(b.offset, 1024u);
  EXPECT_EQ(c.offset, 1536u);
  EXPECT_EQ(a.size, 1000u);
  EXPECT_NE(a.handle, b.handle);
  EXPECT_NE(a.handle, 0u);

  int result = 0;
  const VO_BoardMemoryReply freed = Memory(VO_BOARD_MEMORY_FREE, b.handle, b.offset, 512, &result);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(freed.handle, b.handle);  // the client copies the reply into its record
  EXPECT_EQ(freed.offset, b.offset);
  EXPECT_EQ(freed.size, 512u);
  EXPECT_EQ(Allocate(300).offset, 1024u);  // the hole is reused
  // 600 bytes round to 1024, so the block goes after c, at 1536 + 512.
  EXPECT_EQ(Allocate(600).offset, 2048u);  // too big for it

  const board::BoardMemoryRecord& last = records().boardMemory.back();
  EXPECT_TRUE(last.done);
  EXPECT_EQ(last.liveBlocks, 4u);
  // In order: a, c, the 300-byte block in the hole and the 600-byte block, each counted at its
  // rounded size.
  EXPECT_EQ(last.bytesInUse, 1024u + 512 + 512 + 1024);
}

TEST_F(TextureMemoryTest, NoRoomAndTheFullSwitchGiveNoMemory) {
  const uint32_t capacity = board().config().textureMemoryBytes;
  const VO_BoardMemoryReply all = Allocate(capacity);
  EXPECT_EQ(all.offset, 0u);
  // The first block took the whole capacity, so even one byte fails; the reply still echoes the
  // size.
  const VO_BoardMemoryReply none = Allocate(1);
  EXPECT_EQ(none.offset, VO_BOARD_NO_MEMORY);
  EXPECT_EQ(none.size, 1u);
  EXPECT_FALSE(records().boardMemory.back().done);

  // Space is freed first, so the next failure can come only from the switch and not from a lack of
  // room.
  Memory(VO_BOARD_MEMORY_FREE, all.handle, all.offset, capacity);
  board().SetBoardMemoryFull(true);
  EXPECT_EQ(Allocate(512).offset, VO_BOARD_NO_MEMORY);
  board().SetBoardMemoryFull(false);
  EXPECT_EQ(Allocate(512).offset, 0u);
  // A request for zero bytes gets no memory even though there is room.
  EXPECT_EQ(Allocate(0).offset, VO_BOARD_NO_MEMORY);
}

TEST_F(TextureMemoryTest, FreeOfAnUnknownBlockIsRefusedButEchoed) {
  const VO_BoardMemoryReply a = Allocate(512);
  int result = 0;
  // The offset is that of a live block and only the handle is wrong, so a matching offset alone
  // must not free it.
  const VO_BoardMemoryReply reply = Memory(VO_BOARD_MEMORY_FREE, a.handle + 1, a.offset, 512,
                                           &result);
  EXPECT_EQ(result, -1);
  EXPECT_EQ(reply.handle, a.handle + 1);
  EXPECT_EQ(reply.offset, a.offset);
  EXPECT_THAT(records().escapes.back().refusal, HasSubstr("no block"));
  EXPECT_EQ(board().textureMemory().liveBlocks(), 1u);
}

TEST_F(TextureMemoryTest, UploadLandsInsideItsBlock) {
  const VO_BoardMemoryReply a = Allocate(4096);
  const std::vector<uint32_t> texels = {1, 2, 3, 4, 5, 6};
  // Byte 64 is word 16 of the block at offset 0. Six texels of 4 bytes fill words 16 to 21, 24
  // bytes in all, and word 22 must stay zero.
  ASSERT_EQ(Upload(a.offset + 64, 3, 2, texels), 1);
  const auto* memory = reinterpret_cast<const uint32_t*>(board().textureMemory().data());
  EXPECT_EQ(memory[16], 1u);
  EXPECT_EQ(memory[21], 6u);
  EXPECT_EQ(memory[22], 0u);
  const board::TransferRecord& t = records().transfers.back();
  EXPECT_EQ(t.command, VO_ESC_LOAD_TEXTURE);
  EXPECT_EQ(t.data.size(), 24u);
  EXPECT_FALSE(t.hold.has_value());
}

TEST_F(TextureMemoryTest, UploadOutsideItsBlockIsRefusedAndWritesNothing) {
  const VO_BoardMemoryReply a = Allocate(512);
  const VO_BoardMemoryReply b = Allocate(512);
  const std::vector<uint32_t> texels(256, 7);
  EXPECT_EQ(Upload(a.offset, 16, 9, texels), -1);  // 576 bytes into a 512-byte block
  EXPECT_THAT(records().escapes.back().refusal, HasSubstr("leaves block"));
  // b covers bytes 512 to 1023, so this start at 1536 lies in no block at all.
  EXPECT_EQ(Upload(b.offset + 1024, 1, 1, texels), -1);
  EXPECT_THAT(records().escapes.back().refusal, HasSubstr("no board memory block"));
  // The product 0x40000000 * 4 is 2^32 and wraps to 0 in 32 bits, so the size check must not be
  // made on a 32-bit product.
  EXPECT_EQ(Upload(0, 0x40000000, 4, texels), -1);  // sizes are bounded before any copy
  EXPECT_THAT(records().escapes.back().refusal, HasSubstr("larger than board memory"));
  const auto* memory = reinterpret_cast<const uint32_t*>(board().textureMemory().data());
  EXPECT_EQ(memory[0], 0u);
  // Word 128 is byte 512, the first of b, where the 576-byte upload would have spilled over from
  // a.
  EXPECT_EQ(memory[128], 0u);
}

}  // namespace
}  // namespace board_test
