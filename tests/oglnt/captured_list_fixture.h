// Lists holding client data (bitmaps, stipples, maps, texture images, array draws): fresh
// contexts on the one window, the window's picture read back, the opcodes of a list's records
// and the texels of a texture level.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "current_context.h"
#include "escape_senders.h"
#include "list_fixture.h"
#include "list_opcodes.h"
#include "support/window_picture.h"

namespace captured_test {

using gl_entry::Gl;
using list_test::Error;

inline constexpr uint32_t kBackground = 0x11223344;

// Level 0 of the texture bound to the target, as RGBA floats.
inline std::vector<float> Texels(GLenum target, int32_t count) {
  std::vector<float> texels(static_cast<size_t>(count) * 4, -1.0f);
  Gl<VO_CMD_GetTexImage>()(target, 0, GL_RGBA, GL_FLOAT, texels.data());
  return texels;
}
// The same on the 0..255 scale, truncated.
inline std::vector<uint32_t> TexelLevels(GLenum target, int32_t count) {
  std::vector<uint32_t> levels;
  for (float t : Texels(target, count)) levels.push_back(static_cast<uint32_t>(t * 255.0f));
  return levels;
}

class CapturedWorld : public list_test::ListWorld {
 protected:
  void SetUp() override {
    ListWorld::SetUp();
    if (HasFatalFailure()) return;
    ClearPicture();
  }
  void TearDown() override {
    for (VO_Context* made : others) Delete(made);
    ListWorld::TearDown();
  }

  // A new context made current, drawing in window coordinates, on a cleared picture.
  VO_Context* Fresh() {
    VO_Context* made = Create(context_test::kRgbaFull);
    EXPECT_NE(made, nullptr);
    if (made == nullptr) return nullptr;
    others.push_back(made);
    EXPECT_TRUE(MakeCurrent(made, context_test::kRgbaFull));
    Gl<VO_CMD_MatrixMode>()(GL_PROJECTION);
    Gl<VO_CMD_Ortho>()(0.0, context_test::kWindowWidth, 0.0, context_test::kWindowHeight, -1.0,
                       1.0);
    Gl<VO_CMD_MatrixMode>()(GL_MODELVIEW);
    ClearPicture();
    return made;
  }

  static void ClearPicture() {
    using context_test::kWindowHeight;
    using context_test::kWindowRect;
    using context_test::kWindowWidth;
    std::vector<uint32_t> words(kWindowWidth * kWindowHeight, kBackground);
    VO_WriteRect(vo_currentContext, kWindowRect.left, kWindowRect.bottom - 1, kWindowWidth,
                 kWindowHeight, words.data());
  }

  // The window's pixels as 0xAARRGGBB, bottom row first.
  static std::vector<uint32_t> Picture() {
    Gl<VO_CMD_Finish>()();
    return gl_entry::ReadWindowPicture();
  }

  // How many pixels differ from the background.
  static size_t Painted(const std::vector<uint32_t>& picture) {
    size_t n = 0;
    for (uint32_t word : picture) n += word != kBackground ? 1 : 0;
    return n;
  }

  // The current context's filed list of a name, or null.
  static VO_List* ListOf(uint32_t name) {
    VO_List** link = VO_LookupList(vo_currentContext, name);
    return link != nullptr ? *link : nullptr;
  }
  // The opcodes of the list's records in the order they run.
  static std::vector<uint32_t> Opcodes(const VO_List* list) {
    std::vector<uint32_t> opcodes;
    for (VO_ListBlock* block = list->firstBlock; block != nullptr; block = block->next) {
      for (uint32_t at = 0; at < block->used;) {
        uint32_t opcode;
        std::memcpy(&opcode, block->Records() + at, 4);
        opcodes.push_back(opcode);
        at += 4 + vo_listSizeTable[opcode](block->Records() + at + 4);
      }
    }
    return opcodes;
  }

  std::vector<VO_Context*> others;
};

}  // namespace captured_test
