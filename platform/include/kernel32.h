// Process services of the stand-in platform: the local heap, the per-thread OpenGL client
// slot and last-error word, Sleep, environment variables and thread ids, with the controls
// and counters that tests read.
#pragma once

#include "win32.h"

// Local heap. Only fixed blocks exist here: the handle is the block's address.
// LocalAlloc takes LMEM_FIXED and LMEM_ZEROINIT; any other flag fails with
// ERROR_INVALID_PARAMETER (there is no LocalLock to make a moveable handle usable).
PLATFORM_API HLOCAL WINAPI LocalAlloc(UINT flags, UINT bytes);
// Without LMEM_MOVEABLE a block can only shrink in place. With it the block may move; the
// contents are kept up to the smaller size and LMEM_ZEROINIT zeroes the grown part. On
// failure the result is NULL and the old block stays valid and owned by the caller.
PLATFORM_API HLOCAL WINAPI LocalReAlloc(HLOCAL block, UINT bytes, UINT flags);
// NULL on success; the block itself when it is not a live block (ERROR_INVALID_HANDLE).
PLATFORM_API HLOCAL WINAPI LocalFree(HLOCAL block);

PLATFORM_API void WINAPI SetLastError(DWORD code);
PLATFORM_API DWORD WINAPI GetLastError();

// Sleep(0) yields the processor. Longer sleeps are cut to a millisecond: nothing in the
// stand-in world waits on time. Every call is counted.
PLATFORM_API void WINAPI Sleep(DWORD milliseconds);

// Copies the value with its NUL and returns its length when it fits in `size` bytes;
// returns the size it needs (with the NUL) and leaves the buffer untouched when it does
// not; returns 0 with ERROR_ENVVAR_NOT_FOUND when the variable is absent.
PLATFORM_API DWORD WINAPI GetEnvironmentVariableA(LPCSTR name, LPSTR buffer, DWORD size);
// A null value removes the variable.
PLATFORM_API BOOL WINAPI SetEnvironmentVariableA(LPCSTR name, LPCSTR value);

// A small number, distinct for every thread the process ever ran, never 0.
PLATFORM_API DWORD WINAPI GetCurrentThreadId();

// The calling process, as a pseudo-handle that needs no closing.
PLATFORM_API HANDLE WINAPI GetCurrentProcess();
// Closes a handle of a device (device_io.h) or a process token (advapi32.h); FALSE with
// ERROR_INVALID_HANDLE for any other value.
PLATFORM_API BOOL WINAPI CloseHandle(HANDLE handle);
// No thread notifications for the module: the stand-in sends none to extension modules anyway.
PLATFORM_API BOOL WINAPI DisableThreadLibraryCalls(HINSTANCE module);

namespace platform {

// The thread environment block's OpenGL client slot: one word per thread, 0 when the
// thread starts.
PLATFORM_EXPORT void* GetGlClientSlot();
PLATFORM_EXPORT void SetGlClientSlot(void* value);

// Calls of Sleep since the process started (or the last reset).
PLATFORM_EXPORT uint32_t SleepCalls();
PLATFORM_EXPORT void ResetSleepCalls();

namespace heap {

PLATFORM_EXPORT uint32_t LiveBlocks();
PLATFORM_EXPORT uint32_t LiveBytes();
// The n-th allocating call from now (LocalAlloc or LocalReAlloc; 1 = the next) fails once
// with ERROR_NOT_ENOUGH_MEMORY. 0 cancels.
PLATFORM_EXPORT void FailNthCall(uint32_t n);
// Every allocating call asking for more than `bytes` fails.
PLATFORM_EXPORT void FailAbove(uint32_t bytes);
// Cancels both kinds of failure.
PLATFORM_EXPORT void ResetFailures();

}  // namespace heap
}  // namespace platform
