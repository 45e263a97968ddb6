// The general vertex batch path. The fast vertex hooks hand a primitive over to it when a
// vertex fails their clip test (and the end handlers, the facing hooks and the reject probes do
// when they need it): the batch is the primitive that the current vertex completes, held in the
// four vertex slots. The path transforms the batch from object coordinates, computes the
// outcodes, rejects what lies wholly outside one plane, decides the facing, lights and textures
// each vertex, and sends the primitive straight to the register sets or through the clipper.
// Once a primitive needs no clipping the fast hooks are put back.
#pragma once

#include <cstdint>

#include "geometry/vertex.h"

// The vertex hook of the batch path, installed in both hook words by every hook that hands over.
void VO_FlushVertexBatch();

// Clip coordinates, 1 / w, window position and outcodes of one record, from its object
// coordinates and the composite matrix.
void VO_TransformVertex(VO_Vertex* vertex);
// Transforms the vertices of the batch and fills the three batch words.
void VO_TransformVertexBatch();
// Installs the trivial-reject probe of the first plane that every vertex of the batch is out of.
void VO_RejectVertexBatch();

// Lights, shades and textures the vertices of the batch.
void VO_FinishBatchVertices();
// Finishes one record: colour (copied from `reference` under flat shading), texture words and,
// given a register set, the window position and a reload of that set without drawing.
// `reference` and `registerSet` may be null / 0.
void VO_LightBatchVertex(VO_Vertex* vertex, VO_Vertex* reference, uint32_t registerSet);
// Finishing of the current record for the software assembly routines during a batch flush.
void VO_CopyProvokingColor();

// Draws the batch: directly into the register sets or through the clipper.
void VO_AssembleClippedBatch();
// Reloads one register set with a record, drawing nothing.
void VO_EmitBatchVertex(uint32_t registerSet, VO_Vertex* vertex);

// Puts the fast hooks back and reloads the facing history from the slots.
void VO_ResetVertexBatch();

// A texture-unit change waits for the next primitive that is drawn. When one is due: programs
// the unit, holds the device registers and returns true; the caller then submits.
bool VO_TakeTextureReload();

// The batch words: process-wide, meaningful only during one call of VO_FlushVertexBatch.
extern uint32_t vo_batchOutcodesOr;   // OR of the outcodes of the batch's vertices
extern uint32_t vo_batchOutcodesAnd;  // AND of the same
extern VO_Vertex* vo_batchLastVertex;  // whose colour flat shading gives the whole primitive

// Outcode bits: view volume, then one bit per user clip plane from 0x40 up (the last plane of
// the active list has 0x40).
inline constexpr uint32_t VO_OUT_XMIN = 0x01;
inline constexpr uint32_t VO_OUT_XMAX = 0x02;
inline constexpr uint32_t VO_OUT_YMIN = 0x04;
inline constexpr uint32_t VO_OUT_YMAX = 0x08;
inline constexpr uint32_t VO_OUT_ZMIN = 0x10;
inline constexpr uint32_t VO_OUT_ZMAX = 0x20;
inline constexpr uint32_t VO_OUT_VIEW_VOLUME = 0x3F;
inline constexpr uint32_t VO_OUT_USER_PLANE = 0x40;
