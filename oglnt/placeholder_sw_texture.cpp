// Placeholder: the software rasterizer work replaces this file.
#include "placeholder_sw_texture.h"

VO_Texture* vo_placeholderSwTexture = nullptr;

void VO_Placeholder_SwSetTexture(VO_Texture* texture, const VO_TexParams* /*params*/) {
  vo_placeholderSwTexture = texture;
}
