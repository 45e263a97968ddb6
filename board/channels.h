// Channels opened by escape: per channel two DMA buffers and the shared register-image page,
// mapped above 0x80000000 when the address space allows, so that a client that keeps
// addresses in signed words goes wrong in tests. A closed channel's memory stays mapped but
// is filled with a poison pattern; it is unmapped only at reset.
//
// Started from the miniport, the display driver takes each channel's two DMA buffers from a
// buffer source instead (the miniport's hand-out), and gives them back when the channel closes;
// the shared page stays the display driver's own.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>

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
  bool fromSource;  // the buffers are the buffer source's
};

// A DMA buffer mapped into the client's process: client address, bytes, and the bias that turns
// a client address into the bus address the board reads.
struct ChannelBuffer {
  uint32_t address;
  uint32_t size;
  uint32_t bias;
};

class ChannelBufferSource {
 public:
  virtual ~ChannelBufferSource() = default;
  // At most `bytes` bytes in the current process; nothing when none is to be had.
  virtual std::optional<ChannelBuffer> Allocate(uint32_t bytes) = 0;
  virtual void Free(const ChannelBuffer& buffer) = 0;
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
  // The most recent closed channels stay mapped, so a client still writing to one is caught;
  // older ones are unmapped and forgotten, so a long run of threads keeps its address space.
  bool Close(uint32_t handle);
  static constexpr size_t kClosedChannelsKept = 16;

  Channel* ByHandle(uint32_t handle);
  Channel* BySharedInfo(uint32_t sharedInfo);  // open or closed
  bool HasOpenChannelOn(uint32_t dc) const;
  size_t OpenCount() const;
  BufferId BufferOf(const Channel& channel, uint32_t address) const;

  void Reset();  // unmaps everything and gives back the buffers of channels still open
  // Null: buffers from the display driver's own memory. Set on an empty table.
  void SetBufferSource(ChannelBufferSource* source) { source_ = source; }

 private:
  struct Mapping {
    void* base;
    size_t bytes;
  };
  std::map<uint32_t, Channel> channels_;
  // Opens a channel on buffers of the source; null when it has none.
  Channel* OpenOnSource(uint32_t bufferSize, uint32_t dc, uint32_t thread);
  Channel* Add(Channel channel, const Mapping& mapping);
  void* MapHigh(size_t bytes);
  void GiveBack(const Channel& channel);
  void Forget(uint32_t handle);

  std::map<uint32_t, Mapping> mappings_;
  std::deque<uint32_t> closed_;  // closed channels still mapped, oldest first
  ChannelBufferSource* source_ = nullptr;
  uint32_t nextHandle_ = 1;
  uint32_t nextHint_ = 0;
};

uint32_t SharedWord(uint32_t sharedInfo, uint32_t offset);
void SetSharedWord(uint32_t sharedInfo, uint32_t offset, uint32_t value);

}  // namespace board
