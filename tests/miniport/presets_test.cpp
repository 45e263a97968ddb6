// Every board preset started as the system starts the miniport: found or refused as the board
// deserves, with the hardware description it publishes, the event-log entries of a refusal, the
// resources it keeps (none after a refusal), and the board left with bridge access closed.
#include <algorithm>

#include <gtest/gtest.h>

#include "miniport/event_ids.h"
#include "miniport/registry_values.h"
#include "support/harness.h"

namespace {

using board::BusAccessKind;
using miniport_test::Boot;
using miniport_test::DeviceDword;
using miniport_test::DeviceText;
using miniport_test::DeviceValue;
namespace vp = platform::videoport;

// A null text means that the value must be absent from the registry, not that it goes unchecked.
// For a refused board only the status, the events and the three texts are compared.
struct Expected {
  const char* preset;
  VP_STATUS status;          // of the last FindAdapter call
  std::vector<ULONG> events;
  ULONG dacKind = 0;         // the rest only for boards that are served
  ULONG chips = 0;
  ULONG frameBufferSize = 0;
  ULONG textureMegs = 0;
  const char16_t* chipType = nullptr;  // published even when a later step refuses the board
  const char16_t* dacType = nullptr;
  const char16_t* adapterString = nullptr;
  ULONG modeFlags = 0;
};

void PrintTo(const Expected& e, std::ostream* os) { *os << e.preset; }

constexpr VP_STATUS kFound = NO_ERROR;
constexpr VP_STATUS kRefused = ERROR_DEV_NOT_EXIST;
constexpr char16_t kRev0101[] = u"Brannoc DMA/Kavrix(rev 01/01) graphics";
constexpr char16_t kPemto1[] = u"IBM640 (Pemto)";
constexpr char16_t k12Chips[] = u"Morlac Kavrix 12 chip";
// Registry defaults: swap sync on; plus the RAMDAC class; 12-chip boards add their bit and the
// default mask's alpha and stencil planes.
constexpr ULONG kIbmFlags = 0x10004;
// 0x04 for the RAMDAC class and 0x010000 for swap sync, as on the smaller boards, plus 0x1A0000
// and 0x040000 that only 12 chips bring.
constexpr ULONG kIbm12ChipFlags = 0x1F0004;

// Frame buffer sizes follow the chip count at 1.25 MB each: 15 MB for 12 chips, 7.5 MB for 6 and 5
// MB for 4. Texture sizes are powers of two, so the 12 MB board counts as 8, and a 64 MB BAR
// leaves no room for any beyond the window. no_ramdac is refused only after its chip type was
// published.
const Expected kExpected[] = {
    {"pemto1_12chip", kFound, {}, 3, 12, 0xF00000, 16, kRev0101, kPemto1, k12Chips, kIbm12ChipFlags},
    {"pemto2_6chip", kFound, {}, 5, 6, 0x780000, 8, u"Brannoc DMA/Kavrix(rev 02/02) graphics",
     u"IBM640 (Pemto2)", u"Quorbin Kavrix 6 chip", kIbmFlags},
    {"pemto3_4chip", kFound, {}, 6, 4, 0x500000, 4, u"Brannoc DMA/Kavrix(rev 02/00) graphics",
     u"IBM640 (Pemto3)", u"Quorbin Kavrix 4 chip", kIbmFlags},
    {"ti3026", kFound, {}, 2, 12, 0xF00000, 2, kRev0101, u"Unknown Video Configuration", k12Chips,
     0x1F0002},
    {"ramconfig3", kFound, {}, 3, 12, 0xF00000, 1, kRev0101, kPemto1, k12Chips, kIbm12ChipFlags},
    {"texture_none", kFound, {}, 3, 12, 0xF00000, 0, kRev0101, kPemto1, k12Chips, kIbm12ChipFlags},
    {"texture_12mb", kFound, {}, 3, 12, 0xF00000, 8, kRev0101, kPemto1, k12Chips, kIbm12ChipFlags},
    {"bar_64mb", kFound, {}, 3, 12, 0xF00000, 0, kRev0101, kPemto1, k12Chips, kIbm12ChipFlags},
    {"bar_unassigned", kFound, {}, 3, 12, 0xF00000, 16, kRev0101, kPemto1, k12Chips, kIbm12ChipFlags},
    {"chip_visible", kFound, {}, 3, 12, 0xF00000, 16, kRev0101, kPemto1, k12Chips, kIbm12ChipFlags},
    {"bus1", kFound, {}, 3, 12, 0xF00000, 16, kRev0101, kPemto1, k12Chips, kIbm12ChipFlags},
    {"host_mech1", kFound, {}, 3, 12, 0xF00000, 16, kRev0101, kPemto1, k12Chips, kIbm12ChipFlags},
    {"host_mech2", kFound, {}, 3, 12, 0xF00000, 16, kRev0101, kPemto1, k12Chips, kIbm12ChipFlags},
    {"no_ramdac", kRefused, {}, 0, 0, 0, 0, kRev0101},
    {"chip_rev3", kRefused, {EventChipTypeRefused}},
    {"bridge_rev0", kRefused, {EventChipTypeRefused}},
    {"chip_alone", kRefused, {EventChipWithoutBridge}},
    {"no_board", kRefused, {}},
    {"bar_32mb", kRefused, {}},
    {"host_no_mech", kRefused, {EventNoConfigMechanism}},
};

// Each test starts the preset afresh. The parameter is already set when the fixture is built, so
// boot_ can take its preset in the initializer; the start's status is stored, not asserted,
// because many presets are meant to fail.
class PresetTest : public ::testing::TestWithParam<Expected> {
 protected:
  void SetUp() override {
    status_ = boot_.Start();
    adapters_ = vp::Adapters();
    ASSERT_FALSE(adapters_.empty());
  }
  bool Found() const { return GetParam().status == kFound; }

  miniport_test::RegistryFile registry_;
  Boot boot_{GetParam().preset};
  NTSTATUS status_ = 0;
  std::vector<vp::Adapter> adapters_;
};

TEST_P(PresetTest, IsFoundOrRefusedWithItsEvents) {
  // FindAdapter may run several times in one start, and the last call decides the outcome the
  // system reports.
  EXPECT_EQ(adapters_.back().findStatus, GetParam().status);
  EXPECT_EQ(status_, Found() ? STATUS_SUCCESS : STATUS_NO_SUCH_DEVICE);
  // Every event of a refusal carries ERROR_DEV_NOT_EXIST and no request packet, since it is logged
  // during the start and not while serving a request.
  std::vector<ULONG> ids;
  for (const vp::LoggedError& e : vp::ErrorLog()) {
    ids.push_back(e.uniqueId);
    EXPECT_EQ(e.errorCode, static_cast<VP_STATUS>(ERROR_DEV_NOT_EXIST));
    EXPECT_FALSE(e.withPacket);
  }
  EXPECT_EQ(ids, GetParam().events);
  EXPECT_TRUE(vp::Violations().empty());
}

TEST_P(PresetTest, PublishesTheHardwareDescription) {
  const Expected& e = GetParam();
  // The ASSERT inside returns from the lambda only, so one missing text does not keep the others
  // from being checked.
  auto expectText = [](const char16_t* name, const char16_t* text) {
    const auto v = DeviceValue(name);
    if (text == nullptr) {
      EXPECT_FALSE(v.has_value()) << "unexpected value";
      return;
    }
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(platform::registry::ValueText(*v), text);
    // The stored size counts the terminating null, at two bytes a character: "IBM640 (Pemto)" has
    // 14 characters and takes 30 bytes. The type is REG_BINARY although the content is text.
    EXPECT_EQ(v->data.size(), (std::char_traits<char16_t>::length(text) + 1) * 2);
    EXPECT_EQ(v->type, static_cast<DWORD>(REG_BINARY));
  };
  expectText(ValueChipType, e.chipType);
  expectText(ValueDacType, e.dacType);
  expectText(ValueAdapterString, e.adapterString);
  // A refused board must not leave memory sizes behind, even when its chip type was already
  // written.
  if (!Found()) {
    EXPECT_FALSE(DeviceValue(ValueMemorySize));
    EXPECT_FALSE(DeviceValue(ValueTextureMemoryMegs));
    return;
  }
  EXPECT_EQ(DeviceDword(ValueMemorySize), e.frameBufferSize);
  EXPECT_EQ(DeviceDword(ValueNum3DRamChips), e.chips);
  EXPECT_EQ(DeviceDword(ValueTextureMemoryMegs), e.textureMegs);

  const DeviceExtension* ext = boot_.extension();
  ASSERT_NE(ext, nullptr);
  EXPECT_EQ(ext->dacKind, e.dacKind);
  EXPECT_EQ(ext->ramChipCount, e.chips);
  EXPECT_EQ(ext->frameBufferSize, e.frameBufferSize);
  // The registry holds megabytes and the extension bytes, so 16 becomes 0x1000000.
  EXPECT_EQ(ext->textureMemorySize, e.textureMegs << 20);
  EXPECT_EQ(ext->modeFlags, e.modeFlags);
  EXPECT_EQ(ext->chipDeviceId << 16 | ext->chipVendorId, 0x030010BAu);
  EXPECT_EQ(ext->bridgeDeviceId << 16 | ext->bridgeVendorId, 0x030110BAu);
  // The fields hold the whole PCI dword at offset 8: the class code in the upper three bytes, the
  // revision in the lowest. Code that wants the revision has to mask the rest off.
  EXPECT_EQ(ext->chipRevision, 0x03800000u | boot_.board().variant().chipRevision);
  EXPECT_EQ(ext->bridgeRevision, 0x06800000u | boot_.board().variant().bridgeRevision);
  EXPECT_EQ(ext->windowLength, 0x4000000u);
}

TEST_P(PresetTest, KeepsOnlyWhatAServedBoardNeeds) {
  for (const vp::Adapter& a : adapters_) {
    // A served start can also have refused entries before the final one, and those must have let
    // go of everything too.
    if (a.findStatus == kFound) continue;
    EXPECT_TRUE(a.claims.empty()) << "a refused start kept a claim";
    EXPECT_TRUE(vp::LiveMappings(a.extension).empty()) << "a refused start kept a mapping";
  }
  // The driver's own DMA buffer, whose bus address the bridge keeps.
  const auto blocks = platform::kernel::ContiguousBlocks();
  if (!Found()) {
    EXPECT_TRUE(blocks.empty()) << "a refused start kept its DMA buffer";
    // Memory descriptor lists are counted separately from the blocks, as releasing the buffer
    // alone would still leave its list behind.
    EXPECT_EQ(platform::kernel::LiveMdlCount(), 0u);
    return;
  }
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0].size, 0x8000u);
  // The bus address at window offset 0x60, the extension's copy and the allocated block must
  // agree, or the board would transfer from memory the driver does not own.
  EXPECT_EQ(boot_.board().Peek(0x60), blocks[0].physicalAddress);
  EXPECT_EQ(boot_.extension()->driverDmaBuffer.busAddress, blocks[0].physicalAddress);
  const vp::Adapter& a = adapters_.back();
  const uint64_t window = boot_.board().WindowBusBase();
  ASSERT_EQ(a.claims.size(), 2u);
  EXPECT_EQ(a.claims[0].RangeStart.QuadPart, static_cast<int64_t>(window));
  // The memory claim grows by the texture memory found, to 0x5000000 for 16 MB, while the window
  // mapping checked below stays at 64 MB.
  EXPECT_EQ(a.claims[0].RangeLength, 0x4000000u + (GetParam().textureMegs << 20));
  EXPECT_EQ(a.claims[0].RangeInIoSpace, 0);
  EXPECT_EQ(a.claims[1].RangeStart.QuadPart, 0xCF8);
  EXPECT_EQ(a.claims[1].RangeLength, 8u);
  EXPECT_EQ(a.claims[1].RangeInIoSpace, 1);

  auto live = vp::LiveMappings(a.extension);
  // The order of live mappings is not relied on: sorting puts memory (0) before ports (1), so the
  // indexes below are fixed.
  std::sort(live.begin(), live.end(), [](const auto& x, const auto& y) { return x.inIoSpace < y.inIoSpace; });
  ASSERT_EQ(live.size(), 2u);
  EXPECT_EQ(live[0].busAddress, window);
  EXPECT_EQ(live[0].length, 0x4000000u);
  EXPECT_EQ(live[1].busAddress, 0u);
  // The mapping starts at port 0 and runs to 0xCFFF, so it takes in 0xCF8 to 0xCFF as well as
  // 0xC000 to 0xCFFF, the range of PCI configuration mechanism 2. Only the first eight of these
  // are claimed.
  EXPECT_EQ(live[1].length, 0xD000u);
  EXPECT_TRUE(live[1].inIoSpace);

  const VIDEO_PORT_CONFIG_INFO& info = a.configInfo;
  // The miniport asks for no emulator ranges, no DOS video memory and no saved hardware state, so
  // these fields must all remain zero.
  EXPECT_EQ(info.NumEmulatorAccessEntries, 0u);
  EXPECT_EQ(info.EmulatorAccessEntries, nullptr);
  EXPECT_EQ(info.EmulatorAccessEntriesContext, 0u);
  EXPECT_EQ(info.VdmPhysicalVideoMemoryAddress.QuadPart, 0);
  EXPECT_EQ(info.VdmPhysicalVideoMemoryLength, 0u);
  EXPECT_EQ(info.HardwareStateSize, 0u);
  EXPECT_EQ(a.again, FALSE);
  EXPECT_EQ(a.deviceName, "\\\\.\\Display1");
}

// Refused boards too: a refusal after bridge access was opened closes it again.
TEST_P(PresetTest, LeavesTheBoardWithBridgeAccessClosed) {
  // The null check has to come first, because no_board has no board to ask for its variant; a chip
  // without a bridge has no access to close.
  if (boot_.machine().board() == nullptr || !boot_.board().variant().hasBridge) return;
  board::MiniportBoard& b = boot_.board();
  const auto& v = b.variant();
  // Opening access changes the command registers of the bridge and the third function, so closing
  // it must bring back the variant's values, not simply zeros.
  EXPECT_EQ(b.Bridge().Command(), v.bridgeCommand);
  EXPECT_EQ(b.Third()->Command(), v.function3Command);
  EXPECT_EQ(b.Chip()->Command(), 0);
  EXPECT_EQ(b.Bridge().Read(0x40, 1), 0u);
  EXPECT_EQ(b.Peek(0x28), 0u);
  EXPECT_FALSE(b.ChipAccessOpen());
  // The remaining settings belong to a finished start and cannot be expected of a board that was
  // turned down.
  if (!Found()) return;
  EXPECT_EQ(b.Bridge().Read(0x0D, 1), 0xFFu);  // latency timer
  EXPECT_EQ(b.Chip()->Bar0Base(), b.WindowBusBase());
  EXPECT_EQ(b.Peek(0x30), 0u);  // the pending status was cleared
}

TEST_P(PresetTest, NeverReachesTheChipWhileAccessIsClosed) {
  for (const board::BusAccess& a : boot_.machine().WindowAccesses()) {
    // An access made while the chip is closed off shows up as unanswered, so one such entry
    // pinpoints the offset that was used too early or too late.
    EXPECT_TRUE(a.answered) << "window offset 0x" << std::hex << a.address;
  }
}

TEST_P(PresetTest, ProbesTextureMemoryFromTheLargestSizeDown) {
  if (!Found()) return;
  // The probe has only the space above the 64 MB window, capped at 16 MB. Returning early for
  // refused boards matters here: a 32 MB BAR would wrap the unsigned subtraction.
  const ULONG room = std::min<ULONG>(boot_.board().variant().bar0Size - 0x4000000, 16u << 20);
  std::vector<uint32_t> expected;
  for (ULONG n : {16u, 8u, 4u, 2u, 1u}) {
    if ((n << 20) > room) continue;
    // Each size is tried at its last two dwords, the higher first: 0x4FFFFFC and 0x4FFFFF8 for 16
    // MB. The 12 MB board fails there and stops at 8, four writes in all; a board without texture
    // memory gets all ten.
    expected.push_back(0x4000000 + (n << 20) - 4);
    expected.push_back(0x4000000 + (n << 20) - 8);
    if (n == GetParam().textureMegs) break;
  }
  std::vector<uint32_t> writes;
  for (const board::BusAccess& a : boot_.machine().WindowAccesses()) {
    // Offsets from 0x4000000 up lie past the window, which leaves the driver's register writes out
    // of the list.
    if (a.kind == BusAccessKind::MemoryWrite && a.address >= 0x4000000) writes.push_back(a.address);
  }
  EXPECT_EQ(writes, expected);
}

TEST_P(PresetTest, ReadsTheMemoryConfigurationOnlyOnPemtoFormatters) {
  if (!Found()) return;
  // 2 is the kind the ti3026 preset reports; the other served presets must read offset 0x2000AF8,
  // and this one must not.
  const bool pemto = GetParam().dacKind != 2;
  const auto accesses = boot_.machine().WindowAccesses();
  const bool read = std::any_of(accesses.begin(), accesses.end(), [](const board::BusAccess& a) {
    return a.kind == BusAccessKind::MemoryRead && a.address == 0x2000AF8;
  });
  EXPECT_EQ(read, pemto);
}

INSTANTIATE_TEST_SUITE_P(, PresetTest, ::testing::ValuesIn(kExpected),
                         [](const auto& info) { return std::string(info.param.preset); });

// Fails when a preset is added without a row in kExpected, which the parameterized tests would
// otherwise silently pass over. string_view makes the comparison one of text instead of pointers.
TEST(PresetTableTest, CoversEveryPreset) {
  for (const auto& v : board::MiniportBoardPresets()) {
    EXPECT_TRUE(std::any_of(std::begin(kExpected), std::end(kExpected),
                            [&](const Expected& e) { return std::string_view(e.preset) == v.name; }))
        << v.name;
  }
}

}  // namespace
