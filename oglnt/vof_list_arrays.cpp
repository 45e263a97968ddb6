// Array records: {opcode, snapshot}. glArrayElement captures its one element; glDrawArrays and
// glDrawElements capture the elements they draw in drawing order, so both replay as a
// glDrawArrays over the captured vertices.
#include "vof_list_arrays.h"

#include <cstring>
#include <iterator>

#include "context.h"
#include "current_context.h"
#include "geometry/client_arrays.h"
#include "list.h"
#include "list_compile_steps.h"
#include "list_opcodes.h"
#include "list_stored.h"
#include "memory.h"
#include "state_block.h"

namespace {

static_assert(sizeof(VO_ArraySnapshot*) == 4, "a record word holds the snapshot's address");

// The application's client-array state, put back after a replayed draw.
constexpr VO_ClientArray VO_StateBlock::*kArrays[] = {
    &VO_StateBlock::edgeFlagArray, &VO_StateBlock::texCoordArray, &VO_StateBlock::colorArray,
    &VO_StateBlock::indexArray,    &VO_StateBlock::normalArray,   &VO_StateBlock::vertexArray,
};

struct ClientArrays {
  uint32_t enable, flags, lanes;
  VO_ClientArray arrays[std::size(kArrays)];
};

ClientArrays SaveClientArrays() {
  const VO_StateBlock& s = vo_liveState;
  ClientArrays saved{s.clientArrayEnable, s.clientArrayFlags, s.clientArrayLanes, {}};
  for (size_t i = 0; i < std::size(kArrays); ++i) saved.arrays[i] = s.*kArrays[i];
  return saved;
}

void PutBackClientArrays(const ClientArrays& saved) {
  VO_StateBlock& s = vo_liveState;
  s.clientArrayEnable = saved.enable;
  s.clientArrayFlags = saved.flags;
  s.clientArrayLanes = saved.lanes;
  for (size_t i = 0; i < std::size(kArrays); ++i) s.*kArrays[i] = saved.arrays[i];
}

// The list owns the snapshot from here on, whatever happens to the record.
void WriteSnapshotRecord(VO_Context* context, uint32_t opcode, VO_ArraySnapshot* snapshot) {
  VO_ChainArraySnapshot(context, snapshot);
  uint32_t record[2] = {opcode, 0};
  std::memcpy(&record[1], &snapshot, sizeof snapshot);
  VO_WriteListRecord(context, record, sizeof record);
}

// Element k of the draw is element indexOf(k) of the arrays. Nothing is recorded when the
// index array or the snapshot cannot be had (GL_OUT_OF_MEMORY).
template <typename IndexOf>
void CaptureDraw(VO_Context* context, GLenum mode, GLsizei count, IndexOf indexOf) {
  const auto n = static_cast<uint32_t>(count);
  if (n > VO_MAX_SNAPSHOT_ELEMENTS) {
    VO_RecordFirstError(GL_OUT_OF_MEMORY);
    return;
  }
  auto* indices = static_cast<uint32_t*>(VO_AllocMemory(size_t{n} * sizeof(uint32_t)));
  if (indices == nullptr && n != 0) return;
  for (uint32_t k = 0; k < n; ++k) indices[k] = indexOf(k);
  VO_ArraySnapshot* snapshot = VO_SnapshotArrays(0, n, mode, indices);
  VO_FreeMemory(indices);
  if (snapshot != nullptr) WriteSnapshotRecord(context, VO_OP_DRAW_ARRAYS, snapshot);
}

// Checked before anything runs: an invalid draw is raised when the list runs, not at once.
bool DrawValid(GLenum mode, GLsizei count) {
  if (mode > GL_POLYGON) {
    VO_CompileError(GL_INVALID_ENUM);
    return false;
  }
  if (count < 0) {
    VO_CompileError(GL_INVALID_VALUE);
    return false;
  }
  return true;
}

template <typename T>
uint32_t Widened(const GLvoid* indices, uint32_t k) {
  T value;
  std::memcpy(&value, static_cast<const uint8_t*>(indices) + size_t{k} * sizeof(T), sizeof value);
  return value;
}

// Installs the snapshot in place of the application's arrays for the draw.
template <bool Element>
uint32_t Replay(const uint8_t* args) {
  const VO_ArraySnapshot* snapshot;
  std::memcpy(&snapshot, args, sizeof snapshot);
  const ClientArrays application = SaveClientArrays();
  GLenum mode;
  uint32_t count;
  VO_RestoreArraySnapshot(snapshot, &mode, &count);
  if constexpr (Element) {
    VO_ArrayElement(0);
  } else {
    VO_DrawArrays(mode, 0, static_cast<GLsizei>(count));
  }
  PutBackClientArrays(application);
  return 4;
}

}  // namespace

void VO_CompileArrayElement(GLint i) {
  VO_Context* context = vo_currentContext;
  VO_ExecuteFirst<VO_CMD_ArrayElement>(context, i);
  const auto element = static_cast<uint32_t>(i);
  VO_ArraySnapshot* snapshot = VO_SnapshotArrays(0, 1, 0, &element);
  if (snapshot != nullptr) WriteSnapshotRecord(context, VO_OP_ARRAY_ELEMENT, snapshot);
}

void VO_CompileDrawArrays(GLenum mode, GLint first, GLsizei count) {
  if (!DrawValid(mode, count)) return;
  VO_Context* context = vo_currentContext;
  VO_ExecuteFirst<VO_CMD_DrawArrays>(context, mode, first, count);
  const auto start = static_cast<uint32_t>(first);
  CaptureDraw(context, mode, count, [start](uint32_t k) { return start + k; });
}

void VO_CompileDrawElements(GLenum mode, GLsizei count, GLenum type, const GLvoid* indices) {
  if (!DrawValid(mode, count)) return;
  if (type != GL_UNSIGNED_BYTE && type != GL_UNSIGNED_SHORT && type != GL_UNSIGNED_INT) {
    VO_CompileError(GL_INVALID_ENUM);
    return;
  }
  VO_Context* context = vo_currentContext;
  VO_ExecuteFirst<VO_CMD_DrawElements>(context, mode, count, type, indices);
  switch (type) {
    case GL_UNSIGNED_BYTE:
      CaptureDraw(context, mode, count,
                  [indices](uint32_t k) { return Widened<GLubyte>(indices, k); });
      break;
    case GL_UNSIGNED_SHORT:
      CaptureDraw(context, mode, count,
                  [indices](uint32_t k) { return Widened<GLushort>(indices, k); });
      break;
    default:
      CaptureDraw(context, mode, count,
                  [indices](uint32_t k) { return Widened<GLuint>(indices, k); });
      break;
  }
}

uint32_t VO_ExecuteArrayElement(const uint8_t* args) { return Replay<true>(args); }
uint32_t VO_ExecuteDrawArrays(const uint8_t* args) { return Replay<false>(args); }
