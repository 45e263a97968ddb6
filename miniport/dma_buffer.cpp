// DMA buffers: physically contiguous memory below 4 GB (the bridge takes 32-bit bus addresses),
// described by an MDL and mapped in the kernel or into the requesting process.
#include "board_window.h"
#include "miniport.h"

namespace {

ULONG Address(const void* p) { return static_cast<ULONG>(reinterpret_cast<uintptr_t>(p)); }

template <typename T>
T* Pointer(ULONG address) {
  return reinterpret_cast<T*>(static_cast<uintptr_t>(address));
}

// Contiguous memory of `size` bytes or, failing that, of half as much, while a page remains.
PVOID AllocateContiguous(ULONG& size) {
  for (size &= ~(kDmaPage - 1); size >= kDmaPage; size /= 2) {
    if (PVOID memory = MmAllocateContiguousMemory(size, PHYSICAL_ADDRESS{0xFFFFFFFF})) return memory;
  }
  return nullptr;
}

void Clear(DmaBufferDescriptor* d) {
  d->mdl = 0;
  d->address = 0;
  d->busAddress = 0;
  d->size = 0;
}

}  // namespace

BOOLEAN AllocateDmaBuffer(DmaBufferDescriptor* descriptor, ULONG size, BOOLEAN kernelMapping,
                          BOOLEAN hasBridge) {
  Clear(descriptor);
  PVOID memory = AllocateContiguous(size);
  if (memory == nullptr) return FALSE;
  PMDL mdl = MmCreateMdl(nullptr, memory, size);
  if (mdl == nullptr) {
    MmFreeContiguousMemory(memory);
    return FALSE;
  }
  MmBuildMdlForNonPagedPool(mdl);
  PVOID mapped = memory;
  if (!kernelMapping) {
    try {
      mapped = MmMapLockedPages(mdl, UserMode);
    } catch (const KernelException&) {
      ExFreePool(mdl);
      MmFreeContiguousMemory(memory);
      return FALSE;
    }
  }
  descriptor->mdl = Address(mdl);
  descriptor->address = Address(mapped);
  // The bridge reads bus addresses; a board without it is given the mapped address.
  descriptor->busAddress = hasBridge != 0
      ? static_cast<ULONG>(MmGetPhysicalAddress(memory).QuadPart)
      : Address(mapped);
  descriptor->size = size;
  return TRUE;
}

void ReleaseDmaBuffer(DmaBufferDescriptor* descriptor, BOOLEAN kernelMapping) {
  PMDL mdl = Pointer<MDL>(descriptor->mdl);
  if (!kernelMapping) MmUnmapLockedPages(Pointer<void>(descriptor->address), mdl);
  MmFreeContiguousMemory(mdl->MappedSystemVa);
  ExFreePool(mdl);
  Clear(descriptor);
}

BOOLEAN AllocateDriverDmaBuffer(DeviceExtension* ext) {
  ext->driverDmaBuffer.requested = kDriverDmaBufferSize;
  return AllocateDmaBuffer(&ext->driverDmaBuffer, kDriverDmaBufferSize, TRUE, ext->hasBridge);
}

void ReleaseDriverDmaBuffer(DeviceExtension* ext) {
  if (ext->driverDmaBuffer.size == 0) return;
  DelayedWrite(ext->windowBase, BridgeDmaEnable, 0);
  DelayedWrite(ext->windowBase, BridgeDriverBuffer, 0);
  ReleaseDmaBuffer(&ext->driverDmaBuffer, TRUE);
}
