// The lighting chain: the stage list chosen at validation for each lighting set-up, the
// lighting-space vectors of the lights, the prologue life cycle of the count word, the chain
// run over a vertex against the double-precision GL lighting equation, and the numeric
// routines (specular threshold, powers, the lazily filled power table).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "geometry/fused_lighting.h"
#include "geometry/light_stages.h"
#include "geometry/lighting.h"
#include "light_stages_fixture.h"
#include "lighting_reference.h"
#include "state_block.h"

namespace {

using lighting_test::Dot;
using lighting_test::Modelview;
using lighting_test::RefLight;
using lighting_test::RefMaterial;
using lighting_test::RefScene;
using lighting_test::Unit;
using lighting_test::Vec3;

// A light as glLight leaves it: the GL values in eye space, nothing derived.
void StoreLight(uint32_t i, const RefLight& l) {
  // Writes the record directly, without glLight, so the position and spot direction are taken as
  // eye-space values and no modelview is applied. Luminances, light vectors and the spot factor
  // are not touched here.
  VO_Light& light = vo_liveState.lights[i];
  light.enabled = 1;
  lighting_test::PutArgb(light.ambient, l.ambient);
  lighting_test::PutArgb(light.diffuse, l.diffuse);
  lighting_test::PutArgb(light.specular, l.specular);
  for (int j = 0; j < 4; ++j) light.position[j] = static_cast<float>(l.position[j]);
  lighting_test::Put(light.spotDirection, l.spotDirection);
  light.spotExponent = static_cast<float>(l.spotExponent);
  light.spotCutoff = static_cast<float>(l.spotCutoff);
  // Taken in double precision and then rounded. A cutoff of 180 gives -1, the same value a default
  // light holds.
  light.spotCosCutoff =
      static_cast<float>(std::cos(l.spotCutoff * 3.14159265358979323846 / 180.0));
  lighting_test::Put(light.attenuation, l.attenuation);
}

RefLight Directional(const Vec3& towards) {
  RefLight l;
  // A w of zero makes the light directional: the vector points from the surface towards the light.
  l.position = {towards[0], towards[1], towards[2], 0.0};
  return l;
}

RefLight Positional(const Vec3& at) {
  RefLight l;
  // A w of one makes the light positional, so its direction and distance differ from vertex to
  // vertex.
  l.position = {at[0], at[1], at[2], 1.0};
  return l;
}

RefLight Attenuated(RefLight l) {
  // Constant, linear and quadratic factors in that order. At distance 2 the divisor is 0.5 + 0.4 +
  // 0.2 = 1.1.
  l.attenuation = {0.5, 0.2, 0.05};
  return l;
}

RefLight Spot(RefLight l) {
  // The axis points down -z, towards the origin for a light on the +z side, with a cone of 60
  // degrees on each side of it.
  l.spotDirection = {0.0, 0.0, -1.0};
  l.spotCutoff = 60.0;
  l.spotExponent = 2.0;
  return l;
}

RefLight Dark(RefLight l) {  // ambient only
  // With neither attenuation nor a positional spot, such a light adds the same amount at every
  // vertex, so it can be folded into the scene colour and needs no stage of its own.
  l.diffuse = l.specular = {0, 0, 0};
  l.ambient = {0.25, 0.5, 0.125};
  return l;
}

RefLight NoAmbient(RefLight l) {
  l.ambient = {0, 0, 0};
  return l;
}

RefLight WithAmbient(RefLight l) {
  l.ambient = {0.1, 0.2, 0.3};
  return l;
}

// Base of the chain tests. Each test fills in the lights and the state, calls Validate, and then
// looks at the chosen stages or runs them.
class ChainWorld : public lighting_test::LightStageWorld {
 protected:
  void SetUp() override {
    LightStageWorld::SetUp();
    // Every light starts disabled, so only the lights a test stores take part.
    for (VO_Light& light : vo_liveState.lights) light.enabled = 0;
  }

  // The set-up at validation.
  static void Validate() {
    // The light vectors are derived first and the stage list is built after them. Lights,
    // modelview scale and state flags must be set before this call, since both steps read them.
    VO_SetupLightVectors();
    VO_BuildVertexStages();
  }

  static std::vector<VO_VertexStage> Stages() {
    const VO_StateBlock& s = vo_liveState;
    // After the first vertex the count word also carries the skip marker, so the mask takes out
    // the plain number of stages.
    return {s.vertexStages, s.vertexStages + (s.vertexStageCount & VO_STAGE_COUNT_MASK)};
  }
};

// ---- The stage list chosen at validation -------------------------------------------------

struct ChoiceCase {
  const char* name;
  // A value other than zero selects object-space lighting and gives the length scale of the
  // modelview, which decides whether normals must be rescaled.
  float modelviewScale;  // 0: eye space
  uint32_t stateFlags;   // besides lighting: GL_NORMALIZE, colour index
  bool localViewer;
  std::vector<RefLight> lights;
  // The final stage the list starts out with is the last element here; the one for specular
  // lighting is kept beside the list and given in the next field.
  std::vector<VO_VertexStage> stages;  // after the prologue and the scene colour
  VO_VertexStage specularFinal;
};

// Without this overload GoogleTest would print the parameter of a failed case as raw bytes.
void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class StageChoiceTest : public ChainWorld, public ::testing::WithParamInterface<ChoiceCase> {};

// Set-ups that no fused routine replaces keep the plain chain: prologue, scene colour, the
// normal stage, one stage per light that needs one, the final stage.
TEST_P(StageChoiceTest, ThePlainChainHasOneStagePerCase) {
  const ChoiceCase& c = GetParam();
  VO_StateBlock& s = vo_liveState;
  s.modelviewScale = c.modelviewScale;
  s.stateFlags |= c.stateFlags;
  s.lighting.localViewer = c.localViewer ? 1 : 0;
  for (uint32_t i = 0; i < c.lights.size(); ++i) StoreLight(i, c.lights[i]);
  Validate();
  // These two stages begin every unfused chain, so the table lists only what comes after them.
  std::vector<VO_VertexStage> want = {VO_EndStagePrologue, VO_LightSceneColor};
  want.insert(want.end(), c.stages.begin(), c.stages.end());
  EXPECT_EQ(Stages(), want);
  EXPECT_EQ(s.lighting.fused, 0u);
  // The final stage is the last in the list, and its position is recorded so that it can be found
  // without walking the chain.
  EXPECT_EQ(s.lighting.finalStageIndex, want.size() - 1);
  EXPECT_EQ(s.lighting.specularFinalStage, c.specularFinal);
  // Validation leaves the lighting constants marked as stale, for the first vertex to work out,
  // and leaves the fused flag clear.
  EXPECT_EQ(s.stateFlags & (VO_SF_LIGHT_STALE | VO_SF_LIGHT_FUSED), VO_SF_LIGHT_STALE);
}

// Distance and ambient colour both count for this light, so it needs the general attenuated stage.
// It keeps the list unfused while the cases vary the normal stage.
const RefLight kAttenuated = WithAmbient(Attenuated(Positional({1, 2, 3})));
constexpr uint32_t kNormalize = VO_SF_NORMALIZE;
constexpr uint32_t kIndex = VO_SF_COLOR_INDEX;

INSTANTIATE_TEST_SUITE_P(
    Choices, StageChoiceTest,
    ::testing::Values(
        // The normal stage, with one attenuated light that keeps the chain unfused.
        ChoiceCase{"EyeNormalizeLocal", 0, kNormalize, true, {kAttenuated},
                   {VO_LightNormalEyeNormLocal, VO_LightPosAttenLocal, VO_LightFinalAmbientDiffuse},
                   VO_LightFinalFull},
        ChoiceCase{"EyeNormalizeInfinite", 0, kNormalize, false, {kAttenuated},
                   {VO_LightNormalEyeNormInf, VO_LightPosAttenInf, VO_LightFinalAmbientDiffuse},
                   VO_LightFinalFull},
        ChoiceCase{"EyeLocal", 0, 0, true, {kAttenuated},
                   {VO_LightNormalEyeLocal, VO_LightPosAttenLocal, VO_LightFinalAmbientDiffuse},
                   VO_LightFinalFull},
        ChoiceCase{"EyeInfinite", 0, 0, false, {kAttenuated},
                   {VO_LightNormalEyeInf, VO_LightPosAttenInf, VO_LightFinalAmbientDiffuse},
                   VO_LightFinalFull},
        ChoiceCase{"ObjectNormalize", 2.0f, kNormalize, false, {kAttenuated},
                   {VO_LightNormalObjNormInf, VO_LightPosAttenInf, VO_LightFinalAmbientDiffuse},
                   VO_LightFinalFull},
        ChoiceCase{"ObjectNormalizeLocal", 0.995f, kNormalize, true, {kAttenuated},
                   {VO_LightNormalObjNormLocal, VO_LightPosAttenLocal,
                    VO_LightFinalAmbientDiffuse},
                   VO_LightFinalFull},
        ChoiceCase{"ObjectUnitScale", 0.995f, 0, false, {kAttenuated},
                   {VO_LightNormalObjInf, VO_LightPosAttenInf, VO_LightFinalAmbientDiffuse},
                   VO_LightFinalFull},
        ChoiceCase{"ObjectUnitScaleLocal", 1.0f, 0, true, {kAttenuated},
                   {VO_LightNormalObjLocal, VO_LightPosAttenLocal, VO_LightFinalAmbientDiffuse},
                   VO_LightFinalFull},
        ChoiceCase{"FloatNearestLowBoundIsUnit", 0.99f, 0, false, {kAttenuated},
                   {VO_LightNormalObjInf, VO_LightPosAttenInf, VO_LightFinalAmbientDiffuse},
                   VO_LightFinalFull},
        ChoiceCase{"FloatNearestHighBoundIsUnit", 1.01f, 0, false, {kAttenuated},
                   {VO_LightNormalObjInf, VO_LightPosAttenInf, VO_LightFinalAmbientDiffuse},
                   VO_LightFinalFull},
        ChoiceCase{"ScaleBelowRescales", 0.98f, 0, false, {kAttenuated},
                   {VO_LightNormalObjRescaleInf, VO_LightPosAttenInf,
                    VO_LightFinalAmbientDiffuse},
                   VO_LightFinalFull},
        ChoiceCase{"ScaleAboveRescalesLocal", 1.02f, 0, true, {kAttenuated},
                   {VO_LightNormalObjRescaleLocal, VO_LightPosAttenLocal,
                    VO_LightFinalAmbientDiffuse},
                   VO_LightFinalFull},
        // The per-light stages (eye space: never fused).
        ChoiceCase{"DirectionalInfinite", 0, 0, false, {Directional({0, 1, 1})},
                   {VO_LightNormalEyeInf, VO_LightDirInf, VO_LightFinalDiffuse},
                   VO_LightFinalDiffuseSpecular},
        ChoiceCase{"DirectionalLocal", 0, 0, true, {Directional({0, 1, 1})},
                   {VO_LightNormalEyeLocal, VO_LightDirLocal, VO_LightFinalDiffuse},
                   VO_LightFinalDiffuseSpecular},
        ChoiceCase{"Positional", 0, 0, false, {Positional({1, 0, 1})},
                   {VO_LightNormalEyeInf, VO_LightPosInf, VO_LightFinalDiffuse},
                   VO_LightFinalDiffuseSpecular},
        ChoiceCase{"PositionalSpotEvenWhenDark", 0, 0, true, {Dark(Spot(Positional({1, 0, 1})))},
                   {VO_LightNormalEyeLocal, VO_LightPosSpotLocal, VO_LightFinalAmbientDiffuse},
                   VO_LightFinalFull},
        ChoiceCase{"AttenuatedSpotNoAmbient", 0, 0, false,
                   {NoAmbient(Spot(Attenuated(Positional({1, 0, 1}))))},
                   {VO_LightNormalEyeInf, VO_LightPosAttenSpotNoAmbInf, VO_LightFinalDiffuse},
                   VO_LightFinalDiffuseSpecular},
        ChoiceCase{"AttenuatedSpotAmbientOnly", 0, 0, true,
                   {Dark(Spot(Attenuated(Positional({1, 0, 1}))))},
                   {VO_LightNormalEyeLocal, VO_LightPosAttenSpotAmbient,
                    VO_LightFinalAmbientDiffuse},
                   VO_LightFinalFull},
        ChoiceCase{"AttenuatedSpot", 0, 0, true,
                   {WithAmbient(Spot(Attenuated(Positional({1, 0, 1}))))},
                   {VO_LightNormalEyeLocal, VO_LightPosAttenSpotLocal,
                    VO_LightFinalAmbientDiffuse},
                   VO_LightFinalFull},
        ChoiceCase{"AttenuatedNoAmbient", 0, 0, true,
                   {NoAmbient(Attenuated(Positional({1, 0, 1})))},
                   {VO_LightNormalEyeLocal, VO_LightPosAttenNoAmbLocal, VO_LightFinalDiffuse},
                   VO_LightFinalDiffuseSpecular},
        ChoiceCase{"AttenuatedAmbientOnly", 0, 0, false,
                   {Dark(Attenuated(Positional({1, 0, 1})))},
                   {VO_LightNormalEyeInf, VO_LightPosAttenAmbient, VO_LightFinalAmbientDiffuse},
                   VO_LightFinalFull},
        // Colour-index lighting has one final stage and is never fused.
        ChoiceCase{"ColorIndexWithoutLights", 1.0f, kIndex, false, {},
                   {VO_LightNormalObjInf, VO_LightFinalFull}, VO_LightFinalFull},
        ChoiceCase{"ColorIndexDirectional", 1.0f, kIndex, false, {Directional({0, 0, 1})},
                   {VO_LightNormalObjInf, VO_LightDirInf, VO_LightFinalFull},
                   VO_LightFinalFull}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChainWorld, LightsOnlyThroughTheirStagesFormTheChainInAscendingOrder) {
  VO_StateBlock& s = vo_liveState;
  s.modelviewScale = 0.0f;
  // The numbers leave gaps: lights 1 and 6 stay disabled and light 4 is folded, so the links have
  // to step over both kinds.
  const uint32_t lit[] = {0, 2, 3, 5, 7};
  for (uint32_t i : lit) StoreLight(i, Positional({1, 1, static_cast<double>(i)}));
  StoreLight(4, Dark(Positional({1, 0, 0})));  // enabled, but folded: no stage
  Validate();
  // Three stages come first, the prologue, the scene colour and the normal stage, then five lights
  // and the final stage, nine in all.
  ASSERT_EQ(s.vertexStageCount, 3u + 5u + 1u);
  EXPECT_EQ(s.lighting.firstLight, 0u);
  EXPECT_EQ(s.lights[0].link, 2u);
  EXPECT_EQ(s.lights[2].link, 3u);
  EXPECT_EQ(s.lights[3].link, 5u);  // the folded light 4 is passed over
  EXPECT_EQ(s.lights[5].link, 7u);
  // The last light with a stage carries the end marker, and so does the folded light, which is not
  // on the list at all.
  EXPECT_EQ(s.lights[7].link, VO_LIGHT_LIST_END);
  EXPECT_EQ(s.lights[4].link, VO_LIGHT_LIST_END);
  // The folded light's ambient goes into the scene colour.
  EXPECT_FLOAT_EQ(s.lighting.foldedAmbient[0], 0.25f);
  // The folded sum holds red, green and blue from index 0, unlike the light colours, which begin
  // with alpha.
  EXPECT_FLOAT_EQ(s.lighting.foldedAmbient[1], 0.5f);
  EXPECT_FLOAT_EQ(s.lighting.foldedAmbient[2], 0.125f);
}

TEST_F(ChainWorld, EightLightsWithStagesFillAllTwelvePositions) {
  VO_StateBlock& s = vo_liveState;
  s.modelviewScale = 0.0f;
  // Each light is attenuated and therefore cannot be folded. None is given an ambient colour,
  // which is why the variant without ambient is expected.
  for (uint32_t i = 0; i < VO_LIGHTS; ++i) StoreLight(i, Attenuated(Positional({0, 0, 1.0 + i})));
  Validate();
  // 3 + 8 + 1 = 12 fills the stage array exactly, so an extra stage for any set-up would write
  // past its end.
  EXPECT_EQ(s.vertexStageCount, VO_VERTEX_STAGES);
  // The lights take positions 3 to 10, after the prologue, the scene colour and the normal stage.
  for (uint32_t p = 3; p < 11; ++p) EXPECT_EQ(s.vertexStages[p], VO_LightPosAttenNoAmbInf) << p;
  EXPECT_EQ(s.vertexStages[11], VO_LightFinalDiffuse);
}

TEST_F(ChainWorld, LightingWithoutLightsIsTheFusedSceneColour) {
  VO_StateBlock& s = vo_liveState;
  s.modelviewScale = 0.0f;
  Validate();
  // With no light to run there is no need for a normal stage; the fused routine takes the third
  // position and ends the chain.
  const std::vector<VO_VertexStage> want = {VO_EndStagePrologue, VO_LightSceneColorSingle,
                                            VO_LightFusedBaseColor};
  EXPECT_EQ(Stages(), want);
  EXPECT_EQ(s.lighting.fused, 1u);
  // With no light in the chain the head of the list is the end marker itself.
  EXPECT_EQ(s.lighting.firstLight, VO_LIGHT_LIST_END);
  // The fused flag waits for the first vertex's prologue.
  EXPECT_EQ(s.stateFlags & VO_SF_LIGHT_FUSED, 0u);
}

TEST_F(ChainWorld, InfiniteViewerDirectionalLightsGetTheirHalfVector) {
  VO_StateBlock& s = vo_liveState;
  s.modelviewScale = 0.0f;
  StoreLight(0, Directional({0, 3, 4}));
  StoreLight(1, Directional({0, 0, -1}));  // opposite the viewer: the sum has no length
  Validate();
  // The light direction (0, 3, 4) becomes (0, 0.6, 0.8), and adding the viewer direction (0, 0, 1)
  // gives (0, 0.6, 1.8), which is then brought to unit length.
  const Vec3 half = Unit({0.0, 0.6, 1.8});
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(s.lights[0].halfVector[k], half[k], 1e-6);
  // Dividing a zero sum by its length would give NaN and spread it into the colour, so the half
  // vector must be exactly zero.
  for (int k = 0; k < 3; ++k) EXPECT_EQ(s.lights[1].halfVector[k], 0.0f);
}

struct SpotCase {
  const char* name;
  // In degrees, measured from the axis to the edge of the cone; 180 means that the light has no
  // cone.
  double cutoff;
  Vec3 axis;  // spot direction in eye space; the light shines from +z
  float spotFactor;
  // The return value of VO_ComputeDirectionalSpotFactor: 1 inside the cone, 0 outside it.
  uint32_t result;
};

void PrintTo(const SpotCase& c, std::ostream* os) { *os << c.name; }

class DirectionalSpotTest : public ChainWorld, public ::testing::WithParamInterface<SpotCase> {};

// A directional light's spot factor is constant; outside the cone its ambient counts for
// nothing.
TEST_P(DirectionalSpotTest, TheSpotFactorScalesTheFoldedAmbient) {
  const SpotCase& c = GetParam();
  VO_StateBlock& s = vo_liveState;
  s.modelviewScale = 0.0f;
  // A light with ambient only is folded, so the effect of its spot factor can be read straight
  // from the folded sum.
  RefLight l = Dark(Directional({0, 0, 1}));
  l.spotCutoff = c.cutoff;
  l.spotDirection = c.axis;
  l.spotExponent = 3.0;
  StoreLight(0, l);
  Validate();
  EXPECT_NEAR(s.lights[0].spotFactor, c.spotFactor, 1e-6);
  // The green ambient is 0.5. Inside the 60 degree cone it is scaled to 0.5 * 0.35355 = 0.17678,
  // and outside a cone to zero.
  EXPECT_NEAR(s.lighting.foldedAmbient[1], 0.5f * c.spotFactor, 1e-6);
  // The function works on a cone, so it is called only where there is one; the factor of 1 for a
  // cutoff of 180 comes from validation.
  if (c.cutoff != 180.0) {
    EXPECT_EQ(VO_ComputeDirectionalSpotFactor(0), c.result);
  }
}

// The axis (0, 1, -1) lies 45 degrees off the light and is not of unit length. The same angle is
// inside a cutoff of 60 and outside one of 30, and a factor of 0.35355 comes out only if the axis
// has been normalised.
INSTANTIATE_TEST_SUITE_P(
    Cones, DirectionalSpotTest,
    ::testing::Values(SpotCase{"NoSpot", 180.0, {0, 0, -1}, 1.0f, 1},
                      SpotCase{"OnTheAxis", 30.0, {0, 0, -1}, 1.0f, 1},
                      // cos 45 degrees, cubed
                      SpotCase{"InsideTheCone", 60.0, {0, 1, -1}, 0.35355339f, 1},
                      SpotCase{"OutsideTheCone", 30.0, {0, 1, -1}, 0.0f, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Light vectors at validation -----------------------------------------------------------

TEST_F(ChainWorld, EyeSpaceTakesTheStoredVectorsNormalised) {
  VO_StateBlock& s = vo_liveState;
  // With unequal scales along the axes, lengths and angles are not kept in object space, so the
  // lighting has to be done in eye space.
  UseModelview(Modelview::NONUNIFORM);
  RefLight directional = Directional({0, 3, 4});
  // The length of 2 shows that the spot axis is normalised too.
  directional.spotDirection = {2, 0, 0};
  StoreLight(0, directional);
  // A positional light keeps its place as it is: normalising (1, 2, 3) would move the light.
  StoreLight(1, Positional({1, 2, 3}));
  StoreLight(2, Positional({5, 5, 5}));
  s.lights[2].enabled = 0;
  // The marker value must still be there at the end, which shows that the set-up skips the light.
  s.lights[2].lightVector[0] = 7.0f;  // a disabled light is left alone
  VO_SetupLightVectors();
  const float want0[3] = {0.0f, 0.6f, 0.8f};
  const float want1[3] = {1.0f, 2.0f, 3.0f};
  const float spot0[3] = {1.0f, 0.0f, 0.0f};
  for (int k = 0; k < 3; ++k) {
    EXPECT_FLOAT_EQ(s.lights[0].lightVector[k], want0[k]);
    EXPECT_FLOAT_EQ(s.lights[1].lightVector[k], want1[k]);
    EXPECT_FLOAT_EQ(s.lights[0].spotVector[k], spot0[k]);
    // In eye space the eye is the origin and an infinite viewer looks from +z, whatever the
    // modelview holds.
    EXPECT_FLOAT_EQ(s.lighting.eyePoint[k], 0.0f);
    EXPECT_FLOAT_EQ(s.lighting.viewer[k], k == 2 ? 1.0f : 0.0f);
  }
  EXPECT_EQ(s.lights[2].lightVector[0], 7.0f);
}

TEST_F(ChainWorld, ObjectSpaceCarriesLightsAndViewerBackThroughTheModelview) {
  VO_StateBlock& s = vo_liveState;
  // A similarity turns and scales evenly, so angles survive and the lighting can be done in object
  // space.
  UseModelview(Modelview::SIMILARITY);
  RefLight directional = Directional({1, 2, 2});
  directional.spotDirection = {0, 1, -1};
  StoreLight(0, directional);
  StoreLight(1, Positional({1, -2, 0.5}));
  VO_SetupLightVectors();
  // Expected: the eye-space values carried through the exact inverse.
  const Vec3 direction = Unit(lighting_test::Transposed(modelview_, {1, 2, 2}));
  const Vec3 spot = Unit(lighting_test::Transposed(modelview_, {0, 1, -1}));
  // Points also carry the translation and the true scale, so they go through the full inverse. The
  // eye is the image of the eye-space origin under the same inverse.
  const Vec3 point = lighting_test::Point(inverse_, {1, -2, 0.5});
  const Vec3 eye = lighting_test::Point(inverse_, {0, 0, 0});
  // Elements 2, 6 and 10 are the third row of the column-major matrix, which is what the transpose
  // makes of the viewer direction (0, 0, 1).
  const Vec3 viewer = Unit({modelview_[2], modelview_[6], modelview_[10]});
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(s.lights[0].lightVector[k], direction[k], 1e-6);
    EXPECT_NEAR(s.lights[0].spotVector[k], spot[k], 1e-6);
    EXPECT_NEAR(s.lights[1].lightVector[k], point[k], 1e-5);
    EXPECT_NEAR(s.lighting.eyePoint[k], eye[k], 1e-5);
    EXPECT_NEAR(s.lighting.viewer[k], viewer[k], 1e-6);
  }
}

// ---- The chain run over a vertex against the GL lighting equation ----------------------------

struct SceneCase {
  const char* name;
  Modelview modelview;
  bool normalize;
  // The same material is loaded on both faces, so the sign of the normal is what tells the two
  // sides apart.
  bool twoSided;  // the vertex uses its back material with the normal negated
  RefScene scene;
};

void PrintTo(const SceneCase& c, std::ostream* os) { *os << c.name; }

class ChainColorTest : public ChainWorld, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(ChainColorTest, TheLitColourIsTheGlLightingEquation) {
  const SceneCase& c = GetParam();
  VO_StateBlock& s = vo_liveState;
  UseModelview(c.modelview);
  if (c.normalize) s.stateFlags |= VO_SF_NORMALIZE;
  lighting_test::PutArgb(s.lightModelAmbient, c.scene.modelAmbient);
  s.lighting.localViewer = c.scene.localViewer ? 1 : 0;
  for (uint32_t i = 0; i < c.scene.lights.size(); ++i) StoreLight(i, c.scene.lights[i]);
  // One material serves both the chain and the reference equation, so a difference in colour comes
  // from the calculation and not from the input.
  RefMaterial material;
  material.ambient = {0.3, 0.2, 0.1, 1.0};
  material.diffuse = {0.6, 0.7, 0.8, 0.75};
  material.specular = {0.5, 0.4, 0.3, 1.0};
  material.emission = {0.05, 0.1, 0.0, 1.0};
  material.shininess = 12.0;
  VO_Vertex& v = *s.currentVertex;
  lighting_test::LoadMaterial(v.front, material);
  lighting_test::LoadMaterial(v.back, material);
  if (c.twoSided) {
    v.back.normalSign = -1.0f;
    // The stages read the material through this pointer, so the vertex must be switched to its
    // back block as well as the sign being set.
    v.material = &v.back;
  }
  // Comes after the modelview, the flags, the lights and the materials are all in place. It is
  // called once for the whole loop.
  Validate();
  // The first sample goes through the prologue and the samples after it take the shorter path, so
  // both ways into the chain are held to the same equation.
  for (const lighting_test::SampleVertex& sample : lighting_test::kSampleVertices) {
    // GL_NORMALIZE is shown with normals of length 2, which it must undo.
    const Vec3 normal = c.normalize ? lighting_test::Scale(sample.n, 2.0) : sample.n;
    LoadVertex(sample.p, normal);
    VO_RunVertexStages();
    // The reference works in eye space throughout, even where the chain works in object space.
    // Normalising comes after the transform, as GL_NORMALIZE requires, and the sign of the back
    // face is applied last.
    Vec3 eyeNormal = EyeNormal(normal);
    if (c.normalize) eyeNormal = Unit(eyeNormal);
    if (c.twoSided) eyeNormal = lighting_test::Scale(eyeNormal, -1.0);
    const auto want =
        lighting_test::ReferenceColor(c.scene, material, EyePosition(sample.p), eyeNormal);
    // The tolerance is about 1/255, one step of an eight-bit colour component.
    lighting_test::ExpectColorNear(LitColor(), want, 4e-3);
  }
}

RefScene SceneOf(std::vector<RefLight> lights, bool localViewer) {
  RefScene scene;
  // The list is taken by value and moved into the scene, so a shared list such as kMixed is left
  // whole for the next case.
  scene.lights = std::move(lights);
  scene.localViewer = localViewer;
  return scene;
}

RefLight Coloured(RefLight l) {
  // Ambient and diffuse differ in each channel, so a swapped channel changes the result.
  l.ambient = {0.1, 0.05, 0.2};
  l.diffuse = {0.9, 0.6, 0.4};
  l.specular = {0.7, 0.7, 0.5};
  return l;
}

// One light of each kind: directional, attenuated positional, and positional with a cone. Scenes
// built from it run several different light stages one after another on the same sums.
const std::vector<RefLight> kMixed = {
    Coloured(Directional({0.3, 0.5, 1.0})),
    Coloured(Attenuated(Positional({1.5, 1.0, 2.0}))),
    Coloured(Spot(Positional({0.0, 0.0, 3.0}))),
};

INSTANTIATE_TEST_SUITE_P(
    Scenes, ChainColorTest,
    ::testing::Values(
        SceneCase{"NoLights", Modelview::IDENTITY, false, false, SceneOf({}, false)},
        SceneCase{"OneDirectionalObjectSpace", Modelview::IDENTITY, false, false,
                  SceneOf({Coloured(Directional({0.3, 0.5, 1.0}))}, false)},
        SceneCase{"MixedInfiniteViewer", Modelview::IDENTITY, false, false,
                  SceneOf(kMixed, false)},
        SceneCase{"MixedLocalViewer", Modelview::IDENTITY, false, false, SceneOf(kMixed, true)},
        SceneCase{"MixedUnderAScaledRotation", Modelview::SIMILARITY, false, false,
                  SceneOf(kMixed, false)},
        SceneCase{"MixedEyeSpaceLocal", Modelview::NONUNIFORM, false, false,
                  SceneOf(kMixed, true)},
        SceneCase{"MixedNormalize", Modelview::SIMILARITY, true, false, SceneOf(kMixed, true)},
        SceneCase{"MixedEyeSpaceNormalize", Modelview::NONUNIFORM, true, false,
                  SceneOf(kMixed, false)},
        SceneCase{"TwoSidedBackFace", Modelview::IDENTITY, false, true, SceneOf(kMixed, false)},
        SceneCase{"TwoSidedEyeSpace", Modelview::NONUNIFORM, false, true, SceneOf(kMixed, true)}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The prologue and the count word --------------------------------------------------------

std::vector<uint32_t> ran;
// A stage is a plain function without arguments, so it cannot be told its place in the list; the
// template parameter gives each position a function of its own that records its number.
template <uint32_t P>
void Mark() {
  ran.push_back(P);
}

// Position 2 consumes the stale bit, as a normal stage does.
void MarkNormal() {
  // If the bit stayed set, the prologue would re-arm the chain at each vertex and the short path
  // would never be taken.
  vo_liveState.stateFlags &= ~VO_SF_LIGHT_STALE;
  ran.push_back(2);
}

class PrologueTest : public ChainWorld {
 protected:
  // A six-stage chain of marking stages behind the real prologue.
  void SetUp() override {
    ChainWorld::SetUp();
    VO_StateBlock& s = vo_liveState;
    // Only the prologue is the real one. The stages behind it do nothing but record their
    // position, so the order and the starting point can be read from the list.
    const VO_VertexStage stages[] = {VO_EndStagePrologue, Mark<1>, MarkNormal, Mark<3>, Mark<4>,
                                     Mark<5>};
    std::copy(std::begin(stages), std::end(stages), s.vertexStages);
    // A count without the skip marker is the armed state: the next vertex runs the list from the
    // start.
    s.vertexStageCount = 6;
    // Both flags are cleared because each of them changes where the next run begins.
    s.stateFlags &= ~(VO_SF_LIGHT_STALE | VO_SF_LIGHT_FUSED);
    ran.clear();
  }
  static std::vector<uint32_t> Run() {
    // Cleared before the run, so the result belongs to one vertex alone.
    ran.clear();
    VO_RunVertexStages();
    return ran;
  }
};

TEST_F(PrologueTest, TheFirstVertexRunsEverythingAndLaterOnesStartAtTheNormalStage) {
  VO_StateBlock& s = vo_liveState;
  const std::vector<uint32_t> whole = {1, 2, 3, 4, 5};
  const std::vector<uint32_t> later = {2, 3, 4, 5};
  EXPECT_EQ(Run(), whole);
  // The six stages lose the prologue and the scene colour, so four remain, starting at position 2,
  // and the marker in the same word says that the count has been shortened.
  EXPECT_EQ(s.vertexStageCount, 4u + VO_STAGES_SKIP_PROLOGUE);
  EXPECT_EQ(Run(), later);
  EXPECT_EQ(Run(), later);
  VO_RearmStagePrologue();
  // The two skipped stages are added back and the marker is gone, so the list is whole again.
  EXPECT_EQ(s.vertexStageCount, 6u);
  EXPECT_NE(s.stateFlags & VO_SF_LIGHT_STALE, 0u);  // left for the normal stage to consume
  EXPECT_EQ(Run(), whole);
  // A stale lighting constant re-arms the chain by itself.
  s.stateFlags |= VO_SF_LIGHT_STALE;
  // The stale bit is enough even though the count word still says to skip. MarkNormal clears the
  // bit during this run, which is why the next run is short again.
  EXPECT_EQ(Run(), whole);
  EXPECT_EQ(Run(), later);
}

TEST_F(PrologueTest, AFusedChainGoesStraightToItsRoutineAfterTheFirstVertex) {
  VO_StateBlock& s = vo_liveState;
  // A fused list is made of the prologue, the scene colour and one routine, so position 2 stands
  // for the fused routine here.
  s.vertexStageCount = 3;
  s.lighting.fused = 1;
  EXPECT_EQ(Run(), (std::vector<uint32_t>{1, 2}));
  // The prologue raises the flag during the first vertex, and later vertices then go directly to
  // position 2.
  EXPECT_NE(s.stateFlags & VO_SF_LIGHT_FUSED, 0u);
  EXPECT_EQ(Run(), std::vector<uint32_t>{2});
  VO_RearmStagePrologue();
  // Re-arming must take the flag down, or the next vertex would still jump past the scene colour.
  EXPECT_EQ(s.stateFlags & VO_SF_LIGHT_FUSED, 0u);
  EXPECT_EQ(Run(), (std::vector<uint32_t>{1, 2}));
}

TEST_F(PrologueTest, CountsOutsideTheListRunNothing) {
  VO_StateBlock& s = vo_liveState;
  // 13 is one more than the list can hold, and the marker alone leaves no stage to run. In the
  // last value, 11 stages starting at position 2 would end at position 13, past the twelve there
  // are, although 11 by itself is a valid count.
  const uint32_t counts[] = {0, 13, 0xFFFF, VO_STAGES_SKIP_PROLOGUE,
                             11 + VO_STAGES_SKIP_PROLOGUE};
  for (uint32_t count : counts) {
    s.vertexStageCount = count;
    EXPECT_TRUE(Run().empty()) << count;
  }
}

// ---- Light defaults and numerics ---------------------------------------------------------------

TEST(LightDefaults, LightZeroIsWhiteAndTheOthersBlack) {
  static VO_StateBlock state;
  // All the lights are set before any is checked, so an initialiser that wrote into a neighbour's
  // record would be noticed.
  for (uint32_t i = 0; i < VO_LIGHTS; ++i) VO_InitLightDefaults(&state, i);
  for (uint32_t i = 0; i < VO_LIGHTS; ++i) {
    const VO_Light& l = state.lights[i];
    const float level = i == 0 ? 1.0f : 0.0f;
    // Starts at 1 because word 0 is alpha, which is 1 for black lights as well and is checked on
    // its own for diffuse.
    for (int k = 1; k < 4; ++k) {
      EXPECT_EQ(l.ambient[k], 0.0f);
      EXPECT_EQ(l.diffuse[k], level);
      EXPECT_EQ(l.specular[k], level);
    }
    EXPECT_EQ(l.diffuse[0], 1.0f);
    // The luminance weights 0.30, 0.59 and 0.11 add up to 1, so white has luminance 1 and black 0.
    EXPECT_FLOAT_EQ(l.diffuseLuminance, level);
    EXPECT_FLOAT_EQ(l.specularLuminance, level);
    EXPECT_EQ(l.position[2], 1.0f);
    EXPECT_EQ(l.position[3], 0.0f);
    EXPECT_EQ(l.spotDirection[2], -1.0f);
    EXPECT_EQ(l.spotCutoff, 180.0f);
    // The cosine of the default cutoff of 180 degrees.
    EXPECT_EQ(l.spotCosCutoff, -1.0f);
    EXPECT_EQ(l.attenuation[0], 1.0f);
    EXPECT_EQ(l.link, VO_LIGHT_LIST_END);
    EXPECT_EQ(l.enabled, 0u);
  }
}

TEST(SpecularThreshold, IsTheShininessRootOfAboutOneIn512) {
  // Compared bit for bit, so even a rounding change in the calculation shows up.
  EXPECT_EQ(std::bit_cast<uint32_t>(VO_SpecularThreshold(1.0f)), 0x3AFFFBCEu);
  // A shininess of zero has no root to take. Anything raised to the power 0 is 1, so no highlight
  // may be skipped.
  EXPECT_EQ(VO_SpecularThreshold(0.0f), 0.0f);
  EXPECT_NEAR(VO_SpecularThreshold(128.0f), 0.965f, 0.001f);
  // Against the root itself, within the logarithm's error.
  EXPECT_NEAR(VO_SpecularThreshold(10.0f), std::pow(1.0 / 512.0, 0.1), 0.02);
  // A tiny shininess gives a threshold that skips nothing, not an undefined conversion.
  EXPECT_LE(VO_SpecularThreshold(1e-6f), 0.0f);
}

TEST(PowerForLighting, MultipliesIntegralExponentsAndCallsPowOtherwise) {
  EXPECT_EQ(VO_PowerForLighting(0.7f, 0.0f), 1.0f);
  // Exact equality, because a fractional exponent is handed to the same library function.
  EXPECT_EQ(VO_PowerForLighting(0.7f, 2.5f), std::pow(0.7f, 2.5f));
  // The exponents sit on both sides of powers of two: 15 has all four low bits set, 16 a single
  // higher bit, and 17 both ends, so repeated squaring is tried with and without extra factors.
  const float exponents[] = {1, 3, 15, 16, 17, 31, 64, 100, 128};
  for (float p : exponents) {
    EXPECT_NEAR(VO_PowerForLighting(0.97f, p), std::pow(0.97, p), 1e-5) << p;
  }
}

class PowerTableTest : public ChainWorld {
 protected:
  VO_MaterialBlock& Front() { return vo_liveState.currentVertex->front; }
  static float* Table() { return vo_liveState.powerTableFront; }
  // Entries start as a marker for not computed, so counting the others tells how many have been
  // worked out so far.
  static int Filled() {
    int n = 0;
    for (float e : vo_liveState.powerTableFront) n += e != VO_POWER_NOT_COMPUTED;
    return n;
  }
};

TEST_F(PowerTableTest, AtOneItInterpolatesPastTheLastEntry) {
  Front().shininess = 10.0f;
  const float result = VO_SpecularPower(1.0f, &Front());
  // One lookup fills just the two entries it interpolates between, here the last two.
  EXPECT_EQ(Filled(), 2);
  EXPECT_EQ(Table()[255], 1.0f);
  const float e254 = Table()[254];
  // The weight 256/255 is a little above one, so the line runs past the last entry and the result
  // exceeds 1 by 1/255 of the gap between the two entries.
  EXPECT_FLOAT_EQ(result, e254 + (1.0f - e254) * 256.0f / 255.0f);
  EXPECT_GT(result, 1.0f);
}

TEST_F(PowerTableTest, AboveOneItIsPowWithoutTheTable) {
  Front().shininess = 10.0f;
  EXPECT_FLOAT_EQ(VO_SpecularPower(1.2f, &Front()), std::pow(1.2f, 10.0f));
  // Above 1 there is no entry to interpolate from, so the power is worked out directly and the
  // table stays empty.
  EXPECT_EQ(Filled(), 0);
}

TEST_F(PowerTableTest, TheTableFollowsThePowerAndRefillsAfterAReset) {
  Front().shininess = 8.0f;
  // The step is 1/16, exact in binary, so the loop reaches 1.0 itself and tries 17 values.
  for (float x = 0.0f; x <= 1.0f; x += 0.0625f) {
    EXPECT_NEAR(VO_SpecularPower(x, &Front()), std::pow(x, 8.0), 0.01) << x;
  }
  const int filled = Filled();
  EXPECT_GT(filled, 0);
  Front().shininess = 2.0f;
  // Entries belong to the shininess they were computed with. A change of shininess must therefore
  // be followed by a reset, or 0.5 would still give about 0.004, its eighth power, instead of
  // 0.25.
  VO_ResetPowerTable(VO_POWER_TABLE_FRONT);
  EXPECT_EQ(Filled(), 0);
  EXPECT_NEAR(VO_SpecularPower(0.5f, &Front()), 0.25, 0.01);
  // The back face keeps a table of its own.
  VO_MaterialBlock& back = vo_liveState.currentVertex->back;
  back.shininess = 4.0f;
  VO_SpecularPower(0.5f, &back);
  // Filled counts the front table alone, so it still shows the two entries of the lookup at 0.5
  // and nothing from the back face.
  EXPECT_EQ(Filled(), 2);
  EXPECT_NE(vo_liveState.powerTableBack[127], VO_POWER_NOT_COMPUTED);
}

// A NaN or negative cosine from a degenerate normal stays inside the table.
TEST_F(PowerTableTest, CosinesOutsideTheTableUseItsFirstEntries) {
  Front().shininess = 4.0f;
  // Converting a NaN or an infinity to an integer index is undefined in C++, so such values must
  // be caught before the conversion.
  const float odd[] = {std::numeric_limits<float>::quiet_NaN(), -0.5f,
                       -std::numeric_limits<float>::infinity()};
  for (float x : odd) VO_SpecularPower(x, &Front());
  // All three values end at the same pair of entries, 0 and 1, so no more than two are computed.
  EXPECT_EQ(Filled(), 2);
  EXPECT_NE(Table()[0], VO_POWER_NOT_COMPUTED);
  EXPECT_NE(Table()[1], VO_POWER_NOT_COMPUTED);
}

TEST(RsqrtApprox, IsCloseToTheReciprocalSquareRoot) {
  // The approximation reads a table, which has to be built before the first call.
  VO_BuildRsqrtTable();
  // The argument grows by a constant factor, so small and large values are sampled equally densely
  // over eight powers of ten.
  for (float x = 1e-4f; x < 1e4f; x *= 1.37f) {
    // Multiplying by the square root turns the difference into a relative error, so one tolerance
    // fits the whole range.
    EXPECT_NEAR(VO_RsqrtApprox(x) * std::sqrt(x), 1.0, 2e-4) << x;
  }
}

}  // namespace
