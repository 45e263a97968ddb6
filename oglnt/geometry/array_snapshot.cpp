// Snapshots of array draws for display lists: the captured elements as private float copies,
// installed in place of the application's arrays while a list draws them.
#include <cstdint>
#include <cstring>
#include <new>

#include "geometry/array_read.h"
#include "geometry/client_arrays.h"
#include "memory.h"
#include "state_block.h"

namespace {

using Kind = VO_AttribKind;

// One array of a snapshot: its enable bit, the live and captured records, the components of a
// captured element and how they are converted. Edge flags stay bytes.
struct CopyRow {
  uint32_t enableBit;
  VO_ClientArray VO_StateBlock::*live;
  VO_ClientArray VO_ArraySnapshot::*copy;
  int32_t fixedSize;  // 0: the live array's size
  Kind kind;
};

// Capture order: edge flag, texture coordinates, colour, normal, index, vertex.
constexpr CopyRow kRows[] = {
    {VO_ARRAY_EDGE_FLAG, &VO_StateBlock::edgeFlagArray, &VO_ArraySnapshot::edgeFlag, 1,
     Kind::COORDINATE},
    {VO_ARRAY_TEXCOORD, &VO_StateBlock::texCoordArray, &VO_ArraySnapshot::texCoord, 0,
     Kind::COORDINATE},
    {VO_ARRAY_COLOR, &VO_StateBlock::colorArray, &VO_ArraySnapshot::color, 0, Kind::COLOR},
    {VO_ARRAY_NORMAL, &VO_StateBlock::normalArray, &VO_ArraySnapshot::normal, 3, Kind::NORMAL},
    {VO_ARRAY_INDEX, &VO_StateBlock::indexArray, &VO_ArraySnapshot::index, 1,
     Kind::COORDINATE},
    {VO_ARRAY_VERTEX, &VO_StateBlock::vertexArray, &VO_ArraySnapshot::vertex, 0,
     Kind::COORDINATE},
};

uint32_t SizeOf(const CopyRow& row, const VO_ClientArray& live) {
  return row.fixedSize != 0 ? static_cast<uint32_t>(row.fixedSize)
                            : static_cast<uint32_t>(live.size);
}

void Read(const CopyRow& row, const VO_ClientArray& live, uint32_t e, uint32_t n, float* out) {
  switch (row.kind) {
    case Kind::COLOR: return VO_ReadArrayElement<Kind::COLOR>(live, e, n, out);
    case Kind::NORMAL: return VO_ReadArrayElement<Kind::NORMAL>(live, e, n, out);
    default: return VO_ReadArrayElement<Kind::COORDINATE>(live, e, n, out);
  }
}

// The flag word of the copies: every copy is GL_FLOAT, so no type bit.
uint32_t CopyFlags(uint32_t enable, const VO_ArraySnapshot& s) {
  uint32_t flags = VO_AF_NO_VERTEX;
  if ((enable & VO_ARRAY_EDGE_FLAG) != 0) flags |= VO_AF_EDGE_FLAG;
  if ((enable & VO_ARRAY_TEXCOORD) != 0) {
    flags |= VO_AF_TEXCOORD | (s.texCoord.size != 2 ? VO_AF_TEXCOORD_SIZE : 0);
  }
  if ((enable & VO_ARRAY_COLOR) != 0) flags |= s.color.size == 3 ? VO_AF_COLOR3 : VO_AF_COLOR4;
  if ((enable & VO_ARRAY_INDEX) != 0) flags |= VO_AF_INDEX;
  if ((enable & VO_ARRAY_NORMAL) != 0) flags |= VO_AF_NORMAL;
  if ((enable & VO_ARRAY_VERTEX) != 0) {
    flags = (flags & ~VO_AF_NO_VERTEX) | VO_AF_VERTEX |
            (s.vertex.size != 3 ? VO_AF_VERTEX_SIZE : 0);
  }
  return flags;
}

}  // namespace

VO_ArraySnapshot* VO_SnapshotArrays(uint32_t start, uint32_t count, GLenum mode,
                                    const uint32_t* indices) {
  const VO_StateBlock& live = vo_liveState;
  if (count > VO_MAX_SNAPSHOT_ELEMENTS) {
    VO_RecordError(GL_OUT_OF_MEMORY);
    return nullptr;
  }
  void* block = VO_AllocMemory(sizeof(VO_ArraySnapshot));
  if (block == nullptr) return nullptr;
  auto* snapshot = new (block) VO_ArraySnapshot{};
  snapshot->mode = mode;
  snapshot->count = count;
  snapshot->enable = live.clientArrayEnable;
  snapshot->lanes = live.clientArrayLanes;
  for (const CopyRow& row : kRows) {
    if ((snapshot->enable & row.enableBit) == 0) continue;
    const VO_ClientArray& source = live.*row.live;
    const uint32_t n = SizeOf(row, source);
    const bool flags = row.enableBit == VO_ARRAY_EDGE_FLAG;
    const size_t bytes = static_cast<size_t>(count) * (flags ? 1 : n * sizeof(float));
    void* data = VO_AllocMemory(bytes);
    if (data == nullptr && bytes != 0) {
      VO_FreeArraySnapshot(snapshot);
      return nullptr;
    }
    VO_ClientArray& copy = snapshot->*row.copy;
    const GLenum type = flags ? GL_UNSIGNED_BYTE : GL_FLOAT;
    copy = VO_ClientArray{data, static_cast<int32_t>(n), type, static_cast<int32_t>(n), 0};
    for (uint32_t k = 0; k < count; ++k) {
      const uint32_t e = indices[start + k];
      if (flags) {
        static_cast<uint8_t*>(data)[k] = *VO_ArrayElementAt(source, e, 1);
      } else {
        Read(row, source, e, n, static_cast<float*>(data) + static_cast<size_t>(k) * n);
      }
    }
  }
  snapshot->flags = CopyFlags(snapshot->enable, *snapshot);
  return snapshot;
}

// The copies are tightly packed: every installed record has stride 0, whatever the
// application's arrays had.
void VO_RestoreArraySnapshot(const VO_ArraySnapshot* snapshot, GLenum* mode, uint32_t* count) {
  VO_StateBlock& live = vo_liveState;
  live.clientArrayEnable = snapshot->enable;
  live.clientArrayFlags = snapshot->flags;
  live.clientArrayLanes = snapshot->lanes;
  for (const CopyRow& row : kRows) {
    if ((snapshot->enable & row.enableBit) != 0) live.*row.live = snapshot->*row.copy;
  }
  *mode = snapshot->mode;
  *count = snapshot->count;
}

void VO_FreeArraySnapshot(VO_ArraySnapshot* snapshot) {
  for (const CopyRow& row : kRows) {
    if ((snapshot->enable & row.enableBit) != 0) {
      VO_FreeMemory(const_cast<void*>((snapshot->*row.copy).pointer));
    }
  }
  VO_FreeMemory(snapshot);
}
