// The client array state: the six pointer commands, glEnableClientState and
// glDisableClientState, and glInterleavedArrays. Each keeps the enable, flag and lane words in
// step with the records.
#include <algorithm>
#include <iterator>

#include "geometry/client_arrays.h"
#include "geometry/vertex.h"
#include "memory.h"
#include "state_block.h"

namespace {

// One array: its capability, enable bit, lanes, record, the flag bits that say it is enabled
// and those its type and size may set.
struct ArrayRow {
  GLenum capability;
  uint32_t enableBit;
  uint32_t lanes;
  VO_ClientArray VO_StateBlock::*record;
  // Every bit here is cleared before presence is set again; colour lists two, of which
  // PresenceBits sets one.
  uint32_t presenceBits;
  // 0 for indexes and edge flags: their presence bits already lie outside VO_AF_LOOP_ARRAYS, so no
  // type bit is needed to rule out the specialised loops.
  uint32_t typeBit;
  uint32_t sizeBit;
  int32_t loopSize;  // the size the specialised loops take; 0: any
};

// Each array has one row. The vertex row has no lanes, so switching that array leaves
// clientArrayLanes as it was.
constexpr ArrayRow kArrays[] = {
    {GL_VERTEX_ARRAY, VO_ARRAY_VERTEX, 0, &VO_StateBlock::vertexArray, VO_AF_VERTEX,
     VO_AF_VERTEX_TYPE, VO_AF_VERTEX_SIZE, 3},
    {GL_NORMAL_ARRAY, VO_ARRAY_NORMAL, VO_ATTRIB_NORMAL, &VO_StateBlock::normalArray,
     VO_AF_NORMAL, VO_AF_NORMAL_TYPE, 0, 0},
    {GL_COLOR_ARRAY, VO_ARRAY_COLOR, VO_COLOR_ARRAY_LANES, &VO_StateBlock::colorArray,
     VO_AF_COLOR3 | VO_AF_COLOR4, VO_AF_COLOR_TYPE, 0, 0},
    {GL_INDEX_ARRAY, VO_ARRAY_INDEX, VO_ATTRIB_INDEX, &VO_StateBlock::indexArray, VO_AF_INDEX, 0,
     0, 0},
    {GL_TEXTURE_COORD_ARRAY, VO_ARRAY_TEXCOORD, VO_ATTRIB_TEXCOORD,
     &VO_StateBlock::texCoordArray, VO_AF_TEXCOORD, VO_AF_TEXCOORD_TYPE, VO_AF_TEXCOORD_SIZE, 2},
    {GL_EDGE_FLAG_ARRAY, VO_ARRAY_EDGE_FLAG, VO_ATTRIB_EDGEFLAG, &VO_StateBlock::edgeFlagArray,
     VO_AF_EDGE_FLAG, 0, 0, 0},
};

// Null means that the capability names no client array; both callers turn that into
// GL_INVALID_ENUM.
const ArrayRow* RowOf(GLenum capability) {
  for (const ArrayRow& row : kArrays) {
    if (row.capability == capability) return &row;
  }
  return nullptr;
}

// Expects a single enable bit. Each PointerRule holds one that has a row, so the final return only
// completes the function.
const ArrayRow& RowOfBit(uint32_t enableBit) {
  for (const ArrayRow& row : kArrays) {
    if (row.enableBit == enableBit) return row;
  }
  return kArrays[0];
}

// The type and size bits of an array. A float array whose stride is not a multiple of 4 cannot
// be stepped in words: it counts as another type.
uint32_t ExceptionBits(const ArrayRow& row, const VO_ClientArray& a) {
  uint32_t bits = 0;
  // A GL_FLOAT array with stride 12 leaves the bit clear; stride 10, or GL_SHORT with any stride,
  // sets it.
  if (row.typeBit != 0 && (a.type != GL_FLOAT || a.stride % 4 != 0)) bits |= row.typeBit;
  // Vertices of size 3 and texture coordinates of size 2 leave the bit clear; a vertex size of 2
  // or 4 sets it.
  if (row.sizeBit != 0 && a.size != row.loopSize) bits |= row.sizeBit;
  return bits;
}

uint32_t PresenceBits(const ArrayRow& row, const VO_ClientArray& a) {
  // Colour presence depends on the record, so the row alone is not enough: size 3 gives
  // VO_AF_COLOR3, and size 4, also the initial size, gives VO_AF_COLOR4.
  if (row.enableBit == VO_ARRAY_COLOR) return a.size == 3 ? VO_AF_COLOR3 : VO_AF_COLOR4;
  return row.presenceBits;
}

// Derives the flags from the stored record, so setting a pointer before or after enabling its
// array ends in the same flags. Repeating a call changes nothing further.
void SetPresence(const ArrayRow& row, bool enabled) {
  VO_StateBlock& s = vo_liveState;
  const VO_ClientArray& a = s.*row.record;
  uint32_t flags = s.clientArrayFlags & ~(row.presenceBits | row.typeBit);
  if (enabled) {
    s.clientArrayEnable |= row.enableBit;
    s.clientArrayLanes |= row.lanes;
    // The old size bit has to be cleared first, because ExceptionBits can only add bits: going
    // from size 4 to size 3 would otherwise keep it.
    flags = (flags & ~row.sizeBit) | PresenceBits(row, a) | ExceptionBits(row, a);
    // VO_AF_NO_VERTEX is the inverse of the vertex enable bit and must change together with it in
    // both branches.
    if (row.enableBit == VO_ARRAY_VERTEX) flags &= ~VO_AF_NO_VERTEX;
  } else {
    s.clientArrayEnable &= ~row.enableBit;
    s.clientArrayLanes &= ~row.lanes;
    if (row.enableBit == VO_ARRAY_VERTEX) flags |= VO_AF_NO_VERTEX;
  }
  s.clientArrayFlags = flags;
}

// Fills the record; the type and size bits follow it whether or not the array is enabled, the
// colour size bits only while it is.
void StorePointer(uint32_t enableBit, GLint size, GLenum type, GLsizei stride,
                  const GLvoid* pointer, int32_t packedSize) {
  VO_StateBlock& s = vo_liveState;
  const ArrayRow& row = RowOfBit(enableBit);
  VO_ClientArray& a = s.*row.record;
  a.pointer = pointer;
  // The step counts 32-bit words: stride 12 gives 3, and stride 0 with three components also gives
  // 3. The shift drops a remainder, so stride 10 gives 2; ExceptionBits then marks a float array
  // that has a type bit.
  a.step = stride != 0 ? stride >> 2 : packedSize;
  a.type = type;
  a.size = size;
  a.stride = stride;
  // This must follow the writes to the record, since ExceptionBits reads the new type, size and
  // stride from it.
  uint32_t flags = (s.clientArrayFlags & ~(row.typeBit | row.sizeBit)) | ExceptionBits(row, a);
  if ((s.clientArrayEnable & enableBit) != 0) {
    // Changing an enabled colour array from four components to three replaces VO_AF_COLOR4 with
    // VO_AF_COLOR3. A disabled array must not gain a presence bit here.
    flags = (flags & ~row.presenceBits) | PresenceBits(row, a);
  }
  s.clientArrayFlags = flags;
}

// What a pointer command accepts: the sizes, then the types, in the order of its checks.
struct PointerRule {
  uint32_t enableBit;
  int32_t minSize, maxSize;
  // The number of entries of types in use; the rest are zero.
  uint32_t typeCount;
  GLenum types[8];
};

constexpr PointerRule kVertexPointer = {VO_ARRAY_VERTEX, 2, 4, 4,
                                        {GL_SHORT, GL_INT, GL_FLOAT, GL_DOUBLE}};
// The normal, index and edge-flag commands pass a fixed size, so their equal minimum and maximum
// always match and only stride or type can be refused.
constexpr PointerRule kNormalPointer = {VO_ARRAY_NORMAL, 3, 3, 5,
                                        {GL_BYTE, GL_SHORT, GL_INT, GL_FLOAT, GL_DOUBLE}};
constexpr PointerRule kColorPointer = {
    VO_ARRAY_COLOR, 3, 4, 8,
    {GL_BYTE, GL_UNSIGNED_BYTE, GL_SHORT, GL_UNSIGNED_SHORT, GL_INT, GL_UNSIGNED_INT, GL_FLOAT,
     GL_DOUBLE}};
constexpr PointerRule kIndexPointer = {
    VO_ARRAY_INDEX, 1, 1, 5, {GL_UNSIGNED_BYTE, GL_SHORT, GL_INT, GL_FLOAT, GL_DOUBLE}};
constexpr PointerRule kTexCoordPointer = {VO_ARRAY_TEXCOORD, 1, 4, 4,
                                          {GL_SHORT, GL_INT, GL_FLOAT, GL_DOUBLE}};
// The command supplies the one type listed, which leaves a negative stride as its only error.
constexpr PointerRule kEdgeFlagPointer = {VO_ARRAY_EDGE_FLAG, 1, 1, 1, {GL_UNSIGNED_BYTE}};

// The checks, then the record: the step of a packed array is its size of components.
void SetPointer(const PointerRule& rule, GLint size, GLenum type, GLsizei stride,
                const GLvoid* pointer) {
  // Stride and size come before type, so a call with stride -1 and an unknown type records
  // GL_INVALID_VALUE. Either error returns before StorePointer, leaving the record and flags
  // unchanged.
  if (stride < 0 || size < rule.minSize || size > rule.maxSize) {
    return VO_RecordError(GL_INVALID_VALUE);
  }
  // The search stops at typeCount so that the zero entries behind the listed types cannot match.
  if (std::find(rule.types, rule.types + rule.typeCount, type) == rule.types + rule.typeCount) {
    return VO_RecordError(GL_INVALID_ENUM);
  }
  StorePointer(rule.enableBit, size, type, stride, pointer, size);
}

// ---- Interleaved formats ----------------------------------------------------------------

struct InterleavedFormat {
  // A size of 0 means that the format lacks this array, and it is then left disabled.
  int8_t texSize, colorSize;
  GLenum colorType;
  bool normal;
  int8_t vertexSize;
  // Offsets count from the start of the element, and size is the whole packed element. For
  // GL_T2F_C3F_V3F, 8 bytes of texture coordinates put the colour at 8, its 12 bytes put the
  // vertex at 20, and 12 more make 32.
  uint8_t colorOffset, normalOffset, vertexOffset, size;  // bytes
};

// GL_V2F .. GL_T4F_C4F_N3F_V4F; texture coordinates always start the element.
constexpr InterleavedFormat kInterleaved[] = {
    {0, 0, 0, false, 2, 0, 0, 0, 8},                    // GL_V2F
    {0, 0, 0, false, 3, 0, 0, 0, 12},                   // GL_V3F
    {0, 4, GL_UNSIGNED_BYTE, false, 2, 0, 0, 4, 12},    // GL_C4UB_V2F
    {0, 4, GL_UNSIGNED_BYTE, false, 3, 0, 0, 4, 16},    // GL_C4UB_V3F
    {0, 3, GL_FLOAT, false, 3, 0, 0, 12, 24},           // GL_C3F_V3F
    {0, 0, 0, true, 3, 0, 0, 12, 24},                   // GL_N3F_V3F
    {0, 4, GL_FLOAT, true, 3, 0, 16, 28, 40},           // GL_C4F_N3F_V3F
    {2, 0, 0, false, 3, 0, 0, 8, 20},                   // GL_T2F_V3F
    {4, 0, 0, false, 4, 0, 0, 16, 32},                  // GL_T4F_V4F
    {2, 4, GL_UNSIGNED_BYTE, false, 3, 8, 0, 12, 24},   // GL_T2F_C4UB_V3F
    {2, 3, GL_FLOAT, false, 3, 8, 0, 20, 32},           // GL_T2F_C3F_V3F
    {2, 0, 0, true, 3, 0, 8, 20, 32},                   // GL_T2F_N3F_V3F
    {2, 4, GL_FLOAT, true, 3, 8, 24, 36, 48},           // GL_T2F_C4F_N3F_V3F
    {4, 4, GL_FLOAT, true, 4, 16, 32, 44, 60},          // GL_T4F_C4F_N3F_V4F
};
// The format minus GL_V2F indexes the table, so it needs one row for each value in the range. This
// checks the count but not the order of the rows.
static_assert(std::size(kInterleaved) == GL_T4F_C4F_N3F_V4F - GL_V2F + 1);

const GLubyte* At(const GLvoid* pointer, uint32_t offset) {
  return static_cast<const GLubyte*>(pointer) + offset;
}

// With stride 0 the step equals the component count, just as StorePointer computes it for a packed
// array.
VO_ClientArray Packed(GLenum type, int32_t size) { return {nullptr, size, type, size, 0}; }

}  // namespace

void VO_VertexPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer) {
  SetPointer(kVertexPointer, size, type, stride, pointer);
}

void VO_NormalPointer(GLenum type, GLsizei stride, const GLvoid* pointer) {
  SetPointer(kNormalPointer, 3, type, stride, pointer);
}

void VO_ColorPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer) {
  SetPointer(kColorPointer, size, type, stride, pointer);
}

void VO_IndexPointer(GLenum type, GLsizei stride, const GLvoid* pointer) {
  SetPointer(kIndexPointer, 1, type, stride, pointer);
}

void VO_TexCoordPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer) {
  SetPointer(kTexCoordPointer, size, type, stride, pointer);
}

void VO_EdgeFlagPointer(GLsizei stride, const GLvoid* pointer) {
  SetPointer(kEdgeFlagPointer, 1, GL_UNSIGNED_BYTE, stride, pointer);
}

void VO_EnableClientState(GLenum array) {
  const ArrayRow* row = RowOf(array);
  if (row == nullptr) return VO_RecordError(GL_INVALID_ENUM);
  SetPresence(*row, true);
}

void VO_DisableClientState(GLenum array) {
  const ArrayRow* row = RowOf(array);
  if (row == nullptr) return VO_RecordError(GL_INVALID_ENUM);
  SetPresence(*row, false);
}

// Checks everything before changing any state, then goes through the ordinary enable and pointer
// commands so that records, flags and lanes are derived in one place. The table's sizes and types
// all satisfy the pointer rules.
void VO_InterleavedArrays(GLenum format, GLsizei stride, const GLvoid* pointer) {
  VO_StateBlock& s = vo_liveState;
  if ((s.stateFlags & VO_SF_IN_BEGIN) != 0) return VO_RecordError(GL_INVALID_OPERATION);
  if (stride < 0) return VO_RecordError(GL_INVALID_VALUE);
  // Also keeps the table index below in range.
  if (format < GL_V2F || format > GL_T4F_C4F_N3F_V4F) return VO_RecordError(GL_INVALID_ENUM);
  const InterleavedFormat& f = kInterleaved[format - GL_V2F];
  // Clearing the three words disables all six arrays, including indexes and edge flags, which no
  // format supplies, and drops type and size bits left by earlier pointers. The records of arrays
  // the format lacks keep their contents.
  s.clientArrayEnable = 0;
  s.clientArrayFlags = 0;
  s.clientArrayLanes = 0;
  // The arrays share one element, so a packed format must pass its full size: a stride of 0 would
  // make each array step by its own components. GL_C4UB_V3F gives 16 bytes, a step of 4 words.
  const GLsizei bytes = stride != 0 ? stride : f.size;
  if (f.texSize != 0) {
    // Enabling first derives flags from the old record; the pointer command that follows replaces
    // them with those of the new one.
    VO_EnableClientState(GL_TEXTURE_COORD_ARRAY);
    VO_TexCoordPointer(f.texSize, GL_FLOAT, bytes, pointer);
  }
  if (f.colorSize != 0) {
    VO_EnableClientState(GL_COLOR_ARRAY);
    // Formats with GL_UNSIGNED_BYTE colours set VO_AF_COLOR_TYPE here, which rules out the
    // specialised loops.
    VO_ColorPointer(f.colorSize, f.colorType, bytes, At(pointer, f.colorOffset));
  }
  if (f.normal) {
    VO_EnableClientState(GL_NORMAL_ARRAY);
    VO_NormalPointer(GL_FLOAT, bytes, At(pointer, f.normalOffset));
  }
  VO_EnableClientState(GL_VERTEX_ARRAY);
  VO_VertexPointer(f.vertexSize, GL_FLOAT, bytes, At(pointer, f.vertexOffset));
}

// Fills the records only; the enable, flag and lane words are not touched. With these sizes,
// enabling the vertex or texture coordinate array before giving a pointer sets its size bit, since
// 4 is not the loop size.
void VO_InitClientArrays(VO_StateBlock* state) {
  // Type and size stay 0 until VO_EdgeFlagPointer stores GL_UNSIGNED_BYTE and 1.
  state->edgeFlagArray = VO_ClientArray{nullptr, 1, 0, 0, 0};
  state->texCoordArray = Packed(GL_FLOAT, 4);
  state->colorArray = Packed(GL_FLOAT, 4);
  state->indexArray = Packed(GL_FLOAT, 1);
  state->normalArray = Packed(GL_FLOAT, 3);
  state->vertexArray = Packed(GL_FLOAT, 4);
}
