/*
 * Copies a window's front buffer pixel by pixel into a packed RGB array and writes that as a PNG
 * file. Pixels come from the board's screen when it has a front plane, otherwise from the
 * drawable's own buffers, with the same screen coordinates for both. Nothing here flushes drawing,
 * so callers do that first.
 */
#include "pictures.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "board/simulated_board.h"

const char* PictureFolder() { return TARVEL_PICTURE_FOLDER; }

namespace {

// Started from the miniport, the screen in the frame buffer it mapped; standing alone, the
// drawable's own front plane.
uint32_t FrontPixel(const board::ScreenPlanes& screen, const board::DrawableBuffers& buffers, int x, int y) {
  if (const uint32_t* front = screen[board::Plane::Front]) return front[y * screen.strideWords + x];
  return buffers.Get(board::Plane::Front, x, y);
}

}  // namespace

bool SaveFrontPicture(HWND hwnd, const char* name) {
  const board::DrawableBuffers* buffers = board::SimulatedBoard::Instance().FindDrawable(hwnd);
  if (buffers == nullptr) return false;
  const platform::Rect& r = buffers->rect();
  const int width = r.right - r.left;
  const int height = r.bottom - r.top;
  // Screen rows run downwards, as the picture's do; pixels are 0xAARRGGBB, shown opaque.
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  uint8_t* out = rgb.data();
  const board::ScreenPlanes screen = board::LayOutScreenPlanes(board::SimulatedBoard::Instance().config());
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      // The top byte is dropped: 0x80FF4020 is stored as FF, 40, 20.
      const uint32_t pixel = FrontPixel(screen, *buffers, x, y);
      *out++ = static_cast<uint8_t>(pixel >> 16);
      *out++ = static_cast<uint8_t>(pixel >> 8);
      *out++ = static_cast<uint8_t>(pixel);
    }
  }
  std::error_code error;
  // With an error code the call does not throw. The code is not examined, because a missing folder
  // makes the write below fail and report it.
  std::filesystem::create_directories(PictureFolder(), error);
  const std::string path = std::string(PictureFolder()) + "/" + name + ".png";
  if (stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3) == 0) {
    std::printf("    could not write %s\n", path.c_str());
    return false;
  }
  std::printf("    picture %s\n", path.c_str());
  return true;
}
