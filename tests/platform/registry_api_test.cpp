// The registry as user programs call it: opening keys with their access, the size and type rules
// of RegQueryValueExA, text crossing as ANSI, and refused writes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

#include "advapi32.h"
#include "registry.h"

namespace {

namespace reg = platform::registry;

// The path names no hive: the Reg* calls pass it under HKEY_LOCAL_MACHINE, the reg:: calls pass it
// alone, and both must reach the same key.
constexpr char kKey[] = "System\\CurrentControlSet\\Services\\tarvel\\Device0";

class RegistryApiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkstemp replaces the six X's in place, hence the mutable
    // data(); the descriptor is closed at once because only the name is needed.
    path_ = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/registry-api-XXXXXX";
    close(mkstemp(path_.data()));
    // Set before Reload and CreateKey, so that whatever they read from the environment is this
    // test's own path.
    setenv("TARVEL_REGISTRY", path_.c_str(), 1);
    reg::Reload();
    ASSERT_TRUE(reg::CreateKey(kKey));
  }
  void TearDown() override {
    // The last test turns protection on, and the switch is not tied to a fixture object, so it is
    // cleared here before another test creates its key.
    reg::SetWriteProtected(false);
    std::remove(path_.c_str());
  }
  HKEY Open(DWORD access) {
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, access, &key), ERROR_SUCCESS);
    return key;
  }
  std::string path_;
};

TEST_F(RegistryApiTest, OnlyExistingKeysOpenAndEveryHandleCloses) {
  // Starts non-null so that the check below proves a failed open clears the handle.
  HKEY key = reinterpret_cast<HKEY>(1);
  EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "System\\Nowhere", 0, KEY_QUERY_VALUE, &key), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(key, nullptr);
  key = Open(KEY_QUERY_VALUE);
  EXPECT_EQ(reg::OpenKeys(), 1u);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
  EXPECT_EQ(reg::OpenKeys(), 0u);
}

TEST_F(RegistryApiTest, QueriesReportTypeAndSizeAndRefuseSmallBuffers) {
  const uint8_t bytes[] = {1, 2, 3, 4, 5, 6};
  reg::SetValue(kKey, "Six", REG_BINARY, bytes, sizeof bytes);
  HKEY key = Open(KEY_QUERY_VALUE);
  DWORD type = 0, size = 0;
  // The lower-case name must find "Six". A null data pointer asks for the type and size alone.
  EXPECT_EQ(RegQueryValueExA(key, "six", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
  EXPECT_EQ(size, 6u);
  uint8_t word[4] = {};
  // The size goes in as the capacity, 4, and comes back as the size needed, 6.
  size = sizeof word;
  EXPECT_EQ(RegQueryValueExA(key, "Six", nullptr, &type, word, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 6u);
  EXPECT_EQ(RegQueryValueExA(key, "Absent", nullptr, &type, word, &size), ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
}

TEST_F(RegistryApiTest, TextCrossesAsAnsiAndWordsAsWritten) {
  HKEY key = Open(KEY_QUERY_VALUE | KEY_SET_VALUE);
  const char text[] = "DRUMEL";
  // sizeof counts the terminator, so 7 bytes go in, and 7 must come back below.
  EXPECT_EQ(RegSetValueExA(key, "Name", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text), ERROR_SUCCESS);
  EXPECT_EQ(reg::ValueText(*reg::GetValue(kKey, "Name")), u"DRUMEL");
  char back[16] = {};
  DWORD size = sizeof back, type = 0;
  EXPECT_EQ(RegQueryValueExA(key, "Name", nullptr, &type, reinterpret_cast<BYTE*>(back), &size), ERROR_SUCCESS);
  EXPECT_EQ(size, sizeof text);
  EXPECT_STREQ(back, text);

  const DWORD value = 0x8D;
  EXPECT_EQ(RegSetValueExA(key, "Mask", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4), ERROR_SUCCESS);
  EXPECT_EQ(reg::GetDword(kKey, "Mask"), 0x8Du);
  EXPECT_EQ(reg::ValuesWritten().back(), "Mask");
  RegCloseKey(key);
}

TEST_F(RegistryApiTest, WritesNeedTheRightAndAWritableStore) {
  const DWORD value = 1;
  HKEY readOnly = Open(KEY_QUERY_VALUE);
  EXPECT_EQ(RegSetValueExA(readOnly, "A", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4), ERROR_ACCESS_DENIED);
  HKEY writeOnly = Open(KEY_SET_VALUE);
  DWORD size = 4;
  // "A" does not exist, yet the answer is access denied and not file not found: the right is
  // checked before the name.
  EXPECT_EQ(RegQueryValueExA(writeOnly, "A", nullptr, nullptr, nullptr, &size), ERROR_ACCESS_DENIED);
  reg::SetWriteProtected(true);
  // This handle has the right to write, so only the store's protection can refuse it.
  EXPECT_EQ(RegSetValueExA(writeOnly, "A", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(reg::GetValue(kKey, "A"));
  RegCloseKey(readOnly);
  RegCloseKey(writeOnly);
}

}  // namespace
