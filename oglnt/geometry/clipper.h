// The clipper of the batch path. The batch path feeds it one triangle, quad outline or line at
// a time; each vertex runs at once through twelve stages, the six user-plane slots from the
// last to the first, then z max, z min, y max, y min, x max and x min, and whatever leaves the
// last stage is projected and drawn: as a fan of triangles, an outline or points, by
// `clipPolygonMode`. No intermediate polygon lists are kept: each stage remembers only its
// previous vertex, and vertices made by clipping come from a fixed pool.
//
// The view volume is tested in homogeneous window coordinates against the clip limits scaled
// by w: x min W <= X <= x max W, and so on; the user planes in object coordinates.
#pragma once

#include <cstdint>

#include "geometry/vertex.h"

// The clipper's record of a vertex.
struct VO_ClipVertex {
  VO_Vertex* source;  // the record it was copied from; null for a vertex made by clipping
  float object[4];    // x, y, z, w, for the user planes
  float clip[4];      // homogeneous window coordinates X, Y, Z, W
  float texCoord[2];  // s, t as sent to the chip
  uint32_t edgeFlag;  // the flag of the edge that starts at this vertex
  float color[4];     // A, R, G, B x 256 as sent to the chip
};

inline constexpr uint32_t VO_CLIP_INPUTS = 4;  // vertices of one primitive: indexes 0 .. 3
inline constexpr uint32_t VO_CLIP_POOL = 24;   // vertices made by clipping, per primitive
inline constexpr uint32_t VO_VIEW_VOLUME_STAGES = 6;
inline constexpr uint32_t VO_CLIP_STAGES = VO_VIEW_VOLUME_STAGES + 6;

// Feeds vertex `index` (0 starts a primitive, then 1, 2, 3) of a polygon, or with index -1
// closes it. `needsClip` is the OR of the primitive's outcodes: 0 draws it without clipping.
// A primitive with a vertex whose clip coordinates are not finite is dropped from that
// vertex on.
void VO_ClipPolygonVertex(uint32_t needsClip, int32_t index, VO_Vertex* vertex);

// A polygon drawn as points: the vertex slots (bit i: slot i) whose records the next feed
// draws as points; the edge flags fed then tell which edges are the polygon's own, and a
// vertex made by clipping is a point only on such an edge. All slots draw again after the
// feed (the default).
inline constexpr uint32_t VO_ALL_POINT_SLOTS = 0xF;
void VO_SetPolygonPointSlots(uint32_t slots);

// Clips and draws the segment a -> b; afterwards the current vertex of a strip or loop is
// reloaded into its register set when it lies inside.
void VO_ClipLine(uint32_t needsClip, VO_Vertex* a, VO_Vertex* b);

// Passes record number `index` (negative: the close of a polygon of -index records) to stage
// `stages` - 1 and on; with `stages` 0 the record is drawn.
void VO_ClipAgainstPlane(uint32_t stages, int32_t index, VO_ClipVertex* record);

// Fills `out` with the point where the edge between `inside` and `outside` crosses the plane
// of `stage`. The edge flag is left to the caller.
void VO_IntersectClipEdge(uint32_t stage, VO_ClipVertex* out, const VO_ClipVertex* inside,
                          const VO_ClipVertex* outside);

// Output vertex `index` of a clipped result: projected, clamped to the window limits and the
// depth range, and drawn.
void VO_EmitClippedPolygon(int32_t index, const VO_ClipVertex* record);

// Output vertex `index` of a primitive that needed no clipping.
void VO_ProjectClipVertex(int32_t index, VO_Vertex* vertex);
