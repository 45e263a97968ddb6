// Video timing for a mode, as the simulated board records it: the formatter's timing registers,
// the values it derives, swap sync and the RAMDAC's clock and overlay registers, on each RAMDAC
// kind; and the refusals that touch nothing.
#include <gtest/gtest.h>

#include "miniport/modes.h"
#include "support/extension_fixture.h"
#include "support/harness.h"
#include "support/requests.h"
#include "support/writes.h"

namespace {

using miniport_test::SetDisplay;
using miniport_test::SetMode;

using miniport_test::VideoWrites;
using miniport_test::Write;

void AddRamdac(std::vector<Write>& w, uint16_t index, uint8_t value) {
  miniport_test::AppendRamdacRun(w, index, std::span<const uint8_t>(&value, 1));
}

struct Timing {
  uint8_t b[10];
  uint8_t b21, b22, b23, b24;
};

// Records of the timing table: (group 3, 75 Hz) and (group 6, 75 Hz).
constexpr Timing k1024At75 = {{0x9F, 0x7F, 0x82, 0x0E, 0x1E, 0xE7, 0x01, 0x04, 0x00, 0x00}, 0x1B, 0x04, 0x00, 0x01};
constexpr Timing k1280At75 = {{0xCE, 0x9F, 0xA2, 0x14, 0x28, 0x00, 0x01, 0x04, 0x00, 0x0D}, 0x41, 0x06, 0x00, 0x02};

// The whole sequence: ten timing registers, the derived h and v (low, high), swap sync, then the
// RAMDAC's clock select, its three clock registers and the overlay control.
std::vector<Write> TimingWrites(const Timing& t, uint32_t h, uint32_t v, uint32_t swapSync,
                                uint8_t overlay) {
  const uint32_t registers[10] = {0x2000A00, 0x2000A04, 0x2000A10, 0x2000A14, 0x2000A18,
                                  0x2000A1C, 0x2000A40, 0x2000A44, 0x2000A48, 0x2000A78};
  std::vector<Write> w;
  for (int i = 0; i < 10; ++i) w.push_back({registers[i], t.b[i]});
  w.insert(w.end(), {{0x2000ACC, h & 0xFF}, {0x2000AD0, h >> 8}, {0x2000AD4, v & 0xFF}, {0x2000AD8, v >> 8}});
  w.push_back({0x2000AC0, swapSync});
  AddRamdac(w, 0x13, t.b24 == 1 ? 5 : 6);
  AddRamdac(w, 0x11, t.b21);
  AddRamdac(w, 0x10, t.b22);
  AddRamdac(w, 0x12, t.b23);
  AddRamdac(w, 0x21, overlay);
  return w;
}

struct KindCase {
  const char* preset;
  ULONG mask;       // UserConfigurationMask; 0: the default
  ULONG modeIndex;  // an entry with a timing record
  Timing timing;
  uint32_t h, v;    // 4 b0 + 16 - a and 4 b1 - a, a by the formatter
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << c.preset; }

const KindCase kKinds[] = {
    // Pemto 1 (kind 3, a = 5), 12 chips: (32, 1024, 75 Hz, group 3).
    {"pemto1_12chip", 0, 5, k1024At75, 647, 503},
    // Pemto 2 (kind 5, a = 6), 6 chips: (16, 1024, 75 Hz, group 6) needs 16-bit colour.
    {"pemto2_6chip", CONFIG_COLOR_16, 2, k1280At75, 834, 630},
    // Pemto 3 (kind 6, a = 6), 4 chips: (32, 800, 75 Hz, group 3), the one entry with a record.
    {"pemto3_4chip", 0, 2, k1024At75, 646, 502},
};

class TimingKindTest : public ::testing::TestWithParam<KindCase> {
 protected:
  void SetUp() override {
    if (GetParam().mask != 0) miniport_test::SeedDword("UserConfigurationMask", GetParam().mask);
    ASSERT_EQ(boot_.Start(), STATUS_SUCCESS);
    ASSERT_EQ(SetDisplay(1), NO_ERROR);  // the chip answers while the display is on
    boot_.board().videoWrites().Clear();
  }

  miniport_test::RegistryFile registry_;
  miniport_test::Boot boot_{GetParam().preset};
};

TEST_P(TimingKindTest, SettingAModeWritesItsWholeTiming) {
  const KindCase& c = GetParam();
  ASSERT_EQ(SetMode(c.modeIndex), NO_ERROR);
  EXPECT_EQ(VideoWrites(boot_.board()), TimingWrites(c.timing, c.h, c.v, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(, TimingKindTest, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.preset); });

TEST(TimingTi3026Test, NoModeCanBeSetAndNothingIsWritten) {
  miniport_test::RegistryFile registry;
  miniport_test::Boot boot("ti3026");
  ASSERT_EQ(boot.Start(), STATUS_SUCCESS);
  ASSERT_EQ(SetDisplay(1), NO_ERROR);
  boot.board().videoWrites().Clear();
  const ULONG entries = boot.extension()->numModeEntries;
  ASSERT_EQ(entries, 10u);
  for (ULONG i = 0; i < entries; ++i) {
    EXPECT_EQ(SetMode(i), static_cast<VP_STATUS>(ERROR_INVALID_PARAMETER)) << "mode " << i;
  }
  EXPECT_TRUE(boot.board().videoWrites().Writes().empty());
}

// SetVideoTiming itself, by RAMDAC kind, for a (group, refresh) with a record and one without.
struct DirectCase {
  const char* label;
  ULONG dacKind;
  ULONG group, hz;
  bool accepted;
  size_t writes;  // video writes when accepted
};

void PrintTo(const DirectCase& c, std::ostream* os) { *os << c.label; }

constexpr size_t kFullTiming = 15 + 5 * 3;
constexpr size_t kOverlayOnly = 3;

const DirectCase kDirect[] = {
    {"no_bridge", DacNoBridge, 3, 75, false, 0},
    {"ti3026", DacFpgaTi3026, 3, 75, false, 0},
    {"pemto1", DacPemto1Ibm640, 3, 75, true, kFullTiming},
    {"pemto1_no_record", DacPemto1Ibm640, 1, 75, false, 0},
    {"brannoc", DacBrannoc, 3, 75, true, kOverlayOnly},
    {"brannoc_no_record", DacBrannoc, 1, 75, true, kOverlayOnly},
    {"pemto2", DacPemto2Ibm640, 6, 60, true, kFullTiming},
    {"pemto2_no_record", DacPemto2Ibm640, 2, 75, false, 0},
    {"pemto3", DacPemto3Ibm640, 1, 72, true, kFullTiming},
    {"pemto3_no_record", DacPemto3Ibm640, 4, 75, false, 0},
};

class SetVideoTimingTest : public ::testing::TestWithParam<DirectCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(f_.FindAndMap());
    ASSERT_TRUE(SetBridgeAccess(f_.ext(), TRUE));
    f_.ext()->swapSync = 1;
    board().videoWrites().Clear();
    f_.host().ClearLog();
  }
  board::MiniportBoard& board() { return *f_.machine().board(); }

  miniport_test::ExtensionFixture f_{"pemto1_12chip"};
};

TEST_P(SetVideoTimingTest, RefusesBeforeAnyWriteOrProgramsTheTiming) {
  const DirectCase& c = GetParam();
  f_.ext()->dacKind = c.dacKind;
  EXPECT_EQ(SetVideoTiming(f_.ext(), c.group, c.hz), c.accepted ? TRUE : FALSE);
  EXPECT_EQ(board().videoWrites().Writes().size(), c.writes);
  if (!c.accepted) {
    EXPECT_TRUE(f_.machine().WindowAccesses().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(, SetVideoTimingTest, ::testing::ValuesIn(kDirect),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(SetVideoTimingTest, SwapSyncOffFreesTheSwapsAndB24OtherThanOneSelectsClock6) {
  f_.ext()->dacKind = DacPemto1Ibm640;
  f_.ext()->swapSync = 0;
  ASSERT_TRUE(SetVideoTiming(f_.ext(), 6, 75));
  EXPECT_EQ(VideoWrites(board()), TimingWrites(k1280At75, 835, 631, 0x40, 0));
}

struct OverlayCase {
  ULONG modeFlags;
  uint8_t expected;
};

TEST_F(SetVideoTimingTest, OverlayPlanesWithoutDoubleBufferTurnOnTheOverlay) {
  const OverlayCase cases[] = {
      {0, 0x00},
      {ModeFlagOverlayPlanes, 0x0F},
      {ModeFlagOverlayPlanes | ModeFlagDoubleBuffer, 0x00},
      {ModeFlagDoubleBuffer, 0x00},
  };
  f_.ext()->dacKind = DacBrannoc;  // only the overlay control is written
  for (const OverlayCase& c : cases) {
    board().videoWrites().Clear();
    f_.ext()->modeFlags = c.modeFlags;
    ASSERT_TRUE(SetVideoTiming(f_.ext(), 3, 75));
    std::vector<Write> expected;
    AddRamdac(expected, 0x21, c.expected);
    EXPECT_EQ(VideoWrites(board()), expected) << "ModeFlags 0x" << std::hex << c.modeFlags;
  }
}

}  // namespace
