// The default init and release hooks of a context.
#include "context_hooks.h"
#include "fallback.h"
#include "memory.h"
#include "context.h"
#include "vex/evalVex.h"

namespace {

// Sets up a context's matrix stacks, fallback reasons and starting state, and later frees its
// buffer storage. VO_DefaultAllocState allocates the stacks and registers the reasons with the
// generic or software path; VO_DefaultInitState then switches individual reasons on and off. Both
// return 0 on failure and 1 on success.
struct StackSize {
  VO_MatrixStack VO_Context::*stack;
  uint32_t depth;
};
constexpr StackSize kStacks[] = {
    {&VO_Context::modelviewStack, 32},
    {&VO_Context::projectionStack, 10},
    {&VO_Context::textureStack, 10},
};

// Resetting the whole record also drops top, which points into the freed entries.
void FreeStack(VO_MatrixStack& stack) {
  VO_FreeMemory(stack.entries);
  VO_FreeMemory(stack.changedFlags);
  stack = VO_MatrixStack{};
}

// On false one of the two arrays may still be held, so the caller has to free the stack.
bool AllocStack(VO_MatrixStack& stack, uint32_t depth) {
  stack.entries =
      static_cast<VO_MatrixStackEntry*>(VO_AllocZeroed(depth, sizeof(VO_MatrixStackEntry)));
  stack.changedFlags = static_cast<uint32_t*>(VO_AllocZeroed(depth, sizeof(uint32_t)));
  stack.top = stack.entries;
  stack.level = 0;
  return stack.entries != nullptr && stack.changedFlags != nullptr;
}

struct MaskReason {
  uint32_t reason;
  uint32_t classes;
};
// Reasons 1, 11 and 12 are never set.
constexpr MaskReason kSoftwareReasons[] = {
    {VO_REASON_UNINITIALISED, VO_CLASSES_ALL},
    {VO_REASON_TEXTURE_NOT_RESIDENT, VO_CLASSES_ALL},
    {VO_REASON_RENDER_MODE, VO_CLASSES_ALL},
    {VO_REASON_SMOOTH_POINTS, VO_CLASSES_POINTS},
    {VO_REASON_SMOOTH_LINES, VO_CLASSES_LINES},
    {VO_REASON_SMOOTH_POLYGONS, VO_CLASSES_POLYGONS},
    {12, VO_CLASSES_ALL},
    {11, VO_CLASSES_ALL},
    {VO_REASON_BLEND, VO_CLASSES_ALL},
    {1, VO_CLASSES_ALL},
};

constexpr int32_t kNoClass = -1;
constexpr int32_t kPolygons = 2;
constexpr int32_t kNoBeginMode = -1;

// Clears only the storage fields; the rest of the descriptor, such as width and colour scales,
// stays.
void FreeStorage(VO_Buffer& buffer) {
  VO_FreeMemory(buffer.allocation);
  buffer.allocation = nullptr;
  buffer.data = nullptr;
  buffer.allocationSize = 0;
}

}  // namespace

int32_t VO_DefaultAllocState(VO_Context* context) {
  bool allocated = true;
  for (const StackSize& size : kStacks) {
    // The call stands left of && so that every stack is attempted even after a failure, and the
    // cleanup below sees only pointers set here.
    allocated = AllocStack(context->*size.stack, size.depth) && allocated;
  }
  if (!allocated) {
    // The memory routines have recorded GL_OUT_OF_MEMORY; the context is not usable.
    for (const StackSize& size : kStacks) {
      FreeStack(context->*size.stack);
    }
    return 0;
  }
  VO_InitMatrixStacks(context);
  VO_AddGenericPathReason(context, VO_REASON_GENERIC, VO_CLASSES_ALL);
  for (const MaskReason& entry : kSoftwareReasons) {
    VO_AddSoftwarePathReason(context, entry.reason, entry.classes);
  }
  VO_ValidateContextState(context);
  return 1;
}

int32_t VO_DefaultInitState(VO_Context* context) {
  // Setting the generic reason first means that dropping the uninitialised one never leaves the
  // classes without a reason.
  VO_SetFallbackReason(context, VO_REASON_GENERIC, VO_CLASSES_ALL);
  VO_ClearFallbackReason(context, VO_REASON_UNINITIALISED, VO_CLASSES_ALL);
  VO_InitContextState(context);
  // The memory routines have recorded GL_OUT_OF_MEMORY when a map's points could not be had.
  return VO_InitEvaluators(&context->saved) ? 1 : 0;
}

int32_t VO_DefaultResetState(VO_Context* context) {
  context->initBlock = nullptr;
  // A context without a class keeps -1; any other value becomes 2, so 0 turns into 2.
  if (context->primitiveClass != kNoClass) {
    context->primitiveClass = kPolygons;
  }
  context->lastBeginMode = kNoBeginMode;
  return 1;
}

void VO_DefaultFreeBuffers(VO_Context* context) {
  if (context->hasStencil != 0) {
    FreeStorage(context->stencilBuffer);
  }
  if (context->hasAccum != 0) {
    FreeStorage(context->accumBuffer);
  }
  // The host copy of the colour buffer is attached to whichever record was drawn into while
  // the software path ran.
  FreeStorage(context->frontBuffer);
  FreeStorage(context->backBuffer);
}
