// Filling a context's hook table with its defaults.
#include "context_hooks.h"

#include "context.h"
#include "dispatch_builders.h"
#include "texture_residency.h"

namespace {

// The notifications nothing in this system acts on.
void Ignore(VO_Context* /*context*/) {}
// Each hook type has its own parameter list, so the do-nothing default comes in one variant per
// signature; calling through a mismatched function pointer would be undefined.
void IgnoreTextureFree(VO_Context* /*context*/, uint32_t /*boardHandle*/) {}
void IgnoreListEvent(VO_Context* /*context*/, void* /*listOrNode*/) {}
void IgnoreMatrix(VO_Context* /*context*/, const float* /*matrix*/) {}
void IgnoreTable(VO_DispatchTable* /*table*/) {}

// Fits both the per-call hook and the initialisation steps, whose types have the same signature.
// The 1 matters for the steps, where zero means failure.
int32_t Succeed(VO_Context* /*context*/) {
  return 1;
}

// Accepts every image without looking at it; returning 0 here would stop the conversion of
// textures stored in display lists.
int32_t AcceptTextureImage(VO_Context* /*context*/, VO_TextureImage* /*image*/,
                           GLenum /*format*/, GLenum /*type*/) {
  return 1;
}

}  // namespace

// Overwrites whatever these words held, so a replacement for one of them has to be installed after
// this call.
void VO_InstallContextHooks(VO_Context* context) {
  VO_ContextHooks& hooks = context->hooks;
  hooks.perCallHook = Succeed;
  hooks.windowRectHook = VO_QueryWindowRect;
  hooks.readRectHook = VO_DefaultReadRectHook;
  hooks.readDoneHook = Ignore;
  hooks.allocTextureMemory = VO_ManageBoardMemory;
  hooks.textureImageHook = AcceptTextureImage;
  hooks.textureFreeHook = IgnoreTextureFree;
  hooks.residencyHook = VO_ProcessTextureState;
  hooks.blendChangedHook = VO_DefaultBlendChanged;
  hooks.capabilityChangedHook = Ignore;
  hooks.enableHook = VO_DefaultEnableHook;
  hooks.disableHook = VO_DefaultDisableHook;
  hooks.initHooks[0] = VO_DefaultAllocState;
  hooks.initHooks[1] = VO_DefaultInitState;
  hooks.initHooks[2] = VO_DefaultResetState;
  // Slots 3 to 5 stay free for further steps and report success until replaced, so an unused slot
  // cannot fail a creation.
  for (uint32_t i = 3; i < VO_INIT_HOOKS; ++i) {
    hooks.initHooks[i] = Succeed;
  }
  // VO_DestroyContext runs these slots in index order, before it frees the remaining buffer
  // storage and destroys the device.
  hooks.releaseHooks[0] = VO_DefaultFreeBuffers;
  for (uint32_t i = 1; i < VO_RELEASE_HOOKS; ++i) {
    hooks.releaseHooks[i] = Ignore;
  }
  hooks.fallbackChangedHook = Ignore;
  hooks.buildImmediateHook = VO_BuildImmediateTable;
  // The batch and the hardware immediate table share one builder, but each has its own word and
  // can be replaced separately.
  hooks.buildVertexHooks[0] = VO_BuildVertexSlots;
  hooks.buildVertexHooks[1] = VO_BuildVertexSlots;
  hooks.buildCompileHook = VO_BuildCompileTable;
  hooks.compileFinishHooks[0] = IgnoreTable;
  hooks.compileFinishHooks[1] = IgnoreTable;
  hooks.armBeginHook = VO_DefaultArmBegin;
  hooks.stateChangedHook = VO_DefaultStateChanged;
  hooks.compilePathHook = Ignore;
  hooks.genericPathHook = Ignore;
  hooks.batchPathHook = Ignore;
  hooks.listCreateHook = IgnoreListEvent;
  hooks.listNodeCloseHook = IgnoreListEvent;
  hooks.listFinishHook = IgnoreListEvent;
  hooks.listFreeHook = IgnoreListEvent;
  hooks.listNodeFreeHooks[0] = IgnoreListEvent;
  hooks.listNodeFreeHooks[1] = IgnoreListEvent;
  hooks.loadIdentityHook = Ignore;
  hooks.loadMatrixHook = IgnoreMatrix;
  hooks.multMatrixHook = IgnoreMatrix;
  context->textureBindingCount = VO_TEXTURE_BINDINGS;
}
