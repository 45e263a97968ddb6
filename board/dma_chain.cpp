/*
 * Walks the packets of one batch in place and turns them into register writes, stopping at the
 * first malformed one. DecodeChain proves that the batch, then each header, then each data block
 * lies inside its bounds before ReadWord touches it. An accepted packet moves the walk to just
 * behind its data, until a closing packet ends it. A failure goes through Reject, which ends the
 * decode with a reason.
 */
#include "board/dma_chain.h"

#include <cstring>

#include "board/reason_text.h"
#include "oglnt/escape_protocol.h"

namespace board {
namespace {

// The 32-bit client address is used as a pointer of this process, so the caller must have checked
// the range first.
uint32_t ReadWord(uint64_t address) {
  uint32_t word;
  std::memcpy(&word, reinterpret_cast<const void*>(static_cast<uintptr_t>(address)), 4);
  return word;
}

// Drops the writes gathered so far, so a half-decoded batch cannot be applied, but keeps the
// packets already accepted, which show how far the walk got.
DecodedChain Reject(DecodedChain chain, std::string reason) {
  chain.ok = false;
  chain.error = std::move(reason);
  chain.writes.clear();
  return chain;
}

}  // namespace

DecodedChain DecodeChain(uint32_t chainStart, uint32_t length, const ChainLimits& limits) {
  DecodedChain chain;
  if (length == 0) return chain;

  // 64-bit bounds: a batch near the top of the address space must not wrap.
  const uint64_t start = chainStart;
  const uint64_t end = start + length;
  const uint64_t bufferEnd = uint64_t{limits.bufferBase} + limits.bufferSize;
  // With start and length both multiples of 4, every header is aligned too, since the walk
  // advances by whole words.
  if (start % 4 != 0 || length % 4 != 0)
    return Reject(chain, ReasonText("batch 0x%08x+%u is not word aligned", chainStart, length));
  if (start < limits.bufferBase || end > bufferEnd)
    return Reject(chain, ReasonText("batch [0x%08x, 0x%08llx) lies outside the DMA buffer "
                                    "[0x%08x, 0x%08llx)",
                                    chainStart, static_cast<unsigned long long>(end),
                                    limits.bufferBase, static_cast<unsigned long long>(bufferEnd)));

  uint64_t header = start;
  for (;;) {
    // `header` cannot pass `end`, because each step below keeps `next` within the batch. Equality
    // means the packets ran out without a closing one; anything less means a header cut short.
    if (header + 4 * VO_DMA_HEADER_WORDS > end) {
      if (header >= end)
        return Reject(chain, ReasonText("missing closing packet: the chain reaches the end of "
                                        "the batch (0x%08llx) without a 0xD header",
                                        static_cast<unsigned long long>(end)));
      return Reject(chain, ReasonText("header at 0x%08llx runs past the end of the batch "
                                      "(0x%08llx)",
                                      static_cast<unsigned long long>(header),
                                      static_cast<unsigned long long>(end)));
    }
    ChainPacket packet{};
    packet.header = static_cast<uint32_t>(header);
    packet.control = ReadWord(header + 4 * VO_DMA_HDR_CONTROL);
    const uint32_t type = packet.control >> VO_DMA_TYPE_SHIFT;
    packet.count = packet.control & VO_DMA_COUNT_MASK;
    if (type != VO_DMA_TYPE_MORE && type != VO_DMA_TYPE_LAST)
      return Reject(chain, ReasonText("header at 0x%08x: bad packet type 0x%x (control 0x%08x)",
                                      packet.header, type, packet.control));
    if ((packet.control & VO_DMA_RESERVED_MASK) != 0)
      return Reject(chain, ReasonText("header at 0x%08x: bits 18-27 set (control 0x%08x)",
                                      packet.header, packet.control));

    uint64_t next = header + 4 * VO_DMA_HEADER_WORDS;
    if (packet.count == 0) {
      // A closing header without data: its source and destination words are never written.
      if (type != VO_DMA_TYPE_LAST)
        return Reject(chain, ReasonText("header at 0x%08x: empty packet that is not the last",
                                        packet.header));
      // Source, dest and data keep the zeros of the initialiser.
      chain.packets.push_back(packet);
    } else {
      packet.source = ReadWord(header + 4 * VO_DMA_HDR_SOURCE);
      packet.dest = ReadWord(header + 4 * VO_DMA_HDR_DEST);
      packet.data = packet.source - limits.bias;
      const uint64_t data = packet.data;
      // The 64-bit product keeps a block near the top of memory from wrapping: data 0xFFFFFFF0
      // with 8 words ends at 0x100000010, not at 0x10.
      const uint64_t dataEnd = data + 4ull * packet.count;
      if (data % 4 != 0)
        return Reject(chain, ReasonText("header at 0x%08x: data 0x%08x is not word aligned",
                                        packet.header, packet.data));
      // The batch lies inside the buffer, so the next check would refuse these blocks as well;
      // testing here first gives the more exact reason.
      if (data < limits.bufferBase || dataEnd > bufferEnd)
        return Reject(chain, ReasonText("header at 0x%08x: data [0x%08x, 0x%08llx) lies outside "
                                        "the DMA buffer",
                                        packet.header, packet.data,
                                        static_cast<unsigned long long>(dataEnd)));
      // Data may leave a gap behind its header but may not start before `next`. This makes each
      // header address higher than the last, so a chain cannot loop back on itself.
      if (data < next || dataEnd > end)
        return Reject(chain, ReasonText("header at 0x%08x: data [0x%08x, 0x%08llx) does not lie "
                                        "in the batch after its header",
                                        packet.header, packet.data,
                                        static_cast<unsigned long long>(dataEnd)));
      const uint32_t reg = packet.dest - limits.aperture;
      // The end is exclusive: one word at register 0x20003FC ends at 0x2000400 and passes, two
      // words there fail.
      if (reg % 4 != 0 || reg < kRegisterWindowBase ||
          uint64_t{reg} + 4ull * packet.count > kRegisterWindowEnd)
        return Reject(chain, ReasonText("header at 0x%08x: destination 0x%08x (register 0x%08x, "
                                        "%u words) outside the register map",
                                        packet.header, packet.dest, reg, packet.count));
      chain.packets.push_back(packet);
      for (uint32_t i = 0; i < packet.count; ++i)
        chain.writes.push_back({reg + 4 * i, ReadWord(data + 4 * i)});
      next = dataEnd;  // the next header follows the last data word
    }

    if (type == VO_DMA_TYPE_LAST) {
      // `next` is at most `end`, so the difference cannot underflow. With a limit of 96, a tail of
      // 92 bytes passes and one of 96 is refused.
      if (end - next >= kMaxClosingTail)
        return Reject(chain, ReasonText("closing packet at 0x%08x is not the last: %llu bytes "
                                        "of the batch follow it",
                                        packet.header,
                                        static_cast<unsigned long long>(end - next)));
      return chain;
    }
    header = next;
  }
}

}  // namespace board
