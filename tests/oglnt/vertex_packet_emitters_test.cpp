// The emitters' words: texture replace colours, the identity texture range, fog from the
// window depth and blended into point colours, the lighting the flat emitters do, the general
// emitter, the software path's point, the bitmap points inside the window bounds and the
// finishing of a vertex for the assembly routines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geometry/lighting.h"
#include "geometry/vertex_packets.h"
#include "support/primitive_world.h"

namespace {

using primitive_test::FloatOf;
using primitive_test::PrimitiveWorld;
using primitive_test::ReadWord;
using primitive_test::WordOf;

class EmitterTest : public PrimitiveWorld {
 protected:
  // The data words of the last packet written, read where its header says.
  std::vector<uint32_t> LastPacket() const {
    const uint32_t* header = vo_liveState.lastHeader + 1;
    const uint32_t count = header[VO_DMA_HDR_CONTROL] & VO_DMA_COUNT_MASK;
    const uint32_t source = header[VO_DMA_HDR_SOURCE] - vo_liveState.busBias;
    std::vector<uint32_t> words;
    for (uint32_t i = 0; i < count; ++i) words.push_back(ReadWord(source + 4 * i));
    return words;
  }
  uint32_t LastDestination() const { return vo_liveState.lastHeader[1 + VO_DMA_HDR_DEST]; }

  void Textured(VO_PrimitiveHook hook) {
    vo_liveState.stateFlags |= VO_SF_TEXTURING;
    vo_liveState.rasterFlags |= VO_RF_TEX_IDENTITY;
    vo_liveState.primitiveHook = hook;
    VO_SetSlotLayout(VO_SLOT_TEX_STRIDE, VO_SLOT_TEX_KICK);
  }
  void TexCoord(float s, float t) {
    vo_liveState.currentVertex->texCoord[0] = s;
    vo_liveState.currentVertex->texCoord[1] = t;
    vo_liveState.attribSetMask |= VO_ATTRIB_TEXCOORD;
  }
  // Colour words A, R, G, B of a textured packet.
  static std::vector<float> TexturedColor(const std::vector<uint32_t>& words) {
    return {FloatOf(words[7]), FloatOf(words[8]), FloatOf(words[9]), FloatOf(words[10])};
  }
};

// ---- Texture replace ---------------------------------------------------------------------

struct ReplaceCase {
  const char* name;
  bool vertexAlpha;
  bool flat;
  float alpha;  // expected A word
};

void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << c.name; }

class ReplaceTest : public EmitterTest, public ::testing::WithParamInterface<ReplaceCase> {};

// The texel replaces the colour: R, G and B are full; A is full unless the texture leaves alpha
// to the vertex, and a flat polygon's alpha is its first vertex's.
TEST_P(ReplaceTest, TheColourWordsAreWhiteWithTheAlphaTheTextureAsksFor) {
  const ReplaceCase& c = GetParam();
  Textured(VO_EmitTexturedReplace);
  if (c.vertexAlpha) vo_liveState.rasterFlags |= VO_RF_TEXTURE_VERTEX_ALPHA;
  if (c.flat) vo_liveState.stateFlags |= VO_SF_FLAT;
  Begin(GL_POLYGON);
  Color(1, 0, 0, 0.5f);
  VO_FastVertex2f(10, 10);
  Color(0, 1, 0, 0.25f);
  VO_FastVertex2f(20, 10);
  EXPECT_EQ(TexturedColor(LastPacket()), (std::vector<float>{c.alpha, 256, 256, 256}));
  EXPECT_EQ(LastDestination(), RegisterSet(1) + VO_VTX_S);
  VO_End();
}

INSTANTIATE_TEST_SUITE_P(Alpha, ReplaceTest,
                         ::testing::Values(ReplaceCase{"TexelAlpha", false, false, 256},
                                           ReplaceCase{"VertexAlpha", true, false, 64},
                                           ReplaceCase{"FlatPolygonTakesTheFirst", true, true,
                                                       128}),
                         [](const auto& info) { return std::string(info.param.name); });

int litVertices = 0;
void CountLit() { ++litVertices; }

// A lighting chain of one stage that counts the vertices it lights.
void CountingChain() {
  litVertices = 0;
  vo_liveState.vertexStages[0] = CountLit;
  vo_liveState.vertexStageCount = 1;
}

// Under lighting the replace emitter takes the alpha of the material's diffuse colour.
TEST_F(EmitterTest, ReplaceUnderLightingTakesTheDiffuseAlpha) {
  Textured(VO_EmitTexturedReplace);
  vo_liveState.stateFlags |= VO_SF_LIGHTING;
  vo_liveState.rasterFlags |= VO_RF_TEXTURE_VERTEX_ALPHA;
  vo_liveState.currentVertex->front.diffuse[0] = 100.0f;
  CountingChain();
  Begin(GL_POINTS);
  VO_FastVertex2f(10, 10);
  VO_End();
  EXPECT_EQ(TexturedColor(LastPacket())[0], 100.0f);
  EXPECT_EQ(litVertices, 0);  // no lighting computation
}

// ---- The identity texture range ------------------------------------------------------------

TEST_F(EmitterTest, TheRangeWidensOnceForACoordinateJustOutside) {
  Textured(VO_EmitTexturedSmooth);
  Begin(GL_POINTS);
  TexCoord(5.0f, 0.0f);
  VO_FastVertex2f(10, 10);
  VO_End();
  const VO_TexRange& range = vo_liveState.texRange;
  EXPECT_EQ(range.scale, 16.0f);
  EXPECT_EQ(range.budget, 4);
  EXPECT_EQ(range.sMax, 16.0f);
  EXPECT_EQ(range.period, 8.0f);
  for (const VO_Vertex& slot : vo_liveState.vertexSlots) EXPECT_EQ(slot.chip.lod, 4u);
  const std::vector<uint32_t> words = LastPacket();
  EXPECT_EQ(FloatOf(words[0]), 80.0f);  // 5 x 16
  EXPECT_EQ(words[2], 4u);
}

// Once the budget is used up, a coordinate beyond the widest range is reduced by whole periods.
TEST_F(EmitterTest, BeyondTheWidestRangeACoordinateIsFoldedByPeriods) {
  Textured(VO_EmitTexturedSmooth);
  Begin(GL_POINTS);
  TexCoord(200.0f, -300.0f);
  VO_FastVertex2f(10, 10);
  VO_End();
  const VO_TexRange& range = vo_liveState.texRange;
  EXPECT_EQ(range.budget, 0);
  EXPECT_EQ(range.scale, 1.0f);
  EXPECT_EQ(range.period, 128.0f);
  const std::vector<uint32_t> words = LastPacket();
  EXPECT_EQ(FloatOf(words[0]), 72.0f);   // 200 - 128
  EXPECT_EQ(FloatOf(words[1]), -44.0f);  // -300 + 2 x 128
}

// Without the identity matrix the texture-coordinate hook computes s and t from the slot.
TEST_F(EmitterTest, WithATextureMatrixTheHookComputesTheCoordinates) {
  Textured(VO_EmitTexturedSmooth);
  vo_liveState.rasterFlags &= ~VO_RF_TEX_IDENTITY;
  vo_liveState.texCoordHook = [] {
    VO_Vertex* v = vo_liveState.currentVertex;
    v->chip.chipS = v->chip.window[0] / 100.0f;  // the hook sees the window position
    v->chip.chipT = 0.25f;
    v->chip.lod = 9;
  };
  Begin(GL_POINTS);
  VO_FastVertex2f(50, 10);
  VO_End();
  const std::vector<uint32_t> words = LastPacket();
  EXPECT_EQ(FloatOf(words[0]), 0.5f * 32);
  EXPECT_EQ(FloatOf(words[1]), 0.25f * 32);
  EXPECT_EQ(words[2], 9u);
}

// ---- Fog -------------------------------------------------------------------------------------

TEST_F(EmitterTest, LinearFogComesFromTheWindowDepthInTheSlot) {
  VO_StateBlock& s = vo_liveState;
  s.stateFlags |= VO_SF_FOG;
  s.rasterFlags |= VO_RF_FAST_FOG;
  s.primitiveHook = VO_EmitFogColorSmooth;
  VO_SetSlotLayout(VO_SLOT_FOG_STRIDE, VO_SLOT_FOG_KICK);
  s.fogEnd = 10.0f;
  s.fogDepthOffset = 0.5f;
  s.fogDepthScale = -2.0f;
  s.fogLinearScale = 0.125f;
  Begin(GL_POINTS);
  VO_FastVertex3f(10, 10, 2.0f);  // distance |(2 - 0.5) x -2| = 3
  VO_End();
  EXPECT_EQ(FloatOf(LastPacket()[0]), (10.0f - 3.0f) * 0.125f * 255.0f);
  EXPECT_EQ(LastDestination(), RegisterSet(0) + VO_VTX_FOG);
}

// Points blend the fog colour into their colour; the chip's fog register gets 0.
TEST_F(EmitterTest, FoggedPointsCarryTheBlendedColour) {
  VO_StateBlock& s = vo_liveState;
  s.stateFlags |= VO_SF_FOG;
  s.primitiveHook = VO_EmitFogColorPoints;
  s.fogHook = [](VO_Vertex* v) { v->chip.fog = 0.25f * 255.0f; };
  const float fogColor[4] = {255, 200, 100, 0};  // A, R, G, B x 255
  std::copy_n(fogColor, 4, s.fogColor);
  VO_SetSlotLayout(VO_SLOT_FOG_STRIDE, VO_SLOT_FOG_KICK);
  Begin(GL_POINTS);
  Color(1.0f, 0.0f, 0.5f, 0.5f);
  VO_FastVertex2f(10, 10);
  VO_End();
  const std::vector<uint32_t> words = LastPacket();
  EXPECT_EQ(words[0], 0u);
  EXPECT_EQ(FloatOf(words[1]), 128.0f);
  EXPECT_FLOAT_EQ(FloatOf(words[2]), 0.25f * 256 + 0.75f * 200);
  EXPECT_FLOAT_EQ(FloatOf(words[3]), 0.75f * 100);
  EXPECT_FLOAT_EQ(FloatOf(words[4]), 0.25f * 128);
}

// ---- Lighting --------------------------------------------------------------------------------

struct LightCase {
  const char* name;
  VO_PrimitiveHook hook;
  GLenum mode;
  int vertices;
  int lit;
};

void PrintTo(const LightCase& c, std::ostream* os) { *os << c.name; }

class LightingTest : public EmitterTest, public ::testing::WithParamInterface<LightCase> {};

// Smooth shading lights every vertex; flat shading only the provoking vertex, but every point.
TEST_P(LightingTest, TheFlatEmittersLightOnlyTheProvokingVertex) {
  const LightCase& c = GetParam();
  litVertices = 0;
  vo_liveState.stateFlags |= VO_SF_LIGHTING | VO_SF_LIGHT_FUSED;
  vo_liveState.vertexStages[2] = CountLit;
  vo_liveState.fogHook = [](VO_Vertex*) {};
  vo_liveState.primitiveHook = c.hook;
  Begin(c.mode);
  for (int i = 0; i < c.vertices; ++i) VO_FastVertex2f(10.0f * (i + 1), 10);
  VO_End();
  EXPECT_EQ(litVertices, c.lit);
}

INSTANTIATE_TEST_SUITE_P(
    Shading, LightingTest,
    ::testing::Values(LightCase{"SmoothTriangles", VO_EmitLitColorSmooth, GL_TRIANGLES, 6, 6},
                      LightCase{"FlatTriangles", VO_EmitLitColorFlat, GL_TRIANGLES, 6, 2},
                      LightCase{"FlatStrip", VO_EmitLitColorFlat, GL_TRIANGLE_STRIP, 5, 3},
                      LightCase{"FlatPoints", VO_EmitLitColorFlat, GL_POINTS, 3, 3},
                      LightCase{"FlatPolygon", VO_EmitLitColorFlat, GL_POLYGON, 5, 1},
                      LightCase{"FoggedFlat", VO_EmitFogColorFlat, GL_LINES, 4, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EmitterTest, WithoutAFusedRoutineTheLightingChainRuns) {
  vo_liveState.stateFlags |= VO_SF_LIGHTING;
  vo_liveState.primitiveHook = VO_EmitLitColorSmooth;
  CountingChain();
  Draw(GL_POINTS, {{10, 10}, {20, 10}});
  EXPECT_EQ(litVertices, 2);
}

// ---- The general emitter and the software path's points --------------------------------

struct GeneralCase {
  const char* name;
  uint32_t stateFlags;
  uint32_t stride, kick;
  uint32_t firstRegister;
};

void PrintTo(const GeneralCase& c, std::ostream* os) { *os << c.name; }

class GeneralEmitterTest : public EmitterTest, public ::testing::WithParamInterface<GeneralCase> {};

// A whole vertex packet from a record's window, final texture coordinates and final colour.
TEST_P(GeneralEmitterTest, WritesTheLayoutsPacketFromTheRecord) {
  const GeneralCase& c = GetParam();
  VO_StateBlock& s = vo_liveState;
  s.stateFlags |= c.stateFlags;
  VO_SetSlotLayout(c.stride, c.kick);
  // The fog hook finds the depth already in the slot.
  s.fogHook = [](VO_Vertex* v) {
    v->chip.fog = FloatOf(vo_liveState.cmdWrite[vo_liveState.vertexKickIndex - 1]) * 100.0f;
  };
  s.currentVertex->chip.lod = 3;  // the current record's, not the given one's
  VO_Vertex v{};
  const float window[3] = {12.0f, 34.0f, 0.5f};
  const float color[4] = {256.0f, 10.0f, 20.0f, 30.0f};
  std::copy_n(window, 3, v.chip.window);
  std::copy_n(color, 4, v.finalColor);
  v.finalTexCoord[0] = 0.5f;
  v.finalTexCoord[1] = 0.25f;
  v.chip.lod = 99;
  uint32_t* write = s.cmdWrite;
  VO_EmitHwVertex(RegisterSet(2), &v, 7);

  std::vector<uint32_t> expected;
  if (c.kick == VO_SLOT_TEX_KICK) {
    expected = {WordOf(16.0f), WordOf(8.0f), 3, 0, 0, 0, WordOf(0.0f)};
  } else if (c.kick == VO_SLOT_FOG_KICK) {
    expected = {WordOf(50.0f)};
  }
  for (float word : color) expected.push_back(WordOf(word));
  for (float word : window) expected.push_back(WordOf(word));
  expected.push_back(7);
  EXPECT_EQ(LastPacket(), expected);
  EXPECT_EQ(LastDestination(), RegisterSet(2) + c.firstRegister);
  EXPECT_EQ(s.cmdWrite, write + c.stride);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, GeneralEmitterTest,
    ::testing::Values(GeneralCase{"Plain", 0, 16, 8, VO_VTX_A},
                      GeneralCase{"Fogged", VO_SF_FOG, 16, 9, VO_VTX_FOG},
                      GeneralCase{"Textured", VO_SF_TEXTURING, 24, 15, VO_VTX_S}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EmitterTest, TheGeneralEmitterAppliesReplaceToTheFinalColour) {
  vo_liveState.stateFlags |= VO_SF_TEXTURING;
  vo_liveState.texEnv.mode = GL_REPLACE;
  VO_SetSlotLayout(VO_SLOT_TEX_STRIDE, VO_SLOT_TEX_KICK);
  VO_Vertex v{};
  const float color[4] = {64.0f, 10.0f, 20.0f, 30.0f};
  std::copy_n(color, 4, v.finalColor);
  VO_EmitHwVertex(RegisterSet(0), &v, 0);
  EXPECT_EQ(TexturedColor(LastPacket()), (std::vector<float>{256, 256, 256, 256}));
  vo_liveState.rasterFlags |= VO_RF_TEXTURE_VERTEX_ALPHA;
  VO_EmitHwVertex(RegisterSet(0), &v, 0);
  EXPECT_EQ(TexturedColor(LastPacket()), (std::vector<float>{64, 256, 256, 256}));
}

// A fragment of the software rasterizer: a plain point packet in 16 words, whatever the layout.
TEST_F(EmitterTest, ASoftwarePointIsAPlainPacketToSetZero) {
  VO_SetSlotLayout(VO_SLOT_TEX_STRIDE, VO_SLOT_TEX_KICK);
  VO_Vertex v{};
  const float window[3] = {5.0f, 6.0f, 0.25f};
  const float color[4] = {256.0f, 1.0f, 2.0f, 3.0f};
  std::copy_n(window, 3, v.chip.window);
  std::copy_n(color, 4, v.finalColor);
  uint32_t* write = vo_liveState.cmdWrite;
  VO_EmitHwPoint(&v);
  EXPECT_EQ(vo_liveState.cmdWrite, write + VO_SLOT_PLAIN_STRIDE);
  EXPECT_EQ(LastDestination(), RegisterSet(0) + VO_VTX_A);
  std::vector<uint32_t> expected;
  for (float word : color) expected.push_back(WordOf(word));
  for (float word : window) expected.push_back(WordOf(word));
  expected.push_back(VO_KICK_POINT);
  EXPECT_EQ(LastPacket(), expected);
  VO_Flush();
  ASSERT_EQ(Draws().size(), 1u);
  EXPECT_EQ(Draws()[0].primitive, board::Primitive::Point);
}

// Close to the soft limit the general emitters submit first.
TEST_F(EmitterTest, TheGeneralEmittersSubmitWithinFiveHundredBytesOfTheSoftLimit) {
  VO_StateBlock& s = vo_liveState;
  VO_Vertex v{};
  s.cmdWrite = s.cmdSoftLimit - 512 / 4;  // exactly 512 bytes left: still room
  VO_EmitHwPoint(&v);
  EXPECT_TRUE(Submits().empty());
  VO_EmitHwPoint(&v);  // now within 512 bytes
  ASSERT_EQ(Submits().size(), 1u);
  EXPECT_EQ(s.cmdToggle, 1u);
  EXPECT_EQ(s.cmdWrite, s.cmdBatchStart + VO_SLOT_PLAIN_STRIDE);
}

// ---- Points inside the window bounds -----------------------------------------------------

struct BoundsCase {
  int32_t x, y;
  bool drawn;
};

class BoundsTest : public EmitterTest, public ::testing::WithParamInterface<BoundsCase> {};

TEST_P(BoundsTest, APointIsEmittedOnlyInsideTheInclusiveBounds) {
  const float bounds[4] = {10, 319, 20, 239};
  std::copy_n(bounds, 4, vo_liveState.windowBounds);
  const VO_BoundsPoint point{GetParam().x, GetParam().y, WordOf(0.5f), {256, 256, 0, 0}};
  VO_EmitPointInBounds(&point);
  VO_Flush();
  ASSERT_EQ(Draws().size(), GetParam().drawn ? 1u : 0u);
  if (GetParam().drawn) {
    const board::VertexSnapshot& v = Draws()[0].vertices[0];
    EXPECT_EQ(FloatOf(v.x), static_cast<float>(GetParam().x));
    EXPECT_EQ(FloatOf(v.z), 0.5f);
    EXPECT_EQ(FloatOf(v.r), 256.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Edges, BoundsTest,
                         ::testing::Values(BoundsCase{319, 100, true}, BoundsCase{320, 100, false},
                                           BoundsCase{10, 20, true}, BoundsCase{9, 20, false},
                                           BoundsCase{100, 239, true}, BoundsCase{100, 240, false},
                                           BoundsCase{100, 19, false}));

// ---- Finishing for the assembly routines -----------------------------------------------

TEST_F(EmitterTest, FinishingCopiesWhatTheSoftwareRasterizerReads) {
  VO_StateBlock& s = vo_liveState;
  s.stateFlags |= VO_SF_FOG | VO_SF_TEXTURING | VO_SF_FLAT;
  s.beginMode = GL_TRIANGLES;
  VO_SetSlotLayout(VO_SLOT_TEX_STRIDE, VO_SLOT_TEX_KICK);
  s.fogHook = [](VO_Vertex* v) { v->chip.fog = v->chip.window[2] * 10.0f; };
  s.texCoordHook = [] {
    VO_Vertex* v = vo_liveState.currentVertex;
    v->chip.chipS = v->chip.window[0];
    v->chip.chipT = v->chip.window[1];
    v->chip.lod = 6;
  };
  uint32_t* kick = s.cmdWrite + s.vertexKickIndex;
  kick[-3] = WordOf(7.0f);
  kick[-2] = WordOf(8.0f);
  kick[-1] = WordOf(0.75f);
  VO_Vertex* v = s.currentVertex;
  v->chip.color[1] = 99.0f;
  VO_LightAndFinishVertex();
  EXPECT_EQ(v->swWindow[0], 7.0f);
  EXPECT_EQ(v->swWindow[2], 0.75f);
  EXPECT_EQ(v->swFog, 7.5f);  // from the depth in the slot, under flat shading
  EXPECT_EQ(v->swTexCoord[0], WordOf(7.0f));
  EXPECT_EQ(v->swTexCoord[1], WordOf(8.0f));
  EXPECT_EQ(v->swTexCoord[2], 6u);
  EXPECT_EQ(v->rasterColor[1], 99.0f);
}

// A flat polygon's raster colour is its first vertex's.
TEST_F(EmitterTest, FinishingAFlatPolygonColoursItsFirstVertex) {
  VO_StateBlock& s = vo_liveState;
  s.stateFlags |= VO_SF_FLAT;
  s.beginMode = GL_POLYGON;
  s.currentVertex = &s.vertexSlots[2];
  s.vertexSlots[0].chip.color[2] = 42.0f;
  s.vertexSlots[2].rasterColor[2] = -1.0f;
  VO_LightAndFinishVertex();
  EXPECT_EQ(s.vertexSlots[0].rasterColor[2], 42.0f);
  EXPECT_EQ(s.vertexSlots[2].rasterColor[2], -1.0f);
}

}  // namespace
