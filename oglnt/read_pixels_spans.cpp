// The conversions of colour reads: whole spans without pixel transfer, and single transferred
// pixels, from one routine per element type.
#include <iterator>

#include "pixel_convert.h"
#include "pixel_formats.h"
#include "read_pixels.h"

namespace {

// The byte of a board word a slot reads.
constexpr uint32_t kSlotShift[] = {16, 8, 0, 24};  // red, green, blue, alpha

// One routine per element type and component count, so that the inner loop unrolls.
template <typename T, int Count>
void PackSpan(const uint32_t* words, void* destination, uint32_t element, uint32_t step,
              int32_t count, const VO_ColorFormat& layout, uint32_t alphaForce) {
  uint32_t shifts[Count];
  for (int c = 0; c < Count; ++c) shifts[c] = kSlotShift[layout.slots[c]];
  for (int32_t i = 0; i < count; ++i) {
    const uint32_t word = words[i] | alphaForce;
    for (int c = 0; c < Count; ++c) {
      VO_StoreElement<T>(destination, element + static_cast<uint32_t>(c),
                         VO_PixelType<T>::FromByte((word >> shifts[c]) & 0xff));
    }
    element += step;
  }
}

template <typename T>
void StorePixel(const VO_PixelValue* value, void* destination, uint32_t element,
                const VO_ColorFormat& layout) {
  const float channels[] = {value->red, value->green, value->blue, value->alpha};
  for (int32_t c = 0; c < layout.count; ++c) {
    VO_StoreElement<T>(destination, element + static_cast<uint32_t>(c),
                       VO_PixelType<T>::Store(channels[layout.slots[c]]));
  }
}

using PackSpanProc = void (*)(const uint32_t*, void*, uint32_t, uint32_t, int32_t,
                              const VO_ColorFormat&, uint32_t);
using StorePixelProc = void (*)(const VO_PixelValue*, void*, uint32_t, const VO_ColorFormat&);

struct SpanRoutines {
  PackSpanProc pack[4];  // by component count
  StorePixelProc store;
};

template <typename T>
constexpr SpanRoutines RoutinesOf() {
  return {{PackSpan<T, 1>, PackSpan<T, 2>, PackSpan<T, 3>, PackSpan<T, 4>}, StorePixel<T>};
}

// GL_BYTE .. GL_FLOAT in enum order.
constexpr SpanRoutines kTypes[] = {
    RoutinesOf<int8_t>(),  RoutinesOf<uint8_t>(),  RoutinesOf<int16_t>(), RoutinesOf<uint16_t>(),
    RoutinesOf<int32_t>(), RoutinesOf<uint32_t>(), RoutinesOf<float>(),
};

const SpanRoutines* RoutinesFor(GLenum type) {
  return VO_ElementTypeEntry(kTypes, type);
}

// The colour formats these routes store; luminance goes the general route.
const VO_ColorFormat* DirectLayout(GLenum format) {
  const VO_ColorFormat* layout = VO_FindColorFormat(format);
  if (layout == nullptr || format == GL_LUMINANCE || format == GL_LUMINANCE_ALPHA) {
    return nullptr;
  }
  return layout;
}

}  // namespace

void VO_PackColorSpan(const uint32_t* words, void* destination, uint32_t element, uint32_t step,
                      int32_t count, GLenum type, GLenum format, bool forceAlpha) {
  const SpanRoutines* routines = RoutinesFor(type);
  const VO_ColorFormat* layout = DirectLayout(format);
  if (routines != nullptr && layout != nullptr) {
    routines->pack[layout->count - 1](words, destination, element, step, count, *layout,
                   forceAlpha ? 0xff000000u : 0u);
  }
}

void VO_StoreColorPixel(const VO_PixelValue* value, GLenum type, GLenum format,
                        void* destination, uint32_t element) {
  const SpanRoutines* routines = RoutinesFor(type);
  const VO_ColorFormat* layout = DirectLayout(format);
  if (routines != nullptr && layout != nullptr) {
    routines->store(value, destination, element, *layout);
  }
}
