// The hooks the validation at glBegin chooses for each state it serves: vertex hooks (table,
// general, combined, user clipping), the primitive hook (emitters, assembly, software
// assembly), the end-of-primitive handler, the level-of-detail hook and the software raster
// hooks.
#include <gtest/gtest.h>

#include <ostream>

#include "geometry/begin_end.h"
#include "geometry/primitive_assembly.h"
#include "geometry/primitive_hooks.h"
#include "geometry/texcoord.h"
#include "geometry/vertex_hooks.h"
#include "soft/raster_tables.h"
#include "validation_fixture.h"

namespace {

using validation_test::ValidationWorld;

// A table row describes the GL state before glBegin and names the hooks the validation must
// install for it; the parameterised tests load the row into the live state, validate once and
// compare the function pointers. Hooks are chosen from the state, raster and render-mode bits
// together, so rows differ in few columns and a wrong hook points at one condition. The remaining
// tests cover what surrounds the choice: clip tests placed in front of the chosen hooks, cached
// colours, the held registers and the rasterizers of the software path. A second table holds
// indices into the rasterizer tables instead of pointers.
struct HookCase {
  const char* name;
  GLenum mode;
  // Added to the bits the fixture left, so a row lists just what it needs beyond the default
  // state.
  uint32_t stateFlags;
  uint32_t rasterFlags;
  GLenum front, back;  // polygon modes
  GLenum texEnv;
  // Not written to the state directly: the test sets the component count and texel width that make
  // the validation arrive at this format.
  uint32_t texelFormat;
  VO_VertexHook vertexHook;
  VO_PrimitiveHook primitiveHook;
  VO_EndPrimitiveHook endHook;
  bool slotPackets;  // VO_SF_NO_SLOT_PACKETS clear
  bool assembly;     // VO_SF_ASSEMBLY set, VO_SF_HW_VERTICES clear
};

void PrintTo(const HookCase& c, std::ostream* os) { *os << c.name; }

constexpr uint32_t kTex = VO_SF_TEXTURING;
constexpr uint32_t kFog = VO_SF_FOG;
constexpr uint32_t kLit = VO_SF_LIGHTING;
// A fused chain only matters while lighting is on, so the constant carries both bits.
constexpr uint32_t kFused = VO_SF_LIGHTING | VO_SF_LIGHT_FUSED;
constexpr uint32_t kFlat = VO_SF_FLAT;
constexpr uint32_t kPersp = VO_SF_PERSPECTIVE;
// This bit belongs in the rasterFlags column; the similarly named VO_FLAG_SOFTWARE_RASTER is its
// result in stateFlags.
constexpr uint32_t kSw = VO_FLAG_SOFTWARE_PATH;
constexpr GLenum kMod = GL_MODULATE;
constexpr uint32_t kRgb = VO_TEXEL_RGB565;
// The test compares a row's format with this value to give the bound texture four components
// instead of three.
constexpr uint32_t kRgba4444 = 0x5003000;

// To read a row, take OutlinedPolygonClosesAtEnd: perspective selects the Persp variant, the
// outline selects the Slot variant and slot packets, and the closing edge needs VO_EndPolygon.
// PolygonOfPoints has no edge to close and ends with VO_EndPrimitive. In these rows the combined
// XformEmit hooks go with neither slot packets nor assembly, and slot packets and assembly exclude
// each other. A new row has to keep to that.
const HookCase kCases[] = {
    // Texturing: the texel replaces the colour under GL_REPLACE and under decal without alpha.
    {"TexturedSmooth", GL_TRIANGLES, kTex, 0, GL_FILL, GL_FILL, kMod, kRgb,
     VO_XformVertexAffine, VO_EmitTexturedSmooth, VO_EndPrimitive, false, false},
    {"TexturedFlat", GL_TRIANGLES, kTex | kFlat, 0, GL_FILL, GL_FILL, kMod, kRgb,
     VO_XformVertexAffine, VO_EmitTexturedFlat, VO_EndPrimitive, false, false},
    {"TexturedReplace", GL_TRIANGLES, kTex, 0, GL_FILL, GL_FILL, GL_REPLACE, kRgba4444,
     VO_XformVertexAffine, VO_EmitTexturedReplace, VO_EndPrimitive, false, false},
    {"TexturedDecalRgb565", GL_TRIANGLES, kTex, 0, GL_FILL, GL_FILL, GL_DECAL, kRgb,
     VO_XformVertexAffine, VO_EmitTexturedReplace, VO_EndPrimitive, false, false},
    {"TexturedDecalRgb888", GL_TRIANGLES, kTex, 0, GL_FILL, GL_FILL, GL_DECAL, VO_TEXEL_RGB888,
     VO_XformVertexAffine, VO_EmitTexturedReplace, VO_EndPrimitive, false, false},
    {"TexturedDecalWithAlpha", GL_TRIANGLES, kTex, 0, GL_FILL, GL_FILL, GL_DECAL, kRgba4444,
     VO_XformVertexAffine, VO_EmitTexturedSmooth, VO_EndPrimitive, false, false},
    // Fog, without texturing.
    {"FogSmooth", GL_TRIANGLES, kFog, 0, GL_FILL, GL_FILL, kMod, kRgb, VO_XformVertexAffine,
     VO_EmitFogColorSmooth, VO_EndPrimitive, false, false},
    {"FogFlat", GL_TRIANGLE_STRIP, kFog | kFlat, 0, GL_FILL, GL_FILL, kMod, kRgb,
     VO_XformVertexAffine, VO_EmitFogColorFlat, VO_EndPrimitive, false, false},
    {"TexturingOutranksFog", GL_TRIANGLES, kTex | kFog, 0, GL_FILL, GL_FILL, kMod, kRgb,
     VO_XformVertexAffine, VO_EmitTexturedSmooth, VO_EndPrimitive, false, false},
    {"FoggedPointsBlendOnTheCpu", GL_POINTS, kFog, 0, GL_FILL, GL_FILL, kMod, kRgb,
     VO_XformVertexAffine, VO_EmitFogColorPoints, VO_EndPrimitive, false, false},
    {"FlatFoggedPointsKeepChipFog", GL_POINTS, kFog | kFlat, 0, GL_FILL, GL_FILL, kMod, kRgb,
     VO_XformVertexAffine, VO_EmitFogColorFlat, VO_EndPrimitive, false, false},
    // Plain colour: the combined transform-and-emit hooks.
    {"ColorSmoothCombined", GL_TRIANGLES, 0, 0, GL_FILL, GL_FILL, kMod, kRgb, VO_XformEmitAffine,
     VO_EmitColorSmooth, VO_EndPrimitive, false, false},
    {"ColorFlatCombined", GL_TRIANGLE_FAN, kFlat, 0, GL_FILL, GL_FILL, kMod, kRgb,
     VO_XformEmitAffine, VO_EmitColorFlat, VO_EndPrimitive, false, false},
    {"FlatPolygonNeverCombined", GL_POLYGON, kFlat, 0, GL_FILL, GL_FILL, kMod, kRgb,
     VO_XformVertexAffine, VO_EmitColorFlat, VO_EndPrimitive, false, false},
    {"SmoothPolygonCombined", GL_POLYGON, 0, 0, GL_FILL, GL_FILL, kMod, kRgb, VO_XformEmitAffine,
     VO_EmitColorSmooth, VO_EndPrimitive, false, false},
    {"PerspectiveCombined", GL_TRIANGLES, kPersp, 0, GL_FILL, GL_FILL, kMod, kRgb,
     VO_XformEmitPersp, VO_EmitColorSmooth, VO_EndPrimitive, false, false},
    {"PerspectiveLineStripSnapped", GL_LINE_STRIP, kPersp, 0, GL_FILL, GL_FILL, kMod, kRgb,
     VO_XformEmitSnapped, VO_EmitColorSmooth, VO_EndPrimitive, false, false},
    {"AffineLineStripNotSnapped", GL_LINE_STRIP, 0, 0, GL_FILL, GL_FILL, kMod, kRgb,
     VO_XformEmitAffine, VO_EmitColorSmooth, VO_EndPrimitive, false, false},
    {"ProjectiveModelviewGeneral", GL_TRIANGLES, kPersp | VO_SF_PROJECTIVE_MODELVIEW, 0, GL_FILL,
     GL_FILL, kMod, kRgb, VO_XformVertexGeneral, VO_EmitColorSmooth, VO_EndPrimitive, false,
     false},
    // Lighting: combined only with a fused chain.
    {"LitFusedCombined", GL_TRIANGLES, kFused, 0, GL_FILL, GL_FILL, kMod, kRgb,
     VO_XformEmitAffineLit, VO_EmitLitColorSmooth, VO_EndPrimitive, false, false},
    {"LitFusedPerspectiveFlat", GL_TRIANGLES, kFused | kPersp | kFlat, 0, GL_FILL, GL_FILL, kMod,
     kRgb, VO_XformEmitPerspLit, VO_EmitLitColorFlat, VO_EndPrimitive, false, false},
    {"LitChainNotCombined", GL_TRIANGLES, kLit, 0, GL_FILL, GL_FILL, kMod, kRgb,
     VO_XformVertexAffine, VO_EmitLitColorSmooth, VO_EndPrimitive, false, false},
    {"LitFlatPolygonNotCombined", GL_POLYGON, kFused | kFlat, 0, GL_FILL, GL_FILL, kMod, kRgb,
     VO_XformVertexAffine, VO_EmitLitColorFlat, VO_EndPrimitive, false, false},
    // Facing and slot packets pick the other table hooks, never combined.
    {"CullingTestsFacing", GL_TRIANGLES, VO_SF_CULL_FACE, 0, GL_FILL, GL_FILL, kMod, kRgb,
     VO_XformVertexAffineFacing, VO_EmitColorSmooth, VO_EndPrimitive, false, false},
    {"DifferentFacesTestFacingWithSlots", GL_TRIANGLES, 0, 0, GL_FILL, GL_LINE, kMod, kRgb,
     VO_XformVertexAffineFacingSlot, VO_EmitColorSmooth, VO_EndPrimitive, true, false},
    {"PerspectiveFacing", GL_TRIANGLE_STRIP, kPersp | VO_SF_CULL_FACE, 0, GL_FILL, GL_FILL, kMod,
     kRgb, VO_XformVertexPerspFacing, VO_EmitColorSmooth, VO_EndPrimitive, false, false},
    {"FlatQuadsUseSlotPackets", GL_QUADS, kFlat, 0, GL_FILL, GL_FILL, kMod, kRgb,
     VO_XformVertexAffineSlot, VO_EmitColorFlat, VO_EndQuads, true, false},
    {"SmoothQuadStrip", GL_QUAD_STRIP, 0, 0, GL_FILL, GL_FILL, kMod, kRgb, VO_XformEmitAffine,
     VO_EmitColorSmooth, VO_EndQuads, false, false},
    {"OutlinedTriangles", GL_TRIANGLES, 0, 0, GL_LINE, GL_LINE, kMod, kRgb,
     VO_XformVertexAffineSlot, VO_EmitColorSmooth, VO_EndPrimitive, true, false},
    {"OutlinedPolygonClosesAtEnd", GL_POLYGON, kPersp, 0, GL_LINE, GL_LINE, kMod, kRgb,
     VO_XformVertexPerspSlot, VO_EmitColorSmooth, VO_EndPolygon, true, false},
    {"PolygonOfPoints", GL_POLYGON, 0, 0, GL_POINT, GL_POINT, kMod, kRgb,
     VO_XformVertexAffineSlot, VO_EmitColorSmooth, VO_EndPrimitive, true, false},
    // Line loops.
    {"LineLoopSmooth", GL_LINE_LOOP, 0, 0, GL_FILL, GL_FILL, kMod, kRgb, VO_XformEmitAffine,
     VO_EmitColorSmooth, VO_EndLineLoopSmooth, false, false},
    {"LineLoopFlat", GL_LINE_LOOP, kFlat, 0, GL_FILL, GL_FILL, kMod, kRgb, VO_XformEmitAffine,
     VO_EmitColorFlat, VO_EndLineLoopFlat, false, false},
    {"LineLoopTextured", GL_LINE_LOOP, kTex, 0, GL_FILL, GL_FILL, kMod, kRgb,
     VO_XformVertexAffine, VO_EmitTexturedSmooth, VO_EndLineLoopGeneral, false, false},
    // Line stipple: lines are assembled, and shading is smooth for them.
    {"StippledLineLoopAssembled", GL_LINE_LOOP, VO_SF_LINE_STIPPLE | kFlat, 0, GL_FILL, GL_FILL,
     kMod, kRgb, VO_XformVertexAffine, VO_AssemblePrimitiveHw, VO_EndLineLoopGeneral,
     false, true},
    {"StippledOutlineAssembled", GL_TRIANGLES, VO_SF_LINE_STIPPLE, 0, GL_LINE, GL_LINE, kMod, kRgb,
     VO_XformVertexAffine, VO_AssemblePrimitiveHw, VO_EndPrimitive, false, true},
    {"StippleLeavesFilledFacesAlone", GL_TRIANGLES, VO_SF_LINE_STIPPLE, 0, GL_FILL, GL_FILL, kMod,
     kRgb, VO_XformEmitAffine, VO_EmitColorSmooth, VO_EndPrimitive, false, false},
    {"StippleLeavesPointsAlone", GL_POINTS, VO_SF_LINE_STIPPLE, 0, GL_FILL, GL_FILL, kMod, kRgb,
     VO_XformEmitAffine, VO_EmitColorSmooth, VO_EndPrimitive, false, false},
    // The software path assembles by drawing class and ends with the software handler.
    {"SoftwareTriangles", GL_TRIANGLES, 0, kSw, GL_FILL, GL_FILL, kMod, kRgb,
     VO_XformVertexAffine, VO_AssembleTrianglesSw, VO_EndPrimitiveSw, false, true},
    {"SoftwareOutlinedQuads", GL_QUADS, kFlat, kSw, GL_LINE, GL_LINE, kMod, kRgb,
     VO_XformVertexAffine, VO_AssembleLinesSw, VO_EndPrimitiveSw, false, true},
    {"SoftwarePolygonOfPoints", GL_POLYGON, 0, kSw, GL_POINT, GL_POINT, kMod, kRgb,
     VO_XformVertexAffine, VO_AssemblePointsSw, VO_EndPrimitiveSw, false, true},
    {"SoftwareLines", GL_LINE_LOOP, VO_SF_LINE_STIPPLE, kSw, GL_FILL, GL_FILL, kMod, kRgb,
     VO_XformVertexAffine, VO_AssembleLinesSw, VO_EndPrimitiveSw, false, true},
};

// The fixture's reset before each row matters, since the test adds flags to the live state and
// does not remove them afterwards.
class HookChoiceTest : public ValidationWorld, public ::testing::WithParamInterface<HookCase> {};

TEST_P(HookChoiceTest, EachStateGetsTheHooksMadeForIt) {
  const HookCase& c = GetParam();
  VO_StateBlock& s = vo_liveState;
  // The no-slot-packets bit is cleared first, so a row that expects it set can only pass if the
  // validation set it.
  s.stateFlags = (s.stateFlags & ~VO_SF_NO_SLOT_PACKETS) | c.stateFlags;
  s.rasterFlags |= c.rasterFlags;
  // Front and back are separate because unequal modes alone make the facing test necessary, as in
  // DifferentFacesTestFacingWithSlots.
  PolygonModes(c.front, c.back);
  s.texEnv.mode = c.texEnv;
  // The bound 2-D texture's level 0 of the case's chip format.
  s.texImage2D.components = c.texelFormat == kRgba4444 ? 4 : 3;
  // Three components give RGB565 by default and RGB888 once 32-bit texels are allowed; both must
  // replace the colour under decal, having no alpha.
  if (c.texelFormat == VO_TEXEL_RGB888) s.rasterFlags |= VO_RF_32BIT_TEXELS;
  // The 2-D target is enabled in every row, textured or not. What tells the rows apart is
  // VO_SF_TEXTURING in their state flags.
  s.textureEnables |= VO_TEXTURE_ENABLE_2D;
  Validate(c.mode, VO_DIRTY_RASTER_MODES);

  EXPECT_EQ(s.vertexHook, c.vertexHook);
  // The same hook is expected for every row, perspective or affine, because no user clip plane is
  // active here to stand in front of it.
  EXPECT_EQ(s.vertex4Hook, VO_XformVertexGeneral);
  EXPECT_EQ(s.primitiveHook, c.primitiveHook);
  EXPECT_EQ(s.endPrimitiveHook, c.endHook);
  EXPECT_EQ((s.stateFlags & VO_SF_NO_SLOT_PACKETS) == 0, c.slotPackets);
  EXPECT_EQ((s.stateFlags & VO_SF_ASSEMBLY) != 0, c.assembly);
  // The two bits are opposites: hardware vertices are off exactly where a primitive is assembled
  // on the CPU.
  EXPECT_EQ((s.stateFlags & VO_SF_HW_VERTICES) == 0, c.assembly);
  // Every vertex, repeated ones included, reaches a hook that assembles or tests facing.
  EXPECT_EQ((s.stateFlags & VO_SF_EVERY_VERTEX) != 0,
            c.assembly || (s.stateFlags & VO_SF_FACING) != 0);
  // The saved copies have to match the installed hooks, or putting them back later would bring in
  // the hooks of an earlier state.
  EXPECT_EQ(s.savedVertexHook, s.vertexHook);
  EXPECT_EQ(s.savedVertex4Hook, s.vertex4Hook);
  // Stippled lines assembled for the chip are shaded smooth.
  const bool flatColour =
      (c.stateFlags & kFlat) != 0 && c.primitiveHook != VO_AssemblePrimitiveHw;
  // StippledLineLoopAssembled sets the flat bit and still expects 0, while SoftwareOutlinedQuads,
  // assembled by VO_AssembleLinesSw, expects the flat alias.
  EXPECT_EQ(s.flatColorOffset, flatColour ? VO_REG_FLAT_ALIAS : 0u);
  // The point hook answers for the software path as a whole: set in rows with kSw, null in the
  // others.
  EXPECT_EQ(s.pointRasterHook != nullptr, (c.rasterFlags & kSw) != 0);
}

INSTANTIATE_TEST_SUITE_P(States, HookChoiceTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Only the combined emitters and the fast path bracket their submits with the held registers.
TEST_F(ValidationWorld, CombinedHooksHoldTheRegistersOthersDoNot) {
  VO_StateBlock& s = vo_liveState;
  Validate(GL_TRIANGLES, VO_DIRTY_RASTER_MODES);
  // An assertion, because the hold bit says nothing about combined hooks unless one was really
  // chosen.
  ASSERT_EQ(s.vertexHook, VO_XformEmitAffine);
  EXPECT_NE(s.rasterFlags & VO_RF_HOLD_DEVICE, 0u);
  // Fogged triangles take the separate transform and emitter, so the combined hook chosen before
  // is replaced.
  s.stateFlags |= VO_SF_FOG;
  Validate(GL_TRIANGLES, VO_DIRTY_FOG);
  EXPECT_EQ(s.rasterFlags & VO_RF_HOLD_DEVICE, 0u);
}

// The level-of-detail hook follows the drawing of lines or polygons and the projection.
TEST_F(ValidationWorld, LevelOfDetailHookFollowsLinesAndPerspective) {
  struct Row {
    GLenum mode;
    bool perspective;
    VO_TexLodHook hook;
  };
  // Lines and line strips share the line hooks. Points have none of their own and take the polygon
  // hook.
  const Row rows[] = {
      {GL_LINES, false, VO_TexLodLineAffine},
      {GL_LINE_STRIP, true, VO_TexLodLinePersp},
      {GL_POINTS, false, VO_TexLodPolygonAffine},
      {GL_QUADS, true, VO_TexLodPolygonPersp},
  };
  VO_StateBlock& s = vo_liveState;
  for (const Row& row : rows) {
    // The perspective bit is cleared before it is set again, so a row does not inherit the
    // projection of the one before.
    s.stateFlags = (s.stateFlags & ~VO_SF_PERSPECTIVE) | (row.perspective ? VO_SF_PERSPECTIVE : 0);
    Validate(row.mode, VO_DIRTY_RASTER_MODES);
    EXPECT_EQ(s.texLodHook, row.hook) << row.mode;
  }
}

// With user clip planes the clip test stands first and hands passed vertices to the chosen hook.
TEST_F(ValidationWorld, UserClipPlanesWrapTheChosenHooks) {
  VO_StateBlock& s = vo_liveState;
  // The active list ends at the first clear marker, so these two lines make a list of one plane.
  // It is planted directly; marking the clip planes dirty would rebuild it from the planes of the
  // context and lose it.
  s.activeClipPlanes[0].marker = 1;
  s.activeClipPlanes[1].marker = 0;
  Validate(GL_TRIANGLES, VO_DIRTY_RASTER_MODES);
  EXPECT_EQ(s.vertexHook, VO_UserClipTest3);
  EXPECT_EQ(s.vertex4Hook, VO_UserClipTest4);
  // The plain smooth triangle hook stays the choice, but it moves behind the clip test. The
  // four-coordinate path goes on to the general transform instead.
  EXPECT_EQ(s.afterClipTest2Hook, VO_XformEmitAffine);
  EXPECT_EQ(s.afterClipTest3Hook, VO_XformEmitAffine);
  EXPECT_EQ(s.afterClipTest4Hook, VO_XformVertexGeneral);
  // The saved hooks are the clip tests and not the hooks behind them; otherwise putting them back
  // would skip clipping.
  EXPECT_EQ(s.savedVertexHook, VO_UserClipTest3);
  EXPECT_EQ(s.savedVertex4Hook, VO_UserClipTest4);
}

// The pipeline choice forgets what the combined emitters cached and hands the level budget to
// every slot.
TEST_F(ValidationWorld, PipelineChoicePoisonsTheColourCacheAndSpreadsTheBudget) {
  VO_StateBlock& s = vo_liveState;
  // The cache gets known contents first, so that what is found afterwards was written by the
  // validation. A cached colour that survived could match a new one and keep it from being sent.
  for (auto& entry : s.colorCache) std::fill_n(entry, 4, 0u);
  s.texRange.budget = 3;
  // The raster modes are dirty here, so the pipeline is chosen at once even with a probe standing.
  // That choice also ends the rejecting state.
  s.stateFlags |= VO_SF_REJECTING;
  Validate(GL_TRIANGLES, VO_DIRTY_RASTER_MODES);
  for (const auto& entry : s.colorCache) {
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(entry[i], VO_POISON);
  }
  // Every slot is checked, since any of them may hold the next vertex and an old level would go
  // out with it.
  for (const VO_Vertex& slot : s.vertexSlots) EXPECT_EQ(slot.chip.lod, 3u);
  EXPECT_EQ(s.stateFlags & VO_SF_REJECTING, 0u);
}

// ---- Software raster hooks -------------------------------------------------------------------

struct RasterCase {
  const char* name;
  uint32_t stateFlags;
  uint32_t rasterFlags;
  // Size 1 is a case of its own: an untextured, unsmoothed point of size 1 uses entry 4 and a
  // wider one entry 0.
  int32_t pointSize, lineWidth;
  uint32_t point, line, triangle;  // table entries; triangle within the second half
};

void PrintTo(const RasterCase& c, std::ostream* os) { *os << c.name; }

constexpr uint32_t kDepth = VO_RF_DEPTH_TEST;

// The entries in these rows add up from the state. Points: 1 for smooth plus 2 for textured, with
// 4 for a plain point of size 1. Triangles: 1 for flat plus 2 for depth; with texture or
// perspective, 4 plus 1 for perspective plus 2 for texture; smooth ones start at 8 in place of 4.
// SmoothTexturedPerspective therefore gives 1 + 2 = 3 for points and 8 + 1 + 2 = 11 for triangles.
// Fog overrides flat: Fogged sets both and depth, and expects 2, not 3.
const RasterCase kRasterCases[] = {
    {"Plain", 0, 0, 1, 1, 4, 0, 0},
    {"WidePointsAndLines", 0, 0, 3, 2, 0, 6, 0},
    {"DepthTested", 0, kDepth, 1, 1, 4, 2, 2},
    {"Flat", kFlat, 0, 1, 1, 4, 1, 1},
    {"FlatDepthTested", kFlat, kDepth, 1, 1, 4, 3, 3},
    {"Fogged", kFog | kFlat, kDepth, 1, 1, 4, 2, 2},
    {"Textured", kTex, 0, 1, 1, 2, 4, 6},
    {"TexturedDepthWide", kTex, kDepth, 2, 2, 2, 9, 6},
    {"Smooth", 0, VO_RF_POINT_SMOOTH | VO_RF_LINE_SMOOTH | VO_RF_POLYGON_SMOOTH, 1, 1, 1, 14, 8},
    {"SmoothTexturedPerspective", kTex | kPersp,
     VO_RF_POINT_SMOOTH | VO_RF_LINE_SMOOTH | VO_RF_POLYGON_SMOOTH, 1, 1, 3, 17, 11},
    {"SmoothLinesPerspective", kPersp, VO_RF_LINE_SMOOTH, 1, 1, 4, 16, 5},
    {"Perspective", kPersp, kDepth, 1, 1, 4, 10, 5},
    {"PerspectiveWideTextured", kPersp | kTex, 0, 1, 3, 2, 13, 7},
};

// Kept apart from the hook table because these rows vary sizes and smoothing, which the vertex and
// primitive hooks there do not list.
class RasterChoiceTest : public ValidationWorld,
                         public ::testing::WithParamInterface<RasterCase> {};

TEST_P(RasterChoiceTest, SoftwarePathTakesTheRasterizersOfItsState) {
  const RasterCase& c = GetParam();
  VO_StateBlock& s = vo_liveState;
  s.stateFlags |= c.stateFlags;
  // Without the software path the raster hooks stay null, so every row adds this flag.
  s.rasterFlags |= c.rasterFlags | VO_FLAG_SOFTWARE_PATH;
  s.pointSizeInt = c.pointSize;
  s.lineWidthInt = c.lineWidth;
  // The mode is the same for every row, yet all three hooks are filled: they depend on the state
  // and not on the primitive begun.
  Validate(GL_TRIANGLES, VO_DIRTY_RASTER_MODES);
  EXPECT_EQ(s.pointRasterHook, vo_swPointTable[c.point]);
  EXPECT_EQ(s.lineRasterHook, vo_swLineTable[c.line]);
  // The table holds two sets of triangle rasterizers. For Textured this is VO_SW_TRIANGLE_HALF +
  // 6.
  EXPECT_EQ(s.triangleRasterHook, vo_swTriangleTable[VO_SW_TRIANGLE_HALF + c.triangle]);
  // A context whose first glBegin found the software path reads the first half.
  s.rasterFlags |= VO_FLAG_SW_BEGIN;
  // The raster modes are marked again so that the triangle hook is chosen anew; the same row now
  // reads entry 6 instead of VO_SW_TRIANGLE_HALF + 6 in the textured case.
  Validate(GL_TRIANGLES, VO_DIRTY_RASTER_MODES);
  EXPECT_EQ(s.triangleRasterHook, vo_swTriangleTable[c.triangle]);
}

INSTANTIATE_TEST_SUITE_P(States, RasterChoiceTest, ::testing::ValuesIn(kRasterCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The render mode is changed between validations of one context, so each step must replace all
// three hooks of the one before.
TEST_F(ValidationWorld, RenderModesTakeTheSelectionAndFeedbackWriters) {
  VO_StateBlock& s = vo_liveState;
  s.rasterFlags |= VO_FLAG_SOFTWARE_PATH;
  s.renderMode = GL_SELECT;
  // In selection and feedback the writers take the place of the table entries, so no size, texture
  // or depth state is set here.
  Validate(GL_TRIANGLES, VO_DIRTY_RASTER_MODES);
  EXPECT_EQ(s.pointRasterHook, VO_SelectPoint);
  EXPECT_EQ(s.lineRasterHook, VO_SelectLine);
  EXPECT_EQ(s.triangleRasterHook, VO_SelectTriangle);
  s.renderMode = GL_FEEDBACK;
  Validate(GL_TRIANGLES, VO_DIRTY_RASTER_MODES);
  EXPECT_EQ(s.pointRasterHook, VO_FeedbackPoint);
  EXPECT_EQ(s.lineRasterHook, VO_FeedbackLine);
  EXPECT_EQ(s.triangleRasterHook, VO_FeedbackTriangle);
  // Back on the hardware path nothing rasterizes in software.
  s.rasterFlags &= ~VO_FLAG_SOFTWARE_PATH;
  // Both are put back: the path flag decides that the hooks become null, and the render mode
  // returns to ordinary drawing.
  s.renderMode = GL_RENDER;
  Validate(GL_TRIANGLES, VO_DIRTY_RASTER_MODES);
  EXPECT_EQ(s.pointRasterHook, nullptr);
  EXPECT_EQ(s.lineRasterHook, nullptr);
  EXPECT_EQ(s.triangleRasterHook, nullptr);
  // The result bit has to go together with the hooks, or later code would take the software path
  // with null rasterizers.
  EXPECT_EQ(s.stateFlags & VO_FLAG_SOFTWARE_RASTER, 0u);
}

}  // namespace
