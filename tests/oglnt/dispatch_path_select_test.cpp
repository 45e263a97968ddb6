// Path selection: the path mode each primitive class gets from its fallback reasons and masks,
// the tables, flags and vertex-operations record VO_SelectDispatch chooses from it (compile
// or immediate, generic or batch family, software rasterisation), and the choice written into
// a context's saved state at its initialisation.
#include <gtest/gtest.h>

#include <cstring>

#include "dispatch_builders.h"
#include "dispatch_fixture.h"
#include "fallback.h"
#include "geometry/vertex.h"
#include "path_select.h"
#include "state_block.h"
#include "state_words.h"

namespace {

using dispatch_test::ContextWorld;
using dispatch_test::Made;

// Raises and clears fallback reasons on contexts and reads the resulting path modes, then calls
// the dispatch selection and checks the tables, flags and hooks it chose. A changed reason updates
// the modes at once, but tables and flags follow only when the selection runs for a primitive
// class; the tests write primitiveClass by hand where glBegin would. Setting a reason resets that
// class to -1, so the class has to be written after it. The live state block and the dispatch
// tables are global and shared by the contexts, so tests set up the fields they compare.
constexpr int kRgba = 1;
constexpr int kColorIndex = 3;

// ---- Path modes ----------------------------------------------------------------------------

struct ModeCase {
  const char* what;
  int pixelFormat;
  uint32_t reason;
  // A set of classes. A reason can be raised for a class whose masks ignore it, which then keeps
  // its mode.
  uint32_t classes;
  // 1 is generic only, 3 is generic and software. Reason 30 already stands in every class of a new
  // context, so bit 0 is set in each row.
  uint32_t modes[VO_CLASS_COUNT];  // points, lines, polygons
};

class PathModeTest : public ContextWorld {};

// A new context has reason 30 in every class and the default masks: generic {30}; software
// {31, 2, 5, 12, 11, 10, 1} and 17, 18, 19 for points, lines and polygons.
TEST_F(PathModeTest, ReasonsAndMasksGiveEachClassItsMode) {
  // For the blend reason the generic bit of reason 30 is joined by the software bit: 1 | 2 = 3.
  // The smooth-point reason raised for lines stays at 1, as only the points' software mask holds
  // it.
  const ModeCase cases[] = {
      {"fresh context", kRgba, VO_REASON_GENERIC, VO_CLASSES_ALL, {1, 1, 1}},
      {"blend pair the chip lacks", kRgba, VO_REASON_BLEND, VO_CLASSES_ALL, {3, 3, 3}},
      {"textures not resident", kRgba, VO_REASON_TEXTURE_NOT_RESIDENT, VO_CLASSES_ALL, {3, 3, 3}},
      {"feedback or selection", kRgba, VO_REASON_RENDER_MODE, VO_CLASSES_ALL, {3, 3, 3}},
      {"smooth points", kColorIndex, VO_REASON_SMOOTH_POINTS, VO_CLASSES_POINTS, {3, 1, 1}},
      {"smooth lines", kColorIndex, VO_REASON_SMOOTH_LINES, VO_CLASSES_LINES, {1, 3, 1}},
      {"smooth polygons", kColorIndex, VO_REASON_SMOOTH_POLYGONS, VO_CLASSES_POLYGONS, {1, 1, 3}},
      {"smooth points' reason on lines", kColorIndex, VO_REASON_SMOOTH_POINTS, VO_CLASSES_LINES,
       {1, 1, 1}},
      {"draw buffer reason: in no mask", kRgba, VO_REASON_DRAW_BUFFER, VO_CLASSES_ALL, {1, 1, 1}},
      {"line stipple reason: in no mask", kRgba, VO_REASON_LINE_STIPPLE, VO_CLASSES_LINES,
       {1, 1, 1}},
  };
  for (const ModeCase& c : cases) {
    // Reasons stay in the context once set, so every row needs a new one; otherwise modes would
    // pile up from row to row.
    const Made made = NewContext(c.pixelFormat);
    ASSERT_NE(made.context, nullptr) << c.what;
    VO_SetFallbackReason(made.context, c.reason, c.classes);
    for (uint32_t k = 0; k < VO_CLASS_COUNT; ++k)
      EXPECT_EQ(made.context->path.pathMode[k], c.modes[k]) << c.what << ", class " << k;
    Delete(made);
  }
}

// Bit 0 of a mode is (reasons AND generic mask) non-zero, bit 1 (reasons AND software mask).
TEST_F(PathModeTest, ModeBitsFollowTheTwoMasksSeparately) {
  const Made made = NewContext();
  VO_PathSelection& path = made.context->path;
  // Drops reason 30 and the default masks, so the modes below come only from the two reasons
  // registered next.
  path = VO_PathSelection{};
  VO_AddGenericPathReason(made.context, 3, VO_CLASSES_ALL);
  VO_AddSoftwarePathReason(made.context, 4, VO_CLASSES_POLYGONS);
  struct Step {
    bool set;
    uint32_t reason;
    uint32_t modes[VO_CLASS_COUNT];
  };
  // The steps build on one another. Reason 4 alone gives polygons 2 and the others 0, since their
  // masks lack it; adding 3 gives 1, 1, 3; clearing 4 leaves 1 everywhere, and clearing 3 leaves
  // 0.
  const Step steps[] = {
      {true, 4, {0, 0, 2}},
      {true, 3, {1, 1, 3}},
      {false, 4, {1, 1, 1}},
      {false, 3, {0, 0, 0}},
  };
  for (const Step& step : steps) {
    if (step.set) {
      VO_SetFallbackReason(made.context, step.reason, VO_CLASSES_ALL);
    } else {
      VO_ClearFallbackReason(made.context, step.reason, VO_CLASSES_ALL);
    }
    for (uint32_t k = 0; k < VO_CLASS_COUNT; ++k)
      EXPECT_EQ(path.pathMode[k], step.modes[k]) << "reason " << step.reason << ", class " << k;
  }
}

// ---- VO_SelectDispatch ---------------------------------------------------------------------

struct HookCounts {
  int compile = 0;
  int generic = 0;
  int batch = 0;
};
// At namespace scope because the hook lambdas capture nothing and so can't reach a member of the
// test class.
HookCounts hookCounts;

class SelectDispatchTest : public dispatch_test::CurrentContextWorld {
 protected:
  void SetUp() override {
    CurrentContextWorld::SetUp();
    context = current.context;
    // These replace the context's own hooks, so a selection only counts here and does none of
    // their work.
    context->hooks.compilePathHook = [](VO_Context*) { ++hookCounts.compile; };
    context->hooks.genericPathHook = [](VO_Context*) { ++hookCounts.generic; };
    context->hooks.batchPathHook = [](VO_Context*) { ++hookCounts.batch; };
    // The counts outlive a test case and would otherwise start with those of the one before.
    hookCounts = {};
  }

  VO_Context* context = nullptr;
};

struct SelectCase {
  const char* what;
  bool compiling;
  uint32_t installed;  // family bit of pathBits before the call
  uint32_t force;
  // -1 means that no primitive class is chosen, which leads to the batch family.
  int32_t primitiveClass;
  VO_DispatchTable* dispatch;  // null: left as it was
  VO_DispatchTable* execDispatch;
  const VO_VertexOps* attribDispatch;
  bool fastVertex;
  uint32_t pathBits;
  HookCounts hooks;
};

TEST_F(SelectDispatchTest, TheCompileTableWhileAListIsCompiledElseTheImmediateTable) {
  // While a list is compiled, dispatch gets the compile table but execDispatch still the immediate
  // one, and only the compile hook runs. In the third row the wanted family's bit is already in
  // pathBits and there is no force, so tables, flag and hooks are left alone.
  const SelectCase cases[] = {
      {"immediate, fast vertices", false, 0, 0, VO_CLASS_POLYGONS, &vo_immediateTable,
       &vo_immediateTable, &vo_vertexOps, true, VO_PATH_BITS_GENERIC, {0, 1, 0}},
      {"compile, installed by force", true, VO_PATH_BITS_GENERIC, 1, VO_CLASS_POLYGONS,
       &vo_compileTable, &vo_immediateTable, &vo_vertexOps, false, VO_PATH_BITS_GENERIC,
       {1, 0, 0}},
      {"family installed, no force: tables stay", true, VO_PATH_BITS_GENERIC, 0, VO_CLASS_LINES,
       nullptr, nullptr, &vo_vertexOps, true, VO_PATH_BITS_GENERIC, {0, 0, 0}},
      {"no class: batch family", false, VO_PATH_BITS_GENERIC, 0, -1, &vo_batchImmediateTable,
       &vo_batchImmediateTable, &vo_batchVertexOps, true, VO_PATH_BITS_BATCH, {0, 0, 1}},
      {"no class, compiling: batch compile table", true, VO_PATH_BITS_BATCH, 1, -1,
       &vo_batchCompileTable, &vo_batchImmediateTable, &vo_batchVertexOps, false,
       VO_PATH_BITS_BATCH, {1, 0, 0}},
  };
  constexpr uint32_t kOtherPathBits = 0x208;  // owned by the enable and texture code
  // Its address is none of the driver's tables, so finding it afterwards proves that the pointer
  // wasn't written.
  VO_DispatchTable untouched{};
  for (const SelectCase& c : cases) {
    SetCompiling(c.compiling);
    context->pathBits = c.installed | kOtherPathBits;
    context->primitiveClass = c.primitiveClass;
    context->path.lastPathMode = 0;
    context->dispatch = &untouched;
    context->execDispatch = &untouched;
    // Set before each call, so an expected false shows that the selection cleared it.
    vo_liveState.rasterFlags |= VO_RF_FAST_VERTEX;
    hookCounts = {};

    VO_SelectDispatch(context, c.force);

    EXPECT_EQ(context->dispatch, c.dispatch != nullptr ? c.dispatch : &untouched) << c.what;
    EXPECT_EQ(context->execDispatch, c.execDispatch != nullptr ? c.execDispatch : &untouched)
        << c.what;
    // This pointer isn't reset between rows; the row whose tables stay expects the same record as
    // the row before it.
    EXPECT_EQ(vo_liveState.attribDispatch, c.attribDispatch) << c.what;
    EXPECT_EQ((vo_liveState.rasterFlags & VO_RF_FAST_VERTEX) != 0, c.fastVertex) << c.what;
    // Compares the whole word: the family bit is exchanged while the bits owned by other code
    // survive.
    EXPECT_EQ(context->pathBits, c.pathBits | kOtherPathBits) << c.what;
    EXPECT_EQ(hookCounts.compile, c.hooks.compile) << c.what;
    EXPECT_EQ(hookCounts.generic, c.hooks.generic) << c.what;
    EXPECT_EQ(hookCounts.batch, c.hooks.batch) << c.what;
    EXPECT_EQ(context->path.lastPathMode, c.primitiveClass < 0 ? 0u : 1u) << c.what;
  }
}

TEST_F(SelectDispatchTest, ASoftwareModeSetsTheSoftwareFlagsAndAHardwareModeClearsThem) {
  VO_SetFallbackReason(context, VO_REASON_BLEND, VO_CLASSES_POLYGONS);
  EXPECT_EQ(context->primitiveClass, -1) << "a changed reason makes the next glBegin select";
  context->primitiveClass = VO_CLASS_POLYGONS;
  // Zeroed so that the equality check below sees only what the selection adds.
  vo_liveState.dirtyFlags = 0;
  VO_SelectDispatch(context, 0);
  EXPECT_NE(vo_liveState.rasterFlags & VO_FLAG_SOFTWARE_PATH, 0u);
  EXPECT_NE(vo_liveState.stateFlags & VO_FLAG_SOFTWARE_RASTER, 0u);
  EXPECT_EQ(vo_liveState.dirtyFlags, VO_DIRTY_RASTER_MODES);

  context->primitiveClass = VO_CLASS_POINTS;  // not affected by the reason
  VO_SelectDispatch(context, 0);
  EXPECT_EQ(vo_liveState.rasterFlags & VO_FLAG_SOFTWARE_PATH, 0u);
  EXPECT_EQ(vo_liveState.stateFlags & VO_FLAG_SOFTWARE_RASTER, 0u);
}

TEST_F(SelectDispatchTest, SmoothPointsInAColourIndexContextGoToSoftware) {
  const Made ci = NewContext(kColorIndex);
  ASSERT_NE(ci.context, nullptr);
  MakeCurrent(ci);
  // Calls the context's hook directly. It changes the path mode at once, while the live raster
  // flags wait for the selection below.
  ci.context->hooks.enableHook(ci.context, GL_POINT_SMOOTH);
  EXPECT_EQ(ci.context->path.pathMode[VO_CLASS_POINTS], 3u);
  EXPECT_EQ(ci.context->path.pathMode[VO_CLASS_LINES], 1u);

  ci.context->primitiveClass = VO_CLASS_POINTS;  // what the next point primitive's glBegin does
  VO_SelectDispatch(ci.context, 0);
  EXPECT_NE(vo_liveState.rasterFlags & VO_FLAG_SOFTWARE_PATH, 0u);
}

// Leaving the generic family hands the current attributes to the batch family's routines.
TEST_F(SelectDispatchTest, TheBatchFamilyReceivesTheCurrentAttributes) {
  // Static, so that the lambdas can write to them without a capture.
  static float color[4];
  static float normal[3];
  static float texCoord[4];
  VO_SetSlotRoutine<VO_SLOT_Color4fv>(&vo_batchImmediateTable, [](const GLfloat* v) {
    std::memcpy(color, v, sizeof color);
  });
  VO_SetSlotRoutine<VO_SLOT_Normal3fv>(&vo_batchImmediateTable, [](const GLfloat* v) {
    std::memcpy(normal, v, sizeof normal);
  });
  VO_SetSlotRoutine<VO_SLOT_TexCoord4fv>(&vo_batchImmediateTable, [](const GLfloat* v) {
    std::memcpy(texCoord, v, sizeof texCoord);
  });
  // Hides the fixture's member of the same name for the rest of this test.
  VO_Vertex current{};
  // Divided by 256 and reordered, this is red 0.25, green 0.5, blue 0.125 and alpha 1.0. These
  // fractions are exact in binary, which allows the byte comparison below.
  const float argb[4] = {256.0f, 64.0f, 128.0f, 32.0f};  // A, R, G, B x 256
  std::memcpy(current.chip.color, argb, sizeof argb);
  current.normal[2] = 1.0f;
  current.texCoord[0] = 0.5f;
  current.texCoord[3] = 1.0f;
  VO_Vertex* const previous = vo_liveState.currentVertex;
  vo_liveState.currentVertex = &current;

  context->primitiveClass = VO_CLASS_POLYGONS;
  VO_SelectDispatch(context, 0);
  // The handover belongs to leaving the generic family, so the test first makes sure that it was
  // entered.
  ASSERT_EQ(context->path.lastPathMode, 1u);
  context->primitiveClass = -1;
  VO_SelectDispatch(context, 1);
  vo_liveState.currentVertex = previous;

  EXPECT_EQ(context->dispatch, &vo_batchImmediateTable);
  const float rgba[4] = {0.25f, 0.5f, 0.125f, 1.0f};
  EXPECT_EQ(std::memcmp(color, rgba, sizeof rgba), 0);
  EXPECT_EQ(normal[2], 1.0f);
  EXPECT_EQ(texCoord[0], 0.5f);
  EXPECT_EQ(texCoord[3], 1.0f);
  EXPECT_EQ(context->path.lastPathMode, 0u);
}

TEST_F(SelectDispatchTest, NothingHappensWithoutAContext) {
  const VO_StateBlock before = vo_liveState;
  // With force set, it is the missing context that stops the call, not a family already installed.
  VO_SelectDispatch(nullptr, 1);
  EXPECT_EQ(std::memcmp(&before, &vo_liveState, sizeof before), 0);
}

// A context being initialised is not current: its choice goes into its saved state.
TEST_F(SelectDispatchTest, TheSavedChoiceLeavesTheLiveBlockAlone) {
  const Made other = NewContext();
  ASSERT_NE(other.context, nullptr);
  VO_Context* fresh = other.context;
  VO_SetFallbackReason(fresh, VO_REASON_BLEND, VO_CLASSES_ALL);
  // After the reason, which would set the class back to -1.
  fresh->primitiveClass = VO_CLASS_POLYGONS;
  fresh->pathBits = 0;
  // Cleared beforehand, so a flag found set later must come from the call under test.
  fresh->saved.rasterFlags &= ~(VO_RF_FAST_VERTEX | VO_FLAG_SOFTWARE_PATH);
  fresh->saved.stateFlags &= ~VO_FLAG_SOFTWARE_RASTER;
  // Taken after the preparation, so the comparison covers the saved selection alone.
  const VO_StateBlock liveBefore = vo_liveState;

  VO_SelectDispatchSaved(fresh, 1);

  EXPECT_EQ(std::memcmp(&liveBefore, &vo_liveState, sizeof liveBefore), 0);
  EXPECT_EQ(fresh->dispatch, &vo_immediateTable);
  EXPECT_EQ(fresh->execDispatch, &vo_immediateTable);
  EXPECT_EQ(fresh->saved.attribDispatch, &vo_vertexOps);
  EXPECT_NE(fresh->saved.rasterFlags & VO_RF_FAST_VERTEX, 0u);
  // The saved variant sets only this one of the two software flags, whereas VO_SelectDispatch sets
  // both at once.
  EXPECT_NE(fresh->saved.stateFlags & VO_FLAG_SOFTWARE_RASTER, 0u);
  EXPECT_EQ(fresh->saved.rasterFlags & VO_FLAG_SOFTWARE_PATH, 0u) << "set at the first Begin";
}

}  // namespace
