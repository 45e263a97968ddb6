// The packet layout the validation chooses, the flush that comes before a change of layout,
// and the texture q registers of affine textured primitives with the perspective bit of the
// triangle kick, which goes again once they are no longer needed.
#include <gtest/gtest.h>

#include <vector>

#include "geometry/begin_end.h"
#include "geometry/vertex_entry.h"
#include "geometry/vertex_hooks.h"
#include "validation_fixture.h"

namespace {

using validation_test::ValidationWorld;

constexpr uint32_t kTriangleKickWord = 7;

class LayoutTest : public ValidationWorld {
 protected:
  static void Triangle(GLenum mode = GL_TRIANGLES) {
    FrontFace(mode);
    VO_BeginPrimitive(mode);
    VO_FastVertex2f(10, 10);
    VO_FastVertex2f(20, 10);
    VO_FastVertex2f(10, 20);
    VO_End();
  }

  // The register writes a submission made, as (register offset, value).
  std::vector<std::pair<uint32_t, uint32_t>> Writes(size_t submit) const {
    std::vector<std::pair<uint32_t, uint32_t>> writes;
    for (const board::RegisterWriteRecord& w : Records().writes) {
      if (w.submit == submit) writes.emplace_back(w.reg, w.value);
    }
    return writes;
  }

  static uint32_t HeaderOffset() {
    const VO_StateBlock& s = vo_liveState;
    return static_cast<uint32_t>(s.cmdWrite - s.pendingHeader);
  }
};

struct LayoutCase {
  const char* name;
  uint32_t stateFlags;
  uint32_t stride, kick;
  uint32_t headerWords;  // the first header follows this many words before the write pointer
};

const LayoutCase kLayouts[] = {
    {"Plain", 0, 16, 8, 8},
    {"Fogged", VO_SF_FOG, 16, 9, 7},
    {"Textured", VO_SF_TEXTURING, 24, 15, 9},
    {"TexturedAndFogged", VO_SF_TEXTURING | VO_SF_FOG, 24, 15, 9},
};

// Turning texturing or fog on between two primitives sends what was queued in the old layout
// before the layout words change.
TEST_F(LayoutTest, LayoutChangeFlushesFirst) {
  VO_StateBlock& s = vo_liveState;
  for (const LayoutCase& c : kLayouts) {
    s.stateFlags &= ~(VO_SF_FOG | VO_SF_TEXTURING);
    Validate(GL_TRIANGLES, VO_DIRTY_RASTER_MODES);
    VO_Flush();
    Triangle();
    const size_t submits = Submits().size();
    const size_t draws = Draws().size();
    uint32_t* const write = s.cmdWrite;
    s.stateFlags |= c.stateFlags;
    s.dirtyFlags = VO_DIRTY_RASTER_MODES;
    FrontFace(GL_TRIANGLES);
    VO_BeginPrimitive(GL_TRIANGLES);
    VO_End();
    EXPECT_EQ(s.vertexStride, c.stride) << c.name;
    EXPECT_EQ(s.vertexKickIndex, c.kick) << c.name;
    if (c.kick == VO_SLOT_PLAIN_KICK) {
      // The same layout: the triangle waits in its batch.
      EXPECT_EQ(Submits().size(), submits) << c.name;
      EXPECT_EQ(s.cmdWrite, write) << c.name;
      continue;
    }
    EXPECT_EQ(Submits().size(), submits + 1) << c.name;
    EXPECT_EQ(Draws().size(), draws + 1) << c.name;  // the queued triangle, drawn whole
    EXPECT_TRUE(Submits().back().ok) << c.name << ": " << Submits().back().error;
    EXPECT_EQ(s.cmdWrite, s.cmdBatchStart) << c.name;
    EXPECT_EQ(HeaderOffset(), c.headerWords) << c.name;
    EXPECT_EQ(s.cmdFirstHeader, s.pendingHeader + 1) << c.name;
  }
}

TEST_F(LayoutTest, NewLayoutDrawsTheNextPrimitiveWhole) {
  VO_StateBlock& s = vo_liveState;
  s.stateFlags |= VO_SF_FOG;
  s.fogHook = [](VO_Vertex* v) { v->chip.fog = 100.0f; };
  s.dirtyFlags = VO_DIRTY_RASTER_MODES;
  Triangle();
  VO_Flush();
  ASSERT_FALSE(Submits().empty());
  EXPECT_TRUE(Submits().back().ok) << Submits().back().error;
  ASSERT_FALSE(Draws().empty());
  EXPECT_EQ(Draws().back().vertices.size(), 3u);
}

// Affine textured polygons whose texture needs perspective-correct interpolation load the q
// registers and kick their triangles with the perspective bit.
TEST_F(LayoutTest, TextureQRegistersAreLoadedAndReleased) {
  VO_StateBlock& s = vo_liveState;
  s.stateFlags |= VO_SF_TEXTURING;
  s.rasterFlags |= VO_RF_TEX_LOD;
  const size_t submits = Submits().size();
  Validate(GL_TRIANGLES, VO_DIRTY_RASTER_MODES);
  EXPECT_NE(s.slotControlWords[kTriangleKickWord] & VO_KICK_PERSPECTIVE, 0u);
  EXPECT_NE(s.rasterFlags & VO_RF_TEXTURE_Q, 0u);
  EXPECT_NE(s.rasterFlags & VO_RF_HOLD_DEVICE, 0u);
  EXPECT_EQ(context->device->registers->textureActive, 1u);
  ASSERT_GT(Submits().size(), submits);
  const board::SubmitRecord& q = Submits().back();
  EXPECT_TRUE(q.ok) << q.error;
  std::vector<uint32_t> blocks;
  for (const board::ChainPacket& packet : q.packets) {
    if (packet.count == 0) continue;
    blocks.push_back(packet.dest - channel.aperture);
    EXPECT_EQ(packet.count, 4u);
    const uint32_t* data = reinterpret_cast<const uint32_t*>(static_cast<uintptr_t>(packet.data));
    EXPECT_EQ(data[0], 0x7FFFFFu);
    EXPECT_EQ(data[1] | data[2] | data[3], 0u);
  }
  EXPECT_EQ(blocks, (std::vector<uint32_t>{VO_REG_Q_BLOCK0, VO_REG_Q_BLOCK1, VO_REG_Q_BLOCK2}));
  // The batch after them starts empty in the textured layout.
  EXPECT_EQ(s.cmdWrite, s.cmdBatchStart);
  EXPECT_EQ(HeaderOffset(), 9u);

  // Untextured triangles kick without the perspective bit again.
  s.stateFlags &= ~VO_SF_TEXTURING;
  Validate(GL_TRIANGLES, VO_DIRTY_RASTER_MODES);
  EXPECT_EQ(s.slotControlWords[kTriangleKickWord] & VO_KICK_PERSPECTIVE, 0u);
  EXPECT_EQ(s.rasterFlags & VO_RF_TEXTURE_Q, 0u);
  EXPECT_EQ(context->device->registers->textureActive, 0u);
  for (uint32_t i = 0; i < VO_SLOT_CONTROL_WORDS; ++i) {
    EXPECT_EQ(s.slotControlWords[i], primitive_test::kControlWords[i]) << i;
  }
}

TEST_F(LayoutTest, TextureQRegistersOnlyForAffineTexturedPolygonsOnTheChip) {
  struct Row {
    const char* name;
    GLenum mode;
    uint32_t stateFlags, rasterFlags;
  };
  const Row rows[] = {
      {"lines", GL_LINE_STRIP, VO_SF_TEXTURING, VO_RF_TEX_LOD},
      {"untextured", GL_TRIANGLES, 0, VO_RF_TEX_LOD},
      {"no level of detail", GL_TRIANGLES, VO_SF_TEXTURING, 0},
      {"perspective", GL_TRIANGLES, VO_SF_TEXTURING | VO_SF_PERSPECTIVE, VO_RF_TEX_LOD},
      {"software", GL_TRIANGLES, VO_SF_TEXTURING, VO_RF_TEX_LOD | VO_FLAG_SOFTWARE_PATH},
  };
  VO_StateBlock& s = vo_liveState;
  const uint32_t stateFlags = s.stateFlags;
  const uint32_t rasterFlags = s.rasterFlags;
  for (const Row& row : rows) {
    s.stateFlags = stateFlags | row.stateFlags;
    s.rasterFlags = rasterFlags | row.rasterFlags;
    Validate(row.mode, VO_DIRTY_RASTER_MODES);
    EXPECT_EQ(s.rasterFlags & VO_RF_TEXTURE_Q, 0u) << row.name;
    EXPECT_EQ(s.slotControlWords[kTriangleKickWord] & VO_KICK_PERSPECTIVE, 0u) << row.name;
  }
}

// Under a perspective projection every kick but word 0 keeps its perspective bit.
TEST_F(LayoutTest, PerspectiveKicksFollowTheProjection) {
  VO_StateBlock& s = vo_liveState;
  // A frustum from 0.5 to 100 over the depth range 0..1.
  float* p = s.projectionMatrix;
  p[0] = p[5] = 0.5f;
  p[10] = -100.5f / 99.5f;
  p[11] = -1.0f;
  p[14] = -100.0f / 99.5f;
  p[15] = 0.0f;
  s.viewportScale[2] = 0.5f;
  s.viewportOffset[2] = 0.5f;
  s.clipLimits[4] = 0.0f;
  s.clipLimits[5] = 1.0f;
  Validate(GL_TRIANGLES, VO_DIRTY_PROJECTION);
  ASSERT_NE(s.stateFlags & VO_SF_PERSPECTIVE, 0u);
  EXPECT_EQ(s.slotControlWords[0], 0u);
  for (uint32_t i = 1; i < VO_SLOT_CONTROL_WORDS; ++i) {
    EXPECT_EQ(s.slotControlWords[i], primitive_test::kControlWords[i] | VO_KICK_PERSPECTIVE) << i;
  }
  EXPECT_EQ(s.vertexHook, VO_XformEmitPersp);
}

}  // namespace
