// The board's record of what the host wrote to the RAMDAC and the video formatter, decoded: the
// RAMDAC's index latch (index low, index high), its data register with the index the latch held
// and the write's place in the run, its other direct registers, and the formatter's registers
// (the video timing among them). Tests compare whole sequences against it.
#pragma once

#include <cstdint>
#include <vector>

namespace board {

// RAMDAC direct registers: window offset 0x2000800 + 8 n, n = 0..7.
inline constexpr uint32_t kRamdacDirect = 0x2000800;
inline constexpr uint32_t kRamdacIndexLow = 4;
inline constexpr uint32_t kRamdacIndexHigh = 5;
inline constexpr uint32_t kRamdacData = 6;
// Video formatter registers, the timing registers 0x2000A00-0x2000A78 among them.
inline constexpr uint32_t kFormatterFirst = 0x2000A00;
inline constexpr uint32_t kFormatterLast = 0x2000AFC;

enum class VideoWriteKind : uint8_t { RamdacIndexLow, RamdacIndexHigh, RamdacData, RamdacDirect, Formatter };

struct VideoWrite {
  VideoWriteKind kind;
  uint32_t offset;    // window offset
  uint32_t value;     // the register's word after the write
  uint16_t index;     // RAMDAC data: the index the latch held
  uint32_t position;  // RAMDAC data: data writes since the index was last written

  bool operator==(const VideoWrite&) const = default;
};

// The data bytes written after one index write.
struct RamdacRun {
  uint16_t index;
  std::vector<uint8_t> data;

  bool operator==(const RamdacRun&) const = default;
};

class VideoWriteLog {
 public:
  // Records the write when the offset is a RAMDAC or formatter register.
  void Record(uint32_t offset, uint32_t value);
  const std::vector<VideoWrite>& Writes() const { return writes_; }
  void Clear() { writes_.clear(); }
  // The RAMDAC data writes grouped by the index write before each run.
  std::vector<RamdacRun> Runs() const;

 private:
  uint16_t index_ = 0;
  uint32_t position_ = 0;
  std::vector<VideoWrite> writes_;
};

}  // namespace board
