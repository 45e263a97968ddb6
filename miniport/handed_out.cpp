// The tables of what the driver handed to processes. A buffer is unmapped in the process it was
// mapped into, whichever process asks for the free; a process that exits gives back its buffers
// (while its address space still stands) and its views, which the system takes down with it.
#include "handed_out.h"
#include "miniport.h"

namespace {

struct HandedOutBuffer {
  bool used;
  HANDLE process;
  PEPROCESS processObject;  // where to unmap it
  DmaBufferDescriptor buffer;
};

struct BoardView {
  bool used;
  HANDLE process;
  ULONG address;  // the window's address in the process
};

HandedOutBuffer g_buffers[kMaxHandedOutBuffers];
BoardView g_views[kMaxBoardViews];

template <typename T, ULONG N>
T* FreeSlot(T (&table)[N]) {
  for (T& h : table) {
    if (!h.used) return &h;
  }
  return nullptr;
}

bool SameBuffer(const DmaBufferDescriptor& a, const DmaBufferDescriptor& b) {
  return a.mdl == b.mdl && a.address == b.address && a.busAddress == b.busAddress && a.size == b.size;
}

BoardView* FindView(HANDLE process, ULONG address) {
  for (BoardView& v : g_views) {
    if (v.used && v.process == process && v.address == address) return &v;
  }
  return nullptr;
}

void Release(HandedOutBuffer& h) {
  KeAttachProcess(h.processObject);
  ReleaseDmaBuffer(&h.buffer, FALSE);
  KeDetachProcess();
  h = HandedOutBuffer{};
}

}  // namespace

BOOLEAN HandOutDmaBuffer(DmaBufferDescriptor* descriptor, ULONG size, BOOLEAN hasBridge) {
  HandedOutBuffer* slot = FreeSlot(g_buffers);
  if (slot == nullptr || !AllocateDmaBuffer(descriptor, size, FALSE, hasBridge)) return FALSE;
  *slot = HandedOutBuffer{true, PsGetCurrentProcessId(), PsGetCurrentProcess(), *descriptor};
  return TRUE;
}

BOOLEAN FreeDmaBuffer(const DmaBufferDescriptor* descriptor) {
  for (HandedOutBuffer& h : g_buffers) {
    if (h.used && SameBuffer(h.buffer, *descriptor)) {
      Release(h);
      return TRUE;
    }
  }
  return FALSE;
}

bool BufferHolds(const DmaBufferDescriptor& b, uint64_t busAddress, uint64_t bytes) {
  return b.size != 0 && busAddress >= b.busAddress && busAddress + bytes <= uint64_t{b.busAddress} + b.size;
}

BOOLEAN HandedOutBusRange(ULONG busAddress, ULONG bytes) {
  for (const HandedOutBuffer& h : g_buffers) {
    if (h.used && BufferHolds(h.buffer, busAddress, bytes)) return TRUE;
  }
  return FALSE;
}

BOOLEAN RecordBoardView(HANDLE process, ULONG address) {
  BoardView* slot = FreeSlot(g_views);
  if (slot == nullptr) return FALSE;
  *slot = BoardView{true, process, address};
  return TRUE;
}

BOOLEAN HoldsBoardView(HANDLE process, ULONG address) { return FindView(process, address) != nullptr; }

void ForgetBoardView(HANDLE process, ULONG address) {
  if (BoardView* v = FindView(process, address)) *v = BoardView{};
}

void APIENTRY ReleaseProcessResources(HANDLE, HANDLE processId, BOOLEAN create) {
  if (create) return;
  for (HandedOutBuffer& h : g_buffers) {
    if (h.used && h.process == processId) Release(h);
  }
  for (BoardView& v : g_views) {
    if (v.used && v.process == processId) v = BoardView{};
  }
}
