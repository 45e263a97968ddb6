// Pixel conversion: sizes of client images, whole-image copies between client memory and the
// packed image form under the pack and unpack state, per-pixel fetch, transfer and store
// through one VO_PixelValue, and the conversion of a pixel into one chip texel.
//
// A packed image has rows without gaps, skips or byte swapping, in host byte order; a row holds
// width x components elements of the image's type, and a GL_BITMAP row holds
// ceil(width x components / 8) bytes with the first pixel in the most significant bit.
#pragma once

#include <cstdint>

#include "gl11.h"

struct VO_Context;

struct VO_PixelValue {
  GLenum format;  // GL_COLOR_INDEX, GL_STENCIL_INDEX, GL_DEPTH_COMPONENT, or GL_RGBA for colour
  float red, green, blue, alpha;
  float depth;
  int32_t index;
  int32_t fraction;  // of the index, in 1/65536 (0..65535)
};

// Component numbers of the store routines.
enum : int32_t {
  VO_COMPONENT_RED = 0,
  VO_COMPONENT_GREEN = 1,
  VO_COMPONENT_BLUE = 2,
  VO_COMPONENT_ALPHA = 3,
  VO_COMPONENT_DEPTH = 4,
};

// The largest image the pixel paths convert: bit offsets of bitmaps stay below 2^31.
inline constexpr uint64_t VO_MAX_IMAGE_BYTES = 0x10000000;

float VO_GetTypeSize(GLenum type);      // GL_BITMAP 0.125
int32_t VO_GetTypeSizeInt(GLenum type);  // GL_BITMAP 0
int32_t VO_GetFormatComponents(GLenum format);  // also texture internal formats
// Bytes of a packed image, in 64 bits so that no size wraps.
uint64_t VO_GetImageSize(int32_t width, int32_t height, GLenum format, GLenum type);
bool VO_IsIndexFormat(GLenum format);
// GL_RED .. GL_LUMINANCE_ALPHA, GL_BGR_EXT and GL_BGRA_EXT.
bool VO_IsColorFormat(GLenum format);

// Copies a client image into a packed image under the context's unpack state, and back out
// under its pack state.
void VO_UnpackImage(VO_Context* context, int32_t width, int32_t height, GLenum format,
                    GLenum type, const void* source, void* destination);
void VO_PackImage(VO_Context* context, int32_t width, int32_t height, GLenum format,
                  GLenum type, const void* source, void* destination);

// Element offset of pixel (x, y) in a packed image of rows `rowWidth` pixels long (bits for
// GL_BITMAP).
uint32_t VO_PixelOffset(int32_t x, int32_t y, GLenum type, GLenum format, int32_t rowWidth);

// Reads one element of a packed image into one field of the value.
void VO_FetchPixelComponent(VO_PixelValue* value, GLenum type, GLenum format, uint32_t offset,
                            int32_t component, const void* data);
void VO_UnpackPixel(VO_PixelValue* value, uint32_t offset, GLenum type, GLenum format,
                    const void* data);
void VO_UnpackPixelAt(VO_PixelValue* value, int32_t x, int32_t y, GLenum type, GLenum format,
                      int32_t rowWidth, int32_t height, const void* data);

// Pixel transfer in place: everything, the colour and colour-index part used for texels, and
// depth scale and bias alone.
void VO_TransferPixel(VO_Context* context, VO_PixelValue* value);
void VO_TransferPixelClamped(VO_Context* context, VO_PixelValue* value);
void VO_TransferDepth(VO_Context* context, VO_PixelValue* value);
// The colour transfer leaves colours alone: scales 1, biases 0, no colour maps.
bool VO_IdentityColorTransfer(const VO_Context* context);
// Index shift and offset of the context on the value's index and fraction.
void VO_ShiftIndex(const VO_Context* context, VO_PixelValue* value);

float VO_LookupColorMap(const VO_Context* context, GLenum map, float x);
float VO_LookupIndexMapFloat(const VO_Context* context, GLenum map, int32_t index);
int32_t VO_LookupIndexMapInt(const VO_Context* context, GLenum map, int32_t index);

// Stores one component into a buffer of the given type.
using VO_StoreComponentProc = void (*)(VO_Context* context, const VO_PixelValue* value,
                                       GLenum type, GLenum format, uint32_t offset,
                                       int32_t component, void* buffer);
void VO_StoreComponentByType(VO_Context* context, const VO_PixelValue* value, GLenum type,
                             GLenum format, uint32_t offset, int32_t component, void* buffer);
// Stores the value's depth.
void VO_StoreFloatComponent(const VO_PixelValue* value, uint32_t offset, GLenum type,
                            void* buffer);
// Stores every component the format names at pixel (x, y) of a packed image.
void VO_PackPixelComponents(VO_Context* context, VO_PixelValue* value, int32_t x, int32_t y,
                            GLenum type, GLenum format, int32_t rowWidth, int32_t height,
                            void* buffer, VO_StoreComponentProc store);

// The bits of one chip texel of n components (1..4) and a texel size of 8, 16 or 32 bits.
uint32_t VO_PixelToChipTexel(VO_Context* context, int32_t components, int32_t sizeClass,
                             VO_PixelValue* value);
// Set by the texture converter before a run of texels.
extern bool vo_texelTransferActive;  // the pixel transfer can change pixels
extern bool vo_texelFloatSource;     // the client type is GL_FLOAT

// The debug-message hook of the conversions: does nothing.
void VO_DebugHook(const char* message);
