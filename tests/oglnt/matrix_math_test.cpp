// Matrix arithmetic: each in-place special form equals the general product with its matrix,
// the operand matrices are the standard ones, and the axis normalisation rules.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "matrix_fixture.h"
#include "matrix_math.h"

namespace {

using matrix_test::Busy;
using matrix_test::ExpectMatrixNear;
using matrix_test::Matrix;
using matrix_test::MatrixD;
using matrix_test::Product;
using matrix_test::Widen;

// Checks each in-place matrix routine by applying it to the Busy matrix in single precision and
// comparing the result with a double-precision product of Busy and an operand built here
// independently. The builders return column-major matrices, element 4 * column + row, and the
// parameter table pairs each operand with the call that must match it. Further tests call the
// operand builders and the axis normalisation directly. None of them sets up a context.
MatrixD IdentityD() {
  MatrixD m{};
  m[0] = m[5] = m[10] = m[15] = 1.0;
  return m;
}

// The textbook matrices, in double precision.
MatrixD Rotation(double degrees, double x, double y, double z) {
  // Callers may pass an axis of any length except zero, which would divide by zero here and fill
  // the oracle with NaN.
  const double length = std::sqrt(x * x + y * y + z * z);
  x /= length;
  y /= length;
  z /= length;
  // The rotation case below uses the same factor, so oracle and tested call turn by the same
  // angle: 37 degrees is about 0.64577 radians.
  const double a = degrees * 0.01745328888888889;
  const double c = std::cos(a), s = std::sin(a), t = 1.0 - c;
  MatrixD m = IdentityD();
  // Three columns of three, one after another. For 90 degrees about z, c = 0, s = 1 and t = 1, so
  // the first column is (0, 1, 0) and the second (-1, 0, 0).
  const double r[9] = {x * x * t + c,     x * y * t + z * s, x * z * t - y * s,
                       x * y * t - z * s, y * y * t + c,     y * z * t + x * s,
                       x * z * t + y * s, y * z * t - x * s, z * z * t + c};
  for (int j = 0; j < 3; ++j) {
    for (int k = 0; k < 3; ++k) m[4 * j + k] = r[3 * j + k];
  }
  return m;
}
MatrixD Scale(double x, double y, double z) {
  MatrixD m = IdentityD();
  m[0] = x;
  m[5] = y;
  m[10] = z;
  return m;
}
MatrixD Translation(double x, double y, double z) {
  MatrixD m = IdentityD();
  // The offsets fill the fourth column, so they reach a product only through the operand's last
  // column.
  m[12] = x;
  m[13] = y;
  m[14] = z;
  return m;
}
MatrixD Ortho(double l, double r, double b, double t, double n, double f) {
  MatrixD m = IdentityD();
  // With l = -2 and r = 3 the scale is 0.4 and the offset in m[12] is -0.2, which takes x = -2 to
  // -1 and x = 3 to 1.
  m[0] = 2 / (r - l);
  m[5] = 2 / (t - b);
  m[10] = -2 / (f - n);
  m[12] = -(r + l) / (r - l);
  m[13] = -(t + b) / (t - b);
  m[14] = -(f + n) / (f - n);
  return m;
}
MatrixD Frustum(double l, double r, double b, double t, double n, double f) {
  // Starts from zeros rather than the identity because m[15] must stay 0: w comes from m[11] alone
  // and equals -z. With n = 1 and f = 100, z = -1 gives -1 after the divide and z = -100 gives 1.
  MatrixD m{};
  m[0] = 2 * n / (r - l);
  m[5] = 2 * n / (t - b);
  m[8] = (r + l) / (r - l);
  m[9] = (t + b) / (t - b);
  m[10] = -(f + n) / (f - n);
  m[11] = -1;
  m[14] = -2 * f * n / (f - n);
  return m;
}

// Every value is exact in single precision, so the float and double multiply cases share one
// operand without a rounding difference.
const double kGeneralD[16] = {2, 0.5, -1, 0.25, -0.5, 1, 0.75, 0, 0.25, -2, 1.5, 0.5, 4, -3, 2, 1};

struct InPlaceCase {
  // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  std::string name;
  std::function<void(float*)> apply;
  MatrixD operand;
};

class InPlaceForms : public ::testing::TestWithParam<InPlaceCase> {};

TEST_P(InPlaceForms, EqualTheProductWithTheirMatrix) {
  const InPlaceCase& c = GetParam();
  Matrix m = Busy();
  c.apply(m.data());
  // Busy stands on the left, so the routines must post-multiply. It is built afresh because the
  // call has overwritten m.
  ExpectMatrixNear(m, Product(Widen(Busy()), c.operand));
}

MatrixD GeneralOperand() {
  MatrixD m;
  std::copy(std::begin(kGeneralD), std::end(kGeneralD), m.begin());
  return m;
}

INSTANTIATE_TEST_SUITE_P(
    Operations, InPlaceForms,
    ::testing::Values(
        InPlaceCase{"rotation",
                    [](float* m) {
                      const float axis[3] = {1, 2, 3};
                      float unit[3];
                      // The rotation terms are made from a unit axis, so (1, 2, 3) is normalised
                      // first; the oracle takes the raw axis and normalises it in double
                      // precision.
                      VO_NormalizeAxis(axis, unit);
                      const double a = 37 * 0.01745328888888889;
                      VO_RotateColumns(m, VO_RotationTerms(unit[0], unit[1], unit[2],
                                                           static_cast<float>(std::cos(a)),
                                                           static_cast<float>(std::sin(a))));
                    },
                    Rotation(37, 1, 2, 3)},
        InPlaceCase{"scale_float", [](float* m) { VO_ScaleColumns(m, 2.0f, -3.0f, 0.5f); },
                    Scale(2, -3, 0.5)},
        InPlaceCase{"scale_double", [](float* m) { VO_ScaleColumns(m, 2.0, -3.0, 0.5); },
                    Scale(2, -3, 0.5)},
        InPlaceCase{"translation_float",
                    [](float* m) { VO_TranslateColumns(m, 1.5f, -2.0f, 4.0f); },
                    Translation(1.5, -2, 4)},
        InPlaceCase{"translation_double",
                    [](float* m) { VO_TranslateColumns(m, 1.5, -2.0, 4.0); },
                    Translation(1.5, -2, 4)},
        InPlaceCase{"ortho", [](float* m) { VO_OrthoColumns(m, -2, 3, -1, 4, 0.5, 10); },
                    Ortho(-2, 3, -1, 4, 0.5, 10)},
        InPlaceCase{"frustum", [](float* m) { VO_FrustumColumns(m, -1, 2, -1.5, 1, 1, 100); },
                    Frustum(-1, 2, -1.5, 1, 1, 100)},
        InPlaceCase{"general_float",
                    [](float* m) {
                      float n[16];
                      std::copy(std::begin(kGeneralD), std::end(kGeneralD), n);
                      VO_MultiplyMatrix(m, n);
                    },
                    GeneralOperand()},
        InPlaceCase{"general_double", [](float* m) { VO_MultiplyMatrixDouble(m, kGeneralD); },
                    GeneralOperand()}),
    [](const ::testing::TestParamInfo<InPlaceCase>& info) { return info.param.name; });

TEST(OperandMatrices, AreTheStandardOrthographicAndFrustumMatrices) {
  Matrix ortho;
  VO_OrthoMatrix(ortho.data(), 0, 640, 0, 480, -1, 1);
  // The bound is 1e-7 times the larger of 1 and the expected magnitude, little more than one
  // rounding to float. A small element such as 2 / 640 = 0.003125 is therefore held to 1e-7
  // absolute.
  ExpectMatrixNear(ortho, Ortho(0, 640, 0, 480, -1, 1), 1e-7);
  Matrix frustum;
  VO_FrustumMatrix(frustum.data(), -1, 1, -0.75, 0.75, 1, 10);
  ExpectMatrixNear(frustum, Frustum(-1, 1, -0.75, 0.75, 1, 10), 1e-7);
}

TEST(OperandMatrices, RotationColumnsOfTheIdentityAreTheRotation) {
  Matrix m = matrix_test::Identity();
  // Cosine 0 and sine 1 are passed as exact numbers, so no trigonometric rounding enters the
  // result.
  VO_RotateColumns(m.data(), VO_RotationTerms(0, 0, 1, 0, 1));  // 90 degrees about z
  const MatrixD expected = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  ExpectMatrixNear(m, expected, 1e-7);
}

struct AxisCase {
  float in[3];
  float out[3];
  float length;
};

class NormalizeAxis : public ::testing::TestWithParam<AxisCase> {};

TEST_P(NormalizeAxis, GivesTheUnitAxisAndLength) {
  const AxisCase& c = GetParam();
  // The filler shows that all three outputs are written even for a zero or NaN axis; an output
  // left alone would still read -9.
  float out[3] = {-9, -9, -9};
  EXPECT_FLOAT_EQ(VO_NormalizeAxis(c.in, out), c.length);
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(out[i], c.out[i]) << i;
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A zero axis and one with a NaN component both give a zero axis and length 0, so a caller can
// test the returned length. Otherwise signs are kept and the length is positive: (0, 0, -0.5)
// gives (0, 0, -1) and 0.5.
INSTANTIATE_TEST_SUITE_P(Axes, NormalizeAxis,
                         ::testing::Values(AxisCase{{0, 0, 0}, {0, 0, 0}, 0},
                                           AxisCase{{kNaN, 1, 0}, {0, 0, 0}, 0},
                                           AxisCase{{0, -1, 0}, {0, -1, 0}, 1},
                                           AxisCase{{3, 4, 0}, {0.6f, 0.8f, 0}, 5},
                                           AxisCase{{0, 0, -0.5f}, {0, 0, -1}, 0.5f}));

}  // namespace
