// Placeholder: the texture and software rasterizer work replace this file.
#include "geometry/placeholder_validation_services.h"

#include "state_block.h"

VO_PlaceholderValidationCalls vo_placeholderValidationCalls = {};
uint32_t vo_placeholderTexelFormats[2] = {VO_TEXEL_RGB565, VO_TEXEL_RGB565};

namespace {

// Each software-table entry notes its own index, so that no two entries are the same routine.
uint32_t lastSoftwareEntry = 0;

template <uint32_t N>
void SwPoint(VO_Vertex*) {
  lastSoftwareEntry = N;
}
template <uint32_t N>
void SwLine(VO_Vertex*, VO_Vertex*) {
  lastSoftwareEntry = 100 + N;
}
}  // namespace

void VO_Placeholder_ProgramTextureUnit() { ++vo_placeholderValidationCalls.programTextureUnit; }
void VO_Placeholder_BindLineStippleTexture() {
  ++vo_placeholderValidationCalls.bindLineStippleTexture;
}
void VO_Placeholder_RestoreTextureUnit() { ++vo_placeholderValidationCalls.restoreTextureUnit; }
uint32_t VO_Placeholder_BoundTexelFormat(uint32_t dimension) {
  return vo_placeholderTexelFormats[dimension == 2 ? 1 : 0];
}


const VO_PointRasterHook vo_placeholderSwPointTable[VO_SW_POINT_ENTRIES] = {
    SwPoint<0>, SwPoint<1>, SwPoint<2>, SwPoint<3>, SwPoint<4>,
};
const VO_LineRasterHook vo_placeholderSwLineTable[VO_SW_LINE_ENTRIES] = {
    SwLine<0>,  SwLine<1>,  SwLine<2>,  SwLine<3>,  SwLine<4>,  SwLine<5>,
    SwLine<6>,  SwLine<7>,  SwLine<8>,  SwLine<9>,  SwLine<10>, SwLine<11>,
    SwLine<12>, SwLine<13>, SwLine<14>, SwLine<15>, SwLine<16>, SwLine<17>,
};
