// The defaults of a new context's copy of the live state block, written before the context is
// first made current. The copy starts zero-filled (apart from the channel words and the
// aperture), so every word not set here starts at 0; a group added to the live block sets its
// non-zero defaults here.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <iterator>

#include "command_buffer.h"
#include "context.h"
#include "texture_objects.h"
#include "escape_send.h"
#include "fp_control.h"
#include "geometry/client_arrays.h"
#include "geometry/primitive_rings.h"
#include "kernel32.h"
#include "matrix_math.h"
#include "soft/fragment_state.h"
#include "raster_pos.h"

namespace {

// "VO_KT_FACTOR" is read into a buffer of this size; a longer value is not used.
constexpr const char* kLodFactorVariable = "VO_KT_FACTOR";
constexpr DWORD kLodFactorBuffer = 200;
constexpr double kLodFactorUnit = 0.0635;

// The vertex slots' kick values, ring slot by ring slot.
constexpr uint32_t kSlotControlWords[] = {0, 1, 5, 9, 2, 6, 10, 3};
static_assert(sizeof kSlotControlWords == sizeof VO_StateBlock::slotControlWords);

constexpr uint32_t kColorLanes = 0x01010101;  // vertex colour lanes of an RGBA context
constexpr uint32_t kIndexLanes = 0x04040404;  // colour-index lanes

// Chip blend codes of GL_ONE (source) and GL_ZERO (destination).
constexpr uint32_t kBlendSourceOne = 2;
constexpr uint32_t kBlendDestZero = 0;

constexpr uint32_t kNewContextStateFlags = VO_SF_HW_VERTICES | VO_SF_FACE_FILL;

// The plain vertex slot layout of a new context.
constexpr uint32_t kPlainSlotStride = 16;
constexpr uint32_t kPlainKickIndex = 8;

void InitTransform(VO_StateBlock& state) {
  for (float* matrix : {state.modelviewMatrix, state.inverseModelview, state.projectionMatrix,
                        state.textureMatrix}) {
    VO_SetIdentityMatrix(matrix);
  }
  // The live block's own modelview: the pointer is used once this copy is loaded.
  state.currentMatrix = vo_liveState.modelviewMatrix;
  state.currentMatrixDirtyBit = VO_DIRTY_MODELVIEW;
  // A 1 x 1 x 1 viewport until the context's viewport is set.
  const float scale[3] = {0.5f, -0.5f, 0.5f};
  const float offset[3] = {0.5f, 0.5f, 0.5f};
  std::copy(std::begin(scale), std::end(scale), state.viewportScale);
  std::copy(std::begin(offset), std::end(offset), state.viewportOffset);
  float* composite = state.projectionViewport;
  std::fill(composite, composite + VO_MATRIX_ELEMENTS, 0.0f);
  for (uint32_t i = 0; i < 3; ++i) {
    composite[5 * i] = scale[i];
    composite[12 + i] = offset[i];
  }
  composite[15] = 1.0f;
  std::copy(composite, composite + VO_MATRIX_ELEMENTS, state.compositeMatrix);
}

void InitRasterState(VO_StateBlock& state) {
  state.pointSize = 1.0f;
  state.pointSizeInt = 1;
  state.pointSizeRounded = 1;
  state.lineWidthInt = 1;
  state.lineWidth = 1.0f;
  state.lineStipplePattern = 0xffff;
  state.lineStippleFactor = 1;
  std::fill(std::begin(state.lineStippleCounters), std::end(state.lineStippleCounters), 0);
  state.polygonModes[0] = state.polygonModes[1] = GL_FILL;
  state.cullFaceMode = GL_BACK;
  state.frontFace = 0;
  state.windowScale = 1.0f;
  state.windowScaleInverse = 1.0f;
  state.depthRangeNear = 0.0f;
  state.depthRangeFar = 1.0f;
  state.depthRangeScale = 1.0f;
  // The z clip limits of the depth range 0..1; x and y come with the viewport validation.
  state.clipLimits[4] = state.depthRangeNear * state.depthRangeScale;
  state.clipLimits[5] = state.depthRangeFar * state.depthRangeScale;
  state.depthReversalCount = 0;
  state.polygonOffsetFactor = 0.0f;
  state.polygonOffsetUnits = 0.0f;
  state.polygonOffsetSum = 0.0f;
}

void InitFog(VO_StateBlock& state) {
  std::fill(std::begin(state.fogColor), std::end(state.fogColor), 0.0f);
  state.fogIndex = 0.0f;
  state.fogDensity = 1.0f;
  state.fogStart = 0.0f;
  state.fogEnd = 1.0f;
  state.fogMode = GL_EXP;
}

void InitTextureState(VO_StateBlock& state) {
  state.textureEnables = VO_TEXTURE_ENABLES_DEFAULT;
  for (VO_TexGenCoord& coord : state.texGen) {
    coord = VO_TexGenCoord{};
    coord.mode = GL_EYE_LINEAR;
  }
  // S and T generate from x and y; the planes are the same in eye and object space while the
  // modelview is the identity.
  for (uint32_t axis : {VO_TEXGEN_S, VO_TEXGEN_T}) {
    VO_TexGenCoord& coord = state.texGen[axis];
    for (float* plane : {coord.objectPlane, coord.eyePlane, coord.eyePlaneInverse,
                         coord.derivedPlane}) {
      plane[axis] = 1.0f;
    }
  }
  state.texEnv = VO_TexEnv{GL_MODULATE, 0, 0.0f, 0.0f, 0.0f, 0.0f};
  VO_TexParams params = {GL_NEAREST_MIPMAP_LINEAR, GL_LINEAR, GL_REPEAT, GL_REPEAT,
                         0, 0, 0.0f, 0.0f, 0.0f, 0.0f, 0};
  VO_ChipMinFilter(params.minFilter, &params.chipMinFilter);
  VO_ChipMagFilter(params.magFilter, &params.chipMagFilter);
  state.texParams1D = params;
  state.texParams2D = params;
  state.bitmapUnpack = VO_BitmapUnpack{0, 0, 0, 0, 4};
  state.stippleTextureHandle = -1;
  state.texRange = VO_TexRange{0.0f, 8.0f, 0.0f, 8.0f, 4.0f, 4.0f, 4.0f, 1000.0f, 32.0f, 5};
  state.lodFactor = VO_ReadLodFactor();
}

// The first batch lies in buffer A, placed as a submission places a batch. A state without
// the channel's buffers (a record not made by the context creators) has no batch to place.
void InitCommandBuffer(VO_StateBlock& state) {
  state.cmdToggle = 0;
  state.vertexStride = kPlainSlotStride;
  state.vertexKickIndex = kPlainKickIndex;
  state.busBias = state.cmdBufferWords[0];
  state.cmdBytesSinceYield = 0;
  state.cmdSubmitSerial = 0;  // has sent nothing: takes the buffer after its pair's last batch
  if (state.cmdBufferSize == 0) {
    return;
  }
  const uint32_t buffers[2] = {state.cmdBufferA, state.cmdBufferB};
  for (uint32_t i = 0; i < 2; ++i) {
    VO_StartBatch(&state, buffers[i]);
    const uint32_t start = VO_ClientAddress(state.cmdWrite);
    state.cmdBufferSpans[i] = (buffers[i] + state.cmdBufferSize - start) & ~3u;
  }
  VO_StartBatch(&state, state.cmdBufferA);
  state.lastHeader = state.pendingHeader;
}

}  // namespace

double VO_ReadLodFactor() {
  char text[kLodFactorBuffer] = {};
  const DWORD length = GetEnvironmentVariableA(kLodFactorVariable, text, kLodFactorBuffer);
  if (length == 0 || length >= kLodFactorBuffer) {
    return kLodFactorUnit;
  }
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  if (end == text || *end != '\0' || !std::isfinite(value)) {
    return kLodFactorUnit;
  }
  return value * kLodFactorUnit;
}

void VO_InitContextState(VO_Context* context) {
  VO_StateBlock& state = context->saved;
  VO_InitVertexRecords(&state);
  InitTransform(state);
  InitRasterState(state);
  VO_InitRasterPos(&state.rasterPos);
  state.blendSourceCode = kBlendSourceOne;
  state.blendDestCode = kBlendDestZero;
  std::copy(std::begin(kSlotControlWords), std::end(kSlotControlWords), state.slotControlWords);
  state.colorMaterialFace = GL_FRONT_AND_BACK;
  state.colorMaterialMode = GL_AMBIENT_AND_DIFFUSE;
  state.colorMaterialHook = nullptr;  // GL_COLOR_MATERIAL starts off

  state.stateFlags &= ~(VO_SF_FACE_CULLED | VO_SF_FACE_POINT | VO_SF_FACING);
  state.stateFlags |= kNewContextStateFlags;
  state.rasterFlags |= VO_RF_BATCH_FLUSH;
  state.dirtyFlags = 0;
  // A colour-index context takes the index branch of every colour routine from the start.
  const bool colorIndex = context->colorIndexMode != 0;
  if (colorIndex) {
    state.stateFlags |= VO_SF_COLOR_INDEX;
  }
  state.colorAttribBit = colorIndex ? kIndexLanes : kColorLanes;

  InitFog(state);
  VO_InitClientArrays(&state);
  std::fill(std::begin(state.currentColor), std::end(state.currentColor), 1.0f);
  const float ambient[4] = {1.0f, 0.2f, 0.2f, 0.2f};  // A, R, G, B
  std::copy(std::begin(ambient), std::end(ambient), state.lightModelAmbient);
  for (uint32_t light = 0; light < VO_LIGHTS; ++light) VO_InitLightDefaults(&state, light);
  state.lighting.firstLight = VO_LIGHT_LIST_END;  // no light in the chain until it is built
  std::fill(std::begin(state.powerTableFront), std::end(state.powerTableFront),
            VO_POWER_NOT_COMPUTED);
  std::fill(std::begin(state.powerTableBack), std::end(state.powerTableBack),
            VO_POWER_NOT_COMPUTED);

  state.dirtyFlags |= VO_DIRTY_NEW_CONTEXT;
  VO_SwResetFragmentState();

  InitTextureState(state);
  state.errorCode = GL_NO_ERROR;
  state.callFailed = GL_NO_ERROR;
  InitCommandBuffer(state);
  std::fill(std::begin(state.attribChangeMask), std::end(state.attribChangeMask), 0u);
  state.attribChangeMask[VO_ATTRIB_LEVEL_WORD] = VO_ATTRIB_BOTTOM_LEVEL;
  platform::MaskFloatingPointExceptions();
  state.renderMode = GL_RENDER;
  state.clientArrayEnable = 0;
  state.clientArrayFlags = 0;
  state.clientArrayLanes = 0;
}
