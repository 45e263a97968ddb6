// Reading one element of a client array as floats, converted by the rule of its type and kind
// of attribute: shared by the element fetch and the snapshots.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "geometry/attribute_convert.h"
#include "geometry/client_array_record.h"

// The byte size of a component of an array type.
inline uint32_t VO_ArrayTypeBytes(GLenum type) {
  switch (type) {
    case GL_BYTE:
    case GL_UNSIGNED_BYTE: return 1;
    case GL_SHORT:
    case GL_UNSIGNED_SHORT: return 2;
    case GL_DOUBLE: return 8;
    default: return 4;
  }
}

// The first byte of element e: its stride apart, or its size of components when packed.
inline const uint8_t* VO_ArrayElementAt(const VO_ClientArray& a, uint32_t e, uint32_t size) {
  const size_t stride = a.stride != 0 ? static_cast<size_t>(a.stride)
                                      : size * static_cast<size_t>(VO_ArrayTypeBytes(a.type));
  return static_cast<const uint8_t*>(a.pointer) + e * stride;
}

namespace vo_array_detail {

template <VO_AttribKind Kind, typename T>
void Convert(const uint8_t* bytes, uint32_t n, float* out) {
  for (uint32_t i = 0; i < n; ++i) {
    T c;
    std::memcpy(&c, bytes + i * sizeof(T), sizeof(T));
    if constexpr (Kind == VO_AttribKind::COORDINATE) {
      out[i] = static_cast<float>(c);  // texture coordinates, vertices and indexes unscaled
    } else {
      out[i] = VO_AttribComponent<Kind>(c);
    }
  }
}

}  // namespace vo_array_detail

// n components of element e, converted for the kind of attribute.
template <VO_AttribKind Kind>
void VO_ReadArrayElement(const VO_ClientArray& a, uint32_t e, uint32_t n, float* out) {
  using namespace vo_array_detail;
  const uint8_t* bytes = VO_ArrayElementAt(a, e, n);
  switch (a.type) {
    case GL_BYTE:
      if constexpr (Kind != VO_AttribKind::COORDINATE) return Convert<Kind, GLbyte>(bytes, n, out);
      break;
    case GL_UNSIGNED_BYTE:
      if constexpr (Kind != VO_AttribKind::NORMAL) return Convert<Kind, GLubyte>(bytes, n, out);
      break;
    case GL_SHORT: return Convert<Kind, GLshort>(bytes, n, out);
    case GL_UNSIGNED_SHORT:
      if constexpr (Kind == VO_AttribKind::COLOR) return Convert<Kind, GLushort>(bytes, n, out);
      break;
    case GL_INT: return Convert<Kind, GLint>(bytes, n, out);
    case GL_UNSIGNED_INT:
      if constexpr (Kind == VO_AttribKind::COLOR) return Convert<Kind, GLuint>(bytes, n, out);
      break;
    case GL_DOUBLE: return Convert<Kind, GLdouble>(bytes, n, out);
    default: return Convert<Kind, GLfloat>(bytes, n, out);
  }
}
