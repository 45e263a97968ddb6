// Where a record keeps its arguments, for the compile routines that write records and the
// executors and size routines that read them: the GL-order layout of a command's arguments
// (each scalar a word, doubles two, the vector last), and the vector records whose value
// count follows from a pname.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <type_traits>

#include "dispatch_table.h"
#include "list_opcodes.h"
#include "list_param_counts.h"

template <typename T>
T VO_LoadRecordValue(const uint8_t* p) {
  T value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

// Bytes an argument of this type takes in a record where the layout is the GL order. Only the
// two-corner rectangle records have an array that is not the last argument.
template <typename T>
constexpr uint32_t VO_StoredBytes() {
  if constexpr (std::is_pointer_v<T>) {
    using Element = std::remove_cv_t<std::remove_pointer_t<T>>;
    if constexpr (std::is_void_v<Element>) {
      return 0;
    } else {
      return 2 * sizeof(Element);
    }
  } else {
    return sizeof(T) == 8 ? 8 : 4;
  }
}

// The offset of each argument of a command in its GL-order record, and the bytes after the last.
template <uint32_t Command, typename Fn = VO_CommandFn<Command>>
struct VO_RecordLayout;
template <uint32_t Command, typename Result, typename... Args>
struct VO_RecordLayout<Command, Result(Args...)> {
  static constexpr std::array<uint32_t, sizeof...(Args) + 1> kOffsets = [] {
    std::array<uint32_t, sizeof...(Args) + 1> offsets{};
    const uint32_t sizes[] = {VO_StoredBytes<Args>()..., 0};
    for (size_t i = 1; i < offsets.size(); ++i) offsets[i] = offsets[i - 1] + sizes[i - 1];
    return offsets;
  }();
};

// A vector record whose value count follows from a pname stored `pnameAt` bytes in: `lead`
// bytes ahead of the values, each value `valueBytes` long.
struct VO_PnameRule {
  uint32_t opcode;
  int32_t (*count)(GLenum);
  uint32_t pnameAt;
  uint32_t lead;
  uint32_t valueBytes;
};

inline constexpr VO_PnameRule vo_listPnameRules[] = {
    {VO_OP_FOGFV, VO_FogfvParamCount, 0, 4, 4},
    {VO_OP_FOGIV, VO_FogivParamCount, 0, 4, 4},
    {VO_OP_LIGHT_MODELFV, VO_LightModelfvParamCount, 0, 4, 4},
    {VO_OP_LIGHT_MODELIV, VO_LightModelivParamCount, 0, 4, 4},
    {VO_OP_LIGHTFV, VO_LightfvParamCount, 4, 8, 4},
    {VO_OP_LIGHTIV, VO_LightivParamCount, 4, 8, 4},
    {VO_OP_MATERIALFV, VO_MaterialfvParamCount, 4, 8, 4},
    {VO_OP_MATERIALIV, VO_MaterialivParamCount, 4, 8, 4},
    {VO_OP_TEX_PARAMETERFV, VO_TexParameterfvParamCount, 4, 8, 4},
    {VO_OP_TEX_PARAMETERIV, VO_TexParameterivParamCount, 4, 8, 4},
    {VO_OP_TEX_ENVFV, VO_TexEnvfvParamCount, 4, 8, 4},
    {VO_OP_TEX_ENVIV, VO_TexEnvivParamCount, 4, 8, 4},
    {VO_OP_TEX_GENFV, VO_TexGenfvParamCount, 4, 8, 4},
    {VO_OP_TEX_GENIV, VO_TexGenivParamCount, 4, 8, 4},
    {VO_OP_TEX_GENDV, VO_TexGendvParamCount, 4, 8, 8},
};

// The index of an opcode's rule in vo_listPnameRules, or -1.
constexpr int32_t VO_PnameRuleIndex(uint32_t opcode) {
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(vo_listPnameRules)); ++i)
    if (vo_listPnameRules[i].opcode == opcode) return i;
  return -1;
}

// The pixel-map records: the map size stored after the map name.
inline constexpr uint32_t VO_PIXEL_MAP_SIZE_AT = 4;
constexpr bool VO_IsPixelMapRecord(uint32_t opcode) {
  return opcode == VO_OP_PIXEL_MAPFV || opcode == VO_OP_PIXEL_MAPUIV ||
         opcode == VO_OP_PIXEL_MAPUSV;
}

// The argument bytes of each GL-command opcode (VO_LIST_VARIABLE where the record says).
#define VO_LIST_ARGUMENT_BYTES_ROW(opcode, name, command, bytes, kind) bytes,
inline constexpr uint32_t vo_listArgumentBytes[VO_LIST_COMMAND_OPCODE_COUNT] = {
    VO_LIST_COMMAND_OPCODES(VO_LIST_ARGUMENT_BYTES_ROW)};
#undef VO_LIST_ARGUMENT_BYTES_ROW

// ---- Records of captured client data ---------------------------------------------------------

// glBitmap: the six scalars, then the bits as rows of ceil(width / 8) bytes, most significant
// bit first, without gaps between rows. In 64 bits: the caller's sizes must not wrap.
inline constexpr uint32_t VO_BITMAP_BITS_AT = 24;
constexpr uint64_t VO_BitmapBitsBytes(uint32_t width, uint32_t height) {
  return (uint64_t{width} + 7) / 8 * height;
}
constexpr uint64_t VO_BitmapRecordBytes(uint32_t width, uint32_t height) {
  return VO_BITMAP_BITS_AT + ((VO_BitmapBitsBytes(width, height) + 3) & ~uint64_t{3});
}

// glPolygonStipple: 32 rows of 4 bytes, then 20 bytes of zeros.
inline constexpr uint32_t VO_STIPPLE_BITS_BYTES = 128;
inline constexpr uint32_t VO_STIPPLE_RECORD_BYTES = 148;

// The evaluator maps: where the target, the orders (vorderAt 0 for one-dimensional maps), the
// domain and the control points lie; the domain is floats or doubles as the command's.
struct VO_MapRecordLayout {
  uint32_t opcode;
  uint32_t targetAt, uorderAt, vorderAt, pointsAt;
  uint32_t u1At, u2At, v1At, v2At;
};
inline constexpr VO_MapRecordLayout vo_listMapLayouts[] = {
    {VO_OP_MAP1D, 16, 20, 0, 24, 0, 8, 0, 0},
    {VO_OP_MAP1F, 0, 12, 0, 16, 4, 8, 0, 0},
    {VO_OP_MAP2D, 32, 36, 40, 44, 0, 8, 16, 24},
    {VO_OP_MAP2F, 0, 12, 24, 28, 4, 8, 16, 20},
};
static_assert(VO_OP_MAP1F == VO_OP_MAP1D + 1 && VO_OP_MAP2D == VO_OP_MAP1D + 2 &&
              VO_OP_MAP2F == VO_OP_MAP1D + 3);
constexpr const VO_MapRecordLayout& VO_MapLayoutOf(uint32_t opcode) {
  return vo_listMapLayouts[opcode - VO_OP_MAP1D];
}
// Argument bytes of a map record holding k x uorder x vorder control points (vorder 1 for a
// one-dimensional map).
constexpr uint64_t VO_MapRecordBytes(const VO_MapRecordLayout& layout, int32_t k, int32_t uorder,
                                     int32_t vorder) {
  return layout.pointsAt + 4 * uint64_t(uint32_t(k)) * uint32_t(uorder) * uint32_t(vorder);
}

// glTexSubImage1D and 2D: the scalars in GL order, the packed image's byte count, the image.
inline constexpr uint32_t VO_TEX_SUB_IMAGE1D_BYTES_AT = 24;
inline constexpr uint32_t VO_TEX_SUB_IMAGE2D_BYTES_AT = 32;
