// The memory routines: rounding, the two error words, overflowing sizes, and reallocation
// that keeps contents and never leaks.
#include <gtest/gtest.h>

#include <cstring>

#include "kernel32.h"
#include "memory.h"
#include "state_block.h"

namespace {

// Runs the memory routines against a heap that counts its live blocks and bytes and can be told to
// fail a call. The fixture clears both error words and notes the heap's counts before each test,
// so the tests see only their own growth and find leaks as blocks left over. Failures are armed
// just before the call under test, after any block it needs exists. A byte pattern written into a
// block shows whether its contents survive a reallocation.
class MemoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vo_liveState.errorCode = GL_NO_ERROR;
    vo_liveState.callFailed = GL_NO_ERROR;
    blocks0 = platform::heap::LiveBlocks();
    bytes0 = platform::heap::LiveBytes();
  }
  // A failure still armed when a test ends would otherwise hit an allocation of the next test.
  void TearDown() override { platform::heap::ResetFailures(); }

  // The difference is unsigned, so freeing a block older than the test would wrap to a huge count
  // and not pass for zero.
  uint32_t NewBlocks() const { return platform::heap::LiveBlocks() - blocks0; }
  uint32_t NewBytes() const { return platform::heap::LiveBytes() - bytes0; }
  void ExpectErrors(GLenum first, GLenum call) const {
    EXPECT_EQ(vo_liveState.errorCode, first);
    EXPECT_EQ(vo_liveState.callFailed, call);
  }

  static uint8_t* Patterned(size_t bytes) {
    auto* block = static_cast<uint8_t*>(VO_AllocMemory(bytes));
    // The step 7 is odd, so 256 successive bytes all differ and shifted contents are noticed. Byte
    // 0 is 1, and byte 37 is 260 cut to 4.
    for (size_t i = 0; i < bytes; ++i) block[i] = static_cast<uint8_t>(i * 7 + 1);
    return block;
  }
  static void ExpectPattern(const void* block, size_t bytes) {
    const auto* b = static_cast<const uint8_t*>(block);
    // The assertion leaves only this helper at the first wrong byte; the calling test goes on.
    for (size_t i = 0; i < bytes; ++i) ASSERT_EQ(b[i], static_cast<uint8_t>(i * 7 + 1)) << i;
  }

  uint32_t blocks0 = 0, bytes0 = 0;
};

TEST_F(MemoryTest, AllocationsAreRoundedToWholeWords) {
  // Sizes round up to a multiple of 4: 5 becomes 8 and 4093 becomes 4096, while 4 and 8 stay as
  // they are.
  const struct {
    size_t asked;
    uint32_t heapBytes;
  } cases[] = {{1, 4}, {4, 4}, {5, 8}, {8, 8}, {4093, 4096}};
  for (const auto& c : cases) {
    void* block = VO_AllocMemory(c.asked);
    ASSERT_NE(block, nullptr) << c.asked;
    EXPECT_EQ(NewBytes(), c.heapBytes) << c.asked;
    VO_FreeMemory(block);
    EXPECT_EQ(NewBlocks(), 0u);
  }
  ExpectErrors(GL_NO_ERROR, GL_NO_ERROR);
}

// Null alone does not mean failure: a caller that may ask for zero bytes has to look at the size
// or the error word as well.
TEST_F(MemoryTest, EmptyRequestsGiveNullWithoutError) {
  EXPECT_EQ(VO_AllocMemory(0), nullptr);
  EXPECT_EQ(VO_AllocBlock(0), nullptr);
  EXPECT_EQ(VO_AllocZeroed(0, 16), nullptr);
  EXPECT_EQ(VO_AllocZeroed(16, 0), nullptr);
  EXPECT_EQ(VO_ResizeMemory(nullptr, 1, 0), nullptr);
  EXPECT_EQ(VO_ReallocBlock(nullptr, 1, 0), nullptr);
  VO_FreeMemory(nullptr);
  VO_FreeBlock(nullptr);
  EXPECT_EQ(NewBlocks(), 0u);
  ExpectErrors(GL_NO_ERROR, GL_NO_ERROR);
}

// Which error words a failed heap call writes, per routine.
TEST_F(MemoryTest, HeapFailureRecordsOutOfMemoryInTheRoutinesWords) {
  // Allocated before any failure is armed; the rows that resize an existing block all work on this
  // one.
  void* held = VO_AllocMemory(16);
  // Every row expects the first-error word to be set. Only the AllocBlock and ReallocBlock rows
  // expect the call word to be set too.
  const struct {
    const char* routine;
    void* (*call)(void* held);
    GLenum callFailed;
  } cases[] = {
      {"AllocMemory", [](void*) { return VO_AllocMemory(64); }, GL_NO_ERROR},
      {"AllocMemoryTagged", [](void*) { return VO_AllocMemoryTagged(64, "x.cpp", 1); },
       GL_NO_ERROR},
      {"AllocZeroed", [](void*) { return VO_AllocZeroed(4, 16); }, GL_NO_ERROR},
      {"ResizeMemory", [](void* b) { return VO_ResizeMemory(b, 1, 400); }, GL_NO_ERROR},
      {"ReallocMemory", [](void* b) { return VO_ReallocMemory(b, 1, 400); }, GL_NO_ERROR},
      {"ResizeMemory(null)", [](void*) { return VO_ResizeMemory(nullptr, 1, 400); }, GL_NO_ERROR},
      {"AllocBlock", [](void*) { return VO_AllocBlock(64); }, GL_OUT_OF_MEMORY},
      {"ReallocBlock", [](void* b) { return VO_ReallocBlock(b, 1, 400); }, GL_OUT_OF_MEMORY},
      {"ReallocBlock(null)", [](void*) { return VO_ReallocBlock(nullptr, 1, 400); },
       GL_OUT_OF_MEMORY},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.routine);
    // The first-error word keeps an earlier value, so without this reset a routine that recorded
    // nothing would pass on the previous row's error.
    vo_liveState.errorCode = GL_NO_ERROR;
    vo_liveState.callFailed = GL_NO_ERROR;
    platform::heap::FailNthCall(1);
    EXPECT_EQ(c.call(held), nullptr);
    ExpectErrors(GL_OUT_OF_MEMORY, c.callFailed);
    // The block the caller holds is untouched and nothing else was left behind.
    EXPECT_EQ(NewBlocks(), 1u);
  }
  VO_FreeMemory(held);
}

TEST_F(MemoryTest, AFailureKeepsTheEarlierFirstError) {
  vo_liveState.errorCode = GL_INVALID_ENUM;
  platform::heap::FailNthCall(1);
  EXPECT_EQ(VO_AllocBlock(64), nullptr);
  ExpectErrors(GL_INVALID_ENUM, GL_OUT_OF_MEMORY);
}

// Sizes whose rounding or product wraps would give a short block that callers overrun.
TEST_F(MemoryTest, SizesThatOverflowFailWithOutOfMemory) {
  // The next multiple of 4 is 2^32, which wraps to 0 in 32 bits.
  EXPECT_EQ(VO_AllocMemory(0xFFFFFFFEu), nullptr);
  ExpectErrors(GL_OUT_OF_MEMORY, GL_NO_ERROR);
  vo_liveState.errorCode = GL_NO_ERROR;
  // The product is 0x100010000, which wraps in 32 bits to 0x10000: a block of 65536 bytes for a
  // request of over 4 GB.
  EXPECT_EQ(VO_AllocZeroed(0x10000, 0x10001), nullptr);
  ExpectErrors(GL_OUT_OF_MEMORY, GL_NO_ERROR);
  vo_liveState.errorCode = GL_NO_ERROR;
  EXPECT_EQ(VO_AllocBlock(0xFFFFFFFDu), nullptr);
  ExpectErrors(GL_OUT_OF_MEMORY, GL_OUT_OF_MEMORY);
  EXPECT_EQ(NewBlocks(), 0u);
}

TEST_F(MemoryTest, AllocZeroedClearsEveryByte) {
  // Leave a dirty block behind so a reused one would show it.
  uint8_t* dirty = Patterned(96);
  VO_FreeMemory(dirty);
  // 3 x 32 is the 96 bytes just freed, so the heap may hand the patterned block back.
  auto* block = static_cast<uint8_t*>(VO_AllocZeroed(3, 32));
  ASSERT_NE(block, nullptr);
  for (int i = 0; i < 96; ++i) ASSERT_EQ(block[i], 0) << i;
  VO_FreeMemory(block);
}

// Both modes reallocate: the contents survive and the old block does not stay behind.
TEST_F(MemoryTest, ResizeKeepsContentsInEveryMode) {
  for (uint32_t mode : {0u, 1u, 2u}) {
    SCOPED_TRACE(mode);
    uint8_t* block = Patterned(40);
    void* grown = VO_ResizeMemory(block, mode, 1000);
    ASSERT_NE(grown, nullptr);
    ExpectPattern(grown, 40);
    EXPECT_EQ(NewBlocks(), 1u);
    EXPECT_EQ(NewBytes(), 1000u);
    // The block passes from one family of routines to the other and is freed by the first, so both
    // must use the same heap. Only the first 12 bytes can be checked after shrinking.
    void* shrunk = VO_ReallocBlock(grown, mode, 12);
    ASSERT_NE(shrunk, nullptr);
    ExpectPattern(shrunk, 12);
    EXPECT_EQ(NewBlocks(), 1u);
    VO_FreeMemory(shrunk);
  }
  ExpectErrors(GL_NO_ERROR, GL_NO_ERROR);
}

// The caller must keep the old pointer until the call has succeeded; overwriting it with the null
// result would lose a block that is still live.
TEST_F(MemoryTest, FailedResizeLeavesTheOldBlockValid) {
  uint8_t* block = Patterned(40);
  platform::heap::FailNthCall(1);
  EXPECT_EQ(VO_ResizeMemory(block, 1, 4000), nullptr);
  ExpectPattern(block, 40);
  EXPECT_EQ(NewBlocks(), 1u);
  VO_FreeMemory(block);
}

// Null here means the block is gone, so the caller must not free it again.
TEST_F(MemoryTest, ResizeToZeroFreesWithoutError) {
  EXPECT_EQ(VO_ResizeMemory(VO_AllocMemory(64), 1, 0), nullptr);
  EXPECT_EQ(VO_ReallocBlock(VO_AllocMemory(64), 1, 0), nullptr);
  EXPECT_EQ(NewBlocks(), 0u);
  ExpectErrors(GL_NO_ERROR, GL_NO_ERROR);
}

TEST_F(MemoryTest, RecordErrorKeepsTheFirstAndReplacesTheCallWord) {
  VO_RecordError(GL_INVALID_VALUE);
  VO_RecordError(GL_INVALID_OPERATION);
  ExpectErrors(GL_INVALID_VALUE, GL_INVALID_OPERATION);
  VO_RecordFirstError(GL_STACK_OVERFLOW);
  ExpectErrors(GL_INVALID_VALUE, GL_INVALID_OPERATION);
  vo_liveState.errorCode = GL_NO_ERROR;
  // With the first word cleared, the underflow is stored there, while the call word still holds
  // the invalid operation from the second call: this routine never touches it.
  VO_RecordFirstError(GL_STACK_UNDERFLOW);
  ExpectErrors(GL_STACK_UNDERFLOW, GL_INVALID_OPERATION);
}

}  // namespace
