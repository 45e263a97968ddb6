// Polygon facing on object coordinates, the face switch and the vertex hooks of a culled face.
#include "geometry/facing.h"

#include <bit>

#include "command_buffer.h"
#include "device.h"
#include "geometry/attribute_latch.h"
#include "geometry/packet_writers.h"
#include "geometry/validation.h"
#include "geometry/vertex_batch.h"
#include "state_block.h"

namespace {

bool Has(uint32_t stateFlag) { return (vo_liveState.stateFlags & stateFlag) != 0; }

// Which slots span the polygon's normal with slots 0 and 1: N = (B - S1) x (S0 - A).
struct FacingPair {
  uint8_t a, b;
};
constexpr FacingPair kTrianglePair = {2, 0};
constexpr FacingPair kQuadPair = {2, 3};       // the diagonals 0-2 and 1-3
constexpr FacingPair kQuadStripPair = {3, 2};  // the strip's quad is 0-1-3-2

FacingPair PairOfMode(GLenum mode) {
  return mode == GL_QUADS ? kQuadPair : mode == GL_QUAD_STRIP ? kQuadStripPair : kTrianglePair;
}

// Minus the window-space signed area of the polygon, up to a positive factor.
float FacingValue(FacingPair pair) {
  const VO_StateBlock& s = vo_liveState;
  const float* s0 = s.vertexSlots[0].object;
  const float* s1 = s.vertexSlots[1].object;
  const float* a = s.vertexSlots[pair.a].object;
  const float* b = s.vertexSlots[pair.b].object;
  const float u[3] = {b[0] - s1[0], b[1] - s1[1], b[2] - s1[2]};
  const float v[3] = {s0[0] - a[0], s0[1] - a[1], s0[2] - a[2]};
  const float n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                      u[0] * v[1] - u[1] * v[0]};
  const float* e = s.facingEye;
  if (!Has(VO_SF_PERSPECTIVE)) return e[0] * n[0] + e[1] * n[1] + e[2] * n[2];
  return (s0[0] * e[3] - e[0]) * n[0] + (s0[1] * e[3] - e[1]) * n[1] +
         (s0[2] * e[3] - e[2]) * n[2];
}

// A zero value (degenerate polygon) never turns the face.
bool Turned(uint32_t face, float d) {
  return face != vo_liveState.currentFace && d != 0.0f;
}

uint32_t FaceOf(float d) {
  return (d < 0.0f ? 1u : 0u) ^ vo_liveState.currentDescriptor->flipSlots;
}

bool IsFacingHook(VO_VertexHook hook) {
  return hook == VO_FacingVertexPolygon || hook == VO_FacingVertexQuads ||
         hook == VO_FacingVertexQuadStrip;
}

VO_VertexHook FacingHookOfMode(GLenum mode) {
  return mode == GL_QUADS        ? VO_FacingVertexQuads
         : mode == GL_QUAD_STRIP ? VO_FacingVertexQuadStrip
                                 : VO_FacingVertexPolygon;
}

uint32_t SetAddress(uint32_t index) {
  return vo_liveState.apertureBase + VO_REG_VERTEX_SET0 + index * VO_REG_SET_BYTES;
}

// A texture unit change is sent before more vertices follow.
void ReloadTextureUnit() {
  if (!VO_TakeTextureReload()) return;
  VO_SubmitCommandBuffer();
  vo_liveState.dirtyFlags &= ~VO_DIRTY_PENDING_OUTPUT;
  VO_DeviceUpdateRegisters(vo_currentDevice);
}

// The fourth vertex of a quad stays in the batch of the three before it: submit first when the
// room is already the last there is.
void SubmitIfAtHardLimit() {
  VO_StateBlock& s = vo_liveState;
  if (s.cmdSoftLimit != s.cmdHardLimit) return;
  VO_DeviceHoldRegisters(vo_currentDevice, 1);
  VO_SubmitCommandBuffer();
  s.dirtyFlags &= ~VO_DIRTY_PENDING_OUTPUT;
}

bool TwoSided() {
  return Has(VO_SF_LIGHTING) && vo_liveState.vertexSlots[0].back.normalSign < 0.0f;
}

void SetFace(uint32_t toggle) {
  VO_StateBlock& s = vo_liveState;
  if (toggle == 1 && s.beginMode >= GL_TRIANGLES) {
    s.currentFace = 1 - s.currentFace;
    const GLenum mode = s.polygonModes[s.currentFace == s.frontFace ? 0 : 1];
    const uint32_t smoothBit = mode == GL_POINT  ? VO_RF_POINT_SMOOTH
                               : mode == GL_LINE ? VO_RF_LINE_SMOOTH
                                                 : VO_RF_POLYGON_SMOOTH;
    const uint32_t smooth = (s.rasterFlags & smoothBit) != 0 ? 1 : 0;
    if (smooth != (Has(VO_SF_FACE_SMOOTH) ? 1u : 0u)) {
      s.stateFlags ^= VO_SF_FACE_SMOOTH;
      s.rasterFlags |= VO_RF_STATE_RELOAD;
      VO_DeviceEnableAntialias(vo_currentDevice, smooth);
    }
  } else {
    // A new primitive starts on a face that is not culled (unless both are).
    s.currentFace = s.cullFaceMode == GL_BACK ? s.frontFace : 1 - s.frontFace;
  }
}

void SetFaceFlags() {
  VO_StateBlock& s = vo_liveState;
  s.stateFlags &= ~(VO_SF_FACE_CULLED | VO_SF_FACE_FILL | VO_SF_FACE_POINT);
  for (VO_Vertex& v : s.vertexSlots) v.material = &v.front;
  if (s.beginMode == GL_POINTS) {
    s.stateFlags |= VO_SF_FACE_POINT;
    return;
  }
  if (s.beginMode < GL_TRIANGLES) return;
  const bool front = s.currentFace == s.frontFace;
  const GLenum mode = s.polygonModes[front ? 0 : 1];
  if (mode == GL_FILL) s.stateFlags |= VO_SF_FACE_FILL;
  if (mode == GL_POINT) s.stateFlags |= VO_SF_FACE_POINT;
  const GLenum culled = front ? GL_FRONT : GL_BACK;
  if (Has(VO_SF_CULL_FACE) &&
      (s.cullFaceMode == culled || s.cullFaceMode == GL_FRONT_AND_BACK)) {
    s.stateFlags |= VO_SF_FACE_CULLED;
  }
  if (!front && TwoSided()) {
    for (VO_Vertex& v : s.vertexSlots) v.material = &v.back;
  }
}

// The slots still waiting in register sets are lit again with the new face's material.
void Relight(bool fourthOfQuad) {
  VO_StateBlock& s = vo_liveState;
  VO_SlotDescriptor* d = s.currentDescriptor;
  auto light = [](uint32_t slot, uint32_t set) {
    VO_LightBatchVertex(&vo_liveState.vertexSlots[slot], nullptr, SetAddress(set));
  };
  switch (s.beginMode) {
    case GL_QUADS:
      if (fourthOfQuad) {
        SubmitIfAtHardLimit();
        light(0, 0);
        light(2, 2);
      } else {
        light(0, 0);
        light(1, 1);
      }
      break;
    case GL_QUAD_STRIP: {
      const uint32_t current = static_cast<uint32_t>(d->vertex - s.vertexSlots) % VO_VERTEX_SLOTS;
      const uint32_t first = (current + 2) % 4;
      const uint32_t second = (current + 3) % 4;
      if (fourthOfQuad) {
        SubmitIfAtHardLimit();
        const uint32_t p = d->previous->registerSetIndex;
        light(first, (p + 2) % VO_REG_VERTEX_SETS);
        light(second, p);
      } else {
        const uint32_t r = d->registerSetIndex;
        light(first, (r + 1) % VO_REG_VERTEX_SETS);
        light(second, (r + 2) % VO_REG_VERTEX_SETS);
      }
      break;
    }
    default:
      for (uint32_t slot = 0; slot < 3; ++slot) {
        if (d->vertex != &s.vertexSlots[slot]) light(slot, slot);
      }
      break;
  }
  s.stateFlags |= VO_SF_LIGHT_STALE;
  s.currentVertex = d->vertex;
}

// The shared steps of the facing hooks once the vertex completes a primitive. The quad hooks
// take the sign from the bit pattern: -0.0 counts as positive.
void FacingHookTest(FacingPair pair, bool signFromBits) {
  VO_StateBlock& s = vo_liveState;
  const float d = FacingValue(pair);
  const uint32_t negative = signFromBits ? (std::bit_cast<uint32_t>(d) > 0x80000000u ? 1u : 0u)
                                         : (d < 0.0f ? 1u : 0u);
  if (!Turned(negative ^ s.currentDescriptor->flipSlots, d)) return;
  VO_SwitchFace(1);
  if (Has(VO_SF_FACE_CULLED)) return;
  s.skipFacingOnce = 1;
  s.vertexHook = s.vertex4Hook = VO_FlushVertexBatch;
  VO_FlushVertexBatch();
}

// The quad hooks wait for the vertex whose packet writer completes the quad.
void QuadFacingHook(FacingPair pair) {
  VO_StateBlock& s = vo_liveState;
  VO_LatchAttribMasks(s.currentVertex->laneMask);
  const VO_SlotDescriptor* d = s.currentDescriptor;
  if (d->completes == 0 || d->packetWriter == nullptr) return;
  FacingHookTest(pair, true);
}

}  // namespace

void VO_TestPolygonFacing() {
  const float d = FacingValue(PairOfMode(vo_liveState.beginMode));
  if (Turned(FaceOf(d), d)) VO_SwitchFace(1);
}

void VO_SwitchFace(uint32_t toggle) {
  VO_StateBlock& s = vo_liveState;
  VO_SlotDescriptor* d = s.currentDescriptor;
  const bool fourthOfQuad =
      d->packetWriter == VO_WriteVertexPackets && !IsFacingHook(s.vertexHook);
  if (fourthOfQuad && s.vertexHook != VO_FlushVertexBatch) s.quadFaceSwitched = 1;
  SetFace(toggle);
  SetFaceFlags();

  const uint32_t assemblyBefore = s.stateFlags & VO_SF_ASSEMBLY;
  // Stippled lines and the software path choose their hooks again; the others get the saved ones.
  const bool pick = Has(VO_SF_LINE_STIPPLE) || Has(VO_FLAG_SOFTWARE_RASTER);
  if ((toggle == 1 && s.vertexHook != VO_FlushVertexBatch) || pick) {
    s.stateFlags &= ~VO_SF_REJECTING;
    ReloadTextureUnit();
    if (pick) {
      VO_PickVertexPipeline();
    } else {
      s.vertexHook = s.savedVertexHook;
      s.vertex4Hook = s.savedVertex4Hook;
    }
    if (s.beginMode == GL_POLYGON && toggle == 1) VO_PickEndPrimitive(GL_POLYGON);
  }
  if (Has(VO_SF_FACE_CULLED)) {
    s.stateFlags &= ~VO_SF_REJECTING;
    ReloadTextureUnit();
    s.vertexHook = s.vertex4Hook = FacingHookOfMode(s.beginMode);
    return;
  }
  if (Has(VO_SF_LIGHTING)) s.stateFlags |= VO_SF_LIGHT_STALE;
  const bool relight = TwoSided() || (s.stateFlags & VO_SF_ASSEMBLY) != assemblyBefore;
  if (relight && toggle == 1) Relight(fourthOfQuad);
}

void VO_FacingVertexPolygon() {
  VO_StateBlock& s = vo_liveState;
  VO_LatchAttribMasks(s.currentVertex->laneMask);
  if (s.currentDescriptor->completes == 0) return;
  FacingHookTest(kTrianglePair, false);
}

void VO_FacingVertexQuads() { QuadFacingHook(kQuadPair); }

void VO_FacingVertexQuadStrip() { QuadFacingHook(kQuadStripPair); }
