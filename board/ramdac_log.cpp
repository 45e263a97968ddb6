/*
 * Decodes register writes into typed entries while following the RAMDAC's index latch, and later
 * groups the data entries into runs. The latch and position carry over between calls, so writes
 * must be recorded in the order the host made them.
 */
#include "board/ramdac_log.h"

namespace board {

void VideoWriteLog::Record(uint32_t offset, uint32_t value) {
  if (offset >= kFormatterFirst && offset <= kFormatterLast) {
    writes_.push_back({VideoWriteKind::Formatter, offset, value, 0, 0});
    return;
  }
  // Registers sit 8 bytes apart: 0x2000830 is number 6, the data register, while 0x2000834 is
  // ignored.
  if (offset < kRamdacDirect || offset > kRamdacDirect + 7 * 8 || (offset - kRamdacDirect) % 8 != 0) {
    return;
  }
  const uint8_t byte = static_cast<uint8_t>(value);
  switch ((offset - kRamdacDirect) / 8) {
    case kRamdacIndexLow:
      index_ = static_cast<uint16_t>((index_ & 0xFF00) | byte);
      position_ = 0;
      writes_.push_back({VideoWriteKind::RamdacIndexLow, offset, value, index_, 0});
      break;
    case kRamdacIndexHigh:
      index_ = static_cast<uint16_t>((index_ & 0x00FF) | byte << 8);
      position_ = 0;
      writes_.push_back({VideoWriteKind::RamdacIndexHigh, offset, value, index_, 0});
      break;
    case kRamdacData:
      writes_.push_back({VideoWriteKind::RamdacData, offset, value, index_, position_++});
      break;
    default:
      writes_.push_back({VideoWriteKind::RamdacDirect, offset, value, 0, 0});
      break;
  }
}

std::vector<RamdacRun> VideoWriteLog::Runs() const {
  std::vector<RamdacRun> runs;
  for (const VideoWrite& w : writes_) {
    if (w.kind != VideoWriteKind::RamdacData) continue;
    // Position 0 marks the first data write after an index write. The empty test covers a log
    // cleared in mid-run, since Clear keeps the position.
    if (w.position == 0 || runs.empty()) runs.push_back({w.index, {}});
    runs.back().data.push_back(static_cast<uint8_t>(w.value));
  }
  return runs;
}

}  // namespace board
