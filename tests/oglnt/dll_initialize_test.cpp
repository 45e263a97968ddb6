// DllInitialize through the loader and the real library: what each reason does, and that
// every way an attach can fail leaves no record, no DC, no heap block and no open channel.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "gl_loader.h"
#include "support/board_world.h"
#include "thread_info.h"

namespace {

using core_test::Board;
using core_test::ChannelOpen;
using core_test::EscapeCount;
using core_test::EscapesOf;
using core_test::HandleWord;

// Loads the real library for each case and reads its effects from three sides: the calling
// thread's slot, the board's log of escapes, and the counts of new DCs and heap blocks.
class DllInitializeTest : public core_test::BoardWorld {
 protected:
  // The returned object owns the loaded library, so destroying it triggers the process detach. The
  // error text is kept in loadError for the assertion messages.
  std::unique_ptr<platform::GlDriver> Load() {
    std::string error;
    auto driver = platform::GlDriver::Load(TARVEL_DRIVER_PATH, &error);
    loadError = error;
    return driver;
  }
  static PFN_DllInitialize Entry(const platform::GlDriver& driver) {
    return reinterpret_cast<PFN_DllInitialize>(driver.Symbol("DllInitialize"));
  }
  // The slot belongs to the calling thread, so the result depends on where this is called: inside
  // a RunOnThread body it gives that thread's record, elsewhere the test thread's.
  static const VO_ThreadInfo* Record() {
    return static_cast<const VO_ThreadInfo*>(platform::GetGlClientSlot());
  }
  // Starts the case again from an empty board and fresh baselines.
  void Restart() {
    TearDown();
    SetUp();
  }

  std::string loadError;
};

// The zero-filled open-channel packet: nothing but the sub-command.
void ExpectOpenPacket(const board::EscapeRecord& open) {
  EXPECT_EQ(open.mode, VO_ESC_MODE_NONE);
  EXPECT_EQ(open.cbIn, 20);
  EXPECT_EQ(open.cbOut, 44);
  std::vector<uint8_t> expected(20, 0);
  expected[0] = VO_ESC_OPEN_CHANNEL;
  // Comparing whole vectors checks the length of 20 as well as the bytes, so a stray value in any
  // of the 19 bytes after the sub-command fails.
  EXPECT_EQ(open.packet, expected);
}

void ExpectClosePacket(const board::EscapeRecord& close, uint32_t hdc, uint32_t channel) {
  EXPECT_EQ(close.hdc, hdc);
  EXPECT_EQ(close.role, board::DcRole::Private);
  EXPECT_EQ(close.mode, VO_ESC_MODE_NONE);
  EXPECT_EQ(close.cbOut, 0);
  // A positive result means that the board accepted the close; otherwise its reason for refusing
  // is printed.
  EXPECT_GT(close.result, 0) << close.refusal;
  // Value initialisation zeroes the fields not set below, so the byte comparison also requires
  // them to be zero in the packet sent.
  auto expected = VO_CloseChannelPacket{};
  expected.header.command = VO_ESC_CLOSE_CHANNEL;
  expected.channel = channel;
  EXPECT_EQ(close.As<VO_CloseChannelPacket>().channel, channel);
  EXPECT_EQ(std::memcmp(close.packet.data(), &expected, sizeof expected), 0);
  ASSERT_EQ(close.packet.size(), sizeof expected);
}

TEST_F(DllInitializeTest, ProcessAttachAndDetachOpenAndCloseTheLoadingThreadsChannel) {
  auto driver = Load();
  ASSERT_NE(driver, nullptr) << loadError;

  const auto opens = EscapesOf(VO_ESC_OPEN_CHANNEL);
  ASSERT_EQ(opens.size(), 1u);
  ExpectOpenPacket(opens[0]);
  const VO_ThreadInfo* record = Record();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->currentContext, nullptr);
  EXPECT_EQ(record->currentDc, nullptr);
  // The DC kept in the record must be the very one on which the channel was opened, since the
  // close is later expected on it too.
  EXPECT_EQ(HandleWord(record->privateDc), opens[0].hdc);
  platform::DcInfo dc{};
  ASSERT_TRUE(platform::QueryDc(record->privateDc, &dc));
  EXPECT_EQ(dc.kind, platform::DcKind::Display);
  EXPECT_EQ(NewDcs(), 1);

  // The channel record is the display driver's reply, word for word.
  ASSERT_NE(record->channel, nullptr);
  // Copied by value because the detach frees the channel block, while the handle is still needed
  // afterwards to check the close.
  const VO_ChannelInfo channel = *record->channel;
  const board::Channel* boardChannel = Board().FindChannel(channel.channel);
  ASSERT_NE(boardChannel, nullptr);
  EXPECT_TRUE(boardChannel->open);
  EXPECT_EQ(channel.bufferA, boardChannel->bufferA);
  EXPECT_EQ(channel.bufferB, boardChannel->bufferB);
  EXPECT_EQ(channel.bufferSize, boardChannel->bufferSize);
  EXPECT_EQ(channel.sharedInfo, boardChannel->sharedInfo);
  EXPECT_EQ(channel.aperture, Board().config().aperture);

  // Taken while the library is still loaded, as the base for the count after the detach.
  const uint32_t blocksLoaded = NewBlocks();
  const uint32_t privateDc = opens[0].hdc;
  // Unloads the library on this thread, which runs the process detach.
  driver.reset();

  const auto closes = EscapesOf(VO_ESC_CLOSE_CHANNEL);
  ASSERT_EQ(closes.size(), 1u);
  ExpectClosePacket(closes[0], privateDc, channel.channel);
  EXPECT_FALSE(ChannelOpen(channel.channel));
  EXPECT_EQ(platform::GetGlClientSlot(), nullptr);
  EXPECT_EQ(NewDcs(), 0);
  // The record and the channel block are freed; what the process made once stays with it.
  EXPECT_EQ(NewBlocks(), blocksLoaded - 2);
}

TEST_F(DllInitializeTest, ThreadAttachAndDetachBracketEachThreadWithItsOwnChannel) {
  auto driver = Load();
  ASSERT_NE(driver, nullptr) << loadError;
  const VO_ThreadInfo* mainRecord = Record();
  const uint32_t blocksBefore = NewBlocks();

  DWORD thread = 0;
  // The record is freed when the thread detaches, so the body copies what the later checks need.
  // Afterwards threadRecord is only compared as an address, not read through.
  VO_ThreadInfo seen{};
  const VO_ThreadInfo* threadRecord = nullptr;
  uint32_t handle = 0;
  ASSERT_TRUE(driver->RunOnThread([&] {
    thread = GetCurrentThreadId();
    threadRecord = Record();
    // Leaves the body before a null record is read; the assertion after the thread has ended
    // reports the failure.
    if (threadRecord == nullptr) return;
    seen = *threadRecord;
    handle = threadRecord->channel->channel;
    EXPECT_TRUE(ChannelOpen(handle));
  }));
  ASSERT_NE(threadRecord, nullptr);
  EXPECT_NE(threadRecord, mainRecord);
  EXPECT_NE(seen.privateDc, mainRecord->privateDc);
  EXPECT_NE(handle, mainRecord->channel->channel);

  const auto opens = EscapesOf(VO_ESC_OPEN_CHANNEL);
  // The first open belongs to the loading thread and the second to the new one. Only one close is
  // expected below, because the loading thread's channel stays open.
  ASSERT_EQ(opens.size(), 2u);
  EXPECT_EQ(opens[1].thread, thread);
  EXPECT_EQ(opens[1].hdc, HandleWord(seen.privateDc));
  ExpectOpenPacket(opens[1]);
  const auto closes = EscapesOf(VO_ESC_CLOSE_CHANNEL);
  ASSERT_EQ(closes.size(), 1u);
  EXPECT_EQ(closes[0].thread, thread);
  ExpectClosePacket(closes[0], HandleWord(seen.privateDc), handle);
  EXPECT_FALSE(ChannelOpen(handle));
  EXPECT_TRUE(ChannelOpen(mainRecord->channel->channel));

  // Back to the count from before the thread, so its attach and detach balance on the heap.
  EXPECT_EQ(NewBlocks(), blocksBefore);
  EXPECT_EQ(NewDcs(), 1);  // the loading thread's private DC
}

TEST_F(DllInitializeTest, ReasonsAboveThreeAreRefusedWithoutEffect) {
  auto driver = Load();
  ASSERT_NE(driver, nullptr) << loadError;
  const PFN_DllInitialize entry = Entry(*driver);
  ASSERT_NE(entry, nullptr);
  // The baselines are taken after the load, so that they include the successful process attach and
  // show only what the refused calls add.
  const void* record = platform::GetGlClientSlot();
  const size_t escapes = EscapeCount();
  const uint32_t blocks = NewBlocks();
  // Windows defines the reasons 0 to 3. The value 4 is the first past them, and 0xFFFFFFFF would
  // read as -1 and slip under the limit if the comparison were signed.
  for (DWORD reason : {4u, 5u, 0x100u, 0xFFFFFFFFu}) {
    EXPECT_FALSE(entry(nullptr, reason, nullptr)) << reason;
  }
  EXPECT_EQ(platform::GetGlClientSlot(), record);
  EXPECT_EQ(EscapeCount(), escapes);
  EXPECT_EQ(NewBlocks(), blocks);
  EXPECT_EQ(NewDcs(), 1);
}

TEST_F(DllInitializeTest, DetachOfAThreadWithoutARecordDoesNothing) {
  auto driver = Load();
  ASSERT_NE(driver, nullptr) << loadError;
  const PFN_DllInitialize entry = Entry(*driver);
  const size_t escapes = EscapeCount();
  const uint32_t blocks = NewBlocks();
  BOOL threadDetach = FALSE, processDetach = FALSE;
  // A plain std::thread is used in place of RunOnThread because that one attaches the thread
  // first, which would give it a record.
  std::thread([&] {
    threadDetach = entry(nullptr, DLL_THREAD_DETACH, nullptr);
    processDetach = entry(nullptr, DLL_PROCESS_DETACH, nullptr);
  }).join();
  EXPECT_TRUE(threadDetach);
  EXPECT_TRUE(processDetach);
  EXPECT_EQ(EscapeCount(), escapes);
  EXPECT_EQ(NewBlocks(), blocks);
  // The one DC left is the loading thread's: a process detach from a thread without a record must
  // not release what another thread holds.
  EXPECT_EQ(NewDcs(), 1);
}

struct AttachFailure {
  const char* name;
  // Called just before the attach that is to fail. The patched replies change one word each:
  // 0x90000002 and 0x90000001 are not multiples of 4, 0x80000000 is negative as a signed 32-bit
  // size, and a buffer longer than 4096 bytes at 0xFFFFF000 would run past the end of 32-bit
  // addresses.
  std::function<void()> arm;
};

// Ways an attach fails after the DLL is loaded: the DC, either allocation, the display
// driver's answer, or a channel the driver cannot use.
const AttachFailure kAttachFailures[] = {
    {"no display DC", [] { platform::FailNthCreateDc(1); }},
    {"no record", [] { platform::heap::FailNthCall(1); }},
    {"no channel block", [] { platform::heap::FailNthCall(2); }},
    {"channel refused", [] { Board().ForceResult(VO_ESC_OPEN_CHANNEL, 0); }},
    {"channel escape failed", [] { Board().ForceResult(VO_ESC_OPEN_CHANNEL, -1); }},
    {"buffer B not word aligned",
     [] { Board().PatchReply(VO_ESC_OPEN_CHANNEL, offsetof(VO_ChannelInfo, bufferB), 0x90000002); }},
    {"buffers below the batch limits",
     [] { Board().PatchReply(VO_ESC_OPEN_CHANNEL, offsetof(VO_ChannelInfo, bufferSize), 4092); }},
    {"buffer size beyond the signed limits",
     [] { Board().PatchReply(VO_ESC_OPEN_CHANNEL, offsetof(VO_ChannelInfo, bufferSize), 0x80000000); }},
    {"buffer A null",
     [] { Board().PatchReply(VO_ESC_OPEN_CHANNEL, offsetof(VO_ChannelInfo, bufferA), 0); }},
    {"buffer B wrapping the address space",
     [] { Board().PatchReply(VO_ESC_OPEN_CHANNEL, offsetof(VO_ChannelInfo, bufferB), 0xFFFFF000); }},
    {"shared block null",
     [] { Board().PatchReply(VO_ESC_OPEN_CHANNEL, offsetof(VO_ChannelInfo, sharedInfo), 0); }},
    {"shared block not word aligned",
     [] { Board().PatchReply(VO_ESC_OPEN_CHANNEL, offsetof(VO_ChannelInfo, sharedInfo), 0x90000001); }},
};

TEST_F(DllInitializeTest, AFailedProcessAttachFailsTheLoadAndLeavesNothing) {
  for (const AttachFailure& failure : kAttachFailures) {
    SCOPED_TRACE(failure.name);
    Restart();
    // Armed after the restart, so that the failure strikes the load and not the fixture's own
    // setup.
    failure.arm();
    EXPECT_EQ(Load(), nullptr);
    ExpectNothingLeft();
    EXPECT_FALSE(ChannelOpen(1));  // the first channel after a reset
  }
}

TEST_F(DllInitializeTest, AFailedThreadAttachLeavesTheThreadWithoutAnything) {
  for (const AttachFailure& failure : kAttachFailures) {
    SCOPED_TRACE(failure.name);
    Restart();
    // The process attach must succeed first; the failure is armed after it and so meets the
    // thread's attach instead.
    auto driver = Load();
    ASSERT_NE(driver, nullptr) << loadError;
    const uint32_t blocks = NewBlocks();
    failure.arm();
    // Starts as a non-null address, so finding null afterwards proves both that the body ran and
    // that it saw an empty slot.
    const void* slotInBody = &blocks;
    EXPECT_FALSE(driver->RunOnThread([&] { slotInBody = platform::GetGlClientSlot(); }));
    EXPECT_EQ(slotInBody, nullptr);
    EXPECT_EQ(NewBlocks(), blocks);
    EXPECT_EQ(NewDcs(), 1);
    EXPECT_FALSE(ChannelOpen(2));  // the harness thread's channel
    EXPECT_TRUE(ChannelOpen(1));
  }
}

// Each heap call of the process attach can fail; each failure refuses the load and gives
// everything back, the channel included.
TEST_F(DllInitializeTest, EveryAllocationOfTheProcessAttachCanFailCleanly) {
  uint32_t failing = 0;
  // Fails the first heap call, then the second, and so on until a load succeeds because the
  // failing call lies beyond the last one made. With five calls, rounds 1 to 5 would fail and
  // round 6 would end the loop. The bound of 64 stops it if no load ever succeeds.
  for (uint32_t n = 1; n < 64; ++n) {
    SCOPED_TRACE(n);
    Restart();
    platform::heap::FailNthCall(n);
    auto driver = Load();
    if (driver != nullptr) break;
    ++failing;
    ExpectNothingLeft();
    EXPECT_FALSE(ChannelOpen(1));
  }
  // At least the record and the channel block.
  EXPECT_GE(failing, 2u);
}

}  // namespace
