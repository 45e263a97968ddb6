// Sizes of client images and the layout of the colour formats.
#include <iterator>

#include "pixel_convert.h"
#include "pixel_formats.h"

namespace {

// Two constant tables answer how a pixel is laid out: one gives the component order of each colour
// format, the other the component count of format ranges. VO_GetFormatComponents feeds both
// VO_GetImageSize and VO_PixelOffset, so the two agree on the width of a pixel. Sizes are in
// bytes, but offsets are in elements, which for bitmaps are bits. Nothing here reads or changes
// context state.
constexpr VO_ColorFormat kColorFormats[] = {
    {GL_RED, 1, {VO_SLOT_R}},
    {GL_GREEN, 1, {VO_SLOT_G}},
    {GL_BLUE, 1, {VO_SLOT_B}},
    {GL_ALPHA, 1, {VO_SLOT_A}},
    {GL_RGB, 3, {VO_SLOT_R, VO_SLOT_G, VO_SLOT_B}},
    {GL_RGBA, 4, {VO_SLOT_R, VO_SLOT_G, VO_SLOT_B, VO_SLOT_A}},
    {GL_LUMINANCE, 1, {VO_SLOT_L}},
    {GL_LUMINANCE_ALPHA, 2, {VO_SLOT_L, VO_SLOT_A}},
    {GL_BGR_EXT, 3, {VO_SLOT_B, VO_SLOT_G, VO_SLOT_R}},
    {GL_BGRA_EXT, 4, {VO_SLOT_B, VO_SLOT_G, VO_SLOT_R, VO_SLOT_A}},
};

// Sized internal formats by component count.
struct FormatRange {
  // Both ends belong to the range.
  GLenum first, last;
  int32_t components;
};
constexpr FormatRange kSizedFormats[] = {
    {GL_R3_G3_B2, GL_R3_G3_B2, 3},
    {GL_RGB4, GL_RGB16, 3},
    {GL_RGBA2, GL_RGBA16, 4},
    {GL_LUMINANCE4_ALPHA4, GL_LUMINANCE16_ALPHA16, 2},
    {GL_BGR_EXT, GL_BGR_EXT, 3},
    {GL_BGRA_EXT, GL_BGRA_EXT, 4},
    {GL_RGB, GL_RGB, 3},
    {GL_RGBA, GL_RGBA, 4},
    {GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, 2},
};

}  // namespace

// The result points into the constant table, so it stays valid and isn't freed; index and depth
// formats give null.
const VO_ColorFormat* VO_FindColorFormat(GLenum format) {
  for (const VO_ColorFormat& layout : kColorFormats) {
    if (layout.format == format) {
      return &layout;
    }
  }
  return nullptr;
}

float VO_GetTypeSize(GLenum type) {
  // A bitmap element is one bit, an eighth of a byte, which the integer form can only report as 0.
  return type == GL_BITMAP ? 0.125f : static_cast<float>(VO_GetTypeSizeInt(type));
}

int32_t VO_GetTypeSizeInt(GLenum type) {
  switch (type) {
    case GL_BITMAP: return 0;
    case GL_BYTE:
    case GL_UNSIGNED_BYTE: return 1;
    case GL_SHORT:
    case GL_UNSIGNED_SHORT: return 2;
    default: return 4;
  }
}

int32_t VO_GetFormatComponents(GLenum format) {
  // The numbers 1 to 4 are themselves component counts, as glTexImage accepts for its internal
  // format.
  if (format >= 1 && format <= 4) {
    return static_cast<int32_t>(format);
  }
  for (const FormatRange& range : kSizedFormats) {
    if (format >= range.first && format <= range.last) {
      return range.components;
    }
  }
  // Single-component formats such as GL_RED, GL_DEPTH_COMPONENT and the index formats end here, as
  // do unknown names.
  return 1;
}

uint64_t VO_GetImageSize(int32_t width, int32_t height, GLenum format, GLenum type) {
  const uint64_t w = static_cast<uint32_t>(width < 0 ? 0 : width);
  const uint64_t h = static_cast<uint32_t>(height < 0 ? 0 : height);
  const uint64_t n = static_cast<uint32_t>(VO_GetFormatComponents(format));
  if (type == GL_BITMAP) {
    // Each bitmap row is rounded up to whole bytes: 10 by 3 pixels of one component take 2 * 3 = 6
    // bytes. No row alignment is added in either branch.
    return n * ((w + 7) / 8) * h;
  }
  return w * n * static_cast<uint32_t>(VO_GetTypeSizeInt(type)) * h;
}

bool VO_IsIndexFormat(GLenum format) {
  return format == GL_COLOR_INDEX || format == GL_STENCIL_INDEX;
}

bool VO_IsColorFormat(GLenum format) {
  // The enums from GL_RED to GL_LUMINANCE_ALPHA are consecutive, and the index and depth formats
  // lie just below them.
  return (format >= GL_RED && format <= GL_LUMINANCE_ALPHA) || format == GL_BGR_EXT ||
         format == GL_BGRA_EXT;
}

uint32_t VO_PixelOffset(int32_t x, int32_t y, GLenum type, GLenum format, int32_t rowWidth) {
  const uint32_t n = static_cast<uint32_t>(VO_GetFormatComponents(format));
  // For a bitmap with rowWidth 10, a row takes 16 elements, so x = 3, y = 2 lies at 3 + 2 * 16 =
  // 35. The arithmetic is 32-bit unsigned and wraps for larger results.
  uint32_t rowElements = n * static_cast<uint32_t>(rowWidth);
  if (type == GL_BITMAP) {
    rowElements = (rowElements + 7) / 8 * 8;  // rows are whole bytes
  }
  return static_cast<uint32_t>(x) * n + static_cast<uint32_t>(y) * rowElements;
}

void VO_DebugHook(const char* /*message*/) {}
