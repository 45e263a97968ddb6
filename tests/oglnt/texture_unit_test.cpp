// The texture unit programmed from the live texture state, and the line-stipple texture: its
// texels, its one board block per context (uploaded at every bind, released with the
// context) and the unit given back afterwards.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "context.h"
#include "device.h"
#include "escape_protocol.h"
#include "gl_fixture.h"
#include "register_image.h"
#include "state_block.h"
#include "state_words.h"
#include "texture_unit.h"

namespace {

using core_test::Board;
using core_test::EscapesOf;
using gl_test::Gl;

// Texture state is prepared through GL calls or by writing the live state, then the unit is
// programmed by a direct call and the device's fields are compared. No glBegin runs, so the tests
// themselves set what it would have left, such as textureActive2D and beginMode. The stipple tests
// also follow the board's escapes and texture memory: binding allocates a block if there is none,
// uploads the pattern and takes over the unit until VO_RestoreTextureUnit gives it back.
class TextureUnitTest : public gl_test::CurrentContextTest {
 protected:
  VO_Device* Device() { return context->device; }
  // The source is RGBA bytes whatever the internal format, hence four bytes a texel.
  // textureActive2D is set by hand because no glBegin runs the residency hook that would decide
  // it.
  void Texture2D(GLenum internalFormat, int32_t side) {
    const std::vector<uint8_t> texels(static_cast<size_t>(side) * side * 4, 0x80);
    Gl<VO_CMD_TexImage2D>()(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), side, side,
                            0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    Gl<VO_CMD_Enable>()(GL_TEXTURE_2D);
    vo_liveState.textureActive2D = 1;
  }
};

TEST_F(TextureUnitTest, WithTexturingOffOnlyTheEnableIsWritten) {
  // Stale values are planted first: the enable has to drop to 0, while the format keeps 0x1234
  // because the rest of the unit is left alone.
  Device()->textureEnable = 1;
  Device()->texelFormat = 0x1234;
  VO_ProgramTextureUnit();
  EXPECT_EQ(Device()->textureEnable, 0u);
  EXPECT_EQ(Device()->texelFormat, 0x1234u);
}

TEST_F(TextureUnitTest, TheUnitFollowsTheBoundTexture) {
  Texture2D(GL_RGB, 16);
  Gl<VO_CMD_TexParameteri>()(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  Gl<VO_CMD_TexParameteri>()(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  const GLfloat env[4] = {0.25f, 0.5f, 0.75f, 1.0f};
  Gl<VO_CMD_TexEnvfv>()(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, env);
  // The unit's setup depends on the primitive, so the mode has to be in place before the call.
  vo_liveState.beginMode = GL_TRIANGLES;
  VO_ProgramTextureUnit();
  VO_Device& d = *Device();
  EXPECT_EQ(d.textureEnable, 1u);
  EXPECT_EQ(d.textureDimension, VO_TEXTURE_MODE_2D);
  // Sizes are given as powers of two: 16 texels are 2^4, so the code is 4.
  EXPECT_EQ(d.textureWidthCode, 4u);
  EXPECT_EQ(d.textureHeightCode, 4u);
  EXPECT_EQ(d.texelFormat, VO_TEXEL_RGB565);
  EXPECT_EQ(d.wrapS, VO_WRAP_S_CLAMP);
  // The t wrap was never set and is still GL_REPEAT, whose word is 0.
  EXPECT_EQ(d.wrapT, 0u);
  EXPECT_EQ(d.minFilter, 0x600000u);
  EXPECT_EQ(d.magFilter, 0x80000u);
  EXPECT_EQ(d.envMode, VO_ENV_MODULATE);
  EXPECT_NE(vo_liveState.stateFlags & VO_SF_TEX_MODULATE, 0u);
  EXPECT_NE(vo_liveState.rasterFlags & VO_RF_TEX_LOD, 0u) << "filters differ";
  // Only the primitive changes, so this second pass shows that a flag left by the first is cleared
  // as well as set.
  vo_liveState.beginMode = GL_POINTS;
  VO_ProgramTextureUnit();
  EXPECT_EQ(vo_liveState.rasterFlags & VO_RF_TEX_LOD, 0u) << "points take no level of detail";
}

TEST_F(TextureUnitTest, EnvironmentsSetTheModulateAndTexelAlphaFlags) {
  // GL_REPLACE and GL_MODULATE share one environment word, so the modulate flag is what tells them
  // apart. In these rows the alpha flag is expected just for GL_RGB, which has no alpha of its
  // own, under decal and replace.
  const struct {
    GLenum mode;
    GLenum internalFormat;
    uint32_t word;
    bool modulate, texelLeavesAlpha;
  } kCases[] = {
      {GL_MODULATE, GL_RGBA, VO_ENV_MODULATE, true, false},
      {GL_DECAL, GL_RGB, VO_ENV_DECAL, false, true},
      {GL_DECAL, GL_RGBA, VO_ENV_DECAL, false, false},
      {GL_BLEND, GL_LUMINANCE, VO_ENV_BLEND, false, false},
      {GL_REPLACE, GL_RGB, VO_ENV_MODULATE, false, true},
      {GL_REPLACE, GL_RGBA, VO_ENV_MODULATE, false, false},
      {GL_REPLACE, GL_LUMINANCE_ALPHA, VO_ENV_MODULATE, false, false},
  };
  // The rows share one context, so each also shows that the flags of the row before are taken
  // back: modulate set by the first row must be gone in the second.
  for (const auto& c : kCases) {
    Texture2D(c.internalFormat, 4);
    Gl<VO_CMD_TexEnvi>()(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLint>(c.mode));
    VO_ProgramTextureUnit();
    EXPECT_EQ(Device()->envMode, c.word) << c.mode << " " << c.internalFormat;
    EXPECT_EQ((vo_liveState.stateFlags & VO_SF_TEX_MODULATE) != 0, c.modulate);
    EXPECT_EQ((vo_liveState.rasterFlags & VO_RF_TEXTURE_VERTEX_ALPHA) != 0, c.texelLeavesAlpha)
        << c.mode << " " << c.internalFormat;
  }
}

TEST_F(TextureUnitTest, AnIncompleteTextureLeavesTheUnitOff) {
  Texture2D(GL_RGBA, 8);
  vo_liveState.textureActive2D = 0;  // as the residency hook leaves an incomplete texture
  // GL_TEXTURE_2D is still enabled here, so the enable alone must not switch the unit on.
  VO_ProgramTextureUnit();
  EXPECT_EQ(Device()->textureEnable, 0u);
}

TEST_F(TextureUnitTest, TheStippleTextureIsThePatternRepeatedAndUploadedAtEveryBind) {
  vo_liveState.lineStipplePattern = 0x00FF;
  Board().ClearRecords();
  VO_BindLineStippleTexture();
  const auto allocations = EscapesOf(VO_ESC_BOARD_MEMORY);
  ASSERT_EQ(allocations.size(), 1u);
  // The block is larger than its content: 1024 words of four bytes fill just 4096 of the 65536
  // bytes.
  EXPECT_EQ(allocations[0].As<VO_BoardMemoryPacket>().size, 65536u);
  auto uploads = EscapesOf(VO_ESC_LOAD_TEXTURE);
  ASSERT_EQ(uploads.size(), 1u);
  const auto upload = uploads[0].As<VO_LoadTexturePacket>();
  EXPECT_EQ(upload.offset, static_cast<uint32_t>(vo_liveState.stippleTextureHandle));
  // Upload widths count 32-bit words, each holding two 16-bit texels. The 1024 words are thus 2048
  // texels, or 2^11, which is the width code checked below.
  EXPECT_EQ(upload.width, 1024u);
  EXPECT_EQ(upload.height, 1u);
  const uint8_t* board = Board().textureMemory().data() + upload.offset;
  for (uint32_t word = 0; word < 1024; ++word) {
    uint32_t bits;
    std::memcpy(&bits, board + 4 * word, 4);
    // The pattern is read from its lowest bit. With 0x00FF, word 3 holds texels 6 and 7, both set,
    // and word 4 holds texels 8 and 9, both clear.
    const uint32_t texel = (2 * word) % 16 < 8 ? 0xFFFFu : 0u;  // both texels of a pair agree
    ASSERT_EQ(bits, texel | texel << 16) << word;
  }
  VO_Device& d = *Device();
  EXPECT_EQ(d.texelFormat, VO_TEXEL_LA88);
  EXPECT_EQ(d.textureWidthCode, 11u);
  EXPECT_EQ(d.wrapS, VO_WRAP_S_CLAMP);
  EXPECT_EQ(d.wrapT, VO_WRAP_T_CLAMP);
  // Blending is switched on though the test never enabled it in GL, so it has to be undone when
  // the unit is given back.
  EXPECT_EQ(d.blendEnable, 1u);
  EXPECT_EQ(d.blendSource, 3u);
  EXPECT_EQ(d.blendDest, 5u);
  EXPECT_EQ(d.registers->levels[0], upload.offset);
  // A new pattern reaches the board with the next bind, in the same block.
  vo_liveState.lineStipplePattern = 0xFFFF;
  Board().ClearRecords();
  VO_BindLineStippleTexture();
  EXPECT_TRUE(EscapesOf(VO_ESC_BOARD_MEMORY).empty());
  ASSERT_EQ(EscapesOf(VO_ESC_LOAD_TEXTURE).size(), 1u);
  uint32_t first;
  // Word 4 was zero under the old pattern, so ones here can only come from the second upload. The
  // pointer still serves because that bind allocated nothing.
  std::memcpy(&first, board + 4 * 4, 4);
  EXPECT_EQ(first, 0xFFFFFFFFu);
  // Given back: the resident levels and the blend state.
  VO_RestoreTextureUnit();
  EXPECT_EQ(d.blendEnable, 0u);
  EXPECT_EQ(d.registers->levelCount, vo_liveState.residentLevels.count);
  // The block goes with the context.
  ASSERT_EQ(Board().textureMemory().liveBlocks(), 1u);
  EXPECT_TRUE(Delete(context));
  // The context is gone, so the fixture's pointer is cleared to keep later code from using it.
  context = nullptr;
  EXPECT_EQ(Board().textureMemory().liveBlocks(), 0u);
}

TEST_F(TextureUnitTest, WithoutBoardMemoryTheStippleIsTriedAgainLater) {
  Board().SetBoardMemoryFull(true);
  Board().ClearRecords();
  VO_BindLineStippleTexture();
  // A handle of -1 means no block. Without one nothing is uploaded, and the next bind asks again
  // because the failure is not remembered.
  EXPECT_EQ(vo_liveState.stippleTextureHandle, -1);
  EXPECT_TRUE(EscapesOf(VO_ESC_LOAD_TEXTURE).empty());
  Board().SetBoardMemoryFull(false);
  VO_BindLineStippleTexture();
  EXPECT_NE(vo_liveState.stippleTextureHandle, -1);
  // The records were not cleared in between, so this count covers both binds.
  EXPECT_EQ(EscapesOf(VO_ESC_LOAD_TEXTURE).size(), 1u);
}

}  // namespace
