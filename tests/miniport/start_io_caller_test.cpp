// Requests from a user process: every one that reaches the board, its memory, the DMA engine or
// the mode list is refused before anything is done. Only the board configuration query is let
// through to the diagnostic requests.
#include <cstring>

#include <gtest/gtest.h>

#include "support/harness.h"
#include "support/requests.h"

namespace {

using miniport_test::UserCall;

std::vector<ULONG> EveryCode() {
  std::vector<ULONG> codes;
  for (ULONG c = 0x230400; c <= 0x23045C; c += 4) codes.push_back(c);
  for (ULONG f = 0x930; f <= 0x938; ++f) codes.push_back(TarvelRequestCode(f));
  for (ULONG f = 0x961; f <= 0x971; ++f) codes.push_back(TarvelRequestCode(f));
  codes.push_back(0x2324C1);  // within the DMA range, not of the request form
  return codes;
}

class UserCallerTest : public ::testing::TestWithParam<ULONG> {
 protected:
  void SetUp() override { ASSERT_EQ(boot_.Start(), STATUS_SUCCESS); }

  miniport_test::RegistryFile registry_;
  miniport_test::Boot boot_;
};

TEST_P(UserCallerTest, IsRefusedBeforeAnythingIsDone) {
  // A changed mask would show if the mode list were rebuilt.
  platform::registry::SetDword(miniport_test::DeviceKey(), "UserConfigurationMask", 0x90);
  boot_.machine().host().ClearLog();
  const ULONG flags = boot_.extension()->modeFlags;
  std::vector<uint8_t> buffer(4096);
  const ULONG words[] = {0x1000, 1, 0, 0};  // a size, an enable, a mode index
  std::memcpy(buffer.data(), words, sizeof words);
  const auto r = UserCall(GetParam(), buffer.data(), 4096, buffer.data(), 4096);
  EXPECT_EQ(r.status, static_cast<VP_STATUS>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(r.information, 0u);
  EXPECT_TRUE(boot_.machine().WindowAccesses().empty());
  EXPECT_EQ(platform::kernel::ContiguousBlocks().size(), 1u);  // the driver's own buffer
  EXPECT_TRUE(platform::kernel::ProcessViews().empty());
  EXPECT_EQ(boot_.extension()->modeFlags, flags);
  EXPECT_EQ(boot_.extension()->currentModeInfo, nullptr);
}

INSTANTIATE_TEST_SUITE_P(, UserCallerTest, ::testing::ValuesIn(EveryCode()),
                         [](const auto& info) {
                           char name[16];
                           std::snprintf(name, sizeof name, "code_%06X", static_cast<unsigned>(info.param));
                           return std::string(name);
                         });

// The same requests from the display driver do reach the board.
TEST(KernelCallerTest, IsServed) {
  miniport_test::RegistryFile registry;
  miniport_test::Boot boot;
  ASSERT_EQ(boot.Start(), STATUS_SUCCESS);
  EXPECT_EQ(miniport_test::SetDisplay(1), NO_ERROR);
  EXPECT_EQ(miniport_test::SetMode(0), NO_ERROR);
  EXPECT_FALSE(boot.machine().WindowAccesses().empty());
}

}  // namespace
