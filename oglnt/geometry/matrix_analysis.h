// Classification and inversion of the live matrices at validation: whether the projection is
// a perspective one (and the depth words that go with it), whether the modelview is a
// similarity that lighting may undo in object space, and the affine inverse used for normals,
// clip planes, lights and eye planes.
#pragma once

#include <cstdint>

// Depth scale and offset, w limits and VO_SF_PERSPECTIVE from the projection, or from the
// composite matrix while the modelview is projective.
void VO_AnalyzeProjection();

// modelviewScale: the uniform scale of a similarity modelview, else 0.
void VO_AnalyzeModelview();

// The inverse of the affine matrix `source` (its w row is ignored) into `destination`, which
// may be the same matrix. Returns 1, or 0 with a zero 3x3 part and translation when the 3x3
// part is singular.
int32_t VO_InvertAffineMatrix(float* destination, const float* source);
