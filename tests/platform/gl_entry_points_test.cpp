// The plain gl* functions and make-current of the system's OpenGL library, on a driver whose
// proc tables log every call: each function must reach the entry of its own index with its
// arguments intact, on the calling thread's table only, and nothing without a usable table.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <ostream>
#include <thread>
#include <tuple>
#include <utility>

#include "fake_gl_driver.h"
#include "gl11_api.h"
#include "gl_loader.h"
#include "kernel32.h"

// GoogleTest finds this printer by argument-dependent lookup, so it has to sit in the global
// namespace beside FakeGlCall; inside the unnamed namespace below, failures would fall back to a
// generic dump.
void PrintTo(const FakeGlCall& call, std::ostream* out) {
  *out << "{table " << call.table << ", index " << call.index << ", thread " << call.thread
       << ", bytes";
  // Only the first `size` bytes belong to the call's arguments, so the rest of the array is not
  // printed.
  for (uint32_t i = 0; i < call.size; ++i) {
    // Room for a space, two digits and the NUL: the byte 0x0a becomes " 0a".
    char hex[4];
    std::snprintf(hex, sizeof hex, " %02x", call.bytes[i]);
    *out << hex;
  }
  *out << "}";
}

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// An argument value that differs for every command, position and type width.
template <typename T>
T Telling(uint32_t seed) {
  // Pointers are made-up addresses 0x40 apart, there to be compared and not read. Floating values
  // end in a third, which float and double round differently, so a value passed at the wrong width
  // changes its bytes. Integers come from an odd multiplier, so even the low byte differs between
  // neighbours: seed 0 gives 0xB1 and seed 1 gives 0x62 as a GLubyte.
  if constexpr (std::is_pointer_v<T>)
    return reinterpret_cast<T>(static_cast<uintptr_t>(0x00100000u + seed * 0x40u));
  else if constexpr (std::is_floating_point_v<T>)
    return static_cast<T>(seed) + static_cast<T>(1) / 3;
  else
    return static_cast<T>(0x9E3779B1u * (seed + 1));
}

// Calls plain function `entry`, command `index`, with telling arguments. `expected` gets the
// call that table `table`'s entry logs for them; the result says whether the function
// returned that entry's answer (or zero, for `table` -1: no current table).
template <typename R, typename... A, size_t... I>
bool CallTelling(R(APIENTRY* entry)(A...), uint32_t index, int32_t table, FakeGlCall* expected,
                 std::index_sequence<I...>) {
  // Sixteen seeds are set aside per command, so argument 2 of command 5 gets seed 82 and no other
  // command shares it while a signature has at most sixteen parameters. The tuple keeps each value
  // in its declared type, and both the expected record and the real call read from it.
  const std::tuple<A...> arguments{Telling<A>(index * 16 + I)...};
  *expected = FakeGlPack(table, index, GetCurrentThreadId(), std::get<I>(arguments)...);
  // A void command has no answer to compare, so its probe reports true and only the logged call
  // can show a fault.
  if constexpr (std::is_void_v<R>) {
    entry(std::get<I>(arguments)...);
    return true;
  } else {
    // The answer depends on both table and index, so a call that lands in the wrong entry or table
    // can be noticed by its result as well as by the log.
    const R answer = table < 0 ? R{} : FakeGlAnswer<R>(table, index);
    return entry(std::get<I>(arguments)...) == answer;
  }
}

// Taking the function as a template argument gives each command its own ordinary function, whose
// address fits PlainEntry::probe although the commands' signatures differ. The generic lambda
// exists only to deduce the result and parameter types from the function pointer.
template <auto entry>
bool ProbeEntry(uint32_t index, int32_t table, FakeGlCall* expected) {
  return [&]<typename R, typename... A>(R(APIENTRY*)(A...)) {
    return CallTelling(entry, index, table, expected, std::index_sequence_for<A...>{});
  }(entry);
}

// Every plain function, in proc-table order.
struct PlainEntry {
  const char* name;
  // Callers pass the entry's position in kPlainEntries as `index`, and -1 as `table` when they
  // expect the call to be dropped.
  bool (*probe)(uint32_t index, int32_t table, FakeGlCall* expected);
};
// Only the name is used. The slot argument is ignored, so the index a probe expects comes purely
// from the command's place in VO_GL_COMMANDS.
#define PLAIN_ENTRY(name, result, parameters, arguments, kind, slot) {"gl" #name, &ProbeEntry<&gl##name>},
constexpr PlainEntry kPlainEntries[] = {VO_GL_COMMANDS(PLAIN_ENTRY)};
#undef PLAIN_ENTRY
// The loops below run to kGlProcTableEntries and index this array, so a shorter list would be read
// past its end and a longer one would leave commands untested.
static_assert(std::size(kPlainEntries) == kGlProcTableEntries);

// Indices in the published proc-table order.
constexpr uint32_t kEndIndex = 43;
constexpr uint32_t kVertex2iIndex = 130;
constexpr uint32_t kGetErrorIndex = 261;

// Device contexts here are plain numbers. The event log prints them in decimal, so Dc(0x51) shows
// up as 81.
HDC Dc(uintptr_t value) { return reinterpret_cast<HDC>(value); }

class GlEntryPointsTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so the tests can use `driver` without
  // checking it again.
  void SetUp() override {
    driver = platform::GlDriver::Load(FAKE_GL_DRIVER_PATH, &error);
    ASSERT_NE(driver, nullptr) << error;
    log = reinterpret_cast<PFN_FakeGl_Log>(driver->Symbol("FakeGl_Log"))();
    table = reinterpret_cast<PFN_FakeGl_Table>(driver->Symbol("FakeGl_Table"));
  }

  // Taking the calls also empties the log, so each check sees only what happened since the
  // previous one. The lock is needed because several threads can add to the log.
  std::vector<FakeGlCall> TakeCalls() {
    std::lock_guard<std::mutex> hold(log->lock);
    return std::exchange(log->calls, {});
  }
  std::string TakeEvents() {
    std::lock_guard<std::mutex> hold(log->lock);
    return std::exchange(log->events, {});
  }

  // Every plain function returns zero and no entry is reached.
  void ExpectEveryCallDropped() {
    // The probes run with table -1, which makes them expect a zero result; the record they fill in
    // is of no use because the log must stay empty.
    for (uint32_t index = 0; index < kGlProcTableEntries; ++index) {
      FakeGlCall ignored;
      EXPECT_TRUE(kPlainEntries[index].probe(index, -1, &ignored)) << kPlainEntries[index].name;
    }
    EXPECT_THAT(TakeCalls(), IsEmpty());
  }

  std::string error;
  std::unique_ptr<platform::GlDriver> driver;
  FakeGlLog* log = nullptr;
  PFN_FakeGl_Table table = nullptr;
};

TEST_F(GlEntryPointsTest, EveryFunctionReachesTheEntryOfItsIndexWithItsArgumentsAndResult) {
  // Context B is served by table 1, so a function that went to table 0 regardless would fail here.
  ASSERT_TRUE(driver->MakeCurrent(Dc(0x51), kFakeContextB));
  for (uint32_t index = 0; index < kGlProcTableEntries; ++index) {
    FakeGlCall expected;
    EXPECT_TRUE(kPlainEntries[index].probe(index, 1, &expected))
        << kPlainEntries[index].name << " lost the entry's result";
    // The log is emptied on every round, so a match with one element also proves that the function
    // made exactly one call.
    EXPECT_THAT(TakeCalls(), ElementsAre(expected)) << kPlainEntries[index].name;
  }
}

// Commands with telling signatures, with their indices in the published proc-table order and
// arguments typed as the command declares them: a wrong prototype (a float passed as a
// double, a dropped or swapped argument) changes the bytes the entry receives.
struct Sample {
  const char* name;
  uint32_t index;
  // Commands without a result use the comma operator to yield true after the call.
  std::function<bool(uint32_t index)> call;  // false when the result is not the entry's answer
  FakeGlCall arguments;
};

// The values' types decide how many bytes are packed, so callers spell them out, as in
// GLshort{-2}. Arrays are passed as &kBitmap[0] because a reference parameter would otherwise
// deduce the array type instead of a pointer. Table, index and thread stay zero until the test
// fills them in.
template <typename... A>
FakeGlCall Arguments(const A&... values) {
  return FakeGlPack(0, 0, 0, values...);
}

const GLubyte kBitmap[4] = {0x81, 0x42, 0x24, 0x18};
const GLuint kNames[2] = {3, 9};
GLboolean residences[2];
const GLdouble kPoints[24] = {};
const GLubyte kPixels[16] = {};

const Sample kSamples[] = {
    {"glNewList", 0, [](uint32_t) { return glNewList(7, GL_COMPILE), true; },
     Arguments(GLuint{7}, GLenum{GL_COMPILE})},
    {"glGenLists", 5, [](uint32_t i) { return glGenLists(3) == FakeGlAnswer<GLuint>(0, i); },
     Arguments(GLsizei{3})},
    {"glBitmap", 8,
     [](uint32_t) { return glBitmap(8, 13, 0.5f, -1.25f, 10.0f, 0.0f, kBitmap), true; },
     Arguments(GLsizei{8}, GLsizei{13}, 0.5f, -1.25f, 10.0f, 0.0f, &kBitmap[0])},
    {"glColor4ub", 35, [](uint32_t) { return glColor4ub(1, 2, 254, 255), true; },
     Arguments(GLubyte{1}, GLubyte{2}, GLubyte{254}, GLubyte{255})},
    {"glEdgeFlag", 41, [](uint32_t) { return glEdgeFlag(1), true; }, Arguments(GLboolean{1})},
    {"glEnd", 43, [](uint32_t) { return glEnd(), true; }, Arguments()},
    {"glRasterPos2s", 68, [](uint32_t) { return glRasterPos2s(-2, 32767), true; },
     Arguments(GLshort{-2}, GLshort{32767})},
    {"glRectd", 86, [](uint32_t) { return glRectd(0.1, -0.2, 1e300, -0.0), true; },
     Arguments(0.1, -0.2, 1e300, -0.0)},
    {"glVertex3f", 136, [](uint32_t) { return glVertex3f(1.5f, -2.5f, 3.0e-38f), true; },
     Arguments(1.5f, -2.5f, 3.0e-38f)},
    {"glTexImage2D", 183,
     [](uint32_t) {
       return glTexImage2D(GL_TEXTURE_2D, 3, 4, 256, 128, 1, GL_RGBA, GL_UNSIGNED_BYTE, kPixels),
              true;
     },
     Arguments(GLenum{GL_TEXTURE_2D}, GLint{3}, GLint{4}, GLsizei{256}, GLsizei{128}, GLint{1},
               GLenum{GL_RGBA}, GLenum{GL_UNSIGNED_BYTE}, static_cast<const GLvoid*>(kPixels))},
    {"glRenderMode", 196,
     [](uint32_t i) { return glRenderMode(GL_SELECT) == FakeGlAnswer<GLint>(0, i); },
     Arguments(GLenum{GL_SELECT})},
    {"glClearColor", 206, [](uint32_t) { return glClearColor(0.25f, 0.5f, 0.75f, 1.0f), true; },
     Arguments(0.25f, 0.5f, 0.75f, 1.0f)},
    {"glMap2d", 222,
     [](uint32_t) { return glMap2d(GL_MAP2_VERTEX_3, 0.0, 1.0, 3, 4, -1.0, 2.0, 12, 2, kPoints), true; },
     Arguments(GLenum{GL_MAP2_VERTEX_3}, 0.0, 1.0, GLint{3}, GLint{4}, -1.0, 2.0, GLint{12},
               GLint{2}, &kPoints[0])},
    {"glGetError", 261, [](uint32_t i) { return glGetError() == FakeGlAnswer<GLenum>(0, i); },
     Arguments()},
    {"glGetString", 275,
     [](uint32_t i) { return glGetString(GL_VENDOR) == FakeGlAnswer<const GLubyte*>(0, i); },
     Arguments(GLenum{GL_VENDOR})},
    {"glIsEnabled", 286,
     [](uint32_t i) { return glIsEnabled(GL_DEPTH_TEST) == FakeGlAnswer<GLboolean>(0, i); },
     Arguments(GLenum{GL_DEPTH_TEST})},
    {"glFrustum", 289, [](uint32_t) { return glFrustum(-1.0, 1.0, -0.75, 0.75, 0.5, 4096.0), true; },
     Arguments(-1.0, 1.0, -0.75, 0.75, 0.5, 4096.0)},
    {"glAreTexturesResident", 322,
     [](uint32_t i) {
       return glAreTexturesResident(2, kNames, residences) == FakeGlAnswer<GLboolean>(0, i);
     },
     Arguments(GLsizei{2}, &kNames[0], &residences[0])},
    {"glTexSubImage2D", 333,
     [](uint32_t) {
       return glTexSubImage2D(GL_TEXTURE_2D, 0, 5, 6, 7, 8, GL_RGBA, GL_UNSIGNED_BYTE, kPixels),
              true;
     },
     Arguments(GLenum{GL_TEXTURE_2D}, GLint{0}, GLint{5}, GLint{6}, GLsizei{7}, GLsizei{8},
               GLenum{GL_RGBA}, GLenum{GL_UNSIGNED_BYTE}, static_cast<const GLvoid*>(kPixels))},
    {"glPushClientAttrib", 335, [](uint32_t) { return glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS), true; },
     Arguments(GLbitfield{GL_CLIENT_ALL_ATTRIB_BITS})},
};

TEST_F(GlEntryPointsTest, SampleSignaturesArriveIntactAtTheirPublishedIndex) {
  ASSERT_TRUE(driver->MakeCurrent(Dc(0x51), kFakeContextA));
  for (const Sample& sample : kSamples) {
    EXPECT_TRUE(sample.call(sample.index)) << sample.name << " lost the entry's result";
    // The sample holds only the argument bytes; where the call should land and on which thread is
    // known only now.
    FakeGlCall expected = sample.arguments;
    expected.table = 0;
    expected.index = sample.index;
    expected.thread = GetCurrentThreadId();
    EXPECT_THAT(TakeCalls(), ElementsAre(expected)) << sample.name;
  }
}

TEST_F(GlEntryPointsTest, EachThreadReachesOnlyTheTableItMadeCurrent) {
  ASSERT_TRUE(driver->MakeCurrent(Dc(0x51), kFakeContextA));
  const DWORD me = GetCurrentThreadId();
  DWORD other = 0;
  // The body has finished when RunOnThread returns, so `other` can be read afterwards and the log
  // has a fixed order: the calls on table 1 come before those on table 0.
  driver->RunOnThread([&] {
    other = GetCurrentThreadId();
    // A new thread starts with no current context, whatever other threads hold.
    EXPECT_EQ(platform::CurrentProcTable(), nullptr);
    EXPECT_EQ(glGetError(), 0u);
    // This also empties the log, so the final check starts with the calls made after B became
    // current.
    EXPECT_THAT(TakeCalls(), IsEmpty());

    ASSERT_TRUE(driver->MakeCurrent(Dc(0x52), kFakeContextB));
    EXPECT_EQ(platform::CurrentProcTable(), table(1));
    glVertex2i(4, 5);
    EXPECT_EQ(glGetError(), FakeGlAnswer<GLenum>(1, kGetErrorIndex));
  });
  // The other thread made its context current while this one kept its own.
  EXPECT_EQ(platform::CurrentProcTable(), table(0));
  glVertex2i(6, 7);
  EXPECT_EQ(glGetError(), FakeGlAnswer<GLenum>(0, kGetErrorIndex));

  EXPECT_THAT(TakeCalls(), ElementsAre(FakeGlPack(1, kVertex2iIndex, other, GLint{4}, GLint{5}),
                                       FakeGlPack(1, kGetErrorIndex, other),
                                       FakeGlPack(0, kVertex2iIndex, me, GLint{6}, GLint{7}),
                                       FakeGlPack(0, kGetErrorIndex, me)));
  // The second thread ends with B still current, and no release has been logged for it at this
  // point.
  EXPECT_EQ(TakeEvents(), "set(4096,81);set(8192,82);");
}

TEST_F(GlEntryPointsTest, WithoutACurrentContextCallsReturnZeroAndReachNothing) {
  EXPECT_EQ(platform::CurrentProcTable(), nullptr);
  ExpectEveryCallDropped();

  ASSERT_TRUE(driver->MakeCurrent(Dc(0x51), kFakeContextA));
  // A null device context with context 0 means release: the driver is told to let go of A, and the
  // thread's table, context and device context are all cleared.
  ASSERT_TRUE(driver->MakeCurrent(nullptr, 0));
  EXPECT_EQ(TakeEvents(), "set(4096,81);release(4096);");
  EXPECT_EQ(platform::CurrentProcTable(), nullptr);
  EXPECT_EQ(platform::CurrentContext(), 0u);
  EXPECT_EQ(platform::CurrentDC(), nullptr);
  ExpectEveryCallDropped();

  // Releasing with nothing current asks the driver nothing.
  EXPECT_TRUE(driver->MakeCurrent(nullptr, 0));
  EXPECT_EQ(TakeEvents(), "");
}

TEST_F(GlEntryPointsTest, UnloadingTheDriverDropsTheThreadsTable) {
  ASSERT_TRUE(driver->MakeCurrent(Dc(0x51), kFakeContextA));
  // The entries live in the driver library, so a table left current after unloading would send the
  // next gl call into code that is gone. `log` and `table` came from that library too and are not
  // used after this.
  driver.reset();
  EXPECT_EQ(platform::CurrentProcTable(), nullptr);
  EXPECT_EQ(glGetError(), 0u);
}

TEST_F(GlEntryPointsTest, MakeCurrentReleasesThePreviousContextAndRecordsTheNewOne) {
  ASSERT_TRUE(driver->MakeCurrent(Dc(0x51), kFakeContextA));
  EXPECT_NE(log->callback, nullptr);
  ASSERT_TRUE(driver->MakeCurrent(Dc(0x52), kFakeContextB));
  // The old context is released before the new one is set.
  EXPECT_EQ(TakeEvents(), "set(4096,81);release(4096);set(8192,82);");
  EXPECT_EQ(platform::CurrentProcTable(), table(1));
  EXPECT_EQ(platform::CurrentContext(), kFakeContextB);
  EXPECT_EQ(platform::CurrentDC(), Dc(0x52));

  // A context the driver refuses leaves none current; the driver keeps its own account.
  EXPECT_FALSE(driver->MakeCurrent(Dc(0x53), 0x9999));
  // B is released before the driver is asked about 0x9999 (39321), so after the refusal there is
  // no earlier context to fall back on.
  EXPECT_EQ(TakeEvents(), "release(8192);set(39321,83);");
  EXPECT_EQ(platform::CurrentProcTable(), nullptr);
  EXPECT_EQ(platform::CurrentContext(), 0u);
  ExpectEveryCallDropped();
}

TEST_F(GlEntryPointsTest, DeletingAContextReleasesItHereAndRefusesOneCurrentElsewhere) {
  ASSERT_TRUE(driver->MakeCurrent(Dc(0x51), kFakeContextA));
  EXPECT_TRUE(driver->DeleteContext(kFakeContextA));
  // A context current on the calling thread is released first, because the driver logs the release
  // before the delete.
  EXPECT_EQ(TakeEvents(), "set(4096,81);release(4096);delete(4096);");
  EXPECT_EQ(platform::CurrentProcTable(), nullptr);
  ExpectEveryCallDropped();

  // B stays current on another thread until that thread lets it go.
  std::mutex lock;
  std::condition_variable changed;
  int step = 0;
  // A plain thread is used because this test has to act while the other one still holds B, which
  // needs both running at once. `step` hands control over: 1 means B is current there, 2 tells
  // that thread to release it.
  std::thread other([&] {
    ASSERT_TRUE(driver->MakeCurrent(Dc(0x52), kFakeContextB));
    std::unique_lock<std::mutex> hold(lock);
    step = 1;
    changed.notify_all();
    // The predicate covers spurious wakeups and a step that changed before the wait began.
    changed.wait(hold, [&] { return step == 2; });
    driver->MakeCurrent(nullptr, 0);
  });
  {
    std::unique_lock<std::mutex> hold(lock);
    changed.wait(hold, [&] { return step == 1; });
  }
  EXPECT_FALSE(driver->DeleteContext(kFakeContextB));
  // No delete is logged, so the refusal comes before the driver is asked.
  EXPECT_EQ(TakeEvents(), "set(8192,82);");
  {
    std::lock_guard<std::mutex> hold(lock);
    step = 2;
  }
  changed.notify_all();
  // Joining guarantees that the release is done before the second attempt to delete B.
  other.join();
  EXPECT_TRUE(driver->DeleteContext(kFakeContextB));
  EXPECT_EQ(TakeEvents(), "release(8192);delete(8192);");
}

class BadCountTest : public GlEntryPointsTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(BadCountTest, ATableWithAnotherCountIsRefusedAndItsContextReleased) {
  ASSERT_TRUE(driver->MakeCurrent(Dc(0x51), kFakeContextA));
  // The count is set before the bad context is made current, which is when its table is handed
  // over.
  log->badCount = GetParam();
  EXPECT_FALSE(driver->MakeCurrent(Dc(0x52), kFakeContextBad));
  // The driver accepted the context and only its table was refused, so the context has to be
  // released again or the driver would still count it as current.
  EXPECT_EQ(TakeEvents(), "set(4096,81);release(4096);set(12288,82);release(12288);");
  EXPECT_EQ(platform::CurrentProcTable(), nullptr);
  ExpectEveryCallDropped();
}

// The values include both neighbours of the right count, its negative and the extremes, so a check
// that only compares for less or greater, or ignores the sign, fails on at least one of them.
INSTANTIATE_TEST_SUITE_P(Counts, BadCountTest,
                         ::testing::Values(0, 335, 337, -336, INT32_MIN, INT32_MAX));

TEST_F(GlEntryPointsTest, TheDriverCanReplaceTheCurrentTableThroughTheCallback) {
  ASSERT_TRUE(driver->MakeCurrent(Dc(0x51), kFakeContextA));
  // The driver calls back on the thread whose table is to change; no new make-current is involved.
  log->callback(table(1));
  EXPECT_EQ(platform::CurrentProcTable(), table(1));
  glEnd();
  EXPECT_THAT(TakeCalls(), ElementsAre(FakeGlPack(1, kEndIndex, GetCurrentThreadId())));

  // A table of another count is ignored, and so is any table while nothing is current.
  GLCLTPROCTABLE shortTable = *table(0);
  shortTable.cEntries = 335;
  log->callback(&shortTable);
  EXPECT_EQ(platform::CurrentProcTable(), table(1));
  ASSERT_TRUE(driver->MakeCurrent(nullptr, 0));
  log->callback(table(0));
  EXPECT_EQ(platform::CurrentProcTable(), nullptr);
}

}  // namespace
