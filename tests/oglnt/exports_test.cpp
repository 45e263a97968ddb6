// The driver library exports exactly the names the system's OpenGL library looks up.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

namespace {

// What the library may export: DllInitialize and the installable-client-driver entry points.
const std::set<std::string> kAllowed = {
    "DllInitialize",         "DrvValidateVersion",        "DrvCreateContext",
    "DrvCreateLayerContext", "DrvDeleteContext",          "DrvSetContext",
    "DrvReleaseContext",     "DrvShareLists",             "DrvCopyContext",
    "DrvSetCallbackProcs",   "DrvGetProcAddress",         "DrvDescribeLayerPlane",
    "DrvGetLayerPaletteEntries", "DrvSetLayerPaletteEntries", "DrvRealizeLayerPalette",
    "DrvSwapLayerBuffers",
};

// Symbols the static linker defines in every shared object; they name no code of ours.
const std::set<std::string> kLinkerDefined = {"_init", "_fini", "_edata", "_end", "__bss_start"};

std::set<std::string> DefinedDynamicSymbols(const std::string& library) {
  const std::string command = "nm -D --defined-only '" + library + "'";
  std::set<std::string> names;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return names;
  char line[1024];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    // "<address> <type> <name>"
    char type = 0;
    char name[900] = "";
    if (std::sscanf(line, "%*s %c %899s", &type, name) == 2) names.insert(name);
  }
  EXPECT_EQ(pclose(pipe), 0) << command;
  return names;
}

TEST(ExportsTest, LibraryExportsOnlyTheListedNames) {
  std::set<std::string> names = DefinedDynamicSymbols(TARVEL_DRIVER_PATH);
  for (const std::string& linker : kLinkerDefined) names.erase(linker);
  ASSERT_THAT(names, ::testing::Contains("DllInitialize"));
  for (const std::string& name : names) {
    EXPECT_TRUE(kAllowed.count(name) != 0) << "unexpected export " << name;
  }
}

}  // namespace
