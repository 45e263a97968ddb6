// The scalar and vector forms of an attribute command, defined over one routine template
// `routine<N>(const T* v)` that takes the N components as an array. The vector form returns
// the byte size of its argument as a display list stores it.
#pragma once

#include <cstdint>

// Bytes of an N-component vector argument as a display list stores it: whole words, so that
// the vector forms double as the list executors of their records.
template <typename T, int N>
inline constexpr uint32_t VO_ArgumentBytes = (N * sizeof(T) + 3) & ~3u;

// The `_AS` forms put `qualifier` (for example `inline`) before each function.
#define VO_ATTRIB_VECTOR_FORM(qualifier, name, type, n, routine) \
  qualifier uint32_t name##v(const type* v) {                    \
    routine<n>(v);                                          \
    return VO_ArgumentBytes<type, n>;                       \
  }

#define VO_ATTRIB_FORMS_1_AS(qualifier, name, type, routine) \
  qualifier void name(type a) { routine<1>(&a); }            \
  VO_ATTRIB_VECTOR_FORM(qualifier, name, type, 1, routine)

#define VO_ATTRIB_FORMS_2_AS(qualifier, name, type, routine) \
  qualifier void name(type a, type b) {                      \
    const type v[] = {a, b};                            \
    routine<2>(v);                                      \
  }                                                     \
  VO_ATTRIB_VECTOR_FORM(qualifier, name, type, 2, routine)

#define VO_ATTRIB_FORMS_3_AS(qualifier, name, type, routine) \
  qualifier void name(type a, type b, type c) {              \
    const type v[] = {a, b, c};                         \
    routine<3>(v);                                      \
  }                                                     \
  VO_ATTRIB_VECTOR_FORM(qualifier, name, type, 3, routine)

#define VO_ATTRIB_FORMS_4_AS(qualifier, name, type, routine) \
  qualifier void name(type a, type b, type c, type d) {      \
    const type v[] = {a, b, c, d};                      \
    routine<4>(v);                                      \
  }                                                     \
  VO_ATTRIB_VECTOR_FORM(qualifier, name, type, 4, routine)

#define VO_ATTRIB_FORMS_1(name, type, routine) VO_ATTRIB_FORMS_1_AS(, name, type, routine)
#define VO_ATTRIB_FORMS_2(name, type, routine) VO_ATTRIB_FORMS_2_AS(, name, type, routine)
#define VO_ATTRIB_FORMS_3(name, type, routine) VO_ATTRIB_FORMS_3_AS(, name, type, routine)
#define VO_ATTRIB_FORMS_4(name, type, routine) VO_ATTRIB_FORMS_4_AS(, name, type, routine)
