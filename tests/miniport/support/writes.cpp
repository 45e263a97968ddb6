/*
 * Flattens the board's logs into lists of offset and value pairs and builds expected RAMDAC runs
 * in the same form, so a test can compare whole write sequences with one equality.
 */
#include "support/writes.h"

namespace miniport_test {

void PrintTo(const Write& w, std::ostream* os) {
  *os << std::hex << "0x" << w.offset << " <- 0x" << w.value << std::dec;
}

std::vector<Write> WindowWrites(const board::MiniportMachine& machine) {
  std::vector<Write> out;
  for (const board::BusAccess& a : machine.WindowAccesses()) {
    if (a.kind == board::BusAccessKind::MemoryWrite) out.push_back({a.address, a.value});
  }
  return out;
}

std::vector<Write> VideoWrites(board::MiniportBoard& board) {
  std::vector<Write> out;
  for (const board::VideoWrite& w : board.videoWrites().Writes()) out.push_back({w.offset, w.value});
  return out;
}

// Appends to what `out` already holds. Index 0x0123 goes out as 0x23, then 0x01; empty `data`
// still leaves both index writes.
void AppendRamdacRun(std::vector<Write>& out, uint16_t index, std::span<const uint8_t> data) {
  out.push_back({0x2000820, index & 0xFFu});
  out.push_back({0x2000828, static_cast<uint32_t>(index >> 8)});
  for (uint8_t b : data) out.push_back({0x2000830, b});
}

}  // namespace miniport_test
