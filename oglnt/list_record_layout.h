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
