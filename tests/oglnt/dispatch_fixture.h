// What the dispatch, path-selection, make-current and proc-table tests share: a probe table
// whose every slot records which command reached it, a way to call any proc-table entry with
// zero arguments, and real contexts made through the driver's exports on the simulated board.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "context.h"
#include "current_context.h"
#include "dispatch_routines.h"
#include "exports.h"
#include "gdi.h"
#include "list.h"
#include "support/board_world.h"
#include "support/slot_probe.h"
#include "thread_info.h"

namespace dispatch_test {

// A family no routine of the driver belongs to: the probe table's routines record it.
inline constexpr VO_Family kProbe = static_cast<VO_Family>(0x50);

#define DISPATCH_TEST_PROBE_SLOT(name, result, parameters, arguments, kind, slot) \
  VO_IF_SLOTTED(slot,                                                            \
                table.slots[slot] =                                              \
                    VO_AsProc(&ProbeRoutine<kProbe, VO_CMD_##name>::Call);)

// Every named slot records (kProbe, its command); the unused slots stay 0.
inline VO_DispatchTable ProbeTable() {
  VO_DispatchTable table{};
  VO_GL_COMMANDS(DISPATCH_TEST_PROBE_SLOT)
  return table;
}
#undef DISPATCH_TEST_PROBE_SLOT

// The probe calls recorded since the last ResetProbeCalls.
inline const std::vector<ProbeCall>& Reached() { return probeCalls; }

inline bool Reached(VO_Family family, uint32_t command) {
  for (const ProbeCall& call : Reached())
    if (call.family == family && call.command == command) return true;
  return false;
}

// Calls a proc-table entry with its command's signature and every argument zero (pointers
// null).
template <typename Fn>
struct ZeroCall;
template <typename Result, typename... Args>
struct ZeroCall<Result(Args...)> {
  static void Call(PROC entry) {
    using Entry = Result(APIENTRY*)(Args...);
    reinterpret_cast<Entry>(reinterpret_cast<void (*)()>(entry))(Args{}...);
  }
};

#define DISPATCH_TEST_ZERO_CALLER(name, result, parameters, arguments, kind, slot) \
  &ZeroCall<VO_CommandFn<VO_CMD_##name>>::Call,
inline void CallWithZeros(uint32_t command, PROC entry) {
  static void (*const kCallers[])(PROC) = {VO_GL_COMMANDS(DISPATCH_TEST_ZERO_CALLER)};
  kCallers[command](entry);
}
#undef DISPATCH_TEST_ZERO_CALLER

// A context made through the exports, with the window DC it was made on.
struct Made {
  VO_Context* context;
  HDC hdc;
};

// The driver attached to the process as at its load, and contexts on windows of the simulated
// board; everything is deleted again at the end of the case.
class ContextWorld : public core_test::BoardWorld {
 protected:
  void SetUp() override {
    BoardWorld::SetUp();
    ASSERT_TRUE(DllInitialize(nullptr, DLL_PROCESS_ATTACH, nullptr));
  }
  void TearDown() override {
    for (const Made& made : made_) DrvDeleteContext(VO_ContextHandle(made.context));
    for (HWND window : windows_) platform::DestroyWindowDC(window);
    DllInitialize(nullptr, DLL_PROCESS_DETACH, nullptr);
    BoardWorld::TearDown();
  }

  // Pixel format 1 is RGBA double-buffered, 3 colour index (board::DefaultBoardConfig).
  Made NewContext(int pixelFormat = 1) {
    const platform::WindowDc window =
        platform::CreateWindowDC(pixelFormat, {100, 80, 100 + 320, 80 + 240});
    windows_.push_back(window.hwnd);
    VO_Context* context = VO_ContextFromHandle(DrvCreateContext(window.hdc));
    EXPECT_NE(context, nullptr);
    if (context != nullptr) made_.push_back({context, window.hdc});
    return {context, window.hdc};
  }
  static void MakeCurrent(const Made& made) {
    ASSERT_NE(DrvSetContext(made.hdc, VO_ContextHandle(made.context), nullptr), nullptr);
  }
  void Delete(const Made& made) {
    DrvDeleteContext(VO_ContextHandle(made.context));
    std::erase_if(made_, [&](const Made& m) { return m.context == made.context; });
  }

 private:
  std::vector<Made> made_;
  std::vector<HWND> windows_;
};

// One RGBA context, current. While the case says a list is being compiled, the context names a
// stand-in list, which is taken back before the context is deleted.
class CurrentContextWorld : public ContextWorld {
 protected:
  void SetUp() override {
    ContextWorld::SetUp();
    current = NewContext();
    ASSERT_NE(current.context, nullptr);
    MakeCurrent(current);
  }
  void TearDown() override {
    if (current.context != nullptr) SetCompiling(false);
    ContextWorld::TearDown();
  }
  void SetCompiling(bool compiling) {
    current.context->compilingList = compiling ? &listBeingCompiled_ : nullptr;
  }

  Made current{};

 private:
  VO_List listBeingCompiled_{};
};

}  // namespace dispatch_test
