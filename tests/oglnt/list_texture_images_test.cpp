// Texture images a list owns: when the list goes, a texture of the share group whose level
// still holds the image keeps it (bound or not, named or default, in this context or another
// of the group), a second such texture keeps a copy, and an image no texture holds is freed.
// Nothing is read after it is freed (the sanitizer build checks) and nothing is left behind.
#include <gtest/gtest.h>

#include <vector>

#include "captured_list_fixture.h"
#include "exports.h"
#include "kernel32.h"
#include "texture_objects.h"

namespace {

using captured_test::CapturedWorld;
using captured_test::Gl;
using captured_test::TexelLevels;
using list_test::Error;

class ListImageTest : public CapturedWorld {
 protected:
  void SetUp() override {
    CapturedWorld::SetUp();
    if (HasFatalFailure()) return;
    for (size_t i = 0; i < texels.size(); ++i) texels[i] = uint8_t(i * 23 + 5);
    // What a level made from the list's image holds; the namespaces' tables exist from here
    // on, so that the heap counts below see only what the lists and textures hold.
    CompileImage();
    CallWithBound(9);
    expected = TexelLevels(GL_TEXTURE_2D, 16);
    Gl<VO_CMD_BindTexture>()(GL_TEXTURE_2D, 0);
    const GLuint nine = 9;
    Gl<VO_CMD_DeleteTextures>()(1, &nine);
    DeleteList();
    ASSERT_EQ(Error(), GLenum{GL_NO_ERROR});
  }
  // List 1 holds a 4 x 4 RGBA image of `texels`.
  void CompileImage() {
    Gl<VO_CMD_NewList>()(1, GL_COMPILE);
    Gl<VO_CMD_TexImage2D>()(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                            texels.data());
    Gl<VO_CMD_EndList>()();
    ASSERT_EQ(Error(), GLenum{GL_NO_ERROR});
  }
  // The list's image installed in texture `name` by a call with it bound.
  static void CallWithBound(GLuint name) {
    Gl<VO_CMD_BindTexture>()(GL_TEXTURE_2D, name);
    Gl<VO_CMD_CallList>()(1);
  }
  static std::vector<uint32_t> Bound(GLuint name) {
    Gl<VO_CMD_BindTexture>()(GL_TEXTURE_2D, name);
    return TexelLevels(GL_TEXTURE_2D, 16);
  }
  static void DeleteList() { Gl<VO_CMD_DeleteLists>()(1, 1); }

  std::vector<uint8_t> texels = std::vector<uint8_t>(4 * 4 * 4);
  std::vector<uint32_t> expected;
};

TEST_F(ListImageTest, ATextureStillBoundKeepsTheImageAfterTheListGoes) {
  CompileImage();
  CallWithBound(5);
  const std::vector<uint32_t> before = Bound(5);
  ASSERT_EQ(before.size(), 64u);
  DeleteList();
  EXPECT_EQ(Error(), GLenum{GL_NO_ERROR});
  EXPECT_EQ(TexelLevels(GL_TEXTURE_2D, 16), before);
  // The texture draws with it too.
  Gl<VO_CMD_Enable>()(GL_TEXTURE_2D);
  Gl<VO_CMD_Begin>()(GL_TRIANGLES);
  Gl<VO_CMD_TexCoord2f>()(0, 0);
  Gl<VO_CMD_Vertex2f>()(10, 10);
  Gl<VO_CMD_TexCoord2f>()(1, 0);
  Gl<VO_CMD_Vertex2f>()(100, 10);
  Gl<VO_CMD_TexCoord2f>()(0, 1);
  Gl<VO_CMD_Vertex2f>()(10, 100);
  Gl<VO_CMD_End>()();
  EXPECT_GT(Painted(Picture()), 0u);
}

// Texture 5 holds the image but is no longer bound when the list goes: it keeps the image and
// frees it with its levels.
TEST_F(ListImageTest, AnUnboundTextureKeepsTheImageAndFreesItLater) {
  const uint32_t blocks = platform::heap::LiveBlocks();
  CompileImage();
  CallWithBound(5);
  const std::vector<uint32_t> before = Bound(5);
  Gl<VO_CMD_BindTexture>()(GL_TEXTURE_2D, 0);
  DeleteList();
  EXPECT_EQ(Bound(5), before);
  EXPECT_EQ(Bound(5), expected);
  Gl<VO_CMD_BindTexture>()(GL_TEXTURE_2D, 0);
  const GLuint five = 5;
  Gl<VO_CMD_DeleteTextures>()(1, &five);
  EXPECT_EQ(Error(), GLenum{GL_NO_ERROR});
  EXPECT_EQ(platform::heap::LiveBlocks(), blocks);
}

// Replacing the level that took the image over frees it.
TEST_F(ListImageTest, ALevelThatTookTheImageOverFreesItWhenReplaced) {
  const uint32_t blocks = platform::heap::LiveBlocks();
  CompileImage();
  CallWithBound(5);
  DeleteList();
  Gl<VO_CMD_TexImage2D>()(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                          texels.data());
  Gl<VO_CMD_BindTexture>()(GL_TEXTURE_2D, 0);
  const GLuint five = 5;
  Gl<VO_CMD_DeleteTextures>()(1, &five);
  EXPECT_EQ(Error(), GLenum{GL_NO_ERROR});
  EXPECT_EQ(platform::heap::LiveBlocks(), blocks);
}

// Two textures hold the one image: each keeps texels of its own, and writing one leaves the
// other as it was.
TEST_F(ListImageTest, TwoTexturesHoldingTheImageEachKeepIt) {
  const uint32_t blocks = platform::heap::LiveBlocks();
  CompileImage();
  CallWithBound(5);
  CallWithBound(6);
  Gl<VO_CMD_BindTexture>()(GL_TEXTURE_2D, 0);
  DeleteList();
  EXPECT_EQ(Bound(5), expected);
  EXPECT_EQ(Bound(6), expected);
  const std::vector<uint8_t> black(16, 0);
  Gl<VO_CMD_TexSubImage2D>()(GL_TEXTURE_2D, 0, 0, 0, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE,
                             black.data());
  EXPECT_NE(TexelLevels(GL_TEXTURE_2D, 16), expected);
  EXPECT_EQ(Bound(5), expected);
  Gl<VO_CMD_BindTexture>()(GL_TEXTURE_2D, 0);
  const GLuint names[] = {5, 6};
  Gl<VO_CMD_DeleteTextures>()(2, names);
  EXPECT_EQ(Error(), GLenum{GL_NO_ERROR});
  EXPECT_EQ(platform::heap::LiveBlocks(), blocks);
}

// An image no texture holds any more (its texture was deleted, or its level replaced) goes
// with the list.
TEST_F(ListImageTest, AnImageNoTextureHoldsGoesWithTheList) {
  const uint32_t blocks = platform::heap::LiveBlocks();
  CompileImage();
  CallWithBound(5);
  CallWithBound(6);
  Gl<VO_CMD_TexImage2D>()(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                          texels.data());
  Gl<VO_CMD_BindTexture>()(GL_TEXTURE_2D, 0);
  const GLuint names[] = {5, 6};
  Gl<VO_CMD_DeleteTextures>()(2, names);
  DeleteList();
  EXPECT_EQ(Error(), GLenum{GL_NO_ERROR});
  EXPECT_EQ(platform::heap::LiveBlocks(), blocks);
}

// Another context of the share group ran the list with its default texture bound; the list
// is deleted in the first context: the other keeps the image.
TEST_F(ListImageTest, ATextureOfAnotherContextOfTheGroupKeepsTheImage) {
  VO_Context* first = vo_currentContext;
  CompileImage();
  VO_Context* second = Create(context_test::kRgbaFull);
  ASSERT_NE(second, nullptr);
  others.push_back(second);
  ASSERT_TRUE(DrvShareLists(VO_ContextHandle(first), VO_ContextHandle(second)));
  ASSERT_TRUE(MakeCurrent(second, context_test::kRgbaFull));
  Gl<VO_CMD_CallList>()(1);
  const std::vector<uint32_t> installed = TexelLevels(GL_TEXTURE_2D, 16);
  EXPECT_EQ(installed, expected);

  ASSERT_TRUE(MakeCurrent(first, context_test::kRgbaFull));
  DeleteList();
  ASSERT_TRUE(MakeCurrent(second, context_test::kRgbaFull));
  EXPECT_EQ(TexelLevels(GL_TEXTURE_2D, 16), installed);
}

// The last context of the group goes while its texture 5 holds the list's image.
TEST_F(ListImageTest, TheGroupsLastContextGoingFreesEverything) {
  const uint32_t blocks = platform::heap::LiveBlocks();
  VO_Context* made = Fresh();
  ASSERT_NE(made, nullptr);
  CompileImage();
  CallWithBound(5);
  CallWithBound(6);
  Gl<VO_CMD_BindTexture>()(GL_TEXTURE_2D, 5);
  others.pop_back();
  ASSERT_TRUE(Delete(made));
  EXPECT_EQ(platform::heap::LiveBlocks(), blocks);
}

}  // namespace
