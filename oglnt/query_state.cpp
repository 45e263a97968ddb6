// The state query switch: every parameter of the query table with its value kind, count and
// source; the conversion into the caller's kind; the capabilities through glIsEnabled.
#include "query_state.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "color_convert.h"
#include "context.h"
#include "current_context.h"
#include "enable.h"
#include "enable_table.h"
#include "float_convert.h"
#include "geometry/attribute_latch.h"
#include "list.h"
#include "memory.h"
#include "state_block.h"
#include "texture_objects.h"
#include "window_state.h"

namespace {

using Kind = VO_ValueKind;

// Where a row reads, and what it gathers.
struct Source {
  // References and not copies, because some readers write back: the matrix, viewport and depth
  // range rows bring the context's copies up to the live state.
  VO_Context& c;
  VO_StateBlock& s;
  VO_StateValues& v;

  void Floats(std::initializer_list<float> values) { Put(v.floats, values); }
  void Ints(std::initializer_list<int32_t> values) { Put(v.integers, values); }
  void Bools(std::initializer_list<bool> values) {
    uint32_t i = 0;
    for (const bool b : values) v.booleans[i++] = b ? 1 : 0;
  }
  void FloatArray(const float* values, uint32_t n) { std::copy_n(values, n, v.floats); }
  template <typename T>
  static void Put(T* to, std::initializer_list<T> values) {
    // No bound is checked: the list must fit the array it goes to, and its length should equal the
    // row's count.
    std::copy(values.begin(), values.end(), to);
  }
};

using Reader = void (*)(Source&);

// One parameter of the table. The kind decides which array is converted afterwards, so read must
// fill that one: floats for FLOAT, NORMALISED and SCALED_COLOR, integers for INTEGER, booleans for
// BOOLEAN. A mismatch still compiles, but the query then reports zeros.
struct Row {
  GLenum pname;
  Kind kind;
  // How many values reach the caller's array, whatever read stored: 16 for a matrix, 4 for a
  // colour.
  uint8_t count;
  // A plain function pointer, so a reader can capture nothing and gets all it needs through
  // Source.
  Reader read;
};

// A stored colour A, R, G, B as R, G, B, A.
void ArgbToRgba(const float* argb, float scale, float* rgba) {
  // The two arrays must not overlap: rgba[0] is written before argb[0] is read for the last
  // component.
  rgba[0] = argb[1] * scale;
  rgba[1] = argb[2] * scale;
  rgba[2] = argb[3] * scale;
  rgba[3] = argb[0] * scale;
}

// The current vertex record with the attributes it would receive at the next glVertex.
const VO_Vertex& CurrentVertex(Source& q) {
  // Refreshed before the read, since an attribute set after the last vertex may not have reached
  // the record yet.
  VO_RefreshStaleAttribs();
  return *q.s.currentVertex;
}

// The matrix of the query, copied into the top entry of its stack too.
void Matrix(Source& q, const float* live, VO_MatrixStack& stack) {
  q.FloatArray(live, 16);
  // The live matrix is the source and the stack entry follows it, so even a query changes the
  // context here.
  std::copy_n(live, 16, stack.top->matrix);
}

// level counts from 0 at the bottom of the stack, while GL reports a depth of 1 for a stack that
// holds one matrix.
int32_t Depth(const VO_MatrixStack& stack) { return stack.level + 1; }

// Lets ARRAY_FIELD find the array from the parameter alone. A name without a case falls to the
// edge flag array, which in the table happens only for GL_EDGE_FLAG_ARRAY_STRIDE; a new row for
// another array needs a case here too.
const VO_ClientArray& Array(const VO_StateBlock& s, GLenum pname) {
  switch (pname) {
    case GL_VERTEX_ARRAY_SIZE: case GL_VERTEX_ARRAY_TYPE: case GL_VERTEX_ARRAY_STRIDE:
      return s.vertexArray;
    case GL_NORMAL_ARRAY_TYPE: case GL_NORMAL_ARRAY_STRIDE:
      return s.normalArray;
    case GL_COLOR_ARRAY_SIZE: case GL_COLOR_ARRAY_TYPE: case GL_COLOR_ARRAY_STRIDE:
      return s.colorArray;
    case GL_INDEX_ARRAY_TYPE: case GL_INDEX_ARRAY_STRIDE:
      return s.indexArray;
    case GL_TEXTURE_COORD_ARRAY_SIZE: case GL_TEXTURE_COORD_ARRAY_TYPE:
    case GL_TEXTURE_COORD_ARRAY_STRIDE:
      return s.texCoordArray;
    default:
      return s.edgeFlagArray;
  }
}

// Makes a capture-free lambda that converts to Reader. The body is one macro argument, so a comma
// in it must stand inside parentheses; braces alone do not protect it.
#define READ(body) [](Source& q) { body; }
// The cast is needed because an initializer list allows no narrowing. A 32-bit mask with all bits
// set therefore reads as -1.
#define CONTEXT_INT(pname, field) {pname, Kind::INTEGER, 1, READ(q.Ints({int32_t(q.c.field)}))}
// Same as CONTEXT_INT but read from the live state block; a row has to name the side that holds
// the current value.
#define LIVE_INT(pname, field) {pname, Kind::INTEGER, 1, READ(q.Ints({int32_t(q.s.field)}))}
#define LIVE_FLOAT(pname, field) {pname, Kind::FLOAT, 1, READ(q.Floats({q.s.field}))}
#define PIXEL_INT(pname, field) {pname, Kind::INTEGER, 1, READ(q.Ints({int32_t(q.c.pixel.field)}))}
#define PIXEL_FLOAT(pname, field) {pname, Kind::FLOAT, 1, READ(q.Floats({q.c.pixel.field}))}
#define PIXEL_BOOL(pname, field) {pname, Kind::BOOLEAN, 1, READ(q.Bools({q.c.pixel.field != 0}))}
// The value is evaluated inside the lambda at each query, so it may use q, as the rows for the
// buffer bit counts do, and need not be a constant.
#define INT_ROW(pname, value) {pname, Kind::INTEGER, 1, READ(q.Ints({value}))}
#define HINT(pname, hint) {pname, Kind::INTEGER, 1, READ(q.Ints({int32_t(q.c.hints[hint])}))}
// pname serves twice, as the key of the row and as the selector of the array whose field is read.
#define ARRAY_FIELD(pname, field) \
  {pname, Kind::INTEGER, 1, READ(q.Ints({int32_t(Array(q.s, pname).field)}))}
// The ten size parameters have consecutive values from GL_PIXEL_MAP_I_TO_I_SIZE on, so i is both
// the offset of the name and the index of the map: 0 is I_TO_I and 9 is A_TO_A.
#define PIXEL_MAP_SIZE(i) \
  {GL_PIXEL_MAP_I_TO_I_SIZE + i, Kind::INTEGER, 1, READ(q.Ints({q.c.pixel.maps[i].size}))}

// In the order of the query table; searched sorted.
constexpr Row kTable[] = {
    {GL_CURRENT_COLOR, Kind::NORMALISED, 4, READ(ArgbToRgba(q.s.currentColor, 1.0f, q.v.floats))},
    {GL_CURRENT_INDEX, Kind::FLOAT, 1,
     READ(q.Floats({q.c.colorIndexMode != 0 ? CurrentVertex(q).chip.color[1] : 1.0f}))},
    {GL_CURRENT_NORMAL, Kind::NORMALISED, 3, READ(q.FloatArray(CurrentVertex(q).normal, 3))},
    {GL_CURRENT_TEXTURE_COORDS, Kind::FLOAT, 4,
     READ(q.FloatArray(CurrentVertex(q).texCoord, 4))},
    {GL_CURRENT_RASTER_COLOR, Kind::NORMALISED, 4,
     READ(for (uint32_t i = 0; i < 4; ++i) q.v.floats[i] =
              q.s.rasterPos.color[i] / VO_COLOR_ONE)},
    {GL_CURRENT_RASTER_INDEX, Kind::FLOAT, 1, READ(q.Floats({q.s.rasterPos.index}))},
    {GL_CURRENT_RASTER_TEXTURE_COORDS, Kind::FLOAT, 4,
     READ(q.FloatArray(CurrentVertex(q).texCoord, 4))},
    // x and y in pixels, z the window depth 0..1, w the clip w, as stored.
    {GL_CURRENT_RASTER_POSITION, Kind::FLOAT, 4, READ(q.FloatArray(q.s.rasterPos.vertex.clip, 4))},
    {GL_CURRENT_RASTER_POSITION_VALID, Kind::BOOLEAN, 1,
     READ(q.Bools({q.s.rasterPos.invalid == 0}))},
    {GL_CURRENT_RASTER_DISTANCE, Kind::FLOAT, 1, READ(q.Floats({q.s.rasterPos.vertex.clip[2]}))},
    LIVE_INT(GL_POINT_SIZE, pointSizeRounded),
    {GL_POINT_SIZE_RANGE, Kind::FLOAT, 2, READ(q.Floats({1.0f, 11.0f}))},
    {GL_POINT_SIZE_GRANULARITY, Kind::FLOAT, 1, READ(q.Floats({0.125f}))},
    LIVE_INT(GL_LINE_WIDTH, lineWidthInt),
    {GL_LINE_WIDTH_RANGE, Kind::FLOAT, 2, READ(q.Floats({1.0f, 11.0f}))},
    {GL_LINE_WIDTH_GRANULARITY, Kind::FLOAT, 1, READ(q.Floats({1.0f}))},
    LIVE_INT(GL_LINE_STIPPLE_PATTERN, lineStipplePattern),
    LIVE_INT(GL_LINE_STIPPLE_REPEAT, lineStippleFactor),
    CONTEXT_INT(GL_LIST_MODE, listMode),
    INT_ROW(GL_MAX_LIST_NESTING, 64),
    CONTEXT_INT(GL_LIST_BASE, listBase),
    {GL_LIST_INDEX, Kind::INTEGER, 1,
     READ(q.Ints({int32_t(q.c.compilingList != nullptr ? q.c.compilingList->name : 0)}))},
    {GL_POLYGON_MODE, Kind::INTEGER, 2,
     READ(q.Ints({int32_t(q.s.polygonModes[0]), int32_t(q.s.polygonModes[1])}))},
    {GL_EDGE_FLAG, Kind::BOOLEAN, 1, READ(q.Bools({(CurrentVertex(q).edgeFlag & 0xFF) != 0}))},
    LIVE_INT(GL_CULL_FACE_MODE, cullFaceMode),
    {GL_FRONT_FACE, Kind::INTEGER, 1, READ(q.Ints({q.s.frontFace == 0 ? GL_CCW : GL_CW}))},
    {GL_LIGHT_MODEL_LOCAL_VIEWER, Kind::BOOLEAN, 1, READ(q.Bools({q.s.lighting.localViewer != 0}))},
    {GL_LIGHT_MODEL_TWO_SIDE, Kind::BOOLEAN, 1,
     READ(q.Bools({q.s.vertexSlots[0].back.normalSign < 0.0f}))},
    {GL_LIGHT_MODEL_AMBIENT, Kind::SCALED_COLOR, 4,
     READ(ArgbToRgba(q.s.lightModelAmbient, 1.0f, q.v.floats);
          for (uint32_t i = 0; i < 4; ++i) q.v.floats[i] *= q.c.frontBuffer.scale[i])},
    {GL_SHADE_MODEL, Kind::INTEGER, 1,
     READ(q.Ints({(q.s.stateFlags & VO_SF_FLAT) != 0 ? GL_FLAT : GL_SMOOTH}))},
    LIVE_INT(GL_COLOR_MATERIAL_FACE, colorMaterialFace),
    LIVE_INT(GL_COLOR_MATERIAL_PARAMETER, colorMaterialMode),
    {GL_FOG_INDEX, Kind::FLOAT, 1, READ(q.Floats({float(VO_TruncateToInt(q.s.fogIndex) >> 2)}))},
    LIVE_FLOAT(GL_FOG_DENSITY, fogDensity),
    LIVE_FLOAT(GL_FOG_START, fogStart),
    LIVE_FLOAT(GL_FOG_END, fogEnd),
    LIVE_INT(GL_FOG_MODE, fogMode),
    {GL_FOG_COLOR, Kind::SCALED_COLOR, 4, READ(ArgbToRgba(q.s.fogColor, 1.0f, q.v.floats))},
    {GL_DEPTH_RANGE, Kind::NORMALISED, 2,
     READ(if ((q.s.rasterFlags & VO_RF_DEPTH_REVERSED) == 0) {
       // Skipped while VO_RF_DEPTH_REVERSED is set, so that the live pair does not replace the
       // context's. The reply comes from the context's pair in both cases.
       q.c.depthNear = q.s.depthRangeNear;
       q.c.depthFar = q.s.depthRangeFar;
     } q.Floats({float(q.c.depthNear), float(q.c.depthFar)}))},
    {GL_DEPTH_WRITEMASK, Kind::BOOLEAN, 1, READ(q.Bools({q.c.depthWriteEnable != 0}))},
    {GL_DEPTH_CLEAR_VALUE, Kind::NORMALISED, 1, READ(q.Floats({float(q.c.clearDepth)}))},
    CONTEXT_INT(GL_DEPTH_FUNC, depthFunc),
    {GL_ACCUM_CLEAR_VALUE, Kind::NORMALISED, 4, READ(q.FloatArray(q.c.clearAccum, 4))},
    CONTEXT_INT(GL_STENCIL_CLEAR_VALUE, clearStencil),
    CONTEXT_INT(GL_STENCIL_FUNC, stencilFunc),
    CONTEXT_INT(GL_STENCIL_VALUE_MASK, stencilValueMask),
    CONTEXT_INT(GL_STENCIL_FAIL, stencilFail),
    CONTEXT_INT(GL_STENCIL_PASS_DEPTH_FAIL, stencilDepthFail),
    CONTEXT_INT(GL_STENCIL_PASS_DEPTH_PASS, stencilDepthPass),
    CONTEXT_INT(GL_STENCIL_REF, stencilRef),
    CONTEXT_INT(GL_STENCIL_WRITEMASK, stencilWriteMask),
    CONTEXT_INT(GL_MATRIX_MODE, matrixMode),
    {GL_VIEWPORT, Kind::INTEGER, 4,
     READ(for (uint32_t i = 0; i < 4; ++i) {
       q.v.integers[i] = q.s.viewport[i];
       // Brings the context's float copy of the viewport up to the live integers as a side effect
       // of the query.
       q.c.viewport[i] = static_cast<float>(q.s.viewport[i]);
     })},
    {GL_MODELVIEW_STACK_DEPTH, Kind::INTEGER, 1, READ(q.Ints({Depth(q.c.modelviewStack)}))},
    {GL_PROJECTION_STACK_DEPTH, Kind::INTEGER, 1, READ(q.Ints({Depth(q.c.projectionStack)}))},
    {GL_TEXTURE_STACK_DEPTH, Kind::INTEGER, 1, READ(q.Ints({Depth(q.c.textureStack)}))},
    {GL_MODELVIEW_MATRIX, Kind::FLOAT, 16,
     READ(Matrix(q, q.s.modelviewMatrix, q.c.modelviewStack))},
    {GL_PROJECTION_MATRIX, Kind::FLOAT, 16,
     READ(Matrix(q, q.s.projectionMatrix, q.c.projectionStack))},
    {GL_TEXTURE_MATRIX, Kind::FLOAT, 16, READ(Matrix(q, q.s.textureMatrix, q.c.textureStack))},
    {GL_ATTRIB_STACK_DEPTH, Kind::INTEGER, 1,
     READ(q.Ints({int32_t(q.c.attribStackTop - q.c.attribStack)}))},
    CONTEXT_INT(GL_ALPHA_TEST_FUNC, alphaFunc),
    {GL_ALPHA_TEST_REF, Kind::NORMALISED, 1, READ(q.Floats({q.c.alphaRef}))},
    CONTEXT_INT(GL_BLEND_DST, blendDest),
    CONTEXT_INT(GL_BLEND_SRC, blendSource),
    CONTEXT_INT(GL_LOGIC_OP_MODE, logicOp),
    INT_ROW(GL_AUX_BUFFERS, q.c.auxBuffers),
    // glDrawBuffer(GL_NONE) keeps the surface drawn into but reports the request.
    {GL_DRAW_BUFFER, Kind::INTEGER, 1,
     READ(q.Ints({int32_t(q.c.requestedDrawBuffer == GL_NONE ? GL_NONE : q.c.drawBufferMode)}))},
    PIXEL_INT(GL_READ_BUFFER, readBuffer),
    {GL_SCISSOR_BOX, Kind::INTEGER, 4, READ(std::copy_n(q.s.scissor, 4, q.v.integers))},
    {GL_INDEX_CLEAR_VALUE, Kind::FLOAT, 1, READ(q.Floats({q.c.clearIndex}))},
    CONTEXT_INT(GL_INDEX_WRITEMASK, indexWriteMask),
    {GL_COLOR_CLEAR_VALUE, Kind::NORMALISED, 4, READ(q.FloatArray(q.c.clearColor, 4))},
    {GL_COLOR_WRITEMASK, Kind::BOOLEAN, 4,
     READ(for (uint32_t i = 0; i < 4; ++i) q.v.booleans[i] = q.c.colorWrite[i] != 0 ? 1 : 0)},
    // The pixel format decides; the query writes nothing back.
    {GL_INDEX_MODE, Kind::BOOLEAN, 1, READ(q.Bools({q.c.colorIndexMode != 0}))},
    {GL_RGBA_MODE, Kind::BOOLEAN, 1, READ(q.Bools({q.c.colorIndexMode == 0}))},
    {GL_DOUBLEBUFFER, Kind::BOOLEAN, 1, READ(q.Bools({q.c.doubleBuffered != 0}))},
    {GL_STEREO, Kind::BOOLEAN, 1, READ(q.Bools({false}))},
    CONTEXT_INT(GL_RENDER_MODE, renderMode),
    HINT(GL_PERSPECTIVE_CORRECTION_HINT, VO_HINT_PERSPECTIVE_CORRECTION),
    HINT(GL_POINT_SMOOTH_HINT, VO_HINT_POINT_SMOOTH),
    HINT(GL_LINE_SMOOTH_HINT, VO_HINT_LINE_SMOOTH),
    HINT(GL_POLYGON_SMOOTH_HINT, VO_HINT_POLYGON_SMOOTH),
    HINT(GL_FOG_HINT, VO_HINT_FOG),
    PIXEL_MAP_SIZE(0), PIXEL_MAP_SIZE(1), PIXEL_MAP_SIZE(2), PIXEL_MAP_SIZE(3),
    PIXEL_MAP_SIZE(4), PIXEL_MAP_SIZE(5), PIXEL_MAP_SIZE(6), PIXEL_MAP_SIZE(7),
    PIXEL_MAP_SIZE(8), PIXEL_MAP_SIZE(9),
    PIXEL_BOOL(GL_UNPACK_SWAP_BYTES, unpack.swapBytes),
    PIXEL_BOOL(GL_UNPACK_LSB_FIRST, unpack.lsbFirst),
    PIXEL_INT(GL_UNPACK_ROW_LENGTH, unpack.rowLength),
    PIXEL_INT(GL_UNPACK_SKIP_ROWS, unpack.skipRows),
    PIXEL_INT(GL_UNPACK_SKIP_PIXELS, unpack.skipPixels),
    PIXEL_INT(GL_UNPACK_ALIGNMENT, unpack.alignment),
    PIXEL_BOOL(GL_PACK_SWAP_BYTES, pack.swapBytes),
    PIXEL_BOOL(GL_PACK_LSB_FIRST, pack.lsbFirst),
    PIXEL_INT(GL_PACK_ROW_LENGTH, pack.rowLength),
    PIXEL_INT(GL_PACK_SKIP_ROWS, pack.skipRows),
    PIXEL_INT(GL_PACK_SKIP_PIXELS, pack.skipPixels),
    PIXEL_INT(GL_PACK_ALIGNMENT, pack.alignment),
    PIXEL_BOOL(GL_MAP_COLOR, mapColor),
    PIXEL_BOOL(GL_MAP_STENCIL, mapStencil),
    PIXEL_INT(GL_INDEX_SHIFT, indexShift),
    PIXEL_INT(GL_INDEX_OFFSET, indexOffset),
    PIXEL_FLOAT(GL_RED_SCALE, redScale),
    PIXEL_FLOAT(GL_RED_BIAS, redBias),
    PIXEL_FLOAT(GL_ZOOM_X, zoomX),
    PIXEL_FLOAT(GL_ZOOM_Y, zoomY),
    PIXEL_FLOAT(GL_GREEN_SCALE, greenScale),
    PIXEL_FLOAT(GL_GREEN_BIAS, greenBias),
    PIXEL_FLOAT(GL_BLUE_SCALE, blueScale),
    PIXEL_FLOAT(GL_BLUE_BIAS, blueBias),
    PIXEL_FLOAT(GL_ALPHA_SCALE, alphaScale),
    PIXEL_FLOAT(GL_ALPHA_BIAS, alphaBias),
    PIXEL_FLOAT(GL_DEPTH_SCALE, depthScale),
    PIXEL_FLOAT(GL_DEPTH_BIAS, depthBias),
    INT_ROW(GL_MAX_EVAL_ORDER, 30),
    INT_ROW(GL_MAX_LIGHTS, 8),
    INT_ROW(GL_MAX_CLIP_PLANES, 6),
    INT_ROW(GL_MAX_TEXTURE_SIZE, 1 << (VO_TEXTURE_LEVELS - 1)),
    INT_ROW(GL_MAX_PIXEL_MAP_TABLE, 65536),
    INT_ROW(GL_MAX_ATTRIB_STACK_DEPTH, 16),
    INT_ROW(GL_MAX_MODELVIEW_STACK_DEPTH, 32),
    INT_ROW(GL_MAX_NAME_STACK_DEPTH, 128),
    INT_ROW(GL_MAX_PROJECTION_STACK_DEPTH, 10),
    INT_ROW(GL_MAX_TEXTURE_STACK_DEPTH, 10),
    {GL_MAX_VIEWPORT_DIMS, Kind::INTEGER, 2,
     READ(q.Ints({VO_MaxViewportWidth(), VO_MaxViewportHeight()}))},
    INT_ROW(GL_MAX_CLIENT_ATTRIB_STACK_DEPTH, 16),
    INT_ROW(GL_SUBPIXEL_BITS, 3),
    INT_ROW(GL_INDEX_BITS, q.c.colorIndexMode != 0 ? q.c.colorBits : 0),
    CONTEXT_INT(GL_RED_BITS, redBits),
    CONTEXT_INT(GL_GREEN_BITS, greenBits),
    CONTEXT_INT(GL_BLUE_BITS, blueBits),
    CONTEXT_INT(GL_ALPHA_BITS, alphaBits),
    INT_ROW(GL_DEPTH_BITS, q.c.hasDepth != 0 ? q.c.depthBuffer.elementSize * 8 : 0),
    INT_ROW(GL_STENCIL_BITS, q.c.hasStencil != 0 ? q.c.stencilBuffer.elementSize * 8 : 0),
    INT_ROW(GL_ACCUM_RED_BITS, q.c.hasAccum != 0 ? 16 : 0),
    INT_ROW(GL_ACCUM_GREEN_BITS, q.c.hasAccum != 0 ? 16 : 0),
    INT_ROW(GL_ACCUM_BLUE_BITS, q.c.hasAccum != 0 ? 16 : 0),
    INT_ROW(GL_ACCUM_ALPHA_BITS, q.c.hasAccum != 0 ? 16 : 0),
    {GL_NAME_STACK_DEPTH, Kind::INTEGER, 1,
     READ(q.Ints({int32_t(q.c.select.top - q.c.select.nameStack)}))},
    {GL_MAP1_GRID_DOMAIN, Kind::FLOAT, 2, READ(q.Floats({q.s.mapGrid1.u1, q.s.mapGrid1.u2}))},
    LIVE_INT(GL_MAP1_GRID_SEGMENTS, mapGrid1.un),
    {GL_MAP2_GRID_DOMAIN, Kind::FLOAT, 4,
     READ(q.Floats({q.s.mapGrid2.u1, q.s.mapGrid2.u2, q.s.mapGrid2.v1, q.s.mapGrid2.v2}))},
    {GL_MAP2_GRID_SEGMENTS, Kind::INTEGER, 2,
     READ(q.Ints({q.s.mapGrid2.un, q.s.mapGrid2.vn}))},
    {GL_FEEDBACK_BUFFER_SIZE, Kind::FLOAT, 1, READ(q.Floats({float(q.c.feedback.size)}))},
    {GL_FEEDBACK_BUFFER_TYPE, Kind::FLOAT, 1, READ(q.Floats({float(q.c.feedback.type)}))},
    {GL_SELECTION_BUFFER_SIZE, Kind::FLOAT, 1, READ(q.Floats({float(q.c.select.size)}))},
    LIVE_FLOAT(GL_POLYGON_OFFSET_UNITS, polygonOffsetUnits),
    LIVE_FLOAT(GL_POLYGON_OFFSET_FACTOR, polygonOffsetFactor),
    {GL_TEXTURE_BINDING_1D, Kind::INTEGER, 1,
     READ(q.Ints({int32_t(*VO_GetTargetTexBinding(&q.c, GL_TEXTURE_1D))}))},
    {GL_TEXTURE_BINDING_2D, Kind::INTEGER, 1,
     READ(q.Ints({int32_t(*VO_GetTargetTexBinding(&q.c, GL_TEXTURE_2D))}))},
    ARRAY_FIELD(GL_VERTEX_ARRAY_SIZE, size),
    ARRAY_FIELD(GL_VERTEX_ARRAY_TYPE, type),
    ARRAY_FIELD(GL_VERTEX_ARRAY_STRIDE, stride),
    ARRAY_FIELD(GL_NORMAL_ARRAY_TYPE, type),
    ARRAY_FIELD(GL_NORMAL_ARRAY_STRIDE, stride),
    ARRAY_FIELD(GL_COLOR_ARRAY_SIZE, size),
    ARRAY_FIELD(GL_COLOR_ARRAY_TYPE, type),
    ARRAY_FIELD(GL_COLOR_ARRAY_STRIDE, stride),
    ARRAY_FIELD(GL_INDEX_ARRAY_TYPE, type),
    ARRAY_FIELD(GL_INDEX_ARRAY_STRIDE, stride),
    ARRAY_FIELD(GL_TEXTURE_COORD_ARRAY_SIZE, size),
    ARRAY_FIELD(GL_TEXTURE_COORD_ARRAY_TYPE, type),
    ARRAY_FIELD(GL_TEXTURE_COORD_ARRAY_STRIDE, stride),
    ARRAY_FIELD(GL_EDGE_FLAG_ARRAY_STRIDE, stride),
};

#undef READ
#undef CONTEXT_INT
#undef LIVE_INT
#undef LIVE_FLOAT
#undef PIXEL_INT
#undef PIXEL_FLOAT
#undef PIXEL_BOOL
#undef INT_ROW
#undef HINT
#undef ARRAY_FIELD
#undef PIXEL_MAP_SIZE

// Built and sorted at compile time, which needs the constexpr std::sort of C++20. kTable can so
// keep its reading order while FindRow does a binary search.
constexpr auto kRows = [] {
  // The size comes from kTable, so adding a row there is enough.
  std::array<Row, std::size(kTable)> rows{};
  std::copy(std::begin(kTable), std::end(kTable), rows.begin());
  std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.pname < b.pname; });
  return rows;
}();

// Comparing neighbours suffices because equal names are adjacent after the sort. With a duplicate,
// the row found would depend on how the sort happened to order the two.
constexpr bool EachOnce() {
  for (size_t i = 1; i < kRows.size(); ++i)
    if (kRows[i - 1].pname == kRows[i].pname) return false;
  return true;
}
static_assert(EachOnce(), "every parameter has one row");

// Returns null for a name without a row; VO_GetStateValues then tries it as a capability before
// calling it an error.
const Row* FindRow(GLenum pname) {
  const Row* row = std::lower_bound(kRows.begin(), kRows.end(), pname,
                                    [](const Row& r, GLenum p) { return r.pname < p; });
  // lower_bound yields the first row not below pname, which may be the next larger name or the
  // end, so both have to be ruled out.
  return row != kRows.end() && row->pname == pname ? row : nullptr;
}

// Decides whether VO_IsEnabled is asked at all: a name that neither lookup knows ends as
// GL_INVALID_ENUM in VO_GetStateValues. The place is required by the lookup and not used here.
bool IsCapability(GLenum pname) {
  uint32_t place = 0;
  return VO_FindCapability(pname, &place) != nullptr || VO_ClientArrayBit(pname) != 0;
}

// T sets both the element size and the offset, so the value must already have the caller's exact
// type: element 3 lands at byte 3 for a GLboolean and at byte 24 for a GLdouble. Passing an int
// for a GLboolean would overwrite the following elements.
template <typename T>
void Store(void* out, uint32_t i, T value) {
  std::memcpy(static_cast<char*>(out) + i * sizeof(T), &value, sizeof(T));
}

// One value of a float kind into the caller's kind.
void StoreFloat(void* out, uint32_t i, float value, bool normalised, VO_CallerKind caller) {
  switch (caller) {
    case VO_CallerKind::FLOAT: Store(out, i, value); break;
    case VO_CallerKind::DOUBLE: Store(out, i, static_cast<double>(value)); break;
    case VO_CallerKind::INTEGER:
      // Normalised values take the integer colour form and other floats go to the nearest integer.
      // This differs from the light, material and texture generation queries, which truncate their
      // other values: 2.7 gives 3 here and 2 there.
      Store(out, i, normalised ? VO_NormalisedToInt(value) : VO_RoundToInt(value));
      break;
    // Tested on the unrounded value, so 0.25 is GL_TRUE although its rounded integer form is 0.
    case VO_CallerKind::BOOLEAN: Store(out, i, GLboolean{value != 0.0f}); break;
  }
}

void StoreInt(void* out, uint32_t i, int32_t value, VO_CallerKind caller) {
  switch (caller) {
    // A float is exact for integers only up to 2^24; a larger value may be rounded, 16777217 to
    // 16777216. The double form keeps every int32_t.
    case VO_CallerKind::FLOAT: Store(out, i, static_cast<float>(value)); break;
    case VO_CallerKind::DOUBLE: Store(out, i, static_cast<double>(value)); break;
    case VO_CallerKind::INTEGER: Store(out, i, value); break;
    case VO_CallerKind::BOOLEAN: Store(out, i, GLboolean{value != 0}); break;
  }
}

}  // namespace

// Halves go away from zero whatever the rounding mode: 2.5 gives floor(3.0) = 3 and -2.5 gives
// ceil(-3.0) = -3. The value is already whole when VO_TruncateToInt gets it.
int32_t VO_RoundToInt(double value) {
  return VO_TruncateToInt(value < 0.0 ? std::ceil(value - 0.5) : std::floor(value + 0.5));
}

// The array at out needs room for values.count elements of the caller's type, or four for a scaled
// colour. The context is used only for scaled colours, whose units depend on its front buffer.
void VO_ConvertStateValues(const VO_Context* context, const VO_StateValues& values,
                           VO_CallerKind caller, void* out) {
  switch (values.kind) {
    // Both kinds sit in the floats array and differ only in how they become integers.
    case Kind::FLOAT:
    case Kind::NORMALISED:
      for (uint32_t i = 0; i < values.count; ++i)
        StoreFloat(out, i, values.floats[i], values.kind == Kind::NORMALISED, caller);
      break;
    case Kind::INTEGER:
      for (uint32_t i = 0; i < values.count; ++i) StoreInt(out, i, values.integers[i], caller);
      break;
    case Kind::BOOLEAN:
      // Booleans take the integer path as 0 or 1, so GL_TRUE arrives as 1 or 1.0 in the number
      // forms.
      for (uint32_t i = 0; i < values.count; ++i) StoreInt(out, i, values.booleans[i], caller);
      break;
    // Converts four components whatever the count says, so a row of this kind must fill all four
    // floats.
    case Kind::SCALED_COLOR:
      // Booleans test the stored values; the other kinds take the colour in 0..1 units.
      for (uint32_t i = 0; i < 4; ++i) {
        const float stored = values.floats[i];
        if (caller == VO_CallerKind::BOOLEAN) {
          Store(out, i, GLboolean{stored != 0.0f});
        } else {
          // Undoes the front buffer's scale: with a scale of 255 and its inverse, a stored 127.5
          // is reported as 0.5. The light model ambient is multiplied by that scale in its reader
          // so that it fits this path. Passing true gives the integer form its colour conversion.
          StoreFloat(out, i, stored * context->frontBuffer.inverseScale[i], true, caller);
        }
      }
      break;
  }
}

// Works in two steps: the value is gathered in the parameter's own kind, and only then converted
// into out. Both error paths return before the second step, so a failed query leaves the caller's
// array untouched.
void VO_GetStateValues(GLenum pname, void* out, VO_CallerKind caller) {
  VO_StateBlock& s = vo_liveState;
  if ((s.stateFlags & VO_SF_IN_BEGIN) != 0) {
    VO_RecordFirstError(GL_INVALID_OPERATION);
    return;
  }
  VO_Context* context = vo_currentContext;
  // Zeroed so that an element which a reader does not set converts as 0 and not as leftover stack
  // contents.
  VO_StateValues values{};
  // The table is asked first. A name such as GL_LIGHTING has no row and goes on to the capability
  // test.
  if (const Row* row = FindRow(pname)) {
    Source source{*context, s, values};
    row->read(source);
    // Readers store values only; the kind and count that steer the conversion come from the row.
    values.kind = row->kind;
    values.count = row->count;
  } else if (IsCapability(pname)) {
    values.kind = Kind::BOOLEAN;
    values.count = 1;
    values.booleans[0] = VO_IsEnabled(pname);
  } else {
    VO_RecordFirstError(GL_INVALID_ENUM);
    return;
  }
  VO_ConvertStateValues(context, values, caller, out);
}

// The kind passed must match the pointer's type in each of these four wrappers. The array is
// untyped from here on, and a wrong kind would write elements of the wrong size.
void VO_GetBooleanv(GLenum pname, GLboolean* out) {
  VO_GetStateValues(pname, out, VO_CallerKind::BOOLEAN);
}
// Fractions are lost in this form: the point size granularity of 0.125 reads as floor(0.625) = 0.
void VO_GetIntegerv(GLenum pname, GLint* out) {
  VO_GetStateValues(pname, out, VO_CallerKind::INTEGER);
}
void VO_GetFloatv(GLenum pname, GLfloat* out) {
  VO_GetStateValues(pname, out, VO_CallerKind::FLOAT);
}
// Parameters held as floats only widen here and gain no precision.
void VO_GetDoublev(GLenum pname, GLdouble* out) {
  VO_GetStateValues(pname, out, VO_CallerKind::DOUBLE);
}
