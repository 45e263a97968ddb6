// Line rasterization: one window-space segment stepped along its major axis in sixteenths of a
// pixel, one fragment per major-axis pixel, into the pixel list; wide lines as runs of fragments
// across the major axis. The eighteen table routines are one template over the family's choices
// (interpolated or one colour, textured, wide, perspective weighting).
#pragma once

#include <cstdint>

#include "geometry/vertex.h"

// Colour of a run's fragments: R, G, B, A in 16.16.
struct VO_SwRunColor {
  int32_t red, green, blue, alpha;
};
// The same with the fragment's fog value (0..255) for textured runs.
struct VO_SwRunColorFog {
  int32_t red, green, blue, alpha;
  float fog;
};
// s x 65536, t x 65536 and the level of detail of a textured run.
struct VO_SwRunTexture {
  float s, t, lod;
};

// vo_lineWidthInt fragments across the line at (x, y): along x when acrossX, else along y.
void VO_SwWideLineRun(int32_t x, int32_t y, uint32_t z, const VO_SwRunColor& color, bool acrossX);
void VO_SwWideLineRunTextured(int32_t x, int32_t y, uint32_t z, const VO_SwRunColorFog& color,
                              const VO_SwRunTexture& texture, bool acrossX);

void VO_SwLineSmooth(VO_Vertex* a, VO_Vertex* b);
void VO_SwLineFlat(VO_Vertex* a, VO_Vertex* b);
void VO_SwLineSmoothDepth(VO_Vertex* a, VO_Vertex* b);
void VO_SwLineFlatDepth(VO_Vertex* a, VO_Vertex* b);
void VO_SwLineTextured(VO_Vertex* a, VO_Vertex* b);
void VO_SwLineTexturedDepth(VO_Vertex* a, VO_Vertex* b);
void VO_SwLineWide(VO_Vertex* a, VO_Vertex* b);
void VO_SwLineWideDepth(VO_Vertex* a, VO_Vertex* b);
void VO_SwLineWideTextured(VO_Vertex* a, VO_Vertex* b);
void VO_SwLineWideTexturedDepth(VO_Vertex* a, VO_Vertex* b);
void VO_SwLinePersp(VO_Vertex* a, VO_Vertex* b);
void VO_SwLinePerspTextured(VO_Vertex* a, VO_Vertex* b);
void VO_SwLinePerspWide(VO_Vertex* a, VO_Vertex* b);
void VO_SwLinePerspWideTextured(VO_Vertex* a, VO_Vertex* b);
void VO_SwLineAntialiased(VO_Vertex* a, VO_Vertex* b);
void VO_SwLineAntialiasedTextured(VO_Vertex* a, VO_Vertex* b);
void VO_SwLineAntialiasedPersp(VO_Vertex* a, VO_Vertex* b);
void VO_SwLineAntialiasedPerspTextured(VO_Vertex* a, VO_Vertex* b);
