// Kernel services of the stand-in platform, as the video miniport sees them: the NT base types,
// the driver and device objects, delays and the performance counter, processes, contiguous
// memory and memory descriptor lists. Time is simulated: nothing here ever waits, and the counter
// advances only with the simulated clock.
//
// Memory is simulated physical memory: each contiguous block has a physical address of its own
// and real host pages, which a mapping into a process shows at a second address (an alias of the
// same pages). Bus masters of the simulated board reach the blocks by physical address.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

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

// --- Processes.

struct KPROCESS;
typedef KPROCESS* PEPROCESS;

typedef void(APIENTRY* PCREATE_PROCESS_NOTIFY_ROUTINE)(HANDLE parentId, HANDLE processId,
                                                      BOOLEAN create);

constexpr NTSTATUS STATUS_INVALID_PARAMETER = static_cast<NTSTATUS>(0xC000000D);
constexpr NTSTATUS STATUS_INSUFFICIENT_RESOURCES = static_cast<NTSTATUS>(0xC000009A);

// Routines called when a process is created and when it exits (in the exiting process, while
// its address space still stands). At most 8; registering one twice fails.
PLATFORM_API NTSTATUS APIENTRY PsSetCreateProcessNotifyRoutine(PCREATE_PROCESS_NOTIFY_ROUTINE routine,
                                                               BOOLEAN remove);
PLATFORM_API HANDLE APIENTRY PsGetCurrentProcessId();
PLATFORM_API PEPROCESS APIENTRY PsGetCurrentProcess();
// Runs the calling thread in another process's address space until KeDetachProcess.
PLATFORM_API void APIENTRY KeAttachProcess(PEPROCESS process);
PLATFORM_API void APIENTRY KeDetachProcess();

// --- Contiguous memory and memory descriptor lists.

typedef int16_t CSHORT;

// MDL flags.
enum : CSHORT {
  MDL_SOURCE_IS_NONPAGED_POOL = 0x0004,
};

// Describes the pages of a buffer; a user mapping records the process it was made in.
struct MDL {
  MDL* Next;
  CSHORT Size;
  CSHORT MdlFlags;
  PEPROCESS Process;
  PVOID MappedSystemVa;
  PVOID StartVa;  // page-aligned
  ULONG ByteCount;
  ULONG ByteOffset;
};
typedef MDL* PMDL;
static_assert(sizeof(MDL) == 28);

// The platform raises a structured exception where a service cannot complete (a user mapping
// that finds no room); here that is a C++ exception of this type.
struct PLATFORM_EXPORT KernelException {
  NTSTATUS status;
};

// Physically contiguous, non-paged memory below the given physical address; null when no block
// that large is free.
PLATFORM_API PVOID APIENTRY MmAllocateContiguousMemory(ULONG numberOfBytes,
                                                       PHYSICAL_ADDRESS highestAcceptableAddress);
PLATFORM_API void APIENTRY MmFreeContiguousMemory(PVOID baseAddress);
// An MDL for the buffer, from non-paged pool (freed with ExFreePool); null when the pool is out.
PLATFORM_API PMDL APIENTRY MmCreateMdl(PMDL memoryDescriptorList, PVOID base, ULONG length);
PLATFORM_API void APIENTRY MmBuildMdlForNonPagedPool(PMDL memoryDescriptorList);
// KernelMode: the buffer's system address. UserMode: a mapping in the current process, or a
// KernelException when there is none to be had.
PLATFORM_API PVOID APIENTRY MmMapLockedPages(PMDL memoryDescriptorList, KPROCESSOR_MODE accessMode);
// Must run in the process the pages were mapped into.
PLATFORM_API void APIENTRY MmUnmapLockedPages(PVOID baseAddress, PMDL memoryDescriptorList);
PLATFORM_API PHYSICAL_ADDRESS APIENTRY MmGetPhysicalAddress(PVOID baseAddress);
PLATFORM_API void APIENTRY ExFreePool(PVOID p);

namespace platform::kernel {

// The performance counter counts simulated 100-ns ticks.
inline constexpr int64_t kPerformanceFrequency = 10'000'000;

// Simulated time since the last reset, in 100-ns ticks.
PLATFORM_EXPORT int64_t SimulatedTime();
// Every port, register and delay service advances the clock by what it would have cost.
PLATFORM_EXPORT void AdvanceSimulatedTime(int64_t ticks);
PLATFORM_EXPORT uint64_t DelayCallCount();
PLATFORM_EXPORT void ResetSimulatedTime();

// --- Processes (harness side). Process 1 is the system's own, current at start, and never exits.

inline constexpr uint32_t kSystemProcess = 1;

PLATFORM_EXPORT uint32_t CreateProcess();
PLATFORM_EXPORT uint32_t CurrentProcess();
// Requests and services run in the current process from here on. False for no live process.
PLATFORM_EXPORT bool SetCurrentProcess(uint32_t process);
// The process ends: the exit routines run in it, then the system drops its mappings (locked
// pages still mapped then are recorded as a violation). False for no live process or process 1.
PLATFORM_EXPORT bool ExitProcess(uint32_t process);

// The current process for the life of this object.
class PLATFORM_EXPORT ScopedProcess {
 public:
  explicit ScopedProcess(uint32_t process);
  ~ScopedProcess();
  ScopedProcess(const ScopedProcess&) = delete;
  ScopedProcess& operator=(const ScopedProcess&) = delete;

 private:
  uint32_t previous_;
};

// --- Memory (harness side).

enum class MemoryService : uint8_t { AllocateContiguous, CreateMdl, MapLockedPages };

// Every later call for which the rule answers true fails as the service fails (the size is the
// bytes asked for, or the MDL's byte count).
PLATFORM_EXPORT void InjectMemoryFault(std::function<bool(MemoryService service, uint32_t bytes)> rule);
// The largest block MmAllocateContiguousMemory finds (4 MB at start).
PLATFORM_EXPORT void SetLargestContiguousBlock(uint32_t bytes);
PLATFORM_EXPORT uint32_t MemoryCallCount(MemoryService service);

struct ContiguousBlock {
  uint32_t kernelAddress;
  uint32_t physicalAddress;
  uint32_t size;
};

enum class ViewKind : uint8_t { LockedPages, DeviceMemory };

// A mapping in a process: locked pages of an MDL, or bus memory a video port mapped.
struct ProcessView {
  uint32_t process;
  ViewKind kind;
  uint32_t address;
  uint32_t length;
  uint64_t physicalAddress;  // of the first byte
};

PLATFORM_EXPORT std::vector<ContiguousBlock> ContiguousBlocks();
PLATFORM_EXPORT std::vector<ProcessView> ProcessViews();
PLATFORM_EXPORT uint32_t LiveMdlCount();

// Host memory behind `length` bytes of physical memory from `address`, when they lie inside one
// contiguous block; null otherwise. For bus masters.
PLATFORM_EXPORT uint8_t* PhysicalMemory(uint64_t address, uint32_t length);

// Forgets every process but the first, every notify routine, block, MDL, mapping and fault rule.
PLATFORM_EXPORT void ResetProcessesAndMemory();

}  // namespace platform::kernel
