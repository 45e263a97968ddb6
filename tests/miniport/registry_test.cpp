// The registry store: one set of values for both name forms, typed, persisted as text.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "registry.h"
#include "support/harness.h"

namespace {

using platform::registry::Value;
namespace reg = platform::registry;

constexpr char kKey[] = "System\\CurrentControlSet\\Services\\tarvel\\Device0";

// Reads the persisted file itself and not the store in memory, so tests can check the text format.
std::string FileText() {
  std::ifstream in(reg::FilePath());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class RegistryTest : public ::testing::Test {
 protected:
  // The key has to exist first, because setting a value under a missing key is refused. file_ is
  // already built when SetUp runs, so the key goes into this test's own file.
  void SetUp() override { ASSERT_TRUE(reg::CreateKey(kKey)); }
  miniport_test::RegistryFile file_;
};

TEST_F(RegistryTest, BothNameFormsAndAnyCaseReachOneValue) {
  ASSERT_TRUE(reg::SetDword(kKey, u"PciBusSpeed", 33));
  struct Form {
    reg::Name key, name;
  };
  // The last form also shows that a leading and a trailing backslash in a key path make no
  // difference.
  const Form forms[] = {
      {kKey, "PciBusSpeed"},
      {u"System\\CurrentControlSet\\Services\\tarvel\\Device0", u"PciBusSpeed"},
      {"SYSTEM\\currentcontrolset\\SERVICES\\Tarvel\\device0", "pcibusspeed"},
      {u"\\system\\CurrentControlSet\\Services\\TARVEL\\Device0\\", u"PCIBUSSPEED"},
  };
  for (const Form& f : forms) {
    EXPECT_EQ(reg::GetDword(f.key, f.name), 33u);
  }
  // A write under another case replaces the value and keeps the name first written.
  ASSERT_TRUE(reg::SetDword("system\\currentcontrolset\\services\\tarvel\\device0", "PCIBUSSPEED", 30));
  EXPECT_EQ(reg::GetDword(kKey, u"PciBusSpeed"), 30u);
  EXPECT_EQ(reg::ValueNames(kKey), std::vector<std::u16string>{u"PciBusSpeed"});
}

TEST_F(RegistryTest, EveryTypeSurvivesAFreshRead) {
  // The values are chosen to strain the text format: a DWORD of two bytes, binary data that reads
  // as UTF-16 text and some that nearly does (0x07 is a control character), quotes and backslashes
  // that need escaping, text with an odd number of bytes, embedded terminators, and a type number
  // without a name here.
  const std::vector<std::pair<std::string, Value>> values = {
      {"Dword", {REG_DWORD, {0x1E, 0, 0, 0}}},
      {"ShortDword", {REG_DWORD, {1, 2}}},
      {"Binary", {REG_BINARY, {0x42, 0, 0x72, 0, 0, 0}}},
      {"BinaryNotText", {REG_BINARY, {0x42, 0, 0x07, 0, 0, 0}}},
      {"EmptyBinary", {REG_BINARY, {}}},
      {"Text", {REG_SZ, {'a', 0, '"', 0, '\\', 0, 0xE9, 0, 0x01, 0x20, 0, 0}}},
      {"OddText", {REG_SZ, {'a', 0, 'b'}}},
      {"List", {REG_MULTI_SZ, {'a', 0, 0, 0, 'b', 0, 0, 0, 0, 0}}},
      {"Other", {9, {0xFF}}},
  };
  for (const auto& [name, v] : values) {
    ASSERT_TRUE(reg::SetValue(kKey, name, v.type, v.data.data(), static_cast<uint32_t>(v.data.size())));
  }
  // Makes the store read its file again; without it the checks below could be met from memory and
  // would say nothing about the file.
  reg::Reload();
  for (const auto& [name, v] : values) {
    const auto got = reg::GetValue(kKey, name);
    ASSERT_TRUE(got.has_value()) << name;
    EXPECT_EQ(got->type, v.type) << name;
    EXPECT_EQ(got->data, v.data) << name;
  }
}

TEST_F(RegistryTest, FileIsReadableText) {
  // sizeof text counts the terminator, 15 units or 30 bytes, which is why the expected lines end
  // in \0 inside the quotes. The same bytes stored as REG_BINARY are also written as quoted text,
  // while 0c 00 00 00 is written as hex bytes.
  const char16_t text[] = u"IBM640 (Pemto)";
  ASSERT_TRUE(reg::SetDword(kKey, "PciBusSpeed", 30));
  ASSERT_TRUE(reg::SetValue(kKey, "Label", REG_SZ, text, sizeof text));
  ASSERT_TRUE(reg::SetValue(kKey, "DacType", REG_BINARY, text, sizeof text));
  ASSERT_TRUE(reg::SetValue(kKey, "Count", REG_BINARY, "\x0c\0\0\0", 4));
  const std::string file = FileText();
  for (const char* line : {"[System\\CurrentControlSet\\Services\\tarvel\\Device0]\n",
                           "\"PciBusSpeed\" REG_DWORD 0x0000001e\n",
                           "\"Label\" REG_SZ \"IBM640 (Pemto)\\0\"\n",
                           "\"DacType\" REG_BINARY \"IBM640 (Pemto)\\0\"\n",
                           "\"Count\" REG_BINARY 0c 00 00 00\n"}) {
    EXPECT_NE(file.find(line), std::string::npos) << line;
  }
}

TEST_F(RegistryTest, ASeededFileIsReadAndBadLinesAreSkipped) {
  {
    // The inner scope closes the stream, so the whole text is on disk before Reload reads it.
    std::ofstream out(file_.path(), std::ios::trunc);
    out << "# seeded\n"
        << "\"Orphan\" REG_DWORD 0x00000001\n"  // before any key
        << "[" << kKey << "]\n"
        << "\"UserConfigurationMask\" REG_DWORD 0x00000000\n"
        << "\"Short\" REG_BINARY 01 02\n"
        << "\"Broken\" REG_DWORD 0xZZ\n"
        << "\"NoType\"\n"
        << "\"Mask\" REG_SZ \"141\\0\"\n";
  }
  reg::Reload();
  EXPECT_EQ(reg::GetDword(kKey, "UserConfigurationMask"), 0u);
  EXPECT_EQ(reg::GetValue(kKey, "Short")->data, (std::vector<uint8_t>{1, 2}));
  EXPECT_EQ(reg::ValueText(*reg::GetValue(kKey, "Mask")), u"141");
  EXPECT_FALSE(reg::GetValue(kKey, "Broken"));
  EXPECT_FALSE(reg::GetValue(kKey, "NoType"));
  // The three are UserConfigurationMask, Short and Mask. A bad line costs only itself: Mask comes
  // after both broken ones and is still read.
  EXPECT_EQ(reg::ValueNames(kKey).size(), 3u);
}

TEST_F(RegistryTest, KeysMustExistAndDeletingOneTakesItsSubkeysOnly) {
  EXPECT_FALSE(reg::SetDword("System\\Missing", "Value", 1));
  EXPECT_FALSE(reg::KeyExists("System\\Missing"));
  // Creates the missing parents too, so Top\A exists afterwards without a call of its own.
  ASSERT_TRUE(reg::CreateKey("Top\\A\\B"));
  // Begins with the same characters as Top\A but is its sibling. Deleting by plain string prefix
  // would take it along; only paths that continue with a backslash are subkeys.
  ASSERT_TRUE(reg::CreateKey("Top\\A B"));
  EXPECT_TRUE(reg::KeyExists("top\\a"));
  ASSERT_TRUE(reg::SetDword("Top\\A\\B", "V", 1));
  ASSERT_TRUE(reg::DeleteKey("TOP\\A"));
  EXPECT_FALSE(reg::KeyExists("Top\\A\\B"));
  EXPECT_TRUE(reg::KeyExists("Top\\A B"));
  EXPECT_TRUE(reg::KeyExists("Top"));
  // A doubled backslash inside the path leaves an empty component, which is refused, unlike one at
  // either end.
  EXPECT_FALSE(reg::CreateKey("Bad\\\\Path"));
}

TEST_F(RegistryTest, AChangeThatCannotBePersistedIsRefusedAndUndone) {
  ASSERT_TRUE(reg::SetDword(kKey, "SwapSync", 1));
  // From here the file cannot be written, so both the set and the delete must fail and leave the
  // value in memory as it was. Reading 1 afterwards proves that neither took effect.
  reg::SetWriteProtected(true);
  EXPECT_FALSE(reg::SetDword(kKey, "SwapSync", 0));
  EXPECT_FALSE(reg::DeleteValue(kKey, "SwapSync"));
  reg::SetWriteProtected(false);
  EXPECT_EQ(reg::GetDword(kKey, "SwapSync"), 1u);

  // Switches the store to a path whose folder does not exist. The key that SetUp created belongs
  // to the earlier file, so KeyExists is false here unless the failed CreateKey left something
  // behind.
  miniport_test::RegistryFile unwritable("/nonexistent-folder/registry.txt");
  EXPECT_FALSE(reg::CreateKey(kKey));
  EXPECT_FALSE(reg::KeyExists(kKey));
}

}  // namespace
