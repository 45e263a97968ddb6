// The DMA chain reader of the simulated board: walks the register-write packets of one batch,
// checks their form and turns them into register writes. It reads client memory in place, so it
// runs during the submit escape, before the client may reuse the buffer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace board {

// One register write: `reg` is the offset from the aperture base.
struct RegisterWrite {
  uint32_t reg;
  uint32_t value;
};

// One packet as it stood in the buffer.
struct ChainPacket {
  uint32_t header;   // client address of the header's first word
  uint32_t source;   // header words, as written
  uint32_t dest;
  uint32_t control;
  uint32_t data;     // client address of the data (source - bias)
  uint32_t count;
};

// Where the chain may lie and how its addresses translate.
struct ChainLimits {
  uint32_t bufferBase;  // the DMA buffer holding the batch
  uint32_t bufferSize;
  uint32_t aperture;    // destinations are aperture + register offset
  uint32_t bias;        // sources are client address + bias
};

// Registers the board models: the q block up to the flat aliases of the vertex sets.
inline constexpr uint32_t kRegisterWindowBase = 0x2000000;
inline constexpr uint32_t kRegisterWindowEnd = 0x2000400;

// After the closing packet's last data word the batch may only hold the rest of that packet's
// vertex slot, which is shorter than the widest slot (24 words). More means packets after it
// were cut off by a misplaced closing mark.
inline constexpr uint32_t kMaxClosingTail = 24 * 4;

struct DecodedChain {
  bool ok = true;
  std::string error;  // why the chain was rejected; empty when ok
  std::vector<ChainPacket> packets;
  std::vector<RegisterWrite> writes;  // in chain order; empty when rejected
};

// Reads the batch [chainStart, chainStart + length). Length 0 is an empty batch: nothing is
// read. A malformed chain gives ok = false, the reason, and no writes.
DecodedChain DecodeChain(uint32_t chainStart, uint32_t length, const ChainLimits& limits);

}  // namespace board
