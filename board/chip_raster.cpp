/*
 * Turns decoded draw events into fragments for one drawable. RasterizeDraws reads the chip state
 * from the submission, loads each draw's vertices and passes them to the point, line or triangle
 * routine, which finds the covered pixels inside the drawable's rectangle, interpolates depth and
 * colour where needed and calls Shade on the shared FragmentUnit. Positions are snapped to 1/16
 * pixel first, so that triangle coverage is decided in exact integers. Texturing applies to
 * triangles alone.
 */
#include "board/chip_raster.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "board/chip_raster_fragment.h"
#include "board/chip_raster_state.h"
#include "board/chip_texture.h"

namespace board {
namespace {

constexpr int64_t kSubpixel = 16;
// The clamp keeps snapped positions within 2^24 sixteenths, so the products in Edge stay far
// inside 64 bits.
constexpr float kCoordinateLimit = 1 << 20;  // pixels; positions beyond are clamped

struct Vertex {
  int64_t fx, fy;  // position in 1/16 pixel
  double x, y;     // the same in pixels
  double z;
  FragmentColor color;
  double s, t;  // texture coordinates, 1.0 = one repeat
};

// What textured triangles sample.
struct Texturing {
  const TextureUnit& unit;
  const TextureMemory& memory;
};

float FloatOf(uint32_t word) { return std::bit_cast<float>(word); }

int64_t Snap(float value) {
  const float clamped = std::clamp(value, -kCoordinateLimit, kCoordinateLimit);
  // For example, 2.3 becomes 36.8 sixteenths, rounds to 37 and is drawn at 2.3125.
  return static_cast<int64_t>(std::lround(clamped * static_cast<float>(kSubpixel)));
}

bool Load(const VertexSnapshot& v, Vertex& out) {
  const float x = FloatOf(v.x);
  const float y = FloatOf(v.y);
  // A NaN would pass through the clamp, and lround has no meaningful result for it.
  if (!std::isfinite(x) || !std::isfinite(y)) return false;
  out.fx = Snap(x);
  out.fy = Snap(y);
  out.x = static_cast<double>(out.fx) / kSubpixel;
  out.y = static_cast<double>(out.fy) / kSubpixel;
  out.z = FloatOf(v.z);
  out.color = {FloatOf(v.drawColor[0]), FloatOf(v.drawColor[1]), FloatOf(v.drawColor[2]),
               FloatOf(v.drawColor[3])};
  // The low four bits of the level-of-detail word carry the coordinates' scale as a power of 2.
  const double scale = std::ldexp(1.0, static_cast<int>(v.lod & 0xF));
  // With low bits 2 the scale is 4, so a stored coordinate of 4.0 means one repeat.
  out.s = FloatOf(v.s) / scale;
  out.t = FloatOf(v.t) / scale;
  return true;
}

// Rounds toward minus infinity for a positive b: -1 / 16 gives -1 here, where plain division gives
// 0. Pixels left of or above the origin depend on this.
int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Twice the signed area of (a, b, p), in 1/256 pixel squared; positive when p lies on the
// side of a->b that a clockwise-on-screen triangle has inside.
int64_t Edge(const Vertex& a, const Vertex& b, int64_t px, int64_t py) {
  return (b.fx - a.fx) * (py - a.fy) - (b.fy - a.fy) * (px - a.fx);
}

// Top edges (horizontal, inside below) and left edges own the centres that lie on them.
bool OwnsCentres(const Vertex& a, const Vertex& b) {
  const int64_t dy = b.fy - a.fy;
  // With y growing downward and clockwise order, an edge that goes up has the inside on its right,
  // which makes it a left edge.
  return dy < 0 || (dy == 0 && b.fx > a.fx);
}

FragmentColor Mix(const Vertex* v, const double* weights, size_t count) {
  FragmentColor c{0, 0, 0, 0};
  for (size_t i = 0; i < count; ++i) {
    c.a += weights[i] * v[i].color.a;
    c.r += weights[i] * v[i].color.r;
    c.g += weights[i] * v[i].color.g;
    c.b += weights[i] * v[i].color.b;
  }
  return c;
}

double MixDepth(const Vertex* v, const double* weights, size_t count) {
  double z = 0;
  for (size_t i = 0; i < count; ++i) z += weights[i] * v[i].z;
  return z;
}

struct Span {
  int64_t first, last;  // inclusive
};

// Pixels whose centres can lie in [lo, hi] (1/16 pixel), within [limitLo, limitHi).
Span CentresWithin(int64_t lo, int64_t hi, int64_t limitLo, int64_t limitHi) {
  const int64_t half = kSubpixel / 2;
  // The lower bound rounds up and the upper one down: lo = 8 starts at pixel 0, whose centre is at
  // 8, while lo = 9 starts at pixel 1. When no centre fits, first exceeds last and the loops do
  // not run.
  return {std::max(limitLo, -FloorDiv(-(lo - half), kSubpixel)),
          std::min(limitHi - 1, FloorDiv(hi - half, kSubpixel))};
}

void Triangle(Vertex v[3], FragmentUnit& unit, const platform::Rect& rect,
              const Texturing& texturing) {
  int64_t area = Edge(v[0], v[1], v[2].fx, v[2].fy);
  // A triangle without area covers nothing, and the weights below divide by the area.
  if (area == 0) return;
  if (area < 0) {
    // Either winding is drawn: the swap makes it clockwise, which Edge and OwnsCentres rely on.
    // Whole vertices are swapped, so colours and texture coordinates stay with their positions.
    std::swap(v[1], v[2]);
    area = -area;
  }
  const Span cols = CentresWithin(std::min({v[0].fx, v[1].fx, v[2].fx}),
                                  std::max({v[0].fx, v[1].fx, v[2].fx}), rect.left, rect.right);
  const Span rows = CentresWithin(std::min({v[0].fy, v[1].fy, v[2].fy}),
                                  std::max({v[0].fy, v[1].fy, v[2].fy}), rect.top, rect.bottom);
  // Edge i lies opposite vertex i; a centre on an edge counts only for an owning edge.
  const int64_t bias[3] = {OwnsCentres(v[1], v[2]) ? 0 : 1, OwnsCentres(v[2], v[0]) ? 0 : 1,
                           OwnsCentres(v[0], v[1]) ? 0 : 1};
  for (int64_t y = rows.first; y <= rows.last; ++y) {
    const int64_t py = y * kSubpixel + kSubpixel / 2;
    for (int64_t x = cols.first; x <= cols.last; ++x) {
      const int64_t px = x * kSubpixel + kSubpixel / 2;
      const int64_t e[3] = {Edge(v[1], v[2], px, py), Edge(v[2], v[0], px, py),
                            Edge(v[0], v[1], px, py)};
      // Edge values are integers, so a bias of 1 demands a value above zero and a bias of 0 also
      // admits zero. Two triangles with a common edge walk it in opposite directions, so just one
      // of them owns it and a centre on it is drawn once.
      if (e[0] < bias[0] || e[1] < bias[1] || e[2] < bias[2]) continue;
      // The three edge values add up to the area, so the weights add up to 1. For corners (0,0),
      // (4,0) and (0,4) the area is 4096; at pixel (0,0) the values are 3072, 512 and 512, giving
      // 0.75, 0.125 and 0.125.
      const double w[3] = {static_cast<double>(e[0]) / area, static_cast<double>(e[1]) / area,
                           static_cast<double>(e[2]) / area};
      FragmentColor color = Mix(v, w, 3);
      if (texturing.unit.on) {
        // Coordinates are mixed linearly on the screen, with no perspective division.
        const double s = w[0] * v[0].s + w[1] * v[1].s + w[2] * v[2].s;
        const double t = w[0] * v[0].t + w[1] * v[1].t + w[2] * v[2].t;
        color = Texture(texturing.unit, texturing.memory, s, t, color);
      }
      unit.Shade(x, y, MixDepth(v, w, 3), color);
    }
  }
}

// Whether the segment a->b leaves the diamond |x - cx| + |y - cy| < 1/2 of pixel (px, py):
// it meets the open diamond and does not end inside it.
bool LeavesDiamond(const Vertex& a, const Vertex& b, int64_t px, int64_t py) {
  const double cx = static_cast<double>(px) + 0.5;
  const double cy = static_cast<double>(py) + 0.5;
  // The pixel in which a segment ends is left to the segment that starts there, so joined lines do
  // not draw it twice. A line from (0.5, 0.5) to (3.5, 0.5) covers pixels 0, 1 and 2 but not 3.
  if (std::fabs(b.x - cx) + std::fabs(b.y - cy) < 0.5) return false;
  // In u = x + y, v = x - y the diamond is the open square |u|, |v| < 1/2.
  const double start[2] = {(a.x - cx) + (a.y - cy), (a.x - cx) - (a.y - cy)};
  const double delta[2] = {(b.x - a.x) + (b.y - a.y), (b.x - a.x) - (b.y - a.y)};
  // enter and leave bound the part of the segment, from 0 at a to 1 at b, that lies inside both
  // strips of the square; each pass narrows it.
  double enter = 0.0, leave = 1.0;
  for (int i = 0; i < 2; ++i) {
    if (delta[i] == 0.0) {
      // The segment runs parallel to this strip, so it is inside for its whole length or not at
      // all; dividing by delta would fail.
      if (std::fabs(start[i]) >= 0.5) return false;
      continue;
    }
    double t0 = (-0.5 - start[i]) / delta[i];
    double t1 = (0.5 - start[i]) / delta[i];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
  }
  // The strict comparison drops a segment that merely touches the diamond's border.
  return enter < leave;
}

void Line(const Vertex v[2], uint32_t width, FragmentUnit& unit, const platform::Rect& rect) {
  const double dx = v[1].x - v[0].x;
  const double dy = v[1].y - v[0].y;
  const double length2 = dx * dx + dy * dy;
  // A line without length draws nothing; this also keeps length2 and the major-axis delta nonzero
  // for the divisions below.
  if (length2 == 0.0) return;
  const bool xMajor = std::fabs(dx) >= std::fabs(dy);
  // Walk the major axis; at each step test the minor pixels around the line.
  const double majorFrom = xMajor ? std::min(v[0].x, v[1].x) : std::min(v[0].y, v[1].y);
  const double majorTo = xMajor ? std::max(v[0].x, v[1].x) : std::max(v[0].y, v[1].y);
  const int64_t limitLo = xMajor ? rect.left : rect.top;
  const int64_t limitHi = xMajor ? rect.right : rect.bottom;
  // One extra pixel at either end is harmless, since LeavesDiamond makes the final choice.
  const int64_t first = std::max<int64_t>(limitLo, static_cast<int64_t>(std::floor(majorFrom)) - 1);
  const int64_t last = std::min<int64_t>(limitHi - 1, static_cast<int64_t>(std::floor(majorTo)) + 1);
  const int64_t widen = static_cast<int64_t>(width);
  for (int64_t major = first; major <= last; ++major) {
    const double centre = static_cast<double>(major) + 0.5;
    const double minorAt = xMajor ? v[0].y + (centre - v[0].x) * dy / dx
                                  : v[0].x + (centre - v[0].y) * dx / dy;
    const int64_t around = static_cast<int64_t>(std::floor(minorAt));
    // The slope against the major axis is at most 1, so the line strays at most half a pixel from
    // minorAt within this step; the neighbours on both sides are enough.
    for (int64_t minor = around - 1; minor <= around + 1; ++minor) {
      const int64_t px = xMajor ? major : minor;
      const int64_t py = xMajor ? minor : major;
      if (!LeavesDiamond(v[0], v[1], px, py)) continue;
      // Projects the pixel centre onto the line; the clamp keeps centres just beyond an end from
      // extrapolating depth and colour.
      const double t = std::clamp(((px + 0.5 - v[0].x) * dx + (py + 0.5 - v[0].y) * dy) / length2,
                                  0.0, 1.0);
      const double w[2] = {1.0 - t, t};
      const double z = MixDepth(v, w, 2);
      const FragmentColor color = Mix(v, w, 2);
      // Wide lines grow along the minor axis: width 3 covers minor - 1 to minor + 1, width 2
      // covers minor and minor + 1, and width 0 nothing.
      const int64_t from = minor - (widen - 1) / 2;
      // Clipping waits until after widening, because a line whose own pixel is outside the
      // rectangle can still reach into it.
      const int64_t minorLo = std::max<int64_t>(from, xMajor ? rect.top : rect.left);
      const int64_t minorHi = std::min<int64_t>(from + widen, xMajor ? rect.bottom : rect.right);
      for (int64_t k = minorLo; k < minorHi; ++k)
        unit.Shade(xMajor ? major : k, xMajor ? k : major, z, color);
    }
  }
}

int64_t PointStart(double at, int64_t size) {
  // An odd size centres on the pixel that holds the position: size 3 at 5.25 starts at 4. An even
  // size centres on the nearest pixel corner: size 2 starts at 4 for 5.25 and at 5 for 5.75.
  return size % 2 == 1 ? static_cast<int64_t>(std::floor(at)) - (size - 1) / 2
                       : static_cast<int64_t>(std::floor(at + 0.5)) - size / 2;
}

void Point(const Vertex& v, uint32_t size, FragmentUnit& unit, const platform::Rect& rect) {
  const int64_t n = static_cast<int64_t>(size);
  const int64_t x0 = PointStart(v.x, n);
  const int64_t y0 = PointStart(v.y, n);
  // The square is cut to the drawable before looping, and its pixels share the vertex's depth and
  // colour.
  for (int64_t y = std::max<int64_t>(y0, rect.top); y < std::min<int64_t>(y0 + n, rect.bottom); ++y)
    for (int64_t x = std::max<int64_t>(x0, rect.left); x < std::min<int64_t>(x0 + n, rect.right);
         ++x)
      unit.Shade(x, y, v.z, v.color);
}

}  // namespace

void RasterizeDraws(std::span<const DrawEvent> draws, const SubmitRecord& submit,
                    DrawableBuffers& drawable, const TextureMemory& textures) {
  if (draws.empty()) return;
  // State is read once, so the draws of one call share it; they must belong to this submission.
  const ChipState state = ReadChipState(submit);
  if (state.layerPlane) return;
  FragmentUnit unit(state, drawable);
  const TextureUnit textureUnit = ReadTextureUnit(submit);
  const Texturing texturing{textureUnit, textures};
  const platform::Rect& rect = drawable.rect();
  for (const DrawEvent& draw : draws) {
    Vertex v[3];
    bool loaded = true;
    // One vertex that fails to load drops its whole primitive, while later draws go on. v has room
    // for three vertices, so vertexCount must not exceed 3.
    for (uint32_t i = 0; i < draw.vertexCount; ++i) loaded = loaded && Load(draw.vertices[i], v[i]);
    if (!loaded) continue;
    switch (draw.primitive) {
      // The same size field serves as point size and as line width.
      case Primitive::Point: Point(v[0], state.size, unit, rect); break;
      case Primitive::Line: Line(v, state.size, unit, rect); break;
      case Primitive::Triangle: Triangle(v, unit, rect, texturing); break;
    }
  }
}

}  // namespace board
