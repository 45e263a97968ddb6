// Per-thread words of the stand-in thread environment block: the OpenGL client slot, the
// last-error code and the thread id.
#include <atomic>

#include "kernel32.h"

namespace {

#define PLATFORM_THREAD_WORD [[gnu::tls_model("initial-exec")]] thread_local
PLATFORM_THREAD_WORD void* glClientSlot = nullptr;
PLATFORM_THREAD_WORD DWORD lastError = ERROR_SUCCESS;
PLATFORM_THREAD_WORD DWORD threadId = 0;
#undef PLATFORM_THREAD_WORD
std::atomic<DWORD> lastThreadId{0};

}  // namespace

PLATFORM_API void WINAPI SetLastError(DWORD code) { lastError = code; }

PLATFORM_API DWORD WINAPI GetLastError() { return lastError; }

PLATFORM_API DWORD WINAPI GetCurrentThreadId() {
  if (threadId == 0) threadId = lastThreadId.fetch_add(1) + 1;
  return threadId;
}

namespace platform {

void* GetGlClientSlot() { return glClientSlot; }

void SetGlClientSlot(void* value) { glClientSlot = value; }

}  // namespace platform
