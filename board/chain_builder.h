// Writes register-write packets into a DMA buffer the way the client driver lays them out:
// a batch starts at the buffer base rounded down to 32 plus 60 bytes, each packet's data sits
// in its vertex slot and each header lies in the three words after the previous packet's last
// data word. For tests and the demo; the board only reads chains.
#pragma once

#include <cstdint>
#include <span>

#include "oglnt/escape_protocol.h"

namespace board {

enum class SlotLayout { Plain, Fogged, Textured };

struct SlotShape {
  uint32_t stride;      // words per slot
  uint32_t kick;        // index of the kick word
  uint32_t firstReg;    // register of the first data word of a full packet
  uint32_t words;       // data words of a full packet
};
SlotShape ShapeOf(SlotLayout layout);

struct Batch {
  uint32_t chainStart;
  uint32_t length;
};

class ChainBuilder {
 public:
  // `bufferBase` is a client address of writable memory; `bias` is added to header sources.
  ChainBuilder(uint32_t bufferBase, uint32_t aperture, SlotLayout layout, uint32_t bias = 0);

  // A vertex packet whose words end at the set's kick register (a full packet has the
  // layout's word count). Returns the client address of its header.
  uint32_t Vertex(uint32_t setBase, std::span<const uint32_t> words);
  // A control packet: four words to the primitive-control register, the last three zero.
  uint32_t Control(uint32_t controlWord);
  // Marks the last packet as the end of the chain; with no packet, writes the lone closing
  // header of an empty batch (length 0).
  Batch Close();

  uint32_t batchStart() const { return batchStart_; }

 private:
  uint32_t Packet(uint32_t reg, std::span<const uint32_t> words, uint32_t firstWord);
  void Put(uint32_t address, uint32_t value);

  uint32_t aperture_;
  uint32_t bias_;
  SlotShape shape_;
  uint32_t batchStart_;
  uint32_t write_;
  uint32_t pendingHeader_;
  uint32_t lastHeader_ = 0;
  bool empty_ = true;
};

}  // namespace board
