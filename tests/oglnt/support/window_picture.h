// The test window's picture as an application reads it back: glReadPixels of the whole window.
#pragma once

#include <cstdint>
#include <vector>

#include "context_fixture.h"
#include "support/gl_entry.h"

namespace gl_entry {

// The window's pixels as 0xAARRGGBB words, bottom row first.
inline std::vector<uint32_t> ReadWindowPicture() {
  using context_test::kWindowHeight;
  using context_test::kWindowWidth;
  std::vector<uint8_t> rgba(kWindowWidth * kWindowHeight * 4);
  Gl<VO_CMD_ReadPixels>()(0, 0, kWindowWidth, kWindowHeight, GL_RGBA, GL_UNSIGNED_BYTE,
                          rgba.data());
  std::vector<uint32_t> words(kWindowWidth * kWindowHeight);
  for (size_t i = 0; i < words.size(); ++i) {
    const uint8_t* p = &rgba[i * 4];
    words[i] = uint32_t{p[3]} << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
  }
  return words;
}

}  // namespace gl_entry
