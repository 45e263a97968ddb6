// The board's buffers of one drawable (a window): front, back and ancillary words, addressed
// in screen coordinates over the window's rectangle. Every access is clipped to the rectangle.
// An ancillary word holds the depth in bits 0-23 and the stencil in bits 24-31.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "gdi.h"

namespace board {

enum class Plane : uint8_t { Front, Back, Ancillary };

inline constexpr uint32_t kDepthMask = 0x00FFFFFF;
inline constexpr uint32_t kStencilShift = 24;

// A rectangle of rows in the order the pixel escapes use: (x, y) is the screen position of the
// first (lowest) row, row r lies on screen row y - r.
struct RowRect {
  int32_t x, y, width, height;
};

class DrawableBuffers {
 public:
  explicit DrawableBuffers(const platform::Rect& screen);

  const platform::Rect& rect() const { return rect_; }
  // A new rectangle of the same size keeps the contents; a new size starts from zero.
  void Place(const platform::Rect& screen);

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
  void SwapFrontBack();

 private:
  struct Span {
    int64_t row0, row1, col0, col1;  // half-open ranges of rows and columns
  };
  Span Clip(const RowRect& area) const;
  uint32_t* At(Plane plane, int64_t x, int64_t y);
  std::vector<uint32_t>& Storage(Plane plane);
  const std::vector<uint32_t>& Storage(Plane plane) const;
  size_t Index(int64_t x, int64_t y) const;

  platform::Rect rect_;
  std::vector<uint32_t> front_, back_, ancillary_;
};

// The drawables the board knows, by window handle.
class DrawableTable {
 public:
  // The buffers of the DC's window, made on first use at the DC's rectangle. A reported move
  // places them at the moved rectangle until the next reset.
  DrawableBuffers& For(const platform::DcInfo& dc);
  DrawableBuffers* Find(uint32_t hwnd);
  void Move(uint32_t hwnd, const platform::Rect& screen);
  void Reset() { drawables_.clear(); }
  // Drawables made or placed from here on hold only what lies on this screen; 0 x 0: no bound.
  void SetScreen(uint32_t width, uint32_t height) { screenWidth_ = width, screenHeight_ = height; }

 private:
  struct Entry {
    DrawableBuffers buffers;
    std::optional<platform::Rect> moved;
  };
  platform::Rect OnScreen(const platform::Rect& rect) const;

  std::map<uint32_t, Entry> drawables_;
  uint32_t screenWidth_ = 0, screenHeight_ = 0;
};

uint32_t HandleWord(const void* handle);

}  // namespace board
