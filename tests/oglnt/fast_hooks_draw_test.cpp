// What the fast vertex hooks draw: strips, fans and quads inside the clip limits reach the board
// as the ring's triangles through every kind of hook; the combined emitters send the colour
// words only to a register set that does not hold them yet; the first vertex outside the limits
// hands the primitive to the batch path; and the space check raises the soft limit once before
// it submits.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "fast_hooks_fixture.h"
#include "geometry/packet_writers.h"

namespace {

using fast_test::FastHooksWorld;
using primitive_test::FloatOf;

float XOf(int vertex) { return 10.0f * static_cast<float>(vertex + 1); }

struct HookCase {
  const char* name;
  VO_VertexHook hook;
  float w;  // clip w of every vertex under perspective; 0: affine
};

const HookCase kHooks[] = {
    {"Affine", VO_XformVertexAffine, 0.0f},
    {"AffineSlot", VO_XformVertexAffineSlot, 0.0f},
    {"Persp", VO_XformVertexPersp, 2.0f},
    {"General", VO_XformVertexGeneral, 0.0f},
    {"GeneralPersp", VO_XformVertexGeneral, 2.0f},
    {"EmitAffine", VO_XformEmitAffine, 0.0f},
    {"EmitPersp", VO_XformEmitPersp, 2.0f},
};

struct ModeCase {
  const char* name;
  GLenum mode;
  int vertexCount;
  VO_EndPrimitiveHook end;
  std::vector<std::vector<int>> triangles;  // vertex of each set, in set order
};

const ModeCase kModes[] = {
    {"Strip", GL_TRIANGLE_STRIP, 6, VO_EndPrimitive, {{0, 1, 2}, {3, 1, 2}, {3, 4, 2}, {3, 4, 5}}},
    {"Fan", GL_TRIANGLE_FAN, 5, VO_EndPrimitive, {{0, 1, 2}, {0, 3, 2}, {0, 3, 4}}},
    {"Quads", GL_QUADS, 8, VO_EndQuads, {{0, 1, 2}, {0, 3, 2}, {4, 5, 6}, {4, 7, 6}}},
};

struct DrawCase {
  HookCase hook;
  ModeCase mode;
};

void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.hook.name << c.mode.name; }

std::vector<DrawCase> DrawCases() {
  std::vector<DrawCase> cases;
  for (const HookCase& hook : kHooks)
    for (const ModeCase& mode : kModes) cases.push_back({hook, mode});
  return cases;
}

class FastHookDrawTest : public FastHooksWorld, public ::testing::WithParamInterface<DrawCase> {
 protected:
  void SetUp() override {
    FastHooksWorld::SetUp();
    if (HasFatalFailure()) return;
    const HookCase& hook = GetParam().hook;
    if (hook.w != 0.0f) {
      UsePerspective(hook.w);
    }
    UseHook(hook.hook);
  }
  // Object x of vertex i: its window x is XOf(i) whatever the projection.
  float ObjectX(int i) const {
    const float w = GetParam().hook.w;
    return XOf(i) * (w != 0.0f ? w : 1.0f);
  }
  float ObjectY() const {
    const float w = GetParam().hook.w;
    return 20.0f * (w != 0.0f ? w : 1.0f);
  }
};

TEST_P(FastHookDrawTest, PrimitivesInsideTheLimitsAreDrawnFromTheRingsRegisterSets) {
  const DrawCase& c = GetParam();
  const VO_VertexHook hook = c.hook.hook;
  Begin(c.mode.mode, c.mode.end);
  Color(0.5f, 0.25f, 1.0f);
  for (int i = 0; i < c.mode.vertexCount; ++i) VO_FastVertex2f(ObjectX(i), ObjectY());
  VO_End();
  VO_Flush();

  EXPECT_EQ(vo_liveState.vertexHook, hook) << "no vertex left the fast path";
  ASSERT_EQ(Draws().size(), c.mode.triangles.size());
  for (size_t i = 0; i < Draws().size(); ++i) {
    SCOPED_TRACE(testing::Message() << "triangle " << i);
    const board::DrawEvent& event = Draws()[i];
    EXPECT_EQ(event.primitive, board::Primitive::Triangle);
    ASSERT_EQ(event.vertexCount, 3u);
    for (uint32_t v = 0; v < 3; ++v) {
      EXPECT_EQ(FloatOf(event.vertices[v].x), XOf(c.mode.triangles[i][v])) << "vertex " << v;
      EXPECT_EQ(FloatOf(event.vertices[v].y), 20.0f);
      EXPECT_EQ(FloatOf(event.vertices[v].z), c.hook.w != 0.0f ? 1.25f : 0.0f);
      EXPECT_EQ(FloatOf(event.vertices[v].r), 128.0f);
      EXPECT_EQ(FloatOf(event.vertices[v].g), 64.0f);
    }
  }
  ASSERT_EQ(Submits().size(), 1u);
  EXPECT_TRUE(Submits()[0].ok) << Submits()[0].error;
}

INSTANTIATE_TEST_SUITE_P(Hooks, FastHookDrawTest, ::testing::ValuesIn(DrawCases()),
                         [](const auto& info) {
                           return std::string(info.param.hook.name) + info.param.mode.name;
                         });

// ---- Colour cache of the combined emitters ----------------------------------------------------

struct CacheCase {
  const char* name;
  std::vector<int> colorChanges;  // vertices given this red (the first strip starts with 1.0)
  float red;
  bool validateBetween;           // a validation between the two strips
  std::vector<uint32_t> counts;   // data words of each vertex packet, both strips
};

void PrintTo(const CacheCase& c, std::ostream* os) { *os << c.name; }

const CacheCase kCacheCases[] = {
    {"ConstantColourSendsItOncePerSet", {}, 1.0f, false,
     {8, 8, 8, 4, 4, 4, /* second strip */ 4, 4, 4, 4, 4, 4}},
    {"ValidationResendsToEverySet", {}, 1.0f, true, {8, 8, 8, 4, 4, 4, 8, 8, 8, 4, 4, 4}},
    // A change reaches every set once; the same colour given again is no change.
    {"ChangedColourResentToEachSet", {3}, 0.75f, false, {8, 8, 8, 8, 8, 8, 4, 4, 4, 4, 4, 4}},
    {"SameColourGivenAgainIsNoChange", {2, 4}, 1.0f, false, {8, 8, 8, 4, 4, 4, 4, 4, 4, 4, 4, 4}},
};

class ColorCacheTest : public FastHooksWorld, public ::testing::WithParamInterface<CacheCase> {};

TEST_P(ColorCacheTest, FullPacketsOnlyWhereTheRegisterSetLacksTheColour) {
  const CacheCase& c = GetParam();
  UseHook(VO_XformEmitAffine);
  for (int strip = 0; strip < 2; ++strip) {
    if (strip == 1 && c.validateBetween) PoisonColorCache();
    Begin(GL_TRIANGLE_STRIP);
    for (int i = 0; i < 6; ++i) {
      const bool changed =
          std::find(c.colorChanges.begin(), c.colorChanges.end(), i) != c.colorChanges.end();
      if (i == 0 && strip == 0) Color(1.0f, 0.5f, 0.25f);
      if (changed) Color(c.red, 0.5f, 0.25f);
      VO_FastVertex2f(XOf(i), 20.0f);
    }
    VO_End();
  }
  VO_Flush();
  ASSERT_EQ(Submits().size(), 1u);
  EXPECT_TRUE(Submits()[0].ok) << Submits()[0].error;
  EXPECT_EQ(VertexPacketCounts(0), c.counts);
  // Short or full, every triangle carries the colour its vertices were given.
  ASSERT_EQ(Draws().size(), 8u);
  for (const board::DrawEvent& event : Draws()) {
    for (uint32_t v = 0; v < 3; ++v) EXPECT_EQ(FloatOf(event.vertices[v].g), 128.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Cache, ColorCacheTest, ::testing::ValuesIn(kCacheCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Under flat shading every vertex is compared with the first entry, and the full packets go to
// the register set's flat alias.
TEST_F(FastHooksWorld, FlatShadingUsesOneCacheEntryAndTheFlatAlias) {
  vo_liveState.stateFlags |= VO_SF_FLAT;
  vo_liveState.flatColorOffset = VO_REG_FLAT_ALIAS;
  UseHook(VO_XformEmitAffine);
  Begin(GL_TRIANGLE_STRIP);
  Color(1.0f, 0.5f, 0.25f);
  for (int i = 0; i < 4; ++i) VO_FastVertex2f(XOf(i), 20.0f);
  VO_End();
  VO_Flush();
  const std::vector<board::ChainPacket> packets = VertexPackets(0);
  ASSERT_EQ(packets.size(), 4u);
  EXPECT_EQ(packets[0].count, 8u);
  EXPECT_EQ(packets[0].dest, RegisterSet(0) + VO_REG_FLAT_ALIAS + VO_VTX_A);
  for (size_t i = 1; i < packets.size(); ++i) {
    EXPECT_EQ(packets[i].count, 4u);
    EXPECT_EQ(packets[i].dest - channel.aperture - VO_REG_VERTEX_SET0, i % 3 * 0x40 + VO_VTX_X);
  }
}

// The lit emitters light a vertex once it passed the test, before its colour is compared.
TEST_F(FastHooksWorld, TheLitEmitterLightsBeforeComparing) {
  static int lit = 0;
  vo_liveState.vertexStages[2] = [] {
    ++lit;
    vo_liveState.currentVertex->chip.color[1] = 64.0f * static_cast<float>(lit);
  };
  UseHook(VO_XformEmitAffineLit);
  Begin(GL_TRIANGLES);
  for (int i = 0; i < 3; ++i) VO_FastVertex2f(XOf(i), 20.0f);
  VO_FastVertex2f(-1.0f, 20.0f);  // fails: handed over unlit
  VO_End();
  VO_Flush();
  EXPECT_EQ(lit, 3);
  ASSERT_EQ(Draws().size(), 1u);
  for (uint32_t v = 0; v < 3; ++v) EXPECT_EQ(FloatOf(Draws()[0].vertices[v].r), 64.0f * (v + 1));
}

// ---- Hand-over to the batch path ---------------------------------------------------------------

class HandOverTest : public FastHooksWorld, public ::testing::WithParamInterface<HookCase> {
 protected:
  void SetUp() override {
    FastHooksWorld::SetUp();
    if (HasFatalFailure()) return;
    if (GetParam().w != 0.0f) UsePerspective(GetParam().w);
    UseHook(GetParam().hook);
  }
  // Object coordinates are window coordinates times the clip w.
  float Scale() const { return GetParam().w != 0.0f ? GetParam().w : 1.0f; }
};

// The vertex that fails is the first the batch path receives: the fast path has drawn what the
// vertices before it completed, and both hook words now name the batch path.
TEST_P(HandOverTest, AStripCrossingTheLimitsContinuesOnTheBatchPath) {
  const float w = Scale();
  Begin(GL_TRIANGLE_STRIP);
  Color(1.0f, 1.0f, 1.0f);
  for (int i = 0; i < 3; ++i) VO_FastVertex2f(XOf(i) * w, 20.0f * w);
  EXPECT_FALSE(HandedOver());
  VO_Vertex* failing = vo_liveState.currentVertex;
  Color(0.5f, 0.5f, 0.5f);
  VO_FastVertex2f((primitive_test::kWindowWidth + 10.0f) * w, 20.0f * w);
  EXPECT_TRUE(HandedOver());
  // The failing vertex's colour was latched: current in its slot, stale in the others.
  EXPECT_EQ(vo_liveState.attribSetMask, 0u);
  EXPECT_EQ(vo_liveState.attribStaleMask & failing->laneMask, 0u);
  EXPECT_EQ(vo_liveState.attribStaleMask & VO_ATTRIB_COLOR, VO_ATTRIB_COLOR & ~failing->laneMask);
  VO_FastVertex2f(XOf(4) * w, 20.0f * w);
  EXPECT_TRUE(HandedOver());
  VO_End();
  VO_Flush();
  ASSERT_GE(Draws().size(), 1u);
  for (uint32_t v = 0; v < 3; ++v) EXPECT_EQ(FloatOf(Draws()[0].vertices[v].x), XOf(v));
}

// A quad whose fourth vertex fails: the triangle its third vertex kicked is cancelled, so the
// batch path alone draws the quad.
TEST_P(HandOverTest, AQuadWhoseFourthVertexFailsCancelsItsFirstTriangle) {
  const float w = Scale();
  Begin(GL_QUADS, VO_EndQuads);
  for (int i = 0; i < 3; ++i) VO_FastVertex2f(XOf(i) * w, 20.0f * w);
  VO_FastVertex2f(-10.0f * w, 20.0f * w);
  EXPECT_TRUE(HandedOver());
  VO_End();
  VO_Flush();
  const std::vector<board::ChainPacket> packets = VertexPackets(0);
  ASSERT_GE(packets.size(), 3u);
  EXPECT_EQ(PacketX(packets[2]), XOf(2));
  EXPECT_EQ(KickOf(packets[2]), 0u);
  EXPECT_EQ(KickOf(packets[1]), 0u);
}

INSTANTIATE_TEST_SUITE_P(Hooks, HandOverTest, ::testing::ValuesIn(kHooks),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Command-buffer space ------------------------------------------------------------------------

// Past the soft limit the first time, the vertex uses the room up to the hard limit and a flush
// is marked due; past it again, the batch is submitted first.
TEST_F(FastHooksWorld, TheSoftLimitIsRaisedOnceThenTheBatchIsSubmitted) {
  VO_StateBlock& s = vo_liveState;
  UseHook(VO_XformVertexAffine);
  Begin(GL_POINTS);
  s.cmdSoftLimit = s.cmdWrite - 1;
  uint32_t* hard = s.cmdHardLimit;
  VO_FastVertex2f(10.0f, 20.0f);
  EXPECT_EQ(s.cmdSoftLimit, hard);
  EXPECT_NE(s.dirtyFlags & VO_DIRTY_PENDING_OUTPUT, 0u);
  EXPECT_TRUE(Submits().empty());

  s.cmdSoftLimit = s.cmdHardLimit = s.cmdWrite - 1;
  VO_FastVertex2f(20.0f, 20.0f);
  ASSERT_EQ(Submits().size(), 1u);
  EXPECT_EQ(s.dirtyFlags & VO_DIRTY_PENDING_OUTPUT, 0u);
  VO_End();
  VO_Flush();
  ASSERT_EQ(Submits().size(), 2u);
  ASSERT_EQ(Draws().size(), 2u);
  EXPECT_EQ(Draws()[0].submit + 1, Draws()[1].submit) << "the second point is in the next batch";
}

struct SpaceCase {
  const char* name;
  VO_VertexHook hook;
  uint32_t stateFlagsCleared;
};

void PrintTo(const SpaceCase& c, std::ostream* os) { *os << c.name; }

class QuadSpaceTest : public FastHooksWorld, public ::testing::WithParamInterface<SpaceCase> {};

// The fourth vertex of a quad never submits: both halves of the quad stay in one batch, so
// a failing fourth vertex can still cancel the first half before the batch path draws the
// quad (and submits to make room for it).
TEST_P(QuadSpaceTest, TheFourthVertexOfAQuadStaysInItsBatch) {
  VO_StateBlock& s = vo_liveState;
  s.stateFlags &= ~GetParam().stateFlagsCleared;
  UseHook(GetParam().hook);
  Begin(GL_QUADS, VO_EndQuads);
  for (int i = 0; i < 3; ++i) VO_FastVertex2f(XOf(i), 20.0f);
  ASSERT_EQ(s.currentDescriptor->packetWriter, VO_WriteVertexPackets);
  s.cmdSoftLimit = s.cmdHardLimit = s.cmdWrite - 1;
  uint32_t* const third = s.pendingHeader;
  VO_FastVertex2f(-10.0f, 20.0f);
  EXPECT_EQ(*third, 0u) << "the first half is cancelled in the batch that holds it";
  ASSERT_FALSE(Submits().empty());
  const board::SubmitRecord& first = Submits()[0];
  const uint32_t at = primitive_test::Address(third);
  EXPECT_TRUE(first.chainStart <= at && at < first.chainStart + first.length)
      << "the cancelled half went out in the first batch";
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, QuadSpaceTest,
    ::testing::Values(SpaceCase{"NoSlotPackets", VO_XformVertexAffine, 0},
                      SpaceCase{"SlotPackets", VO_XformVertexAffineSlot, VO_SF_NO_SLOT_PACKETS}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
