// glReadPixels: validation, the band loop over the read-rectangle hook, and the choice of the
// conversion route.
#include <cmath>

#include "context.h"
#include "current_context.h"
#include "memory.h"
#include "pixel_convert.h"
#include "raster_state.h"
#include "read_pixels.h"

namespace {

// An image of 99 bytes stays on the stack; one of 100 goes to the heap.
constexpr uint64_t kLocalImageBytes = 100;
// Maps the largest 24-bit depth word, 0xffffff, to 1.0.
constexpr float kDepthUnit = 1.0f / 16777215.0f;

// A caller's coordinate plus an offset into the image, wrapping rather than overflowing.
GLint Offset(GLint base, int32_t delta) {
  return static_cast<GLint>(static_cast<uint32_t>(base) + static_cast<uint32_t>(delta));
}

// Chosen once per rectangle. TransferFree converts a whole line per call; the others go word by
// word through ConvertWord.
enum class Route { TransferFree, PerPixel, General, Stencil, Depth };

// An inverse scale of 1/255 passes, as the product is 1; 1/256 gives about 0.996 and fails.
bool NearOne(float inverseScale) {
  const float product = inverseScale * 255.0f;
  return product > 0.9999f && product < 1.0001f;
}

// Stencil and depth are decided before the type is looked at, so the GL_BITMAP test concerns the
// remaining formats only. The shortcut needs all four scales near one and an identity colour
// transfer; a single deviation sends the rectangle through PerPixel.
Route RouteOf(const VO_Context* context, GLenum format, GLenum type) {
  if (format == GL_STENCIL_INDEX) return Route::Stencil;
  if (format == GL_DEPTH_COMPONENT) return Route::Depth;
  if (format == GL_COLOR_INDEX || format == GL_LUMINANCE || format == GL_LUMINANCE_ALPHA ||
      type == GL_BITMAP) {
    return Route::General;
  }
  const float* inverse = context->frontBuffer.inverseScale;
  const bool identity = NearOne(inverse[0]) && NearOne(inverse[1]) && NearOne(inverse[2]) &&
                        NearOne(inverse[3]) && VO_IdentityColorTransfer(context);
  return identity ? Route::TransferFree : Route::PerPixel;
}

// Any read buffer other than the two front names is read as GL_BACK.
GLenum SourceOf(const VO_Context* context, GLenum format) {
  if (format == GL_STENCIL_INDEX) return GL_STENCIL_INDEX;
  if (format == GL_DEPTH_COMPONENT) return GL_DEPTH_COMPONENT;
  const GLenum read = context->pixel.readBuffer;
  return read == GL_FRONT || read == GL_FRONT_LEFT ? GL_FRONT : GL_BACK;
}

// A colour word as the transfer routes see it: channels times the inverse scales, alpha from
// the alpha scale alone.
VO_PixelValue ColorValue(const VO_Context* context, GLenum format, uint32_t word) {
  // Red sits in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; the top byte is ignored. The
  // word 0x00ff8000 therefore yields 255, 128 and 0 before scaling.
  const float* inverse = context->frontBuffer.inverseScale;
  VO_PixelValue value{};
  value.format = format;
  value.red = static_cast<float>((word >> 16) & 0xff) * inverse[0];
  value.green = static_cast<float>((word >> 8) & 0xff) * inverse[1];
  value.blue = static_cast<float>(word & 0xff) * inverse[2];
  value.alpha = 255.0f * inverse[3];
  return value;
}

void Transfer(VO_Context* context, VO_PixelValue* value, GLenum format) {
  if (format == GL_RGBA) {
    VO_TransferColorPixel(context, value);
  } else {
    VO_TransferPixel(context, value);
  }
}

// Converts one band of words, `columns` wide, whose first word is pixel (column, row).
struct Band {
  VO_Context* context;
  GLenum format, type;
  Route route;
  // The full image width even when a strip is narrower, since element positions are counted in the
  // whole image.
  int32_t width;   // of the image
  uint32_t n;      // components
  void* destination;

  void Convert(const uint32_t* words, int32_t column, int32_t row, int32_t columns,
               int32_t rows) const {
    for (int32_t r = 0; r < rows; ++r) {
      // Lines in the band buffer lie one strip width apart, not one image width.
      const uint32_t* line = words + r * columns;
      const int32_t y = row + r;
      // Index of the line's first component from the start of the image. With width 10, four
      // components, column 3 and row 2 it is (2 * 10 + 3) * 4 = 92.
      const uint32_t first = (static_cast<uint32_t>(y) * static_cast<uint32_t>(width) +
                              static_cast<uint32_t>(column)) * n;
      if (route == Route::TransferFree) {
        VO_PackColorSpan(line, destination, first, n, columns, type, format, false);
        continue;
      }
      for (int32_t k = 0; k < columns; ++k) {
        ConvertWord(line[k], column + k, y, first + static_cast<uint32_t>(k) * n);
      }
    }
  }

  void ConvertWord(uint32_t word, int32_t x, int32_t y, uint32_t element) const {
    VO_PixelValue value{};
    // PerPixel and depth store by element index and return; General and Stencil break out to the
    // shared packer, which works from x and y.
    switch (route) {
      case Route::PerPixel:
        value = ColorValue(context, format, word);
        Transfer(context, &value, format);
        VO_StoreColorPixel(&value, type, format, destination, element);
        return;
      case Route::General:
        value = ColorValue(context, format, word);
        // The low byte doubles as the colour index, and it must be set before Transfer runs so
        // that the transfer can act on it.
        value.index = static_cast<int32_t>(value.blue);
        Transfer(context, &value, format);
        break;
      case Route::Stencil:
        value.format = GL_STENCIL_INDEX;
        value.index = static_cast<int32_t>(word & 0xff);
        VO_TransferPixel(context, &value);
        break;
      default:  // depth
        value.format = GL_DEPTH_COMPONENT;
        value.depth = static_cast<float>(word) * kDepthUnit;
        // With scale 1 and bias 0 the transfer would change nothing, so the call is spared for
        // each pixel.
        if (context->pixel.depthScale != 1.0f || context->pixel.depthBias != 0.0f) {
          VO_TransferDepth(context, &value);
        }
        VO_StoreFloatComponent(&value, element, type, destination);
        return;
    }
    // Positions, not running element counts: bitmap rows end on whole bytes.
    VO_PackPixelComponents(context, &value, x, y, type, format, width, 0, destination,
                           VO_StoreComponentByType);
  }
};

}  // namespace

// The order of the tests decides which error is reported, as the first failure returns. Zero sizes
// pass here and are handled by the callers.
bool VO_ValidateReadPixels(VO_Context* context, GLsizei width, GLsizei height, GLenum format,
                           GLenum type) {
  if (width < 0 || height < 0) {
    VO_RecordFirstError(GL_INVALID_VALUE);
    return false;
  }
  const bool rgba = context->rgbaMode != 0;
  if ((format == GL_COLOR_INDEX && rgba) ||
      (format == GL_STENCIL_INDEX && context->hasStencil == 0) ||
      (format == GL_DEPTH_COMPONENT && context->hasDepth == 0)) {
    VO_RecordFirstError(GL_INVALID_OPERATION);
    return false;
  }
  if (!VO_IsColorFormat(format) && !VO_IsIndexFormat(format) && format != GL_DEPTH_COMPONENT) {
    VO_RecordFirstError(GL_INVALID_ENUM);
    return false;
  }
  if (type == GL_BITMAP && rgba) {
    VO_RecordFirstError(GL_INVALID_OPERATION);
    return false;
  }
  // The range test works because the type enums from GL_BYTE to GL_FLOAT are consecutive.
  if (type != GL_BITMAP && (type < GL_BYTE || type > GL_FLOAT)) {
    VO_RecordFirstError(GL_INVALID_ENUM);
    return false;
  }
  return true;
}

void VO_ReadPixelRect(VO_Context* context, GLint x, GLint y, GLsizei width, GLsizei height,
                      GLenum format, GLenum type, void* destination) {
  if (width <= 0 || height <= 0) {
    return;
  }
  const GLenum source = SourceOf(context, format);
  // Runs once, ahead of the first read, for stencil and depth as well as for the back buffer.
  if (source != GL_FRONT) {
    context->hooks.readDoneHook(context);
  }
  const Band band{context, format, type, RouteOf(context, format, type), width,
                  static_cast<uint32_t>(VO_GetFormatComponents(format)), destination};
  // Rows wider than the band buffer are read in strips of it.
  const int32_t columns = std::min(width, VO_READ_BAND_WORDS);
  // Since columns never exceeds the buffer, this is at least 1 and the loop advances. If the
  // buffer held 1000 words, a width of 300 would read 3 rows at a time, and a width of 1500 single
  // rows in strips of 1000 and 500.
  const int32_t bandRows = std::min(height, VO_READ_BAND_WORDS / columns);
  uint32_t words[VO_READ_BAND_WORDS];
  for (int32_t row = 0; row < height; row += bandRows) {
    const int32_t rows = std::min(bandRows, height - row);
    for (int32_t column = 0; column < width; column += columns) {
      const int32_t strip = std::min(columns, width - column);
      // The hook gets coordinates shifted by the caller's x and y, while Convert gets positions
      // relative to the image.
      context->hooks.readRectHook(context, source, Offset(x, column), Offset(y, row), strip,
                                  rows, words);
      band.Convert(words, column, row, strip, rows);
    }
  }
}

void VO_ReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
                   GLvoid* pixels) {
  if (!VO_OutsideBegin()) {
    return;
  }
  VO_Context* context = vo_currentContext;
  // Validation comes before the empty-size exit, so a bad format or type is reported even for a
  // rectangle without pixels.
  if (!VO_ValidateReadPixels(context, width, height, format, type) || width == 0 ||
      height == 0) {
    return;
  }
  // Held in 64 bits so that the limit is checked before the size is narrowed to size_t.
  const uint64_t bytes = VO_GetImageSize(width, height, format, type);
  if (bytes > VO_MAX_IMAGE_BYTES) {
    VO_RecordFirstError(GL_OUT_OF_MEMORY);
    return;
  }
  uint8_t local[kLocalImageBytes] = {};
  void* image = local;
  if (bytes >= kLocalImageBytes) {
    // Zeroed: bitmap rows end in padding bits that no pixel writes.
    image = VO_AllocZeroed(1, static_cast<size_t>(bytes));
    if (image == nullptr) {
      return;
    }
  }
  VO_ReadPixelRect(context, x, y, width, height, format, type, image);
  // The caller's memory is written only in this step, after the whole rectangle has been converted
  // into the intermediate image.
  VO_PackImage(context, width, height, format, type, image, pixels);
  // Only a heap image may be freed; small ones are the stack array.
  if (image != local) {
    VO_FreeMemory(image);
  }
}

void VO_HwReadColorRectFloat(VO_Buffer* buffer, int32_t x, int32_t y, float* destination,
                             int32_t count) {
  // Reads one row straight into the destination, which needs room for four floats per pixel.
  // Neither the validation nor the packing of VO_ReadPixels applies, and a count of zero or less
  // writes nothing.
  VO_ReadPixelRect(buffer->context, x, y, count, 1, GL_RGBA, GL_FLOAT, destination);
}
