// Arguments for GL commands drawn from fuzz input: enums from the ranges GL 1.1 defines and
// outside them, small counts and sizes (the application's buffers hold what they ask for),
// any float including NaN and infinities, and pointers into buffers large enough for every
// size these arguments can ask for. Calls are generated from the command table.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <tuple>

#include "gl11.h"
#include "win32.h"

namespace fuzz {

// Big enough for the largest image, array or map that counts up to kMaxCount describe: a
// 4-component float image of kMaxCount rows of kMaxCount pixels, under row lengths and skips of
// kMaxCount as well, with 8-byte alignment.
inline constexpr int kMaxCount = 70;
inline constexpr size_t kBufferBytes = 1 << 20;

// The memory every pointer argument points into. It outlives any context: feedback and
// selection buffers and client arrays are kept by the driver between calls.
struct Buffers {
  alignas(16) uint8_t in[kBufferBytes];
  alignas(16) uint8_t out[kBufferBytes];
};
Buffers& TheBuffers();
// The input buffer for the next input: zeroed, then up to 4 KiB of the input's bytes.
void FillInputBuffer(FuzzedDataProvider& input);

class Arguments {
 public:
  explicit Arguments(FuzzedDataProvider& input, bool boundedFloats = false)
      : input_(input), boundedFloats_(boundedFloats) {}

  template <typename T>
  T Next();

 private:
  FuzzedDataProvider& input_;
  bool boundedFloats_;
};

GLenum NextEnum(FuzzedDataProvider& input);
GLfloat NextFloat(FuzzedDataProvider& input);

template <>
inline GLuint Arguments::Next<GLuint>() {  // enums, names, bitfields, masks
  switch (input_.ConsumeIntegralInRange(0, 7)) {
    case 0: return input_.ConsumeIntegral<GLuint>();
    case 1: return input_.ConsumeIntegralInRange<GLuint>(0, kMaxCount);
    case 2: return GLuint{1} << input_.ConsumeIntegralInRange(0, 31);
    default: return NextEnum(input_);
  }
}
template <>
inline GLint Arguments::Next<GLint>() {
  return input_.ConsumeIntegralInRange(-4, kMaxCount);
}
template <>
inline GLfloat Arguments::Next<GLfloat>() {
  return boundedFloats_ ? static_cast<GLfloat>(Next<GLint>()) : NextFloat(input_);
}
template <>
inline GLdouble Arguments::Next<GLdouble>() {
  return Next<GLfloat>();
}
template <>
inline GLshort Arguments::Next<GLshort>() {
  return input_.ConsumeIntegral<GLshort>();
}
template <>
inline GLushort Arguments::Next<GLushort>() {
  return input_.ConsumeIntegral<GLushort>();
}
template <>
inline GLbyte Arguments::Next<GLbyte>() {
  return input_.ConsumeIntegral<GLbyte>();
}
template <>
inline GLubyte Arguments::Next<GLubyte>() {
  return input_.ConsumeIntegral<GLubyte>();
}

// Pointers: constant ones read the input buffer, the others write the output buffer, at a
// small offset so that alignment varies.
template <typename T>
struct PointerArgument;
template <typename T>
struct PointerArgument<const T*> {
  static const T* Next(FuzzedDataProvider& input) {
    return reinterpret_cast<const T*>(TheBuffers().in + 4 * input.ConsumeIntegralInRange(0, 3));
  }
};
template <typename T>
struct PointerArgument<T*> {
  static T* Next(FuzzedDataProvider& input) {
    return reinterpret_cast<T*>(TheBuffers().out + 4 * input.ConsumeIntegralInRange(0, 3));
  }
};

template <typename T>
T NextArgument(Arguments& args, FuzzedDataProvider& input) {
  if constexpr (std::is_pointer_v<T>) {
    return PointerArgument<T>::Next(input);
  } else {
    return args.Next<T>();
  }
}

// Calls `fn` with arguments drawn in order.
template <typename R, typename... A>
void CallWith(R(APIENTRY* fn)(A...), FuzzedDataProvider& input, bool boundedFloats) {
  Arguments args(input, boundedFloats);
  std::tuple<A...> values{NextArgument<A>(args, input)...};
  std::apply(fn, values);
}

}  // namespace fuzz
