// The planes of the screen in the board's frame buffer, when the stack is started from the
// miniport. The front plane is the visible screen at the frame buffer's start: pixel (x, y) is
// the word at y * stride + 4 * x. The back and then the ancillary plane follow it in the
// off-screen memory, each a screen of the same stride and height, as far as the frame buffer
// has room; a plane without room stays each drawable's own memory.
#pragma once

#include <cstddef>
#include <cstdint>

#include "board/board_config.h"

namespace board {

enum class Plane : uint8_t { Front, Back, Ancillary };
inline constexpr size_t kPlaneCount = 3;

struct ScreenPlanes {
  uint32_t* planes[kPlaneCount] = {};  // by Plane; null: the drawables' own memory
  int64_t strideWords = 0;

  uint32_t* operator[](Plane plane) const { return planes[static_cast<size_t>(plane)]; }
};

// The layout in the frame buffer the configuration names; no plane in board memory when it
// names none, or one whose stride or size cannot hold the screen.
ScreenPlanes LayOutScreenPlanes(const BoardConfig& config);

}  // namespace board
