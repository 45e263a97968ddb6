/*
 * Sets up the chip's texture unit through the device setters, either from the live texture state
 * or for the line-stipple pattern. Normal programming also updates the state and raster flags that
 * depend on the environment mode, texel format and filters. Binding the stipple uploads the
 * pattern first and then overrides the unit and the blending. Restoring puts back the level
 * offsets and blending; the other settings stay as the stipple left them until the unit is
 * programmed again.
 */
#include "texture_unit.h"

#include "command_buffer.h"
#include "context.h"
#include "current_context.h"
#include "device.h"
#include "escape_guards.h"
#include "escape_send.h"
#include "escape_senders.h"
#include "memory.h"
#include "state_block.h"
#include "state_words.h"
#include "texel_layout.h"

namespace {

uint32_t EnvWord(GLenum mode) {
  switch (mode) {
    case GL_DECAL: return VO_ENV_DECAL;
    case GL_BLEND: return VO_ENV_BLEND;
    // Since both modes share this word, VO_SF_TEX_MODULATE tells them apart: VO_ProgramTextureUnit
    // sets it for GL_MODULATE alone.
    default: return VO_ENV_MODULATE;  // GL_MODULATE, GL_REPLACE
  }
}

// Whether the texel's colour replaces the fragment's and its alpha is left alone.
bool TexelLeavesAlpha(GLenum mode, uint32_t code) {
  if (mode == GL_DECAL) {
    return code == VO_TEXEL_RGB565 || code == VO_TEXEL_RGB888;
  }
  if (mode == GL_REPLACE) {
    // The list names the formats that carry alpha, so a code missing from it counts as having
    // none. Under GL_REPLACE, RGB565 gives true and RGBA4444 false.
    return !(code == VO_TEXEL_A8 || code == VO_TEXEL_LA88 || code == VO_TEXEL_RGBA4444 ||
             code == VO_TEXEL_RGBA8888);
  }
  return false;
}

}  // namespace

uint32_t VO_BoundTexelFormat(uint32_t dimension) {
  const VO_TexImageLevel& level =
      dimension == 2 ? vo_liveState.texImage2D : vo_liveState.texImage1D;
  // The starting value stands if the lookup leaves the code unset, as its result is not examined.
  uint32_t code = VO_TEXEL_L8;
  VO_GetHwTexelFormat(static_cast<GLenum>(level.components), &code);
  return code;
}

void VO_ProgramTextureUnit() {
  VO_StateBlock& s = vo_liveState;
  VO_Device* device = vo_currentDevice;
  // An incomplete texture (left inactive by the residency hook) draws untextured.
  const bool active = (s.stateFlags & VO_SF_TEXTURING) != 0 &&
                      (s.textureActive1D != 0 || s.textureActive2D != 0);
  // This path returns before the flag updates below, so the modulate, vertex-alpha and
  // level-of-detail flags keep their earlier values.
  if (!active) {
    VO_DeviceEnableTexture(device, 0);
    return;
  }
  VO_DeviceEnableTexture(device, 1);
  // Two-dimensional state wins when both dimensions are enabled, and feedback selects it as well.
  const bool twoD = (s.textureEnables & (VO_TEXTURE_ENABLE_2D | VO_TEXTURE_FEEDBACK)) != 0;
  const VO_TexImageLevel& level = twoD ? s.texImage2D : s.texImage1D;
  const VO_TexParams& params = twoD ? s.texParams2D : s.texParams1D;
  VO_DeviceSetTextureDimension(device, twoD ? VO_TEXTURE_MODE_2D : 0);
  VO_DeviceSetTextureSize(device, static_cast<uint32_t>(level.log2Width),
                          twoD ? static_cast<uint32_t>(level.log2Height) : 1u);
  const uint32_t code = VO_BoundTexelFormat(twoD ? 2 : 1);
  VO_DeviceSetTexelFormat(device, code);
  const GLenum mode = s.texEnv.mode;
  if (mode == GL_MODULATE) {
    s.stateFlags |= VO_SF_TEX_MODULATE;
  } else {
    s.stateFlags &= ~VO_SF_TEX_MODULATE;
  }
  if (TexelLeavesAlpha(mode, code)) {
    s.rasterFlags |= VO_RF_TEXTURE_VERTEX_ALPHA;
  } else {
    s.rasterFlags &= ~VO_RF_TEXTURE_VERTEX_ALPHA;
  }
  VO_DeviceSetEnvMode(device, EnvWord(mode));
  VO_DeviceSetWrapS(device, params.wrapS == GL_CLAMP ? VO_WRAP_S_CLAMP : 0);
  VO_DeviceSetWrapT(device, params.wrapT == GL_CLAMP ? VO_WRAP_T_CLAMP : 0);
  // Equal filter codes need no level of detail. The test reads beginMode, so the outcome can
  // differ between points and other primitives with the same texture. Setting the flag clears
  // VO_RF_TEX_IDENTITY, but clearing it does not bring that bit back.
  if (s.beginMode != GL_POINTS && params.chipMinFilter != params.chipMagFilter) {
    s.rasterFlags = (s.rasterFlags | VO_RF_TEX_LOD) & ~VO_RF_TEX_IDENTITY;
  } else {
    s.rasterFlags &= ~VO_RF_TEX_LOD;
  }
  VO_DeviceSetMagFilter(device, params.chipMagFilter);
  VO_DeviceSetMinFilter(device, params.chipMinFilter);
  VO_DeviceSetEnvColor(device, s.texEnv.alpha, s.texEnv.red, s.texEnv.green, s.texEnv.blue);
  VO_DeviceSetBorderColor(device, params.borderAlpha, params.borderRed, params.borderGreen,
                          params.borderBlue);
}

void VO_LoadLineStippleTexture() {
  VO_StateBlock& s = vo_liveState;
  uint8_t texels[2 * VO_STIPPLE_TEXELS];
  for (int32_t i = 0; i < VO_STIPPLE_TEXELS; ++i) {
    // Bit 0 is the first texel and the pattern repeats every 16: 0x00FF turns texels 0 to 7 on, 8
    // to 15 off and 16 on again. Both bytes of a texel get the same value.
    const uint8_t on = (s.lineStipplePattern >> (i % 16) & 1) != 0 ? 0xFF : 0;
    texels[2 * i] = texels[2 * i + 1] = on;
  }
  uint32_t* block = VO_TileStippleTexels(texels);
  if (block == nullptr) {
    return;
  }
  VO_Context* context = vo_currentContext;
  if (s.stippleTextureHandle == VO_NO_BOARD_OFFSET) {
    // The offset starts as VO_NO_BOARD_OFFSET, so a request that comes back without one skips the
    // upload below and is tried again at the next load.
    VO_BoardMemoryRequest request{0, VO_NO_BOARD_OFFSET, VO_STIPPLE_TEXTURE_BYTES};
    VO_ManageBoardMemory(context, VO_BOARD_ALLOCATE, &request);
    s.stippleTextureHandle = request.offset;
    s.stippleBlockHandle = request.handle;
  }
  if (s.stippleTextureHandle != VO_NO_BOARD_OFFSET) {
    auto packet = VO_NewPacket<VO_LoadTexturePacket>(VO_ESC_LOAD_TEXTURE, 0);
    packet.offset = static_cast<uint32_t>(s.stippleTextureHandle);
    // Width counts 32-bit words, and two 16-bit texels fill one.
    packet.width = VO_STIPPLE_TEXELS / 2;
    packet.height = 1;
    packet.border = 0;
    packet.texels = VO_ClientAddress(block);
    if (VO_CanUploadImage(&packet)) {
      // Later loads overwrite the same board block, so work queued with the earlier pattern has to
      // go out first.
      VO_FlushHardware();
      VO_SendEscape(VO_DcRoute::Current, nullptr, packet);
      VO_EscapeDone();
    }
  }
  // Freed after the escape, because the packet carries the block's address.
  VO_FreeMemory(block);
}

void VO_ReleaseLineStippleTexture(VO_Context* context, VO_StateBlock* state) {
  if (state->stippleTextureHandle == VO_NO_BOARD_OFFSET) {
    return;
  }
  VO_BoardMemoryRequest request{state->stippleBlockHandle, state->stippleTextureHandle,
                                VO_STIPPLE_TEXTURE_BYTES};
  VO_ManageBoardMemory(context, VO_BOARD_RELEASE, &request);
  // Makes a second release return early and the next load allocate afresh.
  state->stippleTextureHandle = VO_NO_BOARD_OFFSET;
}

void VO_BindLineStippleTexture() {
  // Has to come first: it sets the board offset that is read for the texture level below.
  VO_LoadLineStippleTexture();
  VO_Device* device = vo_currentDevice;
  VO_DeviceEnableTexture(device, 1);
  VO_DeviceSetTextureDimension(device, 0);
  // The width is a base-2 logarithm, as in VO_ProgramTextureUnit: 11 means 2048 texels.
  VO_DeviceSetTextureSize(device, 11, 1);
  VO_DeviceSetTexelFormat(device, VO_TEXEL_LA88);
  // An on texel multiplies the fragment by 1; an off texel brings its alpha to 0, and the blending
  // set below then keeps the destination pixel.
  VO_DeviceSetEnvMode(device, VO_ENV_MODULATE);
  VO_DeviceSetWrapS(device, VO_WRAP_S_CLAMP);
  VO_DeviceSetWrapT(device, VO_WRAP_T_CLAMP);
  VO_DeviceSetMagFilter(device, 0);
  VO_DeviceSetMinFilter(device, 0);
  VO_DeviceSetEnvColor(device, 1.0f, 1.0f, 1.0f, 1.0f);
  VO_DeviceSetBorderColor(device, 1.0f, 1.0f, 1.0f, 1.0f);
  const uint32_t level = static_cast<uint32_t>(vo_liveState.stippleTextureHandle);
  VO_DeviceSetTextureLevels(device, &level, 1);
  // Source alpha over the destination: the chip codes of GL_SRC_ALPHA and
  // GL_ONE_MINUS_SRC_ALPHA.
  VO_DeviceEnableBlend(device, 1);
  VO_DeviceSetBlendSource(device, 3);
  VO_DeviceSetBlendDest(device, 5);
}

void VO_RestoreTextureUnit() {
  VO_StateBlock& s = vo_liveState;
  VO_Device* device = vo_currentDevice;
  VO_DeviceSetTextureLevels(device, s.residentLevels.offsets, s.residentLevels.count);
  // If the live state has blending on, the bind's enable is already right and nothing needs
  // undoing.
  if ((s.frameFlags & VO_FF_BLEND) == 0) {
    VO_DeviceEnableBlend(device, 0);
  }
  // Both codes are put back whether or not blending is on, since the bind overwrote them.
  VO_DeviceSetBlendDest(device, s.blendDestCode);
  VO_DeviceSetBlendSource(device, s.blendSourceCode);
}
