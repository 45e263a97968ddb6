#include <cstring>

#include "geometry/matrix_analysis.h"

int32_t VO_InvertAffineMatrix(float* destination, const float* source) {
  float m[16];
  std::memcpy(m, source, sizeof m);
  // a(r, c) of the 3x3 part.
  auto a = [&m](int r, int c) { return m[4 * c + r]; };
  // Cofactors, cof[r][c] of element (r, c).
  float cof[3][3];
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      const int r0 = (r + 1) % 3, r1 = (r + 2) % 3;
      const int c0 = (c + 1) % 3, c1 = (c + 2) % 3;
      cof[r][c] = a(r0, c0) * a(r1, c1) - a(r0, c1) * a(r1, c0);
    }
  }
  const float determinant = a(0, 0) * cof[0][0] + a(0, 1) * cof[0][1] + a(0, 2) * cof[0][2];
  std::memset(destination, 0, 16 * sizeof(float));
  destination[15] = 1.0f;
  if (determinant == 0.0f) {
    return 0;
  }
  // The inverse is the transposed cofactor matrix over the determinant.
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      destination[4 * c + r] = cof[c][r] / determinant;
    }
  }
  for (int r = 0; r < 3; ++r) {
    destination[12 + r] = -(destination[r] * m[12] + destination[4 + r] * m[13] +
                            destination[8 + r] * m[14]);
  }
  return 1;
}
