// The interface exports that concern no context's state: the interface version, the callback
// procedures of the system's library and the lookup of extension procedures.
#include <cstring>

#include "exports.h"
#include "kernel32.h"
#include "thread_info.h"

namespace {

// The extension procedures the driver offers: none (GL_EXT_bgra adds no entry point).
struct ExtensionProc {
  const char* name;
  PROC procedure;
};
constexpr ExtensionProc kExtensionProcs[] = {{"", nullptr}};

// An entry with a procedure whose name is the one asked for; the empty sentinel names nothing.
PROC FindExtensionProc(const char* name) {
  for (const ExtensionProc& entry : kExtensionProcs) {
    if (entry.procedure != nullptr && std::strcmp(name, entry.name) == 0) {
      return entry.procedure;
    }
  }
  return nullptr;
}

constexpr ULONG kInterfaceVersion = 2;

// Kept for the system's library; the driver calls none of them.
PROC* vo_callbackProcs = nullptr;
int vo_callbackProcCount = 0;

}  // namespace

VO_EXPORT BOOL APIENTRY DrvValidateVersion(ULONG version) {
  return version == kInterfaceVersion ? TRUE : FALSE;
}

VO_EXPORT void APIENTRY DrvSetCallbackProcs(int count, PROC* procs) {
  vo_callbackProcCount = count;
  vo_callbackProcs = procs;
}

VO_EXPORT PROC APIENTRY DrvGetProcAddress(LPCSTR name) {
  const VO_ThreadInfo* info = VO_GetThreadInfo();
  if (info == nullptr || info->currentContext == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  const PROC procedure = name != nullptr ? FindExtensionProc(name) : nullptr;
  if (procedure == nullptr) {
    SetLastError(ERROR_PROC_NOT_FOUND);
  }
  return procedure;
}
