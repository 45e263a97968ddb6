// glPixelMap and its queries: the ten lookup tables of pixel transfer.
#include <algorithm>
#include <cmath>
#include <bit>
#include <cstring>

#include "context.h"
#include "current_context.h"
#include "float_convert.h"
#include "memory.h"
#include "pixel_commands.h"
#include "raster_state.h"

namespace {

// Client arrays of floats, unsigned ints or unsigned shorts become tables of 32-bit words in the
// context, and the queries turn the words back. The setters share SetMap, which picks an Entry
// overload by element type; the getters share GetMap and pass it a conversion. A word is a plain
// integer or the bits of a float depending on the map, so writer and reader both ask IntegerMap.
// VO_InitPixelMap gives a map its first one-entry table, which SetMap later frees and replaces.
constexpr GLsizei kLargestMap = 65536;
constexpr double kUintUnit = 1.0 / 4294967296.0;  // 2^-32
const float kUshortUnit = 1.0f / 65535.0f;

// I_TO_I and S_TO_S hold integers, the other eight maps floats.
bool IntegerMap(uint32_t index) {
  return index == GL_PIXEL_MAP_I_TO_I - VO_FIRST_PIXEL_MAP ||
         index == GL_PIXEL_MAP_S_TO_S - VO_FIRST_PIXEL_MAP;
}
// The index maps take power-of-two sizes only.
bool IndexMap(uint32_t index) {
  return index <= GL_PIXEL_MAP_I_TO_A - VO_FIRST_PIXEL_MAP;
}

// One entry of a map from a value of each form.
uint32_t Entry(bool integer, GLfloat value) {
  // The sum is made in double, so a float just below 0.5 isn't rounded up to 1 before truncation;
  // 2.6 becomes 3.1 and is stored as 3.
  if (integer) {
    return static_cast<uint32_t>(VO_TruncateToInt(double{value} + 0.5));
  }
  return std::bit_cast<uint32_t>(value);
}
uint32_t Entry(bool integer, GLuint value) {
  // The product is a double and is narrowed once: 2147483648 gives 0.5, and 4294967295 rounds to
  // 1.0.
  return integer ? value : std::bit_cast<uint32_t>(static_cast<float>(value * kUintUnit));
}
uint32_t Entry(bool integer, GLushort value) {
  return integer ? value : std::bit_cast<uint32_t>(static_cast<float>(value) * kUshortUnit);
}

// The map of an enum, or null (GL_INVALID_ENUM recorded).
VO_PixelMap* MapOf(VO_Context* context, GLenum map, uint32_t* index) {
  *index = map - VO_FIRST_PIXEL_MAP;
  // The subtraction is unsigned, so an enum below the first map wraps to a huge index and this one
  // comparison refuses both sides.
  if (*index >= VO_PIXEL_MAPS) {
    VO_RecordError(GL_INVALID_ENUM);
    return nullptr;
  }
  return &context->pixel.maps[*index];
}

template <typename T>
void SetMap(GLenum map, GLsizei size, const T* values) {
  if (!VO_OutsideBegin()) {
    return;
  }
  // This runs before the enum is looked at, so an oversized count reports GL_INVALID_VALUE even
  // for an unknown map.
  if (size > kLargestMap) {
    VO_RecordError(GL_INVALID_VALUE);
    return;
  }
  uint32_t index = 0;
  VO_PixelMap* entry = MapOf(vo_currentContext, map, &index);
  if (entry == nullptr) {
    return;
  }
  // A power of two shares no bits with its predecessor: 8 & 7 is 0, 6 & 5 is 4. Size 0 passes too
  // and leaves one zero entry.
  if (size < 0 || (IndexMap(index) && (size & (size - 1)) != 0)) {
    VO_RecordError(GL_INVALID_VALUE);
    return;
  }
  // The new table is made first: when memory is short the map keeps its old one.
  const GLsizei entries = std::max(size, GLsizei{1});
  auto* table = static_cast<uint32_t*>(VO_AllocZeroed(static_cast<size_t>(entries), 4));
  if (table == nullptr) {
    return;
  }
  const bool integer = IntegerMap(index);
  for (GLsizei i = 0; i < size; ++i) {
    table[i] = Entry(integer, values[i]);
  }
  VO_FreeMemory(entry->values);
  entry->values = table;
  entry->size = entries;
}

// A float entry as an unsigned integer of `bits` bits: linear over the whole range.
uint32_t Unsigned(float value, double largest) {
  // NaN is turned into 0 first because std::clamp would hand it on to the integer cast. With 65535
  // as the largest value, 0.5 gives 32767.5, which the default rounding mode takes to 32768.
  const double clamped = std::isnan(value) ? 0.0 : std::clamp(double{value}, 0.0, 1.0);
  return static_cast<uint32_t>(std::nearbyint(clamped * largest));
}

template <typename T, typename Convert>
void GetMap(GLenum map, T* values, Convert convert) {
  if (!VO_OutsideBegin()) {
    return;
  }
  uint32_t index = 0;
  const VO_PixelMap* entry = MapOf(vo_currentContext, map, &index);
  if (entry == nullptr || entry->values == nullptr) {
    return;
  }
  const auto* words = static_cast<const uint32_t*>(entry->values);
  const bool integer = IntegerMap(index);
  // Writes as many values as the map has entries, so the caller's array must hold them all.
  for (int32_t i = 0; i < entry->size; ++i) {
    values[i] = convert(integer, words[i]);
  }
}

}  // namespace

void VO_PixelMapfv(GLenum map, GLsizei size, const GLfloat* values) { SetMap(map, size, values); }
void VO_PixelMapuiv(GLenum map, GLsizei size, const GLuint* values) { SetMap(map, size, values); }
void VO_PixelMapusv(GLenum map, GLsizei size, const GLushort* values) {
  SetMap(map, size, values);
}

void VO_InitPixelMap(VO_Context* context, GLenum map) {
  uint32_t index = 0;
  VO_PixelMap* entry = MapOf(context, map, &index);
  if (entry == nullptr) {
    return;
  }
  // The old pointer is overwritten without being freed, so the map must not own a table yet. If
  // allocation fails, the map stays at size 0 with a null table, which the lookups read as 0.
  entry->values = VO_AllocZeroed(1, sizeof(uint32_t));
  entry->size = entry->values != nullptr ? 1 : 0;
}

void VO_GetPixelMapfv(GLenum map, GLfloat* values) {
  GetMap(map, values, [](bool integer, uint32_t word) {
    // The signed step lets an integer entry of 0xffffffff read back as -1.0.
    return integer ? static_cast<float>(static_cast<int32_t>(word)) : std::bit_cast<float>(word);
  });
}

void VO_GetPixelMapuiv(GLenum map, GLuint* values) {
  GetMap(map, values, [](bool integer, uint32_t word) {
    return integer ? word : Unsigned(std::bit_cast<float>(word), 4294967295.0);
  });
}

void VO_GetPixelMapusv(GLenum map, GLushort* values) {
  GetMap(map, values, [](bool integer, uint32_t word) {
    // Integer entries keep only their low 16 bits: 0x12345 reads as 0x2345.
    return static_cast<GLushort>(integer ? word : Unsigned(std::bit_cast<float>(word), 65535.0));
  });
}
