/*
 * Sends word-based requests through KernelCall and filters the machine's access log, which is
 * cleared after setup and after each Poke so that tests see only their own accesses.
 */
#include "support/diagnostics.h"

namespace miniport_test {

Reply Diagnostic(ULONG code, const std::vector<ULONG>& in, ULONG outputBytes, ULONG inputBytes) {
  if (inputBytes == 0xFFFFFFFF) inputBytes = static_cast<ULONG>(4 * in.size());
  // The spare word keeps the pointer valid for an empty input; an inputBytes beyond the given
  // words sends zeros.
  std::vector<UCHAR> input(inputBytes + 4);
  std::memcpy(input.data(), in.data(), std::min<size_t>(inputBytes, 4 * in.size()));
  // Words the request leaves unwritten keep this pattern, so a test can tell them from returned
  // zeros.
  Reply r{0, 0, std::vector<ULONG>((outputBytes + 3) / 4 + 1, 0xA5A5A5A5)};
  const auto result = KernelCall(code, input.data(), inputBytes, r.out.data(), outputBytes);
  r.status = result.status;
  r.information = result.information;
  r.out.resize(outputBytes / 4);
  return r;
}

void DiagnosticFixture::SetUp() {
  ASSERT_EQ(boot_.Start(), STATUS_SUCCESS);
  ASSERT_EQ(SetDisplay(1), NO_ERROR);
  ClearLog();
}

void DiagnosticFixture::Poke(ULONG offset, ULONG value) {
  auto* reg = static_cast<PUCHAR>(ext()->windowBase) + offset;
  VideoPortWriteRegisterUlong(reinterpret_cast<PULONG>(reg), value);
  ClearLog();
}

std::vector<ULONG> DiagnosticFixture::ReadOffsets() {
  std::vector<ULONG> out;
  for (const board::BusAccess& a : boot_.machine().WindowAccesses()) {
    if (a.kind == board::BusAccessKind::MemoryRead) out.push_back(a.address);
  }
  return out;
}

}  // namespace miniport_test
