// The table of what the driver handed to processes. A buffer is unmapped in the process it was
// mapped into, whichever process asks for the free; a process that exits gives back its buffers
// (while its address space still stands) and its views, which the system takes down with it.
#include "handed_out.h"
#include "miniport.h"

namespace {

enum class Kind : UCHAR { Free, DmaBuffer, BoardView };

struct HandedOut {
  Kind kind;
  HANDLE process;
  PEPROCESS processObject;      // DMA buffers: where to unmap them
  DmaBufferDescriptor buffer;   // DMA buffers
  ULONG address;                // board views: the window's address in the process
};

HandedOut g_table[kMaxHandedOut];

HandedOut* FreeSlot() {
  for (HandedOut& h : g_table) {
    if (h.kind == Kind::Free) return &h;
  }
  return nullptr;
}

bool SameBuffer(const DmaBufferDescriptor& a, const DmaBufferDescriptor& b) {
  return a.mdl == b.mdl && a.address == b.address && a.busAddress == b.busAddress && a.size == b.size;
}

HandedOut* FindView(HANDLE process, ULONG address) {
  for (HandedOut& h : g_table) {
    if (h.kind == Kind::BoardView && h.process == process && h.address == address) return &h;
  }
  return nullptr;
}

void Release(HandedOut& h) {
  KeAttachProcess(h.processObject);
  ReleaseDmaBuffer(&h.buffer, FALSE);
  KeDetachProcess();
  h = HandedOut{};
}

}  // namespace

BOOLEAN HandOutDmaBuffer(DmaBufferDescriptor* descriptor, ULONG size, BOOLEAN hasBridge) {
  HandedOut* slot = FreeSlot();
  if (slot == nullptr || !AllocateDmaBuffer(descriptor, size, FALSE, hasBridge)) return FALSE;
  *slot = HandedOut{Kind::DmaBuffer, PsGetCurrentProcessId(), PsGetCurrentProcess(), *descriptor, 0};
  return TRUE;
}

BOOLEAN FreeDmaBuffer(const DmaBufferDescriptor* descriptor) {
  for (HandedOut& h : g_table) {
    if (h.kind == Kind::DmaBuffer && SameBuffer(h.buffer, *descriptor)) {
      Release(h);
      return TRUE;
    }
  }
  return FALSE;
}

BOOLEAN RecordBoardView(HANDLE process, ULONG address) {
  HandedOut* slot = FreeSlot();
  if (slot == nullptr) return FALSE;
  *slot = HandedOut{Kind::BoardView, process, nullptr, {}, address};
  return TRUE;
}

BOOLEAN HoldsBoardView(HANDLE process, ULONG address) { return FindView(process, address) != nullptr; }

void ForgetBoardView(HANDLE process, ULONG address) {
  if (HandedOut* h = FindView(process, address)) *h = HandedOut{};
}

void APIENTRY ReleaseProcessResources(HANDLE, HANDLE processId, BOOLEAN create) {
  if (create) return;
  for (HandedOut& h : g_table) {
    if (h.process != processId) continue;
    if (h.kind == Kind::DmaBuffer) {
      Release(h);
    } else if (h.kind == Kind::BoardView) {
      h = HandedOut{};
    }
  }
}
