// Finishing a new context record: its place in the context list, its buffer descriptors and
// default state, its hooks, strings and the dispatch tables, its viewport and namespaces.
#include "context.h"
#include "current_context.h"
#include "dispatch_builders.h"
#include "dispatch_table.h"
#include "path_select.h"
#include "list.h"
#include "soft/fragment_state.h"
#include "texture_objects.h"
#include "window_state.h"

namespace {

constexpr int32_t kNoClass = -1;
constexpr int32_t kPolygons = 2;

// The four process-wide tables, rebuilt through the new context's hooks: every context shares
// them.
void BuildDispatchTables(VO_Context* context) {
  const VO_ContextHooks& hooks = context->hooks;
  hooks.buildImmediateHook(&vo_batchImmediateTable);
  hooks.buildVertexHooks[0](&vo_batchImmediateTable);
  hooks.buildImmediateHook(&vo_immediateTable);
  hooks.buildVertexHooks[1](&vo_immediateTable);
  hooks.buildCompileHook(&vo_batchCompileTable);
  hooks.compileFinishHooks[0](&vo_batchCompileTable);
  hooks.buildCompileHook(&vo_compileTable);
  hooks.compileFinishHooks[1](&vo_compileTable);
}

// The tables' choice needs a primitive class: polygons stand in for a context that has none.
void SelectInitialDispatch(VO_Context* context) {
  const bool unselected = context->primitiveClass == kNoClass;
  if (unselected) {
    context->primitiveClass = kPolygons;
  }
  VO_SelectDispatchSaved(context, 1);
  if (unselected) {
    context->primitiveClass = kNoClass;
  }
}

}  // namespace

bool VO_InitContextProcs(VO_Context* context) {
  VO_InstallContextHooks(context);
  context->vendor = VO_VENDOR_STRING;
  context->renderer = VO_RENDERER_STRING;
  context->version = VO_VERSION_STRING;
  context->extensions = VO_EXTENSIONS_STRING;
  BuildDispatchTables(context);
  for (VO_ContextInitProc hook : context->hooks.initHooks) {
    if (hook(context) == 0) {
      return false;
    }
  }
  return true;
}

bool VO_InitContext(VO_Context* context, HDC /*hdc*/) {
  const VO_ScreenRect& window = context->device->window;
  const int32_t width = window.right - window.left;
  const int32_t height = window.bottom - window.top;
  VO_AppendContext(context);
  context->dispatch = &vo_batchImmediateTable;
  context->execDispatch = &vo_batchImmediateTable;
  context->saved.rasterFlags |= VO_RF_FAST_VERTEX;
  VO_InitBatchVertexOps(&vo_batchVertexOps);
  VO_InitVertexOps(&vo_vertexOps);
  if (!VO_InitContextBuffers(context, width, height) || !VO_InitDefaultState(context) ||
      !VO_InitContextProcs(context)) {
    return false;
  }
  SelectInitialDispatch(context);
  const VO_ScreenRect& scissor = context->device->scissor;
  VO_SetWindowOrigin(context, scissor.right - scissor.left, scissor.bottom - scissor.top);
  VO_InitContextViewport(context, 0, 0, width, height);
  // The rasterizer's buffer settings are the current context's while there is one.
  if (vo_currentContext == nullptr) {
    VO_SwSetBufferSize(width, height);
    VO_SwSetWindowOrigin(0, 0);
  }
  context->listNamespace = VO_CreateListNamespace(context);
  context->textureNamespace = VO_CreateTextureNamespace();
  if (context->listNamespace == nullptr || context->textureNamespace == nullptr) {
    return false;
  }
  VO_SelectDrawPlane(context);
  return true;
}
