// Register writes as the simulated board saw them, for comparing whole sequences.
#pragma once

#include <cstdint>
#include <ostream>
#include <span>
#include <vector>

#include "board/miniport_board.h"

namespace miniport_test {

struct Write {
  uint32_t offset;  // window offset
  uint32_t value;
  bool operator==(const Write&) const = default;
};

void PrintTo(const Write& w, std::ostream* os);

// Every write the host made to the board window, in order.
std::vector<Write> WindowWrites(const board::MiniportMachine& machine);
// The board's RAMDAC and video formatter writes, in order.
std::vector<Write> VideoWrites(board::MiniportBoard& board);
// One RAMDAC run: index low, index high, then each byte through the data register.
void AppendRamdacRun(std::vector<Write>& out, uint16_t index, std::span<const uint8_t> data);

}  // namespace miniport_test
