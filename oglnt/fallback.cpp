/*
 * Keeps a word of reason bits per primitive class and derives each class's path mode from it.
 * Setting and clearing share one routine, which recomputes the modes and calls the context's hook
 * only if a bit really changed. The masks that give a reason its effect are filled separately and
 * only ever gain bits here.
 */
#include "fallback.h"

#include "context.h"

namespace {

constexpr int32_t kNoClass = -1;
constexpr int32_t kNoBeginMode = -1;

bool InMask(uint32_t classMask, uint32_t primitiveClass) {
  return (classMask & (1u << primitiveClass)) != 0;
}

// Both path bits can be set at once. With reasons 0x400 (bit 10), a generic mask of 0 and a
// software mask of 0x400, the mode is VO_PATH_SOFTWARE alone.
void RecomputePathModes(VO_PathSelection& path) {
  for (uint32_t c = 0; c < VO_CLASS_COUNT; ++c) {
    const uint32_t reasons = path.reasons[c];
    path.pathMode[c] = ((reasons & path.genericMask[c]) != 0 ? VO_PATH_GENERIC : 0) |
                       ((reasons & path.softwareMask[c]) != 0 ? VO_PATH_SOFTWARE : 0);
  }
}

void ChangeReason(VO_Context* context, uint32_t reason, uint32_t classMask, bool set) {
  VO_PathSelection& path = context->path;
  const uint32_t bit = 1u << reason;
  bool changed = false;
  for (uint32_t c = 0; c < VO_CLASS_COUNT; ++c) {
    if (!InMask(classMask, c)) {
      continue;
    }
    const uint32_t updated = set ? path.reasons[c] | bit : path.reasons[c] & ~bit;
    changed = changed || updated != path.reasons[c];
    path.reasons[c] = updated;
  }
  // Setting a reason already present, or clearing an absent one, stops here and leaves the Begin
  // state alone.
  if (!changed) {
    return;
  }
  context->primitiveClass = kNoClass;
  context->lastBeginMode = kNoBeginMode;
  // Must precede the hook, which would otherwise find the old path modes in the context.
  RecomputePathModes(path);
  context->hooks.fallbackChangedHook(context);
}

// A new mask bit shows in the path modes only after a later reason change triggers the
// recomputation.
void AddToMask(uint32_t (&masks)[VO_CLASS_COUNT], uint32_t reason, uint32_t classMask) {
  for (uint32_t c = 0; c < VO_CLASS_COUNT; ++c) {
    if (InMask(classMask, c)) {
      masks[c] |= 1u << reason;
    }
  }
}

}  // namespace

void VO_SetFallbackReason(VO_Context* context, uint32_t reason, uint32_t classMask) {
  ChangeReason(context, reason, classMask, true);
}

void VO_ClearFallbackReason(VO_Context* context, uint32_t reason, uint32_t classMask) {
  ChangeReason(context, reason, classMask, false);
}

void VO_AddGenericPathReason(VO_Context* context, uint32_t reason, uint32_t classMask) {
  AddToMask(context->path.genericMask, reason, classMask);
}

void VO_AddSoftwarePathReason(VO_Context* context, uint32_t reason, uint32_t classMask) {
  AddToMask(context->path.softwareMask, reason, classMask);
}
