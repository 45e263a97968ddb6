// The DMA bridge's engine: runs chains of transfers from host memory (physical addresses of the
// simulated machine) into the board's registers. A transfer copies `control & 0xFFFF` words from
// its source to its destination, a bus address on the board. A control word of 0xB... continues
// the chain with the header that follows the data in host memory (next source | 1, destination,
// control); 0xD... ends it, and the engine then sets the host word whose physical address the
// bridge holds for completions. Anything else stops the chain as an error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace board {

// Where the engine's writes land.
class DmaTarget {
 public:
  virtual ~DmaTarget() = default;
  // `count` words to consecutive addresses from `busAddress`; false when nothing on the board
  // answers there.
  virtual bool DmaWrite(uint32_t busAddress, const uint32_t* words, uint32_t count) = 0;
};

struct DmaTransfer {
  uint32_t source;
  uint32_t destination;
  uint32_t words;
  uint32_t first;  // first word copied
};

struct DmaStats {
  uint64_t chains = 0;     // completed
  uint64_t transfers = 0;
  uint64_t words = 0;
  uint32_t errors = 0;     // chains stopped on a bad header, source or destination
};

class DmaEngine {
 public:
  // The first transfers are kept for tests to read.
  static constexpr size_t kTransferLogLimit = 4096;
  // Longer chains are taken for loops.
  static constexpr uint32_t kChainLimit = 1'000'000;

  // Runs a chain to its end; false when it stopped on an error.
  bool Run(DmaTarget& target, uint32_t source, uint32_t destination, uint32_t control,
           uint32_t completionAddress);

  // A stalled engine takes a start and never finishes it.
  void SetStalled(bool stalled) { stalled_ = stalled; }
  bool stalled() const { return stalled_; }
  const DmaStats& stats() const { return stats_; }
  const std::vector<DmaTransfer>& transfers() const { return transfers_; }

 private:
  bool stalled_ = false;
  DmaStats stats_;
  std::vector<DmaTransfer> transfers_;
  std::vector<uint32_t> words_;  // the transfer in flight
};

}  // namespace board
