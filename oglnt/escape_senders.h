// The escapes that move pixels and textures between the client and the board: rectangle read
// and write, board texture memory, texture image upload.
#pragma once

#include <cstdint>

#include "texture_image.h"

struct VO_Context;

// Reads width x height 32-bit values (depth, or 0xAARRGGBB colour) from the board into
// `destination`, lowest row first. (x, y) is the screen position of the first value; y is the
// screen row of the lowest row. `bufferCode` is VO_READ_DEPTH, VO_READ_FRONT or VO_READ_BACK.
// Nothing is read for an empty rectangle, nor for one whose size does not fit an escape.
void VO_ReadRect(VO_Context* context, int32_t x, int32_t y, int32_t width, int32_t height,
                 uint32_t bufferCode, void* destination);

// Before the display driver touches pixels: everything queued for the chip is drawn, a clear
// that waits for the next submission included.
void VO_SubmitQueuedOutput();

// Writes width x height pixels 0xAARRGGBB, lowest row first, with the lowest row at screen
// row y and its first pixel at screen column x.
void VO_WriteRect(VO_Context* context, int32_t x, int32_t y, int32_t width, int32_t height,
                  const uint32_t* pixels);

// A board memory request: allocation reads `size` and rewrites handle and offset; a release
// sends all three.
struct VO_BoardMemoryRequest {
  int32_t handle;
  int32_t offset;  // VO_NO_BOARD_OFFSET: no memory
  int32_t size;    // bytes
};

inline constexpr int32_t VO_NO_BOARD_OFFSET = -1;

enum : uint32_t {
  VO_BOARD_ALLOCATE = 0,
  VO_BOARD_RELEASE = 1,
};

// The allocator of board texture memory (the context's allocTextureMemory hook). Returns 0
// once the request was handled, 1 for an unknown operation (nothing is sent). An allocation
// the display driver refuses leaves the offset at VO_NO_BOARD_OFFSET; a refused release
// leaves the request as it was.
int32_t VO_ManageBoardMemory(VO_Context* context, uint32_t operation,
                             VO_BoardMemoryRequest* request);

// Copies the level's tiled texels to its board offset. -1 (nothing sent) when the level has
// no texels; 0 otherwise.
int32_t VO_UploadImage(const VO_ResidentLevel* level);
