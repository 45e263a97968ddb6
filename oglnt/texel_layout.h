// The chip's tiled texel layout and its converters. Texels pack into 32-bit words: one 32-bit
// texel, two 16-bit texels of a row (even column low), or a 2 x 2 block of 8-bit texels (byte
// = 2 x odd row + odd column). Words form 512-byte tiles of 8 words x 16 word rows, stored
// band by band (16 word rows), left to right. Tiles at the right and bottom edges keep only
// the words inside the level, so a block is exactly the level's words, with no padding. The
// layout's geometry lives in VO_TiledWordIndex alone; every writer, reader and fetch uses it.
#pragma once

#include <cstdint>

#include "gl11.h"
#include "texture_image.h"

struct VO_Context;

inline constexpr int32_t VO_TILE_WORDS_WIDE = 8;
inline constexpr int32_t VO_TILE_WORD_ROWS = 16;
inline constexpr int32_t VO_TILE_BYTES = 512;

// The words of a level of w x h texels (including its border) in a chip texel size.
struct VO_TiledLayout {
  uint32_t sizeBits;  // VO_TEXEL_32BIT, VO_TEXEL_16BIT or 0 (8-bit)
  int32_t width, height;            // texels
  int32_t wordsWide, wordsHigh;     // Ww, Hw
};
VO_TiledLayout VO_MakeTiledLayout(uint32_t sizeBits, int32_t width, int32_t height);
inline VO_TiledLayout VO_LayoutOf(const VO_TextureImage& image) {
  return VO_MakeTiledLayout(image.texelSizeBits, image.width, image.height);
}

// Index of word (wordRow, wordColumn) in the block.
inline uint32_t VO_TiledWordIndex(const VO_TiledLayout& layout, int32_t wordRow,
                                  int32_t wordColumn) {
  const int32_t band = wordRow / VO_TILE_WORD_ROWS;
  const int32_t bandRows =
      layout.wordsHigh - band * VO_TILE_WORD_ROWS < VO_TILE_WORD_ROWS
          ? layout.wordsHigh - band * VO_TILE_WORD_ROWS
          : VO_TILE_WORD_ROWS;
  const int32_t tile = wordColumn / VO_TILE_WORDS_WIDE;
  const int32_t tileWords = layout.wordsWide - tile * VO_TILE_WORDS_WIDE < VO_TILE_WORDS_WIDE
                                ? layout.wordsWide - tile * VO_TILE_WORDS_WIDE
                                : VO_TILE_WORDS_WIDE;
  return static_cast<uint32_t>(band * VO_TILE_WORD_ROWS * layout.wordsWide +
                               tile * VO_TILE_WORDS_WIDE * bandRows +
                               (wordRow % VO_TILE_WORD_ROWS) * tileWords +
                               wordColumn % VO_TILE_WORDS_WIDE);
}

// Byte offset of the texel at (row, column) in the block (rows and columns count from the
// level's first stored texel, border included). 16-bit texels sit in the low or high half of
// their word, 8-bit ones in byte 2 x (row & 1) + (column & 1).
inline uint32_t VO_TiledTexelOffset(const VO_TiledLayout& layout, int32_t row, int32_t column) {
  if (layout.sizeBits & VO_TEXEL_32BIT) {
    return VO_TiledWordIndex(layout, row, column) * 4;
  }
  if (layout.sizeBits & VO_TEXEL_16BIT) {
    return VO_TiledWordIndex(layout, row, column >> 1) * 4 + (column & 1) * 2;
  }
  return VO_TiledWordIndex(layout, row >> 1, column >> 1) * 4 + (row & 1) * 2 + (column & 1);
}

// Calls f(wordRow, firstWordColumn, wordIndex, count) for every tile row of the block in
// storage order: the converters write and read the words of each row in sequence.
template <class F>
void VO_ForEachTileRow(const VO_TiledLayout& layout, F&& f) {
  for (int32_t band = 0; band < layout.wordsHigh; band += VO_TILE_WORD_ROWS) {
    const int32_t rows = layout.wordsHigh - band < VO_TILE_WORD_ROWS ? layout.wordsHigh - band
                                                                     : VO_TILE_WORD_ROWS;
    for (int32_t column = 0; column < layout.wordsWide; column += VO_TILE_WORDS_WIDE) {
      const int32_t count = layout.wordsWide - column < VO_TILE_WORDS_WIDE
                                ? layout.wordsWide - column
                                : VO_TILE_WORDS_WIDE;
      for (int32_t row = band; row < band + rows; ++row) {
        f(row, column, VO_TiledWordIndex(layout, row, column), count);
      }
    }
  }
}

// Bytes of board memory a level takes: ceil(M / 8) x ceil(Hw / 16) x 512, M = Ww, or
// max(2 Ww - 4, 1) for a bordered level.
int32_t VO_TiledSize(const VO_TiledLayout& layout, int32_t border);
// Bytes of a level's host block.
uint32_t VO_TiledBlockBytes(const VO_TiledLayout& layout);

// The chip format of a component count (1-4) or internal format; false (out unchanged) for
// anything else. Counts 3 and 4 give 32-bit formats when the context's channel has them.
bool VO_GetHwTexelFormat(GLenum format, uint32_t* code);

// The chip format a level is tiled in: that of its component count.
uint32_t VO_LevelTexelFormat(const VO_TextureImage& image);

// A level's new tiled block, its tiled size and texel size bits.
void VO_RecordTiles(VO_TextureImage* image, const VO_TiledLayout& layout, void* block);

// Float texels into tiles: the tiled block is (re)allocated, the float texels freed. Returns
// the tiled size in words, 0 (GL_OUT_OF_MEMORY, floats kept) when memory is short.
int32_t VO_TileTextureImage(VO_TextureImage* image);
// Tiles back into float texels of the recorded float size; 0 after GL_OUT_OF_MEMORY.
int32_t VO_UntileTextureImage(VO_TextureImage* image);
// The fetch routine of a tiled level.
void VO_FetchTiledTexel(VO_Texture* texture, VO_TextureImage* image, int32_t row,
                        int32_t column, VO_TexelValue* out);

// A level made for a display list: sizes, formats and component sizes of the internal format,
// the float size its texels would take (so that a sub-image can untile it), the tiled fetch
// routine and no texel blocks; owned by the list being compiled. Null (GL_OUT_OF_MEMORY) when
// the record cannot be had.
VO_TextureImage* VO_CreateTiledTextureImage(VO_Context* context, GLenum internalFormat,
                                            int32_t width, int32_t height, int32_t border,
                                            int32_t dimensions);
// What the conversion gives when the context's textureImageHook refused it: nothing converted.
inline constexpr int32_t VO_DOWNLOAD_REFUSED = -1;
// A list's level from a packed client image of the level's width x height pixels, pixel by
// pixel into a new tiled block of the level's full tiled size, once the context's
// textureImageHook agreed. Returns the tiled size in words; 0 for a
// level without texels or when the block cannot be had (GL_OUT_OF_MEMORY, the image unchanged).
int32_t VO_ConvertTexImageForDownload(VO_Context* context, VO_TextureImage* image,
                                      GLenum format, GLenum type, const void* pixels);

// True when client data of this format and type may go straight into tiles: the unpack
// state leaves the rows tight and the format's components are the level's own.
bool VO_CanPackTexelsDirect(VO_Context* context, const VO_TextureImage* image, int32_t width,
                            GLenum format, GLenum type);
// The fast 2-D path: unsigned byte or short client texels packed into a whole level's tiles
// by shifts. Null pixels give zero texels.
void VO_LoadTexImageDirect(VO_Context* context, VO_Texture* texture, int32_t level,
                           int32_t xoffset, int32_t yoffset, int32_t width, int32_t height,
                           GLenum format, GLenum type, const void* pixels);

// The line-stipple texture: 2048 (luminance, alpha) byte pairs into 1024 LA88 words. The
// block (VO_STIPPLE_TILED_BYTES) is the caller's to free; null when memory is short.
inline constexpr int32_t VO_STIPPLE_TEXELS = 2048;
inline constexpr uint32_t VO_STIPPLE_TILED_BYTES = 4104;
uint32_t* VO_TileStippleTexels(const uint8_t* texels);
