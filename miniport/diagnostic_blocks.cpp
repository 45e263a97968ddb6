// Register blocks (0x967 plain, 0x968 timed) and the register script (0x96A). Blocks and
// scripts are checked whole before the first access: one bad offset refuses the request with
// nothing done. A block or operation that runs past the input ends the walk there.
#include "board_window.h"
#include "diagnostic_requests.h"
#include "miniport.h"

namespace {

// A block: {tag, window offset, count | FIFO mask << 24}, then count data words.
constexpr ULONG kBlockHeader = 3;
constexpr ULONG kBlockCountMask = 0xFFFF;
constexpr ULONG kBlockFifoShift = 24;
constexpr ULONG kCopyRun = 16;  // timed blocks go out sixteen words a store where they can

struct Block {
  ULONG offset;
  ULONG count;
  ULONG fifoMask;
  ULONG data;  // index of the first data word
};

// Calls `visit` for each block that lies wholly inside the input, in order; stops early when
// `visit` answers false.
template <typename Visit>
bool ForEachBlock(const RequestWords& in, Visit visit) {
  for (ULONG k = 0; k + kBlockHeader <= in.count();) {
    const ULONG control = in[k + 2];
    const Block b{in[k + 1], control & kBlockCountMask, control >> kBlockFifoShift, k + kBlockHeader};
    if (uint64_t{b.data} + b.count > in.count()) break;
    if (!visit(b)) return false;
    k = b.data + b.count;
  }
  return true;
}

bool BlocksValid(const DeviceExtension* ext, const RequestWords& in) {
  return ForEachBlock(in, [&](const Block& b) { return IsWindowRange(ext, b.offset, b.count); });
}

bool WaitForFifo(const DeviceExtension* ext, const Block& b) {
  return b.fifoMask == 0 || WaitForChip(ext->windowBase, b.fifoMask);
}

// The timed form: plain stores, sixteen words at a time where the block allows.
bool CopyBlocks(const DeviceExtension* ext, const RequestWords& in) {
  return ForEachBlock(in, [&](const Block& b) {
    if (!WaitForFifo(ext, b)) return false;
    ULONG run[kCopyRun];
    for (ULONG done = 0; done < b.count;) {
      const ULONG n = b.count - done < kCopyRun ? b.count - done : kCopyRun;
      for (ULONG i = 0; i < n; ++i) run[i] = in[b.data + done + i];
      VideoPortWriteRegisterBufferUlong(WindowRegister(ext->windowBase, b.offset + 4 * done), run, n);
      done += n;
    }
    return true;
  });
}

void PutCounter(UCHAR* out, const LARGE_INTEGER& counter) {
  const ULONG words[2] = {static_cast<ULONG>(static_cast<uint64_t>(counter.QuadPart) >> 32),
                          static_cast<ULONG>(counter.QuadPart)};
  std::memcpy(out, words, sizeof words);
}

// Script operations: {0, offset} reads (the value is dropped), {1, offset, value} writes.
enum : ULONG { kScriptRead = 0, kScriptWrite = 1 };

template <typename Visit>
bool ForEachOperation(const RequestWords& in, Visit visit) {
  const ULONG end = in[0] < in.count() ? in[0] : in.count();
  for (ULONG k = 1; k < end;) {
    const ULONG op = in[k];
    const ULONG size = op == kScriptRead ? 2 : op == kScriptWrite ? 3 : 0;
    if (size == 0 || k + size > end) break;
    if (!visit(op, in[k + 1], op == kScriptWrite ? in[k + 2] : 0)) return false;
    k += size;
  }
  return true;
}

}  // namespace

VP_STATUS WriteRegisterBlocks(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp) {
  const RequestWords in(rp);
  if (!BlocksValid(ext, in)) return ERROR_INVALID_PARAMETER;
  const bool done = ForEachBlock(in, [&](const Block& b) {
    if (!WaitForFifo(ext, b)) return false;
    for (ULONG i = 0; i < b.count; ++i) DelayedWrite(ext->windowBase, b.offset + 4 * i, in[b.data + i]);
    return true;
  });
  return done ? VP_STATUS{NO_ERROR} : kWaitTimedOut;
}

// Word 0 is the repeat count and the first block's tag at once. The reply: start, end and the
// counter's frequency, each high word first.
VP_STATUS TimeRegisterBlocks(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp) {
  const RequestWords in(rp);
  const ULONG repeat = in[0];
  if (repeat > kMaxDiagnosticRepeat || !BlocksValid(ext, in)) return ERROR_INVALID_PARAMETER;
  LARGE_INTEGER frequency{};
  const LARGE_INTEGER start = KeQueryPerformanceCounter(&frequency);
  for (ULONG r = 0; r < repeat; ++r) {
    if (!CopyBlocks(ext, in)) return kWaitTimedOut;
  }
  if (!WaitForChip(ext->windowBase, kChipBusyMask)) return kWaitTimedOut;
  const LARGE_INTEGER end = KeQueryPerformanceCounter(nullptr);
  auto* out = static_cast<UCHAR*>(rp->OutputBuffer);
  PutCounter(out, start);
  PutCounter(out + 8, end);
  PutCounter(out + 16, frequency);
  rp->StatusBlock->Information = 24;
  return NO_ERROR;
}

VP_STATUS RunRegisterScript(DeviceExtension* ext, VIDEO_REQUEST_PACKET* rp) {
  const RequestWords in(rp);
  if (!ForEachOperation(in, [&](ULONG, ULONG offset, ULONG) { return IsWindowRange(ext, offset); })) {
    return ERROR_INVALID_PARAMETER;
  }
  ForEachOperation(in, [&](ULONG op, ULONG offset, ULONG value) {
    if (op == kScriptWrite) {
      DelayedWrite(ext->windowBase, offset, value);
    } else {
      ReadWindow(ext->windowBase, offset);
    }
    return true;
  });
  return NO_ERROR;
}
