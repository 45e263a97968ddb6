// Fallback reasons and path modes. Each primitive class (points, lines, polygons) has a word of
// reasons that currently apply to it and two masks: a reason in the generic mask puts the class
// on the generic path, a reason in the software mask sends it to the software rasterizer.
#pragma once

#include <cstdint>

struct VO_Context;

// Primitive classes, and their bits in a class mask.
enum : uint32_t {
  VO_CLASS_POINTS = 0,
  VO_CLASS_LINES = 1,
  VO_CLASS_POLYGONS = 2,
  VO_CLASS_COUNT = 3,
};
enum : uint32_t {
  VO_CLASSES_POINTS = 1u << VO_CLASS_POINTS,
  VO_CLASSES_LINES = 1u << VO_CLASS_LINES,
  VO_CLASSES_POLYGONS = 1u << VO_CLASS_POLYGONS,
  VO_CLASSES_ALL = VO_CLASSES_POINTS | VO_CLASSES_LINES | VO_CLASSES_POLYGONS,
};

// Reasons the driver sets and clears. 1, 11 and 12 are in the software mask but never set.
enum : uint32_t {
  VO_REASON_TEXTURE_NOT_RESIDENT = 2,
  VO_REASON_RENDER_MODE = 5,       // GL_FEEDBACK or GL_SELECT
  VO_REASON_LINE_STIPPLE = 6,      // only ever cleared
  VO_REASON_BLEND = 10,            // a blend factor pair the chip lacks
  VO_REASON_DRAW_BUFFER = 14,      // only ever cleared
  VO_REASON_SMOOTH_POINTS = 17,    // anti-aliasing in a colour-index context
  VO_REASON_SMOOTH_LINES = 18,
  VO_REASON_SMOOTH_POLYGONS = 19,
  VO_REASON_GENERIC = 30,          // set at initialisation, never cleared
  VO_REASON_UNINITIALISED = 31,    // cleared at initialisation
};

// Path mode bits.
inline constexpr uint32_t VO_PATH_GENERIC = 0x1;
inline constexpr uint32_t VO_PATH_SOFTWARE = 0x2;

// The path selection words of a context.
struct VO_PathSelection {
  uint32_t pathMode[VO_CLASS_COUNT];
  uint32_t lastPathMode;
  uint32_t reasons[VO_CLASS_COUNT];
  uint32_t genericMask[VO_CLASS_COUNT];
  uint32_t softwareMask[VO_CLASS_COUNT];
};

// Set or clear `reason` (0-31) for the classes of `classMask`. When any bit changes, the next
// glBegin re-selects (the primitive class and the last Begin mode become -1), every class's path
// mode is recomputed and the context's fallbackChangedHook is told.
void VO_SetFallbackReason(VO_Context* context, uint32_t reason, uint32_t classMask);
void VO_ClearFallbackReason(VO_Context* context, uint32_t reason, uint32_t classMask);

// Add `reason` to the generic or the software mask of the classes; path modes are not
// recomputed.
void VO_AddGenericPathReason(VO_Context* context, uint32_t reason, uint32_t classMask);
void VO_AddSoftwarePathReason(VO_Context* context, uint32_t reason, uint32_t classMask);
