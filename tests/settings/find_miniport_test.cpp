// Discovery of the board among the display devices, and the page AddPages adds for it.
#include <gtest/gtest.h>

#include "kernel32.h"
#include "support/page_fixture.h"

namespace {

using settings_test::AttachBoardDisplay;
using settings_test::AttachForeignDisplay;
using settings_test::DisplayName;
using settings_test::PageTest;

// AddPages with the output it printed.
struct Added {
  // Holds S_OK when a page was added, and E_FAIL when no board was accepted.
  HRESULT result;
  // The search reports its progress on standard output, so this text reveals which displays it
  // opened and closed, and in what order.
  std::string output;
};

// Starts with no display attached, so each test decides what the search can find.
class DiscoveryTest : public PageTest {
 protected:
  // The base setup has to run first because it attaches the board as display 1. Detaching before
  // it would leave that board in place and the search would succeed in every test.
  void SetUp() override {
    PageTest::SetUp();
    platform::devices::Detach(DisplayName(1));
  }
  Added Add() {
    ::testing::internal::CaptureStdout();
    // The result is stored first so that the capture is always ended in the next statement. A
    // capture left open would break the next one.
    const HRESULT result = AddPages();
    return {result, ::testing::internal::GetCapturedStdout()};
  }
};

TEST_F(DiscoveryTest, NothingAnsweringTriesEveryNameDownwardsAndAddsNoPage) {
  const Added added = Add();
  EXPECT_EQ(added.result, E_FAIL);
  EXPECT_EQ(added.output, "");
  const auto attempts = platform::devices::OpenAttempts();
  // Names run from 100 down to 0, which makes 101 attempts: index 0 is Display100 and index 100 is
  // Display0. The size is asserted because the loop indexes the list.
  ASSERT_EQ(attempts.size(), 101u);
  for (int i = 0; i <= 100; ++i) {
    EXPECT_EQ(attempts[i].name, DisplayName(100 - i));
    EXPECT_FALSE(attempts[i].opened);
  }
  // A failed search must leave neither a page nor an open registry key behind.
  EXPECT_EQ(platform::shell::LivePages(), 0u);
  EXPECT_EQ(platform::registry::OpenKeys(), 0u);
}

TEST_F(DiscoveryTest, ForeignDisplaysAreOpenedClosedAndSkipped) {
  AttachForeignDisplay(0);
  AttachForeignDisplay(7);
  // The displays are attached out of order on purpose, since the search goes by number: 7 is
  // opened and rejected, then 3 is accepted.
  AttachBoardDisplay(3, board);
  const Added added = Add();
  EXPECT_EQ(added.result, S_OK);
  EXPECT_EQ(added.output,
            "Opened \\\\.\\Display7\nClosed \\\\.\\Display7\n"
            "Opened \\\\.\\Display3\nFound miniport driver: \\\\.\\Display3\n");
  // The search stops at the board: Display 0 is never tried.
  EXPECT_EQ(platform::devices::OpenAttempts().back().name, DisplayName(3));
  // No closing line is printed for the board, yet its handle must be closed as well once its
  // record has been read.
  EXPECT_EQ(platform::devices::OpenHandles(), 0u);
  EXPECT_EQ(sheet->pages().size(), 1u);
}

TEST_F(DiscoveryTest, WithTheBoardRemovedOnlyForeignDisplaysRemain) {
  AttachForeignDisplay(0);
  AttachForeignDisplay(7);
  const Added added = Add();
  EXPECT_EQ(added.result, E_FAIL);
  // Without a board the search carries on past both foreign displays, closing each before it goes
  // on to the next.
  EXPECT_EQ(added.output,
            "Opened \\\\.\\Display7\nClosed \\\\.\\Display7\nOpened \\\\.\\Display0\nClosed \\\\.\\Display0\n");
  EXPECT_EQ(platform::devices::OpenHandles(), 0u);
  EXPECT_EQ(platform::shell::LivePages(), 0u);
}

// One answer to the board-configuration query: the ids and version placed in the record, the
// number of bytes the device claims to have returned, and whether the board should be accepted.
struct ReplyCase {
  const char* what;
  uint32_t chipVendor, chipDevice, bridgeVendor, bridgeDevice, version;
  DWORD returned;
  bool found;
  friend void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.what; }
};

class ReplyTest : public DiscoveryTest, public ::testing::WithParamInterface<ReplyCase> {};

// Only a whole record of this version naming the board's bridge or chip is the board's.
TEST_P(ReplyTest, OnlyAWholeRecordNamingTheBoardIsAccepted) {
  const ReplyCase& c = GetParam();
  // Starts from the fixture's valid record and replaces just the fields under test, so a rejection
  // can be blamed on them.
  BoardConfig reply = board;
  reply.chipVendorId = c.chipVendor;
  reply.chipDeviceId = c.chipDevice;
  reply.bridgeVendorId = c.bridgeVendor;
  reply.bridgeDeviceId = c.bridgeDevice;
  reply.version = c.version;
  AttachBoardDisplay(5, reply, c.returned);
  EXPECT_EQ(Add().result, c.found ? S_OK : E_FAIL);
}

// Either id pair is enough, but each must match as a pair in its own fields. In
// bridge_device_of_chip the bridge fields carry the chip's device id 0x0300 and the chip's vendor
// is wrong, so neither pair matches. A reply of 35 bytes is one short of the whole record of 36
// and is refused although its ids are right.
INSTANTIATE_TEST_SUITE_P(
    Replies, ReplyTest,
    ::testing::Values(ReplyCase{"both", 0x10BA, 0x0300, 0x10BA, 0x0301, 2, 36, true},
                      ReplyCase{"bridge_only", 0, 0, 0x10BA, 0x0301, 2, 36, true},
                      ReplyCase{"chip_only", 0x10BA, 0x0300, 0x1234, 0x0301, 2, 36, true},
                      ReplyCase{"bridge_device_of_chip", 0x1234, 0x0300, 0x10BA, 0x0300, 2, 36, false},
                      ReplyCase{"foreign_ids", 0x1002, 0x0300, 0x1002, 0x0301, 2, 36, false},
                      ReplyCase{"short_reply", 0x10BA, 0x0300, 0x10BA, 0x0301, 2, 35, false},
                      ReplyCase{"empty_reply", 0x10BA, 0x0300, 0x10BA, 0x0301, 2, 0, false},
                      ReplyCase{"other_version", 0x10BA, 0x0300, 0x10BA, 0x0301, 1, 36, false}),
    [](const auto& info) { return std::string(info.param.what); });

// The low byte of the revision decides: 0x06800001 and 0x06800101 both end in 01 and get the
// first-bridge template, while endings 02 and 00 get the other one.
TEST_F(PageTest, TheBridgeRevisionChoosesTheTemplate) {
  for (const auto& [revision, dialog] : {std::pair{0x06800001u, IDD_SETTINGS_FIRST_BRIDGE},
                                         std::pair{0x06800002u, IDD_SETTINGS},
                                         std::pair{0x06800101u, IDD_SETTINGS_FIRST_BRIDGE},
                                         std::pair{0x06800000u, IDD_SETTINGS}}) {
    board.bridgeRevision = revision;
    AttachBoardDisplay(1, board);
    ASSERT_EQ(AddPages(), S_OK);
    // The pages pile up on one sheet as the loop runs, so the newest is the last.
    const PROPSHEETPAGEA* page = platform::shell::PageRecord(sheet->pages().back());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->dwSize, 40u);
    // The sheet uses the title string below only when this flag is set, so it is tested along with
    // the text.
    EXPECT_EQ(page->dwFlags & PSP_USETITLE, PSP_USETITLE);
    EXPECT_EQ(page->hInstance, module->instance());
    // The template field carries a resource number in place of a string pointer. It is compared as
    // an integer and must not be read as text.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(page->pszTemplate), dialog) << std::hex << revision;
    EXPECT_STREQ(page->pszTitle, "Kavrix (tm) Settings");
    EXPECT_NE(page->pfnDlgProc, nullptr);
  }
}

TEST_F(PageTest, AFailedPageCreationOrARefusedPageLeavesNothingBehind) {
  const uint32_t blocks = platform::heap::LiveBlocks();
  // The two failures hit different stages. Here no page is ever created; in the refusal below a
  // finished page exists and has to be destroyed again, with its key and memory released.
  platform::shell::FailNextPageCreation();
  EXPECT_EQ(AddPages(), E_OUTOFMEMORY);
  sheet->RefuseNextPage();
  EXPECT_EQ(AddPages(), E_FAIL);
  EXPECT_TRUE(sheet->pages().empty());
  EXPECT_EQ(platform::shell::LivePages(), 0u);
  EXPECT_EQ(platform::registry::OpenKeys(), 0u);
  EXPECT_EQ(platform::heap::LiveBlocks(), blocks);
}

TEST_F(PageTest, AKeyThatCannotBeOpenedAddsNoPage) {
  // The board is still attached and can be found, so the failure comes from opening its registry
  // key.
  platform::registry::DeleteKey(miniport_test::DeviceKey());
  EXPECT_EQ(AddPages(), E_FAIL);
  EXPECT_EQ(platform::shell::LivePages(), 0u);
}

}  // namespace
