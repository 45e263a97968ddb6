// Placeholder: the rasterisation and buffer state work replaces this file.
#include "placeholder_window_setup.h"

void VO_SetWindowOrigin(VO_Context* /*context*/, int32_t /*width*/, int32_t /*height*/) {}

void VO_UpdateWindowOrigin(int32_t /*x*/, int32_t /*y*/, int32_t /*width*/, int32_t /*height*/) {}

void VO_InitContextViewport(VO_Context* /*context*/, int32_t /*x*/, int32_t /*y*/,
                            int32_t /*width*/, int32_t /*height*/) {}

void VO_InitLayerViewport(VO_Context* /*context*/, int32_t /*x*/, int32_t /*y*/,
                          int32_t /*width*/, int32_t /*height*/) {}
