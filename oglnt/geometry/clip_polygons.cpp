// The clip stages, the vertices they make, and the output of what leaves the last stage: a
// fan of triangles, an outline or points, to the register sets or to the software path.
#include <bit>
#include <cmath>

#include "escape_protocol.h"
#include "geometry/clipper.h"
#include "geometry/hw_lines.h"
#include "geometry/primitive_assembly.h"
#include "geometry/vertex_packets.h"
#include "state_block.h"

namespace {

// What a stage remembers between the records of one primitive.
struct Stage {
  uint32_t count;           // records passed on to the next stage
  VO_ClipVertex* previous;  // the previous input record
  bool previousInside;
  VO_ClipVertex* first;  // the first record passed on
};

// What an output routine remembers of the vertex it output last.
struct Output {
  VO_Vertex* previous;
  uint32_t previousEdge;
};

// The work areas: process-wide, reused by every primitive.
VO_ClipVertex clipInput[VO_CLIP_INPUTS];
VO_ClipVertex clipPool[VO_CLIP_POOL];
uint32_t poolNext = 0;
Stage stages[VO_CLIP_STAGES];
int32_t clipVertexCount = 0;
VO_Vertex* firstUnclipped = nullptr;
uint32_t pointSlots = VO_ALL_POINT_SLOTS;
bool started = false;  // a primitive's vertex 0 has been fed
// Set from a vertex that cannot be clipped, or when the pool runs out, to the primitive's end:
// the rest of the primitive is dropped.
bool dropped = false;
VO_Vertex scratch[3];  // made vertices for output: index 0, odd indexes, even ones from 2
Output clippedOutput;
Output unclippedOutput;

bool Has(uint32_t stateFlag) { return (vo_liveState.stateFlags & stateFlag) != 0; }

bool UserPlanesActive() { return vo_liveState.activeClipPlanes[0].marker != 0; }

// The active plane of a user-plane stage, or null when the list ends before it.
const VO_ClipPlaneEntry* UserPlane(uint32_t stage) {
  const VO_ClipPlaneEntry* list = vo_liveState.activeClipPlanes;
  for (uint32_t i = 0; i + VO_VIEW_VOLUME_STAGES <= stage; ++i) {
    if (list[i].marker == 0) return nullptr;
  }
  return &list[stage - VO_VIEW_VOLUME_STAGES];
}

float PlaneValue(const float* p, const float* object) {
  return p[0] * object[0] + p[1] * object[1] + p[2] * object[2] + p[3] * object[3];
}

// Stages 0 .. 5 are X >= x min W, X <= x max W, Y >= .., Z <= z max W; a stage without an
// active plane lets everything through.
bool Inside(uint32_t stage, const VO_ClipVertex* r) {
  if (stage < VO_VIEW_VOLUME_STAGES) {
    const float limit = vo_liveState.clipLimits[stage] * r->clip[3];
    const float c = r->clip[stage / 2];
    return stage % 2 == 0 ? c >= limit : c <= limit;
  }
  const VO_ClipPlaneEntry* entry = UserPlane(stage);
  return entry == nullptr || PlaneValue(entry->plane, r->object) >= 0.0f;
}

bool Finite(const float* values, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    if (!std::isfinite(values[i])) return false;
  }
  return true;
}

void Mix(float* out, const float* o, const float* i, uint32_t count, float u, float t) {
  for (uint32_t k = 0; k < count; ++k) out[k] = u * o[k] + t * i[k];
}

void Copy(float* out, const float* in, uint32_t count) {
  for (uint32_t k = 0; k < count; ++k) out[k] = in[k];
}

void Load(VO_ClipVertex* r, VO_Vertex* v) {
  r->source = v;
  Copy(r->object, v->object, 4);
  Copy(r->clip, v->clip, 4);
  Copy(r->texCoord, v->finalTexCoord, 2);
  r->edgeFlag = v->edgeFlag;
  Copy(r->color, v->finalColor, 4);
}

// A record for a made vertex; none once the pool is used up, which drops the primitive.
VO_ClipVertex* MakeRecord() {
  if (poolNext == VO_CLIP_POOL) {
    dropped = true;
    return nullptr;
  }
  return &clipPool[poolNext++];
}

bool PolygonPoints() {
  const VO_StateBlock& s = vo_liveState;
  return s.beginMode == GL_POLYGON && s.clipPolygonMode == GL_POINT;
}

// The edge along the plane from an exit vertex is a boundary edge of a polygon. The closing
// feed of an outline clips the last fan triangle again, whose boundary edges are drawn already.
// As a point, the exit vertex of a polygon stands on the edge it cuts: a corner only where
// that edge is the polygon's own.
uint32_t ExitEdgeFlag(const VO_ClipVertex* inside) {
  const VO_StateBlock& s = vo_liveState;
  if (s.beginMode < GL_TRIANGLES) return 0;
  if (PolygonPoints()) return inside->edgeFlag;
  return (s.rasterFlags & VO_RF_CLOSING_EDGE) != 0 ? 0 : 1;
}

void PassOn(uint32_t stage, VO_ClipVertex* r) {
  Stage& st = stages[stage];
  if (st.count == 0) st.first = r;
  const int32_t index = static_cast<int32_t>(st.count++);
  VO_ClipAgainstPlane(stage, index, r);
}

uint32_t SetAddress(uint32_t set) {
  return vo_liveState.apertureBase + VO_REG_VERTEX_SET0 + set * VO_REG_SET_BYTES;
}

// The fields the software rasterizer and the feedback writers read. The fog hook reads the
// depth from the word before the kick word of the current vertex slot.
void PrepareSoftwareFields(VO_Vertex* v) {
  VO_StateBlock& s = vo_liveState;
  if (Has(VO_SF_FOG)) {
    s.cmdWrite[s.vertexKickIndex - 1] = VO_WordOf(v->chip.window[2]);
    s.fogHook(v);
  }
  v->swTexCoord[0] = VO_WordOf(v->finalTexCoord[0]);
  v->swTexCoord[1] = VO_WordOf(v->finalTexCoord[1]);
  v->swTexCoord[2] = v->chip.lod;
  v->swFog = v->chip.fog;
  Copy(v->rasterColor, v->finalColor, 4);
  Copy(v->swWindow, v->chip.window, 3);
}

// The edge flag counts for the independent polygons only; strips and fans draw every edge.
uint32_t EdgeFlagOf(const VO_Vertex* v) {
  const GLenum mode = vo_liveState.beginMode;
  return mode == GL_TRIANGLES || mode == GL_QUADS || mode == GL_POLYGON ? v->edgeFlag : 1;
}

// Whether a vertex is drawn as a point: a polygon's slot records by the feed's point slots,
// anything else by its edge flag.
uint32_t PointShown(const VO_Vertex* v) {
  const VO_Vertex* slots = vo_liveState.vertexSlots;
  if (PolygonPoints() && v >= slots && v < slots + VO_VERTEX_SLOTS) {
    return (pointSlots >> static_cast<uint32_t>(v - slots)) & 1;
  }
  return EdgeFlagOf(v);
}

// Output vertex n: its register set and kick by the output form. Points go to set 0; an
// outline alternates sets 0 and 1, each vertex drawing the edge from the one before when that
// one's flag is set; a fan keeps vertex 0 in set 0 and alternates sets 1 and 2.
void Draw(int32_t n, VO_Vertex* v, Output& out, bool assembly) {
  VO_StateBlock& s = vo_liveState;
  const uint32_t* words = s.slotControlWords;
  const uint32_t e = EdgeFlagOf(v);
  uint32_t set = 0;
  uint32_t kick = VO_KICK_NONE;
  switch (s.clipPolygonMode) {
    case GL_POINT:
      if (PointShown(v) == 0) return;
      kick = words[1];
      break;
    case GL_LINE:
      s.loadedVertex[2] = nullptr;
      set = n % 2 == 1 ? 1 : 0;
      if (n != 0 && out.previousEdge != 0) kick = words[4];
      break;
    default:
      set = n < 2 ? static_cast<uint32_t>(n) : n % 2 == 0 ? 2 : 1;
      if (n >= 2) kick = words[7];
      break;
  }
  s.loadedVertex[set] = v;
  VO_Vertex* previous = out.previous;
  out.previous = v;
  out.previousEdge = e;
  if (Has(VO_SF_HW_VERTICES)) {
    VO_EmitHwVertex(SetAddress(set), v, kick);
    return;
  }
  if (kick == VO_KICK_NONE) return;
  const bool software = Has(VO_FLAG_SOFTWARE_RASTER);
  switch (s.clipPolygonMode) {
    case GL_POINT:
      if (!software) return;
      PrepareSoftwareFields(v);
      if (assembly) {
        VO_AssemblePointsSw(0, kick);
      } else {
        s.pointRasterHook(v);
      }
      return;
    case GL_LINE:
      PrepareSoftwareFields(previous);
      PrepareSoftwareFields(v);
      if (!software) {
        VO_EmitHwLine(previous, v, kick, SetAddress(1 - set), SetAddress(set));
      } else if (assembly) {
        VO_AssembleLinesSw(0, kick);
      } else {
        s.lineRasterHook(previous, v);
      }
      return;
    default:
      if (!software) return;
      for (VO_Vertex* loaded : s.loadedVertex) PrepareSoftwareFields(loaded);
      if (assembly) {
        VO_AssembleTrianglesSw(0, kick);
      } else {
        s.triangleRasterHook(s.loadedVertex[0], s.loadedVertex[1], s.loadedVertex[2]);
      }
      return;
  }
}

}  // namespace

void VO_SetPolygonPointSlots(uint32_t slots) { pointSlots = slots; }

void VO_ClipPolygonVertex(uint32_t needsClip, int32_t index, VO_Vertex* vertex) {
  VO_StateBlock& s = vo_liveState;
  if (index < -1 || index >= static_cast<int32_t>(VO_CLIP_INPUTS)) return;
  if (index == 0) started = true;
  if (!started) return;
  if (needsClip == 0) {
    if (index >= 0) {
      if (index == 0) firstUnclipped = vertex;
      VO_ProjectClipVertex(index, vertex);
    } else if (s.clipPolygonMode == GL_LINE) {
      VO_ProjectClipVertex(clipVertexCount, firstUnclipped);  // the closing edge
    }
  } else {
    const uint32_t stageCount = UserPlanesActive() ? VO_CLIP_STAGES : VO_VIEW_VOLUME_STAGES;
    if (index == 0) {
      poolNext = 0;
      dropped = false;
    }
    // A vertex at infinity or NaN has no place on any edge: the primitive is dropped.
    if (index >= 0 && !Finite(vertex->clip, 4)) dropped = true;
    if (index >= 0) {
      Load(&clipInput[index], vertex);
      VO_ClipAgainstPlane(stageCount, index, &clipInput[index]);
    } else {
      VO_ClipAgainstPlane(stageCount, index, &clipInput[0]);
    }
  }
  clipVertexCount = index + 1;
}

void VO_ClipAgainstPlane(uint32_t k, int32_t n, VO_ClipVertex* r) {
  if (dropped) return;
  if (k == 0) {
    // The close re-emits the result's first vertex as number -n, which draws the closing edge
    // of an outline.
    if (n >= 0) {
      VO_EmitClippedPolygon(n, r);
    } else if (vo_liveState.clipPolygonMode == GL_LINE) {
      VO_EmitClippedPolygon(-n, r);
    }
    return;
  }
  const uint32_t s = k - 1;
  Stage& st = stages[s];
  if (n == 0) st.count = 0;
  const bool inside = Inside(s, r);
  if (inside) {
    if (n != 0 && !st.previousInside) {
      // Re-entry: the made vertex starts the rest of the outside vertex's edge.
      VO_ClipVertex* made = MakeRecord();
      if (made == nullptr) return;
      VO_IntersectClipEdge(s, made, r, st.previous);
      made->edgeFlag = st.previous->edgeFlag;
      PassOn(s, made);
    }
    if (n >= 0) PassOn(s, r);
  } else if (n != 0 && st.previousInside) {
    // Exit: the made vertex starts an edge along the plane, a boundary edge of a polygon.
    VO_ClipVertex* made = MakeRecord();
    if (made == nullptr) return;
    VO_IntersectClipEdge(s, made, st.previous, r);
    made->edgeFlag = ExitEdgeFlag(st.previous);
    PassOn(s, made);
  }
  if (n < 0 && st.count != 0) VO_ClipAgainstPlane(s, -static_cast<int32_t>(st.count), st.first);
  st.previous = r;
  st.previousInside = inside;
}

void VO_IntersectClipEdge(uint32_t stage, VO_ClipVertex* out, const VO_ClipVertex* inside,
                          const VO_ClipVertex* outside) {
  const VO_StateBlock& s = vo_liveState;
  const VO_ClipVertex* I = inside;
  const VO_ClipVertex* O = outside;
  // t measures the crossing from O toward I.
  float t;
  if (stage < VO_VIEW_VOLUME_STAGES) {
    const float L = s.clipLimits[stage];
    const uint32_t a = stage / 2;
    t = (L * O->clip[3] - O->clip[a]) / ((I->clip[a] - O->clip[a]) - L * (I->clip[3] - O->clip[3]));
  } else {
    // Only a stage with an active plane has an outside record.
    const float* p = UserPlane(stage)->plane;
    const float dI = PlaneValue(p, I->object);
    const float dO = PlaneValue(p, O->object);
    t = dO / (dO - dI);
  }
  // Rounding or a w of the wrong sign must not put the vertex off its edge.
  if (!(t >= 0.0f)) {
    t = 0.0f;
  } else if (std::bit_cast<int32_t>(t) > std::bit_cast<int32_t>(1.0f)) {
    t = 1.0f;
  }
  const float u = 1.0f - t;
  out->source = nullptr;
  Mix(out->clip, O->clip, I->clip, 4, u, t);
  if (UserPlanesActive()) Mix(out->object, O->object, I->object, 4, u, t);
  if (Has(VO_SF_TEXTURING)) Mix(out->texCoord, O->texCoord, I->texCoord, 2, u, t);
  Mix(out->color, O->color, I->color, 4, u, t);
}

void VO_EmitClippedPolygon(int32_t n, const VO_ClipVertex* r) {
  const VO_StateBlock& s = vo_liveState;
  VO_Vertex* v = r->source;
  if (v == nullptr) {
    v = &scratch[n == 0 ? 0 : n % 2 == 1 ? 1 : 2];
    Copy(v->object, r->object, 4);
    Copy(v->clip, r->clip, 4);
    Copy(v->finalTexCoord, r->texCoord, 2);
    v->edgeFlag = r->edgeFlag;
    Copy(v->finalColor, r->color, 4);
    v->chip.lod = s.currentVertex->chip.lod;
  }
  // Clamped to the window limits and the depth range, so that rounding cannot put a vertex
  // outside the drawable.
  const float* limits = s.clipLimits;
  const float R = 1.0f / v->clip[3];
  const float x = v->clip[0] * R;
  const float y = v->clip[1] * R;
  float depth = Has(VO_SF_PERSPECTIVE) ? v->clip[3] * s.depthScale + s.depthOffset : v->clip[2] * R;
  if (depth < 0.0f) depth = 0.0f;
  if (depth > limits[5]) depth = limits[5];
  v->chip.window[0] = x < limits[0] ? limits[0] : x > limits[1] ? limits[1] : x;
  v->chip.window[1] = y < limits[2] ? limits[2] : y > limits[3] ? limits[3] : y;
  v->chip.window[2] = depth;
  Draw(n, v, clippedOutput, false);
}

void VO_ProjectClipVertex(int32_t n, VO_Vertex* v) {
  const VO_StateBlock& s = vo_liveState;
  v->chip.window[0] = v->clip[0] * v->invW;
  v->chip.window[1] = v->clip[1] * v->invW;
  v->chip.window[2] = Has(VO_SF_PERSPECTIVE) ? v->clip[3] * s.depthScale + s.depthOffset
                                             : v->clip[2] * v->invW;
  Draw(n, v, unclippedOutput, true);
}
