// Compile routines of the vertex, attribute, Begin/End and list-call commands: each converts
// its arguments into the stored form, runs the command through execDispatch first in
// GL_COMPILE_AND_EXECUTE mode, then appends its record. Colours, normals, texture coordinates
// and vertices are stored as float vectors, converted once here; index, raster-position and
// rectangle records keep the argument type.
#include "vof_list.h"

#include <array>
#include <cstring>

#include "context.h"
#include "current_context.h"
#include "dispatch_table.h"
#include "geometry/attribute_convert.h"
#include "list.h"
#include "list_execute.h"
#include "list_compile_steps.h"
#include "list_opcodes.h"
#include "list_stored.h"

namespace {

// Words counts the opcode word as well, so a record with one argument word is a Record<2>.
template <uint32_t Words>
using Record = std::array<uint32_t, Words>;

// Copies the bit pattern instead of converting the value: 1.0f becomes 0x3F800000, not 1. T may be
// at most four bytes wide, since the copy goes into a single word; a narrower T leaves the other
// bytes zero.
template <typename T>
uint32_t Bits(T value) {
  uint32_t word = 0;
  std::memcpy(&word, &value, sizeof value);
  return word;
}

// Steps 1 to 8 of a fixed record of at most the headroom.
template <uint32_t Command, uint32_t Words, typename... Args>
void Compile(const Record<Words>& record, Args... args) {
  // The record is already built when this runs, so a vector form has read the caller's array
  // before the command executes. The size limit is checked at compile time because
  // VO_WriteListRecord is used here without a size check; a command whose length varies, such as
  // VO_CompileCallLists, has to make room for itself.
  static_assert(4 * Words <= VO_LIST_RECORD_HEADROOM);
  VO_Context* context = vo_currentContext;
  VO_ExecuteFirst<Command>(context, args...);
  VO_WriteListRecord(context, record.data(), sizeof record);
}

// {opcode, the N components as floats}, alpha 1 for three-component colours.
template <uint32_t Opcode, VO_AttribKind Kind, uint32_t Stored, typename T, uint32_t N>
Record<1 + Stored> FloatRecord(const T* v) {
  // Stored may exceed N by one at most, as a single word is filled in below. Color3 has N = 3 and
  // Stored = 4: words 1 to 3 take the components and word 4 takes the alpha.
  Record<1 + Stored> record{Opcode};
  for (uint32_t i = 0; i < N; ++i) record[1 + i] = Bits(VO_AttribComponent<Kind>(v[i]));
  if constexpr (Stored > N) record[1 + N] = Bits(1.0f);
  return record;
}

// {opcode, the N values in their own type, zero-padded to a word}.
template <uint32_t Opcode, typename T, uint32_t N>
Record<1 + VO_Round4(N * sizeof(T)) / 4> RawRecord(const T* v) {
  // Naming the opcode alone zeroes the other words, which is where the padding comes from. Three
  // shorts take 6 bytes, rounded up to 8, so the record has 3 words and its last 2 bytes stay
  // zero; four doubles take 32 bytes and give 9 words.
  Record<1 + VO_Round4(N * sizeof(T)) / 4> record{Opcode};
  std::memcpy(&record[1], v, N * sizeof(T));
  return record;
}

// Must stay constexpr, because the result is used as a template argument. A count other than 1, 2
// or 3 falls through to the four-component opcode.
constexpr uint32_t TexCoordOpcode(uint32_t n) {
  return n == 1 ? VO_OP_TEX_COORD1FV : n == 2 ? VO_OP_TEX_COORD2FV
                                  : n == 3 ? VO_OP_TEX_COORD3FV : VO_OP_TEX_COORD4FV;
}
// There is no one-component vertex command, so the choice starts at 2; other counts than 2 and 3
// get the four-component opcode.
constexpr uint32_t VertexOpcode(uint32_t n) {
  return n == 2 ? VO_OP_VERTEX2FV : n == 3 ? VO_OP_VERTEX3FV : VO_OP_VERTEX4FV;
}

// Three- and four-component colours share one opcode, so replay needs a single colour executor
// whatever type the application passed.
template <typename T, uint32_t N>
auto ColorRecord(const T* v) {
  return FloatRecord<VO_OP_COLOR4FV, VO_AttribKind::COLOR, 4, T, N>(v);
}
template <typename T, uint32_t N>
auto NormalRecord(const T* v) {
  return FloatRecord<VO_OP_NORMAL3FV, VO_AttribKind::NORMAL, 3, T, N>(v);
}
// The component count is kept, unlike for colours: the opcode and the record length both follow N,
// so a two-component coordinate takes three words.
template <typename T, uint32_t N>
auto TexCoordRecord(const T* v) {
  return FloatRecord<TexCoordOpcode(N), VO_AttribKind::COORDINATE, N, T, N>(v);
}
template <typename T, uint32_t N>
auto VertexRecord(const T* v) {
  return FloatRecord<VertexOpcode(N), VO_AttribKind::COORDINATE, N, T, N>(v);
}

// Looks the list up afresh at each call. A list must be compiling, as compilingList is
// dereferenced unchecked; a record write can clear it when memory runs out.
VO_StoredList* Stored() { return vo_currentContext->compilingList->stored; }

}  // namespace

// ---- Attribute and vertex forms: a scalar and a vector form over one record builder ------------

#define VO_COMPILE_ARGS_1 a
// These names must match the parameter names in VO_COMPILE_PARAMS_n, since both expand inside the
// same function.
#define VO_COMPILE_ARGS_2 a, b
#define VO_COMPILE_ARGS_3 a, b, c
#define VO_COMPILE_ARGS_4 a, b, c, d
#define VO_COMPILE_PARAMS_1(T) (T a)
#define VO_COMPILE_PARAMS_2(T) (T a, T b)
#define VO_COMPILE_PARAMS_3(T) (T a, T b, T c)
#define VO_COMPILE_PARAMS_4(T) (T a, T b, T c, T d)

// Defines a command's scalar and vector routines. The scalar form gathers its arguments into an
// array so that both use the same builder, while the immediate run still gets the arguments in the
// form the caller used. For example (Vertex3f, GLfloat, 3, VertexRecord) gives
// VO_CompileVertex3f(a, b, c) and VO_CompileVertex3fv(v), which store identical records.
#define VO_COMPILE_FORMS(command, type, n, builder)                                       \
  void VO_Compile##command VO_COMPILE_PARAMS_##n(type) {                                  \
    const type v[] = {VO_COMPILE_ARGS_##n};                             \
    Compile<VO_CMD_##command>(builder<type, n>(v), VO_COMPILE_ARGS_##n); \
  }                                                                                       \
  void VO_Compile##command##v(const type* v) {                                            \
    Compile<VO_CMD_##command##v>(builder<type, n>(v), v);                                 \
  }

#define VO_COMPILE_FOUR_TYPES(prefix, n, builder)      \
  VO_COMPILE_FORMS(prefix##d, GLdouble, n, builder)    \
  VO_COMPILE_FORMS(prefix##f, GLfloat, n, builder)     \
  VO_COMPILE_FORMS(prefix##i, GLint, n, builder)       \
  VO_COMPILE_FORMS(prefix##s, GLshort, n, builder)

// Adds the byte and unsigned types that colours accept on top of the four common ones. Normals
// take just the signed byte in addition, so Normal3b is listed separately below.
#define VO_COMPILE_COLOR_TYPES(prefix, n)                \
  VO_COMPILE_FOUR_TYPES(prefix, n, ColorRecord)          \
  VO_COMPILE_FORMS(prefix##b, GLbyte, n, ColorRecord)    \
  VO_COMPILE_FORMS(prefix##ub, GLubyte, n, ColorRecord)  \
  VO_COMPILE_FORMS(prefix##ui, GLuint, n, ColorRecord)   \
  VO_COMPILE_FORMS(prefix##us, GLushort, n, ColorRecord)

VO_COMPILE_COLOR_TYPES(Color3, 3)
VO_COMPILE_COLOR_TYPES(Color4, 4)
VO_COMPILE_FOUR_TYPES(Normal3, 3, NormalRecord)
VO_COMPILE_FORMS(Normal3b, GLbyte, 3, NormalRecord)
VO_COMPILE_FOUR_TYPES(TexCoord1, 1, TexCoordRecord)
VO_COMPILE_FOUR_TYPES(TexCoord2, 2, TexCoordRecord)
VO_COMPILE_FOUR_TYPES(TexCoord3, 3, TexCoordRecord)
VO_COMPILE_FOUR_TYPES(TexCoord4, 4, TexCoordRecord)
VO_COMPILE_FOUR_TYPES(Vertex2, 2, VertexRecord)
VO_COMPILE_FOUR_TYPES(Vertex3, 3, VertexRecord)
VO_COMPILE_FOUR_TYPES(Vertex4, 4, VertexRecord)

// Records that keep the argument type: the opcode is that of the command's vector form.
namespace {
// The builder keeps the <T, N> parameters that VO_COMPILE_FORMS supplies, but its opcode is fixed
// by the name and not derived from T. The type passed must therefore agree with the suffix, or
// replay would read the values with the wrong width.
#define VO_COMPILE_RAW_BUILDER(command, opcode)           \
  template <typename T, uint32_t N>                       \
  auto Raw##command(const T* v) {                         \
    return RawRecord<VO_OP_##opcode, T, N>(v);            \
  }
// Pairs the command suffix with the opcode suffix: RasterPos2 with d yields RawRasterPos2d, which
// writes VO_OP_RASTER_POS2DV.
#define VO_COMPILE_RAW_BUILDERS(prefix, opcode) \
  VO_COMPILE_RAW_BUILDER(prefix##d, opcode##DV) \
  VO_COMPILE_RAW_BUILDER(prefix##f, opcode##FV) \
  VO_COMPILE_RAW_BUILDER(prefix##i, opcode##IV) \
  VO_COMPILE_RAW_BUILDER(prefix##s, opcode##SV)
VO_COMPILE_RAW_BUILDERS(RasterPos2, RASTER_POS2)
VO_COMPILE_RAW_BUILDERS(RasterPos3, RASTER_POS3)
VO_COMPILE_RAW_BUILDERS(RasterPos4, RASTER_POS4)
VO_COMPILE_RAW_BUILDERS(Index, INDEX)
VO_COMPILE_RAW_BUILDERS(Rect, RECT)
#undef VO_COMPILE_RAW_BUILDERS
#undef VO_COMPILE_RAW_BUILDER
}  // namespace

// Joins each suffix to its type and to the raw builder of the same suffix, which keeps opcode and
// stored type in step.
#define VO_COMPILE_RAW_FORMS(prefix, n)                         \
  VO_COMPILE_FORMS(prefix##d, GLdouble, n, Raw##prefix##d)      \
  VO_COMPILE_FORMS(prefix##f, GLfloat, n, Raw##prefix##f)       \
  VO_COMPILE_FORMS(prefix##i, GLint, n, Raw##prefix##i)         \
  VO_COMPILE_FORMS(prefix##s, GLshort, n, Raw##prefix##s)

VO_COMPILE_RAW_FORMS(RasterPos2, 2)
VO_COMPILE_RAW_FORMS(RasterPos3, 3)
VO_COMPILE_RAW_FORMS(RasterPos4, 4)
VO_COMPILE_RAW_FORMS(Index, 1)

// Rectangles: the vector form takes the two corners as two arrays.
#define VO_COMPILE_RECT_FORMS(suffix, type)                                            \
  void VO_CompileRect##suffix(type x1, type y1, type x2, type y2) {                    \
    const type v[] = {x1, y1, x2, y2};                                                 \
    Compile<VO_CMD_Rect##suffix>(RawRect##suffix<type, 4>(v), x1, y1, x2, y2);         \
  }                                                                                    \
  void VO_CompileRect##suffix##v(const type* v1, const type* v2) {                     \
    const type v[] = {v1[0], v1[1], v2[0], v2[1]};                                     \
    Compile<VO_CMD_Rect##suffix##v>(RawRect##suffix<type, 4>(v), v1, v2);              \
  }
VO_COMPILE_RECT_FORMS(d, GLdouble)
VO_COMPILE_RECT_FORMS(f, GLfloat)
VO_COMPILE_RECT_FORMS(i, GLint)
VO_COMPILE_RECT_FORMS(s, GLshort)

void VO_CompileEdgeFlag(GLboolean flag) {
  // One GLboolean byte is padded to a whole word, so the record is two words long. Both edge-flag
  // forms share the vector opcode.
  Compile<VO_CMD_EdgeFlag>(RawRecord<VO_OP_EDGE_FLAGV, GLboolean, 1>(&flag), flag);
}
void VO_CompileEdgeFlagv(const GLboolean* flag) {
  Compile<VO_CMD_EdgeFlagv>(RawRecord<VO_OP_EDGE_FLAGV, GLboolean, 1>(flag), flag);
}

// ---- Begin and End ------------------------------------------------------------------------

void VO_CompileBegin(GLenum mode) {
  VO_Context* context = vo_currentContext;
  VO_ExecuteFirst<VO_CMD_Begin>(context, mode);
  VO_StoredList* stored = Stored();
  // The flag limits the pass to one record for a run of Begins. Commands that may change texture
  // state call VO_ForgetTextureState, after which the next Begin writes the pass again.
  if ((stored->flags & VO_STORED_TEXTURE_STATE_RECORDED) == 0) {
    // Set before the write, because the write may end the list and stored should not be touched
    // after that.
    stored->flags |= VO_STORED_TEXTURE_STATE_RECORDED;
    const Record<1> pass{VO_OP_PROCESS_TEXTURE_STATE};
    VO_WriteListRecord(context, pass.data(), sizeof pass);
    if (context->compilingList == nullptr) return;  // memory ran out: the list was ended
  }
  // Written after the texture-state pass, so that replay has handled texture state before the
  // primitive opens.
  const Record<2> begin{VO_OP_BEGIN, mode};
  VO_WriteListRecord(context, begin.data(), sizeof begin);
}

void VO_CompileEnd() { Compile<VO_CMD_End>(Record<1>{VO_OP_END}); }

// ---- List calls and the list base ------------------------------------------------------------

void VO_CompileCallList(GLuint list) {
  // The name is stored as given, so the list that runs is the one bearing that name at replay. Its
  // effect on texture state is unknown here, hence the call that follows.
  Compile<VO_CMD_CallList>(Record<2>{VO_OP_CALL_LIST, list}, list);
  VO_ForgetTextureState(vo_currentContext);
}

void VO_CompileCallLists(GLsizei n, GLenum type, const GLvoid* lists) {
  VO_Context* context = vo_currentContext;
  VO_ExecuteFirst<VO_CMD_CallLists>(context, n, type, lists);
  // A negative result is a GL error code with its sign reversed. The immediate run has already
  // taken place by then, with the caller's arguments unchanged.
  const int64_t names = VO_CallListsByteCount(n, type);
  if (names < 0) {
    VO_CompileError(static_cast<GLenum>(-names));
    return;
  }
  // The 12 bytes are the opcode, n and type; the names are rounded up to a word. Five
  // GL_UNSIGNED_BYTE names give 12 + 8 = 20 bytes. The sum is 64-bit because a large n with
  // four-byte names exceeds 32 bits.
  const int64_t bytes = 12 + ((names + 3) & ~int64_t{3});
  // Tested before size is narrowed to 32 bits, so an oversized count cannot wrap to a small
  // record.
  if (bytes + VO_LIST_RECORD_HEADROOM > VO_LIST_RECORD_CAP) {
    VO_CompileError(GL_OUT_OF_MEMORY);
    return;
  }
  const auto size = static_cast<uint32_t>(bytes);
  if (!VO_MakeRoomForRecord(context, size)) return;
  uint8_t* at = context->listWriteCursor;
  const Record<3> head{VO_OP_CALL_LISTS, static_cast<uint32_t>(n), type};
  std::memcpy(at, head.data(), sizeof head);
  // With no names the caller's pointer may be null, so it is not handed to memcpy. The names stay
  // in the caller's type, which the header records.
  if (names > 0) std::memcpy(at + sizeof head, lists, static_cast<size_t>(names));
  // Clears the zero to three padding bytes; with five name bytes it clears three.
  std::memset(at + sizeof head + names, 0, static_cast<size_t>(bytes - 12 - names));
  // Committed after the last byte is in place, since the record was built directly at the list's
  // write cursor.
  VO_CommitListRecord(context, size);
  VO_ForgetTextureState(context);
}

// The base is a record of its own and is not added to the names that VO_CompileCallLists stores.
void VO_CompileListBase(GLuint base) { Compile<VO_CMD_ListBase>(Record<2>{VO_OP_LIST_BASE, base}, base); }
