// PCI configuration through the I/O ports: both mechanisms reach the function they name, serve
// only what lies inside one device's configuration space, leave the host's registers as they
// found them, and the first one that reads the bridge back is chosen.
#include <gtest/gtest.h>

#include "support/extension_fixture.h"

namespace {

using board::BusAccess;
using board::BusAccessKind;
using board::PciMechanisms;
using miniport_test::ExtensionFixture;

// One access mechanism as the tests see it: a read and a write routine that belong together, and
// the host to run them on.
struct Mechanism {
  const char* name;
  const char* preset;  // a host with this mechanism only
  PVIDEO_BUS_DATA_ROUTINE read;
  PVIDEO_BUS_DATA_ROUTINE write;
};

void PrintTo(const Mechanism& m, std::ostream* os) { *os << m.name; }

// The last two rows run each mechanism again on a host that answers to both, where the other one
// being present must make no difference.
const Mechanism kMechanisms[] = {
    {"mechanism1", "host_mech1", ReadConfigMech1, WriteConfigMech1},
    {"mechanism2", "host_mech2", ReadConfigMech2, WriteConfigMech2},
    {"mechanism1_both", "pemto1_12chip", ReadConfigMech1, WriteConfigMech1},
    {"mechanism2_both", "pemto1_12chip", ReadConfigMech2, WriteConfigMech2},
};

// Runs every test once for each mechanism, against the board in slot 5. Only the ports are mapped,
// since configuration access needs no window.
class ConfigMechanismTest : public ::testing::TestWithParam<Mechanism> {
 protected:
  void SetUp() override {
    f_.MapPorts();
    f_.ext()->slotNumber = PciSlot(5, 0);
    f_.host().ClearLog();
  }
  // Calls the case's routine directly instead of the one installed in the extension, so the result
  // does not depend on which mechanism would be selected.
  ULONG Read(ULONG function, ULONG offset, void* buffer, ULONG length) {
    return GetParam().read(f_.ext(), PCIConfiguration, PciSlot(5, function), buffer, offset, length);
  }
  ULONG Write(ULONG function, ULONG offset, ULONG value, ULONG length) {
    return GetParam().write(f_.ext(), PCIConfiguration, PciSlot(5, function), &value, offset, length);
  }
  // The log holds the port accesses as well as the configuration cycles they cause. Keeping the
  // cycles alone lets one set of expectations serve both mechanisms, whose port sequences differ.
  std::vector<BusAccess> ConfigCycles() {
    std::vector<BusAccess> out;
    for (const BusAccess& a : f_.host().Log()) {
      if (a.kind == BusAccessKind::ConfigRead || a.kind == BusAccessKind::ConfigWrite) out.push_back(a);
    }
    return out;
  }
  ExtensionFixture f_{GetParam().preset};
};

TEST_P(ConfigMechanismTest, ReadsReachTheNamedFunction) {
  struct Case {
    ULONG function, offset, length, expected;
  };
  // The dword at offset 0 holds the device id above the vendor id: 0x030110BA is device 0x0301 of
  // vendor 0x10BA, and a two byte read of it gives 0x10BA.
  const Case cases[] = {
      {0, 0x00, 4, 0x030110BA},  // the bridge
      {3, 0x00, 4, 0x030210BA},  // the third function
      {4, 0x00, 4, 0x030010BA},  // the rendering chip
      {4, 0x08, 4, 0x03800001},  // its revision dword
      {4, 0x00, 2, 0x10BA},      // narrower reads give the low bytes
      {3, 0x04, 2, 0x0007},
      {0, 0x08, 1, 0x01},
  };
  for (const Case& c : cases) {
    f_.host().ClearLog();
    // Zeroed for each case, because a narrow read fills only the low bytes and the whole ULONG is
    // compared.
    ULONG value = 0;
    EXPECT_EQ(Read(c.function, c.offset, &value, c.length), c.length);
    EXPECT_EQ(value, c.expected) << "function " << c.function << " offset " << c.offset;
    const auto cycles = ConfigCycles();
    // Exactly one cycle of the width asked for: a read must not be split, nor widened and then
    // masked.
    ASSERT_EQ(cycles.size(), 1u);
    EXPECT_EQ(cycles[0].device, 5);
    EXPECT_EQ(cycles[0].function, c.function);
    EXPECT_EQ(cycles[0].address, c.offset);
    EXPECT_EQ(cycles[0].width, c.length);
  }
}

TEST_P(ConfigMechanismTest, WritesChangeOnlyTheNamedFunction) {
  board::MiniportBoard& b = *f_.machine().board();
  // Each write is checked on its target and on a neighbour at the same offset. Clearing function
  // 3's command must leave the bridge's at 2, and setting the bridge's byte at 0x40 must leave the
  // chip's at 0.
  EXPECT_EQ(Write(3, 0x04, 0x0000, 2), 2u);
  EXPECT_EQ(Write(0, 0x40, 0x01, 1), 1u);
  EXPECT_EQ(Write(4, 0x10, 0x80000000, 4), 4u);
  EXPECT_EQ(b.Third()->Command(), 0x0000);
  EXPECT_EQ(b.Bridge().Command(), 0x0002);
  EXPECT_EQ(b.Bridge().Read(0x40, 1), 1u);
  EXPECT_EQ(b.Chip()->Read(0x40, 1), 0u);
  EXPECT_EQ(b.Chip()->Bar0Base(), 0x80000000u);
  EXPECT_EQ(b.Bridge().Bar0Base(), 0x80000000u);
}

TEST_P(ConfigMechanismTest, TransfersOutsideOneConfigurationSpaceAreRefusedUntouched) {
  struct Case {
    ULONG device, offset, length;
  };
  // The last row is the one that overflows: 0xFFFFFFFC plus 4 is 0 in 32 bits, so a check on the
  // sum of offset and length alone would let it through.
  const Case refused[] = {
      {5, 0x02, 2},   // not a multiple of 4
      {5, 0x00, 3},   // no such width
      {5, 0x00, 0},
      {5, 0x100, 4},  // past the space: would spill into the function field
      {5, 0x1FC, 1},
      {5, 0xFFFFFFFC, 4},
  };
  for (const Case& c : refused) {
    ULONG value = 0x5A5A5A5A;
    EXPECT_EQ(GetParam().read(f_.ext(), PCIConfiguration, PciSlot(c.device, 0), &value, c.offset,
                              c.length),
              0u);
    // The pattern must survive: a refused read leaves the caller's buffer as it was, besides
    // returning 0 bytes.
    EXPECT_EQ(value, 0x5A5A5A5Au);
    EXPECT_EQ(GetParam().write(f_.ext(), PCIConfiguration, PciSlot(c.device, 0), &value, c.offset,
                               c.length),
              0u);
  }
  EXPECT_TRUE(f_.host().Log().empty()) << "a refused transfer touched a port";
  ULONG last = 0;
  // The upper edge: 0xFC plus 4 is 0x100, exactly the size of the space. It comes after the check
  // of the log because it does touch the ports.
  EXPECT_EQ(Read(0, 0xFC, &last, 4), 4u);  // the space's last dword is served
}

INSTANTIATE_TEST_SUITE_P(, ConfigMechanismTest, ::testing::ValuesIn(kMechanisms),
                         [](const auto& info) { return std::string(info.param.name); });

// The bus number is taken from the extension, the device and function from the slot argument.
TEST(ConfigMechanism1Test, LatchCarriesBusDeviceFunctionAndOffset) {
  ExtensionFixture f("bus1");
  f.MapPorts();
  f.ext()->busNumber = 1;
  ULONG value = 0;
  ASSERT_EQ(ReadConfigMech1(f.ext(), PCIConfiguration, PciSlot(12, 4), &value, 0x08, 4), 4u);
  // The parts add up to 0x80016408: the enable bit, bus 1 at bit 16, device 12 at bit 11, function
  // 4 at bit 8 and the offset. The register still holds them after the read.
  EXPECT_EQ(f.host().ConfigAddress(), 0x80000000u | 1 << 16 | 12 << 11 | 4 << 8 | 0x08);
  EXPECT_EQ(value, 0x03800001u);
  // Every width is moved at the data port itself.
  ULONG word = 0;
  ASSERT_EQ(ReadConfigMech1(f.ext(), PCIConfiguration, PciSlot(12, 3), &word, 0x04, 2), 2u);
  EXPECT_EQ(f.host().Log().back().kind, BusAccessKind::PortRead);
  EXPECT_EQ(f.host().Log().back().address, 0xCFCu);
}

// Mechanism 2 gives each device 256 ports from 0xC000 up, with the device number in bits 8 to 11.
// Device 5 is at 0xC500, and device 16 would need 0xD000, outside the range.
TEST(ConfigMechanism2Test, DevicesBeyondTheWindowAreRefused) {
  ExtensionFixture f("host_mech2");
  f.MapPorts();
  ULONG value = 0;
  EXPECT_EQ(ReadConfigMech2(f.ext(), PCIConfiguration, PciSlot(16, 0), &value, 0, 4), 0u);
  EXPECT_EQ(ReadConfigMech2(f.ext(), PCIConfiguration, PciSlot(31, 4), &value, 0, 4), 0u);
  EXPECT_TRUE(f.host().Log().empty());
  // Mechanism 1 reaches every device number.
  EXPECT_EQ(ReadConfigMech1(f.ext(), PCIConfiguration, PciSlot(31, 0), &value, 0, 4), 4u);
}

TEST(ConfigMechanism2Test, PortSequenceRestoresEnableAndSelectRegisters) {
  ExtensionFixture f("pemto1_12chip");
  f.MapPorts();
  f.ext()->busNumber = 0;
  // The enable register already names function 3 (with no key): the access must still reach
  // function 0, and both registers end as they were.
  f.host().SetEnableRegister(0x06);
  f.host().SetMechanismSelect(0x01);
  f.host().ClearLog();
  ULONG value = 0;
  ASSERT_EQ(ReadConfigMech2(f.ext(), PCIConfiguration, PciSlot(5, 0), &value, 0, 4), 4u);
  EXPECT_EQ(value, 0x030110BAu);
  EXPECT_EQ(f.host().EnableRegister(), 0x06);
  EXPECT_EQ(f.host().MechanismSelect(), 0x01);

  struct Port {
    BusAccessKind kind;
    uint32_t port, value;
  };
  // The select register is saved and cleared to choose mechanism 2, and bus 0 goes to 0xCFA. The
  // enable register is saved, then set to 0x80, a nonzero key with function 0. After the data read
  // the two saved values go back in reverse order, 0xCF8 before 0xCFB.
  const Port expected[] = {
      {BusAccessKind::PortRead, 0xCFB, 0x01},  {BusAccessKind::PortWrite, 0xCFB, 0x00},
      {BusAccessKind::PortWrite, 0xCFA, 0x00}, {BusAccessKind::PortRead, 0xCF8, 0x06},
      {BusAccessKind::PortWrite, 0xCF8, 0x80}, {BusAccessKind::PortRead, 0xC500, 0x030110BA},
      {BusAccessKind::PortWrite, 0xCF8, 0x06}, {BusAccessKind::PortWrite, 0xCFB, 0x01},
  };
  std::vector<BusAccess> ports;
  for (const BusAccess& a : f.host().Log()) {
    if (a.kind == BusAccessKind::PortRead || a.kind == BusAccessKind::PortWrite) ports.push_back(a);
  }
  // Stops the test on a different length, since the loop indexes both lists with the same counter.
  ASSERT_EQ(ports.size(), std::size(expected));
  for (size_t i = 0; i < ports.size(); ++i) {
    EXPECT_EQ(ports[i].kind, expected[i].kind) << i;
    EXPECT_EQ(ports[i].address, expected[i].port) << i;
    EXPECT_EQ(ports[i].value, expected[i].value) << i;
  }
}

// The host to probe, whether a mechanism is expected to be found, and the read routine that must
// be left in the extension afterwards.
struct Selection {
  const char* preset;
  BOOLEAN result;
  PVIDEO_BUS_DATA_ROUTINE installedRead;
};

void PrintTo(const Selection& s, std::ostream* os) { *os << s.preset; }

class SelectConfigAccessTest : public ::testing::TestWithParam<Selection> {};

TEST_P(SelectConfigAccessTest, FirstMechanismThatReadsTheBridgeBackStays) {
  ExtensionFixture f(GetParam().preset);
  f.MapPorts();
  DeviceExtension* ext = f.ext();
  // Filled in by hand because the board was not searched for here. The probe compares what it
  // reads with these ids, and the bridge reads back as 0x030110BA.
  ext->hasBridge = 1;
  ext->bridgeDeviceId = 0x0301;
  ext->bridgeVendorId = 0x10BA;
  EXPECT_EQ(SelectConfigAccess(ext), GetParam().result);
  EXPECT_EQ(ext->getConfigData, GetParam().installedRead);
}

// Mechanism 1 wins where both work. On host_no_mech the call fails, yet the routine tried last
// stays installed, so the result must be looked at and not the pointer.
INSTANTIATE_TEST_SUITE_P(, SelectConfigAccessTest,
                         ::testing::Values(Selection{"pemto1_12chip", TRUE, ReadConfigMech1},
                                           Selection{"host_mech1", TRUE, ReadConfigMech1},
                                           Selection{"host_mech2", TRUE, ReadConfigMech2},
                                           Selection{"host_no_mech", FALSE, ReadConfigMech2}),
                         [](const auto& info) { return std::string(info.param.preset); });

// With no bridge there is nothing to probe for: the video port's own routines are installed and no
// port is touched.
TEST(SelectConfigAccessWithoutBridgeTest, UsesTheVideoPortsRoutines) {
  ExtensionFixture f("chip_alone");
  EXPECT_TRUE(SelectConfigAccess(f.ext()));
  EXPECT_EQ(f.ext()->getConfigData, VideoPortGetBusData);
  EXPECT_EQ(f.ext()->setConfigData, VideoPortSetBusData);
  EXPECT_TRUE(f.host().Log().empty());
}

}  // namespace
