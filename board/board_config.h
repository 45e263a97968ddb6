// What the simulated board and its display driver answer with: channel memory and flags, the
// aperture, texture memory, and per pixel format the layer planes and the device description
// of the context-creation reply.
#pragma once

#include <cstdint>
#include <vector>

#include "oglnt/escape_protocol.h"

namespace board {

// The fields of the context-creation reply that the display driver fills.
struct DeviceDescription {
  uint32_t layerDrawBuffer = VO_DRAW_FRONT;
  uint32_t colorFormat = 0;  // 0 = 8 bits a channel
  uint16_t constantAlpha = 0xFF;
  uint8_t fourthChannel = 1;
  uint32_t pixelModeField = 2;
  uint32_t pixelModeCode = 17;
  uint32_t channelOrder = 1;  // red in bits 16-23: pixels are 0xAARRGGBB
  uint32_t ancillaryMaskMode = 0;
};

struct PixelFormat {
  std::vector<LAYERPLANEDESCRIPTOR> layers;  // iLayerPlane names the layer
  DeviceDescription device;
};

struct BoardConfig {
  uint32_t dmaBufferSize = 64 * 1024;  // bytes in each of a channel's two buffers
  uint32_t bufferAWord = 0;            // per-buffer words of the channel reply
  uint32_t bufferBWord = 0;
  uint32_t aperture = 0xE4000000;  // one per board; never dereferenced
  uint32_t capability1 = 0;
  uint32_t capability2 = 0;
  uint32_t keepChannel = 0;
  uint32_t textureMemoryBytes = 4 * 1024 * 1024;
  // The screen of the mode set (started from the miniport): drawables hold only the pixels that
  // lie on it. 0 x 0: no screen, drawables hold their whole rectangle.
  uint32_t screenWidth = 0;
  uint32_t screenHeight = 0;
  // The frame buffer the screen lies in, as mapped into the display driver (started from the
  // miniport), and its row stride in bytes. Null: drawables keep their planes in memory of their
  // own.
  uint8_t* frameBuffer = nullptr;
  uint32_t frameBufferBytes = 0;
  uint32_t screenStride = 0;
  std::vector<PixelFormat> pixelFormats;  // pixel format n is entry n - 1

  const PixelFormat* Format(uint32_t pixelFormat) const;
  const LAYERPLANEDESCRIPTOR* Layer(uint32_t pixelFormat, uint32_t layer) const;
};

// RGBA double and single buffered (8888, depth 24, stencil 4, accumulation 64) with an
// 8-bit colour-index overlay on the first, then colour index double and single buffered.
BoardConfig DefaultBoardConfig();

}  // namespace board
