// FindAdapter's guards and the failures of the services it uses: each refusal returns its status
// with its event-log entry and leaves no claim and no mapping; the failures it survives are
// logged and leave the board served.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include "miniport/event_ids.h"
#include "miniport/registry_values.h"
#include "support/harness.h"

namespace {

using miniport_test::Boot;
namespace vp = platform::videoport;

// Keeps the log's order and repeats, so comparing the result with a one-element vector also proves
// that nothing else was logged.
std::vector<ULONG> LoggedIds() {
  std::vector<ULONG> ids;
  for (const vp::LoggedError& e : vp::ErrorLog()) ids.push_back(e.uniqueId);
  return ids;
}

// Walks every adapter entry, the refused ones included, because a claim or mapping left behind
// stays recorded under the adapter that made it.
void ExpectNothingKept() {
  for (const vp::Adapter& a : vp::Adapters()) {
    EXPECT_TRUE(a.claims.empty());
    EXPECT_TRUE(vp::LiveMappings(a.extension).empty());
  }
  EXPECT_TRUE(vp::Violations().empty());
}

// Faults, foreign claims and overrides act on the start, so each test sets them up before it calls
// Start().
class FindAdapterTest : public ::testing::Test {
 protected:
  // Boot::Start's own result is dropped in favour of the status FindAdapter returned on its last
  // call, which tells one refusal from another. At least one adapter entry must exist, since
  // back() on an empty list is undefined.
  VP_STATUS Start() {
    boot_.Start();
    return vp::Adapters().back().findStatus;
  }
  miniport_test::RegistryFile registry_;
  Boot boot_;
};

TEST_F(FindAdapterTest, AShortConfigurationRecordIsRefusedBeforeAnythingIsTouched) {
  vp::SetConfigInfoLength(71);
  EXPECT_EQ(Start(), static_cast<VP_STATUS>(ERROR_INVALID_PARAMETER));
  EXPECT_TRUE(LoggedIds().empty());
  // An empty host log shows that the length check comes before any hardware access, not merely
  // before the claim.
  EXPECT_TRUE(boot_.machine().host().Log().empty());
  ExpectNothingKept();
}

TEST_F(FindAdapterTest, AnotherBusTypeIsRefusedBeforeTheSearch) {
  // The refusal differs from that of a short record: ERROR_DEV_NOT_EXIST instead of
  // ERROR_INVALID_PARAMETER, again without an event.
  vp::SetInterfaceTypeOverride(Isa);
  EXPECT_EQ(Start(), static_cast<VP_STATUS>(ERROR_DEV_NOT_EXIST));
  EXPECT_TRUE(LoggedIds().empty());
  EXPECT_TRUE(boot_.machine().host().Log().empty());
}

TEST_F(FindAdapterTest, ARefusedBoardClaimReturnsItsStatus) {
  // A single 4 KB memory range that is not shareable is enough to make the claim for the whole
  // board fail.
  vp::AddForeignClaim({{0x80001000}, 0x1000, 0, 1, 0});
  EXPECT_EQ(Start(), static_cast<VP_STATUS>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(LoggedIds(), std::vector<ULONG>{EventClaimFailed});
  ExpectNothingKept();
}

TEST_F(FindAdapterTest, AWindowThatCannotBeMappedIsRefused) {
  // The length singles out the 64 MB window. Port mappings (0xD000) and the texture mapping
  // (0x5000000) do not match and go through as usual.
  vp::InjectFault([](const vp::ServiceCall& c) {
    return c.service == vp::Service::GetDeviceBase && c.length == 0x4000000;
  });
  EXPECT_EQ(Start(), static_cast<VP_STATUS>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(LoggedIds(), std::vector<ULONG>{EventWindowMapFailed});
  ExpectNothingKept();
}

// Every configuration access goes through the port mapping: a refused one fails the start at
// once, with no access through a null base. The ports are mapped for discovery, then again for
// the adapter's life on boards whose mechanism works through them.
class PortMappingTest : public FindAdapterTest, public ::testing::WithParamInterface<int> {};

TEST_P(PortMappingTest, ConfigurationPortsThatCannotBeMappedRefuseTheBoardAtOnce) {
  const int refused = GetParam();
  int portMappings = 0;
  // The count stands last in the && chain, so it advances only for port mappings of this length.
  // Only the mapping whose number equals refused fails; with refused = 2 the first succeeds and
  // discovery finishes.
  vp::InjectFault([&](const vp::ServiceCall& c) {
    return c.service == vp::Service::GetDeviceBase && c.inIoSpace && c.length == 0xD000 &&
           ++portMappings == refused;
  });
  const VP_STATUS status = Start();
  // If the board mapped its ports fewer times, the fault would never fire and the checks below
  // would be judging an undisturbed start.
  ASSERT_GE(portMappings, refused) << "the board maps its ports fewer times";
  // Discovery refuses the board; the adapter's own mapping refuses the start.
  const VP_STATUS expected = refused == 1 ? VP_STATUS{ERROR_DEV_NOT_EXIST}
                                          : VP_STATUS{ERROR_INVALID_PARAMETER};
  EXPECT_EQ(status, expected);
  EXPECT_EQ(LoggedIds(), std::vector<ULONG>{EventConfigPortMapFailed});
  ExpectNothingKept();
}

// 1 fails the mapping made for discovery, 2 the one the adapter keeps.
INSTANTIATE_TEST_SUITE_P(EachMapping, PortMappingTest, ::testing::Values(1, 2));

TEST_F(FindAdapterTest, AShortReadOfTheBridgeRevisionRefusesTheBoardUnlogged) {
  // Offset 8 of PCI configuration space holds the revision ID and class code. Discovery cannot
  // judge the board without them, so it passes over it as absent, without an event.
  vp::InjectFault([](const vp::ServiceCall& c) {
    return c.service == vp::Service::GetBusData && c.offset == 8;
  });
  EXPECT_EQ(Start(), static_cast<VP_STATUS>(ERROR_DEV_NOT_EXIST));
  EXPECT_TRUE(LoggedIds().empty());
  ExpectNothingKept();
}

TEST_F(FindAdapterTest, TextureMemoryThatCannotBeMappedSizesAsNone) {
  // 0x5000000 is the 64 MB window plus 16 MB of texture space, so the window's own mapping is
  // unaffected.
  vp::InjectFault([](const vp::ServiceCall& c) {
    return c.service == vp::Service::GetDeviceBase && c.length == 0x5000000;
  });
  EXPECT_EQ(Start(), NO_ERROR);
  EXPECT_EQ(LoggedIds(), std::vector<ULONG>{EventTextureMapFailed});
  EXPECT_EQ(miniport_test::DeviceDword(ValueTextureMemoryMegs), 0u);
  EXPECT_EQ(boot_.extension()->textureMemorySize, 0u);
  // With a texture size of zero the claim has nothing to grow by and stays at the window's 64 MB.
  EXPECT_EQ(vp::StartedAdapter()->claims[0].RangeLength, 0x4000000u);
}

// The ports stay mapped for the mechanism routines even without the claim, and nothing goes
// through a freed mapping.
TEST_F(FindAdapterTest, ConfigurationPortsClaimedByAnotherDriverAreNotFatal) {
  // The foreign claim covers I/O ports 0xCF8 to 0xCFF and is not shareable, so the driver's claim
  // for the same eight ports must fail.
  vp::AddForeignClaim({{0xCF8}, 8, 1, 1, 0});
  EXPECT_EQ(Start(), NO_ERROR);
  EXPECT_EQ(LoggedIds(), std::vector<ULONG>{EventConfigPortClaimFailed});
  const auto adapter = vp::StartedAdapter();
  ASSERT_EQ(adapter->claims.size(), 1u);
  EXPECT_EQ(adapter->claims[0].RangeInIoSpace, 0);
  // Two live mappings against one claim: the window and the ports are both still mapped.
  EXPECT_EQ(vp::LiveMappings(adapter->extension).size(), 2u);
  EXPECT_TRUE(vp::Violations().empty());
  EXPECT_FALSE(boot_.board().ChipAccessOpen());
  EXPECT_EQ(boot_.board().Bridge().Command(), boot_.board().variant().bridgeCommand);
}

TEST_F(FindAdapterTest, ARefusedGrownClaimFallsBackToTheWindowsClaim) {
  vp::InjectFault([](const vp::ServiceCall& c) {
    // The length matches the sum of the grown request: 64 MB of window, 16 MB of texture memory
    // and 8 ports, 0x5000008 in all. The earlier, smaller claim therefore passes.
    return c.service == vp::Service::VerifyAccessRanges && c.length == 0x4000000 + (16u << 20) + 8;
  });
  EXPECT_EQ(Start(), NO_ERROR);
  EXPECT_EQ(LoggedIds(), std::vector<ULONG>{EventClaimFailed});
  const auto claims = vp::StartedAdapter()->claims;
  ASSERT_EQ(claims.size(), 2u);
  EXPECT_EQ(claims[0].RangeLength, 0x4000000u);
  EXPECT_EQ(claims[1].RangeStart.QuadPart, 0xCF8);
}

TEST_F(FindAdapterTest, RegistryWritesThatFailDoNotRefuseTheBoard) {
  vp::InjectFault([](const vp::ServiceCall& c) { return c.service == vp::Service::SetRegistryParameters; });
  EXPECT_EQ(Start(), NO_ERROR);
  // The absent value proves that the fault took effect, so the successful start really happened
  // without registry writes.
  EXPECT_FALSE(miniport_test::DeviceValue(ValueChipType));
}

TEST(DriverEntryTest, RegistersTheMiniportAndOpensItsDeviceToMoreThanOneHandle) {
  miniport_test::RegistryFile registry;
  Boot boot;
  ASSERT_EQ(boot.Start(), STATUS_SUCCESS);
  const DRIVER_OBJECT* driver = vp::LoadedDriverObject();
  ASSERT_NE(driver->DeviceObject, nullptr);
  // DO_EXCLUSIVE would limit the device to one open handle; the two OpenDevice calls below depend
  // on it being clear.
  EXPECT_EQ(driver->DeviceObject->Flags & DO_EXCLUSIVE, 0u);
  EXPECT_NE(driver->DriverUnload, nullptr);

  const auto adapter = vp::StartedAdapter();
  EXPECT_EQ(adapter->extensionSize, sizeof(DeviceExtension));
  EXPECT_EQ(adapter->configInfo.AdapterInterfaceType, PCIBus);
  EXPECT_TRUE(platform::registry::KeyExists(miniport_test::DeviceKey()));
  const uint32_t first = vp::OpenDevice(adapter->deviceName);
  const uint32_t second = vp::OpenDevice(adapter->deviceName);
  EXPECT_NE(first, 0u);
  EXPECT_NE(second, 0u);
  EXPECT_TRUE(vp::ResetDeviceHardware(adapter->deviceName));
}

TEST(DriverEntryTest, WithoutAnAdapterLeavesTheDriverObjectAlone) {
  miniport_test::RegistryFile registry;
  Boot boot("no_board");
  EXPECT_EQ(boot.Start(), STATUS_NO_SUCH_DEVICE);
  EXPECT_EQ(vp::LoadedDriverObject()->DeviceObject, nullptr);
  EXPECT_EQ(vp::LoadedDriverObject()->DriverUnload, nullptr);
}

TEST(DriverEntryTest, TheModuleExportsOnlyDriverEntry) {
  // RTLD_NOW resolves every symbol at load, so an unresolved import fails here, and RTLD_LOCAL
  // keeps the module's symbols out of the lookups of others.
  void* module = dlopen(TARVEL_MINIPORT_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr) << dlerror();
  EXPECT_NE(dlsym(module, "DriverEntry"), nullptr);
  // A C++ function is exported under its mangled name, so looking for the plain names alone could
  // miss one. The last entry covers FindAdapter in that form.
  for (const char* hidden : {"FindAdapter", "StartIo", "LogError", "SetBridgeAccess", "ReadConfigMech1",
                             "_Z10FindAdapterPvS_PDsP22VIDEO_PORT_CONFIG_INFOPh"}) {
    EXPECT_EQ(dlsym(module, hidden), nullptr) << hidden;
  }
  dlclose(module);
}

}  // namespace
