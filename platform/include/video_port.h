// Video port services of the stand-in platform: what a video miniport calls (initialisation,
// access ranges and claims, device bases, register and port access, bus data, registry
// parameters, the event log, the request path), and the harness side that loads a miniport,
// plugs in the simulated hardware, injects faults and reads what crossed.
//
// Device bases are opaque: each is a reserved, inaccessible address range, and every access goes
// through the register and port services, which decode it against the live mappings and hand it
// to the installed hardware. A dereference faults; an access through a freed or unknown base is
// recorded as a violation.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "kernel.h"

typedef LONG VP_STATUS;

// Win32 codes the video port services return beside those of win32.h.
enum : DWORD {
  NO_ERROR = 0,
  ERROR_DEV_NOT_EXIST = 55,
};

enum INTERFACE_TYPE : int32_t {
  Internal = 0,
  Isa = 1,
  Eisa = 2,
  MicroChannel = 3,
  TurboChannel = 4,
  PCIBus = 5,
};

enum BUS_DATA_TYPE : int32_t {
  Cmos = 0,
  EisaConfiguration = 1,
  Pos = 2,
  CbusConfiguration = 3,
  PCIConfiguration = 4,
};

enum KINTERRUPT_MODE : int32_t {
  LevelSensitive = 0,
  Latched = 1,
};

// PCI slot numbers: device number in bits 0-4, function number in bits 5-7.
inline constexpr ULONG PciSlot(ULONG device, ULONG function) {
  return (device & 0x1F) | (function & 0x7) << 5;
}

struct VIDEO_ACCESS_RANGE {
  PHYSICAL_ADDRESS RangeStart;
  ULONG RangeLength;
  UCHAR RangeInIoSpace;
  UCHAR RangeVisible;
  UCHAR RangeShareable;
};
static_assert(sizeof(VIDEO_ACCESS_RANGE) == 16);

// Resource request of VideoPortGetAccessRanges; only the memory form is served.
enum : UCHAR {
  IO_RESOURCE_PREFERRED = 0x01,
  CmResourceTypeMemory = 3,
  CmResourceShareShared = 3,
};

struct IO_RESOURCE_DESCRIPTOR {
  UCHAR Option;
  UCHAR Type;
  UCHAR ShareDisposition;
  UCHAR Spare1;
  USHORT Flags;
  USHORT Spare2;
  ULONG Length;
  ULONG Alignment;
  PHYSICAL_ADDRESS MinimumAddress;
  PHYSICAL_ADDRESS MaximumAddress;
};
static_assert(sizeof(IO_RESOURCE_DESCRIPTOR) == 32);

// The configuration record handed to FindAdapter, in the system's 72-byte layout.
struct VIDEO_PORT_CONFIG_INFO {
  ULONG Length;
  ULONG SystemIoBusNumber;
  INTERFACE_TYPE AdapterInterfaceType;
  ULONG BusInterruptLevel;
  ULONG BusInterruptVector;
  KINTERRUPT_MODE InterruptMode;
  ULONG NumEmulatorAccessEntries;
  PVOID EmulatorAccessEntries;
  ULONG_PTR EmulatorAccessEntriesContext;
  PHYSICAL_ADDRESS VdmPhysicalVideoMemoryAddress;
  ULONG VdmPhysicalVideoMemoryLength;
  ULONG HardwareStateSize;
  ULONG DmaChannel;
  ULONG DmaPort;
  UCHAR DmaShareable;
  UCHAR InterruptShareable;
};
static_assert(sizeof(VIDEO_PORT_CONFIG_INFO) == 72);
static_assert(offsetof(VIDEO_PORT_CONFIG_INFO, VdmPhysicalVideoMemoryAddress) == 40);
static_assert(offsetof(VIDEO_PORT_CONFIG_INFO, HardwareStateSize) == 52);

struct STATUS_BLOCK {
  VP_STATUS Status;
  ULONG_PTR Information;
};
static_assert(sizeof(STATUS_BLOCK) == 8);

// One request. Input and output share one system buffer (buffered transfer).
struct VIDEO_REQUEST_PACKET {
  ULONG IoControlCode;
  STATUS_BLOCK* StatusBlock;
  PVOID InputBuffer;
  ULONG InputBufferLength;
  PVOID OutputBuffer;
  ULONG OutputBufferLength;
};
static_assert(sizeof(VIDEO_REQUEST_PACKET) == 24);

// --- The standard video requests and their records.

enum : ULONG {
  IOCTL_VIDEO_QUERY_AVAIL_MODES = 0x230400,
  IOCTL_VIDEO_QUERY_NUM_AVAIL_MODES = 0x230404,
  IOCTL_VIDEO_QUERY_CURRENT_MODE = 0x230408,
  IOCTL_VIDEO_SET_CURRENT_MODE = 0x23040C,
  IOCTL_VIDEO_RESET_DEVICE = 0x230410,
  IOCTL_VIDEO_SET_COLOR_REGISTERS = 0x23041C,
  IOCTL_VIDEO_MAP_VIDEO_MEMORY = 0x230458,
  IOCTL_VIDEO_UNMAP_VIDEO_MEMORY = 0x23045C,
};

// AttributeFlags of a mode.
enum : ULONG {
  VIDEO_MODE_COLOR = 0x1,
  VIDEO_MODE_GRAPHICS = 0x2,
};

struct VIDEO_MODE_INFORMATION {
  ULONG Length;
  ULONG ModeIndex;
  ULONG VisScreenWidth;
  ULONG VisScreenHeight;
  ULONG ScreenStride;
  ULONG NumberOfPlanes;
  ULONG BitsPerPlane;
  ULONG Frequency;
  ULONG XMillimeter;
  ULONG YMillimeter;
  ULONG NumberRedBits;
  ULONG NumberGreenBits;
  ULONG NumberBlueBits;
  ULONG RedMask;
  ULONG GreenMask;
  ULONG BlueMask;
  ULONG AttributeFlags;
  ULONG VideoMemoryBitmapWidth;
  ULONG VideoMemoryBitmapHeight;
  ULONG DriverSpecificAttributeFlags;
};
static_assert(sizeof(VIDEO_MODE_INFORMATION) == 80);
static_assert(offsetof(VIDEO_MODE_INFORMATION, Frequency) == 28);
static_assert(offsetof(VIDEO_MODE_INFORMATION, DriverSpecificAttributeFlags) == 76);

struct VIDEO_NUM_MODES {
  ULONG NumModes;
  ULONG ModeInformationLength;
};
static_assert(sizeof(VIDEO_NUM_MODES) == 8);

struct VIDEO_MODE {
  ULONG RequestedMode;
};
static_assert(sizeof(VIDEO_MODE) == 4);

struct VIDEO_MEMORY {
  PVOID RequestedVirtualAddress;
};
static_assert(sizeof(VIDEO_MEMORY) == 4);

struct VIDEO_MEMORY_INFORMATION {
  PVOID VideoRamBase;
  ULONG VideoRamLength;
  PVOID FrameBufferBase;
  ULONG FrameBufferLength;
};
static_assert(sizeof(VIDEO_MEMORY_INFORMATION) == 16);

struct VIDEO_CLUTDATA {
  UCHAR Red;
  UCHAR Green;
  UCHAR Blue;
  UCHAR Unused;
};

// NumEntries entries follow the header.
struct VIDEO_CLUT {
  USHORT NumEntries;
  USHORT FirstEntry;
  VIDEO_CLUTDATA LookupTable[1];
};
static_assert(sizeof(VIDEO_CLUTDATA) == 4 && offsetof(VIDEO_CLUT, LookupTable) == 4);

typedef VP_STATUS(APIENTRY* PVIDEO_HW_FIND_ADAPTER)(PVOID hwDeviceExtension, PVOID hwContext,
                                                    char16_t* argumentString,
                                                    VIDEO_PORT_CONFIG_INFO* configInfo,
                                                    UCHAR* again);
typedef BOOLEAN(APIENTRY* PVIDEO_HW_INITIALIZE)(PVOID hwDeviceExtension);
typedef BOOLEAN(APIENTRY* PVIDEO_HW_INTERRUPT)(PVOID hwDeviceExtension);
typedef BOOLEAN(APIENTRY* PVIDEO_HW_START_IO)(PVOID hwDeviceExtension,
                                               VIDEO_REQUEST_PACKET* requestPacket);
typedef BOOLEAN(APIENTRY* PVIDEO_HW_RESET_HW)(PVOID hwDeviceExtension, ULONG columns, ULONG rows);
typedef void(APIENTRY* PVIDEO_HW_TIMER)(PVOID hwDeviceExtension);

struct VIDEO_HW_INITIALIZATION_DATA {
  ULONG HwInitDataSize;
  INTERFACE_TYPE AdapterInterfaceType;
  PVIDEO_HW_FIND_ADAPTER HwFindAdapter;
  PVIDEO_HW_INITIALIZE HwInitialize;
  PVIDEO_HW_INTERRUPT HwInterrupt;
  PVIDEO_HW_START_IO HwStartIO;
  ULONG HwDeviceExtensionSize;
  ULONG StartingDeviceNumber;
  PVIDEO_HW_RESET_HW HwResetHw;
  PVIDEO_HW_TIMER HwTimer;
};
static_assert(sizeof(VIDEO_HW_INITIALIZATION_DATA) == 40);

typedef VP_STATUS(APIENTRY* PMINIPORT_GET_REGISTRY_ROUTINE)(PVOID hwDeviceExtension, PVOID context,
                                                            char16_t* valueName, PVOID valueData,
                                                            ULONG valueLength);

// Same form as VideoPortGetBusData / VideoPortSetBusData: bytes moved, 0 on failure.
typedef ULONG(APIENTRY* PVIDEO_BUS_DATA_ROUTINE)(PVOID hwDeviceExtension, BUS_DATA_TYPE busDataType,
                                                 ULONG slotNumber, PVOID buffer, ULONG offset,
                                                 ULONG length);

PLATFORM_API ULONG APIENTRY VideoPortInitialize(PVOID argument1, PVOID argument2,
                                                VIDEO_HW_INITIALIZATION_DATA* hwInitializationData,
                                                PVOID hwContext);

PLATFORM_API VP_STATUS APIENTRY VideoPortGetAccessRanges(
    PVOID hwDeviceExtension, ULONG numRequestedResources, IO_RESOURCE_DESCRIPTOR* requestedResources,
    ULONG numAccessRanges, VIDEO_ACCESS_RANGE* accessRanges, PVOID vendorId, PVOID deviceId,
    PULONG slot);
PLATFORM_API VP_STATUS APIENTRY VideoPortVerifyAccessRanges(PVOID hwDeviceExtension,
                                                            ULONG numAccessRanges,
                                                            VIDEO_ACCESS_RANGE* accessRanges);

PLATFORM_API PVOID APIENTRY VideoPortGetDeviceBase(PVOID hwDeviceExtension, PHYSICAL_ADDRESS ioAddress,
                                                   ULONG numberOfUchars, UCHAR inIoSpace);
PLATFORM_API void APIENTRY VideoPortFreeDeviceBase(PVOID hwDeviceExtension, PVOID mappedAddress);

PLATFORM_API ULONG APIENTRY VideoPortGetBusData(PVOID hwDeviceExtension, BUS_DATA_TYPE busDataType,
                                                ULONG slotNumber, PVOID buffer, ULONG offset,
                                                ULONG length);
PLATFORM_API ULONG APIENTRY VideoPortSetBusData(PVOID hwDeviceExtension, BUS_DATA_TYPE busDataType,
                                                ULONG slotNumber, PVOID buffer, ULONG offset,
                                                ULONG length);

PLATFORM_API VP_STATUS APIENTRY VideoPortGetRegistryParameters(
    PVOID hwDeviceExtension, char16_t* parameterName, UCHAR isParameterFileName,
    PMINIPORT_GET_REGISTRY_ROUTINE getRegistryRoutine, PVOID context);
PLATFORM_API VP_STATUS APIENTRY VideoPortSetRegistryParameters(PVOID hwDeviceExtension,
                                                               char16_t* valueName, PVOID valueData,
                                                               ULONG valueLength);

// Maps bus memory into a process: *virtualAddress holds the process's id on entry (null: the
// current process) and the user address on return.
PLATFORM_API VP_STATUS APIENTRY VideoPortMapMemory(PVOID hwDeviceExtension,
                                                   PHYSICAL_ADDRESS physicalAddress, PULONG length,
                                                   PULONG inIoSpace, PVOID* virtualAddress);
// Unmaps what VideoPortMapMemory mapped for this adapter in the process (null: the current one).
PLATFORM_API VP_STATUS APIENTRY VideoPortUnmapMemory(PVOID hwDeviceExtension, PVOID virtualAddress,
                                                     HANDLE processHandle);

PLATFORM_API void APIENTRY VideoPortLogError(PVOID hwDeviceExtension, VIDEO_REQUEST_PACKET* vrp,
                                             VP_STATUS errorCode, ULONG uniqueId);

PLATFORM_API void APIENTRY VideoPortStallExecution(ULONG microseconds);

// The mode of the caller that issued a request: KernelMode for the display driver, UserMode
// for a process that opened the device. A packet the video port did not issue counts as user
// mode.
PLATFORM_API KPROCESSOR_MODE APIENTRY VideoPortGetRequestorMode(VIDEO_REQUEST_PACKET* requestPacket);

PLATFORM_API UCHAR APIENTRY VideoPortReadRegisterUchar(PUCHAR reg);
PLATFORM_API USHORT APIENTRY VideoPortReadRegisterUshort(PUSHORT reg);
PLATFORM_API ULONG APIENTRY VideoPortReadRegisterUlong(PULONG reg);
PLATFORM_API void APIENTRY VideoPortWriteRegisterUchar(PUCHAR reg, UCHAR value);
PLATFORM_API void APIENTRY VideoPortWriteRegisterUshort(PUSHORT reg, USHORT value);
PLATFORM_API void APIENTRY VideoPortWriteRegisterUlong(PULONG reg, ULONG value);
// `count` words from `buffer` to consecutive registers from `reg` on.
PLATFORM_API void APIENTRY VideoPortWriteRegisterBufferUlong(PULONG reg, PULONG buffer, ULONG count);

PLATFORM_API UCHAR APIENTRY VideoPortReadPortUchar(PUCHAR port);
PLATFORM_API USHORT APIENTRY VideoPortReadPortUshort(PUSHORT port);
PLATFORM_API ULONG APIENTRY VideoPortReadPortUlong(PULONG port);
PLATFORM_API void APIENTRY VideoPortWritePortUchar(PUCHAR port, UCHAR value);
PLATFORM_API void APIENTRY VideoPortWritePortUshort(PUSHORT port, USHORT value);
PLATFORM_API void APIENTRY VideoPortWritePortUlong(PULONG port, ULONG value);

namespace platform::videoport {

// Bus memory a device keeps in host memory (a board's frame buffer): `length` bytes from
// `busAddress` are the bytes of the memory file `fd` from `fileOffset` (page-aligned).
struct HostBackedRange {
  uint64_t busAddress;
  uint32_t length;
  int fd;
  uint64_t fileOffset;
};

// The machine behind the video port: PCI buses, I/O ports and bus memory. The simulated board
// installs one.
class Hardware {
 public:
  virtual ~Hardware() = default;
  // Number of PCI buses the system scans.
  virtual uint32_t BusCount() const = 0;
  // The system's own configuration access (what the bus-data services see); bytes moved.
  virtual uint32_t SystemConfigRead(uint32_t bus, uint32_t slot, uint32_t offset, void* buffer,
                                    uint32_t length) = 0;
  virtual uint32_t SystemConfigWrite(uint32_t bus, uint32_t slot, uint32_t offset, const void* buffer,
                                     uint32_t length) = 0;
  // Accesses of 1, 2 or 4 bytes.
  virtual uint32_t PortRead(uint32_t port, uint32_t width) = 0;
  virtual void PortWrite(uint32_t port, uint32_t width, uint32_t value) = 0;
  virtual uint32_t MemoryRead(uint64_t address, uint32_t width) = 0;
  virtual void MemoryWrite(uint64_t address, uint32_t width, uint32_t value) = 0;
  // The parts of [address, address + length) held in host memory: mapped into a process they
  // are real memory there. Other bus memory is reached only through the register services.
  virtual std::vector<HostBackedRange> HostBackedMemory(uint64_t /*address*/, uint64_t /*length*/) {
    return {};
  }
};

PLATFORM_EXPORT void InstallHardware(Hardware* hardware);
PLATFORM_EXPORT Hardware* InstalledHardware();

// Unloads the miniport and forgets every adapter, device, mapping, claim, logged error,
// violation and fault rule, and the kernel's processes and memory, as a fresh boot would.
PLATFORM_EXPORT void Reset();

// --- Boot settings (defaults: the system's record length and the driver's interface type).

PLATFORM_EXPORT void SetConfigInfoLength(ULONG length);
PLATFORM_EXPORT void SetInterfaceTypeOverride(INTERFACE_TYPE type);
// The number k of the "\\.\Display<k>" name that the next adapter found gets (default 1).
PLATFORM_EXPORT void SetDisplayNumber(int number);
// The type VideoPortSetRegistryParameters stores 4-byte values with (REG_BINARY by default).
PLATFORM_EXPORT void SetFourByteValueType(DWORD type);

// --- Fault injection.

enum class Service : uint8_t {
  GetAccessRanges,
  VerifyAccessRanges,
  GetDeviceBase,
  GetBusData,
  SetBusData,
  SetRegistryParameters,
  MapMemory,
};

struct ServiceCall {
  Service service;
  uint64_t address;  // range start, device base address
  uint32_t length;   // bytes mapped or transferred, ranges verified
  uint32_t slot;     // bus data, access ranges (device id)
  uint32_t offset;   // bus data
  bool inIoSpace;
  uint32_t requestedResources;  // access ranges
};

// Every later call for which the rule answers true fails as the service fails.
PLATFORM_EXPORT void InjectFault(std::function<bool(const ServiceCall&)> rule);

// A range owned by another driver; a claim that overlaps it fails unless both are shareable.
PLATFORM_EXPORT void AddForeignClaim(const VIDEO_ACCESS_RANGE& range);

// --- What crossed.

struct LoggedError {
  PVOID extension;
  bool withPacket;
  VP_STATUS errorCode;
  ULONG uniqueId;
};

struct Mapping {
  PVOID extension;
  uint32_t base;
  uint32_t length;
  uint64_t busAddress;
  bool inIoSpace;
  bool live;
};

struct Adapter {
  PVOID extension;          // zero-filled, HwDeviceExtensionSize bytes
  ULONG extensionSize;
  ULONG bus;
  VP_STATUS findStatus;     // what FindAdapter returned
  VIDEO_PORT_CONFIG_INFO configInfo;  // as FindAdapter left it
  UCHAR again;
  std::vector<VIDEO_ACCESS_RANGE> claims;  // the adapter's current claimed set
  std::string deviceName;   // "\\.\Display<k>" when FindAdapter succeeded
};

struct Violation {
  std::string what;
  uint32_t address;
};

PLATFORM_EXPORT std::span<const LoggedError> ErrorLog();
// Every adapter FindAdapter was called for, in call order.
PLATFORM_EXPORT std::vector<Adapter> Adapters();
// The adapter FindAdapter accepted.
PLATFORM_EXPORT std::optional<Adapter> StartedAdapter();
PLATFORM_EXPORT std::vector<Mapping> Mappings();
PLATFORM_EXPORT std::vector<Mapping> LiveMappings(PVOID extension);
PLATFORM_EXPORT std::span<const Violation> Violations();
// Calls of each service so far (fault injection counts them too).
PLATFORM_EXPORT uint32_t CallCount(Service service);

// --- Loading a miniport as the system does.

// Opens the module, calls its DriverEntry with a fresh driver object and the registry path
// "\Registry\Machine\System\CurrentControlSet\Services\<service>", and returns its status. The
// module stays loaded until UnloadMiniport.
PLATFORM_EXPORT NTSTATUS LoadMiniport(const char* modulePath, const char* serviceName);
// Calls the driver's unload routine, if it set one, and closes the module.
PLATFORM_EXPORT void UnloadMiniport();
PLATFORM_EXPORT const DRIVER_OBJECT* LoadedDriverObject();
// The registry key (below HKEY_LOCAL_MACHINE) of device `number` of the driver being started.
PLATFORM_EXPORT std::string DeviceKey(const std::string& serviceName, ULONG number);

// --- Requests.

struct RequestResult {
  VP_STATUS status;
  ULONG information;  // bytes returned (copied out up to the output buffer's size)
};

// The display driver's path: a kernel-mode request to the device of that name, made in the
// current process (platform::kernel::CurrentProcess), as a display driver's calls come in the
// context of the process that drew.
PLATFORM_EXPORT RequestResult KernelRequest(const std::string& deviceName, ULONG ioControlCode,
                                            const void* input, ULONG inputLength, void* output,
                                            ULONG outputLength);

// A process's path (the current process): open the device by name (fails, returning 0, when no such device exists or
// when it is exclusive and already open), send user-mode requests, close.
PLATFORM_EXPORT uint32_t OpenDevice(const std::string& deviceName);
PLATFORM_EXPORT RequestResult UserRequest(uint32_t handle, ULONG ioControlCode, const void* input,
                                          ULONG inputLength, void* output, ULONG outputLength);
PLATFORM_EXPORT bool CloseDevice(uint32_t handle);

// The system resetting the display: the device's HwResetHw with 80 columns and 50 rows.
PLATFORM_EXPORT BOOLEAN ResetDeviceHardware(const std::string& deviceName);

}  // namespace platform::videoport
