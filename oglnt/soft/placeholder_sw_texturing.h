// Placeholder for software texturing and fog of textured fragments, until software texturing is
// built over texel fetch from texture images (that work replaces this header and
// placeholder_sw_texturing.cpp with VO_SwTextureSpan and VO_SwTexturePixelList). The stand-ins
// sample nothing: each fragment keeps its untextured colour, so textured software primitives
// still appear, and the calls are counted.
#pragma once

#include <cstdint>

void VO_Placeholder_SwTextureSpan();
void VO_Placeholder_SwTexturePixelList();
extern uint32_t vo_placeholderSwTextureCalls;
