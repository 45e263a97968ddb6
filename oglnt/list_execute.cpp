// List execution: the name lookups of glCallList and glCallLists, the nesting limit, and the
// record walk. The x87 precision control is set to single for the outermost call; the build's
// float arithmetic is SSE, which that control does not touch, so results (the software depth
// ramp among them) are the same inside a list as outside.
#include "list_execute.h"

#include <cstring>

#include "context.h"
#include "current_context.h"
#include "list.h"
#include "list_opcodes.h"
#include "list_stored.h"
#include "memory.h"
#include "state_block.h"

namespace {

constexpr uint16_t kPrecisionControl = 0x300;  // bits 8 and 9: 0 is single precision

uint16_t ReadFpuControl() {
  uint16_t word;
  __asm__ volatile("fnstcw %0" : "=m"(word));
  return word;
}

void LoadFpuControl(uint16_t word) { __asm__ volatile("fldcw %0" : : "m"(word)); }

// Saves the caller's control word and runs in single precision until the guard goes.
class SinglePrecision {
 public:
  SinglePrecision() {
    const uint16_t word = ReadFpuControl();
    vo_liveState.savedFpuControl = word;
    LoadFpuControl(static_cast<uint16_t>(word & ~kPrecisionControl));
  }
  ~SinglePrecision() { LoadFpuControl(static_cast<uint16_t>(vo_liveState.savedFpuControl)); }
  SinglePrecision(const SinglePrecision&) = delete;
  SinglePrecision& operator=(const SinglePrecision&) = delete;
};

uint32_t BigEndian(const uint8_t* p, uint32_t bytes) {
  uint32_t value = 0;
  for (uint32_t i = 0; i < bytes; ++i) value = value << 8 | p[i];
  return value;
}

template <typename T>
T Load(const uint8_t* p) {
  T value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

// A float name plus the base, added in single precision and truncated; what does not truncate
// into 0..2^32 - 1 (NaN among it) names no list.
uint32_t FloatName(float entry, uint32_t base) {
  const float sum = entry + static_cast<float>(base);
  if (!(sum > -1.0f && sum < 4294967296.0f)) return 0;
  return static_cast<uint32_t>(static_cast<int64_t>(sum));
}

// Bytes a name of each list type takes, from GL_BYTE on; 0 past the table.
constexpr uint32_t kNameBytes[] = {1, 1, 2, 2, 4, 4, 4, 2, 3, 4};

uint32_t NameBytes(GLenum type) {
  const uint32_t index = type - GL_BYTE;
  return index < sizeof kNameBytes / sizeof kNameBytes[0] ? kNameBytes[index] : 0;
}

uint32_t NameAt(GLenum type, const uint8_t* p, uint32_t base) {
  switch (type) {
    case GL_BYTE:
      return static_cast<uint32_t>(static_cast<int32_t>(Load<int8_t>(p))) + base;
    case GL_UNSIGNED_BYTE:
      return uint32_t{*p} + base;
    case GL_SHORT:
      return static_cast<uint32_t>(static_cast<int32_t>(Load<int16_t>(p))) + base;
    case GL_UNSIGNED_SHORT:
      return uint32_t{Load<uint16_t>(p)} + base;
    case GL_FLOAT:
      return FloatName(Load<float>(p), base);
    case GL_2_BYTES:
    case GL_3_BYTES:
    case GL_4_BYTES:
      return BigEndian(p, NameBytes(type)) + base;
    default:  // GL_INT, GL_UNSIGNED_INT
      return Load<uint32_t>(p) + base;
  }
}

}  // namespace

int64_t VO_CallListsByteCount(GLsizei n, GLenum type) {
  if (n < 0) return -static_cast<int64_t>(GL_INVALID_VALUE);
  const uint32_t bytes = NameBytes(type);
  if (bytes == 0) return -static_cast<int64_t>(GL_INVALID_ENUM);
  return int64_t{n} * bytes;
}

void VO_CallList(GLuint name) {
  SinglePrecision precision;
  VO_Context* context = vo_currentContext;
  context->listNestingDepth = 0;
  VO_CallListNested(context, name);
}

void VO_CallLists(GLsizei n, GLenum type, const GLvoid* lists) {
  SinglePrecision precision;
  if (n < 0) {
    VO_RecordFirstError(GL_INVALID_VALUE);
    return;
  }
  if (n == 0) return;
  VO_Context* context = vo_currentContext;
  context->listNestingDepth = 0;
  VO_CallListsNested(context, n, type, lists);
}

void VO_CallListNested(VO_Context* context, GLuint name) {
  VO_List** link = VO_LookupList(context, name);
  if (link == nullptr) return;
  if (++context->listNestingDepth > VO_MAX_LIST_NESTING) {
    --context->listNestingDepth;
    VO_RecordFirstError(GL_INVALID_OPERATION);
    return;
  }
  VO_ExecuteStoredList(context, *link);
  --context->listNestingDepth;
}

void VO_CallListsNested(VO_Context* context, GLsizei n, GLenum type, const GLvoid* lists) {
  const uint32_t base = context->listBase;
  const uint32_t bytes = NameBytes(type);
  if (bytes == 0) {
    VO_RecordFirstError(GL_INVALID_ENUM);
    return;
  }
  const auto* p = static_cast<const uint8_t*>(lists);
  for (GLsizei i = 0; i < n; ++i, p += bytes) VO_CallListNested(context, NameAt(type, p, base));
}

uint32_t VO_ExecuteCallList(const uint8_t* args) {
  VO_CallListNested(vo_currentContext, Load<uint32_t>(args));
  return 4;
}

uint32_t VO_ExecuteCallLists(const uint8_t* args) {
  const auto n = Load<GLsizei>(args);
  const auto type = Load<GLenum>(args + 4);
  VO_CallListsNested(vo_currentContext, n, type, args + 8);
  return 8 + VO_Round4(static_cast<uint32_t>(VO_CallListsByteCount(n, type)));
}

void VO_InstallCallListExecutors() {
  vo_listExecTable[VO_OP_CALL_LIST] = VO_ExecuteCallList;
  vo_listExecTable[VO_OP_CALL_LISTS] = VO_ExecuteCallLists;
}

void VO_PrefetchListRecords(const uint8_t* p, const uint8_t* limit) {
  if (limit > p + 128) {
    for (uint32_t offset = 0; offset <= 128; offset += 32) __builtin_prefetch(p + offset);
  }
  const uint32_t* write = vo_liveState.cmdWrite;
  if (write != nullptr && write + 80 < vo_liveState.cmdSoftLimit) {
    for (uint32_t word = 0; word < 80; word += 8) __builtin_prefetch(write + word, 1);
  }
}

void VO_ExecuteStoredList(VO_Context* /*context*/, VO_List* list) {
  VO_ListBlock* block = list->firstBlock;
  for (const VO_ListNode* run = list->stored->firstRun; run != nullptr; run = run->next) {
    const uint8_t* p = run->first;
    const uint8_t* const end = run->end;
    while (p != end) {
      if (p >= block->UsedEnd()) {
        block = block->next;
        p = block->Records();
        continue;
      }
      const uint8_t* const limit = block->next == nullptr ? end : block->UsedEnd();
      uint32_t sinceWarmUp = 0;
      while (p < limit) {
        if (sinceWarmUp == 0) VO_PrefetchListRecords(p, limit);
        sinceWarmUp = sinceWarmUp == 5 ? 0 : sinceWarmUp + 1;
        const uint32_t opcode = Load<uint32_t>(p);
        p += 4 + vo_listExecTable[opcode](p + 4);
      }
    }
  }
}
