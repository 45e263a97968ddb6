// Tiling rate: a 1024 x 1024 RGBA level converted from float texels into the chip's tiled
// layout and back, as RGBA4444 (16-bit texels) and as RGBA8888 (32-bit texels), beside a
// memcpy of the float bytes and of the tiled bytes. The driver's converters are called
// directly; the best of five repetitions counts.
//
//   tiling_rate
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "oglnt/memory.h"
#include "oglnt/state_block.h"
#include "oglnt/state_words.h"
#include "oglnt/texel_layout.h"

namespace {

constexpr int32_t kSide = 1024;
constexpr int kRepetitions = 5;

using Clock = std::chrono::steady_clock;

// Reads the steady clock, which never runs backwards, so an interval can't come out negative if
// the system time is changed during a run.
double Seconds(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main() {
  const double texels = static_cast<double>(kSide) * kSide;
  // Four floats a texel: 1024 x 1024 x 4 x 4 = 16777216 bytes.
  const size_t floatBytes = static_cast<size_t>(kSide) * kSide * 4 * sizeof(float);
  std::printf("%d x %d RGBA level, best of %d; Mtexels/s and MB/s of the tiled block\n", kSide,
              kSide, kRepetitions);
  std::printf("%-10s %12s %12s %12s %12s %14s %14s\n", "format", "tile Mt/s", "untile Mt/s",
              "tile MB/s", "untile MB/s", "memcpy tiled", "memcpy floats");
  // Takes in bytes from the copies and from the tiled block and is printed at the end, so the
  // compiler can't drop the timed work as unused.
  uint32_t checksum = 0;
  for (const bool wide : {false, true}) {
    // The flag is global state that outlives a pass, so each pass sets or clears it before it
    // builds its image; the row label further down relies on the same `wide`.
    if (wide) {
      vo_liveState.rasterFlags |= VO_RF_32BIT_TEXELS;
    } else {
      vo_liveState.rasterFlags &= ~VO_RF_32BIT_TEXELS;
    }
    VO_TextureImage image{};
    image.width = image.height = image.innerWidth = image.innerHeight = kSide;
    // Must stay the base-2 logarithm of kSide (1 << 10 = 1024); change the two together.
    image.log2Width = image.log2Height = 10;
    image.components = 4;
    image.floatSize = static_cast<int32_t>(floatBytes);
    image.floatTexels = static_cast<float*>(VO_AllocMemory(floatBytes));
    for (size_t i = 0; i < floatBytes / sizeof(float); ++i) {
      // With a 32-bit size_t the product wraps at 2^32 and the shift keeps its top byte, so texels
      // lie in 0 to 1: i = 1 gives 158, stored as 158 / 255 = 0.62.
      image.floatTexels[i] = static_cast<float>((i * 2654435761u) >> 24) / 255.0f;
    }
    double tile = 0.0, untile = 0.0;
    for (int repetition = 0; repetition < kRepetitions; ++repetition) {
      Clock::time_point start = Clock::now();
      // Tiling has to come first, since untiling reads the tiled block it fills.
      VO_TileTextureImage(&image);
      const double t = Seconds(start);
      start = Clock::now();
      VO_UntileTextureImage(&image);
      const double u = Seconds(start);
      // The first repetition seeds the minimum; the initial 0.0 would otherwise beat every
      // measured time.
      if (repetition == 0 || t < tile) tile = t;
      if (repetition == 0 || u < untile) untile = u;
    }
    // Eight bytes of the block are left out of the count, and both the memcpy and the MB/s columns
    // use this reduced size.
    const size_t tiledBytes = VO_TiledBlockBytes(VO_LayoutOf(image)) - 8;
    // Both vectors are written in full here, before the clock starts. The float size is enough for
    // either copy, as a tiled texel takes 2 or 4 bytes against 16 for its floats.
    std::vector<uint8_t> from(floatBytes, 1), to(floatBytes);
    double copyTiled = 0.0, copyFloats = 0.0;
    for (int repetition = 0; repetition < kRepetitions; ++repetition) {
      Clock::time_point start = Clock::now();
      std::memcpy(to.data(), from.data(), tiledBytes);
      const double t = Seconds(start);
      start = Clock::now();
      std::memcpy(to.data(), from.data(), floatBytes);
      const double f = Seconds(start);
      checksum += to[repetition];
      if (repetition == 0 || t < copyTiled) copyTiled = t;
      if (repetition == 0 || f < copyFloats) copyFloats = f;
    }
    const double mb = static_cast<double>(tiledBytes) / 1e6;
    std::printf("%-10s %12.1f %12.1f %12.1f %12.1f %11.1f MB/s %11.1f MB/s\n",
                wide ? "RGBA8888" : "RGBA4444", texels / tile / 1e6, texels / untile / 1e6,
                mb / tile, mb / untile, mb / copyTiled,
                static_cast<double>(floatBytes) / 1e6 / copyFloats);
    // Any offset inside the smaller, 16-bit block would do; the byte has to be read before the
    // block is freed on the next line.
    checksum += static_cast<const uint8_t*>(image.tiledTexels)[12345];
    VO_FreeMemory(image.tiledTexels);
    VO_FreeMemory(image.floatTexels);
  }
  std::printf("(checksum %08x)\n", checksum);
  return 0;
}
