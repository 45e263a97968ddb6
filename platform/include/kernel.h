// Kernel services of the stand-in platform, as the video miniport sees them: the NT base types,
// the driver and device objects, delays and the performance counter. Time is simulated: nothing
// here ever waits, and the counter advances only with the simulated clock.
#pragma once

#include <cstdint>

#include "win32.h"

typedef uint8_t UCHAR;
typedef uint16_t USHORT;
typedef uint8_t BOOLEAN;
typedef void* PVOID;
typedef UCHAR* PUCHAR;
typedef USHORT* PUSHORT;
typedef ULONG* PULONG;
typedef uint32_t ULONG_PTR;
typedef int32_t NTSTATUS;

// 64-bit quantities keep the platform's 8-byte alignment inside records (the i386 ABI of this
// compiler would give them 4).
struct alignas(8) LARGE_INTEGER {
  int64_t QuadPart;
};
typedef LARGE_INTEGER PHYSICAL_ADDRESS;
static_assert(sizeof(LARGE_INTEGER) == 8 && alignof(LARGE_INTEGER) == 8);

constexpr NTSTATUS STATUS_SUCCESS = 0;
constexpr NTSTATUS STATUS_NO_SUCH_DEVICE = static_cast<NTSTATUS>(0xC000000E);
constexpr NTSTATUS STATUS_REVISION_MISMATCH = static_cast<NTSTATUS>(0xC0000059);

enum KPROCESSOR_MODE : int8_t {
  KernelMode = 0,
  UserMode = 1,
};

// A counted UTF-16 string; Length and MaximumLength are in bytes.
struct UNICODE_STRING {
  USHORT Length;
  USHORT MaximumLength;
  char16_t* Buffer;
};
static_assert(sizeof(UNICODE_STRING) == 8);

struct DRIVER_OBJECT;

// Device object flags.
enum : ULONG {
  DO_BUFFERED_IO = 0x4,
  DO_EXCLUSIVE = 0x8,  // one open handle at a time
};

struct DEVICE_OBJECT {
  ULONG Flags;
  DEVICE_OBJECT* NextDevice;
  DRIVER_OBJECT* DriverObject;
};

typedef void(APIENTRY* PDRIVER_UNLOAD)(DRIVER_OBJECT* driverObject);

struct DRIVER_OBJECT {
  DEVICE_OBJECT* DeviceObject;  // first device object of the driver
  PDRIVER_UNLOAD DriverUnload;
};

typedef DRIVER_OBJECT* PDRIVER_OBJECT;
typedef UNICODE_STRING* PUNICODE_STRING;

// A positive interval is an absolute system time, a negative one a relative wait, both in
// 100-ns units. The wait is simulated: the call advances the clock and returns at once.
PLATFORM_API NTSTATUS APIENTRY KeDelayExecutionThread(KPROCESSOR_MODE waitMode, BOOLEAN alertable,
                                                      LARGE_INTEGER* interval);
PLATFORM_API LARGE_INTEGER APIENTRY KeQueryPerformanceCounter(LARGE_INTEGER* frequency);

namespace platform::kernel {

// The performance counter counts simulated 100-ns ticks.
inline constexpr int64_t kPerformanceFrequency = 10'000'000;

// Simulated time since the last reset, in 100-ns ticks.
PLATFORM_EXPORT int64_t SimulatedTime();
// Every port, register and delay service advances the clock by what it would have cost.
PLATFORM_EXPORT void AdvanceSimulatedTime(int64_t ticks);
PLATFORM_EXPORT uint64_t DelayCallCount();
PLATFORM_EXPORT void ResetSimulatedTime();

}  // namespace platform::kernel
