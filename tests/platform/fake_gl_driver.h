// What the recording client driver (fake_gl_driver.cpp) and its tests share: the contexts it
// knows, the record of each call that reaches one of its proc-table entries, and the result
// each entry answers.
#pragma once

#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

#include "wingdi_types.h"

// DrvSetContext hands out recording table 0 for context A, table 1 for context B and a table
// whose count word is FakeGlLog::badCount for context BAD; any other context is refused.
inline constexpr DHGLRC kFakeContextA = 0x1000;
inline constexpr DHGLRC kFakeContextB = 0x2000;
inline constexpr DHGLRC kFakeContextBad = 0x3000;
inline constexpr int32_t kFakeTables = 2;

// One call that reached a proc-table entry: which table, which entry, on which thread, and
// the bytes of its arguments in order.
struct FakeGlCall {
  int32_t table = -1;
  uint32_t index = 0;
  DWORD thread = 0;
  uint32_t size = 0;
  uint8_t bytes[64] = {};
};

template <typename... A>
FakeGlCall FakeGlPack(int32_t table, uint32_t index, DWORD thread, const A&... arguments) {
  static_assert((sizeof(A) + ... + 0) <= sizeof(FakeGlCall::bytes));
  FakeGlCall call{table, index, thread};
  ((std::memcpy(call.bytes + call.size, &arguments, sizeof arguments), call.size += sizeof arguments),
   ...);
  return call;
}

inline bool operator==(const FakeGlCall& a, const FakeGlCall& b) {
  return a.table == b.table && a.index == b.index && a.thread == b.thread && a.size == b.size &&
         std::memcmp(a.bytes, b.bytes, a.size) == 0;
}

// The result entry `index` of table `table` answers: non-zero, and different for every entry
// and table (for one-byte results, different per table).
template <typename R>
R FakeGlAnswer(int32_t table, uint32_t index) {
  if constexpr (std::is_void_v<R>) {
    return;
  } else {
    const uint32_t word = 0xA5000000u | index << 8 | static_cast<uint32_t>(table + 1);
    if constexpr (std::is_pointer_v<R>)
      return reinterpret_cast<R>(static_cast<uintptr_t>(word));
    else
      return static_cast<R>(word);
  }
}

// The driver's log, shared with the test through the export FakeGl_Log.
struct FakeGlLog {
  std::mutex lock;
  std::vector<FakeGlCall> calls;
  // The Drv calls in order: "set(context,hdc);", "release(context);" and "delete(context);".
  std::string events;
  int32_t badCount = 0;
  PFN_SETPROCTABLE callback = nullptr;  // the last one DrvSetContext was given
};

typedef FakeGlLog* (*PFN_FakeGl_Log)();
// The recording table `which` (0 or 1).
typedef const GLCLTPROCTABLE* (*PFN_FakeGl_Table)(int32_t which);
