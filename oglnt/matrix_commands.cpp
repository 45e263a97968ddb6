// The matrix commands of the context layer and the operands they hand to the matrix hooks.
#include "matrix_commands.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "context.h"
#include "current_context.h"
#include "generic_call.h"
#include "matrix_current.h"
#include "matrix_math.h"
#include "memory.h"
#include "state_words.h"

namespace {

// Degrees to radians for the operand handed to the hooks, in single precision.
constexpr float kOperandDegreesToRadians = 0.017453292f;

bool InBegin() {
  return (vo_liveState.stateFlags & VO_SF_IN_BEGIN) != 0;
}

// The commands that test Begin/End themselves record only the first-error word.
bool RefusedInBegin() {
  if (InBegin()) {
    VO_RecordFirstError(GL_INVALID_OPERATION);
    return true;
  }
  return false;
}

void MarkLevelChanged(VO_Context* context) {
  if (VO_MatrixStack* stack = VO_SelectedMatrixStack(context)) {
    stack->changedFlags[stack->level] = 1;
  }
}

// The operand of a command that changed the matrix, for the multMatrixHook.
void NotifyMultiply(VO_Context* context, const float* operand) {
  MarkLevelChanged(context);
  context->hooks.multMatrixHook(context, operand);
}

// The frame of the commands that multiply: the per-call hook, the matrix layer, and only when
// that succeeded the hook notification `notify`.
template <typename Layer, typename Notify, typename... Arguments>
void Multiply(Layer layer, Notify notify, Arguments... arguments) {
  VO_Context* context = vo_currentContext;
  context->hooks.perCallHook(context);
  if (VO_RunGeneric(layer, arguments...)) {
    notify(context);
  }
}

// The notification with an operand matrix that `build` writes into 16 floats.
template <typename Build>
auto Operand(Build build) {
  return [build](VO_Context* context) {
    float operand[VO_MATRIX_ELEMENTS];
    build(operand);
    NotifyMultiply(context, operand);
  };
}

// The operand that is the identity but for three elements, x, y and z.
void NotifyIdentityWith(VO_Context* context, std::array<int, 3> elements, float x, float y,
                        float z) {
  float operand[VO_MATRIX_ELEMENTS];
  VO_SetIdentityMatrix(operand);
  operand[elements[0]] = x;
  operand[elements[1]] = y;
  operand[elements[2]] = z;
  NotifyMultiply(context, operand);
}

void ToFloats(const GLdouble* in, float* out) {
  for (uint32_t i = 0; i < VO_MATRIX_ELEMENTS; ++i) {
    out[i] = static_cast<float>(in[i]);
  }
}

// Loads the matrix on the context side first, then into the live matrix.
void LoadMatrix(const float* matrix) {
  VO_Context* context = vo_currentContext;
  if (RefusedInBegin()) {
    return;
  }
  context->hooks.perCallHook(context);
  MarkLevelChanged(context);
  if (VO_RunGeneric(VO_LoadCurrentMatrixf, matrix)) {
    context->hooks.loadMatrixHook(context, matrix);
  }
}

void StackCommand(void (*operation)(VO_Context*)) {
  VO_Context* context = vo_currentContext;
  if (RefusedInBegin()) {
    return;
  }
  context->hooks.perCallHook(context);
  operation(context);
}

// A zero axis gives no rotation at all: no error, no hook, even between glBegin and glEnd.
// The axis is tested as floats: one that is zero only after conversion is a zero axis too.
template <typename T>
void Rotate(void (*layer)(T, T, T, T), T angle, T x, T y, T z) {
  const float axis[3] = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
  if (axis[0] == 0.0f && axis[1] == 0.0f && axis[2] == 0.0f) {
    return;
  }
  Multiply(layer, [&](VO_Context* context) {
    VO_BuildRotationMatrix(context, static_cast<float>(angle), axis[0], axis[1], axis[2]);
  }, angle, x, y, z);
}

// Scale and translation: the layer in the arguments' precision, the operand in float.
template <typename T>
void ApplyAxes(void (*layer)(T, T, T), void (*build)(VO_Context*, GLfloat, GLfloat, GLfloat),
               T x, T y, T z) {
  Multiply(layer, [=](VO_Context* context) {
    build(context, static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
  }, x, y, z);
}

}  // namespace

void VO_LoadIdentity() {
  VO_Context* context = vo_currentContext;
  if (RefusedInBegin()) {
    return;
  }
  context->hooks.perCallHook(context);
  if (VO_MatrixStack* stack = VO_SelectedMatrixStack(context)) {
    VO_SetIdentityMatrix(stack->top->matrix);
    stack->changedFlags[stack->level] = 1;
  }
  if (VO_RunGeneric(VO_LoadCurrentIdentity)) {
    context->hooks.loadIdentityHook(context);
  }
}

void VO_LoadMatrixf(const GLfloat* matrix) {
  LoadMatrix(matrix);
}

void VO_LoadMatrixd(const GLdouble* matrix) {
  float converted[VO_MATRIX_ELEMENTS];
  ToFloats(matrix, converted);
  LoadMatrix(converted);
}

void VO_MultMatrixf(const GLfloat* matrix) {
  Multiply(VO_MultCurrentMatrixf, Operand([matrix](float* out) {
    std::copy(matrix, matrix + VO_MATRIX_ELEMENTS, out);
  }), matrix);
}

void VO_MultMatrixd(const GLdouble* matrix) {
  Multiply(VO_MultCurrentMatrixd, Operand([matrix](float* out) { ToFloats(matrix, out); }),
           matrix);
}

void VO_Rotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
  Rotate(VO_RotateCurrentMatrixf, angle, x, y, z);
}

void VO_Rotated(GLdouble angle, GLdouble x, GLdouble y, GLdouble z) {
  Rotate(VO_RotateCurrentMatrixd, angle, x, y, z);
}

void VO_Scalef(GLfloat x, GLfloat y, GLfloat z) {
  ApplyAxes(VO_ScaleCurrentMatrixf, VO_BuildScaleMatrix, x, y, z);
}

void VO_Scaled(GLdouble x, GLdouble y, GLdouble z) {
  ApplyAxes(VO_ScaleCurrentMatrixd, VO_BuildScaleMatrix, x, y, z);
}

void VO_Translatef(GLfloat x, GLfloat y, GLfloat z) {
  ApplyAxes(VO_TranslateCurrentMatrixf, VO_BuildTranslationMatrix, x, y, z);
}

void VO_Translated(GLdouble x, GLdouble y, GLdouble z) {
  ApplyAxes(VO_TranslateCurrentMatrixd, VO_BuildTranslationMatrix, x, y, z);
}

void VO_Frustum(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear,
                GLdouble zFar) {
  Multiply(VO_FrustumCurrentMatrix, Operand([=](float* out) {
    VO_FrustumMatrix(out, left, right, bottom, top, zNear, zFar);
  }), left, right, bottom, top, zNear, zFar);
}

// The zero ranges are refused before anything else, between glBegin and glEnd too.
void VO_Ortho(GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble zNear,
              GLdouble zFar) {
  if (right - left == 0.0 || top - bottom == 0.0 || zFar - zNear == 0.0) {
    VO_RecordFirstError(GL_INVALID_VALUE);
    return;
  }
  Multiply(VO_OrthoCurrentMatrix, Operand([=](float* out) {
    VO_OrthoMatrix(out, left, right, bottom, top, zNear, zFar);
  }), left, right, bottom, top, zNear, zFar);
}

void VO_PushMatrix() {
  StackCommand(VO_PushMatrixStack);
}

void VO_PopMatrix() {
  StackCommand(VO_PopMatrixStack);
}

void VO_BuildRotationMatrix(VO_Context* context, GLfloat angle, GLfloat x, GLfloat y, GLfloat z) {
  const float axis[3] = {x, y, z};
  float unit[3];
  VO_NormalizeAxis(axis, unit);
  const float radians = angle * kOperandDegreesToRadians;
  const VO_Rotation rotation =
      VO_RotationTerms(unit[0], unit[1], unit[2], std::cos(radians), std::sin(radians));
  float operand[VO_MATRIX_ELEMENTS];
  VO_SetIdentityMatrix(operand);
  VO_RotateColumns(operand, rotation);
  NotifyMultiply(context, operand);
}

void VO_BuildScaleMatrix(VO_Context* context, GLfloat x, GLfloat y, GLfloat z) {
  NotifyIdentityWith(context, {0, 5, 10}, x, y, z);
}

void VO_BuildTranslationMatrix(VO_Context* context, GLfloat x, GLfloat y, GLfloat z) {
  NotifyIdentityWith(context, {12, 13, 14}, x, y, z);
}
