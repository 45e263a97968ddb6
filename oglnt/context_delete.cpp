// Deleting a context: the display driver deletes its side, and the record goes with everything
// it owns. Nothing is left pointing at it: neither the current context and device, nor the
// calling thread's record, nor the software rasterizer's buffers.
#include <initializer_list>

#include "attrib_closures.h"
#include "attrib_groups.h"
#include "context.h"
#include "copy_context.h"
#include "current_context.h"
#include "escape_send.h"
#include "exports.h"
#include "memory.h"
#include "list.h"
#include "soft/fragment_state.h"
#include "state_block.h"
#include "state_words.h"
#include "texture_objects.h"
#include "texture_unit.h"
#include "thread_info.h"
#include "vex/evalVex.h"

namespace {

void ForgetReferences(VO_Context* context) {
  if (context == vo_currentContext) {
    // The live block keeps the deleted context's values; the next make-current loads over them.
    // Without the fast-vertex flag the entry stubs no longer reach its vertex records.
    vo_currentContext = nullptr;
    vo_currentDevice = nullptr;
    vo_liveState.rasterFlags &= ~VO_RF_FAST_VERTEX;
  }
  VO_ThreadInfo* info = VO_GetThreadInfo();
  if (info != nullptr && info->currentContext == context) {
    info->currentContext = nullptr;
    info->currentDc = nullptr;
  }
  if (context->hasStencil != 0 && vo_swStencilBuffer == context->stencilBuffer.data) {
    VO_SwSetStencilBuffer(nullptr);
  }
  if (context->drawSurface != nullptr && vo_swColorBuffer == context->drawSurface->data) {
    VO_SwSetColorBuffer(nullptr);
  }
}

void FreeMatrixStack(VO_MatrixStack& stack) {
  VO_FreeMemory(stack.entries);
  VO_FreeMemory(stack.changedFlags);
  stack = VO_MatrixStack{};
}

// The storage the release hooks leave, and the pixel maps' tables.
void FreeOwnedStorage(VO_Context* context) {
  for (VO_Buffer* buffer : {&context->frontBuffer, &context->backBuffer, &context->stencilBuffer,
                            &context->depthBuffer, &context->accumBuffer}) {
    VO_FreeBufferStorage(buffer);
  }
  for (VO_PixelMap& map : context->pixel.maps) {
    VO_FreeMemory(map.values);
    map = VO_PixelMap{};
  }
}

}  // namespace

void VO_FreeAttribStack(VO_Context* context) {
  for (VO_AttribStackRecord*& record : context->attribStack) {
    if (record == nullptr) {
      break;
    }
    // A level still pushed owns its closures and its pixel-map copies.
    if (record->mask != 0) {
      VO_FreeAttribClosures(record->closures);
      if ((record->mask & GL_PIXEL_MODE_BIT) != 0) {
        VO_FreeSavedPixelMaps(record->saved);
      }
    }
    VO_FreeMemory(record);
    record = nullptr;
  }
  context->attribStackTop = context->attribStack;
}

BOOL VO_DestroyContext(VO_Context* context) {
  VO_UnlinkContext(context);
  // The current context's maps are in the live block.
  VO_FreeEvaluators(context == vo_currentContext ? &vo_liveState : &context->saved);
  VO_ReleaseLineStippleTexture(context,
                               context == vo_currentContext ? &vo_liveState : &context->saved);
  ForgetReferences(context);
  for (VO_MatrixStack* stack :
       {&context->modelviewStack, &context->projectionStack, &context->textureStack}) {
    FreeMatrixStack(*stack);
  }
  VO_FreeMemory(context->initBlock);
  context->initBlock = nullptr;
  VO_DestroyContextTextures(context);
  VO_FreeAttribStack(context);
  VO_ForgetCopiedGroups(context);
  // A list still being compiled is not filed anywhere: it goes with its context.
  if (context->compilingList != nullptr) {
    VO_FreeList(context, context->compilingList);
    context->compilingList = nullptr;
    context->listWriteCursor = nullptr;
  }
  VO_ReleaseListNamespace(context);
  // A creation that stopped early may not have installed the hooks.
  for (VO_ContextProc hook : context->hooks.releaseHooks) {
    if (hook != nullptr) {
      hook(context);
    }
  }
  FreeOwnedStorage(context);
  if (context->device != nullptr) {
    context->device->methods.destroy(context->device);
  }
  VO_FreeMemory(context);
  return TRUE;
}

VO_EXPORT BOOL APIENTRY DrvDeleteContext(DHGLRC handle) {
  VO_Context* context = VO_ContextFromHandle(handle);
  if (context == nullptr) {
    return FALSE;
  }
  auto packet = VO_NewPacket<VO_DeleteContextPacket>(VO_ESC_DELETE_CONTEXT, VO_ESC_MODE_NONE);
  packet.layer = context->layer;
  const bool accepted = VO_SendEscape(VO_DcRoute::PrivateOrTemporary, nullptr, packet) > 0;
  VO_DestroyContext(context);
  return accepted ? TRUE : FALSE;
}
