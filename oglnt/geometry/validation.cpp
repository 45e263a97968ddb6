#include "geometry/validation.h"

#include "color_material.h"
#include "command_buffer.h"
#include "context_hooks.h"
#include "device.h"
#include "geometry/facing.h"
#include "geometry/lighting.h"
#include "geometry/matrix_analysis.h"
#include "texture_unit.h"
#include "geometry/texcoord.h"
#include "geometry/vertex_packets.h"
#include "geometry/viewport.h"
#include "state_block.h"

namespace {

// The x offset that keeps line pixel centres off the pixel edges, and that the keep-channel
// flag adds to every primitive.
constexpr float kLineBias = 0.0625f;

// Dirty groups that feed each step.
constexpr uint32_t kViewportBits = VO_DIRTY_SCISSOR | VO_DIRTY_FACES | VO_DIRTY_VIEWPORT |
                                   VO_DIRTY_DEPTH_RANGE | VO_DIRTY_PROJECTION |
                                   VO_DIRTY_MODELVIEW | VO_DIRTY_TEXTURE_MATRIX;  // 0x803F
constexpr uint32_t kFogBits = VO_DIRTY_FOG | VO_DIRTY_PROJECTION | VO_DIRTY_DEPTH_RANGE;
constexpr uint32_t kPipelineBits = VO_DIRTY_WHOLE_STATE | VO_DIRTY_FOG | VO_DIRTY_LIGHTING |
                                   VO_DIRTY_RASTER_MODES | VO_DIRTY_MODELVIEW |
                                   VO_DIRTY_PROJECTION | VO_DIRTY_DEPTH_RANGE |
                                   VO_DIRTY_VIEWPORT | VO_DIRTY_FACES;  // 0x21DF
constexpr uint32_t kEndBits = VO_DIRTY_FACES | VO_DIRTY_RASTER_MODES;

// The three q-register blocks, each loaded with this first word.
constexpr uint32_t kQRegisters[3] = {VO_REG_Q_BLOCK0, VO_REG_Q_BLOCK1, VO_REG_Q_BLOCK2};
constexpr uint32_t kQFirstWord = 0x7FFFFF;
constexpr uint32_t kQPacketWords = 4;
constexpr uint32_t kTriangleKickWord = 7;

bool Has(uint32_t flags, uint32_t bits) {
  return (flags & bits) != 0;
}

void SetFlag(uint32_t& flags, uint32_t bit, bool on) {
  flags = on ? flags | bit : flags & ~bit;
}

// The word of the slot layout that marks its kick: textured, else fogged, else plain.
uint32_t KickIndexFor(uint32_t stateFlags) {
  return Has(stateFlags, VO_SF_TEXTURING) ? VO_SLOT_TEX_KICK
         : Has(stateFlags, VO_SF_FOG)     ? VO_SLOT_FOG_KICK
                                          : VO_SLOT_PLAIN_KICK;
}

// Lines are drawn with their x centre moved by the bias; other primitives without it. The
// keep-channel offset that the viewport carries stays in either case.
void ValidateLineBias(VO_StateBlock& s, GLenum mode) {
  const bool bias = VO_IsLineMode(mode) && s.renderMode != GL_FEEDBACK;
  if (bias == Has(s.frameFlags, VO_FF_LINE_BIAS)) return;
  float centre = static_cast<float>(s.viewport[0]) * s.windowScale + s.viewportScale[0] +
                 s.windowRect[0];
  if (s.keepChannel != 0) centre += kLineBias;
  if (bias) centre += kLineBias;
  s.viewportOffset[0] = centre;
  s.dirtyFlags |= VO_DIRTY_PROJECTION;
  SetFlag(s.frameFlags, VO_FF_LINE_BIAS, bias);
}

// Culling, two-sided lighting, or different front and back modes need the facing of each
// polygon.
bool NeedsFacing(const VO_StateBlock& s) {
  const bool twoSided =
      Has(s.stateFlags, VO_SF_LIGHTING) && s.vertexSlots[0].back.normalSign < 0.0f;
  return Has(s.stateFlags, VO_SF_CULL_FACE) || twoSided || s.polygonModes[0] != s.polygonModes[1];
}

void ValidateMatrices(VO_StateBlock& s) {
  if (Has(s.dirtyFlags, kViewportBits)) VO_ValidateViewport(s.dirtyFlags);
  if (Has(s.dirtyFlags, kFogBits)) VO_ValidateFog();
  if (Has(s.dirtyFlags, VO_DIRTY_MODELVIEW)) {
    VO_AnalyzeModelview();
    VO_InvertAffineMatrix(s.inverseModelview, s.modelviewMatrix);
  }
}

void ValidateLightingAndTextures(VO_StateBlock& s) {
  if (Has(s.stateFlags, VO_SF_LIGHTING) &&
      Has(s.dirtyFlags, VO_DIRTY_LIGHTING | VO_DIRTY_MODELVIEW)) {
    VO_SetupLightVectors();
    VO_BuildVertexStages();
    VO_SelectColorMaterialHook();
  }
  if (Has(s.dirtyFlags, VO_DIRTY_TEXTURE_MATRIX)) VO_PickTexCoordRoutines();
  if (Has(s.dirtyFlags, VO_DIRTY_TEXTURE_STATE)) {
    VO_ProgramTextureUnit();
    s.dirtyFlags |= VO_DIRTY_DEVICE;
  }
}

// A new layout takes effect in an empty batch: what is queued goes first, together with the
// device changes.
void ValidateLayout(VO_StateBlock& s) {
  if (KickIndexFor(s.stateFlags) != s.vertexKickIndex) s.dirtyFlags |= VO_DIRTY_PENDING_OUTPUT;
  if (Has(s.dirtyFlags, VO_DIRTY_PENDING_OUTPUT | VO_DIRTY_DEVICE)) VO_FlushHardware();
}

}  // namespace

uint32_t VO_DrawingClass(GLenum mode) {
  if (mode == GL_POINTS) return VO_DRAW_POINTS;
  if (VO_IsLineMode(mode)) return VO_DRAW_LINES;
  switch (vo_liveState.polygonModes[0]) {
    case GL_POINT:
      return VO_DRAW_POINTS;
    case GL_LINE:
      return VO_DRAW_LINES;
    default:
      return VO_DRAW_FILL;
  }
}

void VO_ReleaseTextureQ() {
  VO_StateBlock& s = vo_liveState;
  if (!Has(s.rasterFlags, VO_RF_TEXTURE_Q)) return;
  s.rasterFlags &= ~VO_RF_TEXTURE_Q;
  VO_DeviceSetTextureActive(vo_currentDevice, 0);
  // The triangle kick keeps its perspective bit only under a perspective projection.
  VO_UpdatePerspectiveKicks();
}

void VO_ValidateTextureQ(GLenum mode) {
  VO_StateBlock& s = vo_liveState;
  if (Has(s.stateFlags, VO_FLAG_SOFTWARE_RASTER | VO_SF_PERSPECTIVE) || VO_IsLineMode(mode) ||
      !Has(s.rasterFlags, VO_RF_TEX_LOD) || !Has(s.stateFlags, VO_SF_TEXTURING)) {
    return;
  }
  VO_Device* device = vo_currentDevice;
  s.slotControlWords[kTriangleKickWord] |= VO_KICK_PERSPECTIVE;
  if (s.cmdSoftLimit == s.cmdHardLimit) {
    VO_SubmitCommandBuffer();
    VO_DeviceUpdateRegisters(device);
    s.dirtyFlags &= ~VO_DIRTY_PENDING_OUTPUT;
  }
  s.rasterFlags |= VO_RF_TEXTURE_Q;
  VO_DeviceSetTextureActive(device, 1);
  VO_DeviceUpdateRegisters(device);
  s.rasterFlags |= VO_RF_HOLD_DEVICE;
  for (uint32_t reg : kQRegisters) {
    uint32_t* data = s.cmdWrite + 1;
    VO_AppendPacketHeader(data, s.apertureBase + reg, kQPacketWords);
    data[0] = kQFirstWord;
    data[1] = data[2] = data[3] = 0;
    s.cmdWrite += kQPacketWords + 3;
  }
  VO_SubmitCommandBuffer();
  VO_DeviceUpdateRegisters(device);
  s.dirtyFlags &= ~VO_DIRTY_PENDING_OUTPUT;
}

void VO_ValidateAtBegin(GLenum mode) {
  VO_StateBlock& s = vo_liveState;
  const GLenum old = s.beginMode;
  const bool modeChanged = mode != old;
  s.beginMode = mode;

  // While a reject probe stands in the hooks, a texture change waits for the next pipeline
  // choice.
  if (Has(s.stateFlags, VO_SF_REJECTING) && Has(s.dirtyFlags, VO_DIRTY_TEXTURE_STATE)) {
    s.dirtyFlags &= ~VO_DIRTY_TEXTURE_STATE;
    s.rasterFlags |= VO_RF_STATE_RELOAD;
    if (s.dirtyFlags == 0 && !modeChanged) return;
  }
  SetFlag(s.stateFlags, VO_FLAG_SOFTWARE_RASTER, Has(s.rasterFlags, VO_FLAG_SOFTWARE_PATH));
  if (modeChanged) {
    s.stateFlags &= ~VO_SF_BATCH_LOOP;
    SetFlag(s.stateFlags, VO_SF_FACING_PIVOT,
            mode == GL_TRIANGLE_FAN || mode == GL_QUADS || mode == GL_POLYGON);
  }
  if (Has(s.dirtyFlags, VO_DIRTY_CLIP_PLANES) ||
      (s.activeClipPlanes[0].marker != 0 && Has(s.dirtyFlags, VO_DIRTY_MODELVIEW))) {
    VO_BuildActiveClipPlanes();
  }
  if (Has(s.dirtyFlags, VO_DIRTY_FACES) || modeChanged) {
    SetFlag(s.stateFlags, VO_SF_FACING, NeedsFacing(s));
  }
  ValidateLineBias(s, mode);
  ValidateMatrices(s);
  ValidateLightingAndTextures(s);

  if (Has(s.dirtyFlags, kPipelineBits) || Has(s.rasterFlags, VO_RF_STATE_RELOAD) || modeChanged) {
    VO_SwitchFace(0);
    VO_PickVertexPipeline();
    if (modeChanged || Has(s.dirtyFlags, kEndBits)) VO_PickEndPrimitive(mode);
  }

  VO_ValidateAntialias(mode);
  VO_ValidatePointLineSize(mode, old);
  VO_ValidatePolygonStipple();
  VO_ValidateLineStippleTexture();
  if (Has(s.rasterFlags, VO_RF_POLYGON_OFFSET_POINT | VO_RF_POLYGON_OFFSET_LINE |
                             VO_RF_POLYGON_OFFSET_FILL)) {
    VO_SendPolygonOffset();
  }
  if (Has(s.stateFlags, VO_FLAG_SOFTWARE_RASTER)) {
    VO_ValidateSoftwarePath();
  } else {
    s.frameFlags |= VO_FLAG_CHIP_DREW;
    VO_RestorePointLineSize();
  }
  ValidateLayout(s);
  VO_ReleaseTextureQ();
  VO_ValidateTextureQ(mode);
}
