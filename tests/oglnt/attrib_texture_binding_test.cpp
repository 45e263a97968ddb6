// The texture bindings in GL_TEXTURE_BIT: the pop binds the textures bound at the push again
// (the bound objects themselves, with their parameters on the live records), a texture
// deleted in between leaves its target on the default without an error, a new texture under
// the deleted name or the deleted one's parameters, and DrvCopyContext takes the bindings
// through the same routine.
#include <gtest/gtest.h>

#include "attrib_stack_fixture.h"
#include "exports.h"
#include "kernel32.h"
#include "texture_objects.h"

namespace {

using attrib_test::AttribWorld;
using attrib_test::Gl;

GLint Binding(GLenum query) {
  GLint name = -1;
  Gl<VO_CMD_GetIntegerv>()(query, &name);
  return name;
}

class TextureBindingTest : public AttribWorld {
 protected:
  static void Bind(GLenum target, GLuint name) { Gl<VO_CMD_BindTexture>()(target, name); }
  static VO_TextureObject* Bound(GLenum target) {
    return VO_GetBoundTextureObject(vo_currentContext, target);
  }
  static void Delete(GLuint name) { Gl<VO_CMD_DeleteTextures>()(1, &name); }
  // As the parameter command leaves a changed texture: its record and the live one agree.
  static void SetWrapS(GLenum wrap) {
    vo_currentContext->texParamCopies[VO_TARGET_2D].wrapS = wrap;
    vo_liveState.texParams2D.wrapS = wrap;
  }
};

TEST_F(TextureBindingTest, ThePopBindsTheSavedTexturesAgain) {
  Bind(GL_TEXTURE_1D, 3);
  Bind(GL_TEXTURE_2D, 5);
  VO_TextureObject* const one = Bound(GL_TEXTURE_1D);
  VO_TextureObject* const two = Bound(GL_TEXTURE_2D);
  const int32_t references = two->refCount;

  Gl<VO_CMD_PushAttrib>()(GL_TEXTURE_BIT);
  Bind(GL_TEXTURE_1D, 0);
  Bind(GL_TEXTURE_2D, 6);
  ASSERT_EQ(Binding(GL_TEXTURE_BINDING_2D), 6);
  Gl<VO_CMD_PopAttrib>()();

  EXPECT_EQ(TakeError(), GLenum{GL_NO_ERROR});
  EXPECT_EQ(Binding(GL_TEXTURE_BINDING_1D), 3);
  EXPECT_EQ(Binding(GL_TEXTURE_BINDING_2D), 5);
  EXPECT_EQ(Bound(GL_TEXTURE_1D), one);
  EXPECT_EQ(Bound(GL_TEXTURE_2D), two);
  EXPECT_EQ(two->refCount, references) << "the namespace's and the binding's, as before";
  EXPECT_EQ(Gl<VO_CMD_IsTexture>()(6), GL_TRUE) << "the inner texture lives on";
}

// The live parameter record the chip reads follows the rebound texture.
TEST_F(TextureBindingTest, TheLiveParametersAreThoseOfTheReboundTexture) {
  Bind(GL_TEXTURE_2D, 6);
  SetWrapS(GL_CLAMP);
  Bind(GL_TEXTURE_2D, 5);
  const VO_TexParams before = vo_liveState.texParams2D;
  ASSERT_EQ(before.wrapS, GLenum{GL_REPEAT});

  Gl<VO_CMD_PushAttrib>()(GL_TEXTURE_BIT);
  Bind(GL_TEXTURE_2D, 6);
  ASSERT_EQ(vo_liveState.texParams2D.wrapS, GLenum{GL_CLAMP});
  Gl<VO_CMD_PopAttrib>()();

  EXPECT_EQ(std::memcmp(&vo_liveState.texParams2D, &before, sizeof before), 0);
  Bind(GL_TEXTURE_2D, 6);
  EXPECT_EQ(vo_liveState.texParams2D.wrapS, GLenum{GL_CLAMP}) << "the inner texture kept its own";
}

// The name bound at the push was deleted before the pop (and perhaps made again as a texture
// of the other target): the target keeps its default, nothing is recorded, and the deleted
// name does not come back as a texture.
struct DeletedCase {
  const char* name;
  void (*between)();  // after the deletion of texture 5
};

class DeletedTextureTest : public TextureBindingTest,
                           public ::testing::WithParamInterface<DeletedCase> {};

TEST_P(DeletedTextureTest, ThePopLeavesTheTargetOnItsDefault) {
  Bind(GL_TEXTURE_2D, 5);
  Gl<VO_CMD_PushAttrib>()(GL_TEXTURE_BIT);
  Bind(GL_TEXTURE_2D, 6);
  Delete(5);
  GetParam().between();
  const GLboolean remade = Gl<VO_CMD_IsTexture>()(5);
  const uint32_t blocks = platform::heap::LiveBlocks();

  Gl<VO_CMD_PopAttrib>()();

  EXPECT_EQ(TakeError(), GLenum{GL_NO_ERROR});
  EXPECT_EQ(Binding(GL_TEXTURE_BINDING_2D), 0);
  EXPECT_EQ(Bound(GL_TEXTURE_2D), &vo_currentContext->defaultTextureObjects[VO_TARGET_2D]);
  EXPECT_EQ(Gl<VO_CMD_IsTexture>()(5), remade);
  EXPECT_LE(platform::heap::LiveBlocks(), blocks) << "no texture made for the pop";
  EXPECT_EQ(Gl<VO_CMD_IsTexture>()(6), GL_TRUE);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeletedTextureTest,
    ::testing::Values(DeletedCase{"Deleted", [] {}},
                      DeletedCase{"MadeAgainForTheOtherTarget",
                                  [] {
                                    Gl<VO_CMD_BindTexture>()(GL_TEXTURE_1D, 5);
                                    Gl<VO_CMD_BindTexture>()(GL_TEXTURE_1D, 0);
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// The parameters a level saved belong to the texture bound at the push: they come back when
// the pop binds it again, and are not handed to the default when it was deleted meanwhile.
TEST_F(TextureBindingTest, SavedParametersGoBackOnlyIntoTheTextureTheyBelongTo) {
  for (const bool deleted : {false, true}) {
    SCOPED_TRACE(deleted ? "deleted" : "kept");
    Bind(GL_TEXTURE_2D, 5);
    SetWrapS(GL_CLAMP);
    Gl<VO_CMD_PushAttrib>()(GL_TEXTURE_BIT);
    Gl<VO_CMD_TexParameteri>()(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    SetWrapS(GL_REPEAT);
    if (deleted) Delete(5);
    Gl<VO_CMD_PopAttrib>()();
    EXPECT_EQ(TakeError(), GLenum{GL_NO_ERROR});
    EXPECT_EQ(vo_liveState.texParams2D.wrapS, deleted ? GLenum{GL_REPEAT} : GLenum{GL_CLAMP});
    Bind(GL_TEXTURE_2D, 0);
    EXPECT_EQ(vo_liveState.texParams2D.wrapS, GLenum{GL_REPEAT}) << "the default's own";
  }
}

// A texture deleted while bound inside the level and the one saved still there: the pop binds
// the saved texture.
TEST_F(TextureBindingTest, ATextureDeletedInsideTheLevelGivesWayToTheSavedOne) {
  Bind(GL_TEXTURE_2D, 5);
  Gl<VO_CMD_PushAttrib>()(GL_TEXTURE_BIT);
  Bind(GL_TEXTURE_2D, 6);
  Delete(6);
  Gl<VO_CMD_PopAttrib>()();
  EXPECT_EQ(TakeError(), GLenum{GL_NO_ERROR});
  EXPECT_EQ(Binding(GL_TEXTURE_BINDING_2D), 5);
  EXPECT_EQ(Gl<VO_CMD_IsTexture>()(6), GL_FALSE);
}

// DrvCopyContext with GL_TEXTURE_BIT binds the source's textures in a context that shares its
// textures, current or not.
TEST_F(TextureBindingTest, ACopyBindsTheSourcesTexturesInASharingContext) {
  VO_Context* other = Create(context_test::kRgbaFull);
  ASSERT_NE(other, nullptr);
  contexts.push_back(other);
  ASSERT_TRUE(DrvShareLists(VO_ContextHandle(context), VO_ContextHandle(other)));
  Bind(GL_TEXTURE_2D, 5);
  VO_TextureObject* const five = Bound(GL_TEXTURE_2D);

  EXPECT_TRUE(DrvCopyContext(VO_ContextHandle(context), VO_ContextHandle(other), GL_TEXTURE_BIT));
  EXPECT_EQ(other->boundTextureObjects[VO_TARGET_2D], five);
  EXPECT_EQ(other->texParamCopies[VO_TARGET_2D].name, 5u);

  Bind(GL_TEXTURE_2D, 0);
  EXPECT_TRUE(DrvCopyContext(VO_ContextHandle(other), VO_ContextHandle(context), GL_TEXTURE_BIT));
  EXPECT_EQ(Binding(GL_TEXTURE_BINDING_2D), 5);
  EXPECT_EQ(Bound(GL_TEXTURE_2D), five);
}

}  // namespace
