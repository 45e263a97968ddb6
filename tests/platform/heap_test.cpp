// The local heap: Win32 block semantics, accounting and failure injection.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "kernel32.h"

namespace {

// Live counts are compared with those taken at the start of each test, so blocks that already
// exist do not matter. Injected failures outlast a test unless TearDown clears them, and would
// then hit allocations in the next one.
class HeapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    blocks0 = platform::heap::LiveBlocks();
    bytes0 = platform::heap::LiveBytes();
  }
  void TearDown() override { platform::heap::ResetFailures(); }

  void ExpectLive(uint32_t blocks, uint32_t bytes) {
    EXPECT_EQ(platform::heap::LiveBlocks(), blocks0 + blocks);
    EXPECT_EQ(platform::heap::LiveBytes(), bytes0 + bytes);
  }

  static char* Filled(uint32_t bytes) {
    auto* block = static_cast<char*>(LocalAlloc(LMEM_FIXED, bytes));
    // Starting at 1 keeps the bytes of these short blocks from being zero, so a block that was
    // cleared instead of copied is noticed.
    for (uint32_t i = 0; i < bytes; ++i) block[i] = static_cast<char>(i + 1);
    return block;
  }
  static void ExpectPattern(const char* block, uint32_t bytes) {
    for (uint32_t i = 0; i < bytes; ++i) ASSERT_EQ(block[i], static_cast<char>(i + 1)) << i;
  }

  uint32_t blocks0 = 0, bytes0 = 0;
};

TEST_F(HeapTest, ZeroInitAndAccountingFollowEveryBlock) {
  auto* a = static_cast<uint8_t*>(LocalAlloc(LPTR, 44));
  auto* b = LocalAlloc(LMEM_FIXED, 100);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  for (int i = 0; i < 44; ++i) EXPECT_EQ(a[i], 0) << i;
  // Accounting uses the requested sizes without rounding: 44 + 100 = 144.
  ExpectLive(2, 144);
  EXPECT_EQ(LocalFree(a), nullptr);
  ExpectLive(1, 100);
  EXPECT_EQ(LocalFree(b), nullptr);
  ExpectLive(0, 0);
}

TEST_F(HeapTest, MoveableReAllocKeepsContentsUpToTheSmallerSize) {
  char* block = Filled(64);
  // Bytes 0 to 63 are carried over, and the zero flag applies only to the added bytes 64 to 199.
  auto* grown = static_cast<char*>(LocalReAlloc(block, 200, LMEM_MOVEABLE | LMEM_ZEROINIT));
  ASSERT_NE(grown, nullptr);
  ExpectPattern(grown, 64);
  for (int i = 64; i < 200; ++i) EXPECT_EQ(grown[i], 0) << i;
  ExpectLive(1, 200);

  auto* shrunk = static_cast<char*>(LocalReAlloc(grown, 10, LMEM_MOVEABLE));
  ASSERT_NE(shrunk, nullptr);
  ExpectPattern(shrunk, 10);
  ExpectLive(1, 10);
  // Only the newest address is a live block.
  EXPECT_EQ(LocalFree(block), block);
  EXPECT_EQ(LocalFree(shrunk), nullptr);
  ExpectLive(0, 0);
}

TEST_F(HeapTest, FixedReAllocShrinksInPlaceAndCannotGrow) {
  char* block = Filled(64);
  EXPECT_EQ(LocalReAlloc(block, 32, LMEM_FIXED), block);
  ExpectLive(1, 32);
  SetLastError(0);
  // The block once held 64 bytes, but the limit is its current size of 32, so even 33 is refused.
  // The failure leaves contents and accounting as they were.
  EXPECT_EQ(LocalReAlloc(block, 33, LMEM_FIXED), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
  ExpectPattern(block, 32);
  ExpectLive(1, 32);
  LocalFree(block);
}

TEST_F(HeapTest, NthCallFailsOnceAndFailedReAllocKeepsTheOldBlock) {
  char* block = Filled(16);
  // Counting starts here, so the block above is not included: the allocation of 8 is call 1, the
  // reallocation is call 2 and fails, and the next allocation succeeds again.
  platform::heap::FailNthCall(2);
  void* first = LocalAlloc(LMEM_FIXED, 8);
  EXPECT_NE(first, nullptr);
  SetLastError(0);
  EXPECT_EQ(LocalReAlloc(block, 400, LMEM_MOVEABLE), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
  ExpectPattern(block, 16);
  // The old 16-byte block and the new 8-byte one: 24 bytes in two blocks.
  ExpectLive(2, 24);
  void* third = LocalAlloc(LMEM_FIXED, 8);
  EXPECT_NE(third, nullptr);
  LocalFree(first);
  LocalFree(third);
  EXPECT_EQ(LocalFree(block), nullptr);
  ExpectLive(0, 0);
}

TEST_F(HeapTest, CallsAboveTheLimitFailUntilReset) {
  platform::heap::FailAbove(100);
  // The limit is inclusive and looks at the size of each request, not at the total: 100 passes and
  // 101 fails for plain, zeroed and resized blocks alike.
  void* fits = LocalAlloc(LMEM_FIXED, 100);
  EXPECT_NE(fits, nullptr);
  EXPECT_EQ(LocalAlloc(LMEM_FIXED, 101), nullptr);
  EXPECT_EQ(LocalAlloc(LPTR, 101), nullptr);
  EXPECT_EQ(LocalReAlloc(fits, 101, LMEM_MOVEABLE), nullptr);
  ExpectLive(1, 100);
  platform::heap::ResetFailures();
  void* big = LocalAlloc(LMEM_FIXED, 101);
  EXPECT_NE(big, nullptr);
  LocalFree(big);
  LocalFree(fits);
}

TEST_F(HeapTest, UnknownBlocksAreRefused) {
  int local = 0;
  void* block = LocalAlloc(LMEM_FIXED, 8);
  LocalFree(block);
  // One address was never allocated and the other has already been freed. LocalFree reports
  // failure by returning its argument, so success is the null result.
  for (void* stray : {static_cast<void*>(&local), block}) {
    SetLastError(0);
    EXPECT_EQ(LocalFree(stray), stray);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(LocalReAlloc(stray, 16, LMEM_MOVEABLE), nullptr);
  }
  ExpectLive(0, 0);
}

TEST_F(HeapTest, MoveableAllocationIsRefused) {
  SetLastError(0);
  EXPECT_EQ(LocalAlloc(LMEM_MOVEABLE, 8), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  ExpectLive(0, 0);
}

TEST_F(HeapTest, ConcurrentThreadsKeepTheAccountingExact) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([] {
      std::vector<void*> blocks;
      for (int i = 0; i < 2000; ++i) {
        blocks.push_back(LocalAlloc(LMEM_FIXED, 16));
        // Every third block is resized, 667 per thread, which mixes all three operations under
        // contention.
        if (i % 3 == 0) blocks.back() = LocalReAlloc(blocks.back(), 48, LMEM_MOVEABLE);
      }
      for (void* block : blocks) LocalFree(block);
    });
  for (auto& thread : threads) thread.join();
  // The counts return to the baseline only if no update from any of the four threads was lost.
  ExpectLive(0, 0);
}

}  // namespace
