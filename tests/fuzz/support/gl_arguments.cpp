/*
 * Supplies the memory and the enum and float values that the GL fuzz targets pass to commands. A
 * target fills the input buffer once per input, before its first GL call, and then draws values
 * from the same provider, so all of them share one stream of bytes. The buffers are shared by the
 * whole process, and only the input half is cleared between inputs.
 */
#include "support/gl_arguments.h"

#include <cstring>
#include <iterator>
#include <vector>

namespace fuzz {

namespace {

// The enumerant runs of GL 1.1, first and last value of each.
constexpr GLenum kEnumRuns[][2] = {
    {0x0000, 0x000A}, {0x0100, 0x0104}, {0x0200, 0x0207}, {0x0300, 0x0308}, {0x0400, 0x040C},
    {0x0500, 0x0505}, {0x0600, 0x0604}, {0x0700, 0x0701}, {0x0800, 0x0801}, {0x0900, 0x0901},
    {0x0A00, 0x0A02}, {0x0B00, 0x0BFF}, {0x0C00, 0x0CFF}, {0x0D00, 0x0DFF}, {0x0E00, 0x0E02},
    {0x0F00, 0x0F02}, {0x1000, 0x1005}, {0x1100, 0x1102}, {0x1200, 0x1209}, {0x1300, 0x1301},
    {0x1400, 0x140A}, {0x1500, 0x150F}, {0x1600, 0x1603}, {0x1700, 0x1702}, {0x1800, 0x1802},
    {0x1900, 0x190A}, {0x1A00, 0x1A01}, {0x1B00, 0x1B02}, {0x1C00, 0x1C02}, {0x1D00, 0x1D01},
    {0x1E00, 0x1E03}, {0x1F00, 0x1F03}, {0x2000, 0x2003}, {0x2100, 0x2101}, {0x2200, 0x2203},
    {0x2300, 0x2302}, {0x2400, 0x2402}, {0x2500, 0x2502}, {0x2600, 0x2603}, {0x2700, 0x2703},
    {0x2800, 0x2803}, {0x2900, 0x2901}, {0x2A00, 0x2A2A}, {0x3000, 0x3007}, {0x4000, 0x4007},
    {0x8000, 0x8010}, {0x8037, 0x803B}, {0x803C, 0x8070}, {0x8074, 0x8092}, {0x80E0, 0x80E1}};

// The last two sit at the edges of a 32-bit integer: 2147483648 is one past its maximum, and
// -2147483904 is the first float below its minimum, since floats there are 256 apart. 1e-38f is
// already denormal.
constexpr GLfloat kSpecialFloats[] = {0.0f,
                                      -0.0f,
                                      1.0f,
                                      -1.0f,
                                      0.5f,
                                      255.0f,
                                      1e-38f,
                                      1e38f,
                                      -1e38f,
                                      std::numeric_limits<float>::denorm_min(),
                                      std::numeric_limits<float>::infinity(),
                                      -std::numeric_limits<float>::infinity(),
                                      std::numeric_limits<float>::quiet_NaN(),
                                      2147483648.0f,
                                      -2147483904.0f};

}  // namespace

// Allocated zeroed on first use and never freed, so pointers into it stay valid until the process
// ends.
Buffers& TheBuffers() {
  static Buffers* buffers = new Buffers{};
  return *buffers;
}

void FillInputBuffer(FuzzedDataProvider& input) {
  Buffers& buffers = TheBuffers();
  // Without this, bytes of an earlier, longer input would remain and a failure might not repeat
  // from its own input alone.
  std::memset(buffers.in, 0, sizeof buffers.in);
  const std::vector<uint8_t> fill = input.ConsumeBytes<uint8_t>(input.ConsumeIntegralInRange(0, 4096));
  // The provider may return fewer bytes than asked for, so the copy uses the actual size. An empty
  // vector may hold a null pointer, which memcpy must not get.
  if (!fill.empty()) std::memcpy(buffers.in, fill.data(), fill.size());
}

// Choosing the run first gives short runs the same weight as long ones: 0x0700 comes up about once
// in 100 draws, a given value of 0x0B00 to 0x0BFF once in 12800.
GLenum NextEnum(FuzzedDataProvider& input) {
  const auto& run = kEnumRuns[input.ConsumeIntegralInRange<size_t>(0, std::size(kEnumRuns) - 1)];
  return input.ConsumeIntegralInRange(run[0], run[1]);
}

// NaN and the infinities come only from the table, as the provider's own floats are finite.
// Exhausted input gives case 0, entry 0, which is 0.0f.
GLfloat NextFloat(FuzzedDataProvider& input) {
  switch (input.ConsumeIntegralInRange(0, 3)) {
    case 0: return kSpecialFloats[input.ConsumeIntegralInRange<size_t>(0, std::size(kSpecialFloats) - 1)];
    case 1: return input.ConsumeFloatingPointInRange(-2.0f, 2.0f);
    case 2: return static_cast<GLfloat>(input.ConsumeIntegralInRange(-4, 700));
    default: return input.ConsumeFloatingPoint<GLfloat>();
  }
}

}  // namespace fuzz
