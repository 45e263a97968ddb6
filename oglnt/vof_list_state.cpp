// Compile routines of the state commands. Each runs its command through execDispatch first in
// GL_COMPILE_AND_EXECUTE mode, then appends its record. Nothing is checked at compile time but
// what sizes the record: a pname the vector command does not take, or a negative or too large
// count, records the error the command raises when the list runs, in place of the command.
#include "vof_list_state.h"

#include <array>
#include <cstring>
#include <tuple>
#include <type_traits>

#include "context.h"
#include "current_context.h"
#include "list.h"
#include "list_compile_steps.h"
#include "list_record_layout.h"

namespace {

// The largest table the pixel-map commands take.
constexpr int32_t kMaxPixelMapSize = 65536;

constexpr bool ClearsTextureState(uint32_t opcode) {
  return (opcode >= VO_OP_TEX_PARAMETERF && opcode <= VO_OP_TEX_PARAMETERIV) ||
         (opcode >= VO_OP_TEX_ENVF && opcode <= VO_OP_TEX_GENIV);
}

// The matrix records ask for their size and the headroom after them, small as they are.
constexpr bool IsMatrixRecord(uint32_t opcode) {
  return opcode == VO_OP_LOAD_MATRIXF || opcode == VO_OP_LOAD_MATRIXD ||
         opcode == VO_OP_MULT_MATRIXF || opcode == VO_OP_MULT_MATRIXD;
}

// One scalar in its record word (or two for a double), the rest of the word zero; a pointer
// takes no place among the scalars.
template <typename T>
void PutScalar(uint8_t*& at, T value) {
  if constexpr (!std::is_pointer_v<T>) {
    constexpr uint32_t n = VO_StoredBytes<T>();
    std::memset(at, 0, n);
    std::memcpy(at, &value, sizeof value);
    at += n;
  }
}

// A record of scalars only, in the order given: small enough for the headroom.
template <typename... Args>
void WriteScalars(VO_Context* context, uint32_t opcode, Args... args) {
  constexpr uint32_t bytes = 4 + (0 + ... + VO_StoredBytes<Args>());
  static_assert(bytes <= VO_LIST_RECORD_HEADROOM);
  uint8_t* at = context->listWriteCursor;
  PutScalar(at, opcode);
  (PutScalar(at, args), ...);
  VO_CommitListRecord(context, bytes);
}

// A record whose last argument is a vector of `count` values; false when nothing was written.
template <uint32_t Opcode, uint32_t Command, typename Element, typename... Args>
bool WriteVector(VO_Context* context, const Element* values, Args... args) {
  constexpr auto kOffsets = VO_RecordLayout<Command>::kOffsets;
  constexpr uint32_t kLead = kOffsets[kOffsets.size() - 2];  // bytes ahead of the values
  constexpr uint32_t kBytes = vo_listArgumentBytes[Opcode];
  std::array<uint8_t, kLead + 4> lead{};
  [[maybe_unused]] uint8_t* put = lead.data();  // unused when the values lead the record
  (PutScalar(put, args), ...);

  int64_t count = 0;
  if constexpr (kBytes != VO_LIST_VARIABLE) {
    count = (kBytes - kLead) / sizeof(Element);
  } else if constexpr (constexpr int32_t r = VO_PnameRuleIndex(Opcode); r >= 0) {
    constexpr const VO_PnameRule& rule = vo_listPnameRules[r];
    static_assert(rule.lead == kLead && rule.valueBytes == sizeof(Element));
    count = rule.count(VO_LoadRecordValue<GLenum>(lead.data() + rule.pnameAt));
    if (count < 0) {
      VO_CompileError(static_cast<GLenum>(-count));
      return false;
    }
  } else {
    static_assert(VO_IsPixelMapRecord(Opcode), "a vector record's value count");
    count = VO_LoadRecordValue<int32_t>(lead.data() + VO_PIXEL_MAP_SIZE_AT);
    if (count < 0 || count > kMaxPixelMapSize) {
      VO_CompileError(GL_INVALID_VALUE);
      return false;
    }
  }
  const auto valueBytes = static_cast<uint32_t>(count * sizeof(Element));
  const uint32_t bytes = 4 + kLead + VO_Round4(valueBytes);
  if constexpr (kBytes == VO_LIST_VARIABLE || IsMatrixRecord(Opcode)) {
    if (!VO_MakeRoomForRecord(context, bytes)) return false;
  } else {
    static_assert(4 + kLead + VO_Round4(kBytes - kLead) <= VO_LIST_RECORD_HEADROOM);
  }
  uint8_t* at = context->listWriteCursor;
  const uint32_t opcode = Opcode;
  std::memcpy(at, &opcode, 4);
  std::memcpy(at + 4, lead.data(), kLead);
  if (valueBytes > 0) std::memcpy(at + 4 + kLead, values, valueBytes);
  std::memset(at + 4 + kLead + valueBytes, 0, bytes - 4 - kLead - valueBytes);
  VO_CommitListRecord(context, bytes);
  return true;
}

template <typename... Args>
constexpr bool EndsWithVector() {
  if constexpr (sizeof...(Args) == 0) {
    return false;
  } else {
    return std::is_pointer_v<std::tuple_element_t<sizeof...(Args) - 1, std::tuple<Args...>>>;
  }
}

template <uint32_t Opcode, uint32_t Command, typename... Args, size_t... I>
bool WriteGlOrder(VO_Context* context, std::index_sequence<I...>, Args... args) {
  const auto all = std::make_tuple(args...);
  return WriteVector<Opcode, Command>(context, std::get<sizeof...(Args) - 1>(all),
                                      std::get<I>(all)...);
}

}  // namespace

template <uint32_t Opcode, uint32_t Command, typename... Args>
void VO_StateCompiler<Opcode, Command, void(Args...)>::Call(Args... args) {
  VO_Context* context = vo_currentContext;
  VO_ExecuteFirst<Command>(context, args...);
  if constexpr (!EndsWithVector<Args...>()) {
    WriteScalars(context, Opcode, args...);
  } else if (!WriteGlOrder<Opcode, Command>(
                 context, std::make_index_sequence<sizeof...(Args) - 1>{}, args...)) {
    return;
  }
  if constexpr (ClearsTextureState(Opcode)) VO_ForgetTextureState(context);
}

#define VO_INSTANTIATE_STATE_COMPILER(opcode, name, command, bytes, kind) \
  VO_LIST_IF_STATE_##kind(template struct VO_StateCompiler<opcode, VO_CMD_##command>;)
VO_LIST_COMMAND_OPCODES(VO_INSTANTIATE_STATE_COMPILER)
#undef VO_INSTANTIATE_STATE_COMPILER

// ---- Records of a layout of their own ---------------------------------------------------------

void VO_CompileClipPlane(GLenum plane, const GLdouble* equation) {
  VO_Context* context = vo_currentContext;
  VO_ExecuteFirst<VO_CMD_ClipPlane>(context, plane, equation);
  WriteScalars(context, VO_OP_CLIP_PLANE, equation[0], equation[1], equation[2], equation[3],
               plane);
}

void VO_CompileTexGend(GLenum coord, GLenum pname, GLdouble param) {
  VO_Context* context = vo_currentContext;
  VO_ExecuteFirst<VO_CMD_TexGend>(context, coord, pname, param);
  WriteScalars(context, VO_OP_TEX_GEND, param, coord, pname);
  VO_ForgetTextureState(context);
}

void VO_CompileColorMask(GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha) {
  VO_Context* context = vo_currentContext;
  VO_ExecuteFirst<VO_CMD_ColorMask>(context, red, green, blue, alpha);
  const uint32_t flags = uint32_t{red} | uint32_t{green} << 8 | uint32_t{blue} << 16 |
                         uint32_t{alpha} << 24;
  WriteScalars(context, VO_OP_COLOR_MASK, flags);
}

void VO_CompileMapGrid1d(GLint un, GLdouble u1, GLdouble u2) {
  VO_Context* context = vo_currentContext;
  VO_ExecuteFirst<VO_CMD_MapGrid1d>(context, un, u1, u2);
  WriteScalars(context, VO_OP_MAP_GRID1D, u1, u2, un);
}

void VO_CompileMapGrid2d(GLint un, GLdouble u1, GLdouble u2, GLint vn, GLdouble v1,
                         GLdouble v2) {
  VO_Context* context = vo_currentContext;
  VO_ExecuteFirst<VO_CMD_MapGrid2d>(context, un, u1, u2, vn, v1, v2);
  WriteScalars(context, VO_OP_MAP_GRID2D, u1, u2, v1, v2, un, vn);
}

void VO_CompilePrioritizeTextures(GLsizei n, const GLuint* textures, const GLclampf* priorities) {
  VO_Context* context = vo_currentContext;
  VO_ExecuteFirst<VO_CMD_PrioritizeTextures>(context, n, textures, priorities);
  if (n < 0) {
    VO_CompileError(GL_INVALID_VALUE);
    return;
  }
  const int64_t bytes = 8 + 8 * int64_t{n};
  if (bytes + VO_LIST_RECORD_HEADROOM > VO_LIST_RECORD_CAP) {
    VO_CompileError(GL_OUT_OF_MEMORY);
    return;
  }
  if (!VO_MakeRoomForRecord(context, static_cast<uint32_t>(bytes))) return;
  uint8_t* at = context->listWriteCursor;
  const uint32_t head[2] = {VO_OP_PRIORITIZE_TEXTURES, static_cast<uint32_t>(n)};
  std::memcpy(at, head, sizeof head);
  if (n > 0) {
    std::memcpy(at + 8, textures, 4 * static_cast<size_t>(n));
    std::memcpy(at + 8 + 4 * static_cast<size_t>(n), priorities, 4 * static_cast<size_t>(n));
  }
  VO_CommitListRecord(context, static_cast<uint32_t>(bytes));
}

void VO_CompileEvalCoord1d(GLdouble u) {
  VO_Context* context = vo_currentContext;
  VO_ExecuteFirst<VO_CMD_EvalCoord1d>(context, u);
  WriteScalars(context, VO_OP_EVAL_COORD1DV, u);
}

void VO_CompileEvalCoord1f(GLfloat u) {
  VO_Context* context = vo_currentContext;
  VO_ExecuteFirst<VO_CMD_EvalCoord1f>(context, u);
  WriteScalars(context, VO_OP_EVAL_COORD1FV, u);
}

void VO_CompileEvalCoord2d(GLdouble u, GLdouble v) {
  VO_Context* context = vo_currentContext;
  VO_ExecuteFirst<VO_CMD_EvalCoord2d>(context, u, v);
  WriteScalars(context, VO_OP_EVAL_COORD2DV, u, v);
}

void VO_CompileEvalCoord2f(GLfloat u, GLfloat v) {
  VO_Context* context = vo_currentContext;
  VO_ExecuteFirst<VO_CMD_EvalCoord2f>(context, u, v);
  WriteScalars(context, VO_OP_EVAL_COORD2FV, u, v);
}
