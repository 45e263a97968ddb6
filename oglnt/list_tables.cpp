// The executor and record-size tables, generated from the opcode table: re-issuing executors
// decode the stored arguments by the command's own parameter types and call its slot of the
// context's execDispatch; attribute records go straight to the geometry pipeline's setters.
#include <array>
#include <cstring>
#include <type_traits>
#include <utility>

#include "context.h"
#include "current_context.h"
#include "dispatch_table.h"
#include "geometry/current_attributes.h"
#include "geometry/packed_executors.h"
#include "geometry/vertex_entry.h"
#include "list_execute.h"
#include "list_opcodes.h"
#include "list_param_counts.h"
#include "list_record_layout.h"
#include "vex/evalVex.h"
#include "vof_list_arrays.h"
#include "vof_list_images.h"
#include "vof_list_maps.h"
#include "qor/vop_bitmap.h"
#include "texture_images.h"
#include "qor/vop_pixel.h"
#include "state_block.h"

namespace {

// Turns recorded display-list arguments back into calls and supplies two tables indexed by opcode,
// one of executors and one of size routines. An executor gets a pointer to the record's argument
// bytes, does its work through the current context or the live state, and returns a byte count.
// For re-issued commands that count comes from the same templates that fill the size table, so
// both tables agree on a record's length. Rows are placed by position, so the order of the opcode
// and layout lists decides which routine an opcode reaches, and the static assertions guard that
// numbering.
template <typename T>
T Load(const uint8_t* p) {
  return VO_LoadRecordValue<T>(p);
}

// ---- Argument bytes ------------------------------------------------------------------------

// The argument bytes of a variable record, from what it stores.
template <uint32_t Opcode>
uint32_t VariableBytes(const uint8_t* a) {
  // The branch is picked at compile time. A negative index means no pname rule covers the opcode,
  // and the choice falls through to the opcode tests below.
  if constexpr (constexpr int32_t r = VO_PnameRuleIndex(Opcode); r >= 0) {
    constexpr const VO_PnameRule& rule = vo_listPnameRules[r];
    const int32_t k = rule.count(Load<GLenum>(a + rule.pnameAt));
    // With a lead of 8 and 4-byte values, a pname that takes four values gives 8 + 4 * 4 = 24.
    return rule.lead + rule.valueBytes * static_cast<uint32_t>(k);
  } else if constexpr (Opcode == VO_OP_CALL_LISTS) {
    const int64_t bytes = VO_CallListsByteCount(Load<GLsizei>(a), Load<GLenum>(a + 4));
    return 8 + VO_Round4(static_cast<uint32_t>(bytes));
  } else if constexpr (Opcode == VO_OP_PIXEL_MAPFV || Opcode == VO_OP_PIXEL_MAPUIV) {
    // Two leading words plus one word per map entry: 32 entries give 8 + 128 = 136.
    return 8 + 4 * Load<uint32_t>(a + VO_PIXEL_MAP_SIZE_AT);
  } else if constexpr (Opcode == VO_OP_PIXEL_MAPUSV) {
    return 8 + VO_Round4(2 * Load<uint32_t>(a + VO_PIXEL_MAP_SIZE_AT));
  } else if constexpr (Opcode == VO_OP_PRIORITIZE_TEXTURES) {
    return 4 + 8 * Load<uint32_t>(a);
  } else if constexpr (Opcode == VO_OP_TEX_SUB_IMAGE1D) {
    // The stored byte count sits at this offset, after the fixed arguments. The extra 4 below
    // covers the count word itself, and the image data follows it.
    constexpr uint32_t at = VO_TEX_SUB_IMAGE1D_BYTES_AT;
    return 4 + at + VO_Round4(Load<uint32_t>(a + at));
  } else if constexpr (Opcode == VO_OP_TEX_SUB_IMAGE2D) {
    constexpr uint32_t at = VO_TEX_SUB_IMAGE2D_BYTES_AT;
    return 4 + at + VO_Round4(Load<uint32_t>(a + at));
  } else if constexpr (Opcode == VO_OP_BITMAP) {
    // The compile routine bounds the sizes: the result fits 32 bits.
    return static_cast<uint32_t>(VO_BitmapRecordBytes(Load<uint32_t>(a), Load<uint32_t>(a + 4)));
  } else if constexpr (Opcode == VO_OP_POLYGON_STIPPLE) {
    return VO_STIPPLE_RECORD_BYTES;
  } else {
    // A variable opcode that has neither a rule nor a branch above stops the build here instead of
    // being measured as an evaluator map.
    static_assert(Opcode >= VO_OP_MAP1D && Opcode <= VO_OP_MAP2F, "a variable record's rule");
    constexpr const VO_MapRecordLayout& layout = VO_MapLayoutOf(Opcode);
    const int32_t k = VO_MapComponentCount(Load<GLenum>(a + layout.targetAt));
    // Offset 0 marks a layout without a v order, so a one-dimensional map counts as a single row.
    const int32_t vorder = layout.vorderAt != 0 ? Load<int32_t>(a + layout.vorderAt) : 1;
    return static_cast<uint32_t>(
        VO_MapRecordBytes(layout, k, Load<int32_t>(a + layout.uorderAt), vorder));
  }
}

// VariableBytes is instantiated only for variable records. A fixed-size opcode would otherwise
// reach its final static_assert and fail to build.
template <uint32_t Opcode, uint32_t Bytes>
uint32_t ArgumentBytes(const uint8_t* a) {
  if constexpr (Bytes == VO_LIST_VARIABLE) {
    return VariableBytes<Opcode>(a);
  } else {
    return Bytes;
  }
}

// ---- Re-issue through execDispatch -----------------------------------------------------------

template <typename T>
T LoadArgument(const uint8_t* p) {
  if constexpr (std::is_pointer_v<T>) {
    // A pointer parameter receives the address inside the record, not a copy, so the record must
    // stay in place for the whole call.
    return reinterpret_cast<T>(p);
  } else {
    return Load<T>(p);
  }
}

template <uint32_t Slot, typename... Args>
void CallSlot(Args... args) {
  // The dispatch table is read from the current context at each call, so a context has to be
  // current when a list runs.
  VO_SlotRoutine<Slot>(vo_currentContext->execDispatch)(args...);
}

template <uint32_t Command, typename Fn = VO_CommandFn<Command>>
struct Reissue;
// Matching the command's function type splits out its parameter types, which then drive both the
// decoding and the index sequence.
template <uint32_t Command, typename Result, typename... Args>
struct Reissue<Command, Result(Args...)> {
  static constexpr auto kOffsets = VO_RecordLayout<Command>::kOffsets;

  template <size_t... I>
  static void Call(const uint8_t* a, std::index_sequence<I...>) {
    constexpr uint32_t slot = vo_glCommands[Command].slot;
    if constexpr (slot != VO_NO_SLOT) {  // glIndexubv: does nothing, in a list or outside one
      CallSlot<slot>(LoadArgument<Args>(a + kOffsets[I])...);
    }
  }
  static void Run(const uint8_t* a) { Call(a, std::index_sequence_for<Args...>{}); }
};

template <uint32_t Opcode, uint32_t Command, uint32_t Bytes>
uint32_t ExecuteReissued(const uint8_t* a) {
  Reissue<Command>::Run(a);
  // A variable size is read from the record after the call, so the arguments must still be intact
  // then.
  return ArgumentBytes<Opcode, Bytes>(a);
}

// Records whose layout is not the GL order.
template <uint32_t Opcode>
uint32_t ExecuteCustom(const uint8_t* a);

template <>
uint32_t ExecuteCustom<VO_OP_CLIP_PLANE>(const uint8_t* a) {  // {equation, plane}
  // The four doubles of the equation fill bytes 0 to 31, which puts the plane at 32 and the end at
  // 36.
  CallSlot<VO_SLOT_ClipPlane>(Load<GLenum>(a + 32), reinterpret_cast<const GLdouble*>(a));
  return 36;
}
template <>
uint32_t ExecuteCustom<VO_OP_TEX_GEND>(const uint8_t* a) {  // {param, coord, pname}
  CallSlot<VO_SLOT_TexGend>(Load<GLenum>(a + 8), Load<GLenum>(a + 12), Load<GLdouble>(a));
  return 16;
}
template <>
uint32_t ExecuteCustom<VO_OP_COLOR_MASK>(const uint8_t* a) {  // red .. alpha in bytes 0..3
  CallSlot<VO_SLOT_ColorMask>(GLboolean{a[0]}, GLboolean{a[1]}, GLboolean{a[2]}, GLboolean{a[3]});
  return 4;
}
template <>
uint32_t ExecuteCustom<VO_OP_MAP_GRID1D>(const uint8_t* a) {  // {u1, u2, un}
  CallSlot<VO_SLOT_MapGrid1d>(Load<GLint>(a + 16), Load<GLdouble>(a), Load<GLdouble>(a + 8));
  return 20;
}
template <>
uint32_t ExecuteCustom<VO_OP_MAP_GRID2D>(const uint8_t* a) {  // {u1, u2, v1, v2, un, vn}
  // Four doubles take bytes 0 to 31 and the two counts follow at 32 and 36. The call puts each
  // count back in front of its own range.
  CallSlot<VO_SLOT_MapGrid2d>(Load<GLint>(a + 32), Load<GLdouble>(a), Load<GLdouble>(a + 8),
                              Load<GLint>(a + 36), Load<GLdouble>(a + 16), Load<GLdouble>(a + 24));
  return 40;
}
template <>
uint32_t ExecuteCustom<VO_OP_PRIORITIZE_TEXTURES>(const uint8_t* a) {  // {n, names, priorities}
  const auto n = Load<GLsizei>(a);
  // For n = 3 the names start at 4 and the priorities at 4 + 12 = 16, ending at 28, which is the 4
  // + 8 * n that VariableBytes returns.
  CallSlot<VO_SLOT_PrioritizeTextures>(n, reinterpret_cast<const GLuint*>(a + 4),
                                       reinterpret_cast<const GLclampf*>(a + 4 + 4 * n));
  return VariableBytes<VO_OP_PRIORITIZE_TEXTURES>(a);
}

// The direct vector setter of an attribute, given the record's values.
template <auto Setter>
struct SetterOf;
// The value type is deduced from the setter's signature. The setter's own return value becomes the
// executor's result.
template <typename T, uint32_t (*Setter)(const T*)>
struct SetterOf<Setter> {
  static uint32_t Run(const uint8_t* a) { return Setter(reinterpret_cast<const T*>(a)); }
};

// ---- Internal records ----------------------------------------------------------------------

uint32_t ExecuteProcessTextureState(const uint8_t* /*args*/) {
  VO_Context* context = vo_currentContext;
  context->hooks.residencyHook(context);
  return 0;
}

uint32_t ExecuteError(const uint8_t* a) {
  // The first error stays until it is cleared, so replaying this record does not replace one
  // already pending.
  if (vo_liveState.errorCode == GL_NO_ERROR) vo_liveState.errorCode = Load<GLenum>(a);
  return 4;
}

uint32_t PointerRecordBytes(const uint8_t* /*args*/) { return 4; }

template <uint32_t Bytes>
uint32_t GroupBytes(const uint8_t* /*args*/) {
  return Bytes;
}

// The geometry pipeline's executors of the packed vertex records and the skip record, which
// read the argument area as words.
template <VO_PackedExecutor Executor>
uint32_t Packed(const uint8_t* a) {
  return Executor(reinterpret_cast<const uint32_t*>(a));
}

// Ties the byte sizes used by the size table to the word counts of the packed layouts: a layout of
// 6 words must be listed as 24 bytes.
#define VO_LIST_LAYOUT_AGREES(layout, bytes) \
  static_assert(4 * vo_packedLayouts[VO_LAYOUT_##layout].words == (bytes));
VO_LIST_PACKED_LAYOUTS(VO_LIST_LAYOUT_AGREES)
#undef VO_LIST_LAYOUT_AGREES

}  // namespace

#define VO_LIST_EXEC_REISSUE(opcode, command, bytes) \
  &ExecuteReissued<opcode, VO_CMD_##command, bytes>
#define VO_LIST_EXEC_STATE VO_LIST_EXEC_REISSUE
#define VO_LIST_EXEC_CUSTOM(opcode, command, bytes) &ExecuteCustom<opcode>
#define VO_LIST_EXEC_CAPTURED(opcode, command, bytes) VO_Execute##command
#define VO_LIST_EXEC_SETTER(opcode, command, bytes) &SetterOf<VO_Fast##command>::Run
#define VO_LIST_EXEC_OWN(opcode, command, bytes) VO_Execute##command
// The kind column is pasted into the macro name, so a new kind needs its own VO_LIST_EXEC_ macro.
#define VO_LIST_EXEC_ROW(opcode, name, command, bytes, kind) \
  VO_LIST_EXEC_##kind(opcode, command, bytes),
// The kind is ignored here. For a custom record the bytes column therefore has to match the
// literal its ExecuteCustom returns.
#define VO_LIST_SIZE_ROW(opcode, name, command, bytes, kind) &ArgumentBytes<opcode, bytes>,
#define VO_LIST_PACKED_SIZE_ROW(layout, bytes) &GroupBytes<bytes>,

#define VO_LIST_GROUP_ROW(name) &Packed<VO_Execute##name>,
#define VO_LIST_RESTART_ROW(name) &Packed<VO_ExecuteRestart##name>,
#define VO_LIST_REPEAT_ROW(name) &Packed<VO_ExecuteRepeat##name>,
#define VO_LIST_RUN_ROW(name) &Packed<VO_ExecuteRun##name>,

// Each row expands to +1, so the assertion below adds up the rows.
#define VO_LIST_COUNT_ROW(opcode, name, command, bytes, kind) +1
static_assert(0 VO_LIST_COMMAND_OPCODES(VO_LIST_COUNT_ROW) == VO_LIST_COMMAND_OPCODE_COUNT &&
                  VO_OP_PRIORITIZE_TEXTURES + 1 == VO_LIST_COMMAND_OPCODE_COUNT,
              "the GL-command opcodes run from 0 without a gap");
// The run opcodes must end right before the skip opcode: 236 + 8 = 244.
static_assert(uint32_t{VO_OP_RUN_V3F} + VO_LIST_PACKED_LAYOUT_COUNT == VO_OP_SKIP);

// Null entries are opcodes without an executor. They still need their place, since dropping one
// would shift every later row.
VO_ListExecutor vo_listExecTable[VO_LIST_OPCODE_COUNT] = {
    VO_LIST_COMMAND_OPCODES(VO_LIST_EXEC_ROW)  // 0-202
    nullptr, nullptr, nullptr, nullptr,        // 203-206
    ExecuteProcessTextureState,                // 207
    ExecuteError,                              // 208
    nullptr,                                   // 209
    VO_ExecuteDrawPixelsPrepared,              // 210
    VO_ExecuteBitmapPrepared,                  // 211
    VO_PACKED_LAYOUT_NAMES(VO_LIST_GROUP_ROW)    // 212-219
    VO_PACKED_LAYOUT_NAMES(VO_LIST_RESTART_ROW)  // 220-227
    VO_PACKED_LAYOUT_NAMES(VO_LIST_REPEAT_ROW)   // 228-235
    VO_PACKED_LAYOUT_NAMES(VO_LIST_RUN_ROW)      // 236-243
    &Packed<VO_ExecuteSkip>,                     // 244
    nullptr,                                   // 245
};

// Opcode 244 has an executor but no size routine, so its length cannot be looked up here.
const VO_ListSizeRoutine vo_listSizeTable[VO_LIST_OPCODE_COUNT] = {
    VO_LIST_COMMAND_OPCODES(VO_LIST_SIZE_ROW)  // 0-202
    nullptr, nullptr, nullptr, nullptr,        // 203-206
    &GroupBytes<0>,                            // 207
    &GroupBytes<4>,                            // 208
    nullptr,                                   // 209
    PointerRecordBytes,                        // 210, with 172
    &ArgumentBytes<VO_OP_BITMAP, VO_LIST_VARIABLE>,  // 211, with 4
    VO_LIST_PACKED_LAYOUTS(VO_LIST_PACKED_SIZE_ROW)  // 212-219
    VO_LIST_PACKED_LAYOUTS(VO_LIST_PACKED_SIZE_ROW)  // 220-227
    VO_LIST_PACKED_LAYOUTS(VO_LIST_PACKED_SIZE_ROW)  // 228-235
    VO_LIST_PACKED_LAYOUTS(VO_LIST_PACKED_SIZE_ROW)  // 236-243: the group, not the run
    nullptr,                                   // 244
    nullptr,                                   // 245
};
