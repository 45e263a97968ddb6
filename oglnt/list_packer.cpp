// The vertex-run packer. One walk over the list follows the primitive ring of each span and
// keeps, per vertex slot (byte lane), which attributes may differ from the current value; a
// vertex whose slot lacks nothing it does not carry becomes a packed group. Four passes then
// rewrite the span: canonical attribute order, the group opcodes, repeated strip vertices,
// counted runs.
#include "list_packer.h"

#include <bit>
#include <cstring>
#include <initializer_list>

#include "geometry/packed_executors.h"
#include "geometry/vertex.h"
#include "list.h"
#include "list_opcodes.h"
#include "memory.h"
#include "state_block.h"

namespace {

// The arrays of one pass: one word per counted vertex and one for the vertex after the last.
constexpr uint32_t kWords = VO_PACKER_MAX_VERTICES + 1;

// Record kinds of the history word: the three attribute records inside a span, anything else.
constexpr uint32_t kTexCoordKind = 1;
constexpr uint32_t kNormalKind = 2;
constexpr uint32_t kColorKind = 4;
constexpr uint32_t kOtherKind = 8;
// Lane bits of a record that is not an attribute: its effect on the slots is not known.
constexpr uint32_t kOtherLanes = 0x80808080;
// `need` of a vertex after a block boundary: never packed.
constexpr uint32_t kCrossed = 0x100;

// Record bytes (opcode word included) of the attribute records the packer moves.
constexpr uint32_t kNormalBytes = 16;
constexpr uint32_t kColorBytes = 20;
constexpr uint32_t kTexCoordBytes = 12;
constexpr uint32_t kVertexBytes = 16;

uint32_t Word(const uint8_t* p) {
  uint32_t w;
  std::memcpy(&w, p, 4);
  return w;
}
void PutWord(uint8_t* p, uint32_t w) { std::memcpy(p, &w, 4); }
float FloatAt(const uint8_t* p) {
  float f;
  std::memcpy(&f, p, 4);
  return f;
}

// A record of a list, stepped over with the size routines across the block chain.
struct Cursor {
  VO_ListBlock* block;
  uint8_t* p;
  bool crossed = false;  // a block boundary since the flag was last cleared

  uint32_t Opcode() const { return Word(p); }
  // To the next record; false past the list's last one.
  bool Next() {
    p += 4 + vo_listSizeTable[Opcode()](p + 4);
    while (p >= block->UsedEnd()) {
      block = block->next;
      if (block == nullptr) return false;
      p = block->Records();
      crossed = true;
    }
    return true;
  }
};

bool IsPlainGroup(uint32_t op) { return op >= VO_OP_V3F && op < VO_OP_RESTART_V3F; }
bool IsVertexRecord(uint32_t op) {
  return op == VO_OP_VERTEX3FV || (op >= VO_OP_V3F && op < VO_OP_RUN_V3F);
}

// To the next vertex record of the span (counted vertices are always there).
void NextVertex(Cursor& c) {
  while (c.Next() && !IsVertexRecord(c.Opcode())) {
  }
}

uint32_t KindBytes(uint32_t kind) {
  return kind == kNormalKind ? kNormalBytes : kind == kColorKind ? kColorBytes : kTexCoordBytes;
}

// The history a vertex's attribute records have in the order normal, colour, texture
// coordinate; 0 when the history is not two or three distinct attribute kinds alone.
uint32_t CanonicalHistory(uint32_t history) {
  uint32_t present = 0;
  uint32_t records = 0;
  for (uint32_t h = history; h != 0; h >>= 8, ++records) {
    const uint32_t kind = h & 0xFF;
    if (kind != kNormalKind && kind != kColorKind && kind != kTexCoordKind) return 0;
    if ((present & kind) != 0) return 0;
    present |= kind;
  }
  if (records < 2 || records > 3) return 0;
  uint32_t canonical = 0;
  for (uint32_t kind : {kNormalKind, kColorKind, kTexCoordKind}) {
    if ((present & kind) != 0) canonical = canonical << 8 | kind;
  }
  return canonical;
}

// Puts the attribute records ending at `vertex` into the canonical order.
void Reorder(uint8_t* vertex, uint32_t history, uint32_t canonical) {
  uint32_t kinds[3];
  uint32_t n = 0;
  for (uint32_t h = history; h != 0; h >>= 8) kinds[n++] = h & 0xFF;  // newest first
  uint32_t total = 0;
  for (uint32_t i = 0; i < n; ++i) total += KindBytes(kinds[i]);
  uint8_t* first = vertex - total;
  uint8_t moved[kNormalBytes + kColorBytes + kTexCoordBytes];
  uint32_t written = 0;
  // The canonical kinds, newest first; they are written oldest first.
  uint32_t order[3];
  uint32_t m = 0;
  for (uint32_t h = canonical; h != 0; h >>= 8) order[m++] = h & 0xFF;
  for (uint32_t j = m; j-- > 0;) {
    // Where this kind starts in the present order: after every older record.
    uint32_t at = 0;
    for (uint32_t i = n; i-- > 0 && kinds[i] != order[j];) at += KindBytes(kinds[i]);
    std::memcpy(moved + written, first + at, KindBytes(order[j]));
    written += KindBytes(order[j]);
  }
  std::memcpy(first, moved, total);
}

// The layout of a packed vertex by its history; -1: not packed.
int32_t LayoutOf(uint32_t history) {
  switch (history) {
    case 0: return VO_LAYOUT_V3F;
    case kNormalKind: return VO_LAYOUT_N3F_V3F;
    case kColorKind: return VO_LAYOUT_C4F_V3F;
    case kTexCoordKind: return VO_LAYOUT_T2F_V3F;
    case kNormalKind << 8 | kColorKind: return VO_LAYOUT_N3F_C4F_V3F;
    case kNormalKind << 8 | kTexCoordKind: return VO_LAYOUT_N3F_T2F_V3F;
    case kColorKind << 8 | kTexCoordKind: return VO_LAYOUT_C4F_T2F_V3F;
    case kNormalKind << 16 | kColorKind << 8 | kTexCoordKind: return VO_LAYOUT_N3F_C4F_T2F_V3F;
    default: return -1;
  }
}

uint32_t GroupBytes(uint32_t layout) { return 4 * vo_packedLayouts[layout].words; }

// Passes 1 and 2: canonical order, then the group opcode on each eligible vertex.
void PackGroups(uint8_t* begin, VO_ListBlock* block, uint32_t count, uint32_t* history,
                uint32_t* need) {
  Cursor c{block, begin};
  for (uint32_t i = 0; i < count; ++i) {
    NextVertex(c);
    if (c.crossed) need[i] = kCrossed;
    c.crossed = false;
    if (need[i] != 0) continue;
    const uint32_t canonical = CanonicalHistory(history[i]);
    if (canonical != 0 && canonical != history[i]) {
      Reorder(c.p, history[i], canonical);
      history[i] = canonical;
    }
  }
  c = Cursor{block, begin};
  for (uint32_t i = 0; i < count; ++i) {
    NextVertex(c);
    if (need[i] != 0) continue;
    const int32_t layout = LayoutOf(history[i]);
    if (layout < 0) continue;
    const uint32_t distance = GroupBytes(static_cast<uint32_t>(layout)) + 4 - kVertexBytes;
    PutWord(c.p - distance, VO_OP_V3F + static_cast<uint32_t>(layout));
  }
}

// Pass 3: a packed strip vertex equal to the one before is a repeat; the vertex after it a
// restart, or, when that vertex is not packed, the repeat itself.
void MarkRepeats(uint8_t* begin, VO_ListBlock* block, uint32_t count) {
  Cursor c{block, begin};
  float previous[3] = {};
  uint8_t* repeat = nullptr;  // the last repeat while no vertex followed it
  uint32_t restart = 0;
  for (uint32_t i = 0; i < count; ++i) {
    NextVertex(c);
    const uint32_t op = c.Opcode();
    const uint8_t* xyz = c.p + 4;
    if (IsPlainGroup(op)) xyz += 4 * vo_packedLayouts[op - VO_OP_V3F].vertexAt;
    const float position[3] = {FloatAt(xyz), FloatAt(xyz + 4), FloatAt(xyz + 8)};
    const bool same = position[0] == previous[0] && position[1] == previous[1] &&
                      position[2] == previous[2];
    if (IsPlainGroup(op) && i >= 3 && same) {
      PutWord(c.p, op - VO_OP_V3F + VO_OP_REPEAT_V3F);
      restart = op - VO_OP_V3F + VO_OP_RESTART_V3F;
      repeat = c.p;
    } else if (repeat != nullptr) {
      if (IsPlainGroup(op)) {
        PutWord(c.p, op - VO_OP_V3F + VO_OP_RESTART_V3F);
      } else {
        PutWord(repeat, restart);
      }
      repeat = nullptr;
    }
    std::memcpy(previous, position, sizeof previous);
  }
}

// Pass 4: four or more consecutive plain groups of one layout become a counted run.
void CountRuns(uint8_t* begin, VO_ListBlock* block, uint32_t count) {
  Cursor c{block, begin};
  uint8_t* first = nullptr;
  uint32_t layout = 0;
  uint32_t length = 0;
  auto close = [&] {
    if (length >= 4) {
      PutWord(first, VO_OP_RUN_V3F + layout);
      PutWord(first + 4 + 4 * vo_packedLayouts[layout].countAt, length);
    }
    first = nullptr;
    length = 0;
  };
  for (uint32_t seen = 0; seen < count && c.Next();) {
    const uint32_t op = c.Opcode();
    if (IsVertexRecord(op)) ++seen;
    if (!IsPlainGroup(op)) {
      close();
      continue;
    }
    if (first != nullptr && (op - VO_OP_V3F != layout || c.crossed)) close();
    c.crossed = false;
    if (first == nullptr) {
      first = c.p;
      layout = op - VO_OP_V3F;
    }
    ++length;
  }
  close();
}

void Release(uint32_t* history, uint32_t* need) {
  VO_FreeMemory(history);
  VO_FreeMemory(need);
}

}  // namespace

void VO_PackVertexRun(VO_List* /*list*/, uint8_t* begin, uint32_t count, uint32_t* history,
                      uint32_t* need, VO_ListBlock* block) {
  const uint32_t mode = Word(begin + 4);
  PackGroups(begin, block, count, history, need);
  if (mode == GL_TRIANGLE_STRIP) MarkRepeats(begin, block, count);
  CountRuns(begin, block, count);
}

void VO_PackVertexRuns(VO_List* list) {
  VO_ListBlock* block = list->firstBlock;
  while (block != nullptr && block->used == 0) block = block->next;
  if (block == nullptr) return;
  uint32_t* history = nullptr;  // allocated at the first span
  uint32_t* need = nullptr;

  const VO_SlotDescriptor* descriptor = nullptr;  // of the next vertex; null: no open span
  uint8_t* begin = nullptr;
  VO_ListBlock* beginBlock = nullptr;
  uint32_t count = 0;
  uint32_t set = 0;
  uint32_t stale = 0xFFFFFFFF;
  auto addKind = [&](uint32_t kind) {
    if (history == nullptr) return;  // no span yet: nothing to pack with it
    const uint32_t h = history[count];
    history[count] = (h << 8) | kind | (h & 0xFF000000);
  };

  Cursor c{block, block->Records()};
  do {
    const uint32_t op = c.Opcode();
    switch (op) {
      case VO_OP_BEGIN: {
        const uint32_t mode = Word(c.p + 4);
        if (mode > GL_POLYGON) break;
        if (history == nullptr) {
          history = static_cast<uint32_t*>(VO_AllocMemory(kWords * sizeof(uint32_t)));
          need = static_cast<uint32_t*>(VO_AllocMemory(kWords * sizeof(uint32_t)));
          if (history == nullptr || need == nullptr) {
            Release(history, need);
            return;
          }
          history[0] = 0;
        }
        if (descriptor != nullptr) {  // the open span is abandoned
          count = 0;
          history[0] = 0;
        }
        if (set != 0) stale |= set;
        set = 0;
        begin = c.p;
        beginBlock = c.block;
        descriptor = vo_liveState.primitiveRingTable[mode];
        break;
      }
      case VO_OP_COLOR4FV:
      case VO_OP_NORMAL3FV:
      case VO_OP_TEX_COORD2FV: {
        const uint32_t kind = op == VO_OP_COLOR4FV    ? kColorKind
                              : op == VO_OP_NORMAL3FV ? kNormalKind
                                                      : kTexCoordKind;
        set |= op == VO_OP_COLOR4FV    ? VO_ATTRIB_COLOR
               : op == VO_OP_NORMAL3FV ? VO_ATTRIB_NORMAL
                                       : VO_ATTRIB_TEXCOORD;
        addKind(descriptor != nullptr ? kind : kOtherKind);
        break;
      }
      case VO_OP_VERTEX3FV: {
        if (descriptor == nullptr || count >= VO_PACKER_MAX_VERTICES) break;
        const uint32_t lane = descriptor->vertex->laneMask;
        need[count] = (~set & stale & lane) >> std::countr_zero(lane);
        stale = (stale | set) & ~lane;
        set = 0;
        history[count + 1] = 0;
        ++count;
        descriptor = descriptor->next;
        break;
      }
      case VO_OP_END:
        if (descriptor == nullptr) break;
        VO_PackVertexRun(list, begin, count, history, need, beginBlock);
        count = 0;
        history[0] = 0;
        descriptor = nullptr;
        break;
      default:
        set |= kOtherLanes;
        addKind(kOtherKind);
        break;
    }
  } while (c.Next());
  Release(history, need);
}
