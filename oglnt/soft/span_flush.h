// The fragment batches of the software rasterizer and their flush: a horizontal span with its
// colour and depth arrays, or a list of scattered pixels. The rasterizers fill a batch and call
// its hook; the flush drops what lies outside the window, runs the fragment operations and
// writes every fragment: in RGBA contexts each goes to the chip as a one-pixel point, in
// colour-index contexts into the host colour buffer (which is not presented on the screen).
#pragma once

#include <cstdint>

// Fragments a batch holds.
inline constexpr int32_t VO_SW_BATCH = 1280;
// The largest depth of the software rasterizer's integer scale (far).
inline constexpr uint32_t VO_SW_DEPTH_MAX = 0xFFFFFF;

// Colour word: B bits 0-7, G 8-15, R 16-23, A 24-31.
inline constexpr uint32_t VO_SwColorWord(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return (a & 0xFF) << 24 | (r & 0xFF) << 16 | (g & 0xFF) << 8 | (b & 0xFF);
}
// Channel c of a colour word in the order A, R, G, B (c = 0..3).
inline constexpr uint32_t VO_SwChannel(uint32_t word, int c) { return word >> (24 - 8 * c) & 0xFF; }

struct VO_SwSpan {
  int32_t x;       // column of the first fragment (screen pixels)
  int32_t y;       // row (screen pixels)
  int32_t zStart;  // depth of the first fragment, 0..VO_SW_DEPTH_MAX
  float zStep;     // depth change per fragment
  int32_t count;   // fragments, 1..VO_SW_BATCH
};

struct VO_SwPixel {
  int32_t x;
  int32_t y;
  uint32_t z;
  uint32_t color;
};
static_assert(sizeof(VO_SwPixel) == 16);

extern VO_SwSpan vo_swSpan;
extern uint32_t vo_swColors[VO_SW_BATCH];
extern uint32_t vo_swDepths[VO_SW_BATCH];
extern VO_SwPixel vo_swPixelList[VO_SW_BATCH];
extern int32_t vo_swPixelCount;

using VO_SwFlushHook = void (*)();
extern VO_SwFlushHook vo_swSpanHook;       // spans with zStart and zStep
extern VO_SwFlushHook vo_swSpanZHook;      // spans whose depths are in vo_swDepths
extern VO_SwFlushHook vo_swPixelListHook;  // the pixel list
void VO_SwInstallFlushHooks();

void VO_SwFlushSpan();
void VO_SwFlushSpanZ();
void VO_SwFlushPixelList();
void VO_SwFillSpanZ();
void VO_SwWriteSpanUnmasked();
void VO_SwWritePixelsUnmasked();  // the pixel-list twin
// One fragment to the chip as a point; depths above the scale are sent as the far depth.
void VO_SwEmitFragment(int32_t x, int32_t y, uint32_t z, uint32_t color);

// The screen rectangle fragments may reach: the window's, without negative coordinates.
struct VO_SwTarget {
  int32_t left;
  int32_t top;
  int32_t right;   // exclusive
  int32_t bottom;  // exclusive
  bool Contains(int32_t x, int32_t y) const {
    return x >= left && x < right && y >= top && y < bottom;
  }
};
VO_SwTarget VO_SwWindowTarget();
// The part of the window the host colour copy covers (empty without storage).
VO_SwTarget VO_SwHostTarget();
// The element of screen pixel (x, y) in the host colour buffer (words in RGBA, bytes in colour
// index); (x, y) must lie inside VO_SwHostTarget().
int32_t VO_SwHostIndex(int32_t x, int32_t y);
// The host colour word of screen pixel (x, y), which must lie inside VO_SwHostTarget().
uint32_t* VO_SwColorBufferAddress(int32_t x, int32_t y);

// The fragments k0 .. k1 - 1 of the current span that lie inside `target` (k1 <= k0: none).
struct VO_SwSpanPart {
  int32_t k0;
  int32_t k1;
};
VO_SwSpanPart VO_SwClipSpan(const VO_SwTarget& target);
