/*
 * Multiplies column-major matrices in place and builds the operand matrices for rotation,
 * orthographic and frustum projections. Since M x N only mixes the columns of M, each special form
 * works row by row on the columns it needs, and it copies old values only where a write would
 * destroy something still to be read. The orthographic form is composed from the translate and
 * scale templates, whose type parameter sets the precision of the arithmetic.
 */
#include "matrix_math.h"

#include <cmath>
#include <cstring>

namespace {

// Elements of column c.
float* Column(float* m, int c) {
  return m + 4 * c;
}

template <typename T>
void ScaleColumnsIn(float* m, T x, T y, T z) {
  const T factors[3] = {x, y, z};
  for (int c = 0; c < 3; ++c) {
    float* column = Column(m, c);
    for (int r = 0; r < 4; ++r) {
      // Column 3 is left alone, because a scale matrix does not affect the translation.
      column[r] = static_cast<float>(column[r] * factors[c]);
    }
  }
}

template <typename T>
void TranslateColumnsIn(float* m, T x, T y, T z) {
  for (int r = 0; r < 4; ++r) {
    // Columns 0-2 are only read, so no copy is needed. On the identity, x = 5 gives m[12] = 0 + 5
    // * 1 = 5.
    m[12 + r] = static_cast<float>(m[12 + r] + x * m[r] + y * m[4 + r] + z * m[8 + r]);
  }
}

}  // namespace

void VO_SetIdentityMatrix(float* matrix) {
  for (uint32_t i = 0; i < VO_MATRIX_ELEMENTS; ++i) {
    // The diagonal elements are 0, 5, 10 and 15, the multiples of 5.
    matrix[i] = (i % 5 == 0) ? 1.0f : 0.0f;
  }
}

// The axis must already have unit length. For the axis (0, 0, 1) with cosine 0 and sine 1, column
// 0 is (0, 1, 0) and column 1 is (-1, 0, 0), a counter-clockwise quarter turn.
VO_Rotation VO_RotationTerms(float x, float y, float z, float cosine, float sine) {
  const float c = cosine;
  const float s = sine;
  const float t = 1.0f - c;
  return VO_Rotation{{
      x * x + c * (1.0f - x * x), x * y * t + z * s, x * z * t - y * s,  // column 0
      x * y * t - z * s, y * y + c * (1.0f - y * y), y * z * t + x * s,  // column 1
      x * z * t + y * s, y * z * t - x * s, z * z + c * (1.0f - z * z),  // column 2
  }};
}

float VO_NormalizeAxis(const float* in, float* out) {
  const float squared = in[0] * in[0] + in[1] * in[1] + in[2] * in[2];
  // Written as a negation so that a NaN length also gives the zero axis.
  if (!(squared > 0.0f)) {
    out[0] = out[1] = out[2] = 0.0f;
    return 0.0f;
  }
  if (squared == 1.0f) {
    std::memmove(out, in, 3 * sizeof(float));
    return 1.0f;
  }
  const float length = std::sqrt(squared);
  // The length is taken before anything is written, so in and out may be the same array. For (0,
  // 3, 4) the length is 5 and the result about (0, 0.6, 0.8).
  const float inverse = 1.0f / length;
  for (int i = 0; i < 3; ++i) {
    out[i] = in[i] * inverse;
  }
  return length;
}

void VO_MultiplyMatrix(float* m, const float* n) {
  float a[VO_MATRIX_ELEMENTS];
  // Each result column needs all four old columns, so M is copied first. N is not copied and must
  // not overlap M.
  std::memcpy(a, m, sizeof a);
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) {
      m[4 * c + r] = a[r] * n[4 * c] + a[4 + r] * n[4 * c + 1] + a[8 + r] * n[4 * c + 2] +
                     a[12 + r] * n[4 * c + 3];
    }
  }
}

void VO_MultiplyMatrixDouble(float* m, const double* n) {
  float a[VO_MATRIX_ELEMENTS];
  std::memcpy(a, m, sizeof a);
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) {
      // The double operand makes the whole sum double; rounding happens only at the store.
      const double sum = a[r] * n[4 * c] + a[4 + r] * n[4 * c + 1] + a[8 + r] * n[4 * c + 2] +
                         a[12 + r] * n[4 * c + 3];
      m[4 * c + r] = static_cast<float>(sum);
    }
  }
}

void VO_RotateColumns(float* m, const VO_Rotation& rotation) {
  // Twelve floats are enough, since column 3 is neither read nor written.
  float a[12];
  std::memcpy(a, m, sizeof a);
  const float* r = rotation.r;
  for (int j = 0; j < 3; ++j) {
    for (int row = 0; row < 4; ++row) {
      m[4 * j + row] = a[row] * r[3 * j] + a[4 + row] * r[3 * j + 1] + a[8 + row] * r[3 * j + 2];
    }
  }
}

void VO_ScaleColumns(float* m, float x, float y, float z) {
  ScaleColumnsIn(m, x, y, z);
}

void VO_ScaleColumns(float* m, double x, double y, double z) {
  ScaleColumnsIn(m, x, y, z);
}

void VO_TranslateColumns(float* m, float x, float y, float z) {
  TranslateColumnsIn(m, x, y, z);
}

void VO_TranslateColumns(float* m, double x, double y, double z) {
  TranslateColumnsIn(m, x, y, z);
}

void VO_OrthoColumns(float* m, double left, double right, double bottom, double top,
                     double zNear, double zFar) {
  // The translation must come first, because it needs the unscaled columns. For left 0 and right
  // 640 it subtracts column 0 once from column 3, then scales column 0 by 2 / 640.
  TranslateColumnsIn(m, -(right + left) / (right - left), -(top + bottom) / (top - bottom),
                     -(zFar + zNear) / (zFar - zNear));
  ScaleColumnsIn(m, 2.0 / (right - left), 2.0 / (top - bottom), 2.0 / (zNear - zFar));
}

void VO_FrustumColumns(float* m, double left, double right, double bottom, double top,
                       double zNear, double zFar) {
  // The new column 2 needs the old column 3, and the new column 3 needs the old column 2, so both
  // are saved.
  float oldColumn2[4];
  float oldColumn3[4];
  std::memcpy(oldColumn2, Column(m, 2), sizeof oldColumn2);
  std::memcpy(oldColumn3, Column(m, 3), sizeof oldColumn3);
  const double twoNear = 2.0 * zNear;
  const double w = twoNear / (zNear - zFar);
  const double a = (right + left) / twoNear;
  const double b = (top + bottom) / twoNear;
  const double d = (zFar + zNear) / twoNear;
  for (int r = 0; r < 4; ++r) {
    const double column0 = m[r] * (twoNear / (right - left));
    const double column1 = m[4 + r] * (twoNear / (top - bottom));
    const double scaled2 = w * oldColumn2[r];
    m[r] = static_cast<float>(column0);
    m[4 + r] = static_cast<float>(column1);
    // Columns 0 and 1 are already scaled here, which is why a and b divide by twice the near value
    // instead of the box size. With near 1 and far 3, w is -1 and d is 2, so old column 2 counts
    // -2 times here and -3 times in column 3.
    m[8 + r] = static_cast<float>(a * column0 + b * column1 + d * scaled2 - oldColumn3[r]);
    m[12 + r] = static_cast<float>(scaled2 * zFar);
  }
}

void VO_OrthoMatrix(float* out, double left, double right, double bottom, double top,
                    double zNear, double zFar) {
  VO_SetIdentityMatrix(out);
  out[0] = static_cast<float>(2.0 / (right - left));
  out[5] = static_cast<float>(2.0 / (top - bottom));
  out[10] = static_cast<float>(-2.0 / (zFar - zNear));
  out[12] = static_cast<float>(-(right + left) / (right - left));
  out[13] = static_cast<float>(-(top + bottom) / (top - bottom));
  out[14] = static_cast<float>(-(zFar + zNear) / (zFar - zNear));
}

void VO_FrustumMatrix(float* out, double left, double right, double bottom, double top,
                      double zNear, double zFar) {
  // The ranges are narrowed to float before dividing, unlike in VO_FrustumColumns, so the last
  // bits of the two results may differ.
  const float width = static_cast<float>(right - left);
  const float height = static_cast<float>(top - bottom);
  const float depth = static_cast<float>(zFar - zNear);
  std::memset(out, 0, VO_MATRIX_ELEMENTS * sizeof(float));
  out[0] = static_cast<float>(2.0 * zNear / width);
  out[5] = static_cast<float>(2.0 * zNear / height);
  out[8] = static_cast<float>((right + left) / width);
  out[9] = static_cast<float>((top + bottom) / height);
  out[10] = static_cast<float>(-(zFar + zNear) / depth);
  out[11] = -1.0f;
  out[14] = static_cast<float>(-2.0 * zFar * zNear / depth);
}
