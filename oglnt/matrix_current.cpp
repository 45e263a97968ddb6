/*
 * Runs the matrix commands on the live state block. VO_MatrixMode looks the mode up in
 * vo_matrixModes and stores a pointer to that live matrix together with its dirty bit; the later
 * commands work through this pair and never see the mode itself. Most of them hand Change a lambda
 * that calls the in-place arithmetic of matrix_math, so the Begin/End test comes first and the
 * dirty bit last. The plain load and the frustum bypass Change and mark the matrix themselves.
 */
#include "matrix_current.h"

#include <cmath>
#include <cstring>

#include "matrix_math.h"
#include "matrix_stack.h"
#include "memory.h"
#include "state_words.h"

namespace {

// Degrees to radians for the live matrices: 3.141592 / 180, not pi / 180.
constexpr double kLiveDegreesToRadians = 0.01745328888888889;

// The Begin/End test of every routine but the plain load.
bool Refused() {
  if ((vo_liveState.stateFlags & VO_SF_IN_BEGIN) != 0) {
    VO_RecordError(GL_INVALID_OPERATION);
    return true;
  }
  return false;
}

float* Current() {
  return vo_liveState.currentMatrix;
}

void MarkChanged() {
  vo_liveState.dirtyFlags |= vo_liveState.currentMatrixDirtyBit;
}

// Applies a change to the current matrix unless the call is refused.
template <typename Changer>
void Change(Changer change) {
  if (Refused()) {
    return;
  }
  // The changer writes straight into the live matrix and nothing can undo it, so every check has
  // to come before this step.
  change(Current());
  MarkChanged();
}

}  // namespace

// The stack code finds a context's stack by an entry's position here, so the order must match its
// own table.
const VO_MatrixModeInfo vo_matrixModes[VO_MATRIX_MODES] = {
    {GL_MODELVIEW, &VO_StateBlock::modelviewMatrix, VO_DIRTY_MODELVIEW,
     VO_MODELVIEW_STACK_DEPTH},
    {GL_PROJECTION, &VO_StateBlock::projectionMatrix, VO_DIRTY_PROJECTION,
     VO_PROJECTION_STACK_DEPTH},
    {GL_TEXTURE, &VO_StateBlock::textureMatrix, VO_DIRTY_TEXTURE_MATRIX, VO_TEXTURE_STACK_DEPTH},
};

const VO_MatrixModeInfo* VO_FindMatrixMode(GLenum mode) {
  for (const VO_MatrixModeInfo& info : vo_matrixModes) {
    if (info.mode == mode) {
      return &info;
    }
  }
  return nullptr;
}

void VO_MatrixMode(GLenum mode) {
  if (Refused()) {
    return;
  }
  const VO_MatrixModeInfo* info = VO_FindMatrixMode(mode);
  if (info == nullptr) {
    VO_RecordError(GL_INVALID_ENUM);
    return;
  }
  VO_StateBlock& s = vo_liveState;
  // Points into the live block rather than copying; pointer and dirty bit must change together, or
  // a later change would mark the wrong matrix.
  s.currentMatrix = s.*(info->liveMatrix);
  s.currentMatrixDirtyBit = info->dirtyBit;
  s.attribChangeMask[VO_ITEM_MATRIX_MODE] |= s.attribChangeMask[VO_ATTRIB_LEVEL_WORD];
}

void VO_LoadCurrentIdentity() {
  Change([](float* m) { VO_SetIdentityMatrix(m); });
}

void VO_LoadCurrentMatrixf(const GLfloat* matrix) {
  // There is no Begin/End test here, and memmove allows a source that overlaps the live matrix.
  std::memmove(Current(), matrix, VO_MATRIX_ELEMENTS * sizeof(float));
  MarkChanged();
}

void VO_MultCurrentMatrixf(const GLfloat* matrix) {
  Change([matrix](float* m) { VO_MultiplyMatrix(m, matrix); });
}

void VO_MultCurrentMatrixd(const GLdouble* matrix) {
  Change([matrix](float* m) { VO_MultiplyMatrixDouble(m, matrix); });
}

void VO_RotateCurrentMatrixf(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
  Change([=](float* m) {
    const float length = std::sqrt(x * x + y * y + z * z);
    // With this constant 90 degrees gives 1.570796, so the cosine comes out near 3.3e-7.
    const double radians = angle * kLiveDegreesToRadians;
    VO_RotateColumns(m, VO_RotationTerms(x / length, y / length, z / length,
                                         static_cast<float>(std::cos(radians)),
                                         static_cast<float>(std::sin(radians))));
  });
}

void VO_RotateCurrentMatrixd(GLdouble angle, GLdouble x, GLdouble y, GLdouble z) {
  // Narrowing first makes both rotation forms give the same matrix for the same float values.
  VO_RotateCurrentMatrixf(static_cast<float>(angle), static_cast<float>(x),
                          static_cast<float>(y), static_cast<float>(z));
}

void VO_ScaleCurrentMatrixf(GLfloat x, GLfloat y, GLfloat z) {
  Change([=](float* m) { VO_ScaleColumns(m, x, y, z); });
}

void VO_ScaleCurrentMatrixd(GLdouble x, GLdouble y, GLdouble z) {
  Change([=](float* m) { VO_ScaleColumns(m, x, y, z); });
}

void VO_TranslateCurrentMatrixf(GLfloat x, GLfloat y, GLfloat z) {
  Change([=](float* m) { VO_TranslateColumns(m, x, y, z); });
}

void VO_TranslateCurrentMatrixd(GLdouble x, GLdouble y, GLdouble z) {
  Change([=](float* m) { VO_TranslateColumns(m, x, y, z); });
}

void VO_FrustumCurrentMatrix(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top,
                             GLdouble zNear, GLdouble zFar) {
  if (Refused()) {
    return;
  }
  // The negated comparisons also reject NaN. The ranges are tested as floats, so a width of 1e-50
  // counts as zero although the double is not.
  if (!(zNear > 0.0) || !(zFar > 0.0) || static_cast<float>(right - left) == 0.0f ||
      static_cast<float>(top - bottom) == 0.0f || static_cast<float>(zFar - zNear) == 0.0f) {
    VO_RecordError(GL_INVALID_VALUE);
    return;
  }
  VO_FrustumColumns(Current(), left, right, bottom, top, zNear, zFar);
  MarkChanged();
}

void VO_OrthoCurrentMatrix(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top,
                           GLdouble zNear, GLdouble zFar) {
  // With the keep-channel flag, a box whose left or right edge lies on a pixel centre is
  // moved onto pixel edges.
  if (vo_liveState.keepChannel != 0 && left > 0.0 && right > 0.0 &&
      (left - std::trunc(left) == 0.5 || right - std::trunc(right) == 0.5)) {
    // Both edges are rounded even if only one lies on a half: 10.25 and 20.5 become 10 and 21.
    // Bottom and top stay as given.
    left = std::trunc(left + 0.5);
    right = std::trunc(right + 0.5);
  }
  Change([=](float* m) { VO_OrthoColumns(m, left, right, bottom, top, zNear, zFar); });
}
