// The diagnostic requests as the display driver sends them, on a started board with the display
// on (so the chip answers), and what reached the board.
#pragma once

#include <algorithm>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "board/miniport_board.h"
#include "support/harness.h"
#include "support/requests.h"
#include "support/writes.h"

namespace miniport_test {

struct Reply {
  VP_STATUS status;
  ULONG information;
  std::vector<ULONG> out;  // the output buffer as the request left it
};

// `inputBytes` defaults to the words given.
Reply Diagnostic(ULONG code, const std::vector<ULONG>& in, ULONG outputBytes = 0,
                 ULONG inputBytes = 0xFFFFFFFF);

class DiagnosticFixture : public ::testing::Test {
 protected:
  explicit DiagnosticFixture(std::string_view preset = board::kDefaultMiniportBoard) : boot_(preset) {}
  void SetUp() override;

  board::MiniportBoard& board() { return boot_.board(); }
  const DeviceExtension* ext() { return boot_.extension(); }
  // A register write from the test, kept out of the log.
  void Poke(ULONG offset, ULONG value);
  std::vector<Write> Writes() { return WindowWrites(boot_.machine()); }
  std::vector<ULONG> ReadOffsets();
  bool Untouched() { return boot_.machine().WindowAccesses().empty(); }
  void ClearLog() { boot_.machine().host().ClearLog(); }

  RegistryFile registry_;
  Boot boot_;
};

}  // namespace miniport_test
