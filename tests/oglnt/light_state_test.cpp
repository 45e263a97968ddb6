// glLight and glLightModel on a current context: every parameter's stored form, positions and
// directions carried into eye space by the modelview of the call, the range and name checks
// (a refused call changes nothing), and the dirty bits that make the next glBegin rebuild the
// lighting.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "geometry/lighting.h"
#include "hw_setters_fixture.h"
#include "light_state.h"

namespace {

using setters_test::SetterTest;

// NaN compares false with every number, so a range check made only of less-than and greater-than
// tests would let it through. The refused cases below use it to show that it is turned away.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// This is what the integer form (2i + 1) / 2^32 gives for i = 0. It is a power of two and so exact
// in a float, which lets the tests compare it with plain equality.
constexpr float kStep = 1.0f / 4294967296.0f;  // one step of the integer colour form

// The copy keeps the values as they were at the time of the call, and comparing whole vectors
// makes a failure print all the words of the record at once.
std::vector<float> Words(const float* words, size_t count) { return {words, words + count}; }

class LightStateTest : public SetterTest {
 protected:
  static VO_Light& Light(uint32_t i) { return vo_liveState.lights[i]; }
  // Writes the matrix straight into the live state, with no dirty bit set here. It copies as many
  // elements as the list holds, so a list shorter than sixteen would leave the tail of the
  // previous matrix in place.
  static void Modelview(std::initializer_list<float> columnMajor) {
    std::copy(columnMajor.begin(), columnMajor.end(), vo_liveState.modelviewMatrix);
  }
  static void Scale(float x, float y, float z) {
    Modelview({x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, 1});
  }
  // A call that must record `error` (none: GL_NO_ERROR) and leave the live state as it was.
  void ExpectUnchangedBy(const std::function<void()>& call, GLenum error) {
    // Recording an error itself alters the live state, so both error words are put back to
    // GL_NO_ERROR before the comparison. This works only if they were clear when the snapshot was
    // taken.
    const setters_test::Snapshot before = Take();
    call();
    EXPECT_EQ(Error(), error);
    vo_liveState.errorCode = GL_NO_ERROR;
    vo_liveState.callFailed = GL_NO_ERROR;
    ExpectUnchangedSince(before);
  }
};

// ---- Stored values ---------------------------------------------------------------------------

struct StoreCase {
  const char* name;
  GLenum pname;
  std::vector<float> params;
  // Picks out the words of the record that the case is about, including values derived from the
  // parameter such as a luminance or a cosine.
  std::function<std::vector<float>(const VO_Light&)> stored;
  std::vector<float> expected;
  bool marks = true;  // false: the value equals the default, so nothing is marked
};

// Colours are sent as red, green, blue, alpha and kept alpha first: {0.1, 0.2, 0.3, 0.4} becomes
// {0.4, 0.1, 0.2, 0.3}. Cases that set one attenuation factor expect the other two at their
// defaults, from {1, 0, 0}.
std::vector<StoreCase> StoreCases() {
  return {
      {"Ambient", GL_AMBIENT, {0.1f, 0.2f, 0.3f, 0.4f},
       [](const VO_Light& l) { return Words(l.ambient, 4); }, {0.4f, 0.1f, 0.2f, 0.3f}},
      {"DiffuseAndItsLuminance", GL_DIFFUSE, {1.0f, 0.5f, 0.25f, 0.75f},
       [](const VO_Light& l) {
         // The luminance is appended as a fifth word, so one comparison covers it too: 0.30 * 1 +
         // 0.59 * 0.5 + 0.11 * 0.25 = 0.6225.
         std::vector<float> words = Words(l.diffuse, 4);
         words.push_back(l.diffuseLuminance);
         return words;
       },
       {0.75f, 1.0f, 0.5f, 0.25f, 0.30f * 1.0f + 0.59f * 0.5f + 0.11f * 0.25f}},
      {"SpecularAndItsLuminance", GL_SPECULAR, {0.0f, 2.0f, -1.0f, 1.0f},
       [](const VO_Light& l) {
         // The components 2 and -1 are kept without clamping, and the luminance is taken from them
         // as they are: 0.59 * 2 - 0.11 = 1.07.
         std::vector<float> words = Words(l.specular, 4);
         words.push_back(l.specularLuminance);
         return words;
       },
       {1.0f, 0.0f, 2.0f, -1.0f, 0.59f * 2.0f - 0.11f}},
      {"SpotExponent", GL_SPOT_EXPONENT, {128.0f},
       [](const VO_Light& l) { return std::vector<float>{l.spotExponent}; }, {128.0f}},
      {"SpotExponentNegativeZero", GL_SPOT_EXPONENT, {-0.0f},
       [](const VO_Light& l) { return std::vector<float>{l.spotExponent}; }, {0.0f}, false},
      {"SpotCutoffAndItsCosine", GL_SPOT_CUTOFF, {60.0f},
       [](const VO_Light& l) { return std::vector<float>{l.spotCutoff, l.spotCosCutoff}; },
       {60.0f, std::cos(60.0f * 0.017453292f)}},
      {"SpotCutoffNinety", GL_SPOT_CUTOFF, {90.0f},
       [](const VO_Light& l) { return std::vector<float>{l.spotCutoff, l.spotCosCutoff}; },
       {90.0f, std::cos(90.0f * 0.017453292f)}},
      {"ConstantAttenuation", GL_CONSTANT_ATTENUATION, {2.0f},
       [](const VO_Light& l) { return Words(l.attenuation, 3); }, {2.0f, 0.0f, 0.0f}},
      {"LinearAttenuation", GL_LINEAR_ATTENUATION, {0.5f},
       [](const VO_Light& l) { return Words(l.attenuation, 3); }, {1.0f, 0.5f, 0.0f}},
      {"QuadraticAttenuationNegativeZero", GL_QUADRATIC_ATTENUATION, {-0.0f},
       [](const VO_Light& l) { return Words(l.attenuation, 3); }, {1.0f, 0.0f, 0.0f}, false},
  };
}

TEST_F(LightStateTest, EachParameterIsStoredInItsRecordForm) {
  for (const StoreCase& c : StoreCases()) {
    SCOPED_TRACE(c.name);
    // All lights go back to their defaults for each case, because several cases write the same
    // field and the unmarked ones rely on the stored value being the default.
    for (uint32_t i = 0; i < VO_LIGHTS; ++i) VO_InitLightDefaults(&vo_liveState, i);
    Settle();
    VO_Lightfv(GL_LIGHT3, c.pname, c.params.data());
    EXPECT_EQ(Error(), GLenum{GL_NO_ERROR});
    const std::vector<float> stored = c.stored(Light(3));
    // The sizes must agree before the loop, which indexes both vectors with the same counter; an
    // ASSERT stops the test here.
    ASSERT_EQ(stored.size(), c.expected.size());
    for (size_t k = 0; k < stored.size(); ++k) EXPECT_FLOAT_EQ(stored[k], c.expected[k]) << k;
    // The whole flag word is compared, not just the lighting bit, so a call that marked anything
    // else would fail, as would a bit left pending from before the call.
    EXPECT_EQ(vo_liveState.dirtyFlags, c.marks ? VO_DIRTY_LIGHTING : 0u);
    // Light 2 stands next to the light written, so a wrong index or an overlong write is likely to
    // show there. Its default ambient is opaque black, alpha first.
    EXPECT_EQ(Words(Light(2).ambient, 4), (std::vector<float>{1, 0, 0, 0})) << "other lights";
  }
}

// The integer forms: colours (2i + 1) / 2^32, everything else at its value.
TEST_F(LightStateTest, IntegerFormsConvertColoursToTheUnitRangeAndTheRestPlainly) {
  // INT_MAX gives (2^32 - 1) / 2^32, which rounds to 1.0 in a float, and INT_MIN gives -1.0. Zero
  // does not map to zero but to one step above it, and -1 to one step below. The alpha, INT_MIN,
  // comes first in the record.
  const GLint color[4] = {INT_MAX, 0, -1, INT_MIN};
  VO_Lightiv(GL_LIGHT1, GL_DIFFUSE, color);
  EXPECT_EQ(Words(Light(1).diffuse, 4), (std::vector<float>{-1.0f, 1.0f, kStep, -kStep}));
  const GLint position[4] = {3, -4, 5, 1};
  VO_Lightiv(GL_LIGHT1, GL_POSITION, position);
  EXPECT_EQ(Words(Light(1).position, 4), (std::vector<float>{3, -4, 5, 1}));
  // A single-valued name needs just one integer, so the address of a lone variable is enough.
  const GLint cutoff = 45;
  VO_Lightiv(GL_LIGHT1, GL_SPOT_CUTOFF, &cutoff);
  EXPECT_EQ(Light(1).spotCutoff, 45.0f);
  // 129 is one above the largest exponent allowed, so the integer form must apply the same range
  // check as the float form.
  const GLint exponent = 129;
  VO_Lightiv(GL_LIGHT1, GL_SPOT_EXPONENT, &exponent);
  EXPECT_EQ(Error(), GLenum{GL_INVALID_VALUE});
}

// ---- Eye space ------------------------------------------------------------------------------

struct EyeCase {
  const char* name;
  std::vector<float> modelview;  // column-major
  GLenum pname;
  // Four values for a position, three for a spot direction. The expected vector has four words in
  // both cases, with the fourth word of a spot direction stored as zero.
  std::vector<float> params;
  std::vector<float> expected;
};

// The same matrix as the fixture's Scale, returned as a value so that it can stand in the case
// table.
std::vector<float> Diagonal(float x, float y, float z) {
  return {x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, 1};
}

std::vector<EyeCase> EyeCases() {
  // In column-major order the translation sits in elements 12 to 14, here (1, 2, 3).
  const std::vector<float> translate = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
  // The first column is the image of the x axis, (0, 1, 0), so this is a quarter turn from x
  // towards y.
  const std::vector<float> rotateZ90 = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // A point is transformed, its x, y and z are divided by w, and w is kept: {2, 0, 0, 2} moved by
  // (1, 2, 3) is (4, 4, 6) before the division and {2, 2, 3, 2} after it. With w zero, of either
  // sign, the inverse transpose is used, so a scale of 2 in x halves x. A matrix with no inverse
  // gives the zero vector, and an all-zero position becomes (0, 0, 1, 0).
  return {
      {"ZeroPositionLooksStraightOn", Diagonal(2, 3, 4), GL_POSITION, {0, 0, 0, 0}, {0, 0, 1, 0}},
      {"NegativeZeroPosition", translate, GL_POSITION, {-0.0f, 0, -0.0f, -0.0f}, {0, 0, 1, 0}},
      {"TranslatedPoint", translate, GL_POSITION, {0, 0, 0, 1}, {1, 2, 3, 1}},
      {"ScaledWIsKeptAndDividesXYZ", Diagonal(2, 2, 2), GL_POSITION, {0, 0, 0, 2}, {0, 0, 0, 2}},
      {"ScaledPoint", Diagonal(2, 2, 2), GL_POSITION, {1, 0, 0, 2}, {1, 0, 0, 2}},
      {"TranslatedPointWithW", translate, GL_POSITION, {2, 0, 0, 2}, {2, 2, 3, 2}},
      {"DirectionByTheInverseTranspose", Diagonal(2, 1, 1), GL_POSITION, {1, 1, 0, 0},
       {0.5f, 1, 0, 0}},
      {"DirectionIgnoresTranslation", translate, GL_POSITION, {0, 0, 1, -0.0f}, {0, 0, 1, 0}},
      {"RotatedDirection", rotateZ90, GL_POSITION, {1, 0, 0, 0}, {0, 1, 0, 0}},
      {"SingularDirectionIsZero", Diagonal(0, 1, 1), GL_POSITION, {1, 1, 0, 0}, {0, 0, 0, 0}},
      {"SpotDirectionByTheInverseTranspose", Diagonal(2, 1, 1), GL_SPOT_DIRECTION, {1, 1, 0},
       {0.5f, 1, 0, 0}},
      {"SpotDirectionNotNormalised", Diagonal(1, 1, 1), GL_SPOT_DIRECTION, {0, 3, 0},
       {0, 3, 0, 0}},
      {"SingularSpotDirectionIsZero", Diagonal(1, 0, 1), GL_SPOT_DIRECTION, {0, 1, 1},
       {0, 0, 0, 0}},
  };
}

TEST_F(LightStateTest, PositionsAndDirectionsAreCarriedIntoEyeSpaceByTheModelview) {
  for (const EyeCase& c : EyeCases()) {
    SCOPED_TRACE(c.name);
    // The matrix has to be in place before the call, since the transform happens when the
    // parameter is stored.
    std::copy(c.modelview.begin(), c.modelview.end(), vo_liveState.modelviewMatrix);
    VO_Lightfv(GL_LIGHT5, c.pname, c.params.data());
    EXPECT_EQ(Error(), GLenum{GL_NO_ERROR});
    const float* stored = c.pname == GL_POSITION ? Light(5).position : Light(5).spotDirection;
    for (size_t k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(stored[k], c.expected[k]) << k;
  }
}

TEST_F(LightStateTest, TheModelviewOfTheCallCountsNotALaterOne) {
  Scale(2, 2, 2);
  const GLfloat point[4] = {1, 1, 1, 1};
  VO_Lightfv(GL_LIGHT0, GL_POSITION, point);
  // Only the scale of 2 may show in the result. A position transformed late would come out as 5,
  // and one transformed twice as 10.
  Scale(5, 5, 5);
  EXPECT_EQ(Words(Light(0).position, 4), (std::vector<float>{2, 2, 2, 1}));
}

// ---- Refused calls --------------------------------------------------------------------------

struct RefusedCase {
  const char* name;
  GLenum light;
  GLenum pname;
  float value;
  GLenum error;
};

TEST_F(LightStateTest, RefusedCallsRecordTheirErrorAndChangeNothing) {
  const GLenum E = GL_INVALID_ENUM;
  const GLenum V = GL_INVALID_VALUE;
  // The values lie just outside the limits: 90.5 and 180.5 for the cutoff, where 180 is the one
  // value above 90 that is accepted, and 128.5 for the exponent. The negated NaN differs from the
  // other only in its sign bit. The light and parameter names stand one step outside their ranges,
  // and GL_LIGHT0 - 1 would wrap to a huge unsigned index if the base were subtracted without a
  // check.
  const RefusedCase cases[] = {
      {"CutoffAboveNinety", GL_LIGHT0, GL_SPOT_CUTOFF, 90.5f, V},
      {"CutoffNegative", GL_LIGHT0, GL_SPOT_CUTOFF, -1.0f, V},
      {"CutoffNaN", GL_LIGHT0, GL_SPOT_CUTOFF, kNaN, V},
      {"CutoffNegativeNaN", GL_LIGHT0, GL_SPOT_CUTOFF, -kNaN, V},
      {"CutoffAboveOneEighty", GL_LIGHT0, GL_SPOT_CUTOFF, 180.5f, V},
      {"ExponentAbove128", GL_LIGHT1, GL_SPOT_EXPONENT, 128.5f, V},
      {"ExponentNegative", GL_LIGHT1, GL_SPOT_EXPONENT, -0.5f, V},
      {"ExponentNaN", GL_LIGHT1, GL_SPOT_EXPONENT, kNaN, V},
      {"ConstantAttenuationNegative", GL_LIGHT2, GL_CONSTANT_ATTENUATION, -1.0f, V},
      {"QuadraticAttenuationMinusInfinity", GL_LIGHT2, GL_QUADRATIC_ATTENUATION,
       -std::numeric_limits<float>::infinity(), V},
      {"LightBelowZero", GL_LIGHT0 - 1, GL_SPOT_EXPONENT, 1.0f, E},
      {"LightEight", GL_LIGHT0 + 8, GL_SPOT_EXPONENT, 1.0f, E},
      {"NameBelowAmbient", GL_LIGHT0, GL_AMBIENT - 1, 1.0f, E},
      {"NameAfterQuadratic", GL_LIGHT0, GL_QUADRATIC_ATTENUATION + 1, 1.0f, E},
      {"MaterialName", GL_LIGHT0, GL_EMISSION, 1.0f, E},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Four copies of the value, so that the array is long enough for whichever parameter name is
    // passed.
    const GLfloat params[4] = {c.value, c.value, c.value, c.value};
    ExpectUnchangedBy([&] { VO_Lightfv(c.light, c.pname, params); }, c.error);
  }
}

TEST_F(LightStateTest, BetweenBeginAndEndEveryLightCallIsRefused) {
  const GLfloat params[4] = {0.5f, 0.5f, 0.5f, 0.5f};
  const GLint ints[4] = {1, 1, 1, 1};
  const std::function<void()> calls[] = {
      [&] { VO_Lightfv(GL_LIGHT0, GL_DIFFUSE, params); },
      [&] { VO_Lightiv(GL_LIGHT0, GL_POSITION, ints); },
      [&] { VO_Lightf(GL_LIGHT0, GL_SPOT_EXPONENT, 3.0f); },
      [&] { VO_LightModelfv(GL_LIGHT_MODEL_AMBIENT, params); },
      [&] { VO_LightModelf(GL_LIGHT_MODEL_TWO_SIDE, 1.0f); },
  };
  // Begin is entered before the first snapshot, so its own changes to the live state are part of
  // both sides of each comparison.
  EnterBegin();
  for (const auto& call : calls) ExpectUnchangedBy(call, GL_INVALID_OPERATION);
  LeaveBegin();
}

// The integer form reads no value for a name it does not know.
TEST_F(LightStateTest, TheIntegerFormOfAnUnknownNameReadsNothing) {
  // GL_SHININESS belongs to materials, not lights. The null pointer makes a read of the values
  // crash the test instead of passing unnoticed.
  ExpectUnchangedBy([] { VO_Lightiv(GL_LIGHT0, GL_SHININESS, nullptr); }, GL_INVALID_ENUM);
}

// ---- Spot cutoff of 180 and the equal-value return ----------------------------------------

TEST_F(LightStateTest, CutoffOf180TurnsTheSpotOffAndKeepsTheLastCosine) {
  const GLfloat cutoff = 30.0f, none = 180.0f;
  VO_Lightfv(GL_LIGHT4, GL_SPOT_CUTOFF, &cutoff);
  // The cosine of 30 degrees, about 0.866. The cosine of 180 degrees would be -1, so the exact
  // comparison at the end shows that the second call did not write this field.
  const float cosine = Light(4).spotCosCutoff;
  EXPECT_FLOAT_EQ(cosine, std::cos(30.0f * 0.017453292f));
  VO_Lightfv(GL_LIGHT4, GL_SPOT_CUTOFF, &none);
  EXPECT_EQ(Error(), GLenum{GL_NO_ERROR});
  EXPECT_EQ(Light(4).spotCutoff, 180.0f);
  EXPECT_EQ(Light(4).spotCosCutoff, cosine);
}

TEST_F(LightStateTest, ResendingAStoredValueMarksNothing) {
  const GLfloat diffuse[4] = {0.5f, 0.25f, 0.125f, 1.0f};
  const GLfloat position[4] = {1, 2, 3, 1};
  // One name is stored as sent apart from its order, the other goes through the modelview, so the
  // equal-value return is tried on both kinds of parameter.
  for (GLenum pname : {GL_DIFFUSE, GL_POSITION}) {
    SCOPED_TRACE(pname);
    const GLfloat* params = pname == GL_DIFFUSE ? diffuse : position;
    VO_Lightfv(GL_LIGHT6, pname, params);
    // The first call must mark the lighting, or the silence of the second one would prove nothing
    // about resending.
    EXPECT_NE(vo_liveState.dirtyFlags & VO_DIRTY_LIGHTING, 0u);
    Settle();
    ExpectUnchangedBy([&] { VO_Lightfv(GL_LIGHT6, pname, params); }, GL_NO_ERROR);
  }
}

// The restoring scalar form takes only the single-valued names and checks no range.
TEST_F(LightStateTest, TheRestoringScalarFormChecksNamesButNoRanges) {
  // 200 and 120 lie outside the ranges the vector form enforces, yet they are stored here, and the
  // cosine is still derived: cos 120 degrees is -0.5.
  VO_Lightf(GL_LIGHT7, GL_SPOT_EXPONENT, 200.0f);
  VO_Lightf(GL_LIGHT7, GL_SPOT_CUTOFF, 120.0f);
  VO_Lightf(GL_LIGHT7, GL_LINEAR_ATTENUATION, -2.0f);
  EXPECT_EQ(Error(), GLenum{GL_NO_ERROR});
  EXPECT_EQ(Light(7).spotExponent, 200.0f);
  EXPECT_FLOAT_EQ(Light(7).spotCosCutoff, std::cos(120.0f * 0.017453292f));
  EXPECT_EQ(Light(7).attenuation[1], -2.0f);
  Settle();
  // As in the vector form, 180 marks the lighting but leaves the cosine at its earlier -0.5.
  VO_Lightf(GL_LIGHT7, GL_SPOT_CUTOFF, 180.0f);
  EXPECT_NE(vo_liveState.dirtyFlags & VO_DIRTY_LIGHTING, 0u);
  EXPECT_FLOAT_EQ(Light(7).spotCosCutoff, std::cos(120.0f * 0.017453292f));
  for (GLenum pname : {GLenum{GL_AMBIENT}, GLenum{GL_POSITION}, GLenum{GL_SPOT_DIRECTION}}) {
    ExpectUnchangedBy([&] { VO_Lightf(GL_LIGHT7, pname, 1.0f); }, GL_INVALID_ENUM);
  }
}

// ---- Light model --------------------------------------------------------------------------

TEST_F(LightStateTest, TheLightModelAmbientIsStoredAlphaFirst) {
  const GLfloat ambient[4] = {0.1f, 0.2f, 0.3f, 0.4f};
  VO_LightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
  EXPECT_EQ(Words(vo_liveState.lightModelAmbient, 4),
            (std::vector<float>{0.4f, 0.1f, 0.2f, 0.3f}));
  EXPECT_EQ(vo_liveState.dirtyFlags, VO_DIRTY_LIGHTING);
}

TEST_F(LightStateTest, LocalViewerIsOnForAnyNonZeroValue) {
  // The test is a comparison with zero, not a conversion to an integer: -0.5 would truncate to 0
  // but counts as on, NaN differs from zero and counts as on, and negative zero equals zero and is
  // off.
  const struct {
    float value;
    uint32_t expected;
  } cases[] = {{1.0f, 1}, {0.0f, 0}, {-0.5f, 1}, {-0.0f, 0}, {kNaN, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    VO_LightModelfv(GL_LIGHT_MODEL_LOCAL_VIEWER, &c.value);
    EXPECT_EQ(vo_liveState.lighting.localViewer, c.expected);
  }
}

TEST_F(LightStateTest, TwoSidedLightingFlipsTheBackSignOfEverySlotAndMarksTheFacing) {
  const GLfloat on = 1.0f, off = 0.0f;
  VO_LightModelfv(GL_LIGHT_MODEL_TWO_SIDE, &on);
  EXPECT_EQ(vo_liveState.dirtyFlags, VO_DIRTY_LIGHTING | VO_DIRTY_FACES);
  // The sign is held in the material blocks of each vertex slot, so a slot missed here would light
  // its back face with the wrong normal.
  for (const VO_Vertex& v : vo_liveState.vertexSlots) {
    EXPECT_EQ(v.back.normalSign, -1.0f);
    EXPECT_EQ(v.front.normalSign, 1.0f);
  }
  Settle();
  // Switching off goes through the scalar entry point, so both forms are shown to update the slots
  // and to set both dirty bits.
  VO_LightModelf(GL_LIGHT_MODEL_TWO_SIDE, off);
  EXPECT_EQ(vo_liveState.dirtyFlags, VO_DIRTY_LIGHTING | VO_DIRTY_FACES);
  for (const VO_Vertex& v : vo_liveState.vertexSlots) EXPECT_EQ(v.back.normalSign, 1.0f);
}

// An unknown name is refused but still marks the lighting: the bit alone, nothing stored.
TEST_F(LightStateTest, AnUnknownLightModelNameStillMarksTheLighting) {
  const GLfloat values[4] = {1, 1, 1, 1};
  // The scalar form treats even GL_LIGHT_MODEL_AMBIENT as unknown, because that name needs four
  // values.
  const std::function<void()> calls[] = {
      [&] { VO_LightModelfv(GL_LIGHT_MODEL_AMBIENT + 1, values); },
      [] { VO_LightModelf(GL_LIGHT_MODEL_AMBIENT, 1.0f); },
  };
  for (const auto& call : calls) {
    const setters_test::Snapshot before = Take();
    call();
    EXPECT_EQ(Error(), GLenum{GL_INVALID_ENUM});
    EXPECT_EQ(vo_liveState.dirtyFlags, VO_DIRTY_LIGHTING);
    // The one permitted change is taken back by hand, after which the snapshot must match in full.
    // That needs the flags to be clear when the snapshot is taken.
    vo_liveState.dirtyFlags = 0;
    vo_liveState.errorCode = vo_liveState.callFailed = GL_NO_ERROR;
    ExpectUnchangedSince(before);
  }
}

// ---- Through the hardware-path wrappers ------------------------------------------------------

TEST_F(LightStateTest, TheWrappersStoreThroughTheRealCores) {
  // Blue is the zero component and so comes out as one step; it is last in the record because
  // alpha is stored first.
  const GLint ambient[4] = {INT_MAX, INT_MAX, 0, INT_MAX};
  VO_HwLightModeliv(GL_LIGHT_MODEL_AMBIENT, ambient);
  EXPECT_EQ(Words(vo_liveState.lightModelAmbient, 4),
            (std::vector<float>{1.0f, 1.0f, 1.0f, kStep}));
  VO_HwLightf(GL_LIGHT2, GL_SPOT_CUTOFF, 45.0f);
  EXPECT_EQ(Light(2).spotCutoff, 45.0f);
  // 91 is one degree too wide, so the 45 stored by the call before it must survive.
  VO_HwLighti(GL_LIGHT2, GL_SPOT_CUTOFF, 91);
  EXPECT_EQ(Error(), GLenum{GL_INVALID_VALUE});
  EXPECT_EQ(Light(2).spotCutoff, 45.0f);
  EXPECT_EQ(vo_liveState.callFailed, GLenum{GL_NO_ERROR});
}

}  // namespace
