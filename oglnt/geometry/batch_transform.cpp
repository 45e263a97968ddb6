// Transform of the batch path: clip coordinates and outcodes of each vertex of the primitive,
// and the batch words over them.
#include "command_buffer.h"
#include "geometry/begin_end.h"
#include "geometry/clip_limit_test.h"
#include "geometry/primitive_rings.h"
#include "geometry/vertex_batch.h"
#include "state_block.h"

namespace {

float Row(const float* m, uint32_t row, const float* v) {
  return m[row] * v[0] + m[4 + row] * v[1] + m[8 + row] * v[2] + m[12 + row] * v[3];
}

// The view-volume code of a coordinate against its limits scaled by w (w = 1 when affine).
// A NaN lies on no side of a plane: it counts as outside both, so that its primitive never
// goes to the chip directly.
uint32_t AxisCode(float value, float low, float high, float w, uint32_t lowBit) {
  if (value != value) return lowBit | (lowBit << 1);
  if (value < low * w) return lowBit;
  if (value > high * w) return lowBit << 1;
  return 0;
}

uint32_t ViewVolumeCode(float x, float y, float z, float w) {
  const float* limits = vo_liveState.clipLimits;
  return AxisCode(x, limits[0], limits[1], w, VO_OUT_XMIN) |
         AxisCode(y, limits[2], limits[3], w, VO_OUT_YMIN) |
         AxisCode(z, limits[4], limits[5], w, VO_OUT_ZMIN);
}

// One bit per active plane, the last plane of the list lowest (0x40).
uint32_t UserPlaneCode(const float* object) {
  uint32_t code = 0;
  for (const VO_ClipPlaneEntry* entry = vo_liveState.activeClipPlanes; entry->marker != 0;
       ++entry) {
    const float* p = entry->plane;
    const bool outside = p[0] * object[0] + p[1] * object[1] + p[2] * object[2] +
                             p[3] * object[3] < 0.0f;
    code = (code << 1) | (outside ? VO_OUT_USER_PLANE : 0);
  }
  return code;
}

VO_Vertex* Slot(uint32_t index) { return &vo_liveState.vertexSlots[index]; }

bool On(VO_RingNode node) {
  return vo_liveState.currentDescriptor == &vo_liveState.ringNodes[node];
}

void Add(VO_Vertex* vertex) {
  VO_TransformVertex(vertex);
  vo_batchOutcodesOr |= vertex->outcodes;
  vo_batchOutcodesAnd &= vertex->outcodes;
}

}  // namespace

void VO_TransformVertex(VO_Vertex* v) {
  const VO_StateBlock& s = vo_liveState;
  const float* m = s.compositeMatrix;
  const float X = Row(m, 0, v->object);
  const float Y = Row(m, 1, v->object);
  const float Z = Row(m, 2, v->object);
  const float* limits = s.clipLimits;
  uint32_t code = 0;
  const bool perspective = (s.stateFlags & VO_SF_PERSPECTIVE) != 0;
  if (!perspective && v->object[3] == 1.0f) {
    v->clip[0] = X;
    v->clip[1] = Y;
    v->clip[2] = Z;
    v->clip[3] = 1.0f;
    v->invW = 1.0f;
    v->chip.window[0] = v->swWindow[0] = X;
    v->chip.window[1] = v->swWindow[1] = Y;
    v->chip.window[2] = v->swWindow[2] = Z;
    if (!VO_WithinWindowLimits(limits, X, Y) || !VO_WithinLimits(Z, limits[4], limits[5])) {
      code = ViewVolumeCode(X, Y, Z, 1.0f);
    }
  } else {
    // Under an affine projection the clip w is the vertex's own w (the composite's w row is
    // 0, 0, 0, 1): a four-component vertex is divided as under perspective, and its depth
    // too.
    float W = perspective ? Row(m, 3, v->object) : v->object[3];
    if (W == 0.0f) {
      W = static_cast<float>(1.0 / (static_cast<double>(X) * Y * 1000000.0));
    }
    const float invW = 1.0f / W;
    v->clip[0] = X;
    v->clip[1] = Y;
    v->clip[2] = Z;
    v->clip[3] = W;
    v->invW = invW;
    v->chip.window[0] = v->swWindow[0] = X * invW;
    v->chip.window[1] = v->swWindow[1] = Y * invW;
    v->chip.window[2] = v->swWindow[2] = perspective ? W * s.depthScale + s.depthOffset : Z * invW;
    const bool depthInside = perspective ? VO_WithinLimits(W, s.wLimits[0], s.wLimits[1])
                                         : W > 0.0f && VO_WithinLimits(v->chip.window[2],
                                                                       limits[4], limits[5]);
    if (!VO_WithinWindowLimits(limits, v->chip.window[0], v->chip.window[1]) || !depthInside) {
      code = ViewVolumeCode(X, Y, Z, W);
    }
  }
  v->outcodes = code | UserPlaneCode(v->object);
}

void VO_TransformVertexBatch() {
  VO_StateBlock& s = vo_liveState;
  vo_batchOutcodesOr = 0;
  vo_batchOutcodesAnd = ~0u;
  const bool closing = (s.rasterFlags & VO_RF_CLOSING_EDGE) != 0;
  switch (s.beginMode) {
    case GL_POINTS:
      Add(Slot(0));
      break;
    case GL_LINES:
    case GL_LINE_STRIP:
      Add(Slot(0));
      Add(Slot(1));
      break;
    case GL_LINE_LOOP:
      // The loop's first vertex waits in slot 2; at glEnd the ring stands on the node of the
      // vertex that would come next.
      if (closing) {
        Add(Slot(2));
        Add(Slot(On(VO_NODE_S1) ? 0 : 1));
        vo_batchLastVertex = Slot(2);
      } else {
        Add(Slot(1));
        Add(Slot(On(VO_NODE_O1) ? 2 : 0));
      }
      break;
    case GL_QUADS:
    case GL_QUAD_STRIP:
      for (uint32_t i = 0; i < 4; ++i) Add(Slot(i));
      break;
    default:  // triangles, strips, fans and polygons
      for (uint32_t i = 0; i < 3; ++i) Add(Slot(i));
      if (s.beginMode == GL_POLYGON) vo_batchLastVertex = Slot(0);
      break;
  }
  if (s.beginMode == GL_LINE_LOOP || s.beginMode == GL_POLYGON) {
    // The closing edge must take this path too.
    s.stateFlags |= VO_SF_BATCH_LOOP;
    if ((s.stateFlags & VO_FLAG_SOFTWARE_RASTER) == 0) s.endPrimitiveHook = VO_EndLineLoopGeneral;
  }
}
