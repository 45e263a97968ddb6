// A client driver whose proc tables consist of recording entries, for the tests of the plain
// gl* functions: every entry logs its table, index, thread and arguments and answers
// FakeGlAnswer. Its Drv calls are logged too.
#include <string>

#include "fake_gl_driver.h"
#include "kernel32.h"
#include "oglnt/gl_command_table.h"

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

FakeGlLog fakeLog;

enum FakeIndex : uint32_t {
#define FAKE_INDEX(name, result, parameters, arguments, kind, slot) kFake##name,
  VO_GL_COMMANDS(FAKE_INDEX)
#undef FAKE_INDEX
};

// Logs a call of entry `index` of table kTable with the arguments it is applied to.
template <int32_t kTable, typename R>
struct Recorder {
  uint32_t index;

  template <typename... A>
  R operator()(const A&... arguments) const {
    {
      std::lock_guard<std::mutex> hold(fakeLog.lock);
      fakeLog.calls.push_back(FakeGlPack(kTable, index, GetCurrentThreadId(), arguments...));
    }
    return FakeGlAnswer<R>(kTable, index);
  }
};

template <int32_t kTable>
struct Entries {
#define FAKE_ENTRY(name, result, parameters, arguments, kind, slot) \
  static result APIENTRY name parameters { return Recorder<kTable, result>{kFake##name} arguments; }
  VO_GL_COMMANDS(FAKE_ENTRY)
#undef FAKE_ENTRY

  static GLCLTPROCTABLE Table() {
    return {kGlProcTableEntries, {
#define FAKE_TABLE_ENTRY(name, result, parameters, arguments, kind, slot) \
  reinterpret_cast<PROC>(reinterpret_cast<void (*)()>(&Entries::name)),
      VO_GL_COMMANDS(FAKE_TABLE_ENTRY)
#undef FAKE_TABLE_ENTRY
    }};
  }
};

const GLCLTPROCTABLE tables[kFakeTables] = {Entries<0>::Table(), Entries<1>::Table()};
GLCLTPROCTABLE badTable = Entries<0>::Table();

}  // namespace

FAKE_EXPORT BOOL APIENTRY DllInitialize(HINSTANCE, DWORD, LPVOID) { return TRUE; }

FAKE_EXPORT const GLCLTPROCTABLE* APIENTRY DrvSetContext(HDC hdc, DHGLRC context,
                                                        PFN_SETPROCTABLE callback) {
  std::lock_guard<std::mutex> hold(fakeLog.lock);
  fakeLog.events += "set(" + std::to_string(context) + "," +
                    std::to_string(reinterpret_cast<uintptr_t>(hdc)) + ");";
  fakeLog.callback = callback;
  switch (context) {
    case kFakeContextA:
      return &tables[0];
    case kFakeContextB:
      return &tables[1];
    case kFakeContextBad:
      badTable.cEntries = fakeLog.badCount;
      return &badTable;
    default:
      return nullptr;
  }
}

FAKE_EXPORT BOOL APIENTRY DrvReleaseContext(DHGLRC context) {
  std::lock_guard<std::mutex> hold(fakeLog.lock);
  fakeLog.events += "release(" + std::to_string(context) + ");";
  return TRUE;
}

FAKE_EXPORT BOOL APIENTRY DrvDeleteContext(DHGLRC context) {
  std::lock_guard<std::mutex> hold(fakeLog.lock);
  fakeLog.events += "delete(" + std::to_string(context) + ");";
  return TRUE;
}

FAKE_EXPORT FakeGlLog* FakeGl_Log() { return &fakeLog; }

FAKE_EXPORT const GLCLTPROCTABLE* FakeGl_Table(int32_t which) { return &tables[which]; }
