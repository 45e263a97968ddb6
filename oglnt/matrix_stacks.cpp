// The context's matrix stacks: initial contents, push and pop.
#include <cstring>

#include "context.h"
#include "matrix_commands.h"
#include "matrix_current.h"
#include "matrix_math.h"
#include "memory.h"

namespace {

// The stack of each entry of vo_matrixModes, in the same order.
constexpr VO_MatrixStack VO_Context::*kStacks[VO_MATRIX_MODES] = {
    &VO_Context::modelviewStack,
    &VO_Context::projectionStack,
    &VO_Context::textureStack,
};

VO_MatrixStack& StackOf(VO_Context* context, const VO_MatrixModeInfo* info) {
  return context->*kStacks[info - vo_matrixModes];
}

// The entry of the context's matrix mode; GL_INVALID_ENUM for a value outside the three.
const VO_MatrixModeInfo* ModeOf(VO_Context* context) {
  const VO_MatrixModeInfo* info = VO_FindMatrixMode(context->matrixMode);
  if (info == nullptr) {
    VO_RecordFirstError(GL_INVALID_ENUM);
  }
  return info;
}

}  // namespace

VO_MatrixStack* VO_SelectedMatrixStack(VO_Context* context) {
  const VO_MatrixModeInfo* info = VO_FindMatrixMode(context->matrixMode);
  return info != nullptr ? &StackOf(context, info) : nullptr;
}

void VO_PushMatrixStack(VO_Context* context) {
  const VO_MatrixModeInfo* info = ModeOf(context);
  if (info == nullptr) {
    return;
  }
  VO_MatrixStack& stack = StackOf(context, info);
  // The live matrix of the stack's own mode, whatever the current matrix is.
  std::memcpy(stack.top->matrix, vo_liveState.*(info->liveMatrix), sizeof stack.top->matrix);
  if (stack.level >= info->stackDepth - 1) {
    VO_RecordFirstError(GL_STACK_OVERFLOW);
    return;
  }
  stack.top[1] = stack.top[0];
  ++stack.top;
  ++stack.level;
  stack.changedFlags[stack.level] = 0;
}

void VO_PopMatrixStack(VO_Context* context) {
  const VO_MatrixModeInfo* info = ModeOf(context);
  if (info == nullptr) {
    return;
  }
  VO_MatrixStack& stack = StackOf(context, info);
  if (stack.level <= 0) {
    VO_RecordFirstError(GL_STACK_UNDERFLOW);
    return;
  }
  --stack.top;
  // Nothing changed the matrix since the push: the live matrix still equals the saved one.
  if (stack.changedFlags[stack.level] != 0) {
    VO_LoadCurrentMatrixf(stack.top->matrix);
    context->hooks.loadMatrixHook(context, stack.top->matrix);
  }
  --stack.level;
}

void VO_InitMatrixStacks(VO_Context* context) {
  context->matrixMode = GL_MODELVIEW;
  VO_SetContextDepthRange(context, 0.0, 1.0);
  for (const VO_MatrixModeInfo& info : vo_matrixModes) {
    VO_MatrixStack& stack = StackOf(context, &info);
    stack.top = stack.entries;
    stack.level = 0;
    VO_SetIdentityMatrix(stack.entries[0].matrix);
  }
  context->normalizeEnable = 0;
}

void VO_SetContextDepthRange(VO_Context* context, double zNear, double zFar) {
  auto clamp = [](double value) { return value < 0.0 ? 0.0 : (value <= 1.0 ? value : 1.0); };
  context->depthNear = clamp(zNear);
  context->depthFar = clamp(zFar);
  const double halfDepth = 0.5 * context->depthBuffer.depthMaximum;
  context->windowZScale = static_cast<float>(halfDepth * (context->depthFar - context->depthNear));
  context->windowZOffset = static_cast<float>(halfDepth * (context->depthFar + context->depthNear));
}
