#include "escape_guards.h"
#include "escape_send.h"
#include "escape_senders.h"

namespace {

// The display driver copies width x height words. A row of 32-bit texels is one word a
// texel; 16-bit and 8-bit texels pack two to a word across a row, and 8-bit texels also pack
// two rows into one.
struct UploadWords {
  uint32_t width;
  uint32_t height;
};

UploadWords LevelWords(const VO_TextureImage& image) {
  const uint32_t border = static_cast<uint32_t>(image.border) * 2;
  uint32_t width = (1u << image.log2Width) + border;
  uint32_t height = (1u << image.log2Height) + border;
  if ((image.texelSizeBits & VO_TEXEL_32BIT) == 0) {
    width = (width + 1) / 2;
  }
  if ((image.texelSizeBits & (VO_TEXEL_32BIT | VO_TEXEL_16BIT)) == 0) {
    height = (height + 1) / 2;
  }
  return {width, height};
}

// The sizes decide how much client memory the display driver reads.
bool HasUploadableTexels(const VO_TextureImage* image) {
  return image != nullptr && image->tiledTexels != nullptr && image->log2Width >= 0 &&
         image->log2Width <= VO_MAX_TEXTURE_LOG2 && image->log2Height >= 0 &&
         image->log2Height <= VO_MAX_TEXTURE_LOG2 && (image->border == 0 || image->border == 1);
}

}  // namespace

int32_t VO_UploadImage(const VO_ResidentLevel* level) {
  const VO_TextureImage* image = level->image;
  if (!HasUploadableTexels(image)) {
    return -1;
  }
  const UploadWords words = LevelWords(*image);
  // The header's mode word is not part of this request; it stays 0.
  auto packet = VO_NewPacket<VO_LoadTexturePacket>(VO_ESC_LOAD_TEXTURE, 0);
  packet.offset = static_cast<uint32_t>(level->boardOffset);
  packet.width = words.width;
  packet.height = words.height;
  packet.border = static_cast<uint32_t>(image->border);
  packet.texels = VO_ClientAddress(image->tiledTexels);
  if (VO_CanUploadImage(&packet)) {
    VO_SendEscape(VO_DcRoute::Private, nullptr, packet);
    VO_EscapeDone();
  }
  return 0;
}
