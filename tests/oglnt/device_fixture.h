// A hardware state object over a register image of the test's own, made from a device
// description as the display driver would answer it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "device.h"
#include "device_desc.h"
#include "register_image.h"

namespace device_test {

inline uint32_t Address(const void* pointer) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer));
}

struct DeviceSetup {
  int32_t width = 640;
  int32_t height = 480;
  uint32_t colorFormat = VO_COLOR_8BIT;
  uint16_t constantAlpha = 0xff;
  uint32_t layerDrawBuffer = 2;
  uint8_t fourthChannel = 1;
  uint32_t pixelModeField = 0;
  uint32_t pixelModeCode = 17;
  uint32_t channelOrder = 1;
  uint32_t ancillaryMaskMode = 0;
};

inline VO_DeviceDesc MakeDesc(const DeviceSetup& setup, VO_RegisterImage* image) {
  VO_DeviceDesc desc{};
  desc.kind = VO_DEVICE_KIND;
  desc.width = setup.width;
  desc.height = setup.height;
  desc.layerDrawBuffer = setup.layerDrawBuffer;
  desc.colorFormat = setup.colorFormat;
  desc.constantAlpha = setup.constantAlpha;
  VO_DeviceHardware& hardware = desc.hardwareRecord;
  hardware.registerImage = Address(image);
  hardware.fourthChannel = setup.fourthChannel;
  hardware.pixelModeField = setup.pixelModeField;
  hardware.pixelModeCode = setup.pixelModeCode;
  hardware.channelOrder = setup.channelOrder;
  hardware.ancillaryMaskMode = setup.ancillaryMaskMode;
  desc.hardware = Address(&desc.hardwareRecord);
  return desc;
}

class DeviceTest : public ::testing::Test {
 protected:
  void TearDown() override { Destroy(); }

  VO_Device* Create(const DeviceSetup& setup = {}) {
    Destroy();
    const VO_DeviceDesc desc = MakeDesc(setup, &image);
    device = VO_CreateDevice(&desc);
    return device;
  }
  void Destroy() {
    if (device != nullptr) {
      VO_DestroyDevice(device);
      device = nullptr;
    }
  }
  // Updates once so that the image holds the current state, and forgets what was dirty.
  void Settle() { VO_DeviceUpdateRegisters(device); }
  void ClearDirty() { device->dirty[0] = device->dirty[1] = device->dirty[2] = 0; }
  uint32_t Word(uint32_t offset) const { return image.at(offset); }

  VO_RegisterImage image{};
  VO_Device* device = nullptr;
};

}  // namespace device_test
