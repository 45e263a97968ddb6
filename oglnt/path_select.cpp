// Path selection for the current context (on the live block) and for a context being
// initialised (on its saved state).
#include "path_select.h"

#include "context.h"
#include "dispatch_table.h"
#include "geometry/vertex.h"
#include "state_block.h"
#include "state_words.h"

namespace {

// Outside the range of valid indices, so it must be tested before pathMode is indexed.
constexpr int32_t kNoClass = -1;
constexpr int32_t kNoBeginMode = -1;
constexpr uint32_t kFamilyBits = VO_PATH_BITS_GENERIC | VO_PATH_BITS_BATCH;

// What a table family installs.
struct TableFamily {
  uint32_t pathBit;
  VO_DispatchTable* immediate;
  VO_DispatchTable* compile;
  VO_VertexOps* vertexOps;
  void (*markImmediate)(VO_Context* context);
};

// A family's tables, vertex operations and mark routine belong together; mixing them would leave
// pathBits naming a family that is not installed.
const TableFamily kGenericFamily = {VO_PATH_BITS_GENERIC, &vo_immediateTable, &vo_compileTable,
                                    &vo_vertexOps, VO_MarkGenericPath};
const TableFamily kBatchFamily = {VO_PATH_BITS_BATCH, &vo_batchImmediateTable,
                                  &vo_batchCompileTable, &vo_batchVertexOps, VO_MarkBatchPath};

void ResizeToWindow(const VO_Context* context) {
  const VO_ScreenRect& window = context->device->window;
  VO_ResizeSoftwareBuffers(window.right - window.left, window.bottom - window.top);
}

// Hands the current colour, normal and texture coordinates to the batch family's routines,
// which keep their own copies of them.
void ReissueCurrentAttributes() {
  const VO_Vertex* vertex = vo_liveState.currentVertex;
  // Stored colours run to 256 for full intensity with alpha first: 256, 128, 0, 0 becomes red 0.5,
  // green 0, blue 0, alpha 1.
  constexpr float kUnscale = 1.0f / 256.0f;
  const float* argb = vertex->chip.color;
  const GLfloat rgba[4] = {argb[1] * kUnscale, argb[2] * kUnscale, argb[3] * kUnscale,
                           argb[0] * kUnscale};
  // Called on the batch table directly, so the values do not go through the compile table while a
  // list is open.
  VO_SlotRoutine<VO_SLOT_Color4fv>(&vo_batchImmediateTable)(rgba);
  VO_SlotRoutine<VO_SLOT_Normal3fv>(&vo_batchImmediateTable)(vertex->normal);
  VO_SlotRoutine<VO_SLOT_TexCoord4fv>(&vo_batchImmediateTable)(vertex->texCoord);
}

// Steps 2 onwards of the choice, on the live block (`live`) or on the context's saved state.
void Choose(VO_Context* context, VO_StateBlock& state, uint32_t force, bool live) {
  const int32_t primitiveClass = context->primitiveClass;
  // No class counts as mode 0 and therefore selects the batch family.
  const uint32_t mode = primitiveClass == kNoClass ? 0 : context->path.pathMode[primitiveClass];
  const TableFamily& family = mode != 0 ? kGenericFamily : kBatchFamily;

  // Mode 0 leaves the software flags as the last non-zero mode set them.
  if (mode != 0) {
    state.dirtyFlags |= VO_DIRTY_RASTER_MODES;
    if ((mode & VO_PATH_SOFTWARE) != 0) {
      state.stateFlags |= VO_FLAG_SOFTWARE_RASTER;
      if (live) {
        state.rasterFlags |= VO_FLAG_SOFTWARE_PATH;
        ResizeToWindow(context);
      }
    } else {
      state.stateFlags &= ~VO_FLAG_SOFTWARE_RASTER;
      if (live) state.rasterFlags &= ~VO_FLAG_SOFTWARE_PATH;
    }
  }

  state.attribDispatch = family.vertexOps;
  // The family bit does not tell the compile table from the immediate one. When a list opens or
  // closes within the same family, only force gets the table exchanged.
  if ((context->pathBits & family.pathBit) == 0 || force != 0) {
    if (context->compilingList != nullptr) {
      context->dispatch = family.compile;
      VO_MarkCompilePath(context, family.pathBit);
      state.rasterFlags &= ~VO_RF_FAST_VERTEX;
    } else {
      context->dispatch = family.immediate;
      family.markImmediate(context);
      state.rasterFlags |= VO_RF_FAST_VERTEX;
    }
    // Takes the immediate table even while a list is being compiled.
    context->execDispatch = family.immediate;
  }

  // The saved state's attributes are loaded with it; only the live ones need handing over.
  if (mode == 0 && context->path.lastPathMode != 0 && live) ReissueCurrentAttributes();
  // Stored after the test above, so the attributes are handed over once on the change to mode 0
  // and not again while it stays 0.
  context->path.lastPathMode = mode;
}

void MarkFamily(VO_Context* context, uint32_t familyBit) {
  // Clears both family bits and keeps the rest: 0x20A marked as batch becomes 0x20C.
  context->pathBits = (context->pathBits & ~kFamilyBits) | familyBit;
}

}  // namespace

void VO_SelectDispatch(VO_Context* context, uint32_t force) {
  if (context == nullptr) return;
  // Done before the choice because Choose resizes only for a software mode.
  if ((vo_liveState.rasterFlags & VO_RF_CHANNEL_CAPABILITY1) != 0) ResizeToWindow(context);
  Choose(context, vo_liveState, force, true);
}

void VO_SelectDispatchSaved(VO_Context* context, uint32_t force) {
  Choose(context, context->saved, force, false);
}

void VO_MarkCompilePath(VO_Context* context, uint32_t familyBit) {
  // The hook runs before the bits change, so during the call pathBits still names the previous
  // family. The other two mark routines keep this order.
  context->hooks.compilePathHook(context);
  MarkFamily(context, familyBit);
}

void VO_MarkGenericPath(VO_Context* context) {
  context->hooks.genericPathHook(context);
  MarkFamily(context, VO_PATH_BITS_GENERIC);
}

void VO_MarkBatchPath(VO_Context* context) {
  context->hooks.batchPathHook(context);
  MarkFamily(context, VO_PATH_BITS_BATCH);
}

void VO_ForgetPrimitiveClass(VO_Context* context) {
  // Only resets the two fields; the installed tables stay until the next selection.
  context->primitiveClass = kNoClass;
  context->lastBeginMode = kNoBeginMode;
}
