// What a state query found, and how its float, double and integer forms write it out.
#pragma once

#include <cstdint>
#include <type_traits>

#include "color_convert.h"
#include "float_convert.h"
#include "gl11.h"

// Up to four values; colours take the integer colour form in the iv queries, other values
// are truncated.
struct VO_QueryAnswer {
  float values[4] = {};
  uint32_t count = 0;
  bool color = false;
};

template <typename T>
void VO_EmitAnswer(const VO_QueryAnswer& answer, T* out) {
  for (uint32_t i = 0; i < answer.count; ++i) {
    const float value = answer.values[i];
    if constexpr (std::is_same_v<T, GLint>) {
      out[i] = answer.color ? VO_NormalisedToInt(value) : VO_TruncateToInt(value);
    } else {
      out[i] = static_cast<T>(value);
    }
  }
}

// Finds the answer to the query's keys with `Find` and, when there is one, writes it out in
// the caller's type.
template <auto Find, typename T, typename... Keys>
void VO_AnswerQuery(T* out, Keys... keys) {
  VO_QueryAnswer answer;
  if (Find(keys..., &answer)) VO_EmitAnswer(answer, out);
}
