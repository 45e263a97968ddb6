/*
 * Runs a chain by copying each transfer's words from simulated physical memory into `words_` and
 * handing them to the target, then taking the next header from behind the data. Any failure leaves
 * the loop and counts one error, while transfers already made stay made.
 */
#include "board/dma_engine.h"

#include <cstring>

#include "kernel.h"

namespace board {
namespace {

constexpr uint32_t kContinue = 0xB;
constexpr uint32_t kLast = 0xD;

bool ReadHost(uint32_t address, uint32_t* words, uint32_t count) {
  const uint8_t* host = platform::kernel::PhysicalMemory(address, count * 4);
  if (host == nullptr) return false;
  std::memcpy(words, host, count * 4);
  return true;
}

}  // namespace

bool DmaEngine::Run(DmaTarget& target, uint32_t source, uint32_t destination, uint32_t control,
                    uint32_t completionAddress) {
  for (uint32_t n = 0; n < kChainLimit; ++n) {
    const uint32_t kind = control >> 28;
    const uint32_t count = control & 0xFFFF;
    // Refusing a zero count also guarantees that `words_[0]` exists for the log below.
    if ((kind != kContinue && kind != kLast) || count == 0) break;
    words_.resize(count);
    if (!ReadHost(source, words_.data(), count) || !target.DmaWrite(destination, words_.data(), count)) {
      break;
    }
    ++stats_.transfers;
    stats_.words += count;
    if (transfers_.size() < kTransferLogLimit) transfers_.push_back({source, destination, count, words_[0]});
    if (kind == kLast) {
      // An unmapped completion address fails the chain even though its data has landed.
      uint8_t* completion = platform::kernel::PhysicalMemory(completionAddress, 4);
      if (completion == nullptr) break;
      const uint32_t done = 1;
      std::memcpy(completion, &done, 4);
      ++stats_.chains;
      return true;
    }
    uint32_t header[3];
    if (!ReadHost(source + 4 * count, header, 3)) break;
    // Clears the flag in the low bits: 0x1001 becomes source 0x1000.
    source = header[0] & ~3u;
    destination = header[1];
    control = header[2];
  }
  ++stats_.errors;
  return false;
}

}  // namespace board
