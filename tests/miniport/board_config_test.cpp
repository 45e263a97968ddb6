// The board configuration record: the one request a user process (the settings page) is served.
#include <cstring>

#include <gtest/gtest.h>

#include "support/harness.h"
#include "support/requests.h"

namespace {

using miniport_test::UserCall;

// One preset to boot and the whole record it must report, with the fields in the order the failure
// message below prints them.
struct ConfigCase {
  const char* preset;
  BoardConfig expected;
};

const ConfigCase kCases[] = {
    {"pemto1_12chip", {0x0300, 0x10BA, 2, 0x03800001, 0x0301, 0x10BA, 0x06800001, 3, 12}},
    {"pemto3_4chip", {0x0300, 0x10BA, 2, 0x03800000, 0x0301, 0x10BA, 0x06800002, 6, 4}},
    {"ti3026", {0x0300, 0x10BA, 2, 0x03800001, 0x0301, 0x10BA, 0x06800001, 2, 12}},
};

// Boots the miniport on the case's preset. Members are built in declaration order and destroyed in
// reverse, so registry_ exists before boot_ and outlives it.
class BoardConfigTest : public ::testing::TestWithParam<ConfigCase> {
 protected:
  BoardConfigTest() : boot_(GetParam().preset) {}
  void SetUp() override {
    ASSERT_EQ(boot_.Start(), STATUS_SUCCESS);
    // Drops what the boot itself logged, so that the check for window accesses sees the request
    // alone.
    boot_.machine().host().ClearLog();
  }

  miniport_test::RegistryFile registry_;
  miniport_test::Boot boot_;
};

TEST_P(BoardConfigTest, AUserProcessReadsEveryFieldWithoutTouchingTheBoard) {
  // The record takes nine words, 36 bytes. The tenth is a guard: it keeps its fill pattern unless
  // the request writes past the size it was given.
  uint32_t words[10];
  std::fill(std::begin(words), std::end(words), 0xA5A5A5A5);
  const auto r = UserCall(IOCTL_TARVEL_QUERY_BOARD_CONFIG, nullptr, 0, words, 36);
  EXPECT_EQ(r.status, NO_ERROR);
  EXPECT_EQ(r.information, 36u);
  BoardConfig got;
  std::memcpy(&got, words, sizeof got);
  const BoardConfig& e = GetParam().expected;
  // Compares the raw bytes of the whole record, so a field added to it is covered too. On failure
  // the fields are printed in hex, so 12 chips show as c.
  EXPECT_EQ(std::memcmp(&got, &e, sizeof got), 0)
      << std::hex << got.chipDeviceId << ' ' << got.chipVendorId << ' ' << got.version << ' '
      << got.chipRevision << ' ' << got.bridgeDeviceId << ' ' << got.bridgeVendorId << ' '
      << got.bridgeRevision << ' ' << got.dacKind << ' ' << got.ramChipCount;
  EXPECT_EQ(words[9], 0xA5A5A5A5u) << "written past the record";
  EXPECT_TRUE(boot_.machine().WindowAccesses().empty());
}

TEST_P(BoardConfigTest, OneByteShortIsRefused) {
  // 35 of the 36 bytes: the request must fail whole, reporting no bytes, not return a shortened
  // record.
  uint32_t words[9] = {};
  const auto r = UserCall(IOCTL_TARVEL_QUERY_BOARD_CONFIG, nullptr, 0, words, 35);
  EXPECT_EQ(r.status, static_cast<VP_STATUS>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(r.information, 0u);
}

INSTANTIATE_TEST_SUITE_P(, BoardConfigTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.preset); });

// The display driver is served the same record.
TEST(BoardConfigKernelTest, TheDisplayDriverReadsItToo) {
  miniport_test::RegistryFile registry;
  miniport_test::Boot boot;
  ASSERT_EQ(boot.Start(), STATUS_SUCCESS);
  BoardConfig got{};
  const auto r = miniport_test::KernelCall(IOCTL_TARVEL_QUERY_BOARD_CONFIG, nullptr, 0, &got, sizeof got);
  EXPECT_EQ(r.status, NO_ERROR);
  EXPECT_EQ(got.version, 2u);
  EXPECT_EQ(got.ramChipCount, 12u);
}

}  // namespace
