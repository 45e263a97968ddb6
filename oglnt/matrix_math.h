// Arithmetic on 4x4 single-precision matrices, column-major: element 4*c + r is column c,
// row r, and elements 12-14 hold the translation. The in-place forms change a matrix M into
// M x N for a special N without forming N: only the columns N touches are recomputed.
#pragma once

#include <cstdint>

inline constexpr uint32_t VO_MATRIX_ELEMENTS = 16;

void VO_SetIdentityMatrix(float* matrix);

// The 3x3 part of a rotation about a unit axis, by the cosine and sine of its angle:
// r[3*j + k] is row k of column j.
struct VO_Rotation {
  float r[9];
};
VO_Rotation VO_RotationTerms(float x, float y, float z, float cosine, float sine);

// Scales the axis to unit length: a squared length not above 0 gives the zero axis, one whose
// float is exactly 1.0 leaves it as it is. Returns the length.
float VO_NormalizeAxis(const float* in, float* out);

// M := M x N, the general product; the double form rounds each element once to float.
void VO_MultiplyMatrix(float* m, const float* n);
void VO_MultiplyMatrixDouble(float* m, const double* n);

// Columns 0-2 of M := M's columns 0-2 times the rotation; column 3 keeps its values.
void VO_RotateColumns(float* m, const VO_Rotation& rotation);

// Columns 0-2 scaled by x, y, z; column 3 += x column 0 + y column 1 + z column 2. The
// arithmetic is done in the arguments' precision.
void VO_ScaleColumns(float* m, float x, float y, float z);
void VO_ScaleColumns(float* m, double x, double y, double z);
void VO_TranslateColumns(float* m, float x, float y, float z);
void VO_TranslateColumns(float* m, double x, double y, double z);

// M := M x the orthographic or the frustum matrix of the box, in place. The caller has ruled
// out the zero ranges.
void VO_OrthoColumns(float* m, double left, double right, double bottom, double top,
                     double zNear, double zFar);
void VO_FrustumColumns(float* m, double left, double right, double bottom, double top,
                       double zNear, double zFar);

// The operand matrices themselves, as the matrix hooks receive them.
void VO_OrthoMatrix(float* out, double left, double right, double bottom, double top,
                    double zNear, double zFar);
void VO_FrustumMatrix(float* out, double left, double right, double bottom, double top,
                      double zNear, double zFar);
