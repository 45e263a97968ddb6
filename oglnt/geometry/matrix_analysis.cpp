#include "geometry/matrix_analysis.h"

#include <algorithm>
#include <cmath>

#include "state_block.h"
#include "state_words.h"

namespace {

float Dot3(const float* a, const float* b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The first three elements of row r of a column-major matrix.
void Row3(const float* m, int r, float* out) {
  out[0] = m[r];
  out[1] = m[4 + r];
  out[2] = m[8 + r];
}

// Clip w at the depth where the window depth equals `limit`, raised to a small positive floor.
float WAtDepth(float n, float r, float limit) {
  return std::max(n / (r - limit), 1.0e-6f);
}

// How the depth row z of m follows its w row: ratio = (w . z) / |w|^2 over the first three
// elements, and constant = ratio w15 - z14 over the last. False when the first three elements
// of the w row are all zero.
bool DepthAgainstW(const float* m, float* ratio, float* constant) {
  float w[3], z[3];
  Row3(m, 3, w);
  Row3(m, 2, z);
  const float ww = Dot3(w, w);
  if (ww == 0.0f) {
    return false;
  }
  *ratio = Dot3(w, z) / ww;
  *constant = *ratio * m[15] - m[14];
  return true;
}

}  // namespace

// Under a perspective projection the vertex hooks send a depth linear in clip w. The test asks
// whether the depth row is an affine function of the w row plus a constant that does not vanish.
void VO_AnalyzeProjection() {
  VO_StateBlock& s = vo_liveState;
  s.depthScale = 1.0f;
  s.depthOffset = 0.0f;
  s.plainDepthOffset = 0.0f;
  s.stateFlags &= ~VO_SF_PERSPECTIVE;

  const bool fromComposite = (s.stateFlags & VO_SF_PROJECTIVE_MODELVIEW) != 0;
  float c, b;
  if (!DepthAgainstW(fromComposite ? s.compositeMatrix : s.projectionMatrix, &c, &b)) {
    return;
  }
  const bool parallel = c >= -1.0f && c <= 1.0f;
  if (b == 0.0f || (parallel && (!fromComposite || s.keepChannel == 0))) {
    return;
  }
  const float sz = s.viewportScale[2];
  s.depthScale = (2.0f * c - 2.0f) * sz / b;
  s.depthOffset = s.viewportOffset[2] - sz;
  s.plainDepthOffset = s.depthOffset;

  float r, n;
  if (!DepthAgainstW(s.compositeMatrix, &r, &n)) {
    return;
  }
  const float zMin = s.clipLimits[4];
  const float zMax = s.clipLimits[5];
  if (r - zMin == 0.0f || r - zMax == 0.0f) {
    return;
  }
  const float atMin = WAtDepth(n, r, zMin);
  const float atMax = WAtDepth(n, r, zMax);
  s.wLimits[0] = std::min(atMin, atMax);
  s.wLimits[1] = std::max(atMin, atMax);
  s.stateFlags |= VO_SF_PERSPECTIVE;
}

// A similarity (rotation, translation, one uniform scale) lets lighting work in object space.
void VO_AnalyzeModelview() {
  VO_StateBlock& s = vo_liveState;
  const float* m = s.modelviewMatrix;
  s.modelviewScale = 0.0f;
  if (m[3] != 0.0f || m[7] != 0.0f || m[11] != 0.0f) {
    return;
  }
  float columns[3][3];
  for (int c = 0; c < 3; ++c) {
    for (int r = 0; r < 3; ++r) {
      columns[c][r] = (m[15] == 1.0f) ? m[4 * c + r] : m[4 * c + r] / m[15];
    }
  }
  const float* a = columns[0];
  const float* b = columns[1];
  const float* c = columns[2];
  const float lengthA = Dot3(a, a);
  const float lengthB = Dot3(b, b);
  const float lengthC = Dot3(c, c);
  const float ab = Dot3(a, b);
  const float ac = Dot3(a, c);
  const float bc = Dot3(b, c);
  const bool similar = std::fabs(lengthA - lengthB) / lengthA <= 0.01 &&
                       std::fabs(lengthB - lengthC) / lengthA <= 0.01 && ab * ab <= 0.0001 &&
                       ac * ac <= 0.0001 && bc * bc <= 0.0001;
  if (similar) {
    s.modelviewScale = std::sqrt(lengthA);
  }
}
