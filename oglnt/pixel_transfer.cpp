// Pixel transfer on one VO_PixelValue: index shift and offset, the lookup maps, colour scale
// and bias, depth scale and bias.
#include <algorithm>
#include <bit>

#include "context.h"
#include "float_convert.h"
#include "pixel_convert.h"
#include "read_pixels.h"

namespace {

// Shifts beyond these move every bit out of the 32.16 number.
constexpr int32_t kLargestLeftShift = 47;
// At this limit 0 is left, or -1 for a negative index, because the right shift carries the sign.
// Both limits also keep the count below 64, past which a shift of a 64-bit number is undefined.
constexpr int32_t kLargestRightShift = 48;

const VO_PixelMap& MapOf(const VO_Context* context, GLenum map) {
  // There is no range check, so the enum must name one of the ten maps.
  return context->pixel.maps[map - VO_FIRST_PIXEL_MAP];
}

// Entry `i` of a map; a map without a table reads 0.
uint32_t Word(const VO_PixelMap& map, uint32_t i) {
  if (map.values == nullptr || map.size < 1) {
    return 0;
  }
  // The entry number isn't checked here; IndexEntry and VO_LookupColorMap keep it inside the
  // table.
  return static_cast<const uint32_t*>(map.values)[i];
}

uint32_t IndexEntry(const VO_PixelMap& map, int32_t index) {
  // The mask wraps the index instead of clamping it, which works because index maps have
  // power-of-two sizes. With 4 entries, 6 reads entry 2 and -1 reads entry 3.
  return map.size < 1 ? 0 : static_cast<uint32_t>(index) & static_cast<uint32_t>(map.size - 1);
}

float Clamp01(float c) {
  if (c < 0.0f) return 0.0f;  // -0.0 stays
  // NaN fails both comparisons and is returned unchanged.
  return c > 1.0f ? 1.0f : c;
}

void ScaleAndBias(const VO_PixelState& pixel, VO_PixelValue* value) {
  // Results may leave 0..1 here; the map lookup or ClampColor bounds them afterwards.
  value->red = value->red * pixel.redScale + pixel.redBias;
  value->green = value->green * pixel.greenScale + pixel.greenBias;
  value->blue = value->blue * pixel.blueScale + pixel.blueBias;
  value->alpha = value->alpha * pixel.alphaScale + pixel.alphaBias;
}

void MapColors(const VO_Context* context, VO_PixelValue* value) {
  value->red = VO_LookupColorMap(context, GL_PIXEL_MAP_R_TO_R, value->red);
  value->green = VO_LookupColorMap(context, GL_PIXEL_MAP_G_TO_G, value->green);
  value->blue = VO_LookupColorMap(context, GL_PIXEL_MAP_B_TO_B, value->blue);
  value->alpha = VO_LookupColorMap(context, GL_PIXEL_MAP_A_TO_A, value->alpha);
}

// Step 3 of the transfer: scale, bias and the colour maps.
void TransferColor(const VO_Context* context, VO_PixelValue* value) {
  // Scale and bias come first because their results select the map entries.
  ScaleAndBias(context->pixel, value);
  if (context->pixel.mapColor != 0) {
    MapColors(context, value);
  }
}

void ClampColor(VO_PixelValue* value) {
  value->red = Clamp01(value->red);
  value->green = Clamp01(value->green);
  value->blue = Clamp01(value->blue);
  value->alpha = Clamp01(value->alpha);
  // The value now carries four colour components, whatever format it arrived in.
  value->format = GL_RGBA;
}

// Step 1: the index arithmetic, then the index-to-colour or index-to-index maps.
void TransferIndex(const VO_Context* context, VO_PixelValue* value, bool stencilMap) {
  VO_ShiftIndex(context, value);
  // Read after the shift, so the maps see the shifted and offset index.
  const int32_t index = value->index;
  // In RGBA mode a colour index has to become a colour, so these maps apply even when mapColor is
  // off; in index mode mapColor decides whether I_TO_I is used.
  if (context->rgbaMode != 0 && value->format == GL_COLOR_INDEX) {
    value->red = VO_LookupIndexMapFloat(context, GL_PIXEL_MAP_I_TO_R, index);
    value->green = VO_LookupIndexMapFloat(context, GL_PIXEL_MAP_I_TO_G, index);
    value->blue = VO_LookupIndexMapFloat(context, GL_PIXEL_MAP_I_TO_B, index);
    value->alpha = VO_LookupIndexMapFloat(context, GL_PIXEL_MAP_I_TO_A, index);
  } else if (context->pixel.mapColor != 0 && value->format == GL_COLOR_INDEX) {
    value->index = VO_LookupIndexMapInt(context, GL_PIXEL_MAP_I_TO_I, index);
  } else if (stencilMap && context->pixel.mapStencil != 0 &&
             value->format == GL_STENCIL_INDEX) {
    value->index = VO_LookupIndexMapInt(context, GL_PIXEL_MAP_S_TO_S, index);
  }
}

}  // namespace

void VO_ShiftIndex(const VO_Context* context, VO_PixelValue* value) {
  // Example: index 5 with fraction 0x8000 is 5.5; a shift of 1 makes it 11.0, and an offset of 10
  // then gives index 21, fraction 0. A shift of -1 on index 5 with no fraction leaves 2 with
  // fraction 0x8000.
  const int32_t shift =
      std::clamp(context->pixel.indexShift, -kLargestRightShift, kLargestLeftShift);
  // The index as a signed 32.16 number in 64 bits; the integer part keeps its low 32 bits.
  int64_t fixed = int64_t{value->index} * 65536 + (value->fraction & 0xffff);
  fixed = shift >= 0 ? static_cast<int64_t>(static_cast<uint64_t>(fixed) << shift)
                     : fixed >> -shift;
  value->fraction = static_cast<int32_t>(fixed & 0xffff);
  const uint32_t whole = static_cast<uint32_t>(static_cast<uint64_t>(fixed >> 16));
  // The offset is added unsigned, so a sum past the 32-bit range wraps instead of overflowing a
  // signed integer.
  value->index = static_cast<int32_t>(whole + static_cast<uint32_t>(context->pixel.indexOffset));
}

float VO_LookupColorMap(const VO_Context* context, GLenum map, float x) {
  const VO_PixelMap& table = MapOf(context, map);
  const float size = static_cast<float>(table.size);
  // The factor is the size, not size - 1, so each entry covers an equal share of 0..1. With 4
  // entries, 0.5 reads entry 2, and 1.0 lands on 4 and is held to entry 3.
  float position = size * x;
  if (!(position >= 0.0f)) position = 0.0f;  // also NaN
  const int32_t last = std::max(table.size - 1, 0);
  // Positions past the end, infinity included, are caught before the conversion to an integer. An
  // empty map gives entry 0, which Word reads as 0.
  const int32_t entry = position >= size ? last : std::min(VO_TruncateToInt(position), last);
  return std::bit_cast<float>(Word(table, static_cast<uint32_t>(entry)));
}

float VO_LookupIndexMapFloat(const VO_Context* context, GLenum map, int32_t index) {
  const VO_PixelMap& table = MapOf(context, map);
  return std::bit_cast<float>(Word(table, IndexEntry(table, index)));
}

int32_t VO_LookupIndexMapInt(const VO_Context* context, GLenum map, int32_t index) {
  const VO_PixelMap& table = MapOf(context, map);
  return static_cast<int32_t>(Word(table, IndexEntry(table, index)));
}

void VO_TransferDepth(VO_Context* context, VO_PixelValue* value) {
  value->depth = Clamp01(value->depth * context->pixel.depthScale + context->pixel.depthBias);
}

bool VO_IdentityColorTransfer(const VO_Context* context) {
  const VO_PixelState& p = context->pixel;
  // True when scale, bias and the colour maps have nothing to do. Clamping to 0..1 is a separate
  // step that this doesn't cover, and the index and depth settings aren't considered.
  return p.redScale == 1.0f && p.greenScale == 1.0f && p.blueScale == 1.0f &&
         p.alphaScale == 1.0f && p.redBias == 0.0f && p.greenBias == 0.0f &&
         p.blueBias == 0.0f && p.alphaBias == 0.0f && p.mapColor == 0;
}

void VO_TransferPixel(VO_Context* context, VO_PixelValue* value) {
  // Kept in a local because ClampColor overwrites the format of the value.
  const GLenum format = value->format;
  if (VO_IsIndexFormat(format)) {
    TransferIndex(context, value, true);
  } else if (format == GL_DEPTH_COMPONENT) {
    VO_TransferDepth(context, value);
    // Depth is already clamped and has no colour components to finish.
    return;
  } else if (context->rgbaMode != 0) {
    // In colour-index mode a value with colour components passes through untouched.
    TransferColor(context, value);
  }
  // Stencil values stay indices even in RGBA mode, so they must not be relabelled GL_RGBA.
  if (context->rgbaMode != 0 && format != GL_STENCIL_INDEX) {
    ClampColor(value);
  }
}

void VO_TransferPixelClamped(VO_Context* context, VO_PixelValue* value) {
  if (value->format == GL_COLOR_INDEX) {
    TransferIndex(context, value, false);
  } else {
    // Unlike VO_TransferPixel, this treats each format other than GL_COLOR_INDEX as colour, with
    // no depth or stencil path, and scales it in colour-index mode too. Only the clamp depends on
    // the mode.
    TransferColor(context, value);
  }
  if (context->rgbaMode != 0) {
    ClampColor(value);
  }
}

void VO_TransferColorPixel(VO_Context* context, VO_PixelValue* value) {
  // Neither the mode nor the format is consulted, so the value must already hold colour
  // components.
  TransferColor(context, value);
  ClampColor(value);
}
