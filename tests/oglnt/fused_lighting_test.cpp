// Fused lighting: which chains are fused into which routine, and that every fused routine
// lights a vertex as the chain of stages it stands for does.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "geometry/fused_lighting.h"
#include "light_stages_fixture.h"

namespace {

using namespace lighting_test;

// The non-specular material is 0, -0.0, 0 with alpha 1, and the choice table still expects diffuse
// routines for it: negative zero has to count as zero, and alpha must not count as a specular
// colour. The diffuse alpha 0.625 is 5/8, exact in binary, so a test can compare it without a
// tolerance.
RefMaterial Material(bool specular) {
  RefMaterial m;
  m.ambient = {0.3, 0.25, 0.2, 1.0};
  m.diffuse = {0.7, 0.6, 0.5, 0.625};
  m.specular = specular ? std::array<double, 4>{0.5, 0.45, 0.4, 1.0}
                        : std::array<double, 4>{0.0, -0.0, 0.0, 1.0};
  m.emission = {0.05, 0.0, 0.1, 1.0};
  m.shininess = 16.0;
  return m;
}

// The index moves each light, so a chain that used one light twice would give another colour. For
// i = 1 a directional light points along (-0.1, 0.5, 1) with w = 0, and a positional one stands at
// (-0.5, 1.5, 4) with w = 1.
RefLight Light(bool directional, int i) {
  RefLight l;
  l.position = directional ? std::array<double, 4>{0.3 - 0.4 * i, 0.5, 1.0, 0.0}
                           : std::array<double, 4>{1.0 - 1.5 * i, 1.5, 3.0 + i, 1.0};
  l.ambient = {0.1, 0.05, 0.02};
  l.diffuse = {0.5, 0.4, 0.3};
  l.specular = {0.4, 0.4, 0.3};
  return l;
}

void NoColorMaterial() {}

struct LightSet {
  const char* name;
  bool directional;
  bool localViewer;
  int lights;
  bool specular;   // material specular
  bool normalize;  // GL_NORMALIZE: the normalising object-space normal stage
};

VO_VertexStage LightStage(const LightSet& c) {
  if (c.directional) return c.localViewer ? VO_LightDirLocal : VO_LightDirInf;
  return c.localViewer ? VO_LightPosLocal : VO_LightPosInf;
}

// The viewer kind has to agree with the one LightStage picks, since both stages end up in the same
// chain.
VO_VertexStage NormalStage(const LightSet& c) {
  if (c.normalize) return c.localViewer ? VO_LightNormalObjNormLocal : VO_LightNormalObjNormInf;
  return c.localViewer ? VO_LightNormalObjLocal : VO_LightNormalObjInf;
}

// Tests call Load first, then alter the live state or the stages, and then fuse. What they alter
// is therefore the one difference from a chain whose routine is known from the choice table.
class FusedWorld : public LightStageWorld {
 protected:
  // The scene of the set-up and the chain the builder makes for it.
  void Load(const LightSet& c) {
    // Some tests load several set-ups in a row. Without this reset the lights pushed below would
    // pile up from one load to the next.
    scene_ = {};
    scene_.localViewer = c.localViewer;
    for (int i = 0; i < c.lights; ++i) scene_.lights.push_back(Light(c.directional, i));
    LoadScene(scene_, std::vector<bool>(c.lights, true));
    material_ = Material(c.specular);
    // Both faces get the same material, so a test can change one face and know that the difference
    // comes from there.
    LoadMaterial(vo_liveState.currentVertex->front, material_);
    LoadMaterial(vo_liveState.currentVertex->back, material_);
    // BuildChain is handed its normal stage, but VO_BuildVertexStages takes no arguments and has
    // to find the mode in the live state. The flag keeps the two in step.
    if (c.normalize) vo_liveState.stateFlags |= VO_SF_NORMALIZE;
    // In the built chain the normal stage sits in slot 2, the lights follow from slot 3 and one
    // final stage closes it. Two lights thus make 2 + 1 + 2 + 1 = 6 stages.
    BuildChain(NormalStage(c), std::vector<VO_VertexStage>(c.lights, LightStage(c)),
               VO_LightFinalDiffuse, VO_LightFinalDiffuseSpecular);
  }

  RefScene scene_;
  RefMaterial material_;
};

// ---- The choice --------------------------------------------------------------------------------

struct Choice {
  LightSet setup;
  VO_VertexStage routine;
};

// The Alt routines appear for directional lights with an infinite viewer and normalising on. The
// single positional diffuse light has the same routine with normalising on and off. The names also
// become test name suffixes, so they must be unique within the table and hold just letters, digits
// or underscores.
const Choice kChoices[] = {
    {{"NoLight", false, false, 0, true, false}, VO_LightFusedBaseColor},
    {{"PositionalChainDiffuse", false, false, 2, false, false}, VO_LightFusedDiffuse0},
    {{"DirectionalChainDiffuse", true, false, 3, false, false}, VO_LightFusedDiffuse1},
    {{"DirectionalChainDiffuseNormalized", true, false, 3, false, true}, VO_LightFusedDiffuse1Alt},
    {{"PositionalSingleDiffuse", false, true, 1, false, false}, VO_LightFusedDiffuse2},
    {{"PositionalSingleDiffuseNormalized", false, true, 1, false, true}, VO_LightFusedDiffuse2},
    {{"DirectionalSingleDiffuse", true, false, 1, false, false}, VO_LightFusedDiffuse3},
    {{"DirectionalSingleDiffuseNormalized", true, false, 1, false, true}, VO_LightFusedDiffuse3Alt},
    {{"PositionalChainLocal", false, true, 2, true, false}, VO_LightFusedSpecular0},
    {{"PositionalChainInfinite", false, false, 2, true, true}, VO_LightFusedSpecular1},
    {{"DirectionalChainLocal", true, true, 2, true, false}, VO_LightFusedSpecular2},
    {{"DirectionalChainInfinite", true, false, 2, true, false}, VO_LightFusedSpecular3},
    {{"DirectionalChainInfiniteNormalized", true, false, 2, true, true}, VO_LightFusedSpecular3Alt},
    {{"PositionalSingleLocal", false, true, 1, true, true}, VO_LightFusedSpecular4},
    {{"PositionalSingleInfinite", false, false, 1, true, false}, VO_LightFusedSpecular5},
    {{"DirectionalSingleLocal", true, true, 1, true, false}, VO_LightFusedSpecular6},
    {{"DirectionalSingleInfinite", true, false, 1, true, false}, VO_LightFusedSpecular7},
    {{"DirectionalSingleInfiniteNormalized", true, false, 1, true, true},
     VO_LightFusedSpecular7Alt},
    {{"EightPositionalLocal", false, true, 8, true, false}, VO_LightFusedSpecular0},
};

// GoogleTest finds this by argument-dependent lookup. Without it a failure would print the raw
// bytes of the struct.
void PrintTo(const Choice& c, std::ostream* os) { *os << c.setup.name; }

class FusedChoice : public FusedWorld, public ::testing::WithParamInterface<Choice> {};

TEST_P(FusedChoice, InstallsTheRoutine) {
  const Choice& c = GetParam();
  Load(c.setup);
  VO_FuseVertexStages();
  const VO_StateBlock& s = vo_liveState;
  EXPECT_EQ(s.lighting.fused, 1u);
  // Slots 0 and 1 stay as a prologue, and the routine in slot 2 takes the place of the normal,
  // light and final stages, however many lights there were.
  EXPECT_EQ(s.vertexStageCount, 3u);
  EXPECT_EQ(s.vertexStages[2], c.routine);
  EXPECT_EQ(s.vertexStages[1],
            c.setup.lights == 0 ? VO_LightSceneColorSingle : VO_LightSceneColorScaled);
}

INSTANTIATE_TEST_SUITE_P(Fused, FusedChoice, ::testing::ValuesIn(kChoices),
                         [](const auto& info) { return std::string(info.param.setup.name); });

// The table is in the order of its index formulas.
TEST(FusedTable, EntriesInIndexOrder) {
  // A diffuse index is 2 * single + directional. A specular index is 4 + 4 * single + 2 *
  // directional + infinite viewer, so a single directional light with an infinite viewer gives 4 +
  // 4 + 2 + 1 = 11, VO_LightFusedSpecular7. The Alt routines have no entry here.
  const VO_VertexStage expected[VO_FUSED_LIGHTING_ROUTINES] = {
      VO_LightFusedDiffuse0,  VO_LightFusedDiffuse1,  VO_LightFusedDiffuse2,
      VO_LightFusedDiffuse3,  VO_LightFusedSpecular0, VO_LightFusedSpecular1,
      VO_LightFusedSpecular2, VO_LightFusedSpecular3, VO_LightFusedSpecular4,
      VO_LightFusedSpecular5, VO_LightFusedSpecular6, VO_LightFusedSpecular7};
  for (uint32_t i = 0; i < VO_FUSED_LIGHTING_ROUTINES; ++i) {
    EXPECT_EQ(vo_fusedLightingTable[i], expected[i]) << i;
  }
  // Every routine is its own, also the ones that compute the same.
  EXPECT_NE(VO_LightFusedDiffuse3, VO_LightFusedDiffuse3Alt);
  EXPECT_NE(VO_LightPosLocal, VO_LightPosInf);
}

// Chains that stay chains: the stages and the count word untouched.
struct Unfused {
  const char* name;
  // Runs after Load and before the fusing, and edits the finished chain or the flags in the live
  // state directly.
  void (*arrange)();
};

// Slot 3 keeps VO_LightPosLocal, so the two light stages of the chain differ.
void ArrangeMixedStages() {
  vo_liveState.vertexStages[4] = VO_LightPosAttenLocal;
}
void ArrangeEyeSpace() { vo_liveState.vertexStages[2] = VO_LightNormalEyeLocal; }
void ArrangeRescale() { vo_liveState.vertexStages[2] = VO_LightNormalObjRescaleLocal; }
void ArrangeColorIndex() { vo_liveState.stateFlags |= VO_SF_COLOR_INDEX; }
// Both light stages are replaced alike, so this chain is refused for the kind of its stages and
// not for a mixture.
void ArrangeSpot() {
  vo_liveState.vertexStages[3] = VO_LightPosSpotLocal;
  vo_liveState.vertexStages[4] = VO_LightPosSpotLocal;
}

const Unfused kUnfused[] = {
    {"SpotBesidePlainLight", ArrangeMixedStages},
    {"SpotLights", ArrangeSpot},
    {"EyeSpace", ArrangeEyeSpace},
    {"RescaledNormals", ArrangeRescale},
    {"ColorIndex", ArrangeColorIndex},
};

void PrintTo(const Unfused& c, std::ostream* os) { *os << c.name; }

class FusedRefused : public FusedWorld, public ::testing::WithParamInterface<Unfused> {};

TEST_P(FusedRefused, KeepsTheChain) {
  // Left alone, this set-up fuses into VO_LightFusedSpecular0, as the PositionalChainLocal row
  // shows. A refusal is therefore due to the arrangement.
  Load({"", false, true, 2, true, false});
  GetParam().arrange();
  // Twelve slots are compared although the chain has six, so a stray write behind its end is
  // noticed too.
  VO_VertexStage before[12];
  std::copy_n(vo_liveState.vertexStages, 12, before);
  VO_FuseVertexStages();
  EXPECT_EQ(vo_liveState.lighting.fused, 0u);
  EXPECT_EQ(vo_liveState.vertexStageCount, 6u);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(vo_liveState.vertexStages[i], before[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(Fused, FusedRefused, ::testing::ValuesIn(kUnfused),
                         [](const auto& info) { return std::string(info.param.name); });

// Colour-index mode fuses not even the chain without lights; eye space does.
TEST_F(FusedWorld, ChainWithoutLights) {
  Load({"", false, false, 0, true, false});
  vo_liveState.vertexStages[2] = VO_LightNormalEyeInf;
  VO_FuseVertexStages();
  EXPECT_EQ(vo_liveState.vertexStages[2], VO_LightFusedBaseColor);
  // Fusing overwrote the stages in place, so the chain has to be built again before the second
  // case.
  Load({"", false, false, 0, true, false});
  vo_liveState.stateFlags |= VO_SF_COLOR_INDEX;
  VO_FuseVertexStages();
  EXPECT_EQ(vo_liveState.lighting.fused, 0u);
  EXPECT_EQ(vo_liveState.vertexStages[2], VO_LightNormalObjInf);
}

// Whether a specular routine is needed: the material's specular or colour material driving
// it, and a light with a specular colour.
TEST_F(FusedWorld, SpecularNeedsMaterialAndLight) {
  // The material has no specular colour while its light has one, so each case below adds a single
  // reason for the specular routine.
  const LightSet plain{"", true, false, 1, false, false};
  Load(plain);
  vo_liveState.colorMaterialHook = NoColorMaterial;
  vo_liveState.colorMaterialMode = GL_SPECULAR;
  VO_FuseVertexStages();
  EXPECT_EQ(vo_liveState.vertexStages[2], VO_LightFusedSpecular7) << "colour material specular";

  Load(plain);
  vo_liveState.colorMaterialMode = GL_DIFFUSE;
  VO_FuseVertexStages();
  EXPECT_EQ(vo_liveState.vertexStages[2], VO_LightFusedDiffuse3) << "colour material diffuse";

  Load(plain);
  // With the hook cleared, colour material cannot ask for the specular routine, which leaves the
  // back material as the cause.
  vo_liveState.colorMaterialHook = nullptr;
  // One non-zero component on one face is enough, even though the front material stays without
  // specular.
  vo_liveState.currentVertex->back.specular[2] = 0.5f;
  VO_FuseVertexStages();
  EXPECT_EQ(vo_liveState.vertexStages[2], VO_LightFusedSpecular7) << "back material specular";

  Load({"", true, false, 1, true, false});
  // Entries 1 to 3 are the colour. Entry 0 is left as loaded and must not count.
  for (VO_Light& light : vo_liveState.lights) std::fill_n(light.specular + 1, 3, 0.0f);
  VO_FuseVertexStages();
  EXPECT_EQ(vo_liveState.vertexStages[2], VO_LightFusedDiffuse3) << "no specular light";
}

// ---- Fused routines light as their chains do --------------------------------------------------

class FusedMatchesChain : public FusedWorld, public ::testing::WithParamInterface<Choice> {};

TEST_P(FusedMatchesChain, SameColors) {
  const Choice& c = GetParam();
  // A longer normal is used just where the set-up normalises. The reference gets the unscaled
  // normal, so a missing normalisation shows as a wrong colour.
  const double length = c.setup.normalize ? 1.6 : 1.0;
  Load(c.setup);
  // The chain's colours must be collected before the fusing, which replaces the stages they come
  // from.
  std::vector<std::array<double, 4>> chain;
  for (const SampleVertex& v : kSampleVertices) {
    LoadVertex(v.p, Scale(v.n, length));
    RunChain();
    chain.push_back(LitColor());
    ExpectColorNear(chain.back(), ReferenceColor(scene_, material_, v.p, v.n), 0.01);
  }
  VO_FuseVertexStages();
  // If nothing had been fused, the loop below would compare the chain with itself and pass, so the
  // test stops here.
  ASSERT_EQ(vo_liveState.vertexStages[2], c.routine);
  for (size_t i = 0; i < std::size(kSampleVertices); ++i) {
    SCOPED_TRACE(::testing::Message() << "vertex " << i);
    LoadVertex(kSampleVertices[i].p, Scale(kSampleVertices[i].n, length));
    RunChain();
    ExpectColorNear(LitColor(), chain[i], 0.002);
  }
}

INSTANTIATE_TEST_SUITE_P(Fused, FusedMatchesChain, ::testing::ValuesIn(kChoices),
                         [](const auto& info) { return std::string(info.param.setup.name); });

// After the first vertex the routine alone lights; a material change reaches it through the
// stale bit, which makes it recompute the products.
TEST_F(FusedWorld, MaterialChangeRecomputesProducts) {
  Load({"", false, true, 2, true, false});
  VO_FuseVertexStages();
  LoadVertex({0.1, 0.2, 0.0}, Unit({0.1, 0.1, 1.0}));
  RunChain();
  const auto before = LitColor();
  VO_MaterialBlock& m = vo_liveState.currentVertex->front;
  for (int k = 1; k < 4; ++k) m.diffuse[k] *= 0.5f;
  // Entry 0 is the alpha, held at 256 times the value LitColor reports: 64 comes back as 0.25.
  m.diffuse[0] = 64.0f;
  vo_liveState.stateFlags |= VO_SF_LIGHT_STALE;
  // The routine is called directly, without slots 0 and 1, so the new products and the cleared
  // stale bit have to come from the routine itself.
  vo_liveState.vertexStages[2]();
  EXPECT_EQ(vo_liveState.stateFlags & VO_SF_LIGHT_STALE, 0u);
  const auto after = LitColor();
  EXPECT_LT(after[0], before[0]);
  EXPECT_DOUBLE_EQ(after[3], 0.25);
  const VO_Light& first = vo_liveState.lights[0];
  // Products start at entry 0 while colours start at entry 1 behind the alpha, so product 0
  // belongs to colour entry 1 and product 2 to entry 3.
  EXPECT_FLOAT_EQ(first.diffuseProduct[0], first.diffuse[1] * m.diffuse[1]);
  EXPECT_FLOAT_EQ(first.specularProduct[2], first.specular[3] * m.specular[3]);
}

// Without lights the colour is the scene colour, with the material's diffuse alpha.
TEST_F(FusedWorld, BaseColorCarriesDiffuseAlpha) {
  Load({"", false, false, 0, true, false});
  VO_FuseVertexStages();
  LoadVertex({0, 0, 0}, {0, 0, 1});
  RunChain();
  ExpectColorNear(LitColor(), ReferenceColor(scene_, material_, {0, 0, 0}, {0, 0, 1}), 1e-5);
  EXPECT_DOUBLE_EQ(LitColor()[3], 0.625);
}

// One positional light without specular normalises always: a normal of length 2 gives the
// colour of the unit normal also while GL_NORMALIZE is off.
TEST_F(FusedWorld, SinglePositionalDiffuseNormalizes) {
  Load({"", false, true, 1, false, false});
  VO_FuseVertexStages();
  ASSERT_EQ(vo_liveState.vertexStages[2], VO_LightFusedDiffuse2);
  const Vec3 n = Unit({0.2, 0.3, 1.0});
  LoadVertex({0.1, 0.0, 0.2}, n);
  RunChain();
  const auto unit = LitColor();
  // Without normalising, the doubled normal would double the diffuse term, far beyond the
  // tolerance of 1e-4.
  LoadVertex({0.1, 0.0, 0.2}, Scale(n, 2.0));
  RunChain();
  ExpectColorNear(LitColor(), unit, 1e-4);
}

// Two-sided lighting: the fused routines take the sign and the products of the block in use.
TEST_F(FusedWorld, BackMaterialNegatesTheNormal) {
  Load({"", true, false, 1, true, false});
  VO_Vertex& v = *vo_liveState.currentVertex;
  v.back.normalSign = -1.0f;
  v.material = &v.back;
  VO_FuseVertexStages();
  // The normal points away from the light at (0.3, 0.5, 1). Negated it is along (0.15, 0.25, 1)
  // and faces the light, so a routine that ignored the sign would lose the diffuse and specular
  // terms.
  const Vec3 n = Unit({-0.15, -0.25, -1.0});
  LoadVertex({0, 0, 0}, n);
  RunChain();
  ExpectColorNear(LitColor(), ReferenceColor(scene_, material_, {0, 0, 0}, Scale(n, -1.0)), 0.01);
}

}  // namespace

// Through the chain's own set-up, builder and runner: the first vertex runs the prologue, the
// later ones the fused routine alone, and every colour is the equation's.
class FusedThroughTheChain : public FusedWorld, public ::testing::WithParamInterface<Choice> {};

TEST_P(FusedThroughTheChain, LightsLikeTheEquation) {
  const Choice& c = GetParam();
  Load(c.setup);
  VO_SetupLightVectors();
  // This replaces the chain that Load built and must fuse it as well, since the test makes no call
  // to VO_FuseVertexStages.
  VO_BuildVertexStages();
  ASSERT_EQ(vo_liveState.vertexStages[2], c.routine);
  const double length = c.setup.normalize ? 1.6 : 1.0;
  for (const SampleVertex& v : kSampleVertices) {
    LoadVertex(v.p, Scale(v.n, length));
    VO_RunVertexStages();
    // Checked after each vertex, so the bit has to survive the runs that follow the first one.
    EXPECT_NE(vo_liveState.stateFlags & VO_SF_LIGHT_FUSED, 0u);
    ExpectColorNear(LitColor(), ReferenceColor(scene_, material_, v.p, v.n), 0.01);
  }
}

const Choice kBuilt[] = {
    {{"PositionalChainLocal", false, true, 2, true, false}, VO_LightFusedSpecular0},
    {{"DirectionalSingleInfiniteNormalized", true, false, 1, true, true},
     VO_LightFusedSpecular7Alt},
    {{"DirectionalChainDiffuse", true, false, 3, false, false}, VO_LightFusedDiffuse1},
};

INSTANTIATE_TEST_SUITE_P(Fused, FusedThroughTheChain, ::testing::ValuesIn(kBuilt),
                         [](const auto& info) { return std::string(info.param.setup.name); });
