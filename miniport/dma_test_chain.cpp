// The DMA test's chains, in the driver's buffer: two halves, each a chain of descriptors whose
// four-word payloads carry screen positions (12.4 fixed point) to the chip's three register
// groups in turn. The positions zig-zag across the screen in bands 4 apart, moving 5 to the
// right every second position and starting again at the left (and finally at the top) when they
// leave the area; the flag word is 3 from the third position of each run on.
#include "miniport.h"

namespace {

// Layout of the buffer, in words.
constexpr ULONG kCompletionWord = 0;
constexpr ULONG kWindowBusBaseWord = 1;
constexpr ULONG kHalfRecordOffset = 0x0C;  // + 28 k
constexpr ULONG kFirstDescriptorOffset = 64;

enum HalfRecordWord : ULONG { Count, FirstKernel, FirstBus, Destination, Control, Drawn };
constexpr ULONG kHalfRecordBytes = 28;

constexpr ULONG kDescriptorBytes = 28;
constexpr ULONG kDescriptorWords = 7;
enum DescriptorWord : ULONG { Link = 4, NextDestination = 5, NextControl = 6 };

constexpr ULONG kRegisterGroup = 0x2000030;  // + 64 k, k = 0, 1, 2
constexpr ULONG kRegisterGroupStride = 64;
constexpr ULONG kContinue = 0xB0000004;      // four words, the chain goes on
constexpr ULONG kLastFollows = 0xD0000004;   // four words, and the next transfer is the last

constexpr ULONG kLeft = 100, kTop = 924, kRight = 1180, kBottom = 100;
constexpr ULONG kDrawFlag = 3;

ULONG Address(const void* p) { return static_cast<ULONG>(reinterpret_cast<uintptr_t>(p)); }

}  // namespace

ULONG FillDmaDescriptors(PULONG first, ULONG firstBus, ULONG count, ULONG windowBusBase) {
  ULONG x = kLeft, y = kTop, run = 0, drawn = 0;
  for (ULONG i = 0; i < count; ++i) {
    PULONG d = first + i * kDescriptorWords;
    const bool draws = run >= 2;
    d[0] = x << 4;
    d[1] = y << 4;
    d[2] = 1;
    d[3] = draws ? kDrawFlag : 0;
    if (draws) ++drawn;
    if (i + 1 < count) {
      d[Link] = (firstBus + (i + 1) * kDescriptorBytes) | 1;
      d[NextDestination] = windowBusBase + kRegisterGroup + kRegisterGroupStride * ((i + 1) % 3);
      d[NextControl] = i + 2 == count ? kLastFollows : kContinue;
    } else {
      d[Link] = d[NextDestination] = d[NextControl] = 0;
    }
    ++run;
    if (i % 2 != 0) {
      x += 5;
      y += 4;
    } else {
      y -= 4;
    }
    // Past the right edge: the next band, 4 lower; below the last band: the top again.
    if (x > kRight) {
      x = kLeft;
      y -= 4;
      run = 0;
      if (y < kBottom) y = kTop;
    }
  }
  return drawn;
}

void BuildDmaTestChain(ULONG windowBusBase, PVOID buffer, ULONG size, ULONG busAddress) {
  auto* words = static_cast<PULONG>(buffer);
  words[kCompletionWord] = 1;
  words[kWindowBusBaseWord] = windowBusBase;
  const ULONG half = size / 2, pages = half / kDmaPage;
  const ULONG starts[2] = {kFirstDescriptorOffset, half & ~3u};
  const ULONG counts[2] = {(half - kFirstDescriptorOffset) / kDescriptorBytes - 2 * pages,
                           half / kDescriptorBytes - 2 * pages};
  for (ULONG k = 0; k < 2; ++k) {
    PULONG record = words + (kHalfRecordOffset + kHalfRecordBytes * k) / 4;
    PULONG first = words + starts[k] / 4;
    record[Count] = counts[k];
    record[FirstKernel] = Address(first);
    record[FirstBus] = busAddress + starts[k];
    record[Destination] = windowBusBase + kRegisterGroup;
    record[Control] = kContinue;
    record[Drawn] = FillDmaDescriptors(first, busAddress + starts[k], counts[k], windowBusBase);
  }
}
