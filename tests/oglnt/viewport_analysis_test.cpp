// Analysis of the modelview for lighting (similarity and its scale) and the affine inverse.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "geometry/matrix_analysis.h"
#include "matrix_fixture.h"

namespace {

using matrix_test::ExpectMatrixNear;
using matrix_test::Identity;
using matrix_test::Matrix;
using matrix_test::MatrixD;
using matrix_test::Product;
using matrix_test::Widen;

Matrix Scaled(float x, float y, float z) {
  Matrix m = Identity();
  VO_ScaleColumns(m.data(), x, y, z);
  return m;
}

// The axis has length 1 (0.36 + 0.64), and callers pass 0.8 and 0.6, whose squares also sum to 1,
// so the result is a rotation without calling a trigonometric function.
Matrix Turned(float cosine, float sine) {  // about the axis (0.6, 0, 0.8)
  Matrix m = Identity();
  VO_RotateColumns(m.data(), VO_RotationTerms(0.6f, 0.0f, 0.8f, cosine, sine));
  return m;
}

// Takes the matrix by value, so the caller's stays as it was. The move is applied to a point
// before the rest of the matrix, so an existing scale also scales the translation.
Matrix Moved(Matrix m, float x, float y, float z) {
  VO_TranslateColumns(m.data(), x, y, z);
  return m;
}

struct SimilarityCase {
  std::string name;
  Matrix modelview;
  float scale;  // 0: no similarity
};

class ModelviewSimilarity : public ::testing::TestWithParam<SimilarityCase> {};

TEST_P(ModelviewSimilarity, GivesTheUniformScaleOrZero) {
  const SimilarityCase& c = GetParam();
  vo_liveState = VO_StateBlock{};
  std::copy(c.modelview.begin(), c.modelview.end(), vo_liveState.modelviewMatrix);
  // No case expects -1, so an analysis that returns without storing a scale fails.
  vo_liveState.modelviewScale = -1;
  VO_AnalyzeModelview();
  EXPECT_NEAR(vo_liveState.modelviewScale, c.scale, 1e-6);
}

// The columns stay perpendicular with length 3, and the translation must not affect the answer.
Matrix ScaledRotation() {
  Matrix m = Turned(0.8f, 0.6f);
  VO_ScaleColumns(m.data(), 3.0f, 3.0f, 3.0f);
  return Moved(m, 1, 2, 3);
}

Matrix WeightedW() {
  Matrix m = Scaled(4, 4, 4);
  // The w weight divides the result: columns of length 4 over a w of 2 give a scale of 2.
  m[15] = 2.0f;
  return m;
}

Matrix Projective() {
  Matrix m = Identity();
  // Element 11 is the w row of the z column, so w now depends on z and no single scale describes
  // the matrix.
  m[11] = -1.0f;
  return m;
}

Matrix Sheared() {
  Matrix m = Identity();
  // The y column becomes (0.5, 1, 0), which is no longer perpendicular to the x column.
  m[4] = 0.5f;
  return m;
}

// The two near misses bracket the tolerance: 2.1 against 2 is 5 percent off and gives 0, while
// 2.009 is 0.45 percent off and is accepted. The accepted scale is 2 itself, not a mean of the
// three, which the 1e-6 margin would reject.
INSTANTIATE_TEST_SUITE_P(
    Modelviews, ModelviewSimilarity,
    ::testing::Values(SimilarityCase{"identity", Identity(), 1},
                      SimilarityCase{"uniform_scale_2", Scaled(2, 2, 2), 2},
                      SimilarityCase{"scale_2_2_2_1", Scaled(2, 2, 2.1f), 0},
                      SimilarityCase{"within_one_percent", Scaled(2, 2, 2.009f), 2},
                      SimilarityCase{"scaled_rotation_and_translation", ScaledRotation(), 3},
                      SimilarityCase{"w_divides_the_scale", WeightedW(), 2},
                      SimilarityCase{"projective_row", Projective(), 0},
                      SimilarityCase{"shear", Sheared(), 0},
                      SimilarityCase{"zero", Matrix{}, 0}),
    [](const auto& info) { return info.param.name; });

struct InverseCase {
  std::string name;
  Matrix m;
};

class AffineInverse : public ::testing::TestWithParam<InverseCase> {};

TEST_P(AffineInverse, TimesTheMatrixIsTheIdentity) {
  const Matrix& m = GetParam().m;
  Matrix inverse;
  // The filler shows up any element that the inversion fails to write.
  inverse.fill(7.0f);
  ASSERT_EQ(VO_InvertAffineMatrix(inverse.data(), m.data()), 1);
  EXPECT_EQ(inverse[3], 0.0f);
  EXPECT_EQ(inverse[7], 0.0f);
  EXPECT_EQ(inverse[11], 0.0f);
  EXPECT_EQ(inverse[15], 1.0f);
  MatrixD identity{};
  identity[0] = identity[5] = identity[10] = identity[15] = 1;
  Matrix product;
  // The product is formed in double precision, so the error measured is almost wholly that of the
  // inverse.
  const MatrixD p = Product(Widen(m), Widen(inverse));
  std::copy(p.begin(), p.end(), product.begin());
  ExpectMatrixNear(product, identity, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(
    Matrices, AffineInverse,
    ::testing::Values(InverseCase{"identity", Identity()},
                      InverseCase{"rotation", Turned(0.8f, 0.6f)},
                      InverseCase{"scale", Scaled(2, -0.5f, 8)},
                      InverseCase{"translation", Moved(Identity(), 3, -4, 5)},
                      InverseCase{"everything", Moved(ScaledRotation(), -1, 0.5f, 2)}),
    [](const auto& info) { return info.param.name; });

TEST(AffineInverseOf, TheSameMatrixInPlace) {
  Matrix m = Moved(Scaled(2, 4, 8), 1, 2, 3);
  // Source and destination are the same array, so the routine must not read an element it has
  // already replaced. The inverse translation is -(2/2), -(8/4) and -(24/8).
  ASSERT_EQ(VO_InvertAffineMatrix(m.data(), m.data()), 1);
  EXPECT_FLOAT_EQ(m[0], 0.5f);
  EXPECT_FLOAT_EQ(m[5], 0.25f);
  EXPECT_FLOAT_EQ(m[10], 0.125f);
  // The translation (2, 8, 24) is the point (1, 2, 3) scaled.
  EXPECT_FLOAT_EQ(m[12], -1.0f);
  EXPECT_FLOAT_EQ(m[13], -2.0f);
  EXPECT_FLOAT_EQ(m[14], -3.0f);
}

// The w row is ignored: only the 3x3 part and the translation count.
TEST(AffineInverseOf, AMatrixWithAProjectiveRowIgnoresIt) {
  Matrix m = Moved(Identity(), 1, 2, 3);
  m[3] = 5.0f;
  Matrix inverse;
  ASSERT_EQ(VO_InvertAffineMatrix(inverse.data(), m.data()), 1);
  EXPECT_FLOAT_EQ(inverse[12], -1.0f);
  EXPECT_EQ(inverse[3], 0.0f);
}

TEST(AffineInverseOf, ASingularMatrixIsZeroAndFails) {
  Matrix m = Moved(Identity(), 1, 2, 3);
  m[4] = m[5] = m[6] = 0.0f;  // a zero column
  Matrix inverse;
  inverse.fill(7.0f);
  // Failure still writes the output: the filler is replaced by zeros with a w of 1, so a caller
  // that ignores the return value gets a matrix that collapses every point to the origin.
  EXPECT_EQ(VO_InvertAffineMatrix(inverse.data(), m.data()), 0);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(inverse[i], 0.0f) << i;
  EXPECT_EQ(inverse[15], 1.0f);
}

}  // namespace
