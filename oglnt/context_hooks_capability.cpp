// The default enable and disable hooks: the capabilities that move a primitive class to the
// software path or back.
#include "context_hooks.h"
#include "fallback.h"
#include "context.h"

namespace {

// Anti-aliasing of a colour-index context is drawn in software.
struct SmoothReason {
  GLenum capability;
  uint32_t reason;
  uint32_t classes;
};
constexpr SmoothReason kSmoothReasons[] = {
    {GL_POINT_SMOOTH, VO_REASON_SMOOTH_POINTS, VO_CLASSES_POINTS},
    {GL_LINE_SMOOTH, VO_REASON_SMOOTH_LINES, VO_CLASSES_LINES},
    {GL_POLYGON_SMOOTH, VO_REASON_SMOOTH_POLYGONS, VO_CLASSES_POLYGONS},
};

void ChangeSmoothReason(VO_Context* context, GLenum capability, bool enable) {
  if (context->colorIndexMode == 0) {
    return;
  }
  for (const SmoothReason& entry : kSmoothReasons) {
    if (entry.capability == capability) {
      if (enable) {
        VO_SetFallbackReason(context, entry.reason, entry.classes);
      } else {
        VO_ClearFallbackReason(context, entry.reason, entry.classes);
      }
    }
  }
}

}  // namespace

void VO_DefaultEnableHook(VO_Context* context, GLenum capability) {
  ChangeSmoothReason(context, capability, true);
}

void VO_DefaultDisableHook(VO_Context* context, GLenum capability) {
  ChangeSmoothReason(context, capability, false);
  if (capability == GL_LINE_STIPPLE) {
    VO_ClearFallbackReason(context, VO_REASON_LINE_STIPPLE, VO_CLASSES_LINES);
  }
}
