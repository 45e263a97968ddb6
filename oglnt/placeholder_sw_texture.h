// Placeholder for the software texturing's hand-over, until the software rasterizer work
// builds VO_SwSetTexture (that work replaces this header and placeholder_sw_texture.cpp).
#pragma once

struct VO_Texture;
struct VO_TexParams;

// Stands for VO_SwSetTexture: the texture and live parameters the software texturing samples.
// Records the last pair handed over.
void VO_Placeholder_SwSetTexture(VO_Texture* texture, const VO_TexParams* params);
extern VO_Texture* vo_placeholderSwTexture;
