// Placeholder: the software rasterizer work replaces this file.
#include "geometry/placeholder_validation_services.h"

#include "state_block.h"

VO_PlaceholderValidationCalls vo_placeholderValidationCalls = {};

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
template <uint32_t N>
void SwTriangle(VO_Vertex*, VO_Vertex*, VO_Vertex*) {
  lastSoftwareEntry = 200 + N;
}

}  // namespace

void VO_Placeholder_SwInstallSpanHooks() { ++vo_placeholderValidationCalls.installSpanHooks; }

// Position i holds the routine that notes i. If VO_SW_POINT_ENTRIES grew without new entries here,
// the rest would be null pointers; the same holds for the two tables below.
const VO_PointRasterHook vo_placeholderSwPointTable[VO_SW_POINT_ENTRIES] = {
    SwPoint<0>, SwPoint<1>, SwPoint<2>, SwPoint<3>, SwPoint<4>,
};
const VO_LineRasterHook vo_placeholderSwLineTable[VO_SW_LINE_ENTRIES] = {
    SwLine<0>,  SwLine<1>,  SwLine<2>,  SwLine<3>,  SwLine<4>,  SwLine<5>,
    SwLine<6>,  SwLine<7>,  SwLine<8>,  SwLine<9>,  SwLine<10>, SwLine<11>,
    SwLine<12>, SwLine<13>, SwLine<14>, SwLine<15>, SwLine<16>, SwLine<17>,
};
// The second half starts at VO_SW_TRIANGLE_HALF, so entry 12 + i is the partner of entry i; keep
// the order when adding entries.
const VO_TriangleRasterHook vo_placeholderSwTriangleTable[VO_SW_TRIANGLE_ENTRIES] = {
    SwTriangle<0>,  SwTriangle<1>,  SwTriangle<2>,  SwTriangle<3>,  SwTriangle<4>,
    SwTriangle<5>,  SwTriangle<6>,  SwTriangle<7>,  SwTriangle<8>,  SwTriangle<9>,
    SwTriangle<10>, SwTriangle<11>, SwTriangle<12>, SwTriangle<13>, SwTriangle<14>,
    SwTriangle<15>, SwTriangle<16>, SwTriangle<17>, SwTriangle<18>, SwTriangle<19>,
    SwTriangle<20>, SwTriangle<21>, SwTriangle<22>, SwTriangle<23>,
};
