#include "support/extension_fixture.h"

namespace miniport_test {
namespace {

PVOID g_captured = nullptr;

VP_STATUS APIENTRY CaptureExtension(PVOID ext, PVOID, char16_t*, VIDEO_PORT_CONFIG_INFO*, UCHAR*) {
  g_captured = ext;
  return NO_ERROR;
}

}  // namespace

ExtensionFixture::ExtensionFixture(std::string_view preset)
    : machine_(*board::FindMiniportBoardPreset(preset)) {
  platform::videoport::Reset();
  platform::videoport::InstallHardware(&machine_.host());
  VIDEO_HW_INITIALIZATION_DATA data{};
  data.HwInitDataSize = sizeof data;
  data.AdapterInterfaceType = PCIBus;
  data.HwFindAdapter = CaptureExtension;
  data.HwDeviceExtensionSize = sizeof(DeviceExtension);
  // Cleared so that a pointer from an earlier fixture cannot pass for this one's.
  g_captured = nullptr;
  std::u16string path = u"\\Registry\\Machine\\System\\CurrentControlSet\\Services\\tarvel";
  // UNICODE_STRING lengths are in bytes, hence two per character.
  UNICODE_STRING registryPath{static_cast<USHORT>(path.size() * 2), static_cast<USHORT>(path.size() * 2),
                              path.data()};
  VideoPortInitialize(nullptr, &registryPath, &data, nullptr);
  ext_ = static_cast<DeviceExtension*>(g_captured);
  const auto& variant = *board::FindMiniportBoardPreset(preset);
  ext_->logErrors = 1;
  ext_->busNumber = variant.bus;
  ext_->slotNumber = PciSlot(variant.device, 0);
  ext_->setConfigData = VideoPortSetBusData;
  ext_->getConfigData = VideoPortGetBusData;
}

ExtensionFixture::~ExtensionFixture() {
  // Runs before the members are destroyed, so the video port lets go of the host while machine_
  // still exists.
  platform::videoport::Reset();
  platform::videoport::InstallHardware(nullptr);
}

bool ExtensionFixture::FindAndMap() {
  BOOLEAN claim = TRUE;
  VIDEO_ACCESS_RANGE ranges[2] = {};
  if (!FindBoard(ext_, 1, &claim, ranges)) return false;
  // Needs the windowBusBase of a board FindBoard has accepted.
  ext_->windowBase = VideoPortGetDeviceBase(ext_, ext_->windowBusBase, 0x4000000, 0);
  MapPorts();
  return true;
}

void ExtensionFixture::MapPorts() {
  ext_->ioPortBase = VideoPortGetDeviceBase(ext_, PHYSICAL_ADDRESS{0}, 0xD000, TRUE);
}

}  // namespace miniport_test
