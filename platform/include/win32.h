// Win32 base types and process services of the stand-in platform.
// Every handle and word is 32 bits wide, as on the x86 target.
#pragma once

#include <cstddef>
#include <cstdint>

// Calling convention of every export, stub and function-pointer type.
#define APIENTRY __attribute__((stdcall))
#define WINAPI APIENTRY
#define PLATFORM_API extern "C" __attribute__((visibility("default")))
// The platform's own C++ services (test controls, harness calls). Default visibility is
// needed because the driver is compiled with hidden visibility and links against them.
#define PLATFORM_EXPORT __attribute__((visibility("default")))

typedef int32_t BOOL;
typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef uint32_t UINT;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef uint32_t COLORREF;  // 0x00BBGGRR
typedef char CHAR;
typedef const char* LPCSTR;
typedef char* LPSTR;
typedef void* LPVOID;
typedef void* HANDLE;
typedef void* HINSTANCE;
typedef void* HLOCAL;
typedef uint16_t WCHAR;

struct HDC__;
struct HWND__;
typedef HDC__* HDC;
typedef HWND__* HWND;

typedef int(APIENTRY* PROC)();

static_assert(sizeof(void*) == 4, "the driver set is built as i386 code");
static_assert(sizeof(HDC) == 4 && sizeof(HWND) == 4 && sizeof(HLOCAL) == 4);

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

// DllInitialize reasons.
enum : DWORD {
  DLL_PROCESS_DETACH = 0,
  DLL_PROCESS_ATTACH = 1,
  DLL_THREAD_ATTACH = 2,
  DLL_THREAD_DETACH = 3,
};

// LocalAlloc flags.
enum : UINT {
  LMEM_FIXED = 0x0000,
  LMEM_MOVEABLE = 0x0002,
  LMEM_ZEROINIT = 0x0040,
  LPTR = LMEM_FIXED | LMEM_ZEROINIT,
};

// Last-error codes the system uses.
enum : DWORD {
  ERROR_SUCCESS = 0,
  ERROR_INVALID_FUNCTION = 1,
  ERROR_FILE_NOT_FOUND = 2,
  ERROR_ACCESS_DENIED = 5,
  ERROR_INVALID_HANDLE = 6,
  ERROR_NOT_ENOUGH_MEMORY = 8,
  ERROR_INVALID_PARAMETER = 87,
  ERROR_INSUFFICIENT_BUFFER = 122,
  ERROR_PROC_NOT_FOUND = 127,
  ERROR_ENVVAR_NOT_FOUND = 203,
  ERROR_MORE_DATA = 234,
  ERROR_NOT_ALL_ASSIGNED = 1300,
};
