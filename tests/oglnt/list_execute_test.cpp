// Running lists: glCallLists over every name type with the list base (missing names skipped),
// nesting to 64 levels, a list deleted while another calls it, errors found while compiling
// raised when the list runs, and the caller's floating-point control word.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>
#include <vector>

#include "list_execute.h"
#include "list_fixture.h"
#include "list_opcodes.h"
#include "state_block.h"

namespace {

using list_test::Error;
using list_test::Gl;
using list_test::ListWorld;

// A list that draws one point at x = 10 k + 0.5.
void PointList(GLuint name, int k) {
  // Compiling under a name already in use replaces the old list, which lets a test redefine a list
  // that others call.
  Gl<VO_CMD_NewList>()(name, GL_COMPILE);
  Gl<VO_CMD_Begin>()(GL_POINTS);
  // The half puts the point at a pixel centre, and ten units between lists keep their x positions
  // apart.
  Gl<VO_CMD_Vertex2f>()(10.0f * static_cast<float>(k) + 0.5f, 10.5f);
  Gl<VO_CMD_End>()();
  Gl<VO_CMD_EndList>()();
}

class ListExecuteTest : public ListWorld {
 protected:
  // Which of the point lists ran, in order: their k.
  std::vector<int> Ran(const std::function<void()>& commands, int lists) {
    std::vector<uint32_t> xs;
    // The expected positions go through PointX because the events hold x in the form it has after
    // the transform, not as passed to glVertex. They can then be compared for equality.
    for (int k = 0; k < lists; ++k) xs.push_back(PointX(10.0f * static_cast<float>(k) + 0.5f));
    std::vector<int> ran;
    for (const board::DrawEvent& event : DrawsOf(commands)) {
      int k = 0;
      while (k < lists && xs[k] != event.vertices[0].x) ++k;
      // A draw that matches no list gives -1, so a stray point fails the comparison instead of
      // being ignored.
      ran.push_back(k < lists ? k : -1);
    }
    return ran;
  }
};

// bytes is the client memory exactly as glCallLists reads it. names holds the sums of entry and
// base, worked out by hand, so the test doesn't repeat the arithmetic it checks.
struct TypeCase {
  const char* name;
  GLenum type;
  std::vector<uint8_t> bytes;
  GLuint base;
  std::vector<GLuint> names;  // the lists made, k = their index; the calls run them in order
  std::vector<int> ran;
};

// gtest uses this to print the parameter; otherwise it would dump the raw bytes of the struct.
void PrintTo(const TypeCase& c, std::ostream* os) { *os << c.name; }

// Copies the values in the machine's own byte order, as an application's array would hold them.
// The GL_n_BYTES rows don't use it, since their entries are big-endian on any machine.
template <typename T>
std::vector<uint8_t> BytesOf(std::vector<T> values) {
  std::vector<uint8_t> bytes(values.size() * sizeof(T));
  std::memcpy(bytes.data(), values.data(), bytes.size());
  return bytes;
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Worked sums: bytes 01 02 are 258, plus base 10 gives 268; the signed byte -1 plus 5 gives 4; the
// int -6 plus 5 wraps to 0xFFFFFFFF. The float 2.75 plus 3 is 5.75, truncated to 5.
const TypeCase kTypes[] = {
    {"TwoBytesBigEndian", GL_2_BYTES, {0x01, 0x02, 0x00, 0x05, 0xFF, 0xFF}, 10, {268, 15, 65545},
     {0, 1, 2}},
    {"ThreeBytes", GL_3_BYTES, {0x01, 0x00, 0x02, 0x00, 0x00, 0x07}, 1, {65539, 8}, {0, 1}},
    {"FourBytes", GL_4_BYTES, {0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03}, 2, {65538, 5},
     {0, 1}},
    {"SignedByteWithBase", GL_BYTE, BytesOf<int8_t>({-1, 3}), 5, {4, 8}, {0, 1}},
    {"UnsignedByte", GL_UNSIGNED_BYTE, BytesOf<uint8_t>({255, 3}), 1, {256, 4}, {0, 1}},
    {"SignedShort", GL_SHORT, BytesOf<int16_t>({-2, 300}), 10, {8, 310}, {0, 1}},
    {"UnsignedShort", GL_UNSIGNED_SHORT, BytesOf<uint16_t>({65535, 1}), 1, {65536, 2}, {0, 1}},
    {"IntWrapsAround", GL_INT, BytesOf<int32_t>({-6, 7}), 5, {0xFFFFFFFFu, 12}, {0, 1}},
    {"UnsignedInt", GL_UNSIGNED_INT, BytesOf<uint32_t>({9, 70000}), 0, {9, 70000}, {0, 1}},
    {"FloatAddsTheBaseAndTruncates", GL_FLOAT, BytesOf<float>({2.75f, 100.0f}), 3, {5, 103},
     {0, 1}},
    // Out-of-range and NaN float names name no list.
    {"FloatOutOfRangeNamesNothing", GL_FLOAT, BytesOf<float>({-2.0f, kNaN, 5e9f, 1.0f}), 0, {1},
     {0}},
    {"MissingNamesAreSkipped", GL_UNSIGNED_INT, BytesOf<uint32_t>({1, 2, 3, 1}), 0, {1, 3},
     {0, 1, 0}},
};

class CallListsTypeTest : public ListExecuteTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(CallListsTypeTest, EachEntryPlusTheBaseNamesAList) {
  const TypeCase& c = GetParam();
  // List k draws point k, so the result of Ran reads directly as the order in which the lists ran.
  for (size_t k = 0; k < c.names.size(); ++k) PointList(c.names[k], static_cast<int>(k));
  Gl<VO_CMD_ListBase>()(c.base);
  // The size of one entry gives the count: six bytes of GL_2_BYTES are three names.
  const auto count =
      static_cast<GLsizei>(static_cast<int64_t>(c.bytes.size()) / VO_CallListsByteCount(1, c.type));
  const auto ran = Ran([&] { Gl<VO_CMD_CallLists>()(count, c.type, c.bytes.data()); },
                       static_cast<int>(c.names.size()));
  EXPECT_EQ(ran, c.ran);
  EXPECT_EQ(Error(), GLenum{GL_NO_ERROR});
  // The same from inside a list: the record keeps the names as given.
  Gl<VO_CMD_NewList>()(1000, GL_COMPILE);
  Gl<VO_CMD_CallLists>()(count, c.type, c.bytes.data());
  Gl<VO_CMD_EndList>()();
  // The base is still set when list 1000 runs, so the recorded names must give the same lists.
  // 1000 itself is none of the names in the table.
  EXPECT_EQ(Ran([] { Gl<VO_CMD_CallList>()(1000); }, static_cast<int>(c.names.size())), c.ran);
}

INSTANTIATE_TEST_SUITE_P(Types, CallListsTypeTest, ::testing::ValuesIn(kTypes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListExecuteTest, CallListsRefusesANegativeCountAndAnUnknownType) {
  PointList(1, 0);
  const GLuint names[] = {1};
  EXPECT_TRUE(DrawsOf([&] { Gl<VO_CMD_CallLists>()(-1, GL_UNSIGNED_INT, names); }).empty());
  EXPECT_EQ(Error(), GLenum{GL_INVALID_VALUE});
  EXPECT_TRUE(DrawsOf([&] { Gl<VO_CMD_CallLists>()(1, GL_DOUBLE, names); }).empty());
  EXPECT_EQ(Error(), GLenum{GL_INVALID_ENUM});
  // A count of zero returns before the type is looked at, so even GL_DOUBLE raises no error.
  EXPECT_TRUE(DrawsOf([&] { Gl<VO_CMD_CallLists>()(0, GL_DOUBLE, names); }).empty());
  EXPECT_EQ(Error(), GLenum{GL_NO_ERROR});
}

// A list that calls itself runs 64 levels deep; the call made at level 64 is refused and the
// outer levels finish their records.
TEST_F(ListExecuteTest, NestingStopsAtSixtyFourLevels) {
  Gl<VO_CMD_NewList>()(1, GL_COMPILE);
  // One vertex before the call to itself and one after: the first shows how deep the nesting went,
  // the second that each level resumed.
  Gl<VO_CMD_Vertex2f>()(20.5f, 10.5f);
  Gl<VO_CMD_CallList>()(1);
  Gl<VO_CMD_Vertex2f>()(30.5f, 10.5f);
  Gl<VO_CMD_EndList>()();
  const auto draws = DrawsOf([] {
    // The primitive is opened outside the list. A glBegin inside would be repeated at every level
    // and fail from the second on.
    Gl<VO_CMD_Begin>()(GL_POINTS);
    Gl<VO_CMD_CallList>()(1);
    Gl<VO_CMD_End>()();
  });
  // 64 levels with two points each: events 0 to 63 come on the way down, 64 to 127 on the way
  // back.
  ASSERT_EQ(draws.size(), 128u);
  EXPECT_EQ(draws[63].vertices[0].x, draws[0].vertices[0].x);
  EXPECT_NE(draws[64].vertices[0].x, draws[0].vertices[0].x);
  EXPECT_EQ(draws[127].vertices[0].x, draws[64].vertices[0].x);
  EXPECT_EQ(Error(), GLenum{GL_INVALID_OPERATION});
  // The refused call must not leave the depth counter raised, or later lists would have fewer
  // levels.
  EXPECT_EQ(context->listNestingDepth, 0);
}

TEST_F(ListExecuteTest, AListCallsWhateverListHasTheNameWhenItRuns) {
  PointList(1, 0);
  Gl<VO_CMD_NewList>()(2, GL_COMPILE);
  Gl<VO_CMD_CallList>()(1);
  Gl<VO_CMD_Begin>()(GL_POINTS);
  // This is the point for k = 1. It shows that list 2 goes on after its call, whether or not list
  // 1 exists.
  Gl<VO_CMD_Vertex2f>()(10.5f, 10.5f);
  Gl<VO_CMD_End>()();
  Gl<VO_CMD_EndList>()();
  EXPECT_EQ(Ran([] { Gl<VO_CMD_CallList>()(2); }, 3), (std::vector<int>{0, 1}));
  // Deletes one list, starting at name 1. The call in list 2 then names nothing and is skipped
  // without an error.
  Gl<VO_CMD_DeleteLists>()(1, 1);
  EXPECT_EQ(Ran([] { Gl<VO_CMD_CallList>()(2); }, 3), (std::vector<int>{1}));
  PointList(1, 2);
  EXPECT_EQ(Ran([] { Gl<VO_CMD_CallList>()(2); }, 3), (std::vector<int>{2, 1}));
  EXPECT_EQ(Error(), GLenum{GL_NO_ERROR});
}

TEST_F(ListExecuteTest, ListsRunInTheContextThatSharesThem) {
  PointList(4, 0);
  VO_Context* second = Create(context_test::kRgbaFull);
  ASSERT_NE(second, nullptr);
  // Sharing is set up while the second context has no lists of its own.
  ASSERT_TRUE(DrvShareLists(VO_ContextHandle(context), VO_ContextHandle(second)));
  ASSERT_TRUE(MakeCurrent(second, context_test::kRgbaFull));
  // Matrices belong to a context and are not shared with the lists. Without the same projection
  // here the points would land elsewhere and Ran would return -1.
  Gl<VO_CMD_MatrixMode>()(GL_PROJECTION);
  Gl<VO_CMD_Ortho>()(0.0, context_test::kWindowWidth, 0.0, context_test::kWindowHeight, -1.0, 1.0);
  // A list made in the second context runs in the first.
  PointList(5, 1);
  EXPECT_EQ(Ran([] { Gl<VO_CMD_CallList>()(4); }, 2), (std::vector<int>{0}));
  ASSERT_TRUE(MakeCurrent(context, context_test::kRgbaFull));
  EXPECT_EQ(Ran([] { Gl<VO_CMD_CallList>()(5); }, 2), (std::vector<int>{1}));
  // List 5 was made in the context deleted here and must outlive it, because the first context
  // still shares it.
  ASSERT_TRUE(Delete(second));
  EXPECT_EQ(Ran([] { Gl<VO_CMD_CallList>()(5); }, 2), (std::vector<int>{1}));
}

// Errors found while compiling are raised where the command stood when the list runs, and
// only when no error is pending.
TEST_F(ListExecuteTest, CompileTimeErrorsAreRaisedWhenTheListRuns) {
  const GLuint names[] = {1};
  Gl<VO_CMD_NewList>()(1, GL_COMPILE);
  // GL_DOUBLE is not a name type. In a list that is only compiled the error is recorded in place
  // of the call, and glGetError stays clean until the list runs.
  Gl<VO_CMD_CallLists>()(1, GL_DOUBLE, names);
  Gl<VO_CMD_EndList>()();
  Gl<VO_CMD_NewList>()(2, GL_COMPILE);
  Gl<VO_CMD_CallLists>()(-4, GL_BYTE, names);
  Gl<VO_CMD_EndList>()();
  EXPECT_EQ(Error(), GLenum{GL_NO_ERROR});
  Gl<VO_CMD_CallList>()(1);
  EXPECT_EQ(Error(), GLenum{GL_INVALID_ENUM});
  Gl<VO_CMD_CallList>()(2);
  EXPECT_EQ(Error(), GLenum{GL_INVALID_VALUE});
  // GL keeps the first error until it is read, so the GL_INVALID_ENUM that list 1 raises next is
  // dropped.
  Gl<VO_CMD_GenLists>()(-1);  // GL_INVALID_VALUE pending
  Gl<VO_CMD_CallList>()(1);
  EXPECT_EQ(Error(), GLenum{GL_INVALID_VALUE});
  EXPECT_EQ(vo_liveState.callFailed, GLenum{GL_NO_ERROR});
}

// Commands re-issued from a list check their state as they run: a list holding glBegin called
// between glBegin and glEnd fails there.
TEST_F(ListExecuteTest, ARecordedCommandReportsItsOwnErrorWhenItRuns) {
  Gl<VO_CMD_NewList>()(1, GL_COMPILE);
  // A lone glBegin is valid to compile, since a list may hold part of a primitive. Whether it is
  // allowed is decided by the state at the call.
  Gl<VO_CMD_Begin>()(GL_POINTS);
  Gl<VO_CMD_EndList>()();
  EXPECT_EQ(Error(), GLenum{GL_NO_ERROR});
  Gl<VO_CMD_Begin>()(GL_POINTS);
  Gl<VO_CMD_CallList>()(1);
  Gl<VO_CMD_End>()();
  EXPECT_EQ(Error(), GLenum{GL_INVALID_OPERATION});
}

TEST_F(ListExecuteTest, CompileAndExecuteReportsTheImmediateErrorAndRecordsItToo) {
  const GLuint names[] = {1};
  Gl<VO_CMD_NewList>()(1, GL_COMPILE_AND_EXECUTE);
  Gl<VO_CMD_CallLists>()(-1, GL_UNSIGNED_INT, names);
  // Reading the error clears it, so the second GL_INVALID_VALUE below can only come from the
  // recorded one.
  EXPECT_EQ(Error(), GLenum{GL_INVALID_VALUE});
  Gl<VO_CMD_EndList>()();
  Gl<VO_CMD_CallList>()(1);
  EXPECT_EQ(Error(), GLenum{GL_INVALID_VALUE});
}

class FpuControlTest : public ListExecuteTest {
 protected:
  // Reads the x87 control word, which holds the exception masks and the precision of
  // floating-point results. It is state of the thread, not of a context.
  static uint16_t Control() {
    uint16_t word;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    return word;
  }
  static void SetControl(uint16_t word) { __asm__ volatile("fldcw %0" : : "m"(word)); }
  void SetUp() override {
    ListExecuteTest::SetUp();
    // Kept so that TearDown can put it back; a word set by one test would otherwise stay in force
    // for the next.
    caller = Control();
  }
  void TearDown() override {
    SetControl(caller);
    ListExecuteTest::TearDown();
  }
  uint16_t caller = 0;
};

TEST_F(FpuControlTest, TheCallersControlWordIsBackOnEveryExit) {
  constexpr uint16_t kExtended = 0x037F;  // 64-bit significand, everything masked
  PointList(1, 0);
  const GLuint names[] = {1};
  SetControl(kExtended);
  Gl<VO_CMD_CallList>()(1);
  EXPECT_EQ(Control(), kExtended);
  EXPECT_EQ(vo_liveState.savedFpuControl, kExtended);
  // The refused calls leave by other paths than a list that ran, and each of them must restore the
  // word as well.
  Gl<VO_CMD_CallLists>()(-1, GL_UNSIGNED_INT, names);
  EXPECT_EQ(Control(), kExtended);
  Gl<VO_CMD_CallLists>()(1, GL_DOUBLE, names);
  EXPECT_EQ(Control(), kExtended);
}

// A list runs with the precision control at single precision.
uint16_t vo_seenControl;
// Stores the word in a global, as the test can only look at it once the list has finished.
void RecordControl(VO_Context*) { __asm__ volatile("fnstcw %0" : "=m"(vo_seenControl)); }

TEST_F(FpuControlTest, AListRunsInSinglePrecision) {
  Gl<VO_CMD_NewList>()(1, GL_COMPILE);
  Gl<VO_CMD_Begin>()(GL_POINTS);  // the texture-state pass runs the residency hook
  Gl<VO_CMD_End>()();
  Gl<VO_CMD_EndList>()();
  // Installed after compiling, so the value seen comes from the call and not from building the
  // list.
  context->hooks.residencyHook = RecordControl;
  SetControl(0x037F);
  Gl<VO_CMD_CallList>()(1);
  // Bits 8 and 9 select the precision. Clearing them turns the caller's 0x037F into 0x007F, single
  // precision, with the exception masks unchanged.
  EXPECT_EQ(vo_seenControl, 0x007F);
}

TEST(ListTablesTest, UnassignedOpcodesHaveNoEntries) {
  // The same opcodes are left out of the loop below, so both places must change when one of them
  // is assigned.
  for (uint32_t opcode : {203u, 204u, 205u, 206u, 209u, 245u}) {
    EXPECT_EQ(vo_listExecTable[opcode], nullptr) << opcode;
    EXPECT_EQ(vo_listSizeTable[opcode], nullptr) << opcode;
  }
  EXPECT_EQ(vo_listSizeTable[VO_OP_SKIP], nullptr);
  for (uint32_t opcode = 0; opcode < VO_LIST_OPCODE_COUNT; ++opcode) {
    if (opcode >= 203 && opcode <= 206) continue;
    if (opcode == 209 || opcode == 245) continue;
    // Only the execute table is required to be complete: the size table has a further gap at
    // VO_OP_SKIP.
    EXPECT_NE(vo_listExecTable[opcode], nullptr) << opcode;
  }
}

}  // namespace
