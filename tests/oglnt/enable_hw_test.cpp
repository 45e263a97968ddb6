// What glEnable and glDisable do beyond the table: unchanged values, the capabilities without
// generic state, lighting and the colour lanes, colour material, blending, the texture targets
// and texturing, the logic ops of main and layer planes, the hooks, glIsEnabled's refresh of the
// enable record, the fallback wrappers and the switching of the Begin slot.
#include <gtest/gtest.h>

#include <vector>

#include "color_material.h"
#include "dispatch_fixture.h"
#include "enable.h"
#include "soft/fragment_state.h"

namespace {

using dispatch_test::CurrentContextWorld;

// Calls of the context hooks the wrappers reach.
struct HookCalls {
  // Both lists keep the order and repeats of the calls, so a test can compare them with an exact
  // sequence and see a hook that ran twice or was called by the wrong wrapper.
  std::vector<GLenum> enabled, disabled;
  int blendChanged = 0, capabilityChanged = 0, validated = 0, stateChanged = 0, armed = 0;
};
// The hook lambdas capture nothing and therefore write to this namespace-scope object. It outlives
// each fixture, so SetUp must clear it or counts would leak from one test into the next.
HookCalls calls;

class EnableTest : public CurrentContextWorld {
 protected:
  void SetUp() override {
    // The base set-up comes first because Context() reads the context that it makes current, and
    // the hooks below are written into that context.
    CurrentContextWorld::SetUp();
    calls = {};
    VO_ContextHooks& hooks = Context()->hooks;
    hooks.enableHook = [](VO_Context*, GLenum cap) { calls.enabled.push_back(cap); };
    hooks.disableHook = [](VO_Context*, GLenum cap) { calls.disabled.push_back(cap); };
    hooks.blendChangedHook = [](VO_Context*) { ++calls.blendChanged; };
    hooks.capabilityChangedHook = [](VO_Context*) { ++calls.capabilityChanged; };
    hooks.validateHook = [](VO_Context*) { ++calls.validated; };
    // Counts the call and then forwards to the default routine. The Begin tests check the slots
    // after this hook has run, so a hook that merely counted would leave the slot unswitched and
    // fail them. The arm hook below is built the same way.
    hooks.stateChangedHook = [] {
      ++calls.stateChanged;
      VO_DefaultStateChanged();
    };
    hooks.armBeginHook = [] {
      ++calls.armed;
      VO_DefaultArmBegin();
    };
  }
  VO_Context* Context() const { return current.context; }
  // Returns a reference, so a test can zero the word just before a call and then read the bits of
  // that call alone.
  static uint32_t& Dirty() { return vo_liveState.dirtyFlags; }
  static VO_Proc BeginOf(const VO_DispatchTable& table) { return table.slots[VO_SLOT_Begin]; }
  // Validating() and Hardware() name the two routines that alternate in the Begin slot. Both are
  // converted to VO_Proc, the type the table slots hold, so they compare directly with BeginOf().
  static VO_Proc Validating() {
    return VO_AsProc(VO_Routine<VO_Family::VALIDATING, VO_CMD_Begin>::fn);
  }
  static VO_Proc Hardware() { return VO_AsProc(VO_Routine<VO_Family::PLAIN, VO_CMD_Begin>::fn); }
};

// ---- Unchanged values --------------------------------------------------------------------------

TEST_F(EnableTest, EnablingTwiceMarksOnlyOnceButValidatesBothTimes) {
  VO_HwEnable(GL_FOG);
  // Masked, because the word was not cleared before this first call and may hold bits from the
  // set-up. The comparison after the second call needs no mask, since the word is zeroed in
  // between.
  EXPECT_EQ(Dirty() & 0x1140, 0x1140u);
  Dirty() = 0;
  VO_HwEnable(GL_FOG);
  EXPECT_EQ(Dirty(), 0u);
  EXPECT_EQ(calls.validated, 2);
  EXPECT_EQ(calls.enabled, (std::vector<GLenum>{GL_FOG, GL_FOG}));
}

TEST_F(EnableTest, TheTestsWithoutGenericStateReachTheDeviceEveryTime) {
  for (GLenum cap : {GLenum{GL_STENCIL_TEST}, GLenum{GL_ALPHA_TEST}, GLenum{GL_DITHER}}) {
    SCOPED_TRACE(cap);
    for (int time = 0; time < 2; ++time) {
      Dirty() = 0;
      VO_HwEnable(cap);
      // Equality, not a mask: these calls may mark the device bit and nothing else. The word is
      // zeroed in each round, so the second round has to set the bit again although the capability
      // is already on.
      EXPECT_EQ(Dirty(), VO_DIRTY_DEVICE);
    }
  }
  EXPECT_EQ(Context()->device->stencilEnable, 1u);
  EXPECT_EQ(Context()->device->alphaEnable, 1u);
}

TEST_F(EnableTest, APolygonOffsetModeSetTwiceChangesNothingTheSecondTime) {
  VO_HwEnable(GL_POLYGON_OFFSET_FILL);
  // This 0x4000 is the fill-offset bit of rasterFlags and has nothing to do with the 0x4000 of the
  // dirty word, which marks the device.
  EXPECT_NE(vo_liveState.rasterFlags & 0x4000, 0u);
  EXPECT_EQ(Dirty() & 0x10, 0x10u);
  const uint32_t raster = vo_liveState.rasterFlags;
  Dirty() = 0;
  VO_HwEnable(GL_POLYGON_OFFSET_FILL);
  EXPECT_EQ(Dirty(), 0u);
  EXPECT_EQ(vo_liveState.rasterFlags, raster);
}

// The evaluator enables are stored and marked without comparing.
TEST_F(EnableTest, MapEnablesAreStoredEveryTime) {
  VO_HwEnable(GL_MAP2_VERTEX_3);
  // Word 148 is the change item of the evaluator enables and word 0 holds the current level. With
  // the item cleared here, finding the level in it again shows that the second call stored it.
  vo_liveState.attribChangeMask[148] = 0;
  VO_HwEnable(GL_MAP2_VERTEX_3);
  EXPECT_EQ(vo_liveState.attribChangeMask[148], vo_liveState.attribChangeMask[0]);
  // The nine 1D maps take entries 0 to 8 and the nine 2D maps follow. GL_MAP2_VERTEX_3 is 7 past
  // GL_MAP2_COLOR_4, so its live entry is 9 + 7 = 16, while the context's separate 2D array uses
  // plain index 7.
  EXPECT_EQ(vo_liveState.mapEnables[9 + 7], 1u);
  EXPECT_EQ(Context()->map2Enables[7], 1);
}

// ---- Lighting and colour material ----------------------------------------------------------

TEST_F(EnableTest, LightingOffSetsTheColourLanesAndResendsTheCurrentColour) {
  VO_HwEnable(GL_LIGHTING);
  EXPECT_EQ(vo_liveState.colorAttribBit, 0u);
  const float argb[4] = {0.5f, 0.25f, 0.75f, 1.0f};
  std::copy(std::begin(argb), std::end(argb), vo_liveState.currentColor);
  // Cleared after lighting went on, so the lane bits found in the mask below can only come from
  // the disable call.
  vo_liveState.attribSetMask = 0;
  VO_HwDisable(GL_LIGHTING);
  EXPECT_EQ(vo_liveState.colorAttribBit, 0x01010101u);
  EXPECT_EQ(vo_liveState.attribSetMask & 0x01010101u, 0x01010101u);
  const float* color = vo_liveState.currentVertex->chip.color;
  // The chip colour is the current colour scaled by 256: 0.5 gives 128, 0.25 gives 64, 0.75 gives
  // 192 and 1.0 gives 256. These values are exact in a float, which is why plain equality works
  // here.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(color[i], argb[i] * 256.0f) << i;
}

TEST_F(EnableTest, LightingOffInAColourIndexContextSetsTheIndexLanesOnly) {
  const dispatch_test::Made index = NewContext(3);
  ASSERT_NE(index.context, nullptr);
  MakeCurrent(index);
  // Confirms the premise before the test relies on it. In an RGBA context the disable call would
  // take the other path and set the 0x01010101 lanes.
  ASSERT_NE(vo_liveState.stateFlags & VO_SF_COLOR_INDEX, 0u);
  VO_HwEnable(GL_LIGHTING);
  vo_liveState.attribSetMask = 0;
  VO_HwDisable(GL_LIGHTING);
  EXPECT_EQ(vo_liveState.colorAttribBit, 0x04040404u);
  // Unlike the RGBA case, the current colour is not sent again: the lanes are selected in
  // colorAttribBit, but no attribute is marked as set.
  EXPECT_EQ(vo_liveState.attribSetMask, 0u);
}

TEST_F(EnableTest, ColourMaterialReselectsItsHooksOnlyWhenItChanges) {
  VO_MaterialBlock& front = vo_liveState.currentVertex->front;
  VO_HwEnable(GL_COLOR_MATERIAL);
  EXPECT_EQ(vo_liveState.colorMaterialHook, &VO_ColorMaterialFrontAndBackAmbientAndDiffuse);
  EXPECT_EQ(front.diffuse[1], vo_liveState.currentVertex->chip.color[1]) << "applied at once";
  // A marker that the hook would overwrite with the current colour. If it survives the second
  // enable, the hook was not applied again.
  front.diffuse[1] = -1.0f;
  VO_HwEnable(GL_COLOR_MATERIAL);
  EXPECT_EQ(front.diffuse[1], -1.0f) << "unchanged: not applied again";
  VO_HwDisable(GL_COLOR_MATERIAL);
  EXPECT_EQ(vo_liveState.colorMaterialHook, nullptr);
}

// ---- Blending and the logic ops ------------------------------------------------------------

TEST_F(EnableTest, BlendingOnSaysTheChipDrewAndTellsTheBlendHook) {
  vo_liveState.frameFlags = 0;
  VO_HwEnable(GL_BLEND);
  EXPECT_EQ(vo_liveState.frameFlags, VO_FF_BLEND | VO_FLAG_CHIP_DREW);
  EXPECT_EQ(Context()->device->blendEnable, 1u);
  EXPECT_EQ(calls.blendChanged, 1);
  VO_HwDisable(GL_BLEND);
  // Turning blending off clears the blend bit but leaves the chip-drew bit that turning it on had
  // set. The flags started at zero, so both comparisons cover the whole word.
  EXPECT_EQ(vo_liveState.frameFlags, VO_FLAG_CHIP_DREW);
  EXPECT_EQ(calls.blendChanged, 2);
}

TEST_F(EnableTest, TheIndexLogicOpReachesTheDeviceOnlyInALayerPlaneContext) {
  VO_HwEnable(GL_INDEX_LOGIC_OP);
  EXPECT_EQ(Context()->device->logicOpEnable, 0u);
  EXPECT_EQ(Dirty() & VO_DIRTY_DEVICE, 0u);
  EXPECT_EQ(Context()->indexLogicOpEnable, 1);
  EXPECT_EQ(calls.capabilityChanged, 1);
  Context()->layer = 1;
  Dirty() = 0;
  // The record already says the capability is on, yet the repeated call has to reach the device
  // now that the layer is 1. The index logic op is therefore not skipped as unchanged, and the
  // capability hook runs again, which makes the count 3 after the last call.
  VO_HwEnable(GL_INDEX_LOGIC_OP);
  EXPECT_EQ(Context()->device->logicOpEnable, 1u);
  EXPECT_EQ(Dirty(), VO_DIRTY_DEVICE);
  Context()->layer = 0;
  VO_HwEnable(GL_COLOR_LOGIC_OP);
  EXPECT_EQ(calls.capabilityChanged, 3);
}

// ---- Texture targets and texture generation ----------------------------------------------

TEST_F(EnableTest, DisablingOneTargetKeepsTexturingWhileTheOtherIsOn) {
  VO_HwEnable(GL_TEXTURE_1D);
  VO_HwEnable(GL_TEXTURE_2D);
  Dirty() = 0;
  VO_HwDisable(GL_TEXTURE_2D);
  EXPECT_NE(vo_liveState.stateFlags & VO_SF_TEXTURING, 0u);
  // Disabling 2D while 1D stays on marks 0x32a0, but disabling 1D while 2D stays on marks just
  // 0x3280. The difference is bit 0x20. In OpenGL the 2D target wins when both are on, so the
  // target in use changes in the first case alone.
  EXPECT_EQ(Dirty(), 0x32a0u);
  VO_HwEnable(GL_TEXTURE_2D);
  Dirty() = 0;
  VO_HwDisable(GL_TEXTURE_1D);
  EXPECT_NE(vo_liveState.stateFlags & VO_SF_TEXTURING, 0u);
  EXPECT_EQ(Dirty(), 0x3280u);
  VO_HwDisable(GL_TEXTURE_2D);
  EXPECT_EQ(vo_liveState.stateFlags & VO_SF_TEXTURING, 0u);
}

TEST_F(EnableTest, TexturedFeedbackKeepsTexturingOnOnlyInFeedbackMode) {
  vo_liveState.textureEnables |= VO_TEXTURE_FEEDBACK;
  VO_HwEnable(GL_TEXTURE_2D);
  vo_liveState.renderMode = GL_FEEDBACK;
  VO_HwDisable(GL_TEXTURE_2D);
  EXPECT_NE(vo_liveState.stateFlags & VO_SF_TEXTURING, 0u);
  // The two answers differ on purpose: feedback keeps the texturing flag set, but the bit of the
  // 2D target is gone, so the query says false.
  EXPECT_EQ(VO_IsEnabled(GL_TEXTURE_2D), GL_FALSE);
  vo_liveState.renderMode = GL_RENDER;
  // The target has to be on again, because the first disable already cleared its bit and another
  // one would have nothing to turn off.
  VO_HwEnable(GL_TEXTURE_2D);
  VO_HwDisable(GL_TEXTURE_2D);
  EXPECT_EQ(vo_liveState.stateFlags & VO_SF_TEXTURING, 0u);
}

// A target bit alone does not make the target enabled: texturing must be on.
TEST_F(EnableTest, IsEnabledOfATargetNeedsTexturingOn) {
  vo_liveState.textureEnables |= VO_TEXTURE_ENABLE_1D;
  EXPECT_EQ(VO_IsEnabled(GL_TEXTURE_1D), GL_FALSE);
  // The query also writes its answer into the enable record, so the record byte follows the
  // combined result of target bit and texturing flag, not the bit alone.
  EXPECT_EQ(Context()->texture1DEnable, 0);
  vo_liveState.stateFlags |= VO_SF_TEXTURING;
  EXPECT_EQ(VO_IsEnabled(GL_TEXTURE_1D), GL_TRUE);
  EXPECT_EQ(Context()->texture1DEnable, 1);
}

TEST_F(EnableTest, TextureChangesMarkThePathBitAndArmTheValidatingBegin) {
  for (GLenum cap : {GLenum{GL_TEXTURE_2D}, GLenum{GL_TEXTURE_GEN_S}}) {
    SCOPED_TRACE(cap);
    // Each round starts with the hardware routine in the slot and the path bit clear. Otherwise
    // the second capability would pass on what the first one left behind.
    VO_ArmHardwareBegin();
    Context()->pathBits &= ~VO_PATH_BITS_TEXTURES_CHANGED;
    calls.stateChanged = 0;
    VO_HwEnable(cap);
    EXPECT_NE(Context()->pathBits & VO_PATH_BITS_TEXTURES_CHANGED, 0u);
    EXPECT_EQ(calls.stateChanged, 1);
    EXPECT_EQ(BeginOf(vo_immediateTable), Validating());
    EXPECT_EQ(BeginOf(vo_batchImmediateTable), Validating());
    EXPECT_EQ(VO_AsProc(vo_vertexOps.begin), Validating());
    EXPECT_EQ(VO_IsEnabled(cap), GL_TRUE);
  }
  // Other capabilities leave the Begin slot alone.
  VO_ArmHardwareBegin();
  VO_HwEnable(GL_FOG);
  EXPECT_EQ(BeginOf(vo_immediateTable), Hardware());
}

// ---- The hooks and failures ------------------------------------------------------------------

TEST_F(EnableTest, EachWrapperTellsItsOwnHook) {
  VO_HwEnable(GL_CULL_FACE);
  VO_HwDisable(GL_CULL_FACE);
  VO_HwDisable(GL_STENCIL_TEST);
  EXPECT_EQ(calls.enabled, (std::vector<GLenum>{GL_CULL_FACE}));
  EXPECT_EQ(calls.disabled, (std::vector<GLenum>{GL_CULL_FACE, GL_STENCIL_TEST}));
  EXPECT_EQ(calls.validated, 3);
}

TEST_F(EnableTest, AFailedGenericCallReachesNoHookAndClearsTheCallFailure) {
  VO_HwEnable(0x1234);
  vo_liveState.stateFlags |= VO_SF_IN_BEGIN;
  VO_HwDisable(GL_BLEND);
  vo_liveState.stateFlags &= ~VO_SF_IN_BEGIN;
  // Two calls fail, the first with an invalid enum and the second with an invalid operation inside
  // Begin. The error code keeps the first, while the wrappers leave the call's failure word at no
  // error.
  EXPECT_EQ(vo_liveState.errorCode, static_cast<GLenum>(GL_INVALID_ENUM));
  EXPECT_EQ(vo_liveState.callFailed, static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_TRUE(calls.enabled.empty());
  EXPECT_TRUE(calls.disabled.empty());
  EXPECT_EQ(calls.validated + calls.blendChanged, 0);
}

// ---- glIsEnabled and the enable record ------------------------------------------------------

// The bytes that mirror live state follow it at every query; the others are the record's.
TEST_F(EnableTest, IsEnabledRefreshesTheRecordFromTheLiveState) {
  vo_liveState.stateFlags |= VO_SF_FOG;
  vo_liveState.lights[5].enabled = 1;
  vo_liveState.clipPlanes[4].marker = 1;
  vo_liveState.textureEnables |= VO_TEXTURE_GEN_R;
  vo_liveState.frameFlags |= VO_FF_BLEND;
  vo_liveState.rasterFlags |= VO_RF_POLYGON_STIPPLE;
  vo_liveState.mapEnables[3] = 1;
  // One query refreshes all the mirrored bytes, whatever it asks for, so the light, clip plane and
  // texgen entries below are up to date without queries of their own.
  EXPECT_EQ(VO_IsEnabled(GL_FOG), GL_TRUE);
  EXPECT_EQ(Context()->fogEnable, 1);
  EXPECT_EQ(Context()->lightEnables[5], 1);
  EXPECT_EQ(Context()->clipPlaneEnables, 1u << 4);
  EXPECT_EQ(Context()->texGenEnables[2], 1);
  EXPECT_EQ(VO_IsEnabled(GL_LIGHT5), GL_TRUE);
  EXPECT_EQ(VO_IsEnabled(GL_CLIP_PLANE4), GL_TRUE);
  EXPECT_EQ(VO_IsEnabled(GL_CLIP_PLANE3), GL_FALSE);
  EXPECT_EQ(VO_IsEnabled(GL_TEXTURE_GEN_R), GL_TRUE);
  // Blending, stippling and the maps are not mirrored. Their live bits were set directly above,
  // yet the query answers from the record, which no wrapper has changed.
  EXPECT_EQ(VO_IsEnabled(GL_BLEND), GL_FALSE);
  EXPECT_EQ(VO_IsEnabled(GL_POLYGON_STIPPLE), GL_FALSE);
  EXPECT_EQ(VO_IsEnabled(GL_MAP1_COLOR_4 + 3), GL_FALSE);
  vo_liveState.stateFlags &= ~VO_SF_FOG;
  // Asking for dithering, which is on from the start, still refreshes the fog byte after its live
  // bit was cleared.
  EXPECT_EQ(VO_IsEnabled(GL_DITHER), GL_TRUE);
  EXPECT_EQ(Context()->fogEnable, 0);
}

// ---- The fallback wrappers -------------------------------------------------------------------

TEST_F(EnableTest, TheFallbackWrappersUpdateTheSoftwareFragmentSetUpForFragmentEnables) {
  const GLenum fragment[] = {GL_POLYGON_STIPPLE, GL_DEPTH_TEST, GL_STENCIL_TEST, GL_ALPHA_TEST,
                             GL_DITHER,          GL_BLEND,      GL_INDEX_LOGIC_OP,
                             GL_SCISSOR_TEST};
  for (GLenum cap : fragment) {
    SCOPED_TRACE(cap);
    // Zero serves as a marker: recomputing the fragment state sets the mode to VO_SWWRITE_EMIT, so
    // a call that skips the recomputation leaves 0 behind.
    vo_swWriteMode = 0;
    VO_HwEnableWithFallback(cap);
    EXPECT_EQ(VO_IsEnabled(cap), GL_TRUE);
    EXPECT_EQ(vo_swWriteMode, VO_SWWRITE_EMIT) << "the fragment state was recomputed";
    vo_swWriteMode = 0;
    VO_HwDisableWithFallback(cap);
    EXPECT_EQ(VO_IsEnabled(cap), GL_FALSE);
    EXPECT_EQ(vo_swWriteMode, VO_SWWRITE_EMIT);
  }
  vo_swWriteMode = 0;
  for (GLenum cap : {GLenum{GL_FOG}, GLenum{GL_COLOR_LOGIC_OP}, GLenum{GL_LIGHT0},
                     GLenum{GL_TEXTURE_2D}, GLenum{GL_CULL_FACE}}) {
    VO_HwEnableWithFallback(cap);
    EXPECT_EQ(VO_IsEnabled(cap), GL_TRUE) << cap;
    VO_HwDisableWithFallback(cap);
  }
  // A failing call updates nothing.
  vo_liveState.stateFlags |= VO_SF_IN_BEGIN;
  VO_HwEnableWithFallback(GL_DEPTH_TEST);
  vo_liveState.stateFlags &= ~VO_SF_IN_BEGIN;
  // The mode was last zeroed before the loop over the other capabilities, so this one check covers
  // all of their calls as well as the failing one.
  EXPECT_EQ(vo_swWriteMode, 0) << "nothing recomputed the fragment state";
  EXPECT_EQ(Context()->depthTestEnable, 0);
}

// ---- The Begin slot ----------------------------------------------------------------------------

TEST_F(EnableTest, MarkAndArmSwitchTheBeginSlotOfBothImmediateTablesThroughTheHooks) {
  VO_MarkStateChanged(Context());
  EXPECT_EQ(calls.stateChanged, 1);
  EXPECT_EQ(BeginOf(vo_immediateTable), Validating());
  EXPECT_EQ(BeginOf(vo_batchImmediateTable), Validating());
  EXPECT_EQ(VO_AsProc(vo_vertexOps.begin), Validating());
  VO_ArmHardwareBegin();
  EXPECT_EQ(calls.armed, 1);
  EXPECT_EQ(BeginOf(vo_immediateTable), Hardware());
  EXPECT_EQ(BeginOf(vo_batchImmediateTable), Hardware());
  EXPECT_EQ(VO_AsProc(vo_vertexOps.begin), Hardware());
  // The compile table's Begin is never switched.
  EXPECT_EQ(BeginOf(vo_compileTable), VO_AsProc(VO_Routine<VO_Family::COMPILE, VO_CMD_Begin>::fn));
}

// Only the validating glBegin after a texture change makes the textures resident.
TEST_F(EnableTest, AfterATextureEnableOnlyTheNextBeginValidates) {
  static int residencyCalls;
  residencyCalls = 0;
  Context()->hooks.residencyHook = [](VO_Context*) { ++residencyCalls; };
  VO_ArmHardwareBegin();
  VO_HwEnable(GL_TEXTURE_2D);
  for (int i = 0; i < 2; ++i) {
    // The routine is fetched from the slot in each round, because the first Begin replaces it:
    // that call validates, runs the residency hook and arms the hardware routine, which the second
    // round then finds.
    VO_SlotRoutine<VO_SLOT_Begin>(&vo_immediateTable)(GL_POINTS);
    VO_SlotRoutine<VO_SLOT_End>(&vo_immediateTable)();
  }
  EXPECT_EQ(residencyCalls, 1);
  // One arming comes from the explicit call above and one from the first glBegin. The second
  // glBegin adds none.
  EXPECT_EQ(calls.armed, 2);
  EXPECT_EQ(BeginOf(vo_immediateTable), Hardware());
}

}  // namespace
