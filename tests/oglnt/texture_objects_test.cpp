// Texture objects through the proc table: name generation and deletion runs, binding and its
// parameter records, sharing between contexts, priorities and the residency answer.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "gl_fixture.h"
#include "memory.h"
#include "texture_image.h"
#include "texture_objects.h"

namespace {

using gl_test::Gl;

// The vector's size is the count passed, so the caller sizes it to the number of names wanted and
// the names overwrite its contents. A refused call can be told by a filler value that stays.
void GenTextures(std::vector<GLuint>& names) {
  Gl<VO_CMD_GenTextures>()(static_cast<GLsizei>(names.size()), names.data());
}
void DeleteTextures(const std::vector<GLuint>& names) {
  Gl<VO_CMD_DeleteTextures>()(static_cast<GLsizei>(names.size()), names.data());
}
bool IsTexture(GLuint name) { return Gl<VO_CMD_IsTexture>()(name) == GL_TRUE; }
void BindTexture(GLenum target, GLuint name) { Gl<VO_CMD_BindTexture>()(target, name); }

// One step of a name sequence.
struct Gen { std::vector<GLuint> expected; };
struct Del { std::vector<GLuint> names; };
// A bind is also what creates the object: in the sequences below a name that was only generated
// still answers false to Is.
struct Bind { GLenum target; GLuint name; };
struct Is { GLuint name; bool expected; };
using Step = std::variant<Gen, Del, Bind, Is>;

// The title doubles as the test's name once its other characters are replaced, so two titles must
// differ in more than punctuation.
struct NameSequence {
  const char* title;
  std::vector<Step> steps;
};

// Each row is a test of its own and counts on an empty namespace at its start. The expected names
// follow used ranges: after 1..5 loses 2 and 3 the ranges are 1 and 4..5, so a request for two
// fills the gap, joins everything into 1..5, and the next name is 6. When 1 is deleted from 1..3,
// the first range becomes 2..3 and the next name comes from behind it, 4, not from the space
// before it.
const NameSequence kSequences[] = {
    {"gen on an empty namespace", {Gen{{1, 2, 3}}}},
    {"the gap after the first range is filled",
     {Gen{{1, 2, 3}}, Del{{2}}, Is{2, false}, Gen{{2}}, Gen{{4}}}},
    {"names below the first range are not reused", {Gen{{1, 2, 3}}, Del{{1}}, Gen{{4}}}},
    {"everything deleted starts at 1 again", {Gen{{1, 2, 3}}, Del{{3, 1, 2}}, Gen{{1, 2}}}},
    {"a block that fills a gap merges both ranges",
     {Gen{{1, 2, 3, 4, 5}}, Del{{2, 3}}, Gen{{2, 3}}, Gen{{6}}}},
    {"runs 5..7 and 9", {Gen{{1, 2, 3, 4, 5, 6, 7, 8, 9}}, Bind{GL_TEXTURE_2D, 5},
                         Bind{GL_TEXTURE_2D, 6}, Bind{GL_TEXTURE_2D, 8},
                         Bind{GL_TEXTURE_1D, 9}, Del{{5, 6, 7, 9}}, Is{5, false}, Is{6, false},
                         Is{8, true}, Is{9, false}, Gen{{5, 6, 7}}, Gen{{9}}, Gen{{10}}}},
    {"a 0 ends the run and is skipped",
     {Gen{{1, 2, 3, 4}}, Bind{GL_TEXTURE_2D, 1}, Bind{GL_TEXTURE_2D, 2}, Bind{GL_TEXTURE_2D, 3},
      Bind{GL_TEXTURE_1D, 4}, Del{{2, 0, 3}},
      Is{1, true}, Is{2, false}, Is{3, false}, Is{4, true}}},
    {"a name bound without gen gets an object but no range",
     {Bind{GL_TEXTURE_2D, 42}, Is{42, true}, Gen{{1, 2}}, Is{1, false}}},
    {"any name with an object is deleted",
     {Bind{GL_TEXTURE_1D, 42}, Bind{GL_TEXTURE_1D, 0}, Del{{42}}, Is{42, false}}},
    {"name 0 is never a texture", {Bind{GL_TEXTURE_2D, 0}, Is{0, false}, Del{{0}}}},
};

class TextureNames : public gl_test::CurrentContextTest,
                     public ::testing::WithParamInterface<NameSequence> {};

// Runs the steps in order against one context, since each expected value depends on the names and
// objects the earlier steps left behind.
TEST_P(TextureNames, Sequence) {
  size_t index = 0;
  for (const Step& step : GetParam().steps) {
    // The step number goes into every failure message inside this pass of the loop, because the
    // comparisons below don't say which step they belong to.
    SCOPED_TRACE("step " + std::to_string(index++));
    if (const Gen* gen = std::get_if<Gen>(&step)) {
      // No row expects 0xdead, so a name the call fails to write shows up as a mismatch.
      std::vector<GLuint> names(gen->expected.size(), 0xdead);
      GenTextures(names);
      EXPECT_EQ(names, gen->expected);
    } else if (const Del* del = std::get_if<Del>(&step)) {
      DeleteTextures(del->names);
    } else if (const Bind* bind = std::get_if<Bind>(&step)) {
      BindTexture(bind->target, bind->name);
    } else if (const Is* is = std::get_if<Is>(&step)) {
      EXPECT_EQ(IsTexture(is->name), is->expected) << is->name;
    }
  }
  // One check at the end covers all the steps, as GL holds a recorded error until it is read. It
  // also proves that deleting 0 or binding a name that was not generated is no error.
  EXPECT_EQ(TakeError(), GLenum{GL_NO_ERROR});
}

INSTANTIATE_TEST_SUITE_P(Table, TextureNames, ::testing::ValuesIn(kSequences),
                         [](const auto& info) {
                           std::string name;
                           // The test framework accepts only letters, digits and underscores in a
                           // name and needs each to be unique. The cast keeps a negative char away
                           // from isalnum, where it would be undefined.
                           for (const char* c = info.param.title; *c != 0; ++c) {
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           }
                           return name;
                         });

class TextureObjectsTest : public gl_test::CurrentContextTest {
 protected:
  // Looks the name up in the context that is current, not in the fixture's context member, so in
  // the sharing tests the answer follows the last Use. Gives null for a name without an object.
  VO_TextureObject* Object(GLuint name) {
    VO_TextureNameEntry** link = VO_FindTextureObject(vo_currentContext, name);
    return link != nullptr ? (*link)->object : nullptr;
  }
  // Gives a texture a level 0 as the image commands would.
  void GiveLevel0(VO_Texture* texture, int32_t log2Width, int32_t log2Height) {
    auto* image = static_cast<VO_TextureImage*>(VO_AllocZeroed(1, sizeof(VO_TextureImage)));
    image->components = 3;
    image->log2Width = log2Width;
    image->log2Height = log2Height;
    // The inner and outer sizes are equal because the image has no border. Logs of 3 and 2 give 8
    // by 4.
    image->innerWidth = image->width = 1 << log2Width;
    image->innerHeight = image->height = 1 << log2Height;
    texture->levels[0].image = image;
  }
};

TEST_F(TextureObjectsTest, DeletingTheBoundTextureRebindsTheDefault) {
  std::vector<GLuint> names(1);
  GenTextures(names);
  BindTexture(GL_TEXTURE_2D, names[0]);
  EXPECT_EQ(context->boundTextures[VO_TARGET_2D]->params.name, names[0]);
  DeleteTextures(names);
  // Compared by address: the binding must point at this context's own default 2-D texture, which
  // sits at index 1, and the copied parameters must show name 0 again.
  EXPECT_EQ(context->boundTextures[VO_TARGET_2D], &context->defaultTextureObjects[1].texture);
  EXPECT_EQ(context->texParamCopies[VO_TARGET_2D].name, 0u);
}

TEST_F(TextureObjectsTest, WrongTargetKeepsTheBindingAndTheReferenceCount) {
  BindTexture(GL_TEXTURE_1D, 7);
  ASSERT_NE(Object(7), nullptr);
  EXPECT_EQ(Object(7)->refCount, 2);  // the namespace and the 1-D binding
  // The first bind made 7 a 1-D texture, so the 2-D target refuses it. The refusal has to come
  // before any count or binding changes, which the checks below confirm for both targets.
  BindTexture(GL_TEXTURE_2D, 7);
  EXPECT_EQ(TakeError(), GLenum{GL_INVALID_OPERATION});
  EXPECT_EQ(context->boundTextures[VO_TARGET_2D]->params.name, 0u);
  EXPECT_EQ(Object(7)->refCount, 2);
  EXPECT_EQ(context->boundTextures[VO_TARGET_1D]->params.name, 7u);
}

TEST_F(TextureObjectsTest, BadTargetsAndCallsInsideBeginChangeNothing) {
  BindTexture(GL_PROXY_TEXTURE_2D, 3);
  EXPECT_EQ(TakeError(), GLenum{GL_INVALID_ENUM});
  EXPECT_EQ(Object(3), nullptr);
  std::vector<GLuint> names = {0xdead};
  EnterBegin();
  GenTextures(names);
  // The error is read straight from the live state because glGetError is itself not allowed
  // between glBegin and glEnd. It is cleared by hand before the next call, since an error still
  // pending would hide whether that call raised its own.
  EXPECT_EQ(vo_liveState.errorCode, GLenum{GL_INVALID_OPERATION});
  vo_liveState.errorCode = GL_NO_ERROR;
  BindTexture(GL_TEXTURE_2D, 3);
  EXPECT_EQ(vo_liveState.errorCode, GLenum{GL_INVALID_OPERATION});
  EXPECT_FALSE(IsTexture(3));
  LeaveBegin();
  vo_liveState.errorCode = GL_NO_ERROR;
  // The filler is intact and name 3 has no object, so the refused calls had no side effects.
  EXPECT_EQ(names[0], 0xdeadu);
  EXPECT_EQ(Object(3), nullptr);
  names.assign(1, 0);
  Gl<VO_CMD_GenTextures>()(-1, names.data());
  EXPECT_EQ(TakeError(), GLenum{GL_INVALID_VALUE});
}

// A texture without a level 0 brings its own parameters, not those of the texture bound
// before it; with a level 0 its default filter programs chip code 0x200000.
TEST_F(TextureObjectsTest, EachBindLoadsTheNewTexturesParameters) {
  BindTexture(GL_TEXTURE_2D, 1);
  // As glTexParameter leaves them: the bound texture's parameters are the live record's.
  VO_TexParams& params = vo_liveState.texParams2D;
  // These writes touch only the live record. The bind of 0 below has to store them in texture 1,
  // or the return to texture 1 would bring back its defaults.
  params.wrapS = params.wrapT = GL_CLAMP;
  params.minFilter = GL_LINEAR;
  params.borderRed = 1.0f, params.borderGreen = 0.5f, params.borderBlue = 0.0f;
  params.borderAlpha = 1.0f;
  GiveLevel0(context->boundTextures[VO_TARGET_2D], 3, 2);
  BindTexture(GL_TEXTURE_2D, 0);
  // Cleared so that bit 0x200 can only come from the bind that follows. The test expects it when
  // the new texture has a level 0 and not otherwise.
  context->pathBits = 0;
  BindTexture(GL_TEXTURE_2D, 1);
  EXPECT_EQ(context->pathBits & 0x200, 0x200u);
  const VO_TexParams& live = vo_liveState.texParams2D;
  EXPECT_EQ(live.wrapS, GLenum{GL_CLAMP});
  EXPECT_EQ(live.minFilter, GLenum{GL_LINEAR});
  EXPECT_EQ(live.chipMinFilter, 0x400000u);
  // Blue 0.0 is the lowest byte and green the next: 0.5 * 255 = 127.5 is cut to 0x7F. Red and
  // alpha, both 1.0, fill the upper two bytes with 0xFF.
  EXPECT_EQ(live.packedBorder, 0xFFFF7F00u);
  EXPECT_EQ(vo_liveState.texImage2D.log2Width, 3);
  EXPECT_EQ(vo_liveState.texImage2D.log2Height, 2);

  context->pathBits = 0;
  BindTexture(GL_TEXTURE_2D, 2);  // new, no level 0
  EXPECT_EQ(context->pathBits & 0x200, 0u);
  EXPECT_EQ(live.wrapS, GLenum{GL_REPEAT});
  EXPECT_EQ(live.minFilter, GLenum{GL_NEAREST_MIPMAP_LINEAR});
  GiveLevel0(context->boundTextures[VO_TARGET_2D], 4, 4);
  // Texture 2 got its image while bound, so it is left and bound again to take the path for a
  // texture with a level 0. Going through texture 1 also puts GL_CLAMP in the live record, which
  // must not leak into texture 2.
  BindTexture(GL_TEXTURE_2D, 1);
  BindTexture(GL_TEXTURE_2D, 2);
  EXPECT_EQ(context->pathBits & 0x200, 0x200u);
  EXPECT_EQ(live.wrapS, GLenum{GL_REPEAT});
  EXPECT_EQ(live.chipMinFilter, 0x200000u);
  EXPECT_EQ(live.chipMagFilter, 0x80000u);
  EXPECT_EQ(context->boundTextures[VO_TARGET_2D]->params.wrapS, GLenum{GL_REPEAT});
  EXPECT_EQ(Object(1)->texture.params.wrapS, GLenum{GL_CLAMP});
  EXPECT_EQ(TakeError(), GLenum{GL_NO_ERROR});
}

TEST_F(TextureObjectsTest, PrioritiesAreClampedAndCopiedForTheBoundTarget) {
  std::vector<GLuint> names(2);
  GenTextures(names);
  BindTexture(GL_TEXTURE_2D, 1);
  BindTexture(GL_TEXTURE_1D, 2);
  // Names 0 and 77 have no texture object and are passed over without an error. The other two
  // values are clamped, 2.0 to 1 and -1.0 to 0.
  const GLuint all[] = {1, 2, 0, 77};
  const GLclampf priorities[] = {2.0f, -1.0f, 0.5f, 0.5f};
  Gl<VO_CMD_PrioritizeTextures>()(4, all, priorities);
  EXPECT_EQ(Object(1)->texture.params.priority, 1.0f);
  EXPECT_EQ(Object(2)->texture.params.priority, 0.0f);
  EXPECT_EQ(context->texParamCopies[VO_TARGET_2D].priority, 1.0f);
  // The 1-D priority is read through the binding pointer: the float right behind the word it
  // points to has to be the priority, so this also pins the layout of the copied record.
  EXPECT_EQ(*reinterpret_cast<float*>(VO_GetTargetTexBinding(context, GL_TEXTURE_1D) + 1), 0.0f);
  EXPECT_EQ(TakeError(), GLenum{GL_NO_ERROR});
}

TEST_F(TextureObjectsTest, ResidencyAnswersCompletenessThroughTheEntryPoint) {
  std::vector<GLuint> names(2);
  GenTextures(names);
  BindTexture(GL_TEXTURE_2D, 1);
  // Leaves texture 1 with an object but no image, the case that must answer false, while texture 2
  // stays bound for the calls below.
  BindTexture(GL_TEXTURE_2D, 2);
  VO_Texture* second = context->boundTextures[VO_TARGET_2D];
  // A filter without mipmaps makes level 0 enough for completeness. The default one would also ask
  // for the 2 by 2 and 1 by 1 levels.
  Gl<VO_CMD_TexParameteri>()(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  GiveLevel0(second, 2, 2);
  second->levels[0].image->tiledTexels = VO_AllocMemory(64);
  // 7 is neither GL_TRUE nor GL_FALSE, so an element that was not written can be recognised.
  GLboolean residences[3] = {7, 7, 7};
  EXPECT_EQ(Gl<VO_CMD_AreTexturesResident>()(2, names.data(), residences), GL_FALSE);
  EXPECT_EQ(residences[0], GL_FALSE);
  EXPECT_EQ(residences[1], GL_TRUE);
  EXPECT_EQ(Gl<VO_CMD_AreTexturesResident>()(1, names.data() + 1, residences), GL_TRUE);
  // The list is answered in order until the 0 stops it: the entry for texture 2 is already
  // written, the entry for 0 keeps its 7, and the call returns false with an error. A negative
  // count raises the same error but returns true.
  const GLuint withZero[] = {2, 0, 1};
  residences[0] = residences[1] = 7;
  EXPECT_EQ(Gl<VO_CMD_AreTexturesResident>()(3, withZero, residences), GL_FALSE);
  EXPECT_EQ(TakeError(), GLenum{GL_INVALID_VALUE});
  EXPECT_EQ(residences[0], GL_TRUE);
  EXPECT_EQ(residences[1], 7);
  EXPECT_EQ(Gl<VO_CMD_AreTexturesResident>()(-1, names.data(), residences), GL_TRUE);
  EXPECT_EQ(TakeError(), GLenum{GL_INVALID_VALUE});
}

TEST_F(TextureObjectsTest, ExhaustedNamesGiveZerosAndOutOfMemory) {
  std::vector<GLuint> names(1);
  GenTextures(names);
  context->textureNamespace->usedNames->count = INT32_MAX - 1;  // names 1 .. 2^31 - 2 in use
  // Two names are asked for while only 0x7fffffff is free. The request fails as a whole, with
  // zeros in both places, and must not use up the last name, which the single request below then
  // gets.
  names.assign(2, 0xdead);
  GenTextures(names);
  EXPECT_EQ(names, (std::vector<GLuint>{0, 0}));
  EXPECT_EQ(TakeError(), GLenum{GL_OUT_OF_MEMORY});
  names.assign(1, 0);
  GenTextures(names);
  EXPECT_EQ(names[0], 0x7fffffffu);
}

// Two contexts of one share group.
class SharedTexturesTest : public TextureObjectsTest {
 protected:
  void SetUp() override {
    TextureObjectsTest::SetUp();
    // A fatal failure in the base SetUp only leaves that function, so it has to be tested for here
    // before its context is used.
    if (HasFatalFailure()) return;
    other = Create(context_test::kRgbaFull);
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(DrvShareLists(VO_ContextHandle(context), VO_ContextHandle(other)));
  }
  void TearDown() override {
    // A test that deletes the second context itself must set the pointer to null, or it would be
    // deleted twice.
    if (other != nullptr) Delete(other);
    TextureObjectsTest::TearDown();
  }
  // Every later call and every Object lookup then works on this context's bindings.
  void Use(VO_Context* which) { ASSERT_TRUE(MakeCurrent(which, context_test::kRgbaFull)); }

  VO_Context* other = nullptr;
};

TEST_F(SharedTexturesTest, ObjectsAreSharedAndFreedWhenTheLastBindingGoes) {
  std::vector<GLuint> names(1);
  GenTextures(names);
  BindTexture(GL_TEXTURE_2D, 1);
  Use(other);
  EXPECT_TRUE(IsTexture(1));
  BindTexture(GL_TEXTURE_2D, 1);
  EXPECT_EQ(other->boundTextures[VO_TARGET_2D], context->boundTextures[VO_TARGET_2D]);
  // One reference for the namespace and one for each context's 2-D binding.
  EXPECT_EQ(Object(1)->refCount, 3);
  // Counted while both contexts hold the texture, so the differences below come from the deletion
  // and the last unbind alone.
  const uint32_t blocks = platform::heap::LiveBlocks();
  Use(context);
  DeleteTextures(names);  // unbinds here; the other context keeps its binding
  EXPECT_FALSE(IsTexture(1));
  // Reached through the binding, because the name no longer leads to the object. Deletion took
  // away the namespace's reference and this context's, 3 - 2 = 1.
  EXPECT_EQ(other->boundTextureObjects[VO_TARGET_2D]->refCount, 1);
  EXPECT_EQ(platform::heap::LiveBlocks(), blocks - 2);  // the hash entry and the used range
  Use(other);
  EXPECT_FALSE(IsTexture(1));
  BindTexture(GL_TEXTURE_2D, 0);
  EXPECT_EQ(platform::heap::LiveBlocks(), blocks - 3);  // and now the object
  EXPECT_EQ(TakeError(), GLenum{GL_NO_ERROR});
}

TEST_F(SharedTexturesTest, TheNamespaceLivesUntilItsLastContextIsDeleted) {
  std::vector<GLuint> names(3);
  GenTextures(names);
  // Each bind replaces the one before, so textures 1 and 2 are held by the namespace alone when
  // the first context goes.
  for (GLuint name : names) BindTexture(GL_TEXTURE_1D, name);
  ASSERT_TRUE(Delete(context));
  context = nullptr;
  Use(other);
  EXPECT_TRUE(IsTexture(2));
  BindTexture(GL_TEXTURE_1D, 2);
  std::vector<GLuint> more(1);
  GenTextures(more);
  // Names 1 to 3 are still in use after their creator's deletion, so the shared used range
  // continues at 4.
  EXPECT_EQ(more[0], 4u);
  ASSERT_TRUE(Delete(other));
  other = nullptr;
  // Nothing may be left once the last context is gone: textures, name entries and ranges are all
  // released with it.
  EXPECT_EQ(BlocksSinceAttach(), 0u);
}

// Deleting a context that is not current leaves the current context's texture records alone.
TEST_F(SharedTexturesTest, DeletingAnotherContextKeepsTheLiveRecords) {
  Use(other);
  BindTexture(GL_TEXTURE_2D, 5);
  vo_liveState.texParams2D.minFilter = GL_NEAREST;
  // Leaving and rebinding texture 5 stores the filter written to the live record in the shared
  // object, where the other context finds it.
  BindTexture(GL_TEXTURE_2D, 0);
  BindTexture(GL_TEXTURE_2D, 5);
  Use(context);
  BindTexture(GL_TEXTURE_2D, 5);
  const VO_TexParams live = vo_liveState.texParams2D;
  ASSERT_EQ(live.minFilter, GLenum{GL_NEAREST});
  // Both contexts have texture 5 bound here. Deleting this one must drop its reference, 3 to 2,
  // without writing to the live records, which now belong to the current context.
  ASSERT_TRUE(Delete(other));
  other = nullptr;
  EXPECT_EQ(vo_liveState.texParams2D.minFilter, GLenum{GL_NEAREST});
  EXPECT_EQ(context->boundTextures[VO_TARGET_2D]->params.name, 5u);
  EXPECT_EQ(Object(5)->refCount, 2);
}

}  // namespace
