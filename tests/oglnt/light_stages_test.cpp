// The lighting stages: chains of scene-colour, normal, per-light and final stages give the
// colours of the OpenGL 1.1 lighting equation (double precision, eye space) for directional,
// positional, attenuated and spot lights, local and infinite viewers, object-space lighting
// under similarities and eye-space lighting otherwise; and the stages' own rules at the edges:
// the spot cone, ambient of lights facing away, shininess 0, the specular final stage, two-
// sided lighting and colour-index lighting.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "light_stages_fixture.h"

namespace {

using namespace lighting_test;

constexpr double kTolerance = 0.01;  // rsqrt table, power table and specular cut-off

RefMaterial Shiny() {
  RefMaterial m;
  m.ambient = {0.3, 0.25, 0.2, 1.0};
  m.diffuse = {0.7, 0.6, 0.5, 0.75};
  m.specular = {0.5, 0.45, 0.4, 1.0};
  m.emission = {0.05, 0.0, 0.1, 1.0};
  m.shininess = 12.0;
  return m;
}

RefLight Directional() {
  RefLight l;
  l.position = {0.3, 0.5, 1.0, 0.0};
  l.ambient = {0.1, 0.05, 0.0};
  l.diffuse = {0.8, 0.7, 0.6};
  l.specular = {0.6, 0.6, 0.5};
  return l;
}

RefLight Positional() {
  RefLight l;
  l.position = {1.0, 1.5, 4.0, 1.0};
  l.ambient = {0.15, 0.1, 0.05};
  l.diffuse = {0.6, 0.7, 0.8};
  l.specular = {0.4, 0.5, 0.6};
  return l;
}

RefLight Attenuated() {
  RefLight l = Positional();
  l.attenuation = {0.5, 0.2, 0.05};
  return l;
}

// Above the scene, pointing down the eye-space z axis.
RefLight Spot(RefLight l) {
  l.position = {0.2, -0.1, 5.0, 1.0};
  l.spotDirection = {0.0, 0.0, -1.0};
  l.spotCutoff = 40.0;
  l.spotExponent = 3.0;
  return l;
}

RefLight DirectionalSpot() {
  RefLight l = Directional();
  l.position = {0.0, 0.0, 1.0, 0.0};
  l.spotDirection = {0.1, 0.0, -1.0};
  l.spotCutoff = 30.0;
  l.spotExponent = 4.0;
  return l;
}

struct ChainCase {
  const char* name;
  Modelview modelview;
  bool localViewer;
  std::vector<RefLight> lights;
  std::vector<bool> folded;  // the lights whose ambient the validation folds
  VO_VertexStage normal;
  std::vector<VO_VertexStage> stages;
  VO_VertexStage final;
  VO_VertexStage specularFinal;
  double normalLength;  // the length of the object normals drawn; not 1 for normalising stages
};

constexpr auto kDiffuse = VO_LightFinalDiffuse;
constexpr auto kDiffuseSpecular = VO_LightFinalDiffuseSpecular;
constexpr auto kAmbientDiffuse = VO_LightFinalAmbientDiffuse;
constexpr auto kFull = VO_LightFinalFull;

const ChainCase kChainCases[] = {
    {"DirectionalInfinite", Modelview::IDENTITY, false, {Directional()}, {true},
     VO_LightNormalObjInf, {VO_LightDirInf}, kDiffuse, kDiffuseSpecular, 1.0},
    {"DirectionalLocal", Modelview::IDENTITY, true, {Directional()}, {true},
     VO_LightNormalObjLocal, {VO_LightDirLocal}, kDiffuse, kDiffuseSpecular, 1.0},
    {"DirectionalSpot", Modelview::IDENTITY, false, {DirectionalSpot()}, {true},
     VO_LightNormalObjInf, {VO_LightDirInf}, kDiffuse, kDiffuseSpecular, 1.0},
    {"PositionalInfinite", Modelview::IDENTITY, false, {Positional()}, {true},
     VO_LightNormalObjInf, {VO_LightPosInf}, kDiffuse, kDiffuseSpecular, 1.0},
    {"PositionalLocal", Modelview::IDENTITY, true, {Positional()}, {true},
     VO_LightNormalObjLocal, {VO_LightPosLocal}, kDiffuse, kDiffuseSpecular, 1.0},
    {"AttenuatedLocal", Modelview::IDENTITY, true, {Attenuated()}, {false},
     VO_LightNormalObjLocal, {VO_LightPosAttenLocal}, kAmbientDiffuse, kFull, 1.0},
    {"AttenuatedInfinite", Modelview::IDENTITY, false, {Attenuated()}, {false},
     VO_LightNormalObjInf, {VO_LightPosAttenInf}, kAmbientDiffuse, kFull, 1.0},
    {"SpotLocal", Modelview::IDENTITY, true, {Spot(Positional())}, {false},
     VO_LightNormalObjLocal, {VO_LightPosSpotLocal}, kAmbientDiffuse, kFull, 1.0},
    {"SpotInfinite", Modelview::IDENTITY, false, {Spot(Positional())}, {false},
     VO_LightNormalObjInf, {VO_LightPosSpotInf}, kAmbientDiffuse, kFull, 1.0},
    {"AttenuatedSpotLocal", Modelview::IDENTITY, true, {Spot(Attenuated())}, {false},
     VO_LightNormalObjLocal, {VO_LightPosAttenSpotLocal}, kAmbientDiffuse, kFull, 1.0},
    {"AttenuatedSpotInfinite", Modelview::IDENTITY, false, {Spot(Attenuated())}, {false},
     VO_LightNormalObjInf, {VO_LightPosAttenSpotInf}, kAmbientDiffuse, kFull, 1.0},
    // Normalised normals drawn at length 1.7.
    {"NormalizedObject", Modelview::IDENTITY, true, {Attenuated()}, {false},
     VO_LightNormalObjNormLocal, {VO_LightPosAttenLocal}, kAmbientDiffuse, kFull, 1.7},
    {"NormalizedObjectInfinite", Modelview::IDENTITY, false, {Directional()}, {true},
     VO_LightNormalObjNormInf, {VO_LightDirInf}, kDiffuse, kDiffuseSpecular, 1.7},
    // A uniform scale of 2: object-space distances are doubled before the attenuation.
    {"SimilarityRescaleLocal", Modelview::SIMILARITY, true, {Attenuated(), Directional()},
     {false, true}, VO_LightNormalObjRescaleLocal, {VO_LightPosAttenLocal, VO_LightDirLocal},
     kAmbientDiffuse, kFull, 1.0},
    {"SimilarityRescaleInfinite", Modelview::SIMILARITY, false, {Spot(Attenuated())}, {false},
     VO_LightNormalObjRescaleInf, {VO_LightPosAttenSpotInf}, kAmbientDiffuse, kFull, 1.0},
    {"SimilarityNormalized", Modelview::SIMILARITY, true, {Positional()}, {true},
     VO_LightNormalObjNormLocal, {VO_LightPosLocal}, kDiffuse, kDiffuseSpecular, 1.3},
    // Eye-space lighting under a non-uniform scale.
    {"EyeLocal", Modelview::NONUNIFORM, true, {Attenuated(), Directional()}, {false, true},
     VO_LightNormalEyeLocal, {VO_LightPosAttenLocal, VO_LightDirLocal}, kAmbientDiffuse, kFull,
     1.0},
    {"EyeInfinite", Modelview::NONUNIFORM, false, {Spot(Positional()), Directional()},
     {false, true}, VO_LightNormalEyeInf, {VO_LightPosSpotInf, VO_LightDirInf}, kAmbientDiffuse,
     kFull, 1.0},
    {"EyeNormalizedLocal", Modelview::NONUNIFORM, true, {Spot(Attenuated())}, {false},
     VO_LightNormalEyeNormLocal, {VO_LightPosAttenSpotLocal}, kAmbientDiffuse, kFull, 1.2},
    {"EyeNormalizedInfinite", Modelview::NONUNIFORM, false, {Attenuated()}, {false},
     VO_LightNormalEyeNormInf, {VO_LightPosAttenInf}, kAmbientDiffuse, kFull, 1.2},
    // Lights of every kind in one chain, each handled by its own stage in order.
    {"MixedChain", Modelview::IDENTITY, true,
     {Directional(), Positional(), Attenuated(), Spot(Positional()), Spot(Attenuated())},
     {true, true, false, false, false}, VO_LightNormalObjLocal,
     {VO_LightDirLocal, VO_LightPosLocal, VO_LightPosAttenLocal, VO_LightPosSpotLocal,
      VO_LightPosAttenSpotLocal},
     kAmbientDiffuse, kFull, 1.0},
};

void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }

class ChainTest : public LightStageWorld, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(ChainTest, MatchesTheLightingEquation) {
  const ChainCase& c = GetParam();
  UseModelview(c.modelview);
  RefScene scene;
  scene.localViewer = c.localViewer;
  scene.lights = c.lights;
  LoadScene(scene, c.folded);
  const RefMaterial material = Shiny();
  LoadMaterial(vo_liveState.currentVertex->front, material);
  BuildChain(c.normal, c.stages, c.final, c.specularFinal);
  for (const SampleVertex& vertex : kSampleVertices) {
    SCOPED_TRACE(::testing::Message() << "vertex " << vertex.p[0] << ", " << vertex.p[1]);
    const Vec3 n = Scale(vertex.n, c.normalLength);
    LoadVertex(vertex.p, n);
    RunChain();
    Vec3 eyeNormal = EyeNormal(n);
    if (c.normalLength != 1.0) eyeNormal = Unit(eyeNormal);
    ExpectColorNear(LitColor(), ReferenceColor(scene, material, EyePosition(vertex.p), eyeNormal),
                    kTolerance);
    EXPECT_EQ(vo_liveState.vertexStages[vo_liveState.lighting.finalStageIndex], c.final)
        << "the specular final stage puts the plain one back";
  }
}

INSTANTIATE_TEST_SUITE_P(Stages, ChainTest, ::testing::ValuesIn(kChainCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A light with stage for every light, eight in all: the chain fills all twelve positions.
TEST_F(LightStageWorld, EightLightsFillTheStageList) {
  RefScene scene;
  scene.localViewer = true;
  std::vector<VO_VertexStage> stages;
  for (int i = 0; i < 8; ++i) {
    RefLight l = Attenuated();
    l.position = {1.0 - 0.3 * i, 0.5 + 0.2 * i, 3.0, 1.0};
    l.diffuse = {0.1, 0.08, 0.06};
    l.specular = {0.05, 0.05, 0.05};
    l.ambient = {0.02, 0.02, 0.02};
    scene.lights.push_back(l);
    stages.push_back(VO_LightPosAttenLocal);
  }
  LoadScene(scene, {});
  const RefMaterial material = Shiny();
  LoadMaterial(vo_liveState.currentVertex->front, material);
  BuildChain(VO_LightNormalObjLocal, stages, kAmbientDiffuse, kFull);
  ASSERT_EQ(vo_liveState.vertexStageCount, 12u);
  LoadVertex({0.1, -0.2, 0.3}, Unit({0.1, 0.2, 1.0}));
  RunChain();
  ExpectColorNear(LitColor(),
                  ReferenceColor(scene, material, {0.1, -0.2, 0.3}, Unit({0.1, 0.2, 1.0})),
                  kTolerance);
  EXPECT_EQ(vo_liveState.lighting.currentLight, VO_LIGHT_LIST_END);
}

// The chain with one attenuated spot light whose cone is tested at the vertex (1, 0, 0): the
// spot cosine there is exactly 1/sqrt(2).
class SpotEdge : public LightStageWorld {
 protected:
  void SetUp() override {
    LightStageWorld::SetUp();
    RefLight l = Spot(Attenuated());
    l.position = {0.0, 0.0, 1.0, 1.0};
    l.spotDirection = {0.0, 0.0, -1.0};
    l.attenuation = {1.0, 0.5, 0.0};
    RefScene scene;
    scene.lights = {l};
    LoadScene(scene, {false});
    LoadMaterial(vo_liveState.currentVertex->front, Shiny());
    BuildChain(VO_LightNormalObjInf, {VO_LightPosAttenSpotInf}, kAmbientDiffuse, kFull);
    LoadVertex({1.0, 0.0, 0.0}, {0.0, 0.0, 1.0});
  }

  static float Cosine() { return 1.0f / std::sqrt(2.0f); }
};

TEST_F(SpotEdge, ConeEdgeAddsNothingNotEvenAmbient) {
  vo_liveState.lights[0].spotCosCutoff = Cosine();
  RunChain();
  const float* base = vo_liveState.lighting.baseColor;
  const float* color = vo_liveState.currentVertex->chip.color;
  for (int k = 0; k < 3; ++k) EXPECT_EQ(vo_liveState.lightAccum.ambientSum[k], 0.0f);
  for (int k = 1; k < 4; ++k) EXPECT_FLOAT_EQ(color[k], base[k]);
}

TEST_F(SpotEdge, InsideTheConeAddsAmbientAndDiffuse) {
  vo_liveState.lights[0].spotCosCutoff = std::nextafter(Cosine(), 0.0f);
  RunChain();
  const double a = 1.0 / (1.0 + 0.5 * std::sqrt(2.0));
  const double f = a * std::pow(1.0 / std::sqrt(2.0), 3.0);
  EXPECT_NEAR(vo_liveState.lightAccum.ambientSum[0], 0.15 * f, 1e-4);
  EXPECT_NEAR(vo_liveState.lightAccum.diffuseSum[0], 0.6 * f / std::sqrt(2.0), 1e-4);
}

// A vertex facing away from an attenuated light with ambient still receives its ambient.
TEST_F(LightStageWorld, FacingAwayKeepsTheAttenuatedAmbient) {
  RefScene scene;
  scene.lights = {Attenuated()};
  LoadScene(scene, {false});
  const RefMaterial material = Shiny();
  LoadMaterial(vo_liveState.currentVertex->front, material);
  BuildChain(VO_LightNormalObjInf, {VO_LightPosAttenInf}, kAmbientDiffuse, kFull);
  LoadVertex({0.0, 0.0, 0.0}, {0.0, 0.0, -1.0});
  RunChain();
  const double d = std::sqrt(1.0 + 1.5 * 1.5 + 16.0);
  const double a = 1.0 / (0.5 + 0.2 * d + 0.05 * d * d);
  EXPECT_NEAR(vo_liveState.lightAccum.ambientSum[0], 0.15 * a, 1e-5);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(vo_liveState.lightAccum.diffuseSum[k], 0.0f);
  ExpectColorNear(LitColor(), ReferenceColor(scene, material, {0, 0, 0}, {0, 0, -1}), 1e-4);
}

// Shininess 0: any vertex with a diffuse term gets the full specular colour.
TEST_F(LightStageWorld, ShininessZeroGivesFullSpecular) {
  for (VO_VertexStage stage : {VO_LightDirInf, VO_LightDirLocal, VO_LightPosLocal}) {
    RefScene scene;
    scene.localViewer = stage != VO_LightDirInf;
    scene.lights = {stage == VO_LightPosLocal ? Positional() : Directional()};
    LoadScene(scene, {true});
    RefMaterial material = Shiny();
    material.shininess = 0.0;
    LoadMaterial(vo_liveState.currentVertex->front, material);
    BuildChain(scene.localViewer ? VO_LightNormalObjLocal : VO_LightNormalObjInf, {stage},
               kDiffuse, kDiffuseSpecular);
    LoadVertex({0.3, 0.0, 0.0}, Unit({1.0, 0.0, 0.2}));
    RunChain();
    for (int k = 0; k < 3; ++k) {
      EXPECT_FLOAT_EQ(vo_liveState.lightAccum.specularSum[k],
                      vo_liveState.lights[0].specular[k + 1]);
    }
  }
}

// The specular final stage runs for a vertex with a specular term only, once.
TEST_F(LightStageWorld, SpecularFinalStageOnlyForSpecularVertices) {
  RefScene scene;
  scene.lights = {Directional()};
  LoadScene(scene, {true});
  LoadMaterial(vo_liveState.currentVertex->front, Shiny());
  BuildChain(VO_LightNormalObjInf, {VO_LightDirInf}, kDiffuse, kDiffuseSpecular);
  VO_StateBlock& s = vo_liveState;
  const uint32_t final = s.lighting.finalStageIndex;
  LoadVertex({0, 0, 0}, Unit({0.15, 0.25, 1.0}));  // along the half vector
  s.vertexStages[1]();
  s.vertexStages[2]();
  s.vertexStages[3]();
  EXPECT_EQ(s.vertexStages[final], kDiffuseSpecular);
  s.vertexStages[final]();
  EXPECT_EQ(s.vertexStages[final], kDiffuse);
  const float withSpecular = s.currentVertex->chip.color[1];
  // Facing away from the half vector: no specular term, the plain stage stays.
  LoadVertex({0, 0, 0}, Unit({1.0, 0.0, 0.05}));
  s.vertexStages[2]();
  s.vertexStages[3]();
  EXPECT_EQ(s.vertexStages[final], kDiffuse);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(s.lightAccum.specularSum[k], 0.0f);
  EXPECT_GT(withSpecular, s.lighting.baseColor[1]);
}

// Two-sided lighting: the back material negates the normal, so a face turned away from the
// light and the viewer is lit as seen from its own side.
TEST_F(LightStageWorld, BackMaterialLightsTheBackSide) {
  RefScene scene;
  scene.localViewer = true;
  scene.lights = {Positional()};
  LoadScene(scene, {true});
  RefMaterial back = Shiny();
  back.diffuse = {0.2, 0.9, 0.3, 0.5};
  back.specular = {0.3, 0.2, 0.1, 1.0};
  VO_Vertex& v = *vo_liveState.currentVertex;
  LoadMaterial(v.back, back);
  v.back.normalSign = -1.0f;
  v.material = &v.back;
  BuildChain(VO_LightNormalObjLocal, {VO_LightPosLocal}, kDiffuse, kDiffuseSpecular);
  const Vec3 n = Unit({-0.2, -0.3, -1.0});
  LoadVertex({0.1, 0.1, 0.0}, n);
  RunChain();
  const auto lit = LitColor();
  ExpectColorNear(lit, ReferenceColor(scene, back, {0.1, 0.1, 0.0}, Scale(n, -1.0)), kTolerance);
  EXPECT_GT(lit[1], ReferenceColor(scene, back, {0.1, 0.1, 0.0}, n)[1] + 0.1);
}

// A zero normal stays zero after normalisation: the scene colour alone, no NaN.
TEST_F(LightStageWorld, ZeroNormalGivesTheSceneColor) {
  RefScene scene;
  scene.localViewer = true;
  scene.lights = {Attenuated(), Directional()};
  LoadScene(scene, {false, true});
  LoadMaterial(vo_liveState.currentVertex->front, Shiny());
  BuildChain(VO_LightNormalObjNormLocal, {VO_LightPosAttenLocal, VO_LightDirLocal},
             kAmbientDiffuse, kFull);
  LoadVertex({0.2, 0.2, 0.2}, {0, 0, 0});
  RunChain();
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(vo_liveState.lightAccum.diffuseSum[k], 0.0f);
    EXPECT_EQ(vo_liveState.lightAccum.specularSum[k], 0.0f);
    EXPECT_FALSE(std::isnan(vo_liveState.currentVertex->chip.color[k + 1]));
  }
}

// Specular lookups fill the face's power table on first use and leave the other face's.
TEST_F(LightStageWorld, SpecularLookupsFillTheFacePowerTable) {
  RefScene scene;
  scene.lights = {Directional()};
  LoadScene(scene, {true});
  LoadMaterial(vo_liveState.currentVertex->front, Shiny());
  BuildChain(VO_LightNormalObjInf, {VO_LightDirInf}, kDiffuse, kDiffuseSpecular);
  LoadVertex({0, 0, 0}, Unit({0.15, 0.25, 1.0}));
  RunChain();
  const auto filled = [](const float* table) {
    return std::count_if(table, table + VO_POWER_TABLE_ENTRIES,
                         [](float e) { return e != VO_POWER_NOT_COMPUTED; });
  };
  EXPECT_GE(filled(vo_liveState.powerTableFront), 1);
  EXPECT_EQ(filled(vo_liveState.powerTableBack), 0);
}

// A NaN normal from the application passes every threshold test unnoticed; its specular
// lookup must stay inside the power table.
TEST_F(LightStageWorld, NanNormalStaysInsideThePowerTable) {
  RefScene scene;
  scene.lights = {Directional()};
  LoadScene(scene, {true});
  LoadMaterial(vo_liveState.currentVertex->front, Shiny());
  BuildChain(VO_LightNormalObjLocal, {VO_LightDirLocal}, kDiffuse, kDiffuseSpecular);
  const double nan = std::nan("");
  LoadVertex({0, 0, 0}, {nan, 0.0, 1.0});
  RunChain();
  EXPECT_TRUE(std::all_of(vo_liveState.powerTableBack,
                          vo_liveState.powerTableBack + VO_POWER_TABLE_ENTRIES,
                          [](float e) { return e == VO_POWER_NOT_COMPUTED; }));
}

// ---- Colour-index lighting -----------------------------------------------------------------

class ColorIndexStages : public LightStageWorld {
 protected:
  void SetUp() override {
    LightStageWorld::SetUp();
    vo_liveState.stateFlags |= VO_SF_COLOR_INDEX;
    VO_MaterialBlock& m = vo_liveState.currentVertex->front;
    m.colorIndexes[0] = 10.0f;
    m.colorIndexes[1] = 20.0f;
    m.colorIndexes[2] = 30.0f;
  }

  static float FinalIndex(float diffuse, float specular) {
    VO_StateBlock& s = vo_liveState;
    s.lightAccum.diffuseSum[0] = diffuse;
    s.lightAccum.specularSum[0] = specular;
    s.vertexStages[5] = VO_LightFinalFull;
    s.lighting.finalStageIndex = 5;
    VO_LightFinalFull();
    EXPECT_EQ(s.vertexStages[5], VO_LightFinalFull) << "the final position stays";
    return s.currentVertex->chip.color[1];
  }
};

TEST_F(ColorIndexStages, IndexBetweenAmbientAndSpecular) {
  const struct {
    float diffuse, specular, index, clampedSpecular;
  } cases[] = {
      {0.5f, 0.25f, 18.75f, 0.25f},  // 10 + 0.75 x 0.5 x 10 + 0.25 x 20
      {0.0f, 0.0f, 10.0f, 0.0f},     // no light: the ambient index
      {0.5f, 7.0f, 30.0f, 1.0f},     // a large specular sum is taken as 1
      {5.0f, 0.0f, 30.0f, 0.0f},     // never beyond the specular index
  };
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(FinalIndex(c.diffuse, c.specular), c.index);
    EXPECT_EQ(vo_liveState.lightAccum.specularSum[0], c.clampedSpecular);
  }
}

// The whole chain in colour-index mode: luminances of the light, indexes of the material.
TEST_F(ColorIndexStages, ChainLightsByLuminance) {
  RefScene scene;
  RefLight l = Directional();
  l.position = {0.0, 0.0, 1.0, 0.0};
  scene.lights = {l};
  LoadScene(scene, {true});
  VO_MaterialBlock& m = vo_liveState.currentVertex->front;
  m.shininess = 8.0f;
  m.specularThreshold = VO_SpecularThreshold(8.0f);
  BuildChain(VO_LightNormalObjInf, {VO_LightDirInf}, kFull, kFull);
  const Vec3 n = Unit({0.0, 0.6, 1.0});
  LoadVertex({0, 0, 0}, n);
  RunChain();
  const double nl = n[2];
  const double nh = Dot(n, Unit({0.0, 0.0, 2.0}));
  const double d = (0.30 * 0.8 + 0.59 * 0.7 + 0.11 * 0.6) * nl;
  const double sp = std::min(1.0, (0.30 * 0.6 + 0.59 * 0.6 + 0.11 * 0.5) * std::pow(nh, 8.0));
  const double ci = 10.0 + (1.0 - sp) * d * 10.0 + sp * 20.0;
  EXPECT_NEAR(vo_liveState.currentVertex->chip.color[1], ci, 0.05);
  EXPECT_EQ(vo_liveState.lighting.baseColor[1], 10.0f);
}

}  // namespace
