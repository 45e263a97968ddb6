// Channels opened by escape: per channel two DMA buffers and the shared register-image page,
// mapped above 0x80000000 when the address space allows, so that a client that keeps
// addresses in signed words goes wrong in tests. A closed channel's memory stays mapped but
// is filled with a poison pattern; it is unmapped only at reset.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

namespace board {

inline constexpr uint32_t kPoisonWord = 0xDEADBEEF;

enum class BufferId : uint8_t { None, A, B };

struct Channel {
  uint32_t handle;
  uint32_t dc;      // the DC the channel was opened on
  uint32_t thread;  // the thread that opened it
  bool open;
  uint32_t bufferA, bufferB;  // client addresses
  uint32_t bufferSize;        // bytes in each buffer
  uint32_t sharedInfo;        // one page
  uint32_t bufferAWord, bufferBWord;
};

class ChannelTable {
 public:
  ChannelTable() = default;
  ChannelTable(const ChannelTable&) = delete;
  ChannelTable& operator=(const ChannelTable&) = delete;
  ~ChannelTable() { Reset(); }

  // Maps zeroed memory for a channel with buffers of `bufferSize` bytes (rounded up to a
  // page); null when the memory cannot be mapped.
  Channel* Open(uint32_t bufferSize, uint32_t dc, uint32_t thread);
  // Poisons the channel's memory and marks it closed; false for an unknown or closed handle.
  bool Close(uint32_t handle);

  Channel* ByHandle(uint32_t handle);
  Channel* BySharedInfo(uint32_t sharedInfo);  // open or closed
  bool HasOpenChannelOn(uint32_t dc) const;
  size_t OpenCount() const;
  BufferId BufferOf(const Channel& channel, uint32_t address) const;

  void Reset();  // unmaps everything

 private:
  struct Mapping {
    void* base;
    size_t bytes;
  };
  std::map<uint32_t, Channel> channels_;
  std::map<uint32_t, Mapping> mappings_;
  uint32_t nextHandle_ = 1;
  uint32_t nextHint_ = 0;
};

uint32_t SharedWord(uint32_t sharedInfo, uint32_t offset);
void SetSharedWord(uint32_t sharedInfo, uint32_t offset, uint32_t value);

}  // namespace board
