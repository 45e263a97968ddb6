// Array snapshots, the capture and replay that display-list compilation and execution use:
// a replayed snapshot draws the captured elements in capture order with the copies' own
// packing, whatever the application's arrays hold or how they are strided by then; counts
// whose copies cannot be sized and failed allocations give no snapshot and leave nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "dispatch_fixture.h"
#include "geometry/client_arrays.h"
#include "state_block.h"

namespace {

// Interleaved colour and position with two spare floats: a stride of 36 bytes.
struct Element {
  GLfloat r, g, b, a;
  GLfloat x, y, z;
  GLfloat spare[2];
};

// The live array state a list call keeps around a replay.
struct LiveArrays {
  uint32_t enable, flags, lanes;
  VO_ClientArray records[6];
};

LiveArrays Save() {
  const VO_StateBlock& s = vo_liveState;
  return {s.clientArrayEnable, s.clientArrayFlags, s.clientArrayLanes,
          {s.edgeFlagArray, s.texCoordArray, s.colorArray, s.indexArray, s.normalArray,
           s.vertexArray}};
}

void Put(const LiveArrays& a) {
  VO_StateBlock& s = vo_liveState;
  s.clientArrayEnable = a.enable;
  s.clientArrayFlags = a.flags;
  s.clientArrayLanes = a.lanes;
  s.edgeFlagArray = a.records[0];
  s.texCoordArray = a.records[1];
  s.colorArray = a.records[2];
  s.indexArray = a.records[3];
  s.normalArray = a.records[4];
  s.vertexArray = a.records[5];
}

class ArraySnapshotTest : public dispatch_test::CurrentContextWorld {
 protected:
  void SetUp() override {
    CurrentContextWorld::SetUp();
    if (HasFatalFailure()) return;
    for (int i = 0; i < 6; ++i) {
      const float f = static_cast<float>(i);
      elements[i] = {0.1f * f, 0.2f, 1.0f - 0.1f * f, 0.5f, -0.5f + 0.2f * f,
                     (i % 2 == 0 ? -0.5f : 0.5f), 0.1f * f, {99.0f, 99.0f}};
      flags[i] = i % 3 != 1;
    }
    VO_ColorPointer(4, GL_FLOAT, sizeof(Element), &elements[0].r);
    VO_VertexPointer(3, GL_FLOAT, sizeof(Element), &elements[0].x);
    VO_EdgeFlagPointer(0, flags);  // an edge-flag array takes the general loop
    VO_EnableClientState(GL_COLOR_ARRAY);
    VO_EnableClientState(GL_VERTEX_ARRAY);
    VO_EnableClientState(GL_EDGE_FLAG_ARRAY);
    ASSERT_EQ(vo_liveState.errorCode, static_cast<GLenum>(GL_NO_ERROR));
  }

  // The board's draw events since the last call, after a flush.
  std::vector<board::DrawEvent> Take() {
    VO_Flush();
    const auto& draws = core_test::Board().records().draws;
    std::vector<board::DrawEvent> taken(draws.begin() + static_cast<long>(seen), draws.end());
    seen = draws.size();
    for (board::DrawEvent& e : taken) e.submit = 0;
    return taken;
  }

  // Replays as a list call does: installed, drawn, the application's arrays put back.
  void Replay(const VO_ArraySnapshot* snapshot) {
    const LiveArrays kept = Save();
    GLenum mode = 0;
    uint32_t count = 0;
    VO_RestoreArraySnapshot(snapshot, &mode, &count);
    VO_DrawArrays(mode, 0, static_cast<GLsizei>(count));
    Put(kept);
  }

  Element elements[6];
  GLboolean flags[6];
  size_t seen = 0;
};

bool SameDraws(const std::vector<board::DrawEvent>& a, const std::vector<board::DrawEvent>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].kick != b[i].kick || a[i].vertexCount != b[i].vertexCount) return false;
    for (uint32_t v = 0; v < a[i].vertexCount; ++v) {
      const board::VertexSnapshot& p = a[i].vertices[v];
      const board::VertexSnapshot& q = b[i].vertices[v];
      if (p.x != q.x || p.y != q.y || p.z != q.z || p.a != q.a || p.r != q.r || p.g != q.g ||
          p.b != q.b) {
        return false;
      }
    }
  }
  return true;
}

TEST_F(ArraySnapshotTest, AReplayDrawsTheCapturedElementsWhateverTheArraysHoldNow) {
  const GLuint order[] = {4, 0, 2, 5, 1, 3};
  for (GLenum mode : {GLenum(GL_TRIANGLES), GLenum(GL_TRIANGLE_STRIP), GLenum(GL_POINTS)}) {
    SCOPED_TRACE(mode);
    VO_PolygonMode(GL_FRONT_AND_BACK, GL_LINE);  // the edge flags show
    VO_DrawElements(mode, 6, GL_UNSIGNED_INT, order);
    const std::vector<board::DrawEvent> live = Take();
    ASSERT_FALSE(live.empty());

    VO_ArraySnapshot* snapshot = VO_SnapshotArrays(0, 6, mode, order);
    ASSERT_NE(snapshot, nullptr);
    const LiveArrays before = Save();
    std::vector<Element> saved(std::begin(elements), std::end(elements));
    std::memset(elements, 0, sizeof elements);  // the application reuses its arrays
    Replay(snapshot);
    EXPECT_TRUE(SameDraws(Take(), live));
    const LiveArrays after = Save();
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0) << "the arrays are put back";
    // A second call draws the same again.
    Replay(snapshot);
    EXPECT_TRUE(SameDraws(Take(), live));
    VO_FreeArraySnapshot(snapshot);
    std::copy(saved.begin(), saved.end(), elements);
  }
  EXPECT_EQ(vo_liveState.errorCode, static_cast<GLenum>(GL_NO_ERROR));
}

// The copies are float arrays of the live sizes: the flag word lets the specialised loop take
// them when nothing else is enabled.
TEST_F(ArraySnapshotTest, TheCopiesAreTightlyPackedFloatArrays) {
  VO_DisableClientState(GL_EDGE_FLAG_ARRAY);
  const GLshort positions[] = {10, 20, 30, 40, 50, 60};
  VO_VertexPointer(3, GL_SHORT, 6, positions);
  const GLuint order[] = {1, 0};
  VO_ArraySnapshot* snapshot = VO_SnapshotArrays(0, 2, GL_POINTS, order);
  ASSERT_NE(snapshot, nullptr);
  EXPECT_EQ(snapshot->flags, VO_AF_VERTEX | VO_AF_COLOR4);
  EXPECT_EQ(snapshot->vertex.type, static_cast<GLenum>(GL_FLOAT));
  EXPECT_EQ(snapshot->vertex.stride, 0);
  const float* v = static_cast<const float*>(snapshot->vertex.pointer);
  EXPECT_EQ(std::vector<float>(v, v + 6), (std::vector<float>{40, 50, 60, 10, 20, 30}));
  const float* c = static_cast<const float*>(snapshot->color.pointer);
  EXPECT_EQ(c[0], elements[1].r);
  EXPECT_EQ(c[4], elements[0].r);
  VO_FreeArraySnapshot(snapshot);
}

TEST_F(ArraySnapshotTest, ACountOfZeroCapturesNoDataAndDrawsNothing) {
  const uint32_t blocks = platform::heap::LiveBlocks();
  VO_ArraySnapshot* snapshot = VO_SnapshotArrays(0, 0, GL_TRIANGLES, nullptr);
  ASSERT_NE(snapshot, nullptr);
  EXPECT_EQ(snapshot->vertex.pointer, nullptr);
  EXPECT_EQ(platform::heap::LiveBlocks(), blocks + 1);
  Take();
  Replay(snapshot);
  EXPECT_TRUE(Take().empty());
  VO_FreeArraySnapshot(snapshot);
  EXPECT_EQ(platform::heap::LiveBlocks(), blocks);
  EXPECT_EQ(vo_liveState.errorCode, static_cast<GLenum>(GL_NO_ERROR));
}

// A count whose copies would not fit the address space is refused before anything is taken.
TEST_F(ArraySnapshotTest, ACountTooLargeToSizeIsRefusedAsOutOfMemory) {
  const uint32_t blocks = platform::heap::LiveBlocks();
  const GLuint order[] = {0};
  for (uint32_t count : {0x10000000u, 0x40000001u, 0xffffffffu}) {
    vo_liveState.errorCode = GL_NO_ERROR;
    EXPECT_EQ(VO_SnapshotArrays(0, count, GL_POINTS, order), nullptr) << count;
    EXPECT_EQ(vo_liveState.errorCode, static_cast<GLenum>(GL_OUT_OF_MEMORY));
  }
  EXPECT_EQ(platform::heap::LiveBlocks(), blocks);
}

TEST_F(ArraySnapshotTest, AFailedAllocationFreesWhatWasTaken) {
  const GLuint order[] = {0, 1, 2};
  const uint32_t blocks = platform::heap::LiveBlocks();
  for (uint32_t failing = 1; failing <= 5; ++failing) {
    SCOPED_TRACE(failing);
    vo_liveState.errorCode = GL_NO_ERROR;
    platform::heap::FailNthCall(failing);
    VO_ArraySnapshot* snapshot = VO_SnapshotArrays(0, 3, GL_TRIANGLES, order);
    platform::heap::ResetFailures();
    if (failing == 5) {  // the snapshot and its three copies were taken
      ASSERT_NE(snapshot, nullptr);
      VO_FreeArraySnapshot(snapshot);
      continue;
    }
    EXPECT_EQ(snapshot, nullptr);
    EXPECT_EQ(vo_liveState.errorCode, static_cast<GLenum>(GL_OUT_OF_MEMORY));
    EXPECT_EQ(platform::heap::LiveBlocks(), blocks);
  }
}

}  // namespace
