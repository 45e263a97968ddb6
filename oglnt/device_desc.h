// The device description from which a hardware state object is created: bytes 0x04-0xb3 of the
// display driver's create-context reply, with the hardware record that the reply carries
// inside it. Only the fields named here are read; the rest belong to the display driver.
#pragma once

#include <cstddef>
#include <cstdint>

#include "escape_protocol.h"

// The hardware record (reply 0x6c on).
struct VO_DeviceHardware {
  uint32_t registerImage;      // 0x00 client address of the shared block (VO_SharedInfo)
  uint32_t unused04[12];       // 0x04-0x33
  uint8_t fourthChannel;       // 0x34 non-zero: the fourth pixel byte is alpha, and the
                               //      ancillary register groups exist
  uint8_t unused35[3];
  uint32_t pixelModeField;     // 0x38 0-7
  uint32_t pixelModeCode;      // 0x3c
  uint32_t channelOrder;       // 0x40 non-zero: red in bits 16-23
  uint32_t ancillaryMaskMode;  // 0x44 0, 1 or 2
};
static_assert(sizeof(VO_DeviceHardware) == 0x48);
static_assert(offsetof(VO_DeviceHardware, fourthChannel) == 0x34);
static_assert(offsetof(VO_DeviceHardware, pixelModeField) == 0x38);
static_assert(offsetof(VO_DeviceHardware, pixelModeCode) == 0x3c);
static_assert(offsetof(VO_DeviceHardware, channelOrder) == 0x40);
static_assert(offsetof(VO_DeviceHardware, ancillaryMaskMode) == 0x44);

// Kind of every description the context creators hand over.
inline constexpr uint32_t VO_DEVICE_KIND = 2;

// Colour format codes.
enum : uint32_t {
  VO_COLOR_8BIT = 0,  // 8 bits a channel
  VO_COLOR_4BIT = 1,  // 1 and 2: 4 bits a channel
  VO_COLOR_4BIT_ALT = 2,
};

struct VO_DeviceDesc {
  uint32_t kind;             // 0x00 VO_DEVICE_KIND
  uint32_t unused04;
  int32_t width;             // 0x08 window width in pixels
  int32_t height;            // 0x0c window height in pixels
  uint32_t layerDrawBuffer;  // 0x10 initial draw-buffer code of the layer plane
  uint32_t unused14[4];
  uint32_t colorFormat;      // 0x24 VO_COLOR_*
  uint32_t unused28;
  uint16_t constantAlpha;    // 0x2c alpha of a pixel without an alpha channel
  uint16_t unused2e;
  uint32_t unused30[13];
  uint32_t hardware;         // 0x64 client address of the hardware record
  VO_DeviceHardware hardwareRecord;  // 0x68 where the reply carries it
};
static_assert(sizeof(VO_DeviceDesc) == 4 * VO_DEVICE_DESC_WORDS);
static_assert(offsetof(VO_DeviceDesc, width) + VO_CREATE_REPLY_DESC == VO_CREATE_REPLY_WIDTH);
static_assert(offsetof(VO_DeviceDesc, height) + VO_CREATE_REPLY_DESC == VO_CREATE_REPLY_HEIGHT);
static_assert(offsetof(VO_DeviceDesc, layerDrawBuffer) + VO_CREATE_REPLY_DESC ==
              VO_CREATE_REPLY_LAYER_DRAW_BUFFER);
static_assert(offsetof(VO_DeviceDesc, colorFormat) + VO_CREATE_REPLY_DESC ==
              VO_CREATE_REPLY_COLOR_FORMAT);
static_assert(offsetof(VO_DeviceDesc, constantAlpha) + VO_CREATE_REPLY_DESC ==
              VO_CREATE_REPLY_CONSTANT_ALPHA);
static_assert(offsetof(VO_DeviceDesc, hardware) + VO_CREATE_REPLY_DESC ==
              VO_CREATE_REPLY_HW_POINTER);
static_assert(offsetof(VO_DeviceDesc, hardwareRecord) + VO_CREATE_REPLY_DESC ==
              VO_CREATE_REPLY_HW_RECORD);
static_assert(offsetof(VO_DeviceDesc, hardwareRecord.fourthChannel) + VO_CREATE_REPLY_DESC ==
              VO_CREATE_REPLY_FOURTH_CHANNEL);
static_assert(offsetof(VO_DeviceDesc, hardwareRecord.ancillaryMaskMode) + VO_CREATE_REPLY_DESC ==
              VO_CREATE_REPLY_ANCILLARY_MASK_MODE);
