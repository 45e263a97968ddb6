// The live state block: the current context's state, held at one fixed place for the whole
// process and copied whole into and out of a context's record at make-current. Every routine
// reaches GL state through `vo_liveState` without a context pointer.
//
// Members are grouped by the subsystem that owns them; a group grows by adding members at its
// end, never by reshaping another group. A member `x` here is the system's state word `vo_x`.
// The block must stay trivially copyable: no constructors, no owning members.
#pragma once

#include <cstdint>
#include <type_traits>

#include "geometry/client_array_record.h"
#include "geometry/clip_planes.h"
#include "geometry/lighting.h"
#include "geometry/render_hooks.h"
#include "geometry/vertex.h"
#include "gl11.h"
#include "raster_pos.h"
#include "state_words.h"
#include "texture_state.h"
#include "vex/eval_records.h"

struct VO_StateBlock {
  // ---- State words and dirty bits (GL state machine) -----------------------------------
  uint32_t stateFlags;
  uint32_t rasterFlags;
  uint32_t frameFlags;
  uint32_t dirtyFlags;
  uint32_t blendSourceCode, blendDestCode;  // chip blend codes last sent to the device
  uint32_t attribChangeMask[VO_ATTRIB_CHANGE_WORDS];  // level bit, then the change items
  GLenum renderMode;  // GL_RENDER, GL_FEEDBACK or GL_SELECT
  struct VO_FeedbackRecord* feedbackRecord;  // the current context's records, for the writers
  struct VO_SelectRecord* selectRecord;

  // ---- GL error words (memory routines and error convention) ---------------------------
  GLenum errorCode;   // first error since the last glGetError; written only while it is 0
  GLenum callFailed;  // error of the current call; hardware-path wrappers test and clear it
  uint32_t savedFpuControl;  // the caller's x87 control word while a list runs

  // ---- Thread channel words (copied from the creating thread's channel record) ---------
  uint32_t sharedInfo;    // client address of the block shared with the display driver
  uint32_t keepChannel;   // channel word 0x24 of the context's creating thread
  uint32_t apertureBase;  // client address at which the board's registers are mapped

  // ---- Command buffer (submission) ------------------------------------------------------
  uint32_t* cmdWrite;       // where the next vertex slot starts
  uint32_t* cmdBatchStart;  // start of the current batch; equals cmdWrite when it is empty
  uint32_t* cmdSoftLimit;   // a vertex writer beyond it submits
  uint32_t* cmdHardLimit;   // the end of the room a raised soft limit may use
  uint32_t vertexStride;    // words per vertex slot: 24 textured, else 16
  uint32_t vertexKickIndex;  // word of the kick in a slot: 15 textured, 9 fogged, 8 plain
  uint32_t busBias;          // added to a client address of the current buffer in headers
  uint32_t* lastHeader;      // the previous pending header: its control word ends the chain
  uint32_t* pendingHeader;   // the last data word written; the next header follows it
  uint32_t cmdToggle;        // 0 while buffer A is filled, 1 for buffer B
  uint32_t cmdBufferA;       // client addresses of the channel's two DMA buffers
  uint32_t cmdBufferB;
  uint32_t cmdBufferSize;    // bytes in each
  uint32_t cmdBufferWords[2];  // per-buffer words of A and B (bias of their bus addresses)
  uint32_t cmdBufferSpans[2];  // bytes from each buffer's batch start to its end
  uint32_t cmdBytesSinceYield;
  uint32_t cmdSubmitSerial;  // the process's submission count when this block last sent one
  uint32_t* cmdFirstHeader;  // first header word of the batch, placed with the slot layout

  // ---- Matrices (GL state machine) -------------------------------------------------------
  // 4x4 single-precision matrices, column-major: element 4*c + r is column c, row r.
  float modelviewMatrix[16];
  float inverseModelview[16];  // affine inverse of the modelview, rebuilt at validation
  float projectionMatrix[16];
  float textureMatrix[16];
  float* currentMatrix;            // the matrix above that the matrix commands change
  uint32_t currentMatrixDirtyBit;  // its bit of dirtyFlags: 0x10, 0x8 or 0x20

  // ---- Viewport and clip limits (geometry) -----------------------------------------------
  // Read here, written by the viewport, depth-range, scissor, window and polygon-offset
  // setters: window x = viewportScale[0] * x / w + viewportOffset[0], and so on.
  float viewportScale[3];
  float viewportOffset[3];
  float windowRect[4];     // drawable left, right, top, bottom in screen pixels
  float windowExtent[2];   // width and height the chip scissor may cover
  float scissorBox[4];     // x, x + width, y, y + height in GL window coordinates
  float polygonOffsetSum;  // factor + units
  // Derived at validation.
  float projectionViewport[16];  // viewport transform times the projection
  float compositeMatrix[16];     // projectionViewport times the modelview: object to window
  float windowBounds[4];    // x min, x max, y min, y max: viewport within drawable and scissor
  float viewportBounds[4];  // the same clipped to the scissor box only
  float clipLimits[6];      // x min, x max, y min, y max, z min, z max (z from the depth range)
  float wLimits[2];         // smallest and largest clip w inside the depth limits
  float depthScale;         // under perspective: window depth = w * depthScale + depthOffset
  float depthOffset;
  float plainDepthRow[4];   // composite elements 2, 6, 10, 14 without polygon offset
  float plainDepthOffset;
  float offsetDepthRow[4];  // the same with the polygon offset added
  float offsetDepthOffset;
  float facingEye[4];       // the facing reference of the composite matrix
  float modelviewScale;     // uniform scale of a similarity modelview, else 0 (for lighting)
  float lodLimit;           // level-of-detail limit of the texture-coordinate hooks
  uint32_t slotControlWords[8];  // kick values of the ring slots; bit 0x10 under perspective

  // ---- Rasterisation and buffer state (GL state machine) ---------------------------------
  float pointSize;             // as given
  int32_t pointSizeInt;        // the size clamped to 11, truncated
  int32_t pointSizeRounded;    // the size clamped to 11, plus 0.5, truncated
  int32_t lineWidthInt;        // the width clamped to 11, truncated
  uint32_t lineStipplePattern;  // low 16 bits
  int32_t lineStippleFactor;    // 1..255
  int32_t lineStippleCounters[2];
  GLenum polygonModes[2];      // front, back
  GLenum cullFaceMode;
  uint32_t frontFace;          // 1 = GL_CW, 0 = GL_CCW
  float polygonOffsetFactor;
  float polygonOffsetUnits;
  float windowScale;           // S: window units per pixel
  float windowScaleInverse;
  float depthRangeNear;        // 0..1
  float depthRangeFar;
  float depthRangeScale;       // D: the clip limits are near x D and far x D
  GLenum fogMode;
  float fogDensity;
  float fogStart;
  float fogEnd;
  float fogIndex;
  float fogColor[4];           // A, R, G, B, each x 255 and clamped to 0..255
  float lineWidth;             // as given
  int32_t viewport[4];         // x, y, width, height of the last glViewport
  int32_t scissor[4];          // x, y, width, height of the last glScissor
  uint32_t depthReversalCount;  // changes of depth-range direction since the last glClear

  // ---- Current attributes and lighting (geometry) ----------------------------------------
  float currentColor[4];       // A, R, G, B in GL units
  uint32_t colorAttribBit;     // the attribute lane bit the colour commands set
  GLenum colorMaterialFace;
  GLenum colorMaterialMode;
  float lightModelAmbient[4];  // A, R, G, B

  // ---- Pixels and textures ----------------------------------------------------------------
  uint32_t textureEnables;     // VO_TEXTURE_* bits
  VO_TexEnv texEnv;
  VO_TexParams texParams1D;
  VO_TexParams texParams2D;
  VO_TexGenCoord texGen[VO_TEXGEN_COORDS];  // S, T, R, Q
  VO_BitmapUnpack bitmapUnpack;
  int32_t stippleTextureHandle;  // board memory of the line-stipple texture; -1 none
  int32_t stippleBlockHandle;    // the allocation's handle, for its release
  VO_TexImageLevel texImage1D;  // level 0 of the bound textures
  VO_TexImageLevel texImage2D;
  VO_ResidentLevelOffsets residentLevels;  // of the texture last made resident
  // Whether the bound 1-D and 2-D textures take part in drawing: enabled, and complete when
  // last made resident (an incomplete texture draws untextured; the enables stay as GL set them).
  uint8_t textureActive1D;
  uint8_t textureActive2D;
  uint32_t residentGeneration;  // of the share group's resident records when last looked at

  // ---- Texture coordinates and level of detail (geometry) --------------------------------
  VO_TexRange texRange;
  double lodFactor;  // scales the level of detail of perspective textured polygons
  float textureMatrixCopy[16];  // the texture matrix the coordinate hooks apply
  float sphereMap[4];  // reflection x, y, z and sphere-map factor of the last generated vertex

  // ---- Vertex records and primitive rings (geometry) ---------------------------------------
  // Built once when the library is loaded; the ring pointers refer to this block's addresses.
  VO_Vertex vertexSlots[VO_VERTEX_SLOTS];  // vo_vertexSlot0 .. vo_vertexSlot3
  VO_Vertex* currentVertex;                // receives the next vertex and the attributes
  VO_SlotDescriptor* currentDescriptor;    // the descriptor of that vertex
  VO_SlotDescriptor idleSlotDescriptor;    // current outside glBegin/glEnd
  VO_SlotDescriptor ringNodes[VO_RING_NODES];
  VO_SlotDescriptor* primitiveRingTable[VO_BEGIN_MODES];  // first node of each mode's ring
  uint32_t attribSetMask;    // VO_ATTRIB_* written into currentVertex since the last vertex
  uint32_t attribStaleMask;  // lane i: attributes out of date in slot i
  uint32_t materialSetMask;  // the same for the material components
  uint32_t materialStaleMask;

  // ---- Render hooks and per-primitive words (geometry: validation at Begin) --------------
  VO_VertexHook vertexHook;   // every 2- and 3-component vertex
  VO_VertexHook vertex4Hook;  // every 4-component vertex
  VO_PrimitiveHook primitiveHook;
  VO_EndPrimitiveHook endPrimitiveHook;
  VO_FogHook fogHook;
  VO_TexCoordHook texCoordHook;
  VO_LineRasterHook lineRasterHook;  // a software or feedback line writer, or null
  GLenum beginMode;            // the begin mode of the last validation
  uint32_t flatColorOffset;    // 0x100 under flat shading, else 0
  int32_t snapPosition[2];     // rounded window x, y of the snapped emitter's last vertex
  uint32_t skipFacingOnce;     // 1: the next batch flush repeats no facing test
  float fogDepthOffset;        // window depth to eye distance, for the fog words
  float fogDepthScale;
  float fogLinearScale;        // 1 / (fog end - fog start)
  VO_VertexHook savedVertexHook;   // the two vertex hooks as the pipeline choice left them
  VO_VertexHook savedVertex4Hook;
  VO_VertexHook afterClipTest2Hook;  // where a vertex that passed the user clip test goes
  VO_VertexHook afterClipTest3Hook;
  VO_VertexHook afterClipTest4Hook;
  VO_PointRasterHook pointRasterHook;  // a software or feedback point writer, or null
  VO_TriangleRasterHook triangleRasterHook;  // a software or feedback triangle writer, or null
  VO_TexGenHook texGenHooks[VO_TEXGEN_COORDS];  // S, T, R, Q
  VO_TexLodHook texLodHook;
  VO_ColorMaterialHook colorMaterialHook;  // null while GL_COLOR_MATERIAL is off
  VO_ColorMaterialHook colorMaterialGeneralHook;
  VO_ColorMaterialHook colorMaterialSingleLightHook;

  // ---- Fast vertex hooks (geometry) ----------------------------------------------------------
  uint32_t colorCache[3][4];  // per vertex register set: the A, R, G, B it last received
  float facingHistory[4];  // window x, y of the two vertices before the current one: h0, h1
  uint32_t currentFace;    // winding of the polygon being drawn: 0 or 1

  // ---- Lighting stage list (geometry: lighting chain) --------------------------------------
  VO_VertexStage vertexStages[VO_VERTEX_STAGES];  // position 2 is also the lighting hook
  uint32_t vertexStageCount;
  VO_Light lights[VO_LIGHTS];  // GL_LIGHT0 .. GL_LIGHT7
  VO_LightingState lighting;
  VO_LightAccumulators lightAccum;
  // Entry i: the shininess-th power of i/255 for one face, or VO_POWER_NOT_COMPUTED.
  float powerTableFront[VO_POWER_TABLE_ENTRIES];
  float powerTableBack[VO_POWER_TABLE_ENTRIES];

  // ---- General vertex batch path and facing (geometry) -------------------------------------
  uint32_t inBatchFlush;       // 1 while the batch path processes a primitive
  uint32_t quadFaceSwitched;   // a face switch interrupted a quad whose fourth vertex is pending

  // ---- Primitive assembly and hardware lines (geometry) -----------------------------------
  float stippleResidual;       // pixels of the pattern bit `stippleBit` already drawn
  uint32_t stippleBit;         // 0..15: the pattern bit the next stippled line starts on
  uint32_t quadPacketSave[16];  // a quad's fourth vertex packet while its edges are written

  // ---- Raster position (geometry) ----------------------------------------------------------
  VO_RasterPos rasterPos;

  // ---- Path selection (driver core) ------------------------------------------------------
  // The record rectangles and evaluators draw through: vo_vertexOps, or vo_batchVertexOps in
  // path mode 0.
  const struct VO_VertexOps* attribDispatch;

  // ---- Clipping (geometry) ---------------------------------------------------------------
  // GL_CLIP_PLANE0 .. GL_CLIP_PLANE5 in eye coordinates; the marker is the enable word.
  VO_ClipPlaneEntry clipPlanes[VO_USER_CLIP_PLANES];
  // The enabled planes in object coordinates, then the ending entry.
  VO_ClipPlaneEntry activeClipPlanes[VO_USER_CLIP_PLANES + 1];
  const VO_ClipPlaneEntry* rejectClipPlane;  // the plane the user-plane reject probe tests
  GLenum clipPolygonMode;  // GL_POINT, GL_LINE or GL_FILL: what the clipper outputs
  VO_Vertex* loadedVertex[3];  // the record last loaded into vertex register set 0, 1, 2

  // ---- Evaluators (geometry) -------------------------------------------------------------
  // 1 or 0: the nine one-dimensional map enables in target order, the nine two-dimensional
  // ones, then GL_AUTO_NORMAL.
  uint32_t mapEnables[19];
  VO_Map1Record map1Records[VO_MAP_TARGETS];
  VO_Map2Record map2Records[VO_MAP_TARGETS];
  // The control points, k floats a point, densely; heap blocks of the context (null: a map
  // whose default points could not be had, which evaluation skips).
  float* map1Points[VO_MAP_TARGETS];
  float* map2Points[VO_MAP_TARGETS];
  VO_MapGrid1 mapGrid1;
  VO_MapGrid2 mapGrid2;

  // ---- Vertex arrays (geometry) ----------------------------------------------------------
  uint32_t clientArrayEnable;  // one bit per enabled client array (VO_ARRAY_*)
  uint32_t clientArrayFlags;   // VO_AF_*: the choice of element loop
  uint32_t clientArrayLanes;   // the attribute lanes of the enabled attribute arrays
  VO_ClientArray edgeFlagArray;
  VO_ClientArray texCoordArray;
  VO_ClientArray colorArray;
  VO_ClientArray indexArray;
  VO_ClientArray normalArray;
  VO_ClientArray vertexArray;
};

static_assert(std::is_trivially_copyable_v<VO_StateBlock>, "the live block is copied whole");
static_assert(std::is_standard_layout_v<VO_StateBlock>);

extern VO_StateBlock vo_liveState;
