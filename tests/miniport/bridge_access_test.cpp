// Opening and closing bridge access: the order of the configuration and bridge register writes,
// the state each leaves, and the id each short write is reported under.
#include <gtest/gtest.h>

#include "miniport/event_ids.h"
#include "support/extension_fixture.h"

namespace {

using board::BusAccess;
using board::BusAccessKind;
using miniport_test::ExtensionFixture;

// One effective step: a configuration write (function, offset) or a bridge register write.
struct Step {
  // When set, function and where name a configuration register. When clear, where is an offset
  // into the window and function stays 0.
  bool config;
  uint32_t function;
  uint32_t where;
  uint32_t value;
  bool operator==(const Step&) const = default;
};

// Used by the failure messages. The step {true, 3, 0x04, 0} prints as "config f3 0x4 <- 0x0".
std::ostream& operator<<(std::ostream& os, const Step& s) {
  return os << (s.config ? "config f" : "window ") << s.function << " 0x" << std::hex << s.where
            << " <- 0x" << s.value;
}

// Reduces the host's log to its writes, in order. Reads are dropped, and a memory write's bus
// address becomes a window offset by taking off the window's base, so expectations don't depend on
// where the board is mapped.
std::vector<Step> Steps(ExtensionFixture& f) {
  std::vector<Step> steps;
  const uint64_t base = f.machine().board()->WindowBusBase();
  for (const BusAccess& a : f.host().Log()) {
    if (a.kind == BusAccessKind::ConfigWrite) steps.push_back({true, a.function, a.address, a.value});
    if (a.kind == BusAccessKind::MemoryWrite) {
      steps.push_back({false, 0, static_cast<uint32_t>(a.address - base), a.value});
    }
  }
  return steps;
}

// Starts each test with the board found and mapped, and with the log emptied of the accesses that
// took.
class BridgeAccessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(f_.FindAndMap());
    f_.host().ClearLog();
  }
  ExtensionFixture f_{"pemto1_12chip"};
};

TEST_F(BridgeAccessTest, OpenThenCloseRunTheirStepsInOrder) {
  board::MiniportBoard& b = *f_.machine().board();
  ASSERT_TRUE(SetBridgeAccess(f_.ext(), TRUE));
  EXPECT_TRUE(b.ChipAccessOpen());
  // Function 3's command register is cleared before the access byte at 0x40 is set. Function 0
  // then gets 6, the PCI memory and bus master bits, and function 4 gets 2, memory alone, before
  // the last write to the window.
  const std::vector<Step> open = {
      {true, 3, 0x04, 0},      {true, 0, 0x40, 1}, {true, 0, 0x04, 6},
      {false, 0, 0x30, 0x4},  // the pending status read back, which clears it
      {true, 4, 0x04, 2},      {false, 0, 0x28, 1},
  };
  EXPECT_EQ(Steps(f_), open);
  EXPECT_EQ(b.Peek(0x30), 0u);

  f_.host().ClearLog();
  ASSERT_TRUE(SetBridgeAccess(f_.ext(), FALSE));
  EXPECT_FALSE(b.ChipAccessOpen());
  // Not an exact mirror of the open: function 0 drops from 6 to 2, keeping memory decoding, before
  // function 4 is turned off. Function 3 gets its 7 back last, after the access byte is cleared.
  const std::vector<Step> close = {
      {false, 0, 0x28, 0}, {true, 0, 0x04, 0x0002}, {true, 4, 0x04, 0},
      {true, 0, 0x40, 0},  {true, 3, 0x04, 0x0007},
  };
  EXPECT_EQ(Steps(f_), close);
  EXPECT_EQ(b.Bridge().Command(), 0x0002);
  EXPECT_EQ(b.Third()->Command(), 0x0007);
  EXPECT_EQ(b.Chip()->Command(), 0);
  EXPECT_EQ(b.Peek(0x28), 0u);
}

TEST_F(BridgeAccessTest, NoPendingStatusIsNotWrittenBack) {
  ASSERT_TRUE(SetBridgeAccess(f_.ext(), TRUE));
  ASSERT_TRUE(SetBridgeAccess(f_.ext(), FALSE));
  f_.host().ClearLog();
  ASSERT_TRUE(SetBridgeAccess(f_.ext(), TRUE));  // the status was cleared by the first open
  for (const Step& s : Steps(f_)) EXPECT_FALSE(!s.config && s.where == 0x30) << s;
}

// A configuration write routine that moves nothing on its nth call.
ULONG g_writes = 0;
// Counts from 1, because the counter is raised before it is compared.
ULONG g_failAt = 0;
PVIDEO_BUS_DATA_ROUTINE g_realWrite = nullptr;

// Takes the place of the extension's setConfigData. That is a plain function pointer which can
// carry no state, so the counter and the real routine are kept in globals.
ULONG APIENTRY ShortOnNthWrite(PVOID ext, BUS_DATA_TYPE type, ULONG slot, PVOID buffer, ULONG offset,
                               ULONG length) {
  if (++g_writes == g_failAt) return 0;
  return g_realWrite(ext, type, slot, buffer, offset, length);
}

// Which sequence to run, which of its configuration writes moves nothing, and the event id
// expected. Window writes don't pass through the routine and aren't counted: the open's fourth
// write is function 4's command, although it is the fifth step in the list above.
struct ShortWrite {
  BOOLEAN open;
  ULONG failAt;
  ULONG id;
};

void PrintTo(const ShortWrite& s, std::ostream* os) {
  *os << (s.open ? "open" : "close") << " write " << s.failAt;
}

class BridgeAccessShortWriteTest : public ::testing::TestWithParam<ShortWrite> {};

TEST_P(BridgeAccessShortWriteTest, IsLoggedUnderItsIdAndEndsTheSequence) {
  ExtensionFixture f("pemto1_12chip");
  ASSERT_TRUE(f.FindAndMap());
  if (!GetParam().open) {
    // A close needs an open bridge. This runs before the routine is replaced, so its writes are
    // not counted.
    ASSERT_TRUE(SetBridgeAccess(f.ext(), TRUE));
  }
  // Saved before the replacement, or ShortOnNthWrite would end up calling itself.
  g_realWrite = f.ext()->setConfigData;
  f.ext()->setConfigData = ShortOnNthWrite;
  g_writes = 0;
  g_failAt = GetParam().failAt;
  // The error log is not tied to this fixture and may hold entries of earlier cases, so the test
  // looks at its growth.
  const size_t logged = platform::videoport::ErrorLog().size();

  EXPECT_FALSE(SetBridgeAccess(f.ext(), GetParam().open));
  // Equal counts mean that the failed write was the last one tried: with failAt 2, writes 3 and 4
  // never happen.
  EXPECT_EQ(g_writes, GetParam().failAt) << "writes went on after the short one";
  const auto log = platform::videoport::ErrorLog();
  ASSERT_EQ(log.size(), logged + 1);
  EXPECT_EQ(log.back().uniqueId, GetParam().id);
  EXPECT_EQ(log.back().errorCode, static_cast<VP_STATUS>(ERROR_DEV_NOT_EXIST));
  EXPECT_FALSE(log.back().withPacket);
}

INSTANTIATE_TEST_SUITE_P(, BridgeAccessShortWriteTest,
                         ::testing::Values(ShortWrite{TRUE, 1, EventOpenFunc3CommandFailed},
                                           ShortWrite{TRUE, 2, EventOpenAccessByteFailed},
                                           ShortWrite{TRUE, 3, EventOpenFunc0CommandFailed},
                                           ShortWrite{TRUE, 4, EventOpenFunc4CommandFailed},
                                           ShortWrite{FALSE, 1, EventCloseFunc0CommandFailed},
                                           ShortWrite{FALSE, 2, EventCloseFunc4CommandFailed},
                                           ShortWrite{FALSE, 3, EventCloseAccessByteFailed},
                                           ShortWrite{FALSE, 4, EventCloseFunc3CommandFailed}));

// With no bridge both calls report success, so a caller needs no case of its own for such a board.
TEST(BridgeAccessWithoutBridgeTest, TouchesNothing) {
  ExtensionFixture f("chip_alone");
  f.MapPorts();
  EXPECT_TRUE(SetBridgeAccess(f.ext(), TRUE));
  EXPECT_TRUE(SetBridgeAccess(f.ext(), FALSE));
  EXPECT_TRUE(f.host().Log().empty());
}

}  // namespace
