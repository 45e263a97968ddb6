/*
 * Keeps the table of channels and the memory behind them. Open maps one block for two buffers and
 * the shared page, or takes the buffers from a source and maps just the page; both paths end in
 * Add, which files channel and mapping under the same handle. Close poisons the mapping but keeps
 * it for a while, Forget drops the oldest, and Reset clears the whole table.
 */
#include "board/channels.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace board {
namespace {

constexpr uint32_t kHighMemory = 0xA0000000;  // first address hint
constexpr uint32_t kHintLimit = 0xE0000000;   // hints stay below the stack and libraries

size_t PageSize() { return static_cast<size_t>(sysconf(_SC_PAGESIZE)); }

size_t RoundToPage(uint64_t bytes) {
  const size_t page = PageSize();
  // With 4096-byte pages, 1 gives 4096 and 4097 gives 8192. The sum is formed in 64 bits so that a
  // size near 4 GiB does not wrap.
  return static_cast<size_t>((bytes + page - 1) / page * page);
}

void* MapAt(uintptr_t hint, size_t bytes, int extraFlags) {
  // The address is a mere hint unless extraFlags holds MAP_FIXED_NOREPLACE, which makes the call
  // fail when the range is taken. Failure is turned into null because MAP_FAILED is not a null
  // pointer.
  void* base = mmap(reinterpret_cast<void*>(hint), bytes, PROT_READ | PROT_WRITE,
                    MAP_PRIVATE | MAP_ANONYMOUS | extraFlags, -1, 0);
  return base == MAP_FAILED ? nullptr : base;
}

uint32_t Address(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

}  // namespace

uint32_t SharedWord(uint32_t sharedInfo, uint32_t offset) {
  uint32_t word;
  std::memcpy(&word, reinterpret_cast<const void*>(uintptr_t{sharedInfo} + offset), 4);
  return word;
}

void SetSharedWord(uint32_t sharedInfo, uint32_t offset, uint32_t value) {
  std::memcpy(reinterpret_cast<void*>(uintptr_t{sharedInfo} + offset), &value, 4);
}

// Tries a few addresses above 0x80000000 without displacing anything, then takes any.
void* ChannelTable::MapHigh(size_t bytes) {
  void* base = nullptr;
  for (int attempt = 0; attempt < 16 && base == nullptr; ++attempt) {
    if (uint64_t{kHighMemory} + nextHint_ + bytes > kHintLimit) nextHint_ = 0;
    base = MapAt(uintptr_t{kHighMemory} + nextHint_, bytes, MAP_FIXED_NOREPLACE);
    // The hint moves on after a failure too, so the next attempt tries another place. With 64 KiB
    // buffers and 4 KiB pages a block is 0x21000 bytes and the next hint lies 0x22000 higher.
    nextHint_ += static_cast<uint32_t>(bytes + PageSize());  // a guard gap between channels
  }
  return base != nullptr ? base : MapAt(0, bytes, 0);
}

Channel* ChannelTable::Add(Channel channel, const Mapping& mapping) {
  channel.handle = nextHandle_++;
  mappings_[channel.handle] = mapping;
  // Map nodes do not move, so the returned pointer holds until this channel is forgotten or the
  // table is reset.
  return &channels_.emplace(channel.handle, channel).first->second;
}

Channel* ChannelTable::Open(uint32_t bufferSize, uint32_t dc, uint32_t thread) {
  if (source_ != nullptr) return OpenOnSource(bufferSize, dc, thread);
  // A requested size of 0 still gives one page per buffer.
  const size_t bufferBytes = RoundToPage(std::max<uint32_t>(bufferSize, 1));
  const size_t bytes = 2 * bufferBytes + PageSize();
  // 0x40000000 is the whole span between kHighMemory and kHintLimit.
  if (bytes > 0x40000000) return nullptr;
  void* base = MapHigh(bytes);
  if (base == nullptr) return nullptr;
  const uint32_t a = Address(base);
  return Add({0, dc, thread, true, a, static_cast<uint32_t>(a + bufferBytes), static_cast<uint32_t>(bufferBytes),
              static_cast<uint32_t>(a + 2 * bufferBytes), 0, 0, false},
             {base, bytes});
}

// Both buffers hold as many bytes as the smaller: the client fills either to the same limit.
Channel* ChannelTable::OpenOnSource(uint32_t bufferSize, uint32_t dc, uint32_t thread) {
  const auto a = source_->Allocate(bufferSize);
  if (!a) return nullptr;
  const auto b = source_->Allocate(bufferSize);
  // A missing second buffer leaves shared null, so both failures share the rollback below.
  void* shared = b ? MapHigh(PageSize()) : nullptr;
  if (shared == nullptr) {
    source_->Free(*a);
    if (b) source_->Free(*b);
    return nullptr;
  }
  // The mapping covers the shared page alone, so Close neither poisons nor unmaps the source's
  // buffers.
  return Add({0, dc, thread, true, a->address, b->address, std::min(a->size, b->size), Address(shared),
              a->bias, b->bias, true},
             {shared, PageSize()});
}

void ChannelTable::GiveBack(const Channel& channel) {
  if (!channel.fromSource) return;
  source_->Free({channel.bufferA, channel.bufferSize, channel.bufferAWord});
  source_->Free({channel.bufferB, channel.bufferSize, channel.bufferBWord});
}

bool ChannelTable::Close(uint32_t handle) {
  Channel* channel = ByHandle(handle);
  if (channel == nullptr || !channel->open) return false;
  const Mapping& mapping = mappings_.at(handle);
  std::fill_n(static_cast<uint32_t*>(mapping.base), mapping.bytes / 4, kPoisonWord);
  GiveBack(*channel);
  channel->open = false;
  // The seventeenth closed channel pushes out the oldest one, whose handle is unknown from then
  // on.
  closed_.push_back(handle);
  if (closed_.size() > kClosedChannelsKept) {
    Forget(closed_.front());
    closed_.pop_front();
  }
  return true;
}

void ChannelTable::Forget(uint32_t handle) {
  const Mapping& mapping = mappings_.at(handle);
  // Unmap before erasing: mapping refers into the table entry.
  munmap(mapping.base, mapping.bytes);
  mappings_.erase(handle);
  channels_.erase(handle);
}

Channel* ChannelTable::ByHandle(uint32_t handle) {
  auto it = channels_.find(handle);
  return it == channels_.end() ? nullptr : &it->second;
}

Channel* ChannelTable::BySharedInfo(uint32_t sharedInfo) {
  for (auto& [handle, channel] : channels_)
    if (channel.sharedInfo == sharedInfo) return &channel;
  return nullptr;
}

bool ChannelTable::HasOpenChannelOn(uint32_t dc) const {
  for (const auto& [handle, channel] : channels_)
    if (channel.open && channel.dc == dc) return true;
  return false;
}

size_t ChannelTable::OpenCount() const {
  size_t open = 0;
  for (const auto& [handle, channel] : channels_) open += channel.open ? 1 : 0;
  return open;
}

BufferId ChannelTable::BufferOf(const Channel& channel, uint32_t address) const {
  // The unsigned subtraction checks both ends at once. With buffer A at 0xA0000000, the address
  // 0x9FFFFFFC wraps to 0xFFFFFFFC and fails the test, as does the first byte past the end.
  if (address - channel.bufferA < channel.bufferSize) return BufferId::A;
  if (address - channel.bufferB < channel.bufferSize) return BufferId::B;
  return BufferId::None;
}

void ChannelTable::Reset() {
  // Closed channels gave their buffers back in Close; doing it again would free them twice.
  for (const auto& [handle, channel] : channels_)
    if (channel.open) GiveBack(channel);
  for (const auto& [handle, mapping] : mappings_) munmap(mapping.base, mapping.bytes);
  mappings_.clear();
  channels_.clear();
  closed_.clear();
  // Handles start over, so one kept from before the reset may name a new channel.
  nextHandle_ = 1;
  nextHint_ = 0;
}

}  // namespace board
