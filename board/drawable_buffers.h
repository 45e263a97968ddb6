// The board's buffers of one drawable (a window): front, back and ancillary words, addressed
// in screen coordinates over the window's rectangle. Every access is clipped to the rectangle.
// An ancillary word holds the depth in bits 0-23 and the stencil in bits 24-31.
//
// A plane is the drawable's own memory, or its rectangle of a screen plane in the board's frame
// buffer: there, windows that overlap share the pixels of their overlap, and a window shows
// what the screen holds where it lies (a new or moved window finds the screen's pixels).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "board/screen_planes.h"
#include "gdi.h"

namespace board {

inline constexpr uint32_t kDepthMask = 0x00FFFFFF;
inline constexpr uint32_t kStencilShift = 24;

// A rectangle of rows in the order the pixel escapes use: (x, y) is the screen position of the
// first (lowest) row, row r lies on screen row y - r.
struct RowRect {
  int32_t x, y, width, height;
};

class DrawableBuffers {
 public:
  // `rect` must lie on the screen for the planes of `screen` in board memory.
  explicit DrawableBuffers(const platform::Rect& rect, const ScreenPlanes& screen = {});

  const platform::Rect& rect() const { return rect_; }
  // Own planes: a new rectangle of the same size keeps the contents; a new size starts from
  // zero. Planes in board memory show the screen at the new rectangle.
  void Place(const platform::Rect& rect);

  uint32_t Get(Plane plane, int64_t x, int64_t y) const;  // 0 outside the rectangle
  bool Contains(int64_t x, int64_t y) const;

  // width x height words, lowest row first. Words outside the rectangle are skipped on write
  // and read as 0.
  void Write(Plane plane, const RowRect& area, const uint32_t* words);
  void Read(Plane plane, const RowRect& area, uint32_t* words) const;
  // Copies within or between planes; overlapping areas copy as if through a temporary.
  void Copy(Plane from, int32_t srcX, int32_t srcY, Plane to, const RowRect& destination);
  // Sets the bits of `mask` to those of `value` in [left, right) x [top, bottom), clipped.
  void Fill(Plane plane, const platform::Rect& area, uint32_t value, uint32_t mask);
  // Exchanges the front and back words of the rectangle.
  void SwapFrontBack();

 private:
  struct Span {
    int64_t row0, row1, col0, col1;  // half-open ranges of rows and columns
  };
  Span Clip(const RowRect& area) const;
  uint32_t* At(Plane plane, int64_t x, int64_t y);
  // The word of (x, y), inside the rectangle.
  uint32_t& Word(Plane plane, int64_t x, int64_t y);
  uint32_t Word(Plane plane, int64_t x, int64_t y) const;

  platform::Rect rect_;
  ScreenPlanes screen_;
  std::vector<uint32_t> own_[kPlaneCount];  // the planes not in board memory
};

// The drawables the board knows, by window handle.
class DrawableTable {
 public:
  // The buffers of the DC's window, made on first use at the DC's rectangle. A reported move
  // places them at the moved rectangle until the next reset.
  DrawableBuffers& For(const platform::DcInfo& dc);
  DrawableBuffers* Find(uint32_t hwnd);
  void Move(uint32_t hwnd, const platform::Rect& screen);
  // Forgets every drawable; those made from here on hold only what lies on the screen of
  // `width` x `height` (0 x 0: no bound) and keep their planes where `planes` says.
  void Reset(uint32_t width = 0, uint32_t height = 0, const ScreenPlanes& planes = {});

 private:
  struct Entry {
    DrawableBuffers buffers;
    std::optional<platform::Rect> moved;
  };
  platform::Rect OnScreen(const platform::Rect& rect) const;

  std::map<uint32_t, Entry> drawables_;
  uint32_t screenWidth_ = 0, screenHeight_ = 0;
  ScreenPlanes planes_;
};

uint32_t HandleWord(const void* handle);

}  // namespace board
