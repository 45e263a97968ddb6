/*
 * Stores and moves the pixels of each window, clipping all work to the window's rectangle. Block
 * operations first reduce their area with Clip or an intersection, then reach single words through
 * Word, which picks between a shared screen plane and the drawable's own vector. DrawableTable
 * creates these buffers per window handle, cuts their rectangles to the screen and places them
 * again when a window moves.
 */
#include "board/drawable_buffers.h"

#include <algorithm>

namespace board {
namespace {

// Widened before subtracting, since right - left can overflow 32 bits.
int64_t Width(const platform::Rect& r) { return int64_t{r.right} - r.left; }
int64_t Height(const platform::Rect& r) { return int64_t{r.bottom} - r.top; }

bool SameSize(const platform::Rect& a, const platform::Rect& b) {
  return Width(a) == Width(b) && Height(a) == Height(b);
}

// Each side is raised to 0 on its own; otherwise a rectangle inverted both ways, -2 by -3, would
// count as 6 pixels.
size_t Area(const platform::Rect& r) {
  return static_cast<size_t>(std::max<int64_t>(0, Width(r)) * std::max<int64_t>(0, Height(r)));
}

bool SameRect(const platform::Rect& a, const platform::Rect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

uint32_t HandleWord(const void* handle) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle));
}

// Only planes without a screen pointer get memory here, and resize fills it with zeros.
DrawableBuffers::DrawableBuffers(const platform::Rect& rect, const ScreenPlanes& screen)
    : rect_(rect), screen_(screen) {
  for (size_t p = 0; p < kPlaneCount; ++p) {
    if (screen_.planes[p] == nullptr) own_[p].resize(Area(rect));
  }
}

void DrawableBuffers::Place(const platform::Rect& rect) {
  // Replacing the whole object is what discards the old contents and sizes the own planes anew;
  // with an equal size the index layout is unchanged, so moving `rect_` is enough.
  if (!SameSize(rect, rect_)) *this = DrawableBuffers(rect, screen_);
  rect_ = rect;
}

bool DrawableBuffers::Contains(int64_t x, int64_t y) const {
  return x >= rect_.left && x < rect_.right && y >= rect_.top && y < rect_.bottom;
}

// Does no bounds check. Screen planes are indexed by absolute position, own planes relative to the
// rectangle: with left 10, top 20 and width 100, pixel (12, 21) is own word 1 * 100 + 2 = 102.
uint32_t& DrawableBuffers::Word(Plane plane, int64_t x, int64_t y) {
  if (uint32_t* screen = screen_[plane]) return screen[y * screen_.strideWords + x];
  const auto index = static_cast<size_t>((y - rect_.top) * Width(rect_) + (x - rect_.left));
  return own_[static_cast<size_t>(plane)][index];
}

uint32_t DrawableBuffers::Word(Plane plane, int64_t x, int64_t y) const {
  return const_cast<DrawableBuffers*>(this)->Word(plane, x, y);
}

uint32_t* DrawableBuffers::At(Plane plane, int64_t x, int64_t y) {
  return Contains(x, y) ? &Word(plane, x, y) : nullptr;
}

uint32_t DrawableBuffers::Get(Plane plane, int64_t x, int64_t y) const {
  return Contains(x, y) ? Word(plane, x, y) : 0;
}

// The rows and columns of `area` that fall inside the rectangle.
DrawableBuffers::Span DrawableBuffers::Clip(const RowRect& area) const {
  // With a rectangle of x 10 to 50 and y 20 to 60, an area at x 5, y 62, 20 wide and 50 high gives
  // columns 5 to 20 and rows 3 to 43: row 3 is screen row 59, row 42 is screen row 20. Using the
  // lower result as the next lower bound makes a miss an empty span rather than an inverted one.
  // Width and height must not be negative, as std::clamp needs ordered bounds.
  Span span;
  span.col0 = std::clamp<int64_t>(int64_t{rect_.left} - area.x, 0, area.width);
  span.col1 = std::clamp<int64_t>(int64_t{rect_.right} - area.x, span.col0, area.width);
  // Row r lies on screen row y - r: inside for y - bottom < r <= y - top.
  span.row0 = std::clamp<int64_t>(int64_t{area.y} - rect_.bottom + 1, 0, area.height);
  span.row1 = std::clamp<int64_t>(int64_t{area.y} - rect_.top + 1, span.row0, area.height);
  return span;
}

void DrawableBuffers::Write(Plane plane, const RowRect& area, const uint32_t* words) {
  // `words` is indexed by the full area width, so clipped columns still take up their place in the
  // caller's array. At cannot return null inside the span.
  const Span span = Clip(area);
  for (int64_t row = span.row0; row < span.row1; ++row)
    for (int64_t col = span.col0; col < span.col1; ++col)
      *At(plane, area.x + col, area.y - row) = words[row * area.width + col];
}

void DrawableBuffers::Read(Plane plane, const RowRect& area, uint32_t* words) const {
  // Cleared first, because the loop visits only the words inside the rectangle.
  std::fill_n(words, static_cast<size_t>(area.width) * area.height, 0u);
  const Span span = Clip(area);
  for (int64_t row = span.row0; row < span.row1; ++row)
    for (int64_t col = span.col0; col < span.col1; ++col)
      words[row * area.width + col] = Get(plane, area.x + col, area.y - row);
}

void DrawableBuffers::Copy(Plane from, int32_t srcX, int32_t srcY, Plane to,
                           const RowRect& destination) {
  // Only pixels whose source and destination both lie inside are copied.
  const Span src = Clip({srcX, srcY, destination.width, destination.height});
  const Span dst = Clip(destination);
  // Both spans count from their own area's first row and column, so they can be intersected
  // directly: if the source loses columns 0 to 2 of 10 and the destination loses 8 and 9, columns
  // 3 to 7 are copied.
  const Span both{std::max(src.row0, dst.row0), std::min(src.row1, dst.row1),
                  std::max(src.col0, dst.col0), std::min(src.col1, dst.col1)};
  // The intersection can be inverted, which would turn into a huge size for the vector below.
  if (both.row0 >= both.row1 || both.col0 >= both.col1) return;
  const int64_t width = both.col1 - both.col0;
  std::vector<uint32_t> words(static_cast<size_t>((both.row1 - both.row0) * width));
  // All reads finish before the first write, which is what lets the areas overlap.
  for (int64_t row = both.row0; row < both.row1; ++row)
    for (int64_t col = both.col0; col < both.col1; ++col)
      words[(row - both.row0) * width + (col - both.col0)] = Get(from, srcX + col, srcY - row);
  for (int64_t row = both.row0; row < both.row1; ++row)
    for (int64_t col = both.col0; col < both.col1; ++col)
      *At(to, destination.x + col, destination.y - row) =
          words[(row - both.row0) * width + (col - both.col0)];
}

void DrawableBuffers::Fill(Plane plane, const platform::Rect& area, uint32_t value,
                           uint32_t mask) {
  const int32_t left = std::max(area.left, rect_.left);
  const int32_t right = std::min(area.right, rect_.right);
  const int32_t top = std::max(area.top, rect_.top);
  const int32_t bottom = std::min(area.bottom, rect_.bottom);
  for (int32_t y = top; y < bottom; ++y)
    for (int32_t x = left; x < right; ++x) {
      uint32_t& word = Word(plane, x, y);
      // With mask 0x00FFFFFF, word 0x12345678 and value 0x00FFFFFF become 0x12FFFFFF: the depth
      // changes and the stencil stays.
      word = (word & ~mask) | (value & mask);
    }
}

void DrawableBuffers::SwapFrontBack() {
  // When both planes are own memory, exchanging the vectors avoids touching the pixels. If either
  // is a screen plane, the words must be exchanged one by one.
  if (screen_[Plane::Front] == nullptr && screen_[Plane::Back] == nullptr) {
    own_[static_cast<size_t>(Plane::Front)].swap(own_[static_cast<size_t>(Plane::Back)]);
    return;
  }
  for (int64_t y = rect_.top; y < rect_.bottom; ++y)
    for (int64_t x = rect_.left; x < rect_.right; ++x)
      std::swap(Word(Plane::Front, x, y), Word(Plane::Back, x, y));
}

// A window partly off the screen keeps its on-screen part; one wholly off it keeps nothing.
platform::Rect DrawableTable::OnScreen(const platform::Rect& rect) const {
  // A zero in either dimension lifts the bound for both.
  if (screenWidth_ == 0 || screenHeight_ == 0) return rect;
  const int32_t w = static_cast<int32_t>(screenWidth_), h = static_cast<int32_t>(screenHeight_);
  // On a screen 1024 wide, x from -50 to 200 becomes 0 to 200, while -300 to -100 becomes the
  // empty 0 to 0.
  platform::Rect r{std::clamp(rect.left, 0, w), std::clamp(rect.top, 0, h), std::clamp(rect.right, 0, w),
                   std::clamp(rect.bottom, 0, h)};
  r.right = std::max(r.left, r.right);
  r.bottom = std::max(r.top, r.bottom);
  return r;
}

// The reference stays valid while other windows are added, since std::map does not move its
// entries, but not past Reset.
DrawableBuffers& DrawableTable::For(const platform::DcInfo& dc) {
  const uint32_t hwnd = HandleWord(dc.hwnd);
  auto it = drawables_.find(hwnd);
  if (it == drawables_.end())
    it = drawables_.emplace(hwnd, Entry{DrawableBuffers(OnScreen(dc.screen), planes_), std::nullopt})
             .first;
  // A reported move outranks the DC's rectangle, which may differ from it.
  const platform::Rect want = OnScreen(it->second.moved ? *it->second.moved : dc.screen);
  if (!SameRect(want, it->second.buffers.rect())) it->second.buffers.Place(want);
  return it->second.buffers;
}

DrawableBuffers* DrawableTable::Find(uint32_t hwnd) {
  auto it = drawables_.find(hwnd);
  return it == drawables_.end() ? nullptr : &it->second.buffers;
}

void DrawableTable::Move(uint32_t hwnd, const platform::Rect& screen) {
  // A rectangle no window can have (only a test reports one) leaves the buffers as they are.
  if (!platform::WindowRectIsHoldable(screen)) return;
  auto it = drawables_.find(hwnd);
  if (it == drawables_.end())
    it = drawables_.emplace(hwnd, Entry{DrawableBuffers(OnScreen(screen), planes_), std::nullopt})
             .first;
  // Kept unclipped; For cuts it to the screen again on each call.
  it->second.moved = screen;
  it->second.buffers.Place(OnScreen(screen));
}

void DrawableTable::Reset(uint32_t width, uint32_t height, const ScreenPlanes& planes) {
  // Existing buffers hold their own copy of the old planes, so they must go. Reported moves go
  // with them, and so does the validity of pointers from For and Find.
  drawables_.clear();
  screenWidth_ = width, screenHeight_ = height;
  planes_ = planes;
}

}  // namespace board
