// One pixel of a packed image into a VO_PixelValue and back: one fetch and one store routine
// per element type, generated from the type's conversions.
#include <cmath>
#include <iterator>
#include <type_traits>

#include "float_convert.h"
#include "pixel_convert.h"
#include "pixel_formats.h"

namespace {

// Filled at compile time, so fetching an unsigned byte colour is a single lookup; entry 255 is
// exactly 1.0.
struct UnsignedByteTable {
  float values[256];
  constexpr UnsignedByteTable() : values{} {
    for (int i = 0; i < 256; ++i) values[i] = static_cast<float>(i) / 255.0f;
  }
};
constexpr UnsignedByteTable kUnsignedByte;

// floor(v) saturated to int32, and the fraction in 1/65536.
void FloatIndex(float v, int32_t* index, int32_t* fraction) {
  // Floor rather than truncation keeps the fraction non-negative: -1.25 becomes index -2 with
  // fraction 49152, which is 0.75 x 65536. The range tests come before the cast because converting
  // an out-of-range double to int32 is undefined.
  const double whole = std::floor(double{v});
  if (!(whole >= -2147483648.0)) {  // also NaN
    *index = INT32_MIN;
    *fraction = 0;
    return;
  }
  *index = whole > 2147483647.0 ? INT32_MAX : static_cast<int32_t>(whole);
  *fraction = VO_TruncateToInt((double{v} - whole) * 65536.0) & 0xffff;
}

template <typename T>
void FetchIndex(const void* data, uint32_t offset, VO_PixelValue* value) {
  const T element = VO_LoadElement<T>(data, offset);
  if constexpr (std::is_same_v<T, float>) {
    FloatIndex(element, &value->index, &value->fraction);
  } else {
    // Unsigned elements above INT32_MAX keep their bit pattern and turn negative: 0xffffffff
    // becomes -1, and StoreIndex<uint32_t> turns it back.
    value->index = static_cast<int32_t>(element);
    value->fraction = 0;
  }
}

template <typename T>
float FetchColor(const void* data, uint32_t offset) {
  return VO_PixelType<T>::Color(VO_LoadElement<T>(data, offset));
}

template <typename T>
void StoreColor(void* buffer, uint32_t offset, float x) {
  VO_StoreElement<T>(buffer, offset, VO_PixelType<T>::Store(x));
}

template <typename T>
void StoreIndex(void* buffer, uint32_t offset, const VO_PixelValue* value) {
  if constexpr (std::is_same_v<T, float>) {
    // The inverse of FloatIndex: index -2 with fraction 49152 gives -1.25 again. The sum is formed
    // in double and rounded once, to float.
    VO_StoreElement<float>(buffer, offset,
                           static_cast<float>(value->index + value->fraction / 65536.0));
  } else {
    // Narrow types keep the low bits instead of saturating as colours do: index 300 stored as an
    // unsigned byte is 44.
    VO_StoreElement<T>(buffer, offset, static_cast<T>(value->index));
  }
}

// The conversions of one element type behind plain function pointers, so that the type enum is
// resolved by one table lookup.
struct TypeRoutines {
  void (*fetchIndex)(const void* data, uint32_t offset, VO_PixelValue* value);
  float (*fetchColor)(const void* data, uint32_t offset);
  void (*storeIndex)(void* buffer, uint32_t offset, const VO_PixelValue* value);
  void (*storeColor)(void* buffer, uint32_t offset, float x);
};

template <typename T>
constexpr TypeRoutines RoutinesOf() {
  return {FetchIndex<T>, FetchColor<T>, StoreIndex<T>, StoreColor<T>};
}

// GL_BYTE .. GL_FLOAT in enum order.
constexpr TypeRoutines kTypes[] = {
    RoutinesOf<int8_t>(),  RoutinesOf<uint8_t>(),  RoutinesOf<int16_t>(), RoutinesOf<uint16_t>(),
    RoutinesOf<int32_t>(), RoutinesOf<uint32_t>(), RoutinesOf<float>(),
};

// Null for GL_BITMAP and any other enum outside the table, so callers handle bitmaps first and
// test the result.
const TypeRoutines* RoutinesFor(GLenum type) {
  return VO_ElementTypeEntry(kTypes, type);
}

// The offset counts bits, the first pixel being the top bit: offset 10 reads mask 0x20 of byte 1.
bool Bit(const void* data, uint32_t offset) {
  const uint8_t byte = static_cast<const uint8_t*>(data)[offset / 8];
  return ((byte >> (7 - offset % 8)) & 1) != 0;
}

// Any component other than the four colours selects depth here, whereas Component reads an unknown
// one as 0.
float& ColorField(VO_PixelValue* value, int32_t component) {
  switch (component) {
    case VO_COMPONENT_RED: return value->red;
    case VO_COMPONENT_GREEN: return value->green;
    case VO_COMPONENT_BLUE: return value->blue;
    case VO_COMPONENT_ALPHA: return value->alpha;
    default: return value->depth;
  }
}

float Component(const VO_PixelValue* value, int32_t component) {
  switch (component) {
    case VO_COMPONENT_RED: return value->red;
    case VO_COMPONENT_GREEN: return value->green;
    case VO_COMPONENT_BLUE: return value->blue;
    case VO_COMPONENT_ALPHA: return value->alpha;
    case VO_COMPONENT_DEPTH: return value->depth;
    default: return 0.0f;
  }
}

// NaN fails both comparisons and passes through unchanged.
float Saturate(float v) {
  return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

}  // namespace

float VO_PixelType<uint8_t>::Color(uint8_t c) {
  return kUnsignedByte.values[c];
}

void VO_FetchPixelComponent(VO_PixelValue* value, GLenum type, GLenum format, uint32_t offset,
                            int32_t component, const void* data) {
  // Tested before the format, so a bitmap element lands in the index even when the format is a
  // colour one.
  if (type == GL_BITMAP) {
    value->index = Bit(data, offset) ? 1 : 0;
    value->fraction = 0;
    return;
  }
  const TypeRoutines* routines = RoutinesFor(type);
  if (VO_IsIndexFormat(format)) {
    // An unknown type leaves the index as it was, while the colour path below writes 0.
    if (routines != nullptr) routines->fetchIndex(data, offset, value);
    return;
  }
  ColorField(value, component) = routines != nullptr ? routines->fetchColor(data, offset) : 0.0f;
}

// The value's format is set last, and an unrecognised format returns with the whole value
// untouched.
void VO_UnpackPixel(VO_PixelValue* value, uint32_t offset, GLenum type, GLenum format,
                    const void* data) {
  if (VO_IsIndexFormat(format)) {
    VO_FetchPixelComponent(value, type, format, offset, 0, data);
    value->format = format;
    return;
  }
  if (format == GL_DEPTH_COMPONENT) {
    VO_FetchPixelComponent(value, type, format, offset, VO_COMPONENT_DEPTH, data);
    value->format = format;
    return;
  }
  const VO_ColorFormat* layout = VO_FindColorFormat(format);
  if (layout == nullptr) {
    return;
  }
  // Components that the format lacks keep these defaults, since the loop overwrites just the ones
  // it names.
  value->red = value->green = value->blue = 0.0f;
  value->alpha = format == GL_ALPHA ? 0.0f : 1.0f;
  for (int32_t i = 0; i < layout->count; ++i) {
    const int8_t slot = layout->slots[i];
    // VO_SLOT_L has the same number as VO_COMPONENT_DEPTH, so it must be mapped to red or
    // luminance would be fetched into depth. The red value is then copied to green and blue.
    VO_FetchPixelComponent(value, type, format, offset + i, slot == VO_SLOT_L ? 0 : slot, data);
    if (slot == VO_SLOT_L) {
      value->green = value->blue = value->red;
    }
  }
  value->format = GL_RGBA;
}

void VO_UnpackPixelAt(VO_PixelValue* value, int32_t x, int32_t y, GLenum type, GLenum format,
                      int32_t rowWidth, int32_t /*height*/, const void* data) {
  VO_UnpackPixel(value, VO_PixelOffset(x, y, type, format, rowWidth), type, format, data);
}

void VO_StoreComponentByType(VO_Context* /*context*/, const VO_PixelValue* value, GLenum type,
                             GLenum format, uint32_t offset, int32_t component, void* buffer) {
  if (type == GL_BITMAP) {
    if (!VO_IsIndexFormat(format)) {
      VO_DebugHook("bitmaps must have index format");
    }
    // Read, modify and write, so the other seven pixels sharing the byte survive.
    uint8_t& byte = static_cast<uint8_t*>(buffer)[offset / 8];
    const uint8_t bit = static_cast<uint8_t>(0x80u >> (offset % 8));
    byte = value->index != 0 ? byte | bit : byte & ~bit;
    return;
  }
  const TypeRoutines* routines = RoutinesFor(type);
  if (routines == nullptr) {
    return;
  }
  if (VO_IsIndexFormat(format)) {
    routines->storeIndex(buffer, offset, value);
  } else {
    routines->storeColor(buffer, offset, Component(value, component));
  }
}

void VO_StoreFloatComponent(const VO_PixelValue* value, uint32_t offset, GLenum type,
                            void* buffer) {
  const TypeRoutines* routines = RoutinesFor(type);
  if (routines != nullptr) {
    // Depth goes through the colour conversion of the type: 1.0 is stored as 65535 in
    // GL_UNSIGNED_SHORT, and values outside the range of an integer type saturate.
    routines->storeColor(buffer, offset, value->depth);
  }
}

// The offset of the pixel's first element is computed once, and consecutive components go to
// consecutive elements. The actual writing is left to the given store routine.
void VO_PackPixelComponents(VO_Context* context, VO_PixelValue* value, int32_t x, int32_t y,
                            GLenum type, GLenum format, int32_t rowWidth, int32_t /*height*/,
                            void* buffer, VO_StoreComponentProc store) {
  const uint32_t offset = VO_PixelOffset(x, y, type, format, rowWidth);
  if (VO_IsIndexFormat(format)) {
    store(context, value, type, format, offset, VO_COMPONENT_RED, buffer);
    return;
  }
  if (format == GL_DEPTH_COMPONENT) {
    store(context, value, type, format, offset, VO_COMPONENT_DEPTH, buffer);
    return;
  }
  const VO_ColorFormat* layout = VO_FindColorFormat(format);
  if (layout == nullptr) {
    return;
  }
  for (int32_t i = 0; i < layout->count; ++i) {
    int8_t slot = layout->slots[i];
    if (slot == VO_SLOT_L) {
      // Overwrites red in the caller's value, so a luminance pack is not repeatable: 0.2, 0.3 and
      // 0.4 store 0.9, and packing the same value again would store 1.0.
      value->red = Saturate(value->red + value->green + value->blue);
      slot = VO_SLOT_R;
    }
    store(context, value, type, format, offset + i, slot, buffer);
  }
}
