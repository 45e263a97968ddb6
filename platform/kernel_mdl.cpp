// Memory descriptor lists: describing a block, mapping its locked pages into a process and
// unmapping them there, and the pool the lists come from.
#include "kernel_state.h"

namespace {

namespace kd = platform::kernel::detail;
using platform::kernel::MemoryService;

}  // namespace

PMDL APIENTRY MmCreateMdl(PMDL memoryDescriptorList, PVOID base, ULONG length) {
  PMDL mdl = memoryDescriptorList;
  if (mdl == nullptr) {
    // Fault rules are consulted only when a list is allocated here; a caller's own list is
    // refilled in place and never enters the set that ExFreePool accepts.
    if (kd::ShouldFail(MemoryService::CreateMdl, length)) return nullptr;
    mdl = new MDL{};
    kd::GetState().mdls.insert(mdl);
  }
  const uint32_t address = kd::AddressOf(base);
  *mdl = MDL{};
  mdl->Size = sizeof(MDL);
  // The address is split into page start and offset: 0x12345 gives StartVa 0x12000 and ByteOffset
  // 0x345.
  mdl->StartVa = kd::PointerTo(address & ~0xFFFu);
  mdl->ByteOffset = address & 0xFFF;
  mdl->ByteCount = length;
  return mdl;
}

void APIENTRY MmBuildMdlForNonPagedPool(PMDL mdl) {
  const uint32_t address = kd::AddressOf(mdl->StartVa) + mdl->ByteOffset;
  // The whole byte range must lie in one contiguous block. Otherwise the flag stays unset, and a
  // later MmMapLockedPages throws instead of mapping.
  if (kd::BlockAt(address, mdl->ByteCount) == nullptr) {
    kd::RecordViolation("MDL built for memory that is not non-paged", address);
    return;
  }
  mdl->MappedSystemVa = kd::PointerTo(address);
  mdl->MdlFlags |= MDL_SOURCE_IS_NONPAGED_POOL;
}

PVOID APIENTRY MmMapLockedPages(PMDL mdl, KPROCESSOR_MODE accessMode) {
  if ((mdl->MdlFlags & MDL_SOURCE_IS_NONPAGED_POOL) == 0) {
    kd::RecordViolation("mapping an MDL that describes no pages", kd::AddressOf(mdl));
    throw KernelException{STATUS_INVALID_PARAMETER};
  }
  // Kernel callers share the block's existing address, so no view is recorded and the fault rules
  // are not asked.
  if (accessMode == KernelMode) return mdl->MappedSystemVa;
  if (kd::ShouldFail(MemoryService::MapLockedPages, mdl->ByteCount)) {
    throw KernelException{STATUS_INSUFFICIENT_RESOURCES};
  }
  const auto* block = kd::BlockAt(kd::AddressOf(mdl->MappedSystemVa), mdl->ByteCount);
  const uint32_t offset = kd::AddressOf(mdl->MappedSystemVa) - block->first;
  const uint32_t mapped = kd::MapBlockView(block->second, offset, mdl->ByteCount, mdl);
  if (mapped == 0) throw KernelException{STATUS_INSUFFICIENT_RESOURCES};
  mdl->Process = kd::GetState().current;
  return kd::PointerTo(mapped);
}

void APIENTRY MmUnmapLockedPages(PVOID baseAddress, PMDL mdl) {
  // A view matches only by its exact start address, the current process and this MDL; unmapping
  // while another process is current records a violation and changes nothing.
  if (!kd::RemoveView(kd::GetState().current->id, kd::AddressOf(baseAddress),
                      platform::kernel::ViewKind::LockedPages, mdl)) {
    kd::RecordViolation("unmap of pages this MDL has not mapped in the current process",
                        kd::AddressOf(baseAddress));
    return;
  }
  mdl->Process = nullptr;
}

void APIENTRY ExFreePool(PVOID p) {
  auto& mdls = kd::GetState().mdls;
  // The pointer is looked up by value before any dereference, so a foreign, null or already freed
  // one is only reported.
  const auto it = mdls.find(static_cast<PMDL>(p));
  if (it == mdls.end()) {
    kd::RecordViolation("free of memory that is not from the pool", kd::AddressOf(p));
    return;
  }
  delete *it;
  mdls.erase(it);
}
