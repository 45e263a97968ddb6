#include "geometry/viewport.h"

#include <algorithm>

#include "device.h"
#include "float_convert.h"
#include "geometry/matrix_analysis.h"
#include "soft/fragment_state.h"
#include "texture_state_cores.h"
#include "state_block.h"

namespace {

// A rectangle in screen pixels, y growing downwards.
struct Box {
  int32_t left, right, top, bottom;
};

int32_t Whole(float value) {
  return VO_TruncateToInt(value);
}

// An edge of the scissor box, which may lie as far off as the integer range allows.
int32_t ClampedWhole(double value) {
  return VO_TruncateToInt(std::clamp(value, -2147483648.0, 2147483647.0));
}

int32_t Round(float value) {
  return VO_TruncateToInt(value + 0.5f);
}

VO_ScreenRect ScreenRect(const Box& box) {
  return VO_ScreenRect{box.left, box.top, box.right, box.bottom};
}

void Store(float* words, const Box& box) {
  words[0] = static_cast<float>(box.left);
  words[1] = static_cast<float>(box.right);
  words[2] = static_cast<float>(box.top);
  words[3] = static_cast<float>(box.bottom);
}

// The scissor box is kept in GL window coordinates: x from the drawable's left edge, y from
// its bottom edge upwards.
void ClipToScissor(Box& box, const VO_StateBlock& s) {
  const double left = s.windowRect[0];
  const double bottom = s.windowRect[3];
  box.left = std::max(box.left, ClampedWhole(s.scissorBox[0] + left));
  box.right = std::min(box.right, ClampedWhole(s.scissorBox[1] + left));
  box.top = std::max(box.top, ClampedWhole(bottom - s.scissorBox[3]));
  box.bottom = std::min(box.bottom, ClampedWhole(bottom - s.scissorBox[2]));
}

// Window rectangle, chip and software scissor, window and viewport bounds, x and y clip
// limits. The small offsets keep pixel centres on the left and top edges outside.
void ValidateWindowRect() {
  VO_StateBlock& s = vo_liveState;
  const float sx = s.viewportScale[0];
  const float sy = s.viewportScale[1];  // negative: window y grows downwards
  const float cx = s.viewportOffset[0] - 0.063f;
  const float cy = s.viewportOffset[1] + 0.001f;
  const Box viewport{Round(cx - sx), Round(cx + sx), Round(cy + sy), Round(cy - sy)};
  // The chip works in screen pixels: the window's extent counts from its corner, and the
  // clear rectangle without scissoring is the whole window.
  const int32_t originX = Whole(s.windowRect[0]);
  const int32_t originY = Whole(s.windowRect[2]);
  const Box drawable{originX, originX + Whole(s.windowExtent[0]), originY,
                     originY + Whole(s.windowExtent[1])};

  Box window{std::max({viewport.left, 0, originX}),
             std::min({viewport.right, drawable.right, Whole(s.windowRect[1])}),
             std::max({viewport.top, 0, originY}),
             std::min({viewport.bottom, drawable.bottom, Whole(s.windowRect[3])})};
  Box bounds = viewport;
  VO_ScreenRect clearRect = ScreenRect(drawable);
  if ((s.stateFlags & VO_SF_SCISSOR_TEST) != 0) {
    ClipToScissor(window, s);
    ClipToScissor(bounds, s);
    clearRect = ScreenRect(window);
  }
  s.lodLimit = 1000.0f;

  VO_Device* device = vo_currentDevice;
  VO_DeviceEnableScissor(device, 1);
  VO_DeviceSetScissorRect(device, ScreenRect(window));
  VO_DeviceSetClearRect(device, clearRect);
  VO_SwSetScissor(window.left, window.top, window.right - window.left,
                              window.bottom - window.top);

  Store(s.windowBounds, window);
  Store(s.viewportBounds, bounds);
  s.clipLimits[0] = std::max(static_cast<float>(window.left) + 0.061f, 0.0f);
  s.clipLimits[1] = static_cast<float>(window.right) + 0.061f;
  s.clipLimits[2] = std::max(static_cast<float>(window.top) + 0.001f, 0.0f);
  s.clipLimits[3] = static_cast<float>(window.bottom) + 0.001f;
  s.dirtyFlags |= VO_DIRTY_DEVICE;
}

// The eye-linear coordinates follow the modelview.
void RefreshEyePlanes(VO_StateBlock& s) {
  constexpr uint32_t kGenBits[VO_TEXGEN_COORDS] = {VO_TEXTURE_GEN_S, VO_TEXTURE_GEN_T,
                                                   VO_TEXTURE_GEN_R, VO_TEXTURE_GEN_Q};
  for (uint32_t i = 0; i < VO_TEXGEN_COORDS; ++i) {
    if ((s.textureEnables & kGenBits[i]) != 0 && s.texGen[i].mode == GL_EYE_LINEAR) {
      VO_RefreshTexGenPlane(&s.texGen[i]);
    }
  }
}

bool HasProjectiveRow(const float* m) {
  return m[3] != 0.0f || m[7] != 0.0f || m[11] != 0.0f;
}

// Row r of a x b, all four columns, into out.
void ProductRow(float* out, const float* a, const float* b, int r) {
  for (int c = 0; c < 4; ++c) {
    out[4 * c + r] = a[r] * b[4 * c] + a[4 + r] * b[4 * c + 1] + a[8 + r] * b[4 * c + 2] +
                     a[12 + r] * b[4 * c + 3];
  }
}

// The depth row of the composite without polygon offset, kept whenever it is recomputed:
// the composite itself may carry the offset row that the last validation installed.
void KeepDepthRow(VO_StateBlock& s) {
  for (int c = 0; c < 4; ++c) {
    s.plainDepthRow[c] = s.compositeMatrix[4 * c + 2];
  }
}

// Row r of the viewport transform times an affine projection, divided through by P[15].
void AffineViewportRow(VO_StateBlock& s, int r) {
  const float* p = s.projectionMatrix;
  float* rv = s.projectionViewport;
  const float scale = s.viewportScale[r];
  for (int c = 0; c < 4; ++c) {
    rv[4 * c + r] = scale * p[4 * c + r] / p[15];
  }
  rv[12 + r] += s.viewportOffset[r];
}

void AffineComposite(VO_StateBlock& s, uint32_t bits) {
  s.stateFlags &= ~VO_SF_PERSPECTIVE;
  float* rv = s.projectionViewport;
  rv[3] = rv[7] = rv[11] = 0.0f;
  rv[15] = 1.0f;
  if ((bits & (VO_DIRTY_VIEWPORT | VO_DIRTY_PROJECTION)) != 0) {
    AffineViewportRow(s, 0);
    AffineViewportRow(s, 1);
  }
  if ((bits & (VO_DIRTY_DEPTH_RANGE | VO_DIRTY_PROJECTION)) != 0) {
    AffineViewportRow(s, 2);
  }
  const float* m = s.modelviewMatrix;
  float* composite = s.compositeMatrix;
  if ((bits & (VO_DIRTY_VIEWPORT | VO_DIRTY_PROJECTION | VO_DIRTY_MODELVIEW)) != 0) {
    ProductRow(composite, rv, m, 0);
    ProductRow(composite, rv, m, 1);
  }
  if ((bits & (VO_DIRTY_DEPTH_RANGE | VO_DIRTY_PROJECTION | VO_DIRTY_MODELVIEW)) != 0) {
    ProductRow(composite, rv, m, 2);
    KeepDepthRow(s);
  }
  if ((bits & (VO_DIRTY_PROJECTION | VO_DIRTY_MODELVIEW)) != 0) {
    for (int c = 0; c < 4; ++c) {
      composite[4 * c + 3] = m[4 * c + 3];
    }
  }
}

void ProjectiveComposite(VO_StateBlock& s, uint32_t bits) {
  const float* p = s.projectionMatrix;
  float* rv = s.projectionViewport;
  if ((bits & (VO_DIRTY_VIEWPORT | VO_DIRTY_DEPTH_RANGE | VO_DIRTY_PROJECTION)) != 0) {
    for (int c = 0; c < 4; ++c) {
      for (int r = 0; r < 3; ++r) {
        rv[4 * c + r] = s.viewportScale[r] * p[4 * c + r] + s.viewportOffset[r] * p[4 * c + 3];
      }
      rv[4 * c + 3] = p[4 * c + 3];
    }
  }
  for (int r = 0; r < 4; ++r) {
    ProductRow(s.compositeMatrix, rv, s.modelviewMatrix, r);
  }
  KeepDepthRow(s);
  VO_AnalyzeProjection();
}

// 3x3 determinant of rows a, b, d over the columns i, j, k.
double Minor(const double* a, const double* b, const double* d, int i, int j, int k) {
  return a[i] * (b[j] * d[k] - b[k] * d[j]) - a[j] * (b[i] * d[k] - b[k] * d[i]) +
         a[k] * (b[i] * d[j] - b[j] * d[i]);
}

// The facing reference: under an affine projection the y row of the composite crossed with
// its x row; under a projective one the vector orthogonal to its x, y and w rows.
void ValidateFacing(VO_StateBlock& s, bool projective) {
  const float* c = s.compositeMatrix;
  float* e = s.facingEye;
  if (!projective) {
    const float x[3] = {c[0], c[4], c[8]};
    const float y[3] = {c[1], c[5], c[9]};
    e[0] = y[1] * x[2] - y[2] * x[1];
    e[1] = y[2] * x[0] - y[0] * x[2];
    e[2] = y[0] * x[1] - y[1] * x[0];
    return;
  }
  double x[4], y[4], w[4];
  for (int i = 0; i < 4; ++i) {
    x[i] = c[4 * i];
    y[i] = c[4 * i + 1];
    w[i] = c[4 * i + 3];
  }
  e[0] = static_cast<float>(Minor(x, y, w, 1, 2, 3));
  e[1] = static_cast<float>(-Minor(x, y, w, 0, 2, 3));
  e[2] = static_cast<float>(Minor(x, y, w, 0, 1, 3));
  e[3] = static_cast<float>(-Minor(x, y, w, 0, 1, 2));
}

// Depth row and depth offset of offset primitives: the sum factor + units, scaled to the
// chip's depth units (1000 x 2^-21), added in clip w.
void ValidatePolygonOffset(VO_StateBlock& s) {
  const double u = static_cast<double>(s.polygonOffsetSum) * (125.0 / 262144.0);
  for (int c = 0; c < 4; ++c) {
    s.offsetDepthRow[c] = static_cast<float>(s.plainDepthRow[c] + u * s.compositeMatrix[4 * c + 3]);
  }
  s.offsetDepthOffset = static_cast<float>(s.plainDepthOffset + u);
}

}  // namespace

void VO_ValidateViewport(uint32_t dirtyBits) {
  VO_StateBlock& s = vo_liveState;
  if ((dirtyBits & VO_DIRTY_VIEWPORT) != 0) {
    ValidateWindowRect();
  }
  uint32_t matrixBits = dirtyBits;
  if ((dirtyBits & VO_DIRTY_MODELVIEW) != 0) {
    const uint32_t was = s.stateFlags & VO_SF_PROJECTIVE_MODELVIEW;
    const uint32_t now = HasProjectiveRow(s.modelviewMatrix) ? VO_SF_PROJECTIVE_MODELVIEW : 0;
    s.stateFlags = (s.stateFlags & ~VO_SF_PROJECTIVE_MODELVIEW) | now;
    // The two composite forms build the viewport-projection product differently: a change
    // of form rebuilds it whole.
    if (was != now) {
      matrixBits |= VO_DIRTY_VIEWPORT | VO_DIRTY_DEPTH_RANGE | VO_DIRTY_PROJECTION;
    }
    RefreshEyePlanes(s);
  }
  const bool projective = HasProjectiveRow(s.projectionMatrix) ||
                          (s.stateFlags & VO_SF_PROJECTIVE_MODELVIEW) != 0;
  if (projective) {
    if ((matrixBits & (VO_DIRTY_VIEWPORT | VO_DIRTY_DEPTH_RANGE | VO_DIRTY_PROJECTION |
                       VO_DIRTY_MODELVIEW)) != 0) {
      ProjectiveComposite(s, matrixBits);
    }
  } else {
    AffineComposite(s, matrixBits);
  }
  if ((s.stateFlags & VO_SF_FACING) != 0) {
    ValidateFacing(s, projective);
  }
  if ((s.rasterFlags & (VO_RF_POLYGON_OFFSET_POINT | VO_RF_POLYGON_OFFSET_LINE |
                        VO_RF_POLYGON_OFFSET_FILL)) != 0) {
    ValidatePolygonOffset(s);
  }
  VO_UpdatePerspectiveKicks();
}

void VO_UpdatePerspectiveKicks() {
  VO_StateBlock& s = vo_liveState;
  const bool perspective = (s.stateFlags & VO_SF_PERSPECTIVE) != 0;
  for (int i = 1; i < 8; ++i) {
    s.slotControlWords[i] = perspective ? (s.slotControlWords[i] | VO_KICK_PERSPECTIVE)
                                        : (s.slotControlWords[i] & ~VO_KICK_PERSPECTIVE);
  }
}
