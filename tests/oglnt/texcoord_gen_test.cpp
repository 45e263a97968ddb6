// Texture coordinates: the matrix classes and their hooks, the texture matrix applied,
// generated coordinates (object linear, eye linear, sphere map) and the adaptive range.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#include "geometry/primitive_sqrt_tables.h"
#include "geometry/texcoord.h"
#include "state_block.h"

namespace {

// Each test writes matrices, enables and generation modes into the live state block, calls
// VO_PickTexCoordRoutines to choose the hooks, then runs texCoordHook on the current vertex and
// checks what lands in its chip fields. The order matters: the choice depends on the matrix and
// enable bits, so these are written before the pick. The hook takes no arguments, so inputs and
// results travel through the shared global block, which the fixture resets for every test.
// Expected values come from exact constants or from references worked out in double precision.
constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

class TexCoordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VO_BuildRsqrtTable();
    VO_BuildSqrtTables();
    // s refers to the global live block, so this clears whatever the previous test left there,
    // such as a widened range or chosen hooks. The pointers and defaults below must be set after
    // it.
    s = {};
    for (VO_Vertex& v : s.vertexSlots) VO_InitVertex(&v);
    s.currentVertex = &s.vertexSlots[0];
    s.currentDescriptor = &descriptor;
    // The tests below rely on the starting scale of 32 and budget of 5. Each widening step halves
    // the scale and takes one from the budget, so five steps reach scale 1 and budget 0.
    s.texRange = VO_TexRange{0.0f, 8.0f, 0.0f, 8.0f, 4.0f, 4.0f, 4.0f, 1000.0f, 32.0f, 5};
    std::copy_n(kIdentity, 16, s.modelviewMatrix);
    std::copy_n(kIdentity, 16, s.textureMatrix);
    s.textureEnables = VO_TEXTURE_ENABLE_2D;
  }

  void SetTexCoord(float sc, float tc, float rc = 0.0f, float qc = 1.0f) {
    float* v = s.currentVertex->texCoord;
    v[0] = sc;
    v[1] = tc;
    v[2] = rc;
    v[3] = qc;
  }

  // The record index and the enable bit are separate arguments and must name the same coordinate.
  // Bits are only added here; the caller fills in the plane and then picks the routines.
  void SetGen(uint32_t record, uint32_t bit, GLenum mode) {
    s.texGen[record].mode = mode;
    s.textureEnables |= bit;
  }

  VO_StateBlock& s = vo_liveState;
  // A descriptor owned by the test, so a case can set its completion fields without touching one
  // that belongs to the block.
  VO_SlotDescriptor descriptor{};
};

// ---- Matrix classes ---------------------------------------------------------------------

struct ClassCase {
  // Also used as the suffix of the test name, so it must be unique within the suite and hold only
  // letters, digits or underscores.
  const char* name;
  // The one element of the identity matrix that is overwritten with value. Element 0 with 1.0
  // leaves the identity as it was.
  uint32_t element;
  float value;
  uint32_t enables;
  VO_TexCoordHook hook;
  // The expected state of the two matrix class bits together; 0 means projective.
  uint32_t classBits;
  bool identityRoutines;
};

// Lets a failing case print its name instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const ClassCase& c) {
  return out << c.name;
}

class MatrixClassTest : public TexCoordTest, public ::testing::WithParamInterface<ClassCase> {};

TEST_P(MatrixClassTest, TheMatrixBitsChooseTheHook) {
  const ClassCase& c = GetParam();
  s.textureMatrix[c.element] = c.value;
  // Both class bits start out set, so a case passes only if the pick clears the stale one. The
  // identity raster flag is set beforehand for the same reason.
  s.textureEnables = c.enables | VO_TEXTURE_MATRIX_IDENTITY | VO_TEXTURE_MATRIX_AFFINE;
  s.rasterFlags = VO_RF_TEX_IDENTITY;
  VO_PickTexCoordRoutines();
  EXPECT_EQ(s.texCoordHook, c.hook);
  EXPECT_EQ(s.textureEnables & (VO_TEXTURE_MATRIX_IDENTITY | VO_TEXTURE_MATRIX_AFFINE),
            c.classBits);
  EXPECT_EQ((s.rasterFlags & VO_RF_TEX_IDENTITY) != 0, c.identityRoutines);
}

// Storage is column-major: element 12 is the s translation, while 3 and 15 lie in the bottom row
// that forms q'. Negative zero equals 0.0f but has different bits, so that case fails if the
// matrix is compared bit by bit. With generation on, the hook changes but the class bits still
// describe the matrix.
INSTANTIATE_TEST_SUITE_P(
    Classes, MatrixClassTest,
    ::testing::Values(
        ClassCase{"Identity", 0, 1.0f, VO_TEXTURE_ENABLE_2D, VO_TexCoordIdentity2,
                  VO_TEXTURE_MATRIX_IDENTITY, true},
        ClassCase{"NegativeZeroIsStillIdentity", 4, -0.0f, VO_TEXTURE_ENABLE_2D,
                  VO_TexCoordIdentity2, VO_TEXTURE_MATRIX_IDENTITY, true},
        ClassCase{"Identity1D", 0, 1.0f, VO_TEXTURE_ENABLE_1D, VO_TexCoordIdentity1,
                  VO_TEXTURE_MATRIX_IDENTITY, true},
        ClassCase{"FeedbackTakesTwo", 0, 1.0f, VO_TEXTURE_FEEDBACK, VO_TexCoordIdentity2,
                  VO_TEXTURE_MATRIX_IDENTITY, true},
        ClassCase{"TranslationIsAffine", 12, 0.5f, VO_TEXTURE_ENABLE_2D, VO_TexCoordAffine2,
                  VO_TEXTURE_MATRIX_AFFINE, false},
        ClassCase{"Affine1D", 12, 0.5f, VO_TEXTURE_ENABLE_1D, VO_TexCoordAffine1,
                  VO_TEXTURE_MATRIX_AFFINE, false},
        ClassCase{"LastElementTwoIsProjective", 15, 2.0f, VO_TEXTURE_ENABLE_2D,
                  VO_TexCoordProjective2, 0, false},
        ClassCase{"BottomRowIsProjective", 3, 0.25f, VO_TEXTURE_ENABLE_1D,
                  VO_TexCoordProjective1, 0, false},
        ClassCase{"GenerationOverridesTheClass", 12, 0.5f,
                  VO_TEXTURE_ENABLE_2D | VO_TEXTURE_GEN_S, VO_TexCoordTexGen,
                  VO_TEXTURE_MATRIX_AFFINE, false}),
    [](const auto& info) { return info.param.name; });

// ---- The texture matrix applied -----------------------------------------------------------

// A column-major matrix and (s, t, r, q), against the GL result s'/q', t'/q'.
struct MatrixCase {
  const char* name;
  float matrix[16];
  float coord[4];
};

std::ostream& operator<<(std::ostream& out, const MatrixCase& c) {
  return out << c.name;
}

class MatrixApplyTest : public TexCoordTest, public ::testing::WithParamInterface<MatrixCase> {};

TEST_P(MatrixApplyTest, TheChipCoordinatesAreTheMatrixTimesTheCoordinates) {
  const MatrixCase& c = GetParam();
  std::copy_n(c.matrix, 16, s.textureMatrix);
  VO_PickTexCoordRoutines();
  SetTexCoord(c.coord[0], c.coord[1], c.coord[2], c.coord[3]);
  s.texCoordHook();
  double out[4];
  for (int r = 0; r < 4; ++r) {
    out[r] = 0.0;
    // Element 4 * k + r is row r of column k, so this is row r of the matrix times the
    // coordinates.
    for (int k = 0; k < 4; ++k) out[r] += double{c.matrix[4 * k + r]} * c.coord[k];
  }
  // Only the projective hook divides by q'. In ProjectiveFromR, q' = 0.5 * 2 + 1 = 2, so (1, 2)
  // becomes (0.5, 1).
  const bool projective = s.texCoordHook == VO_TexCoordProjective2;
  const double q = projective ? out[3] : 1.0;
  EXPECT_NEAR(s.currentVertex->chip.chipS, out[0] / q, 1e-5);
  EXPECT_NEAR(s.currentVertex->chip.chipT, out[1] / q, 1e-5);
  EXPECT_EQ(s.currentVertex->chip.lod, 5u);  // no level of detail: the budget
}

INSTANTIATE_TEST_SUITE_P(
    Matrices, MatrixApplyTest,
    ::testing::Values(
        // Identity: q is not divided out.
        MatrixCase{"Identity", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, {0.5f, -1, 0, 2}},
        MatrixCase{"ScaleAndTranslate",
                   {2, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1, 0, 0.25f, -0.75f, 0, 1},
                   {0.5f, 1.5f, 0, 1}},
        MatrixCase{"RotateWithR", {0, 1, 0, 0, -1, 0, 0, 0, 0.5f, 0.25f, 1, 0, 0, 0, 0, 1},
                   {0.25f, 0.75f, 2, 1}},
        MatrixCase{"Projective", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2},
                   {1.5f, -0.5f, 0, 1}},
        MatrixCase{"ProjectiveFromR", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0.5f, 0, 0, 0, 1},
                   {1, 2, 2, 1}}),
    [](const auto& info) { return info.param.name; });

TEST_F(TexCoordTest, OneDimensionalHooksSendNoT) {
  s.textureEnables = VO_TEXTURE_ENABLE_1D;
  // Translates t by 0.5, which would give t' = 1.5 if the hook computed it. The s row is
  // unaffected, so chipS stays exactly 0.25.
  s.textureMatrix[13] = 0.5f;
  VO_PickTexCoordRoutines();
  SetTexCoord(0.25f, 1.0f);
  s.texCoordHook();
  EXPECT_EQ(s.currentVertex->chip.chipS, 0.25f);
  EXPECT_EQ(s.currentVertex->chip.chipT, 0.0f);
}

// ---- Generated coordinates ----------------------------------------------------------------

TEST_F(TexCoordTest, ObjectLinearXPlaneGivesTheObjectXWhateverTheModelview) {
  SetGen(VO_TEXGEN_S, VO_TEXTURE_GEN_S, GL_OBJECT_LINEAR);
  std::copy_n(std::begin({1.0f, 0.0f, 0.0f, 0.0f}), 4, s.texGen[VO_TEXGEN_S].objectPlane);
  SetGen(VO_TEXGEN_T, VO_TEXTURE_GEN_T, GL_OBJECT_LINEAR);
  std::copy_n(std::begin({0.5f, -1.0f, 2.0f, 0.25f}), 4, s.texGen[VO_TEXGEN_T].objectPlane);
  // With this modelview the eye-space x would be 3 * 1.5 + 7 = 11.5, so the expected 1.5 shows
  // that the plane is applied to the untransformed object position.
  s.modelviewMatrix[0] = 3.0f;
  s.modelviewMatrix[12] = 7.0f;
  VO_PickTexCoordRoutines();
  EXPECT_EQ(s.texGenHooks[VO_TEXGEN_S], VO_TexGenObjectLinear);
  VO_Vertex* v = s.currentVertex;
  std::copy_n(std::begin({1.5f, 0.5f, -0.25f, 1.0f}), 4, v->object);
  // Values that must not survive, since both coordinates are generated.
  SetTexCoord(9.0f, 9.0f);
  s.texCoordHook();
  EXPECT_EQ(v->chip.chipS, 1.5f);
  EXPECT_FLOAT_EQ(v->chip.chipT, 0.5f * 1.5f - 0.5f + 2.0f * -0.25f + 0.25f);
}

TEST_F(TexCoordTest, EyeLinearUsesThePlaneDerivedForTheModelview) {
  SetGen(VO_TEXGEN_S, VO_TEXTURE_GEN_S, GL_EYE_LINEAR);
  std::copy_n(std::begin({1.0f, 0.0f, 0.0f, 0.0f}), 4, s.texGen[VO_TEXGEN_S].eyePlane);
  // The two planes differ on purpose: eyePlane would give 3.0, while derivedPlane times the object
  // position gives 2 * 0.75 + 0.5 = 2.0. The derived plane is filled in by hand here.
  std::copy_n(std::begin({0.0f, 2.0f, 0.0f, 0.5f}), 4, s.texGen[VO_TEXGEN_S].derivedPlane);
  VO_PickTexCoordRoutines();
  EXPECT_EQ(s.texGenHooks[VO_TEXGEN_S], VO_TexGenEyeLinear);
  std::copy_n(std::begin({3.0f, 0.75f, 1.0f, 1.0f}), 4, s.currentVertex->object);
  s.texCoordHook();
  EXPECT_EQ(s.currentVertex->chip.chipS, 2.0f);
}

// GL's sphere map in double precision: eye position and normal through the modelview,
// reflection r = u - 2 (n.u) n, m = 2 sqrt(rx^2 + ry^2 + (rz + 1)^2).
void SphereReference(const VO_StateBlock& s, double* out) {
  const float* m = s.modelviewMatrix;
  const VO_Vertex* v = s.currentVertex;
  double u[3];
  double n[3];
  for (int r = 0; r < 3; ++r) {
    u[r] = double{m[r]} * v->object[0] + double{m[4 + r]} * v->object[1] +
           double{m[8 + r]} * v->object[2] + double{m[12 + r]} * v->object[3];
    // The normal goes through the modelview's upper 3x3 rather than its inverse transpose. The two
    // agree for rotations and the identity, which is all the callers use; a non-uniform scale
    // would make this reference wrong.
    n[r] = double{m[r]} * v->normal[0] + double{m[4 + r]} * v->normal[1] +
           double{m[8 + r]} * v->normal[2];
  }
  // Neither length may be zero: a vertex at the eye or a null normal would turn the results into
  // NaN.
  const double lu = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
  const double ln = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  double nu = 0.0;
  for (int r = 0; r < 3; ++r) {
    u[r] /= lu;
    n[r] /= ln;
    nu += n[r] * u[r];
  }
  double rv[3];
  for (int r = 0; r < 3; ++r) rv[r] = u[r] - 2.0 * nu * n[r];
  // Zero when the reflection is exactly (0, 0, -1), so inputs must avoid that direction.
  const double mm = 2.0 * std::sqrt(rv[0] * rv[0] + rv[1] * rv[1] + (rv[2] + 1) * (rv[2] + 1));
  out[0] = rv[0] / mm + 0.5;
  out[1] = rv[1] / mm + 0.5;
}

TEST_F(TexCoordTest, SphereMapMatchesTheReflectionFormulaAndTReusesS) {
  SetGen(VO_TEXGEN_S, VO_TEXTURE_GEN_S, GL_SPHERE_MAP);
  SetGen(VO_TEXGEN_T, VO_TEXTURE_GEN_T, GL_SPHERE_MAP);
  s.stateFlags |= VO_SF_NORMALIZE;
  // A rotation about z and a translation away from the eye.
  const float c = std::cos(0.5f);
  const float sn = std::sin(0.5f);
  const float mv[16] = {c, sn, 0, 0, -sn, c, 0, 0, 0, 0, 1, 0, 0.5f, -0.25f, -5.0f, 1};
  std::copy_n(mv, 16, s.modelviewMatrix);
  VO_PickTexCoordRoutines();
  EXPECT_EQ(s.texGenHooks[VO_TEXGEN_S], VO_TexGenSphereS);
  // T can take over the reflection worked out for S only because S is generated as a sphere map
  // too.
  EXPECT_EQ(s.texGenHooks[VO_TEXGEN_T], VO_TexGenSphereTReuse);
  VO_Vertex* v = s.currentVertex;
  std::copy_n(std::begin({1.0f, 2.0f, 0.5f, 1.0f}), 4, v->object);
  std::copy_n(std::begin({0.6f, 0.0f, 0.8f}), 3, v->normal);
  s.texCoordHook();
  double expected[2];
  SphereReference(s, expected);
  EXPECT_NEAR(v->chip.chipS, expected[0], 1e-4);
  EXPECT_NEAR(v->chip.chipT, expected[1], 1e-4);
}

TEST_F(TexCoordTest, SphereMapOfTAloneComputesItsOwnReflection) {
  SetGen(VO_TEXGEN_S, VO_TEXTURE_GEN_S, GL_OBJECT_LINEAR);
  SetGen(VO_TEXGEN_T, VO_TEXTURE_GEN_T, GL_SPHERE_MAP);
  // Leaves S with sphere-map mode but, after the next line, no enable bit. A pick that looked at
  // the mode alone would choose the reuse hook for T, with no S reflection to reuse.
  s.texGen[VO_TEXGEN_S].mode = GL_SPHERE_MAP;
  s.textureEnables &= ~VO_TEXTURE_GEN_S;  // S is not generated
  VO_PickTexCoordRoutines();
  EXPECT_EQ(s.texGenHooks[VO_TEXGEN_T], VO_TexGenSphereT);
  VO_Vertex* v = s.currentVertex;
  std::copy_n(std::begin({0.5f, -1.0f, -3.0f, 1.0f}), 4, v->object);
  // Already unit length (0.36 + 0.64 = 1), so the normalization in SphereReference changes nothing
  // although this test does not set VO_SF_NORMALIZE.
  std::copy_n(std::begin({0.0f, 0.6f, 0.8f}), 3, v->normal);
  SetTexCoord(0.125f, 0.0f);
  s.texCoordHook();
  double expected[2];
  SphereReference(s, expected);
  EXPECT_EQ(v->chip.chipS, 0.125f);
  EXPECT_NEAR(v->chip.chipT, expected[1], 1e-4);
}

TEST_F(TexCoordTest, GeneratedCoordinatesGoThroughTheTextureMatrix) {
  SetGen(VO_TEXGEN_S, VO_TEXTURE_GEN_S, GL_OBJECT_LINEAR);
  std::copy_n(std::begin({1.0f, 0.0f, 0.0f, 0.0f}), 4, s.texGen[VO_TEXGEN_S].objectPlane);
  SetGen(VO_TEXGEN_Q, VO_TEXTURE_GEN_Q, GL_OBJECT_LINEAR);
  // Only the w coefficient is set, so q is 2 for a vertex with w = 1.
  std::copy_n(std::begin({0.0f, 0.0f, 0.0f, 2.0f}), 4, s.texGen[VO_TEXGEN_Q].objectPlane);
  s.textureMatrix[12] = 1.0f;  // s' = s + q
  s.textureMatrix[15] = 4.0f;  // projective: q' = 4 q
  VO_PickTexCoordRoutines();
  std::copy_n(std::begin({0.5f, 0.0f, 0.0f, 1.0f}), 4, s.currentVertex->object);
  // The stored s is replaced, but t is not generated and passes through. Were the stored q of 1
  // used instead of the generated 2, chipS would be 1.5 / 4 = 0.375 rather than 0.3125.
  SetTexCoord(0.0f, 0.75f);
  s.texCoordHook();
  // s = 0.5, q = 2: s' = 2.5, t' = 0.75, q' = 8.
  EXPECT_FLOAT_EQ(s.currentVertex->chip.chipS, 2.5f / 8.0f);
  EXPECT_FLOAT_EQ(s.currentVertex->chip.chipT, 0.75f / 8.0f);
}

// ---- Range and level-of-detail step -------------------------------------------------------

TEST_F(TexCoordTest, ACoordinateJustOutsideWidensTheRangeOnce) {
  VO_PickTexCoordRoutines();
  SetTexCoord(5.0f, 0.0f);
  s.texCoordHook();
  // One step: scale 32 to 16 and budget 5 to 4. The coordinate itself is sent unchanged, and lod
  // carries the new budget.
  EXPECT_EQ(s.texRange.scale, 16.0f);
  EXPECT_EQ(s.texRange.budget, 4);
  EXPECT_EQ(s.texRange.sMax, 16.0f);
  EXPECT_EQ(s.currentVertex->chip.chipS, 5.0f);
  EXPECT_EQ(s.currentVertex->chip.lod, 4u);
}

TEST_F(TexCoordTest, BeyondTheWidestRangeCoordinatesAreReducedByWholePeriods) {
  VO_PickTexCoordRoutines();
  SetTexCoord(200.0f, -130.0f);
  s.texCoordHook();
  EXPECT_EQ(s.texRange.budget, 0);
  EXPECT_EQ(s.texRange.scale, 1.0f);
  EXPECT_EQ(s.texRange.period, 128.0f);
  // One period is removed towards zero on each axis: 200 - 128 = 72 and -130 + 128 = -2.
  EXPECT_EQ(s.currentVertex->chip.chipS, 72.0f);
  EXPECT_EQ(s.currentVertex->chip.chipT, -2.0f);
  // The range never narrows again.
  SetTexCoord(0.5f, 0.5f);
  s.texCoordHook();
  EXPECT_EQ(s.texRange.scale, 1.0f);
}

TEST_F(TexCoordTest, AZeroProjectiveDivisorUsesUpTheBudget) {
  // With the identity elsewhere this makes q' zero, so s' / q' is 1 / 0. No widening can contain
  // an infinite value, so the steps must stop when the budget reaches 0.
  s.textureMatrix[15] = 0.0f;
  VO_PickTexCoordRoutines();
  SetTexCoord(1.0f, 1.0f);
  s.texCoordHook();
  EXPECT_EQ(s.texRange.budget, 0);
  EXPECT_FALSE(std::isfinite(s.currentVertex->chip.chipS));
}

// At namespace scope because the counting lambda has no captures and could not reach a local or a
// member.
uint32_t lodCalls = 0;

struct LodStepCase {
  const char* name;
  uint32_t stateFlags;
  // Decides the outcome only when VO_SF_NO_SLOT_PACKETS is set; otherwise the presence of a packet
  // writer decides.
  uint32_t completes;
  bool writer;
  uint32_t inBatchFlush;
  bool lodOn;
  bool computed;
};

std::ostream& operator<<(std::ostream& out, const LodStepCase& c) {
  return out << c.name;
}

class LodStepTest : public TexCoordTest, public ::testing::WithParamInterface<LodStepCase> {};

// The cases fix the rule: nothing is computed unless VO_RF_TEX_LOD is on. Given that, a batch
// flush is enough by itself, as the BatchFlush case has neither completion nor writer.
// KickDoesNotComplete has a writer and NoWriter has completes set, which shows that each path
// ignores the other's field.
TEST_P(LodStepTest, TheLevelOfDetailIsComputedWhereAPrimitiveCompletes) {
  const LodStepCase& c = GetParam();
  lodCalls = 0;
  s.texLodHook = [] { ++lodCalls; };
  s.stateFlags = c.stateFlags;
  s.rasterFlags = c.lodOn ? VO_RF_TEX_LOD : 0;
  descriptor.completes = c.completes;
  // The cast gives both branches a common pointer type; a bare lambda and nullptr have none.
  descriptor.packetWriter = c.writer ? static_cast<VO_PacketWriter>([] {}) : nullptr;
  s.inBatchFlush = c.inBatchFlush;
  s.texRange.budget = 3;
  // A marker the counting hook leaves alone: 0x777 afterwards means the step was left to that
  // hook, while 3 means the budget was stored instead.
  s.currentVertex->chip.lod = 0x777;
  VO_PickTexCoordRoutines();
  // The pick also maintains VO_RF_TEX_IDENTITY in these flags, so they are written again to run
  // the hook with exactly the case's flags.
  s.rasterFlags = c.lodOn ? VO_RF_TEX_LOD : 0;
  s.texCoordHook();
  EXPECT_EQ(lodCalls, c.computed ? 1u : 0u);
  EXPECT_EQ(s.currentVertex->chip.lod, c.computed ? 0x777u : 3u);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, LodStepTest,
    ::testing::Values(
        LodStepCase{"KickCompletes", VO_SF_NO_SLOT_PACKETS, 1, false, 0, true, true},
        LodStepCase{"KickDoesNotComplete", VO_SF_NO_SLOT_PACKETS, 0, true, 0, true, false},
        LodStepCase{"WriterCompletes", 0, 0, true, 0, true, true},
        LodStepCase{"NoWriter", 0, 1, false, 0, true, false},
        LodStepCase{"BatchFlush", 0, 0, false, 1, true, true},
        LodStepCase{"NoLevelOfDetail", VO_SF_NO_SLOT_PACKETS, 1, true, 1, false, false}),
    [](const auto& info) { return info.param.name; });

}  // namespace
