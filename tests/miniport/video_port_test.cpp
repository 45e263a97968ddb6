// The video port stand-in with a miniport of the test's own: the adapter search, the request
// path with its caller modes, claims, mappings and the registry parameters.
#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>

#include "board/miniport_board.h"
#include "support/extension_fixture.h"
#include "support/harness.h"
#include "video_port.h"

namespace {

namespace vp = platform::videoport;

// What the test miniport saw and answers.
struct Probe {
  std::vector<ULONG> buses;
  std::vector<bool> zeroed;
  std::vector<ULONG> lengths;
  ULONG acceptBus = 0xFFFFFFFF;  // FindAdapter succeeds on this bus only
  PVOID extension = nullptr;
  KPROCESSOR_MODE lastMode = KernelMode;
  std::vector<uint8_t> lastInput;
};
// The miniport callbacks are plain functions that get no pointer to the test, so they report
// through this global. SetUp replaces it whole, which keeps one test's records out of the next.
Probe g_probe;

constexpr ULONG kExtensionSize = 300;

// Runs once for each bus the port tries. Every call is recorded, refused ones too, and
// ERROR_DEV_NOT_EXIST is what sends the search on to the next bus.
VP_STATUS APIENTRY TestFindAdapter(PVOID ext, PVOID, char16_t*, VIDEO_PORT_CONFIG_INFO* info,
                                   UCHAR* again) {
  const auto* bytes = static_cast<const uint8_t*>(ext);
  // This has to look at the extension before the memset below dirties it.
  g_probe.zeroed.push_back(std::all_of(bytes, bytes + kExtensionSize, [](uint8_t b) { return b == 0; }));
  g_probe.buses.push_back(info->SystemIoBusNumber);
  g_probe.lengths.push_back(info->Length);
  std::memset(ext, 0xAB, kExtensionSize);  // the next call must get a clean one again
  *again = FALSE;
  if (info->SystemIoBusNumber != g_probe.acceptBus) return ERROR_DEV_NOT_EXIST;
  g_probe.extension = ext;
  return NO_ERROR;
}

// Echoes the input word into the output, reports the caller's mode, returns `Information` as the
// first input word asks.
BOOLEAN APIENTRY TestStartIo(PVOID, VIDEO_REQUEST_PACKET* rp) {
  g_probe.lastMode = VideoPortGetRequestorMode(rp);
  const auto* in = static_cast<const uint8_t*>(rp->InputBuffer);
  g_probe.lastInput.assign(in, in + rp->InputBufferLength);
  ULONG information = 0;
  // Input shorter than four bytes has no whole word to read, so `information` stays 0.
  if (rp->InputBufferLength >= 4) std::memcpy(&information, rp->InputBuffer, 4);
  // 0x1234 is the one control code that succeeds; the tests send another, such as 0x9999, to get a
  // failing request.
  rp->StatusBlock->Status = rp->IoControlCode == 0x1234 ? VP_STATUS{NO_ERROR} : VP_STATUS{ERROR_INVALID_PARAMETER};
  // The count is passed on without regard to the output buffer's size, so a test can ask for too
  // much and see how the port bounds it.
  rp->StatusBlock->Information = information;
  return TRUE;
}

struct Seen {
  int calls = 0;
  std::vector<uint8_t> data;
};

VP_STATUS APIENTRY RecordValue(PVOID, PVOID context, char16_t*, PVOID data, ULONG length) {
  auto* s = static_cast<Seen*>(context);
  ++s->calls;
  // The bytes are copied out, so the test can compare them after the registry call has returned.
  s->data.assign(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + length);
  // An arbitrary value that the test expects back from VideoPortGetRegistryParameters, which shows
  // that the callback's status is passed through.
  return 42;
}

class VideoPortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_probe = Probe{};
    // The port's old state is dropped before this test's machine is attached.
    vp::Reset();
    vp::InstallHardware(&machine_.host());
  }
  void TearDown() override {
    vp::Reset();
    // `machine_` dies with the fixture, so the port must not go on holding a pointer to its host.
    vp::InstallHardware(nullptr);
  }

  // Runs the whole adapter search with a miniport that accepts only `acceptBus`. A number the
  // machine has no bus for makes the search fail. No registry path is passed, so the parameters
  // land under the key "Device0".
  ULONG Initialize(ULONG acceptBus) {
    g_probe.acceptBus = acceptBus;
    VIDEO_HW_INITIALIZATION_DATA data{};
    data.HwInitDataSize = sizeof data;
    data.AdapterInterfaceType = PCIBus;
    data.HwFindAdapter = TestFindAdapter;
    data.HwStartIO = TestStartIo;
    data.HwDeviceExtensionSize = kExtensionSize;
    return VideoPortInitialize(&driver_, nullptr, &data, nullptr);
  }

  miniport_test::RegistryFile registry_;
  board::MiniportMachine machine_{*board::FindMiniportBoardPreset("bus1")};  // two buses
  DRIVER_OBJECT driver_{};
};

TEST_F(VideoPortTest, SearchesBusByBusWithAZeroedExtensionAndTheSystemsRecord) {
  EXPECT_EQ(Initialize(1), static_cast<ULONG>(STATUS_SUCCESS));
  // Bus 0 is refused and bus 1 accepted, so both appear, in that order.
  EXPECT_EQ(g_probe.buses, (std::vector<ULONG>{0, 1}));
  // The second `true` is the telling one: the call for bus 0 left the extension full of 0xAB, so
  // the port must have zeroed it again.
  EXPECT_EQ(g_probe.zeroed, (std::vector<bool>{true, true}));
  EXPECT_EQ(g_probe.lengths, (std::vector<ULONG>{72, 72}));
  ASSERT_NE(driver_.DeviceObject, nullptr);
  EXPECT_EQ(driver_.DeviceObject->Flags & DO_EXCLUSIVE, DO_EXCLUSIVE);
  const auto started = vp::StartedAdapter();
  ASSERT_TRUE(started);
  EXPECT_EQ(started->bus, 1u);
  EXPECT_EQ(started->deviceName, "\\\\.\\Display1");
  EXPECT_TRUE(platform::registry::KeyExists("Device0"));  // no driver path: the key is its own
}

TEST_F(VideoPortTest, NoAdapterAndABadInitialisationRecordAreRefused) {
  // The machine has only buses 0 and 1, so every call to TestFindAdapter declines.
  EXPECT_EQ(Initialize(7), static_cast<ULONG>(STATUS_NO_SUCH_DEVICE));
  EXPECT_EQ(driver_.DeviceObject, nullptr);
  EXPECT_FALSE(vp::StartedAdapter());

  VIDEO_HW_INITIALIZATION_DATA data{};
  // Initialize puts `sizeof data` here. The wrong size gets a status of its own, distinct from a
  // search that finds nothing.
  data.HwInitDataSize = 36;
  data.HwFindAdapter = TestFindAdapter;
  EXPECT_EQ(VideoPortInitialize(&driver_, nullptr, &data, nullptr),
            static_cast<ULONG>(STATUS_REVISION_MISMATCH));
}

TEST_F(VideoPortTest, RequestsCarryTheirCallersModeInOneSharedBuffer) {
  ASSERT_EQ(Initialize(0), static_cast<ULONG>(STATUS_SUCCESS));
  // The first word is the byte count TestStartIo returns as Information, here the size of both
  // words; the second is a marker to look for in the output.
  const uint32_t in[2] = {8, 0x55};
  uint32_t out[4] = {};
  // The device name is spelled in capitals here and as "Display1" elsewhere, so the lookup must
  // ignore case.
  auto r = vp::KernelRequest("\\\\.\\DISPLAY1", 0x1234, in, sizeof in, out, sizeof out);
  EXPECT_EQ(r.status, NO_ERROR);
  EXPECT_EQ(r.information, 8u);
  EXPECT_EQ(g_probe.lastMode, KernelMode);
  // The output is the system buffer the input was copied into.
  EXPECT_EQ(out[0], 8u);
  // TestStartIo never writes to the output buffer, so the marker can only arrive because input and
  // output share one buffer and Information covers 8 bytes of it.
  EXPECT_EQ(out[1], 0x55u);

  const uint32_t handle = vp::OpenDevice("\\\\.\\Display1");
  ASSERT_NE(handle, 0u);
  r = vp::UserRequest(handle, 0x9999, in, sizeof in, out, sizeof out);
  EXPECT_EQ(r.status, static_cast<VP_STATUS>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(g_probe.lastMode, UserMode);
  // A request that the miniport itself fails is an ordinary outcome and is not recorded as a
  // violation.
  EXPECT_TRUE(vp::Violations().empty());

  // A packet the video port did not issue counts as a user's.
  VIDEO_REQUEST_PACKET forged{};
  EXPECT_EQ(VideoPortGetRequestorMode(&forged), UserMode);
  EXPECT_EQ(VideoPortGetRequestorMode(nullptr), UserMode);
}

TEST_F(VideoPortTest, ReturnedBytesAreBoundedByTheOutputBuffer) {
  ASSERT_EQ(Initialize(0), static_cast<ULONG>(STATUS_SUCCESS));
  const uint32_t in[1] = {64};  // asks for more than the caller's buffer holds
  // Only the first word is offered to the request, with a length of 4. The second is a guard that
  // shows any write past that length.
  uint32_t out[2] = {0xEEEEEEEE, 0xEEEEEEEE};
  const auto r = vp::KernelRequest("\\\\.\\Display1", 0x1234, in, sizeof in, out, 4);
  // The 64 bytes asked for are cut to the 4 that fit, and the cut is recorded as the single
  // violation below.
  EXPECT_EQ(r.information, 4u);
  EXPECT_EQ(out[1], 0xEEEEEEEEu);
  ASSERT_EQ(vp::Violations().size(), 1u);
}

TEST_F(VideoPortTest, AnExclusiveDeviceTakesOneHandleAtATime) {
  ASSERT_EQ(Initialize(0), static_cast<ULONG>(STATUS_SUCCESS));
  EXPECT_EQ(vp::OpenDevice("\\\\.\\Display2"), 0u);
  const uint32_t first = vp::OpenDevice("\\\\.\\Display1");
  ASSERT_NE(first, 0u);
  EXPECT_EQ(vp::OpenDevice("\\\\.\\Display1"), 0u);
  // The flag is cleared while the first handle is still open, so the next open succeeds only if
  // the port reads the flag at each open.
  driver_.DeviceObject->Flags &= ~DO_EXCLUSIVE;
  const uint32_t second = vp::OpenDevice("\\\\.\\Display1");
  EXPECT_NE(second, 0u);
  EXPECT_TRUE(vp::CloseDevice(first));
  EXPECT_FALSE(vp::CloseDevice(first));
  // The second handle is still open, so the refusal depends on the handle passed and not on
  // whether the device is open at all.
  EXPECT_EQ(vp::UserRequest(first, 0x1234, nullptr, 0, nullptr, 0).status,
            static_cast<VP_STATUS>(ERROR_INVALID_HANDLE));
}

TEST_F(VideoPortTest, ClaimsConflictWithForeignOwnersAndAFailedClaimLeavesNone) {
  ASSERT_EQ(Initialize(0), static_cast<ULONG>(STATUS_SUCCESS));
  PVOID ext = g_probe.extension;
  // Takes ports 0xCF8 to 0xCFB.
  vp::AddForeignClaim({{0xCF8}, 4, 1, 1, 0});  // not shareable
  // The second range covers ports 0xCFC to 0xCFF. It touches the foreign claim without overlapping
  // it, so both ranges are granted.
  VIDEO_ACCESS_RANGE board[2] = {{{0x80000000}, 0x4000000, 0, 1, 1}, {{0xCFC}, 4, 1, 1, 1}};
  EXPECT_EQ(VideoPortVerifyAccessRanges(ext, 2, board), NO_ERROR);
  EXPECT_EQ(vp::StartedAdapter()->claims.size(), 2u);

  // Ports 0xCF8 to 0xCFF overlap the foreign four. This range is marked shareable, but the other
  // owner's is not, and that is enough for a conflict.
  VIDEO_ACCESS_RANGE ports{{0xCF8}, 8, 1, 1, 1};
  EXPECT_EQ(VideoPortVerifyAccessRanges(ext, 1, &ports), static_cast<VP_STATUS>(ERROR_INVALID_PARAMETER));
  // The failed call also drops the two claims granted before it, so a miniport cannot count on its
  // earlier ranges after a refusal.
  EXPECT_TRUE(vp::StartedAdapter()->claims.empty());

  VIDEO_ACCESS_RANGE memoryAtPortNumbers{{0xCF8}, 8, 0, 1, 0};  // another space
  EXPECT_EQ(VideoPortVerifyAccessRanges(ext, 1, &memoryAtPortNumbers), NO_ERROR);
  // An empty list succeeds and releases what the adapter held, here the memory range claimed just
  // above.
  EXPECT_EQ(VideoPortVerifyAccessRanges(ext, 0, nullptr), NO_ERROR);
  EXPECT_TRUE(vp::StartedAdapter()->claims.empty());
}

TEST_F(VideoPortTest, MappingsRouteAccessesAndAFreedOneIsCaught) {
  ASSERT_EQ(Initialize(0), static_cast<ULONG>(STATUS_SUCCESS));
  PVOID ext = g_probe.extension;
  auto* io = static_cast<PUCHAR>(VideoPortGetDeviceBase(ext, {0}, 0xD000, TRUE));
  ASSERT_NE(io, nullptr);
  ASSERT_EQ(vp::LiveMappings(ext).size(), 1u);

  // Entries logged during the adapter's start would shift the indexes and counts checked below.
  machine_.host().ClearLog();
  VideoPortWritePortUchar(io + 0xCFA, 3);  // the forward register of mechanism 2
  EXPECT_EQ(machine_.host().ForwardRegister(), 3);
  EXPECT_EQ(VideoPortReadPortUchar(io + 0xCFA), 3);
  ASSERT_EQ(machine_.host().Log().size(), 2u);
  EXPECT_EQ(machine_.host().Log()[0].address, 0xCFAu);

  VideoPortReadRegisterUlong(reinterpret_cast<PULONG>(io + 0x10));  // memory access, I/O mapping
  // The read starts inside the mapping, but its four bytes run to 0xD002 and the mapping ends at
  // 0xD000.
  VideoPortReadPortUlong(reinterpret_cast<PULONG>(io + 0xCFFE));    // past the end
  EXPECT_EQ(vp::Violations().size(), 2u);

  VideoPortFreeDeviceBase(ext, io);
  EXPECT_TRUE(vp::LiveMappings(ext).empty());
  const size_t logged = machine_.host().Log().size();
  // A read through the freed mapping gives all ones instead of the 3 that the register still
  // holds.
  EXPECT_EQ(VideoPortReadPortUchar(io + 0xCFA), 0xFF);
  VideoPortWritePortUchar(io + 0xCFA, 5);
  EXPECT_EQ(machine_.host().Log().size(), logged);  // nothing reached the hardware
  EXPECT_EQ(machine_.host().ForwardRegister(), 3);
  // Two violations came from the bad accesses before the free, and the read and the write after it
  // add one each. Index 2 is therefore the read.
  ASSERT_EQ(vp::Violations().size(), 4u);
  EXPECT_EQ(vp::Violations()[2].what, "access through a freed mapping");
  VideoPortFreeDeviceBase(ext, io);  // a second free
  EXPECT_EQ(vp::Violations().size(), 5u);
}

TEST_F(VideoPortTest, RegistryParametersPassTheStoredBytes) {
  ASSERT_EQ(Initialize(0), static_cast<ULONG>(STATUS_SUCCESS));
  PVOID ext = g_probe.extension;
  const uint8_t five[5] = {1, 2, 3, 4, 5};
  EXPECT_EQ(VideoPortSetRegistryParameters(ext, const_cast<char16_t*>(u"Five"), const_cast<uint8_t*>(five), 5),
            NO_ERROR);
  ULONG word = 7;
  EXPECT_EQ(VideoPortSetRegistryParameters(ext, const_cast<char16_t*>(u"Word"), &word, 4), NO_ERROR);
  // A four-byte value is stored as REG_BINARY until SetFourByteValueType changes that; setting it
  // again then replaces the stored type as well.
  EXPECT_EQ(platform::registry::GetValue("Device0", "Word")->type, static_cast<DWORD>(REG_BINARY));
  vp::SetFourByteValueType(REG_DWORD);
  EXPECT_EQ(VideoPortSetRegistryParameters(ext, const_cast<char16_t*>(u"Word"), &word, 4), NO_ERROR);
  EXPECT_EQ(platform::registry::GetValue("Device0", "word")->type, static_cast<DWORD>(REG_DWORD));

  Seen seen;
  const PMINIPORT_GET_REGISTRY_ROUTINE callback = RecordValue;
  // The value was stored as "Five", so names are matched without regard to case.
  EXPECT_EQ(VideoPortGetRegistryParameters(ext, const_cast<char16_t*>(u"FIVE"), FALSE, callback, &seen), 42);
  EXPECT_EQ(seen.data, std::vector<uint8_t>(five, five + 5));
  EXPECT_EQ(VideoPortGetRegistryParameters(ext, const_cast<char16_t*>(u"Absent"), FALSE, callback, &seen),
            static_cast<VP_STATUS>(ERROR_INVALID_PARAMETER));
  // The count is still 1 from the value that was found: a missing value is reported by status
  // alone, without running the callback.
  EXPECT_EQ(seen.calls, 1);
}

TEST_F(VideoPortTest, DelaysAndTheCounterUseSimulatedTime) {
  platform::kernel::ResetSimulatedTime();
  // A positive interval means an absolute time in the kernel's convention. Here it returns at once
  // and leaves the simulated clock at 0.
  LARGE_INTEGER past{1'000'000};
  EXPECT_EQ(KeDelayExecutionThread(KernelMode, FALSE, &past), STATUS_SUCCESS);
  EXPECT_EQ(platform::kernel::SimulatedTime(), 0);
  // A negative interval is relative, in units of 100 ns, so this waits 50 microseconds.
  LARGE_INTEGER relative{-500};
  KeDelayExecutionThread(KernelMode, FALSE, &relative);
  VideoPortStallExecution(3);
  LARGE_INTEGER frequency{};
  // The delay gives 500 units and the stall of 3 microseconds another 30, which makes 530.
  EXPECT_EQ(KeQueryPerformanceCounter(&frequency).QuadPart, 530);
  EXPECT_EQ(frequency.QuadPart, platform::kernel::kPerformanceFrequency);
  // Both KeDelayExecutionThread calls count, even the one that did not wait; the stall does not.
  EXPECT_EQ(platform::kernel::DelayCallCount(), 2u);
}

}  // namespace

namespace {

struct Search {
  VP_STATUS status;
  VIDEO_ACCESS_RANGE range;
  ULONG slot;
};

// Asks for a single range of one vendor and device. Without a request the resource count is 0 as
// well, so the search can only report a BAR that already has an address.
Search FindDevice(PVOID ext, USHORT device, IO_RESOURCE_DESCRIPTOR* request) {
  USHORT vendor = 0x10BA;
  Search s{0, {}, 0};
  s.status = VideoPortGetAccessRanges(ext, request ? 1 : 0, request, 1, &s.range, &vendor, &device, &s.slot);
  return s;
}

// Length and alignment are both 0x8000000, so the candidate bases are its multiples, from
// 0x8000000 up to the 32-bit limit.
IO_RESOURCE_DESCRIPTOR BoardRequest() {
  IO_RESOURCE_DESCRIPTOR request{};
  request.Type = CmResourceTypeMemory;
  request.Length = request.Alignment = 0x8000000;
  request.MinimumAddress.QuadPart = 0x8000000;
  request.MaximumAddress.QuadPart = 0xFFFFFFFF;
  return request;
}

TEST(AccessRangesTest, TheSearchSeesOnlyTheFunctionsTheSystemDoes) {
  miniport_test::ExtensionFixture hidden("pemto1_12chip");
  const Search bridge = FindDevice(hidden.ext(), 0x0301, nullptr);
  EXPECT_EQ(bridge.status, NO_ERROR);
  EXPECT_EQ(bridge.slot, PciSlot(5, 0));
  EXPECT_EQ(bridge.range.RangeStart.QuadPart, 0x80000000);
  EXPECT_EQ(bridge.range.RangeLength, 0x8000000u);
  // The chip is function 4 of the same slot, as the second fixture shows, and stays unseen while
  // the bridge is found at function 0.
  EXPECT_EQ(FindDevice(hidden.ext(), 0x0300, nullptr).status, static_cast<VP_STATUS>(ERROR_DEV_NOT_EXIST));

  // Declaring several functions shows the chip behind the bridge; its BAR is not placed yet.
  miniport_test::ExtensionFixture visible("chip_visible");
  IO_RESOURCE_DESCRIPTOR request = BoardRequest();
  const Search chip = FindDevice(visible.ext(), 0x0300, &request);
  EXPECT_EQ(chip.status, NO_ERROR);
  EXPECT_EQ(chip.slot, PciSlot(5, 4));
}

TEST(AccessRangesTest, AnUnplacedBarNeedsAResourceRequest) {
  miniport_test::ExtensionFixture f("bar_unassigned");
  // The claim is only 0x1000 bytes long, but it spoils the whole candidate at 0x8000000, so the
  // range moves to the next multiple, 0x10000000.
  vp::AddForeignClaim({{0x8000000}, 0x1000, 0, 1, 0});  // the first aligned slot is taken
  EXPECT_NE(FindDevice(f.ext(), 0x0301, nullptr).status, NO_ERROR);
  IO_RESOURCE_DESCRIPTOR request = BoardRequest();
  const Search placed = FindDevice(f.ext(), 0x0301, &request);
  ASSERT_EQ(placed.status, NO_ERROR);
  EXPECT_EQ(placed.range.RangeStart.QuadPart, 0x10000000);
  // The address must be programmed into the bridge's BAR, not merely reported to the caller.
  EXPECT_EQ(f.machine().board()->Bridge().Bar0Base(), 0x10000000u);
  // Once placed, the plain search finds it.
  EXPECT_EQ(FindDevice(f.ext(), 0x0301, nullptr).status, NO_ERROR);
}

}  // namespace

namespace {

TEST(RegisterAccessTest, ABufferWriteFillsConsecutiveRegisters) {
  miniport_test::ExtensionFixture f("pemto1_12chip");
  auto* window = static_cast<PUCHAR>(VideoPortGetDeviceBase(f.ext(), {0x80000000}, 0x4000000, 0));
  ASSERT_NE(window, nullptr);
  ULONG words[3] = {0x11, 0x22, 0x33};
  // The count is in ULONGs, not bytes: three words land at 0x20, 0x24 and 0x28.
  VideoPortWriteRegisterBufferUlong(reinterpret_cast<PULONG>(window + 0x20), words, 3);
  const board::MiniportBoard& b = *f.machine().board();
  EXPECT_EQ(b.Peek(0x20), 0x11u);
  EXPECT_EQ(b.Peek(0x24), 0x22u);
  EXPECT_EQ(b.Peek(0x28), 0x33u);
  // Offset 0x26 is the upper half of the word 0x22 stored at 0x24, hence 0.
  EXPECT_EQ(VideoPortReadRegisterUshort(reinterpret_cast<PUSHORT>(window + 0x26)), 0);
  // A byte write must leave its neighbours alone: at 0x25 it replaces bits 8 to 15 of the word at
  // 0x24, turning 0x22 into 0xAB22.
  VideoPortWriteRegisterUchar(window + 0x25, 0xAB);
  EXPECT_EQ(b.Peek(0x24), 0xAB22u);
  EXPECT_TRUE(vp::Violations().empty());
}

}  // namespace
