// A current context with its three matrix stacks and hooks that record what they are told,
// over a live state block at the defaults of a new context, and a double-precision oracle for
// matrix products.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "context.h"
#include "current_context.h"
#include "matrix_commands.h"
#include "matrix_current.h"
#include "matrix_math.h"
#include "state_block.h"
#include "state_words.h"

namespace matrix_test {

using Matrix = std::array<float, 16>;
using MatrixD = std::array<double, 16>;

inline Matrix Identity() {
  Matrix m{};
  VO_SetIdentityMatrix(m.data());
  return m;
}

inline Matrix Load(const float* source) {
  Matrix m;
  std::copy(source, source + 16, m.begin());
  return m;
}

// a x b, column-major, in double precision.
inline MatrixD Product(const MatrixD& a, const MatrixD& b) {
  MatrixD out{};
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) {
      for (int k = 0; k < 4; ++k) out[4 * c + r] += a[4 * k + r] * b[4 * c + k];
    }
  }
  return out;
}

inline MatrixD Widen(const Matrix& m) {
  MatrixD out;
  std::copy(m.begin(), m.end(), out.begin());
  return out;
}

// Elements agree within a relative tolerance of the larger magnitude (and 1e-6 absolute).
inline void ExpectMatrixNear(const Matrix& actual, const MatrixD& expected,
                             double tolerance = 1e-5) {
  for (int i = 0; i < 16; ++i) {
    const double bound = tolerance * std::max(1.0, std::fabs(expected[i]));
    EXPECT_NEAR(actual[i], expected[i], bound) << "element " << i;
  }
}

// A matrix with no zero element and a projective row, so that every element of a product
// depends on every operand element.
inline Matrix Busy() {
  return Matrix{1.5f, -0.25f, 0.75f, 0.125f, 0.5f, 2.0f,  -1.0f, -0.0625f,
                -0.5f, 0.25f, 1.25f, 0.25f,  3.0f, -2.0f, 0.5f,  1.5f};
}

// What the context's hooks were told.
struct HookLog {
  int perCall = 0;
  int loadIdentity = 0;
  int loadMatrix = 0;
  int multMatrix = 0;
  Matrix operand{};  // the matrix of the last loadMatrix or multMatrix call
  int MatrixHooks() const { return loadIdentity + loadMatrix + multMatrix; }
};
inline HookLog hookLog;

class MatrixTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vo_liveState = VO_StateBlock{};
    VO_StateBlock& s = vo_liveState;
    VO_SetIdentityMatrix(s.modelviewMatrix);
    VO_SetIdentityMatrix(s.projectionMatrix);
    VO_SetIdentityMatrix(s.textureMatrix);
    s.currentMatrix = s.modelviewMatrix;
    s.currentMatrixDirtyBit = VO_DIRTY_MODELVIEW;
    s.attribChangeMask[VO_ATTRIB_LEVEL_WORD] = VO_ATTRIB_BOTTOM_LEVEL;
    hookLog = HookLog{};

    context = std::make_unique<VO_Context>();
    for (const VO_MatrixModeInfo& info : vo_matrixModes) {
      const size_t depth = static_cast<size_t>(info.stackDepth);
      entries.emplace_back(depth);
      flags.emplace_back(depth, 0u);
      VO_MatrixStack& stack = *Stack(info.mode);
      stack.entries = entries.back().data();
      stack.changedFlags = flags.back().data();
    }
    VO_ContextHooks& hooks = context->hooks;
    hooks.perCallHook = [](VO_Context*) -> int32_t { return ++hookLog.perCall, 1; };
    hooks.loadIdentityHook = [](VO_Context*) { ++hookLog.loadIdentity; };
    hooks.loadMatrixHook = [](VO_Context*, const float* m) {
      ++hookLog.loadMatrix;
      hookLog.operand = Load(m);
    };
    hooks.multMatrixHook = [](VO_Context*, const float* m) {
      ++hookLog.multMatrix;
      hookLog.operand = Load(m);
    };
    context->depthBuffer.depthMaximum = 0xffffff;
    VO_InitMatrixStacks(context.get());
    vo_currentContext = context.get();
  }
  void TearDown() override { vo_currentContext = nullptr; }

  VO_MatrixStack* Stack(GLenum mode) {
    switch (mode) {
      case GL_MODELVIEW: return &context->modelviewStack;
      case GL_PROJECTION: return &context->projectionStack;
      default: return &context->textureStack;
    }
  }
  // glMatrixMode as the hardware path does it: the live choice and the context's mode.
  void SelectMode(GLenum mode) {
    VO_MatrixMode(mode);
    context->matrixMode = mode;
  }
  Matrix Live() const { return Load(vo_liveState.currentMatrix); }
  void SetLive(const Matrix& m) { std::copy(m.begin(), m.end(), vo_liveState.currentMatrix); }
  void EnterBegin() { vo_liveState.stateFlags |= VO_SF_IN_BEGIN; }

  std::unique_ptr<VO_Context> context;
  std::vector<std::vector<VO_MatrixStackEntry>> entries;
  std::vector<std::vector<uint32_t>> flags;
};

// The projections glOrtho and glFrustum multiply by.
inline Matrix Ortho(double l, double r, double b, double t, double n, double f) {
  Matrix m;
  VO_OrthoMatrix(m.data(), l, r, b, t, n, f);
  return m;
}

inline Matrix Frustum(double l, double r, double b, double t, double n, double f) {
  Matrix m;
  VO_FrustumMatrix(m.data(), l, r, b, t, n, f);
  return m;
}

}  // namespace matrix_test
