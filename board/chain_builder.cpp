/*
 * Lays packets into client memory slot by slot, with a header directly behind the previous
 * packet's data. Vertex and Control choose the register and the place in the slot, Packet writes
 * header and data and moves the cursors, and Close patches the header Packet remembered last, so
 * it must follow the final packet.
 */
#include "board/chain_builder.h"

#include <cstring>

namespace board {

SlotShape ShapeOf(SlotLayout layout) {
  switch (layout) {
    case SlotLayout::Plain:
      return {VO_SLOT_PLAIN_STRIDE, VO_SLOT_PLAIN_KICK, VO_SLOT_PLAIN_FIRST, VO_SLOT_PLAIN_WORDS};
    case SlotLayout::Fogged:
      return {VO_SLOT_FOG_STRIDE, VO_SLOT_FOG_KICK, VO_SLOT_FOG_FIRST, VO_SLOT_FOG_WORDS};
    case SlotLayout::Textured:
      break;
  }
  return {VO_SLOT_TEX_STRIDE, VO_SLOT_TEX_KICK, VO_SLOT_TEX_FIRST, VO_SLOT_TEX_WORDS};
}

// A base of 0x1010 rounds down to 0x1000, so the batch starts at 0x103C. pendingHeader_ begins
// where the kick word of a slot before the first would lie, so the first header needs no special
// case.
ChainBuilder::ChainBuilder(uint32_t bufferBase, uint32_t aperture, SlotLayout layout,
                           uint32_t bias)
    : aperture_(aperture),
      bias_(bias),
      shape_(ShapeOf(layout)),
      batchStart_((bufferBase & ~31u) + 60),
      write_(batchStart_),
      pendingHeader_(batchStart_ + 4 * (shape_.kick - shape_.stride)) {}

void ChainBuilder::Put(uint32_t address, uint32_t value) {
  std::memcpy(reinterpret_cast<void*>(static_cast<uintptr_t>(address)), &value, 4);
}

uint32_t ChainBuilder::Packet(uint32_t reg, std::span<const uint32_t> words, uint32_t firstWord) {
  const uint32_t header = pendingHeader_ + 4;
  const uint32_t data = write_ + 4 * firstWord;
  const uint32_t count = static_cast<uint32_t>(words.size());
  // The source carries the bias; the writes here use the plain client address.
  Put(header + 4 * VO_DMA_HDR_SOURCE, data + bias_);
  Put(header + 4 * VO_DMA_HDR_DEST, aperture_ + reg);
  Put(header + 4 * VO_DMA_HDR_CONTROL, VO_DMA_HEADER | count);
  for (uint32_t i = 0; i < count; ++i) Put(data + 4 * i, words[i]);
  lastHeader_ = pendingHeader_;
  pendingHeader_ = data + 4 * (count - 1);
  write_ += 4 * shape_.stride;
  empty_ = false;
  return header;
}

uint32_t ChainBuilder::Vertex(uint32_t setBase, std::span<const uint32_t> words) {
  const uint32_t count = static_cast<uint32_t>(words.size());
  // Three words go to the kick register and the two registers before it, and fill slot words kick
  // - 2 to kick.
  return Packet(setBase + VO_VTX_KICK + 4 - 4 * count, words, shape_.kick + 1 - count);
}

uint32_t ChainBuilder::Control(uint32_t controlWord) {
  const uint32_t words[4] = {controlWord, 0, 0, 0};
  return Packet(VO_REG_PRIMITIVE_CONTROL, words, 1);
}

Batch ChainBuilder::Close() {
  if (empty_) {
    Put(write_ + 4 + 4 * VO_DMA_HDR_CONTROL, VO_DMA_LAST);
    return {write_ + 4, 0};
  }
  const uint32_t control = lastHeader_ + 4 + 4 * VO_DMA_HDR_CONTROL;
  uint32_t word;
  std::memcpy(&word, reinterpret_cast<const void*>(static_cast<uintptr_t>(control)), 4);
  // The word count survives; the other control bits give way to the end marker.
  Put(control, VO_DMA_LAST | (word & VO_DMA_COUNT_MASK));
  const uint32_t chainStart = batchStart_ + 4 + 4 * (shape_.kick - shape_.stride);
  return {chainStart, write_ - chainStart};
}

}  // namespace board
