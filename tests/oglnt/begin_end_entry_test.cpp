// glBegin, glEnd, the 24 glVertex routines and the 8 glRect routines: the errors GL asks for,
// the conversions and argument sizes of the vertex forms, the rectangle's quad through the
// execution table, the validating glBegin, the first glBegin's path choice, and glFlush and
// glFinish inside glBegin/glEnd.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "dispatch_routines.h"
#include "dispatch_table.h"
#include "enable.h"
#include "soft/fragment_state.h"
#include "geometry/rect.h"
#include "support/primitive_world.h"

namespace {

using primitive_test::PrimitiveWorld;

// Drives the immediate-mode entry points against the live state and checks what they leave behind:
// error codes, hook calls, ring position, command output and drawn primitives. Tests that care
// about arguments replace the vertex hooks or dispatch slots with recorders, while the others
// flush and read the primitives the board drew. Hooks and slots are plain function pointers
// without a context argument, so recorders reach their test through static or global state that
// has to be reset before each use. This fixture does that with self, which SetUp points at the
// running test before a hook can fire.
class EntryTest : public PrimitiveWorld {
 protected:
  void SetUp() override {
    PrimitiveWorld::SetUp();
    self = this;
    seen.clear();
    endCalls = 0;
  }
  // A vertex hook that notes the object coordinates it is handed.
  static void NoteVertex() {
    // The hook gets no arguments, so the coordinates are read from the current record. The vertex
    // routine must have stored them, defaults for z and w included, before it calls the hook.
    const float* o = vo_liveState.currentVertex->object;
    self->seen.push_back({o[0], o[1], o[2], o[3]});
  }
  // Also installed as a vertex hook by one test below, where endCalls then counts four-component
  // vertices.
  static void CountEnd() { ++self->endCalls; }
  // Both hooks are replaced because four-component forms go through vertex4Hook and the shorter
  // ones through vertexHook.
  void NoteVertices() {
    vo_liveState.vertexHook = NoteVertex;
    vo_liveState.vertex4Hook = NoteVertex;
  }

  static EntryTest* self;
  std::vector<std::array<float, 4>> seen;
  int endCalls = 0;
};

EntryTest* EntryTest::self = nullptr;

// ---- Errors --------------------------------------------------------------------------------

TEST_F(EntryTest, ASecondBeginIsAnInvalidOperationAndTheFirstPrimitiveGoesOn) {
  Begin(GL_TRIANGLES);
  VO_FastVertex2f(10, 10);
  // One triangle vertex is already in. Had this call restarted the ring for lines, the two
  // vertices that follow would draw a line instead of completing the triangle.
  VO_Begin(GL_LINES);
  EXPECT_EQ(vo_liveState.errorCode, static_cast<GLenum>(GL_INVALID_OPERATION));
  EXPECT_EQ(vo_liveState.callFailed, static_cast<GLenum>(GL_INVALID_OPERATION));
  VO_FastVertex2f(20, 10);
  VO_FastVertex2f(20, 20);
  VO_End();
  VO_Flush();
  ASSERT_EQ(Draws().size(), 1u);
  EXPECT_EQ(Draws()[0].primitive, board::Primitive::Triangle);
}

TEST_F(EntryTest, AModeAbovePolygonIsAnInvalidEnumAndChangesNothing) {
  // Both fields get known values first, so that a glBegin which recorded the mode before checking
  // it would be noticed.
  context->lastBeginMode = GL_TRIANGLES;
  context->primitiveClass = 2;
  VO_Begin(GL_POLYGON + 1);
  EXPECT_EQ(vo_liveState.errorCode, static_cast<GLenum>(GL_INVALID_ENUM));
  // Unlike a nested glBegin, a bad mode sets errorCode but leaves callFailed at GL_NO_ERROR.
  EXPECT_EQ(vo_liveState.callFailed, static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_EQ(vo_liveState.stateFlags & VO_SF_IN_BEGIN, 0u);
  EXPECT_EQ(vo_liveState.currentDescriptor, &vo_liveState.idleSlotDescriptor);
  EXPECT_EQ(context->lastBeginMode, static_cast<int32_t>(GL_TRIANGLES));
  EXPECT_EQ(context->primitiveClass, 2);
  // Only the first error is kept; once it is read, the next one is recorded again.
  vo_liveState.errorCode = GL_OUT_OF_MEMORY;
  VO_Begin(GL_POLYGON + 1);
  EXPECT_EQ(vo_liveState.errorCode, static_cast<GLenum>(GL_OUT_OF_MEMORY));
  vo_liveState.errorCode = GL_NO_ERROR;
  VO_Begin(0x7FFF);
  EXPECT_EQ(vo_liveState.errorCode, static_cast<GLenum>(GL_INVALID_ENUM));
}

TEST_F(EntryTest, EndOutsideBeginIsAnInvalidOperationAndRunsNoHandler) {
  vo_liveState.endPrimitiveHook = CountEnd;
  VO_End();
  EXPECT_EQ(vo_liveState.errorCode, static_cast<GLenum>(GL_INVALID_OPERATION));
  EXPECT_EQ(vo_liveState.callFailed, static_cast<GLenum>(GL_INVALID_OPERATION));
  EXPECT_EQ(endCalls, 0);
  // The same hook runs once when a primitive is open, which shows that the zero above comes from
  // the check and not from a hook that was never reachable.
  Begin(GL_POINTS, CountEnd);
  VO_End();
  EXPECT_EQ(endCalls, 1);
  EXPECT_EQ(vo_liveState.stateFlags & VO_SF_IN_BEGIN, 0u);
}

// A flush between glBegin and glEnd would cut the primitive: GL forbids it and nothing moves.
TEST_F(EntryTest, FlushAndFinishInsideBeginAreInvalidOperationsThatSendNothing) {
  for (void (*flush)() : {VO_Flush, VO_Finish}) {
    vo_liveState.errorCode = GL_NO_ERROR;
    Begin(GL_TRIANGLES);
    VO_FastVertex2f(10, 10);
    // Taken after a vertex has gone in, so the pointer stands in the middle of an unfinished
    // primitive.
    uint32_t* write = vo_liveState.cmdWrite;
    const size_t escapes = NewEscapes();
    // Marks output as pending to give the flush a reason to act; the flag must still be there
    // afterwards.
    vo_liveState.dirtyFlags |= VO_DIRTY_PENDING_OUTPUT;
    flush();
    EXPECT_EQ(vo_liveState.errorCode, static_cast<GLenum>(GL_INVALID_OPERATION));
    EXPECT_EQ(NewEscapes(), escapes);
    EXPECT_EQ(vo_liveState.cmdWrite, write);
    EXPECT_NE(vo_liveState.dirtyFlags & VO_DIRTY_PENDING_OUTPUT, 0u);
    // Completes the triangle begun before the refused flush. One triangle per pass of the loop
    // makes the two draws counted at the end.
    VO_FastVertex2f(20, 10);
    VO_FastVertex2f(20, 20);
    VO_End();
  }
  VO_Flush();
  EXPECT_EQ(Draws().size(), 2u);
}

// ---- Vertex forms ----------------------------------------------------------------------------

struct VertexForm {
  const char* name;
  std::function<uint32_t()> call;  // the size a vector form returns; 0 for a scalar form
  uint32_t size;
  std::array<float, 4> object;
};

// The values sit where conversions show: 1/3 has no exact float, 16777217 is 2^24 + 1 and becomes
// 16777216, and the shorts include both ends of their range, so reading them as unsigned would
// fail.
const GLfloat kF[] = {1.5f, -2.5f, 3.25f, 0.5f};
const GLdouble kD[] = {1.0 / 3.0, -1e10, 2.5, 4.0};
const GLint kI[] = {16777217, -7, 0, 2};
const GLshort kS[] = {-32768, 32767, -1, 3};

const float kThirdF = static_cast<float>(1.0 / 3.0);

// Eight forms for each of two, three and four components. A vector form returns the bytes its
// argument takes up, in whole 32-bit words: 3dv gives 3 * 8 = 24, while 3sv gives 8 although three
// shorts fill 6.
std::vector<VertexForm> VertexForms() {
  return {
      {"2f", [] { VO_FastVertex2f(1.5f, -2.5f); return 0u; }, 0, {1.5f, -2.5f, 0, 1}},
      {"2fv", [] { return VO_FastVertex2fv(kF); }, 8, {1.5f, -2.5f, 0, 1}},
      {"2d", [] { VO_FastVertex2d(1.0 / 3.0, -1e10); return 0u; }, 0, {kThirdF, -1e10f, 0, 1}},
      {"2dv", [] { return VO_FastVertex2dv(kD); }, 16, {kThirdF, -1e10f, 0, 1}},
      {"2i", [] { VO_FastVertex2i(16777217, -7); return 0u; }, 0, {16777216.0f, -7, 0, 1}},
      {"2iv", [] { return VO_FastVertex2iv(kI); }, 8, {16777216.0f, -7, 0, 1}},
      {"2s", [] { VO_FastVertex2s(-32768, 32767); return 0u; }, 0, {-32768, 32767, 0, 1}},
      {"2sv", [] { return VO_FastVertex2sv(kS); }, 4, {-32768, 32767, 0, 1}},
      {"3f", [] { VO_FastVertex3f(1.5f, -2.5f, 3.25f); return 0u; }, 0, {1.5f, -2.5f, 3.25f, 1}},
      {"3fv", [] { return VO_FastVertex3fv(kF); }, 12, {1.5f, -2.5f, 3.25f, 1}},
      {"3d", [] { VO_FastVertex3d(1.0 / 3.0, -1e10, 2.5); return 0u; }, 0,
       {kThirdF, -1e10f, 2.5f, 1}},
      {"3dv", [] { return VO_FastVertex3dv(kD); }, 24, {kThirdF, -1e10f, 2.5f, 1}},
      {"3i", [] { VO_FastVertex3i(16777217, -7, 0); return 0u; }, 0, {16777216.0f, -7, 0, 1}},
      {"3iv", [] { return VO_FastVertex3iv(kI); }, 12, {16777216.0f, -7, 0, 1}},
      {"3s", [] { VO_FastVertex3s(-32768, 32767, -1); return 0u; }, 0, {-32768, 32767, -1, 1}},
      {"3sv", [] { return VO_FastVertex3sv(kS); }, 8, {-32768, 32767, -1, 1}},
      {"4f", [] { VO_FastVertex4f(1.5f, -2.5f, 3.25f, 0.5f); return 0u; }, 0,
       {1.5f, -2.5f, 3.25f, 0.5f}},
      {"4fv", [] { return VO_FastVertex4fv(kF); }, 16, {1.5f, -2.5f, 3.25f, 0.5f}},
      {"4d", [] { VO_FastVertex4d(1.0 / 3.0, -1e10, 2.5, 4.0); return 0u; }, 0,
       {kThirdF, -1e10f, 2.5f, 4}},
      {"4dv", [] { return VO_FastVertex4dv(kD); }, 32, {kThirdF, -1e10f, 2.5f, 4}},
      {"4i", [] { VO_FastVertex4i(16777217, -7, 0, 2); return 0u; }, 0, {16777216.0f, -7, 0, 2}},
      {"4iv", [] { return VO_FastVertex4iv(kI); }, 16, {16777216.0f, -7, 0, 2}},
      {"4s", [] { VO_FastVertex4s(-32768, 32767, -1, 3); return 0u; }, 0, {-32768, 32767, -1, 3}},
      {"4sv", [] { return VO_FastVertex4sv(kS); }, 8, {-32768, 32767, -1, 3}},
  };
}

// Doubles round to float, integers convert as far as a float holds them, shorts are signed;
// the forms without w give 1 and those without z give 0.
TEST_F(EntryTest, EveryVertexFormStoresItsCoordinatesAndReturnsItsSize) {
  NoteVertices();
  Begin(GL_POINTS);
  for (const VertexForm& form : VertexForms()) {
    SCOPED_TRACE(form.name);
    // Cleared per form, so the size check below proves that each call ran a hook exactly once.
    seen.clear();
    EXPECT_EQ(form.call(), form.size);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], form.object);
  }
  VO_End();
}

TEST_F(EntryTest, TwoAndThreeComponentFormsUseTheVertexHookAndFourTheOther) {
  vo_liveState.vertexHook = NoteVertex;
  // CountEnd serves as a counter here. Of the 24 forms, the 16 with two or three components must
  // land in seen and the 8 with four in endCalls.
  vo_liveState.vertex4Hook = CountEnd;
  Begin(GL_POINTS);
  for (const VertexForm& form : VertexForms()) form.call();
  VO_End();
  EXPECT_EQ(seen.size(), 16u);
  EXPECT_EQ(endCalls, 8);
}

// Outside glBegin/glEnd a vertex is ignored without an error; the vector forms still return
// their size, so a display list with stray vertices advances correctly.
TEST_F(EntryTest, AVertexOutsideBeginReturnsItsSizeAndChangesNothing) {
  NoteVertices();
  // The whole record is kept and compared byte by byte, so a coordinate stored before the glBegin
  // check would show even though no hook ran.
  const VO_Vertex before = *vo_liveState.currentVertex;
  uint32_t* write = vo_liveState.cmdWrite;
  for (const VertexForm& form : VertexForms()) {
    SCOPED_TRACE(form.name);
    EXPECT_EQ(form.call(), form.size);
  }
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(std::memcmp(&before, vo_liveState.currentVertex, sizeof before), 0);
  EXPECT_EQ(vo_liveState.currentDescriptor, &vo_liveState.idleSlotDescriptor);
  EXPECT_EQ(vo_liveState.cmdWrite, write);
  EXPECT_EQ(vo_liveState.errorCode, static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(EntryTest, EachVertexStepsTheRing) {
  Begin(GL_TRIANGLES);
  // The ring starts at the table entry for the mode. One vertex moves both the descriptor and the
  // record to fill, and the two must stay in step.
  const VO_SlotDescriptor* t0 = vo_liveState.currentDescriptor;
  EXPECT_EQ(t0, vo_liveState.primitiveRingTable[GL_TRIANGLES]);
  VO_FastVertex2f(1, 1);
  EXPECT_EQ(vo_liveState.currentDescriptor, t0->next);
  EXPECT_EQ(vo_liveState.currentVertex, t0->nextVertex);
  VO_End();
  // Parked: the idle descriptor knows the last vertex written and the record to fill next.
  EXPECT_EQ(vo_liveState.idleSlotDescriptor.previousVertex, &vo_liveState.vertexSlots[0]);
  EXPECT_EQ(vo_liveState.idleSlotDescriptor.vertex, &vo_liveState.vertexSlots[1]);
}

// ---- Rectangles ----------------------------------------------------------------------------

struct RectCall {
  // Zero stands for no glBegin seen. It is also the value of GL_POINTS, but a rectangle begins
  // GL_QUADS, so the two cannot be confused here.
  GLenum begin = 0;
  std::vector<std::array<float, 2>> vertices;
  int ends = 0;
};
RectCall rectCall;

void RecordBegin(GLenum mode) { rectCall.begin = mode; }
// The coordinates are copied out at once, so the record does not depend on how long the caller's
// array lives.
void RecordVertex(const GLfloat* v) { rectCall.vertices.push_back({v[0], v[1]}); }
void RecordEnd() { ++rectCall.ends; }

// Puts recorders into the three slots a rectangle needs and makes that table the execution table.
// No vertex reaches the ring or the board in these tests; they see just the calls and their order.
class RectTest : public PrimitiveWorld {
 protected:
  void SetUp() override {
    PrimitiveWorld::SetUp();
    rectCall = {};
    VO_SetSlotRoutine<VO_SLOT_Begin>(&table, RecordBegin);
    VO_SetSlotRoutine<VO_SLOT_Vertex2fv>(&table, RecordVertex);
    VO_SetSlotRoutine<VO_SLOT_End>(&table, RecordEnd);
    context->execDispatch = &table;
  }
  VO_DispatchTable table{};
};

struct RectForm {
  const char* name;
  void (*call)();
  std::array<float, 4> corners;  // x1, y1, x2, y2 as floats
};

// As with the vertex forms, 0.1 and 16777217 change when converted to float, and the shorts reach
// both limits. The float pair has x1 greater than x2.
const GLdouble kRectD1[] = {0.1, -2.0};
const GLdouble kRectD2[] = {3.0, 1e9};
const GLint kRectI1[] = {-5, 7};
const GLint kRectI2[] = {16777217, 9};
const GLshort kRectS1[] = {-32768, 1};
const GLshort kRectS2[] = {32767, -2};
const GLfloat kRectF1[] = {1.5f, 2.5f};
const GLfloat kRectF2[] = {-3.5f, 4.5f};

const RectForm kRectForms[] = {
    {"f", [] { VO_Rectf(1.5f, 2.5f, -3.5f, 4.5f); }, {1.5f, 2.5f, -3.5f, 4.5f}},
    {"fv", [] { VO_Rectfv(kRectF1, kRectF2); }, {1.5f, 2.5f, -3.5f, 4.5f}},
    {"d", [] { VO_Rectd(0.1, -2.0, 3.0, 1e9); }, {0.1f, -2.0f, 3.0f, 1e9f}},
    {"dv", [] { VO_Rectdv(kRectD1, kRectD2); }, {0.1f, -2.0f, 3.0f, 1e9f}},
    {"i", [] { VO_Recti(-5, 7, 16777217, 9); }, {-5, 7, 16777216.0f, 9}},
    {"iv", [] { VO_Rectiv(kRectI1, kRectI2); }, {-5, 7, 16777216.0f, 9}},
    {"s", [] { VO_Rects(-32768, 1, 32767, -2); }, {-32768, 1, 32767, -2}},
    {"sv", [] { VO_Rectsv(kRectS1, kRectS2); }, {-32768, 1, 32767, -2}},
};

// The quad's corners go in the order (x1, y1), (x2, y1), (x2, y2), (x1, y2), so x1 > x2 only
// reverses the winding.
TEST_F(RectTest, EveryRectFormDrawsOneQuadThroughTheExecutionTable) {
  for (const RectForm& form : kRectForms) {
    SCOPED_TRACE(form.name);
    // SetUp runs once for the whole loop, so without this reset the vertices of the earlier forms
    // would pile up.
    rectCall = {};
    form.call();
    const auto& [x1, y1, x2, y2] = form.corners;
    EXPECT_EQ(rectCall.begin, static_cast<GLenum>(GL_QUADS));
    // For the float form this gives (1.5, 2.5), (-3.5, 2.5), (-3.5, 4.5), (1.5, 4.5).
    const std::vector<std::array<float, 2>> expected = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
    EXPECT_EQ(rectCall.vertices, expected);
    EXPECT_EQ(rectCall.ends, 1);
  }
}

TEST_F(RectTest, ARectInsideBeginIsAnInvalidOperationAndDrawsNothing) {
  // The flag is set directly instead of through a glBegin, so the recorder stays empty and shows
  // whether the rectangle called anything.
  vo_liveState.stateFlags |= VO_SF_IN_BEGIN;
  VO_Rectf(0, 0, 1, 1);
  EXPECT_EQ(vo_liveState.errorCode, static_cast<GLenum>(GL_INVALID_OPERATION));
  // callFailed stays clear here, although a nested glBegin with the same error sets it.
  EXPECT_EQ(vo_liveState.callFailed, static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_EQ(rectCall.begin, 0u);
  EXPECT_TRUE(rectCall.vertices.empty());
}

// Through the real routines the rectangle reaches the board as the quad's two triangles.
TEST_F(PrimitiveWorld, ARectIsDrawnAsTwoTriangles) {
  VO_DispatchTable table{};
  VO_SetSlotRoutine<VO_SLOT_Begin>(&table, VO_Begin);
  VO_SetSlotRoutine<VO_SLOT_Vertex2fv>(&table, VO_Routine<VO_Family::FAST, VO_CMD_Vertex2fv>::fn);
  VO_SetSlotRoutine<VO_SLOT_End>(&table, VO_End);
  context->execDispatch = &table;
  // The rectangle calls VO_Begin through the table and not through the fixture's Begin helper, so
  // the mode and the end handler for quads are put in place by hand.
  vo_liveState.beginMode = GL_QUADS;
  vo_liveState.endPrimitiveHook = VO_EndQuads;
  VO_Rectf(10, 20, 30, 40);
  VO_Flush();
  ASSERT_EQ(Draws().size(), 2u);
  // The second triangle joins the fourth corner (x1, y2) to the first and the third.
  const auto& second = Draws()[1].vertices;
  // The register sets hold corners 1, 4 and 3 for this triangle: (10, 40) has replaced (30, 20) in
  // the second set, leaving (10, 20), (10, 40), (30, 40).
  EXPECT_EQ(primitive_test::FloatOf(second[0].x), 10.0f);
  EXPECT_EQ(primitive_test::FloatOf(second[1].y), 40.0f);
  EXPECT_EQ(primitive_test::FloatOf(second[1].x), 10.0f);
  EXPECT_EQ(primitive_test::FloatOf(second[2].x), 30.0f);
}

// ---- The validating glBegin and the first glBegin ---------------------------------------

int residencyCalls = 0;
int armCalls = 0;
// The counters are globals that outlive a test, so the test using them sets them to zero first.
void CountResidency(VO_Context*) { ++residencyCalls; }
void CountArm() { ++armCalls; }

TEST_F(PrimitiveWorld, TheValidatingBeginMakesTexturesResidentAndReArmsTheHardwareBegin) {
  residencyCalls = armCalls = 0;
  context->hooks.residencyHook = CountResidency;
  context->hooks.armBeginHook = CountArm;
  // Installed in both tables, because the routine has to replace itself in both, whichever of them
  // the call came through.
  VO_SetSlotRoutine<VO_SLOT_Begin>(&vo_immediateTable, VO_ValidatingBegin);
  VO_SetSlotRoutine<VO_SLOT_Begin>(&vo_batchImmediateTable, VO_ValidatingBegin);
  vo_liveState.beginMode = GL_TRIANGLES;
  VO_SlotRoutine<VO_SLOT_Begin>(&vo_immediateTable)(GL_TRIANGLES);
  EXPECT_EQ(residencyCalls, 1);
  EXPECT_EQ(armCalls, 1);
  // CountArm does nothing but count, so the change of the slots cannot be its work.
  EXPECT_EQ(VO_SlotRoutine<VO_SLOT_Begin>(&vo_immediateTable), &VO_Begin);
  EXPECT_EQ(VO_SlotRoutine<VO_SLOT_Begin>(&vo_batchImmediateTable), &VO_Begin);
  // The call must also have opened the primitive; otherwise the application's first glBegin after
  // a validation would be lost.
  EXPECT_NE(vo_liveState.stateFlags & VO_SF_IN_BEGIN, 0u);
  EXPECT_EQ(vo_liveState.currentDescriptor, vo_liveState.primitiveRingTable[GL_TRIANGLES]);
  VO_End();
}

class FirstBeginTest : public PrimitiveWorld {
 protected:
  void SetUp() override {
    PrimitiveWorld::SetUp();
    // The class -1 stands for no glBegin so far. The two slots are emptied so that a routine found
    // there later must have been put there by the glBegin under test.
    context->primitiveClass = -1;
    vo_immediateTable.slots[VO_SLOT_Enable] = nullptr;
    vo_immediateTable.slots[VO_SLOT_Disable] = nullptr;
  }
  VO_Proc Slot(uint32_t slot) const { return vo_immediateTable.slots[slot]; }
};

TEST_F(FirstBeginTest, TheFirstBeginChoosesTheHardwareEnables) {
  // Set beforehand so that clearing it on the hardware path can be seen.
  vo_liveState.rasterFlags |= VO_FLAG_SW_BEGIN;
  Begin(GL_TRIANGLES);
  VO_End();
  EXPECT_EQ(context->primitiveClass, 2);
  EXPECT_EQ(context->lastBeginMode, static_cast<int32_t>(GL_TRIANGLES));
  EXPECT_EQ(vo_liveState.rasterFlags & VO_FLAG_SW_BEGIN, 0u);
  EXPECT_EQ(Slot(VO_SLOT_Enable), VO_AsProc(VO_Routine<VO_Family::HW, VO_CMD_Enable>::fn));
  EXPECT_EQ(Slot(VO_SLOT_Disable), VO_AsProc(VO_Routine<VO_Family::HW, VO_CMD_Disable>::fn));
  // A later change of class chooses nothing.
  vo_immediateTable.slots[VO_SLOT_Enable] = nullptr;
  Begin(GL_POINTS);
  VO_End();
  EXPECT_EQ(context->primitiveClass, 0);
  EXPECT_EQ(Slot(VO_SLOT_Enable), nullptr);
}

TEST_F(FirstBeginTest, OnTheSoftwarePathTheFirstBeginChoosesTheFallbackEnables) {
  // The software path is requested in stateFlags, while the glBegin reports its choice in
  // rasterFlags; the two flags live in different words.
  vo_liveState.stateFlags |= VO_FLAG_SOFTWARE_RASTER;
  // Zero is the starting mark; the last check takes a nonzero value as proof that the first
  // glBegin did the setup.
  vo_swWriteMode = 0;
  Begin(GL_LINES);
  VO_End();
  EXPECT_EQ(context->primitiveClass, 1);
  EXPECT_NE(vo_liveState.rasterFlags & VO_FLAG_SW_BEGIN, 0u);
  EXPECT_EQ(Slot(VO_SLOT_Enable), VO_AsProc(VO_HwEnableWithFallback));
  EXPECT_EQ(Slot(VO_SLOT_Disable), VO_AsProc(VO_HwDisableWithFallback));
  EXPECT_NE(vo_swWriteMode, 0) << "the software fragment state was brought up";
}

// A polygon mode takes its class from the front polygon mode.
TEST_F(FirstBeginTest, PolygonModesTakeTheClassOfTheFrontPolygonMode) {
  // Index 0 is the front face. With point mode there, quads count as class 0, the class GL_POINTS
  // gets, and not as 2 like the triangles above.
  vo_liveState.polygonModes[0] = GL_POINT;
  Begin(GL_QUADS, VO_EndQuads);
  VO_End();
  EXPECT_EQ(context->primitiveClass, 0);
}

}  // namespace
