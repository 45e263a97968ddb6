// The reference check: every GL call script runs on the client driver (through the system
// library's gl* functions on the simulated board) and on Mesa's OSMesa (the 64-bit helper);
// every printed answer must agree, within float rounding, unless the table of expected
// differences below names it with its reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "board/simulated_board.h"
#include "gdi.h"
#include "gl11_api.h"
#include "gl_loader.h"
#include "script_runner.h"

namespace {

// ---- Expected differences ---------------------------------------------------------------

// A step of a case whose answer differs by design. `step` is the start of the step's text;
// `tolerance` is the largest difference accepted, or kNotCompared.
struct Difference {
  // Matched whole, while the step is matched by its beginning.
  const char* caseName;
  const char* step;
  double tolerance;
  const char* reason;
};

// Negative, so it cannot be taken for a real tolerance. The test must skip such answers before
// calling Close, where no difference would be small enough.
constexpr double kNotCompared = -1.0;
// Also the mark by which Close knows to scale: it compares the tolerance with this value exactly,
// so a table entry of 1e-6 would be taken as relative too.
constexpr double kFloatRounding = 1e-6;  // relative, for every other answer

// clang-format off
const Difference kDifferences[] = {
    // Limits of the chip and of this driver.
    {"defaults", "getf GL_POINT_SIZE_RANGE", kNotCompared, "the chip draws points of 1 to 11 pixels"},
    {"changes", "geti GL_POINT_SIZE_RANGE", kNotCompared, "the chip draws points of 1 to 11 pixels"},
    {"changes", "getf GL_POINT_SIZE_GRANULARITY", kNotCompared, "the chip's point sizes step by 0.125"},
    {"defaults", "geti GL_MAX_CLIP_PLANES", kNotCompared, "six user clip planes"},
    {"defaults", "geti GL_MAX_PROJECTION_STACK_DEPTH", kNotCompared, "a projection stack of 10"},
    {"defaults", "geti GL_MAX_NAME_STACK_DEPTH", kNotCompared, "a name stack of 128"},
    {"defaults", "geti GL_MAX_TEXTURE_SIZE", kNotCompared, "textures of at most 1024 texels"},
    {"defaults", "geti GL_SUBPIXEL_BITS", kNotCompared, "the chip's window coordinates carry 3 bits"},
    // Conversions.
    {"changes", "geti GL_CURRENT_NORMAL", kNotCompared,
     "a normalised value above 1.0 answers 2147483647; the reference's conversion overflows"},
    // Render modes.
    {"feedback_types", "render", 0.002, "feedback y lies 0.001 above the window y"},
    {"feedback_overflow", "render", 0.002, "feedback y lies 0.001 above the window y"},
    {"pass_through", "render", 0.002, "feedback y lies 0.001 above the window y"},
    {"feedback_lines", "render", kNotCompared,
     "every segment of a line starts with GL_LINE_RESET_TOKEN (the reference writes GL_LINE_TOKEN)"},
    {"feedback_clipped", "render", kNotCompared,
     "the clip limits lie 0.061 beyond the window's right edge, and the clipper's triangles start "
     "at another corner"},
    {"selection_perspective", "render", kNotCompared,
     "under a perspective projection window depth is linear in clip w (the chip's depth)"},
    // Pixel rectangles.
    {"draw_zoom_half", "pixels", kNotCompared,
     "a zoomed image covers the pixels whose centres lie inside it: 3 pixels at zoom 0.5 cover "
     "one column (the reference rounds the zoomed width of 1.5 up to two)"},
};
// clang-format on

const Difference* FindDifference(const std::string& caseName, const std::string& step) {
  for (const Difference& d : kDifferences) {
    // The first match wins. The beginning is enough, so "getf GL_POINT_SIZE_RANGE" covers the step
    // with its count after it, and "pixels" covers every pixels step of its case.
    if (caseName == d.caseName && step.rfind(d.step, 0) == 0) return &d;
  }
  return nullptr;
}

// ---- The two sides ----------------------------------------------------------------------

struct DriverSide {
  std::unique_ptr<platform::GlDriver> driver;
  platform::WindowDc window{};
  // 0 means no context yet, as before the first case of a script.
  DHGLRC context = 0;
};
// FreshContextFn is a plain function pointer and can carry no state, so the callback finds its
// driver and window here. Set only while RunOnDriver runs.
DriverSide* side = nullptr;

// A fresh context of the board's single-buffered RGBA format on a 320 x 240 window.
void FreshDriverContext() {
  // The old context is released before it is deleted, so that it is not current when it goes. In a
  // script's first case there is none to delete.
  side->driver->MakeCurrent(nullptr, 0);
  if (side->context != 0) side->driver->DeleteContext(side->context);
  side->context = side->driver->drv().DrvCreateContext(side->window.hdc);
  ASSERT_NE(side->context, 0u);
  ASSERT_TRUE(side->driver->MakeCurrent(side->window.hdc, side->context));
  glViewport(0, 0, kReferenceWidth, kReferenceHeight);
}

std::vector<std::string> RunOnDriver(const std::string& path) {
  board::StartBoard();
  // The board outlives a single script, so it is reset before the driver loads; otherwise one
  // script's state could reach the next.
  board::SimulatedBoard::Instance().Reset();
  DriverSide driverSide;
  std::string error;
  driverSide.driver = platform::GlDriver::Load(TARVEL_DRIVER_PATH, &error);
  EXPECT_NE(driverSide.driver, nullptr) << error;
  if (driverSide.driver == nullptr) return {};
  // The corners are (40, 30) and (360, 270), which gives 320 x 240. The window lies off the
  // screen's origin, so window and screen coordinates differ.
  driverSide.window =
      platform::CreateWindowDC(2, {40, 30, 40 + kReferenceWidth, 30 + kReferenceHeight});
  side = &driverSide;
  std::ifstream script(path);
  std::vector<std::string> lines = RunScript(script, FreshDriverContext);
  // The order is the reverse of the set-up: release the context, delete it, destroy the window.
  // The driver itself goes last, when driverSide leaves scope. The context is still 0 if the
  // script held no case.
  driverSide.driver->MakeCurrent(nullptr, 0);
  if (driverSide.context != 0) driverSide.driver->DeleteContext(driverSide.context);
  platform::DestroyWindowDC(driverSide.window.hwnd);
  // driverSide is about to end, and the global must not keep its address.
  side = nullptr;
  return lines;
}

std::vector<std::string> RunOnReference(const std::string& path) {
  std::vector<std::string> lines;
  // The quotes keep a path with spaces one argument in the shell that popen starts.
  const std::string command = std::string(REFERENCE_HELPER) + " '" + path + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return lines;
  char buffer[8192];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
    std::string line = buffer;
    if (!line.empty() && line.back() == '\n') line.pop_back();
    lines.push_back(line);
  }
  // pclose waits for the helper and gives its exit status. The helper exits with 2 when it has no
  // context or cannot read the script, which fails the test here.
  EXPECT_EQ(pclose(pipe), 0) << command;
  return lines;
}

// ---- Comparison -------------------------------------------------------------------------

struct Answer {
  std::string caseName;
  std::string step;
  std::vector<double> values;
};

// "CASE #LINE STEP | VALUES", keyed by "CASE #LINE".
std::map<std::string, Answer> Parse(const std::vector<std::string>& lines) {
  std::map<std::string, Answer> answers;
  for (const std::string& line : lines) {
    // An error line fails the test here. It normally has no bar, so the check below then drops it
    // from the map.
    EXPECT_NE(line.rfind("error:", 0), 0u) << line;
    const size_t bar = line.find(" | ");
    const size_t space = line.find(' ');
    const size_t stepAt = line.find(' ', space + 1);
    // A step that printed no values ends in " |" with no space after it, so it is passed over
    // here, on both sides alike.
    if (bar == std::string::npos || stepAt == std::string::npos) continue;
    Answer answer;
    // "defaults #12 geti GL_SUBPIXEL_BITS 1 | 4" has its first space at 8, its second at 12 and
    // its bar at 36. That gives the case "defaults", the 23 characters of "geti GL_SUBPIXEL_BITS
    // 1" as the step, and the key "defaults #12".
    answer.caseName = line.substr(0, space);
    answer.step = line.substr(stepAt + 1, bar - stepAt - 1);
    std::istringstream values(line.substr(bar + 3));
    for (double v; values >> v;) answer.values.push_back(v);
    // The script's line number in the key keeps apart two equal queries in one case.
    answers[line.substr(0, stepAt)] = answer;
  }
  return answers;
}

// Float rounding is relative; a listed tolerance is absolute.
bool Close(double a, double b, double tolerance) {
  // NaN compares unequal even to itself, so it is settled first: two agree, one alone does not.
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  // With the default tolerance 1000000 and 1000000.5 agree, as about 1.0 is allowed there. Below
  // 1.0 the scale stays 1, so values near zero are held to 1e-6 itself.
  const double scale =
      tolerance == kFloatRounding ? std::max({1.0, std::fabs(a), std::fabs(b)}) : 1.0;
  return std::fabs(a - b) <= tolerance * scale;
}

std::vector<std::string> Scripts() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(REFERENCE_SCRIPTS)) {
    if (entry.path().extension() == ".glscript") names.push_back(entry.path().stem().string());
  }
  // The directory yields its entries in no set order; sorting keeps the order of the tests the
  // same everywhere.
  std::sort(names.begin(), names.end());
  return names;
}

class ReferenceTest : public testing::TestWithParam<std::string> {};

TEST_P(ReferenceTest, TheDriverAnswersAsTheReferenceDoesBarTheListedDifferences) {
  if (std::string(REFERENCE_HELPER).empty()) GTEST_SKIP() << "no 64-bit OSMesa to compare with";
  const std::string path = std::string(REFERENCE_SCRIPTS) + "/" + GetParam() + ".glscript";
  const std::map<std::string, Answer> driver = Parse(RunOnDriver(path));
  const std::map<std::string, Answer> reference = Parse(RunOnReference(path));
  // Without this check an empty reference would leave the loop nothing to compare, and the test
  // could pass. Equal sizes, with every reference key found below, mean that both sides answered
  // the same steps.
  ASSERT_FALSE(reference.empty());
  ASSERT_EQ(driver.size(), reference.size());
  for (const auto& [key, want] : reference) {
    const auto found = driver.find(key);
    ASSERT_NE(found, driver.end()) << key;
    const Answer& got = found->second;
    const Difference* difference = FindDifference(want.caseName, want.step);
    const double tolerance = difference != nullptr ? difference->tolerance : kFloatRounding;
    // Only the values are excused: the driver must still have answered the step.
    if (tolerance == kNotCompared) continue;
    // A different number of values is a mismatch in itself, and it also keeps the loop from
    // indexing past the shorter list.
    bool same = got.values.size() == want.values.size();
    for (size_t i = 0; same && i < want.values.size(); ++i)
      same = Close(got.values[i], want.values[i], tolerance);
    std::ostringstream text;
    for (double v : got.values) text << ' ' << v;
    text << "  against";
    for (double v : want.values) text << ' ' << v;
    EXPECT_TRUE(same) << key << " " << want.step << ":" << text.str();
  }
}

// The script's name becomes the test's name, where googletest takes only letters, digits and
// underscores, so script files must be named with these.
INSTANTIATE_TEST_SUITE_P(Scripts, ReferenceTest, testing::ValuesIn(Scripts()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
