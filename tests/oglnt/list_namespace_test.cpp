// The list namespace: the runs of used names behind glGenLists, glDeleteLists and glIsList
// (names up to 0xFFFFFFFF), glNewList and glEndList with their errors, replacement of a list,
// the record blocks (the headroom boundary, a grown block, trimming), memory running out while
// compiling, sharing between contexts and what goes with the last context.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <utility>
#include <vector>

#include "list_fixture.h"
#include "state_block.h"

namespace {

using list_test::Error;
using list_test::Gl;
using list_test::ListWorld;

using Runs = std::vector<std::pair<uint32_t, uint32_t>>;  // first, count

// A list of the name with one point in it.
void MakeList(GLuint name, GLenum mode = GL_COMPILE) {
  // The x of the point tells which list ran: name 1 draws at 1.5, name 305 at 5.5. The remainder
  // keeps huge names such as 0xFFFFFFFF small enough for a float to hold the half exactly.
  Gl<VO_CMD_NewList>()(name, mode);
  Gl<VO_CMD_Begin>()(GL_POINTS);
  Gl<VO_CMD_Vertex2f>()(static_cast<float>(name % 300) + 0.5f, 10.5f);
  Gl<VO_CMD_End>()();
  Gl<VO_CMD_EndList>()();
}

class ListNamespaceTest : public ListWorld {
 protected:
  // The runs come out in the order they are linked, so a comparison checks their sorting and
  // merging as well as the names covered.
  Runs NameRuns() const {
    Runs runs;
    for (const VO_ListNameRun* run = context->listNamespace->nameRuns; run != nullptr;
         run = run->next) {
      runs.emplace_back(run->first, run->count);
    }
    return runs;
  }
};

// The steps make and delete names and may check return values on the way; runs is what must be
// linked in the namespace afterwards.
struct RunCase {
  const char* name;
  std::function<void()> steps;
  Runs runs;
};

void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

const RunCase kRunCases[] = {
    {"GenOnAFreshNamespaceStartsAtOne",
     [] { EXPECT_EQ(Gl<VO_CMD_GenLists>()(5), 1u); },
     {{1, 5}}},
    {"GenZeroChangesNothing", [] { EXPECT_EQ(Gl<VO_CMD_GenLists>()(0), 0u); }, {}},
    {"DeletedNamesBelowTheFirstRunAreNotHandedOutAgain",
     [] {
       // Deleting 1 to 3 leaves the run 4 to 10. Although two names would fit below it, the search
       // starts after the first run, so 11 and 12 are handed out and the run grows to nine names.
       Gl<VO_CMD_GenLists>()(10);
       Gl<VO_CMD_DeleteLists>()(1, 3);
       EXPECT_EQ(Gl<VO_CMD_GenLists>()(2), 11u);
     },
     {{4, 9}}},
    {"DeletingInsideARunSplitsIt",
     [] {
       Gl<VO_CMD_GenLists>()(10);
       Gl<VO_CMD_DeleteLists>()(4, 2);
     },
     {{1, 3}, {6, 5}}},
    {"GenFillsTheGapUpToTheNextRunAndMerges",
     [] {
       // The gap of 4 to 6 fits the three names exactly. Once it is filled it touches the runs on
       // both sides, and all of them become one.
       Gl<VO_CMD_GenLists>()(10);
       Gl<VO_CMD_DeleteLists>()(4, 3);
       EXPECT_EQ(Gl<VO_CMD_GenLists>()(3), 4u);
     },
     {{1, 10}}},
    {"FiledNamesJoinTheRunTheyTouch",
     [] {
       // 5 and 7 start as separate runs, 6 closes the gap between them and 4 extends the result
       // downwards, so a name is joined to two runs at once and then to one from below.
       MakeList(5);
       MakeList(7);
       MakeList(6);
       MakeList(4);
     },
     {{4, 4}}},
    {"AFiledNameApartMakesItsOwnRun",
     [] {
       MakeList(20);
       MakeList(5);
       MakeList(40);
     },
     {{5, 1}, {20, 1}, {40, 1}}},
    {"GenStopsShortOfTwoToThe31",
     [] {
       // Three names after 0x7FFFFFFE would reach 0x80000001, so none are reserved and 0 is
       // returned without an error. One name still fits, because its run ends at exactly 2^31.
       MakeList(0x7FFFFFFEu);
       EXPECT_EQ(Gl<VO_CMD_GenLists>()(3), 0u);
       EXPECT_EQ(Gl<VO_CMD_GenLists>()(1), 0x7FFFFFFFu);
     },
     {{0x7FFFFFFEu, 2}}},
    // The largest name: its run ends at 2^32, which 32-bit arithmetic would take for 0.
    {"TheLargestNameIsUsedAndDeleted",
     [] {
       MakeList(0xFFFFFFFFu);
       MakeList(0xFFFFFFFEu);
       EXPECT_EQ(Gl<VO_CMD_IsList>()(0xFFFFFFFFu), GL_TRUE);
       Gl<VO_CMD_DeleteLists>()(0xFFFFFFFFu, 1);
       EXPECT_EQ(Gl<VO_CMD_IsList>()(0xFFFFFFFFu), GL_FALSE);
       EXPECT_EQ(Gl<VO_CMD_IsList>()(0xFFFFFFFEu), GL_TRUE);
     },
     {{0xFFFFFFFEu, 1}}},
    {"AHugeRangeDeletesEveryRunItCovers",
     [] {
       Gl<VO_CMD_GenLists>()(4);
       MakeList(100);
       MakeList(0xF0000000u);
       // The range covers 2 to 0x80000000: the first run is cut to name 1, the run of 100
       // disappears, and 0xF0000000 lies beyond the end and stays.
       Gl<VO_CMD_DeleteLists>()(2, 0x7FFFFFFF);
     },
     {{1, 1}, {0xF0000000u, 1}}},
};

class NameRunTest : public ListNamespaceTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(NameRunTest, TheUsedNamesAreTheseRuns) {
  GetParam().steps();
  EXPECT_EQ(NameRuns(), GetParam().runs);
  EXPECT_EQ(Error(), GLenum{GL_NO_ERROR});
}

INSTANTIATE_TEST_SUITE_P(Runs, NameRunTest, ::testing::ValuesIn(kRunCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListNamespaceTest, GeneratedNamesAreListsWithoutAnyListCompiled) {
  EXPECT_EQ(Gl<VO_CMD_GenLists>()(5), 1u);
  for (GLuint name = 1; name <= 5; ++name) EXPECT_EQ(Gl<VO_CMD_IsList>()(name), GL_TRUE);
  EXPECT_EQ(Gl<VO_CMD_IsList>()(0), GL_FALSE);
  EXPECT_EQ(Gl<VO_CMD_IsList>()(6), GL_FALSE);
  EXPECT_EQ(Filed(1), nullptr);
  Gl<VO_CMD_DeleteLists>()(2, 2);
  EXPECT_EQ(Gl<VO_CMD_IsList>()(3), GL_FALSE);
}

TEST_F(ListNamespaceTest, NameCommandsRecordTheirErrors) {
  EXPECT_EQ(Gl<VO_CMD_GenLists>()(-1), 0u);
  EXPECT_EQ(Error(), GLenum{GL_INVALID_VALUE});
  Gl<VO_CMD_DeleteLists>()(1, -1);
  EXPECT_EQ(Error(), GLenum{GL_INVALID_VALUE});
  // Inside glBegin/glEnd (the error is read after glEnd: glGetError is refused inside).
  const std::function<void()> inside[] = {
      [] { EXPECT_EQ(Gl<VO_CMD_GenLists>()(1), 0u); },
      [] { EXPECT_EQ(Gl<VO_CMD_IsList>()(1), GL_FALSE); },
      [] { Gl<VO_CMD_DeleteLists>()(1, 1); },
      [] { Gl<VO_CMD_NewList>()(1, GL_COMPILE); },
      [] { Gl<VO_CMD_EndList>()(); },
  };
  // Each command is made once between glBegin and glEnd. Reading the error clears it, so each pass
  // proves that its own command recorded one.
  for (const auto& command : inside) {
    Gl<VO_CMD_Begin>()(GL_POINTS);
    command();
    Gl<VO_CMD_End>()();
    EXPECT_EQ(Error(), GLenum{GL_INVALID_OPERATION});
  }
  EXPECT_EQ(context->compilingList, nullptr);
  EXPECT_EQ(NameRuns(), Runs{});
}

struct NewListCase {
  const char* name;
  GLuint list;
  GLenum mode;
  GLenum error;
};

void PrintTo(const NewListCase& c, std::ostream* os) { *os << c.name; }

// The last case has two wrong arguments at once and shows that the name is checked before the
// mode.
const NewListCase kNewListCases[] = {
    {"NameZero", 0, GL_COMPILE, GL_INVALID_VALUE},
    {"NotACompileMode", 1, GL_RENDER, GL_INVALID_ENUM},
    {"NameZeroBeforeTheMode", 0, GL_RENDER, GL_INVALID_VALUE},
};

class NewListErrorTest : public ListNamespaceTest,
                         public ::testing::WithParamInterface<NewListCase> {};

TEST_P(NewListErrorTest, NothingIsCompiled) {
  Gl<VO_CMD_NewList>()(GetParam().list, GetParam().mode);
  EXPECT_EQ(Error(), GetParam().error);
  EXPECT_EQ(context->compilingList, nullptr);
  // While no list is compiled the context uses its execute table; a failed glNewList that had
  // already switched tables would record the commands that follow instead of running them.
  EXPECT_EQ(context->dispatch, context->execDispatch);
}

INSTANTIATE_TEST_SUITE_P(Errors, NewListErrorTest, ::testing::ValuesIn(kNewListCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListNamespaceTest, ASecondNewListLeavesTheFirstCompilationGoing) {
  Gl<VO_CMD_NewList>()(3, GL_COMPILE);
  VO_List* first = context->compilingList;
  Gl<VO_CMD_NewList>()(4, GL_COMPILE);
  EXPECT_EQ(Error(), GLenum{GL_INVALID_OPERATION});
  EXPECT_EQ(context->compilingList, first);
  EXPECT_NE(context->dispatch, context->execDispatch);
  Gl<VO_CMD_EndList>()();
  EXPECT_NE(Filed(3), nullptr);
  EXPECT_EQ(Filed(4), nullptr);
  Gl<VO_CMD_EndList>()();
  EXPECT_EQ(Error(), GLenum{GL_INVALID_OPERATION});
}

TEST_F(ListNamespaceTest, TheOlderListRunsUntilTheNewOneIsEnded) {
  MakeList(7);
  // Only the address is compared later; the older list is not read through this pointer once the
  // new one has replaced it.
  const VO_List* older = Filed(7);
  Gl<VO_CMD_NewList>()(7, GL_COMPILE);
  Gl<VO_CMD_Begin>()(GL_POINTS);
  Gl<VO_CMD_Vertex2f>()(50.5f, 10.5f);
  Gl<VO_CMD_End>()();
  EXPECT_EQ(Filed(7), older);
  Gl<VO_CMD_EndList>()();
  EXPECT_NE(Filed(7), older);
  const auto draws = DrawsOf([] { Gl<VO_CMD_CallList>()(7); });
  ASSERT_EQ(draws.size(), 1u);
  // PointX draws the same point immediately, so the expected register word comes through the same
  // transformation instead of being worked out here.
  EXPECT_EQ(draws[0].vertices[0].x, PointX(50.5f));
  // An empty list replaces it too.
  Gl<VO_CMD_NewList>()(7, GL_COMPILE);
  Gl<VO_CMD_EndList>()();
  EXPECT_TRUE(DrawsOf([] { Gl<VO_CMD_CallList>()(7); }).empty());
  EXPECT_EQ(Error(), GLenum{GL_NO_ERROR});
}

// Vertex3f records take 16 bytes, Vertex2f records 12.
TEST_F(ListNamespaceTest, ARecordLeavingTheHeadroomStaysInItsBlock) {
  // 250 records of 16 bytes and one of 12 make 4,012 bytes. The room left is then exactly the
  // headroom, the smallest amount with which the block is still kept for the next record.
  Gl<VO_CMD_NewList>()(1, GL_COMPILE);
  for (int i = 0; i < 250; ++i) Gl<VO_CMD_Vertex3f>()(1.0f, 2.0f, 3.0f);
  Gl<VO_CMD_Vertex2f>()(1.0f, 2.0f);
  EXPECT_EQ(context->compilingList->currentBlock->Free(), VO_LIST_RECORD_HEADROOM);
  Gl<VO_CMD_EndList>()();
  EXPECT_EQ(BlockCount(Filed(1)), 1u);
}

TEST_F(ListNamespaceTest, ARecordLeavingLessThanTheHeadroomChainsAFreshBlock) {
  Gl<VO_CMD_NewList>()(1, GL_COMPILE);
  // 251 records take 4,016 bytes, four more than in the test above, so the room falls just below
  // the headroom. The fresh block is chained as soon as the last of them is written, not when the
  // next record arrives.
  for (int i = 0; i < 251; ++i) Gl<VO_CMD_Vertex3f>()(1.0f, 2.0f, 3.0f);
  const VO_ListBlock* fresh = context->compilingList->currentBlock;
  EXPECT_NE(fresh, context->compilingList->firstBlock);
  // The cursor must move with the block, or the next record would be written into the full one.
  EXPECT_EQ(context->listWriteCursor, context->compilingList->currentBlock->Records());
  Gl<VO_CMD_Vertex3f>()(4.0f, 5.0f, 6.0f);
  Gl<VO_CMD_EndList>()();
  const VO_List* list = Filed(1);
  ASSERT_EQ(BlockCount(list), 2u);
  EXPECT_EQ(list->firstBlock->used, 251u * 16);
  EXPECT_EQ(list->firstBlock->next->used, 16u);
  // Trimmed, and the run still starts at the list's first record.
  EXPECT_EQ(list->firstBlock->capacity, list->firstBlock->used);
  EXPECT_EQ(list->stored->firstRun->first, list->firstBlock->Records());
  EXPECT_EQ(list->stored->firstRun->end, list->firstBlock->next->UsedEnd());
}

// A glCallLists record of 5,012 bytes grows the block it starts in; the records before it
// move with the block and everything runs in order.
TEST_F(ListNamespaceTest, ALargeRecordGrowsTheBlockAndTheListRunsInOrder) {
  MakeList(1);
  Gl<VO_CMD_NewList>()(2, GL_COMPILE);
  Gl<VO_CMD_Begin>()(GL_POINTS);
  Gl<VO_CMD_Vertex2f>()(100.5f, 20.5f);
  Gl<VO_CMD_End>()();
  const std::vector<GLubyte> names(5000, 1);
  Gl<VO_CMD_CallLists>()(5000, GL_UNSIGNED_BYTE, names.data());
  Gl<VO_CMD_Begin>()(GL_POINTS);
  Gl<VO_CMD_Vertex2f>()(200.5f, 20.5f);
  Gl<VO_CMD_End>()();
  Gl<VO_CMD_EndList>()();
  const VO_List* list = Filed(2);
  EXPECT_GT(list->firstBlock->used, VO_LIST_BLOCK_MIN);
  const auto draws = DrawsOf([] { Gl<VO_CMD_CallList>()(2); });
  // One point before the call, 5,000 from it and one after: indices 1 and 5000 are the first and
  // last of the called list, whose point lies at 1 + 0.5.
  ASSERT_EQ(draws.size(), 5002u);
  EXPECT_EQ(draws.front().vertices[0].x, PointX(100.5f));
  EXPECT_EQ(draws[1].vertices[0].x, PointX(1.5f));
  EXPECT_EQ(draws[5000].vertices[0].x, PointX(1.5f));
  EXPECT_EQ(draws.back().vertices[0].x, PointX(200.5f));
}

// Memory runs out when a fresh block is needed inside glBegin/glEnd of a
// GL_COMPILE_AND_EXECUTE list: the list is ended and filed all the same, and the commands that
// follow run at once.
TEST_F(ListNamespaceTest, MemoryRunningOutEndsTheListEvenInsideBeginEnd) {
  Gl<VO_CMD_NewList>()(9, GL_COMPILE_AND_EXECUTE);
  Gl<VO_CMD_Begin>()(GL_POINTS);  // 4 + 8 bytes
  for (int i = 0; i < 250; ++i) Gl<VO_CMD_Vertex3f>()(1.5f, 1.5f, 0.0f);
  ASSERT_NE(context->compilingList, nullptr);
  // The next allocation fails. The vertex below is still written, since the room for it is there;
  // the allocation is for the block that would follow.
  platform::heap::FailNthCall(1);
  Gl<VO_CMD_Vertex3f>()(2.5f, 2.5f, 0.0f);  // leaves 68 bytes
  EXPECT_EQ(context->compilingList, nullptr);
  EXPECT_EQ(context->dispatch, context->execDispatch);
  // glBegin was executed as well as recorded, so this glEnd must close it immediately. The error
  // can be read only after it.
  Gl<VO_CMD_End>()();
  EXPECT_EQ(Error(), GLenum{GL_OUT_OF_MEMORY});
  const VO_List* list = Filed(9);
  ASSERT_NE(list, nullptr);
  // The 251st vertex is in the list although the block after it could not be made; the glEnd is
  // not, as the list had already ended.
  EXPECT_EQ(list->firstBlock->used, 12u + 251u * 16);
  EXPECT_EQ(Gl<VO_CMD_IsList>()(9), GL_TRUE);
}

TEST_F(ListNamespaceTest, ANewListWithoutMemoryLeavesNothingBehind) {
  const uint32_t blocks = BlocksSinceAttach();
  for (uint32_t n = 1; n <= 3; ++n) {
    // Each pass lets one more allocation succeed before the failure, so what was obtained earlier
    // has to be given back each time.
    platform::heap::FailNthCall(n);
    Gl<VO_CMD_NewList>()(1, GL_COMPILE);
    EXPECT_EQ(Error(), GLenum{GL_OUT_OF_MEMORY});
    EXPECT_EQ(context->compilingList, nullptr);
    EXPECT_EQ(BlocksSinceAttach(), blocks);
  }
}

// ---- Share groups --------------------------------------------------------------------------

TEST_F(ListNamespaceTest, ASharedListRunsInTheOtherContextAndOutlivesItsMaker) {
  MakeList(5);
  VO_Context* second = Create(context_test::kRgbaFull);
  ASSERT_NE(second, nullptr);
  ASSERT_TRUE(DrvShareLists(VO_ContextHandle(context), VO_ContextHandle(second)));
  EXPECT_EQ(second->listNamespace, context->listNamespace);
  EXPECT_EQ(context->listNamespace->refCount, 2);
  // Once lists are filed, a context may no longer give its own namespace up.
  VO_Context* third = Create(context_test::kRgbaFull);
  ASSERT_NE(third, nullptr);
  ASSERT_TRUE(MakeCurrent(third, context_test::kRgbaFull));
  MakeList(1);
  EXPECT_FALSE(DrvShareLists(VO_ContextHandle(context), VO_ContextHandle(third)));
  ASSERT_TRUE(Delete(third));

  ASSERT_TRUE(Delete(context));
  // From here the fixture's TearDown deletes the second context if an assertion ends the test
  // early.
  context = second;
  ASSERT_TRUE(MakeCurrent(second, context_test::kRgbaFull));
  EXPECT_EQ(second->listNamespace->refCount, 1);
  EXPECT_EQ(Gl<VO_CMD_IsList>()(5), GL_TRUE);
  // The projection set in SetUp belongs to the deleted context; the second one has matrices of its
  // own.
  Gl<VO_CMD_MatrixMode>()(GL_PROJECTION);
  Gl<VO_CMD_Ortho>()(0.0, context_test::kWindowWidth, 0.0, context_test::kWindowHeight, -1.0, 1.0);
  EXPECT_EQ(DrawsOf([] { Gl<VO_CMD_CallList>()(5); }).size(), 1u);
  // The last context of the group frees every list and the namespace.
  ASSERT_TRUE(Delete(second));
  context = nullptr;
  EXPECT_EQ(BlocksSinceAttach(), 0u);
}

TEST_F(ListNamespaceTest, AListBeingCompiledGoesWithItsContext) {
  MakeList(2);
  Gl<VO_CMD_NewList>()(3, GL_COMPILE);
  for (int i = 0; i < 300; ++i) Gl<VO_CMD_Vertex2f>()(1.0f, 1.0f);
  // List 3 is not filed yet, so freeing the filed lists of the namespace does not reach it; it has
  // to be freed with the context, together with the 3,600 bytes of records it holds.
  ASSERT_TRUE(Delete(context));
  context = nullptr;
  EXPECT_EQ(BlocksSinceAttach(), 0u);
}

}  // namespace
