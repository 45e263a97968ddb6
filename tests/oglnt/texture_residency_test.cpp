// Texture residency through glBegin: board memory by escape 22 with the sizes the levels need,
// levels uploaded by escape 27 from the top of the block down, hits without uploads, eviction
// of the least recently used records when board memory is full, detach and delete returning
// the blocks, and the records shared by the contexts of a share group.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "context.h"
#include "enable.h"
#include "escape_protocol.h"
#include "fallback.h"
#include "gl_fixture.h"
#include "list.h"
#include "state_block.h"
#include "texture_images.h"
#include "texture_objects.h"
#include "texture_residency.h"

namespace {

using core_test::Board;
using core_test::EscapesOf;
using gl_test::Gl;

std::vector<VO_BoardMemoryPacket> BoardMemoryEscapes(uint32_t operation) {
  std::vector<VO_BoardMemoryPacket> found;
  for (const auto& record : EscapesOf(VO_ESC_BOARD_MEMORY)) {
    const auto packet = record.As<VO_BoardMemoryPacket>();
    if (packet.operation == operation) found.push_back(packet);
  }
  return found;
}

std::vector<VO_LoadTexturePacket> Uploads() {
  std::vector<VO_LoadTexturePacket> found;
  for (const auto& record : EscapesOf(VO_ESC_LOAD_TEXTURE)) {
    found.push_back(record.As<VO_LoadTexturePacket>());
  }
  return found;
}

class TextureResidencyTest : public gl_test::CurrentContextTest {
 protected:
  board::BoardConfig Config() const override {
    board::BoardConfig config = context_test::ContextBoardConfig();
    config.textureMemoryBytes = 64 * 1024;
    return config;
  }
  // A texture of the name with a full chain from side x side down (or level 0 alone), bound
  // to GL_TEXTURE_2D and enabled.
  void MakeTexture(GLuint name, int32_t side, bool mipmapped) {
    Gl<VO_CMD_BindTexture>()(GL_TEXTURE_2D, name);
    std::vector<uint8_t> texels(static_cast<size_t>(side) * side * 4);
    for (size_t i = 0; i < texels.size(); ++i) texels[i] = static_cast<uint8_t>(i * 7 + name);
    for (int32_t level = 0, s = side; s >= 1; ++level, s /= 2) {
      Gl<VO_CMD_TexImage2D>()(GL_TEXTURE_2D, level, GL_RGBA, s, s, 0, GL_RGBA,
                              GL_UNSIGNED_BYTE, texels.data());
      if (!mipmapped) break;
    }
    if (!mipmapped) {
      Gl<VO_CMD_TexParameteri>()(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    Gl<VO_CMD_Enable>()(GL_TEXTURE_2D);
    ASSERT_EQ(TakeError(), GLenum{GL_NO_ERROR});
  }
  void Draw() {
    Gl<VO_CMD_Begin>()(GL_TRIANGLES);
    Gl<VO_CMD_End>()();
  }
  size_t Records() {
    size_t n = 0;
    for (VO_ResidentTexture* r = VO_ResidentTextures(context); r != nullptr; r = r->next) ++n;
    return n;
  }
  bool NotResidentReason() {
    return (context->path.reasons[VO_CLASS_POLYGONS] & (1u << VO_REASON_TEXTURE_NOT_RESIDENT)) != 0;
  }
};

TEST_F(TextureResidencyTest, AMipmappedTextureLoadsEveryLevelFromTheTopDown) {
  MakeTexture(1, 8, true);
  Board().ClearRecords();
  Draw();
  const auto allocations = BoardMemoryEscapes(VO_BOARD_MEMORY_ALLOCATE);
  ASSERT_EQ(allocations.size(), 1u);
  const VO_Texture* texture = VO_GetBoundTexture(context, GL_TEXTURE_2D);
  int32_t total = 0;
  for (int32_t i = 0; i < 4; ++i) total += texture->levels[i].image->tiledSize;
  EXPECT_EQ(allocations[0].size, static_cast<uint32_t>(total));
  const auto uploads = Uploads();
  ASSERT_EQ(uploads.size(), 4u);
  const VO_ResidentTexture* record = VO_ResidentTextures(context);
  ASSERT_NE(record, nullptr);
  const uint32_t base = static_cast<uint32_t>(record->baseOffset);
  EXPECT_EQ(uploads[0].offset, base + total - texture->levels[0].image->tiledSize);
  EXPECT_EQ(uploads[3].offset, base);  // the 1 x 1 level
  const uint32_t words[4][2] = {{4, 8}, {2, 4}, {1, 2}, {1, 1}};  // RGBA4444 pairs a row
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(uploads[i].width, words[i][0]) << i;
    EXPECT_EQ(uploads[i].height, words[i][1]) << i;
    const VO_TextureImage* image = texture->levels[i].image;
    EXPECT_EQ(0, std::memcmp(Board().textureMemory().data() + uploads[i].offset,
                             image->tiledTexels, words[i][0] * words[i][1] * 4))
        << "level " << i << " lies in board memory as tiled";
    EXPECT_EQ(vo_liveState.residentLevels.offsets[i], uploads[i].offset);
  }
  EXPECT_EQ(vo_liveState.residentLevels.count, 4u);
  EXPECT_FALSE(NotResidentReason());
}

TEST_F(TextureResidencyTest, BindingBackAResidentTextureUploadsNothing) {
  MakeTexture(1, 16, true);
  Draw();
  const VO_ResidentLevelOffsets first = vo_liveState.residentLevels;
  MakeTexture(2, 16, false);
  Draw();
  EXPECT_EQ(vo_liveState.residentLevels.count, 1u) << "a linear filter loads one level";
  EXPECT_EQ(Records(), 2u);
  Board().ClearRecords();
  Gl<VO_CMD_BindTexture>()(GL_TEXTURE_2D, 1);
  Draw();
  EXPECT_TRUE(Uploads().empty());
  EXPECT_TRUE(EscapesOf(VO_ESC_BOARD_MEMORY).empty());
  EXPECT_EQ(0, std::memcmp(&first, &vo_liveState.residentLevels, sizeof first));
  EXPECT_EQ(VO_ResidentTextures(context)->levels[0].image,
            VO_GetBoundTexture(context, GL_TEXTURE_2D)->levels[0].image) << "moved to the head";
}

TEST_F(TextureResidencyTest, ReplacingALevelFreesTheRecordAndReloadsEverything) {
  MakeTexture(1, 8, true);
  Draw();
  const VO_BoardMemoryPacket allocated = BoardMemoryEscapes(VO_BOARD_MEMORY_ALLOCATE).at(0);
  Board().ClearRecords();
  const std::vector<uint8_t> texels(4 * 4 * 4, 0x55);
  Gl<VO_CMD_TexImage2D>()(GL_TEXTURE_2D, 2, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                          texels.data());
  const auto releases = BoardMemoryEscapes(VO_BOARD_MEMORY_FREE);
  ASSERT_EQ(releases.size(), 1u);
  EXPECT_EQ(releases[0].size, allocated.size);
  EXPECT_EQ(Records(), 0u);
  EXPECT_EQ(Board().textureMemory().liveBlocks(), 0u);
  Draw();
  EXPECT_EQ(Uploads().size(), 4u);
  EXPECT_EQ(Board().textureMemory().liveBlocks(), 1u);
}

TEST_F(TextureResidencyTest, ADeletedTexturesBoardMemoryIsFreed) {
  MakeTexture(1, 32, true);
  Draw();
  ASSERT_EQ(Board().textureMemory().liveBlocks(), 1u);
  const GLuint name = 1;
  Gl<VO_CMD_DeleteTextures>()(1, &name);
  EXPECT_EQ(Board().textureMemory().liveBlocks(), 0u);
  EXPECT_EQ(Records(), 0u);
}

// With every record of ten in place and no memory left, the tries free none (10 >> 4), then
// the oldest one, two, three and the last four; the texture then goes the software way, and
// later glBegins ask once each without evicting until memory comes free.
TEST_F(TextureResidencyTest, FullMemoryEvictsTheOldestInGrowingFractions) {
  for (GLuint name = 1; name <= 10; ++name) {
    MakeTexture(name, 8, false);
    Draw();
  }
  ASSERT_EQ(Records(), 10u);
  std::vector<uint32_t> handles;  // oldest first
  for (VO_ResidentTexture* r = VO_ResidentTextures(context); r != nullptr; r = r->next) {
    handles.insert(handles.begin(), static_cast<uint32_t>(r->boardHandle));
  }
  Board().SetBoardMemoryFull(true);
  Board().ClearRecords();
  MakeTexture(11, 8, false);
  Draw();
  EXPECT_EQ(BoardMemoryEscapes(VO_BOARD_MEMORY_ALLOCATE).size(), 6u);
  const auto releases = BoardMemoryEscapes(VO_BOARD_MEMORY_FREE);
  ASSERT_EQ(releases.size(), 10u);
  // 1, then 2, 3 and 4 from the tail: within each eviction the oldest goes last.
  const std::vector<size_t> order = {0, 2, 1, 5, 4, 3, 9, 8, 7, 6};
  for (size_t i = 0; i < releases.size(); ++i) {
    EXPECT_EQ(releases[i].handle, handles[order[i]]) << i;
  }
  EXPECT_EQ(Records(), 0u);
  EXPECT_TRUE(NotResidentReason());
  // The primitives now go the software way; the hook runs again at the next validation.
  Board().ClearRecords();
  context->hooks.residencyHook(context);
  EXPECT_EQ(BoardMemoryEscapes(VO_BOARD_MEMORY_ALLOCATE).size(), 1u) << "one try, no thrash";
  EXPECT_TRUE(BoardMemoryEscapes(VO_BOARD_MEMORY_FREE).empty());
  EXPECT_TRUE(NotResidentReason());
  Board().SetBoardMemoryFull(false);
  context->hooks.residencyHook(context);
  EXPECT_EQ(Records(), 1u);
  EXPECT_FALSE(NotResidentReason());
}

TEST_F(TextureResidencyTest, AnIncompleteTextureDrawsUntexturedAndKeepsTheEnable) {
  Gl<VO_CMD_BindTexture>()(GL_TEXTURE_2D, 1);
  const std::vector<uint8_t> texels(8 * 8 * 4);
  Gl<VO_CMD_TexImage2D>()(GL_TEXTURE_2D, 0, GL_RGBA, 8, 8, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                          texels.data());
  Gl<VO_CMD_Enable>()(GL_TEXTURE_2D);
  Board().ClearRecords();
  Draw();
  EXPECT_TRUE(EscapesOf(VO_ESC_BOARD_MEMORY).empty());
  EXPECT_EQ(Gl<VO_CMD_IsEnabled>()(GL_TEXTURE_2D), GL_TRUE);
  EXPECT_EQ(vo_liveState.textureActive2D, 0u);
  Gl<VO_CMD_TexParameteri>()(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  Draw();
  EXPECT_EQ(vo_liveState.textureActive2D, 1u);
  EXPECT_EQ(Uploads().size(), 1u);
}

TEST_F(TextureResidencyTest, ContextsOfAShareGroupShareTheRecords) {
  MakeTexture(1, 8, true);
  Draw();
  VO_Context* first = context;
  VO_Context* second = Create(context_test::kRgbaFull);
  ASSERT_NE(second, nullptr);
  ASSERT_TRUE(DrvShareLists(VO_ContextHandle(first), VO_ContextHandle(second)));
  ASSERT_TRUE(MakeCurrent(second, context_test::kRgbaFull));
  context = second;
  Board().ClearRecords();
  Gl<VO_CMD_BindTexture>()(GL_TEXTURE_2D, 1);
  Gl<VO_CMD_Enable>()(GL_TEXTURE_2D);
  Gl<VO_CMD_TexParameteri>()(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_LINEAR);
  Draw();
  EXPECT_TRUE(Uploads().empty()) << "the first context's record serves";
  const VO_ResidentLevelOffsets shared = vo_liveState.residentLevels;
  EXPECT_EQ(shared.count, 4u);
  // The second context replaces a level: the first context's offsets are stale and its next
  // glBegin loads again though its own texture state did not change.
  const std::vector<uint8_t> texels(16, 1);
  Gl<VO_CMD_TexImage2D>()(GL_TEXTURE_2D, 3, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                          texels.data());
  ASSERT_TRUE(MakeCurrent(first, context_test::kRgbaFull));
  context = first;
  first->pathBits &= ~VO_PATH_BITS_TEXTURES_CHANGED;
  Board().ClearRecords();
  Draw();
  EXPECT_EQ(Uploads().size(), 4u);
  ASSERT_TRUE(MakeCurrent(second, context_test::kRgbaFull));
  EXPECT_TRUE(Delete(second));
  ASSERT_TRUE(MakeCurrent(first, context_test::kRgbaFull));
  context = first;
  EXPECT_EQ(Board().textureMemory().liveBlocks(), 1u) << "the group still holds its records";
  EXPECT_TRUE(Delete(first));
  context = nullptr;
  EXPECT_EQ(Board().textureMemory().liveBlocks(), 0u) << "released with the last context";
}

}  // namespace
