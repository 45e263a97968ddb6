// The board's DMA chain reader over any batch. The reader guards every test of the driver, so
// no batch may make it read outside the buffer or fail any other way; what it accepts goes on
// through the vertex registers to draw events. An input is either raw (the buffer's words, the
// chain's placement, length and address translation all from the input) or a batch laid out
// as the client driver lays it out, from the input's packets, then damaged at a few places.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "board/chain_builder.h"
#include "board/dma_chain.h"
#include "board/vertex_registers.h"

namespace {

constexpr uint32_t kSets[] = {VO_REG_VERTEX_SET0, VO_REG_VERTEX_SET1, VO_REG_VERTEX_SET2};
constexpr board::SlotLayout kLayouts[] = {board::SlotLayout::Plain, board::SlotLayout::Fogged,
                                          board::SlotLayout::Textured};
constexpr uint32_t kBuiltBytes = 1 << 16;
constexpr uint32_t kAperture = 0x40000000;

uint32_t Address(const std::vector<uint8_t>& words) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(words.data()));
}

void Decode(uint32_t start, uint32_t length, const board::ChainLimits& limits) {
  const board::DecodedChain chain = board::DecodeChain(start, length, limits);
  board::VertexRegisters registers;
  std::vector<board::DrawEvent> events;
  for (const board::RegisterWrite& write : chain.writes) registers.Apply(write, 1, events);
}

void Raw(FuzzedDataProvider& input) {
  const uint32_t start = input.ConsumeIntegral<uint16_t>();
  const uint32_t length = input.ConsumeIntegral<uint16_t>();
  const uint32_t bias = input.ConsumeBool() ? 0 : input.ConsumeIntegral<uint32_t>();
  const uint32_t aperture = input.ConsumeIntegral<uint32_t>();
  std::vector<uint8_t> words = input.ConsumeRemainingBytes<uint8_t>();
  words.resize((words.size() + 3) & ~size_t{3});
  const uint32_t base = Address(words);
  Decode(base + start, length, {base, static_cast<uint32_t>(words.size()), aperture, bias});
}

void Built(FuzzedDataProvider& input) {
  std::vector<uint8_t> words(kBuiltBytes);
  const uint32_t base = Address(words);
  const uint32_t bias = input.ConsumeBool() ? 0 : input.ConsumeIntegralInRange<uint32_t>(0, 4096) * 4;
  const board::SlotLayout layout = kLayouts[input.ConsumeIntegralInRange(0, 2)];
  board::ChainBuilder builder(base, kAperture, layout, bias);
  const uint32_t fullWords = board::ShapeOf(layout).words;
  for (int packets = input.ConsumeIntegralInRange(0, 200); packets > 0; --packets) {
    if (input.ConsumeIntegralInRange(0, 3) == 0) {
      builder.Control(input.ConsumeIntegral<uint32_t>());
      continue;
    }
    std::vector<uint32_t> data(input.ConsumeIntegralInRange<uint32_t>(1, fullWords));
    for (uint32_t& w : data) w = input.ConsumeIntegral<uint32_t>();
    builder.Vertex(kSets[input.ConsumeIntegralInRange(0, 2)], data);
  }
  const board::Batch batch = builder.Close();
  // Damage: words of the batch set to what the input says.
  for (int flips = input.ConsumeIntegralInRange(0, 8); flips > 0; --flips) {
    const uint32_t at = input.ConsumeIntegralInRange<uint32_t>(0, kBuiltBytes / 4 - 1) * 4;
    const uint32_t value = input.ConsumeIntegral<uint32_t>();
    std::memcpy(words.data() + at, &value, 4);
  }
  const uint32_t length = input.ConsumeBool() ? batch.length : input.ConsumeIntegral<uint16_t>();
  Decode(batch.chainStart, length, {base, kBuiltBytes, kAperture, bias});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  if (input.ConsumeBool()) {
    Built(input);
  } else {
    Raw(input);
  }
  return 0;
}
