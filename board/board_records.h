// Everything that crossed to the simulated board, kept for tests: each escape with its packet
// bytes, each submission with its decoded writes and draw events, the clears the board
// applied, the pixel, bitmap and texture transfers and the board-memory operations.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "board/channels.h"
#include "board/dma_chain.h"
#include "board/vertex_registers.h"
#include "gdi.h"
#include "oglnt/escape_protocol.h"

namespace board {

// How the DC of an escape relates to the board: a window DC; the display DC a channel is open
// on (a thread's private DC); any other display DC (a temporary one).
enum class DcRole : uint8_t { Window, Private, Temporary };

struct EscapeRecord {
  uint32_t sequence;  // 1 for the first escape after a reset
  uint32_t thread;
  uint32_t hdc;
  DcRole role;
  uint32_t command;
  uint32_t mode;
  int32_t cbIn;
  int32_t cbOut;
  uint32_t out;                 // the reply pointer as given
  std::vector<uint8_t> packet;  // the packet bytes as they arrived
  int32_t result;
  bool forced;          // the result came from ForceResult
  std::string refusal;  // why the board refused; empty otherwise

  // The packet as a protocol struct; bytes beyond the packet read as zero.
  template <class T>
  T As() const {
    T value{};
    std::memcpy(&value, packet.data(), packet.size() < sizeof(T) ? packet.size() : sizeof(T));
    return value;
  }
};

// Register-image words 0x18-0x1c8 as they stood when a submission arrived.
inline constexpr uint32_t kSnapshotFirst = VO_SI_HOLD;
inline constexpr uint32_t kSnapshotWords = (VO_SI_IMAGE_END - kSnapshotFirst) / 4;

struct SubmitRecord {
  uint32_t escape;  // sequence of the escape
  uint32_t command;  // VO_ESC_SUBMIT or VO_ESC_SUBMIT_MARKED
  uint32_t chainStart, chainSecond, length, sharedInfo;
  uint32_t channel;
  BufferId buffer;
  uint32_t hold;  // hold word at entry
  std::array<uint32_t, kSnapshotWords> image;
  bool ok;            // false: the chain was rejected and nothing of it was applied
  std::string error;
  std::vector<ChainPacket> packets;
  size_t firstWrite, writeCount;  // range in Records::writes
  size_t firstDraw, drawCount;    // range in Records::draws
  uint32_t badKicks;              // kicks that named no register set
  bool clearApplied;
  bool moveReported;

  uint32_t ImageWord(uint32_t offset) const { return image[(offset - kSnapshotFirst) / 4]; }
};

// Submit index of what an undecoded submission caused (it has no record of its own).
inline constexpr uint32_t kUnrecordedSubmit = 0xFFFFFFFF;

struct RegisterWriteRecord {
  uint32_t submit;  // index in Records::submits
  uint32_t reg;
  uint32_t value;
};

struct ClearRecord {
  uint32_t submit;
  uint32_t status;  // clear status word
  uint32_t flags;   // VO_CLEAR_* bits
  platform::Rect area;  // in screen pixels, before clipping to the drawable
  uint32_t drawBuffer;  // draw-buffer code of the current plane
  bool layerPlane;
  uint32_t color, colorMask, depth, stencil;
};

// Pixel writes and reads, bitmaps, copies and texture uploads.
struct TransferRecord {
  uint32_t escape;
  uint32_t command;
  std::optional<uint32_t> hold;  // hold word of the packet's shared block
  std::vector<uint8_t> data;     // pixels written or delivered, bitmap bits, texels
  // The register image's pixel-depth word, while the depth-control word turns it on.
  std::optional<uint32_t> pixelDepth;
};

struct BoardMemoryRecord {
  uint32_t escape;
  uint32_t operation;
  uint32_t handle, offset, size;  // the reply
  bool done;                      // allocated, or freed
  size_t liveBlocks;
  uint32_t bytesInUse;
};

struct Records {
  std::vector<EscapeRecord> escapes;
  std::vector<SubmitRecord> submits;
  std::vector<RegisterWriteRecord> writes;
  std::vector<DrawEvent> draws;
  std::vector<ClearRecord> clears;
  std::vector<TransferRecord> transfers;
  std::vector<BoardMemoryRecord> boardMemory;
  uint32_t acceptedUndecoded = 0;  // submissions taken without decoding or recording
};

}  // namespace board
