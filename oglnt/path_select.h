// Path selection: from the path mode of the current primitive class (fallback.h), the choice
// of the context's dispatch tables, of the vertex-operations record the internal generators
// draw through, and of the software-rasterisation flags.
#pragma once

#include <cstdint>

struct VO_Context;

// Bits of a context's pathBits word: the table family installed. 0x8 and 0x200 of the same word
// belong to the enable, shading and texture code.
inline constexpr uint32_t VO_PATH_BITS_GENERIC = 0x2;
inline constexpr uint32_t VO_PATH_BITS_BATCH = 0x4;

// Chooses for the current context, on the live block. The family's tables are installed when
// they are not yet, or always with force non-zero: the compile table while a list is compiled
// (the context's compilingList is set; the fast vertex path is then off), else the immediate
// table (fast vertex path on). Nothing for a null context.
void VO_SelectDispatch(VO_Context* context, uint32_t force);
// The same choice written into a context's saved state, at its initialisation: the software
// buffers are not resized and only VO_FLAG_SOFTWARE_RASTER follows the mode.
void VO_SelectDispatchSaved(VO_Context* context, uint32_t force);

// Call the context's path hook and record the installed family.
void VO_MarkCompilePath(VO_Context* context, uint32_t familyBit);
void VO_MarkGenericPath(VO_Context* context);
void VO_MarkBatchPath(VO_Context* context);

// The primitive class and last Begin mode of a context whose next glBegin must re-select.
void VO_ForgetPrimitiveClass(VO_Context* context);
