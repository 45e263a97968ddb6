// When glBegin validates and what each validation re-derives: nothing for a repeated mode with
// no change, everything a mode change needs, the services of the dirty groups, the line bias
// in the viewport centre, the facing flags and a texture change deferred behind a reject probe.
#include <gtest/gtest.h>

#include "color_material.h"
#include "context_hooks.h"
#include "device.h"
#include "geometry/begin_end.h"
#include "geometry/texcoord.h"
#include "geometry/vertex_hooks.h"
#include "validation_fixture.h"

namespace {

using validation_test::ValidationWorld;

void Sentinel() {}

// A texture-enable word the unit never writes: it shows whether the unit was programmed.
constexpr uint32_t kUnprogrammed = 7;

class BeginValidationTest : public ValidationWorld {
 protected:
  // A whole glBegin/glEnd pair without vertices, through the pipeline's own glBegin.
  static void BeginEnd(GLenum mode) {
    FrontFace(mode);
    VO_BeginPrimitive(mode);
    VO_End();
  }

  // A viewport at x = 10, 100 pixels wide, in a window whose left edge is at 20, as the
  // viewport setter leaves it.
  static void SetViewport(uint32_t keepChannel) {
    VO_StateBlock& s = vo_liveState;
    s.keepChannel = keepChannel;
    s.viewport[0] = 10;
    s.viewportScale[0] = 50.0f;
    s.windowRect[0] = 20.0f;
    s.viewportOffset[0] = 80.0f + (keepChannel != 0 ? 0.0625f : 0.0f);
    s.frameFlags &= ~VO_FF_LINE_BIAS;
  }
};

TEST_F(BeginValidationTest, RepeatedModeWithoutChangesValidatesNothing) {
  VO_StateBlock& s = vo_liveState;
  s.dirtyFlags = VO_DIRTY_RASTER_MODES;
  BeginEnd(GL_TRIANGLES);
  EXPECT_EQ(s.dirtyFlags, 0u);
  EXPECT_EQ(s.beginMode, static_cast<GLenum>(GL_TRIANGLES));
  s.vertexHook = Sentinel;
  s.endPrimitiveHook = VO_EndPrimitive;
  BeginEnd(GL_TRIANGLES);
  EXPECT_EQ(s.vertexHook, Sentinel);
  // Any dirty bit validates again, and the bits are gone afterwards.
  s.dirtyFlags = VO_DIRTY_FOG;
  BeginEnd(GL_TRIANGLES);
  EXPECT_EQ(s.vertexHook, VO_XformEmitAffine);
  EXPECT_EQ(s.dirtyFlags, 0u);
}

TEST_F(BeginValidationTest, ModeChangeAloneRevalidatesAndMovesTheLineBias) {
  VO_StateBlock& s = vo_liveState;
  SetViewport(0);
  s.dirtyFlags = VO_DIRTY_RASTER_MODES;
  BeginEnd(GL_TRIANGLES);
  EXPECT_EQ(s.viewportOffset[0], 80.0f);
  s.vertexHook = Sentinel;
  BeginEnd(GL_LINES);
  EXPECT_EQ(s.vertexHook, VO_XformEmitAffine);
  EXPECT_EQ(s.texLodHook, VO_TexLodLineAffine);
  EXPECT_EQ(s.endPrimitiveHook, VO_EndPrimitive);
  EXPECT_EQ(s.viewportOffset[0], 80.0625f);
  EXPECT_EQ(s.compositeMatrix[12], 80.0625f);  // lines are drawn with the bias
  EXPECT_NE(s.frameFlags & VO_FF_LINE_BIAS, 0u);
  BeginEnd(GL_LINE_STRIP);  // same class: the centre stays
  EXPECT_EQ(s.viewportOffset[0], 80.0625f);
  BeginEnd(GL_TRIANGLE_FAN);
  EXPECT_EQ(s.viewportOffset[0], 80.0f);
  EXPECT_EQ(s.compositeMatrix[12], 80.0f);
  EXPECT_EQ(s.frameFlags & VO_FF_LINE_BIAS, 0u);
}

// Feedback reports lines where they are: no bias.
TEST_F(BeginValidationTest, FeedbackLinesHaveNoBias) {
  VO_StateBlock& s = vo_liveState;
  SetViewport(0);
  s.renderMode = GL_FEEDBACK;
  BeginEnd(GL_LINES);
  EXPECT_EQ(s.viewportOffset[0], 80.0f);
  EXPECT_EQ(s.frameFlags & VO_FF_LINE_BIAS, 0u);
}

// The keep-channel offset of the viewport is kept whether or not a line was drawn before.
TEST_F(BeginValidationTest, KeepChannelOffsetSurvivesTheLineBias) {
  VO_StateBlock& s = vo_liveState;
  SetViewport(1);
  BeginEnd(GL_LINES);
  EXPECT_EQ(s.viewportOffset[0], 80.125f);
  BeginEnd(GL_TRIANGLES);
  EXPECT_EQ(s.viewportOffset[0], 80.0625f);
}

TEST_F(BeginValidationTest, ModeChangeSetsTheFacingPivotAndEndsTheBatchLoop) {
  struct Row {
    GLenum mode;
    bool pivot;
  };
  const Row rows[] = {{GL_TRIANGLE_FAN, true}, {GL_TRIANGLES, false}, {GL_QUADS, true},
                      {GL_QUAD_STRIP, false},  {GL_POLYGON, true},    {GL_LINE_LOOP, false}};
  VO_StateBlock& s = vo_liveState;
  for (const Row& row : rows) {
    s.stateFlags |= VO_SF_BATCH_LOOP;
    Validate(row.mode, 0);
    EXPECT_EQ((s.stateFlags & VO_SF_FACING_PIVOT) != 0, row.pivot) << row.mode;
    EXPECT_EQ(s.stateFlags & VO_SF_BATCH_LOOP, 0u) << row.mode;
  }
}

TEST_F(BeginValidationTest, FacingIsNeededForCullingTwoSidedLightingAndMixedModes) {
  VO_StateBlock& s = vo_liveState;
  Validate(GL_TRIANGLES, VO_DIRTY_FACES);
  EXPECT_EQ(s.stateFlags & VO_SF_FACING, 0u);
  s.stateFlags |= VO_SF_LIGHTING;
  s.vertexSlots[0].back.normalSign = -1.0f;
  Validate(GL_TRIANGLES, VO_DIRTY_FACES);
  EXPECT_NE(s.stateFlags & VO_SF_FACING, 0u);
  s.stateFlags &= ~VO_SF_LIGHTING;  // the back sign alone is not two-sided lighting
  Validate(GL_TRIANGLES, VO_DIRTY_FACES);
  EXPECT_EQ(s.stateFlags & VO_SF_FACING, 0u);
  PolygonModes(GL_FILL, GL_POINT);
  Validate(GL_TRIANGLES, VO_DIRTY_FACES);
  EXPECT_NE(s.stateFlags & VO_SF_FACING, 0u);
  PolygonModes(GL_FILL, GL_FILL);
  s.stateFlags |= VO_SF_CULL_FACE;
  Validate(GL_TRIANGLES, VO_DIRTY_FACES);
  EXPECT_NE(s.stateFlags & VO_SF_FACING, 0u);
  EXPECT_EQ(s.vertexHook, VO_XformVertexAffineFacing);
}

// Each dirty group reaches the services that derive from it, and no other.
TEST_F(BeginValidationTest, DirtyGroupsReachTheirServices) {
  VO_StateBlock& s = vo_liveState;
  s.clipPlanes[2] = {1, {1.0f, 0.0f, 0.0f, 0.0f}};
  Validate(GL_TRIANGLES, VO_DIRTY_MODELVIEW);  // no active plane: nothing to move
  EXPECT_EQ(s.activeClipPlanes[0].marker, 0u);
  Validate(GL_TRIANGLES, VO_DIRTY_CLIP_PLANES);
  ASSERT_EQ(s.activeClipPlanes[0].marker, 1u);
  EXPECT_EQ(s.activeClipPlanes[0].plane[3], 0.0f);
  EXPECT_EQ(s.activeClipPlanes[1].marker, 0u);
  s.modelviewMatrix[12] = 5.0f;  // the active plane follows the modelview into object space
  Validate(GL_TRIANGLES, VO_DIRTY_MODELVIEW);
  EXPECT_EQ(s.activeClipPlanes[0].plane[3], 5.0f);
  s.clipPlanes[2].marker = 0;
  Validate(GL_TRIANGLES, VO_DIRTY_CLIP_PLANES);
  EXPECT_EQ(s.activeClipPlanes[0].marker, 0u);
  s.modelviewMatrix[12] = 0.0f;

  s.vertexStageCount = 0;
  Validate(GL_TRIANGLES, VO_DIRTY_LIGHTING);  // lighting off: no stage list
  EXPECT_EQ(s.vertexStageCount, 0u);
  s.stateFlags |= VO_SF_LIGHTING;
  Validate(GL_TRIANGLES, VO_DIRTY_LIGHTING);
  EXPECT_NE(s.vertexStageCount, 0u);
  s.vertexStageCount = 0;
  Validate(GL_TRIANGLES, VO_DIRTY_MODELVIEW);  // the modelview rebuilds it too
  EXPECT_NE(s.vertexStageCount, 0u);
  // The colour-material hook is chosen again once the chain is rebuilt.
  s.colorMaterialGeneralHook = VO_ColorMaterialFrontAmbient;
  Validate(GL_TRIANGLES, VO_DIRTY_LIGHTING);
  EXPECT_EQ(s.colorMaterialHook, &VO_ColorMaterialFrontAmbient);

  s.texCoordHook = nullptr;
  s.textureMatrix[12] = 0.5f;
  Validate(GL_TRIANGLES, VO_DIRTY_TEXTURE_MATRIX);
  EXPECT_EQ(s.textureMatrixCopy[12], 0.5f);
  EXPECT_NE(s.texCoordHook, nullptr);
  s.textureMatrix[12] = 0.0f;
  VO_Device* device = context->device;
  VO_DeviceEnableDither(device, device->ditherEnable ^ 1);
  device->textureEnable = kUnprogrammed;
  Validate(GL_TRIANGLES, VO_DIRTY_TEXTURE_STATE);
  EXPECT_EQ(device->textureEnable, 0u) << "the unit was programmed (texturing off)";
  // The new texture unit state reaches the register image at once.
  for (uint32_t word : device->dirty) EXPECT_EQ(word, 0u);
}

TEST_F(BeginValidationTest, ModelviewChangeRebuildsItsInverse) {
  VO_StateBlock& s = vo_liveState;
  for (uint32_t i = 0; i < 16; ++i) s.modelviewMatrix[i] = i % 5 == 0 ? 2.0f : 0.0f;
  s.modelviewMatrix[15] = 1.0f;
  s.modelviewMatrix[12] = 4.0f;  // scale 2, then x + 4
  Validate(GL_TRIANGLES, VO_DIRTY_MODELVIEW);
  EXPECT_EQ(s.inverseModelview[0], 0.5f);
  EXPECT_EQ(s.inverseModelview[12], -2.0f);
  EXPECT_EQ(s.modelviewScale, 2.0f);
}

// A texture change while a reject probe stands in the hooks waits for the next pipeline
// choice; with nothing else to do the validation stops there.
TEST_F(BeginValidationTest, TextureChangeBehindAProbeWaitsForThePipelineChoice) {
  VO_StateBlock& s = vo_liveState;
  Validate(GL_TRIANGLES, VO_DIRTY_RASTER_MODES);
  s.stateFlags |= VO_SF_REJECTING;
  s.vertexHook = Sentinel;
  context->device->textureEnable = kUnprogrammed;
  Validate(GL_TRIANGLES, VO_DIRTY_TEXTURE_STATE);
  EXPECT_EQ(s.vertexHook, Sentinel);
  EXPECT_NE(s.rasterFlags & VO_RF_STATE_RELOAD, 0u);
  EXPECT_EQ(context->device->textureEnable, kUnprogrammed);
  // The next validation picks the pipeline, which programs the unit.
  Validate(GL_TRIANGLES, 0);
  EXPECT_EQ(s.vertexHook, VO_XformEmitAffine);
  EXPECT_EQ(s.rasterFlags & VO_RF_STATE_RELOAD, 0u);
  EXPECT_EQ(context->device->textureEnable, 0u);
  EXPECT_EQ(s.stateFlags & VO_SF_REJECTING, 0u);
}

TEST_F(BeginValidationTest, SoftwarePathFollowsThePathFlag) {
  VO_StateBlock& s = vo_liveState;
  s.rasterFlags |= VO_FLAG_SOFTWARE_PATH;
  BeginEnd(GL_TRIANGLES);
  EXPECT_NE(s.stateFlags & VO_FLAG_SOFTWARE_RASTER, 0u);
  EXPECT_EQ(s.endPrimitiveHook, VO_EndPrimitiveSw);
  // Leaving the software path marks the raster modes.
  s.rasterFlags &= ~VO_FLAG_SOFTWARE_PATH;
  s.dirtyFlags = VO_DIRTY_RASTER_MODES;
  BeginEnd(GL_TRIANGLES);
  EXPECT_EQ(s.stateFlags & VO_FLAG_SOFTWARE_RASTER, 0u);
  EXPECT_EQ(s.endPrimitiveHook, VO_EndPrimitive);
  EXPECT_NE(s.frameFlags & VO_FLAG_CHIP_DREW, 0u);
}

}  // namespace
