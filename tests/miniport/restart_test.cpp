// Starts in fresh processes share the registry file: a later start, and the settings page in
// between (ANSI names), read what an earlier one wrote.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <sstream>

#include <gtest/gtest.h>

#include "miniport/registry_values.h"
#include "support/harness.h"

extern char** environ;

namespace {

namespace reg = platform::registry;

// Runs one boot in a process of its own and returns the "name value" lines it printed.
std::map<std::string, std::string> BootInFreshProcess(const char* preset) {
  int out[2];
  if (pipe(out) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  char* argv[] = {const_cast<char*>(TARVEL_BOOT_HELPER), const_cast<char*>(preset), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, TARVEL_BOOT_HELPER, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  char buf[256];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, n);
  close(out[0]);
  if (spawned != 0) return {};
  int status = 0;
  waitpid(pid, &status, 0);
  std::map<std::string, std::string> facts;
  std::istringstream lines(text);
  for (std::string name, value; lines >> name >> value;) facts[name] = value;
  facts["exit"] = std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  return facts;
}

TEST(RestartTest, ALaterStartReadsWhatTheEarlierOneAndThePageWrote) {
  miniport_test::RegistryFile registry;
  const std::string key = miniport_test::DeviceKey();

  auto first = BootInFreshProcess("pemto1_12chip");
  ASSERT_EQ(first["exit"], "0");
  EXPECT_EQ(first["status"], "0x00000000");
  EXPECT_EQ(first["modeFlags"], "0x001f0004");

  // The settings page, in this process, reads the hardware description by ANSI names...
  reg::Reload();
  EXPECT_EQ(reg::GetDword(key, "Num3DRamChips"), 12u);
  EXPECT_EQ(reg::GetDword(key, "TextureMemoryMegs"), 16u);
  EXPECT_EQ(reg::GetDword(key, "HardwareInformation.MemorySize"), 0xF00000u);
  EXPECT_EQ(reg::ValueText(*reg::GetValue(key, "HardwareInformation.ChipType")),
            u"Brannoc DMA/Kavrix(rev 01/01) graphics");
  // ...and stores the user's choices.
  ASSERT_TRUE(reg::SetDword(key, "SwapSync", 0));
  ASSERT_TRUE(reg::SetDword(key, "PixelPerfect", 1));
  ASSERT_TRUE(reg::SetDword(key, "PciBusSpeed", 33));
  ASSERT_TRUE(reg::SetDword(key, "UserConfigurationMask", 0x8F));

  auto second = BootInFreshProcess("pemto3_4chip");
  ASSERT_EQ(second["exit"], "0");
  EXPECT_EQ(second["modeFlags"], "0x00000014");
  EXPECT_EQ(second["pciBusSpeed"], "33");
  EXPECT_EQ(second["userConfigurationMask"], "0x8f");

  // The second start replaced the description with its own board's.
  reg::Reload();
  EXPECT_EQ(reg::GetDword(key, "Num3DRamChips"), 4u);
  EXPECT_EQ(reg::GetDword(key, "TextureMemoryMegs"), 4u);
  EXPECT_EQ(reg::GetDword(key, "SwapSync"), 0u);
}

}  // namespace
