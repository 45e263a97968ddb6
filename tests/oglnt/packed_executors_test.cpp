// The packed vertex-run executors against the unpacked stream: records built from the layout
// table draw, for every layout, exactly what the Normal3fv, Color4fv, TexCoord2fv and
// Vertex3fv routines draw; counted runs draw their groups and return the bytes to skip; a
// repeated strip vertex is dropped on the fast path with the joining triangle cancelled, and
// drawn on the batch path.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "dispatch_fixture.h"
#include "geometry/current_attributes.h"
#include "geometry/packed_executors.h"
#include "geometry/vertex_entry.h"
#include "geometry/vertex_hooks.h"
#include "state_block.h"

namespace {

struct V {
  float n[3], c[4], t[2], p[3];
};

constexpr uint32_t kInnerOp = 0xA5A5A5A5;  // a retained opcode word: skipped

// One group of a layout, without its opcode word.
std::vector<uint32_t> Group(uint32_t layout, const V& v) {
  const VO_PackedLayout& l = vo_packedLayouts[layout];
  std::vector<uint32_t> g(l.words, kInnerOp);
  auto put = [&g](uint32_t at, const float* f, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) g[at + i] = std::bit_cast<uint32_t>(f[i]);
  };
  if (l.normal) put(l.normalAt, v.n, 3);
  if (l.color) put(l.colorAt, v.c, 4);
  if (l.texCoord) put(l.texCoordAt, v.t, 2);
  put(l.vertexAt, v.p, 3);
  return g;
}

// The records of a list: an opcode word, then what its executor reads.
struct Records {
  std::vector<uint32_t> words;
  void Add(uint32_t op, const std::vector<uint32_t>& args) {
    words.push_back(op);
    words.insert(words.end(), args.begin(), args.end());
  }
  // A counted run: the groups, each followed by the next group's opcode word, the count in the
  // first group's first inner opcode word.
  void AddRun(uint32_t layout, const std::vector<V>& vertices) {
    const VO_PackedLayout& l = vo_packedLayouts[layout];
    words.push_back(VO_OP_RUN_V3F + layout);
    const size_t first = words.size();
    for (size_t k = 0; k < vertices.size(); ++k) {
      if (k > 0) words.push_back(kInnerOp);
      const std::vector<uint32_t> g = Group(layout, vertices[k]);
      words.insert(words.end(), g.begin(), g.end());
    }
    // A vertex alone keeps its count in the word after its group: the next group's opcode.
    if (first + l.countAt == words.size()) words.push_back(kInnerOp);
    words[first + l.countAt] = static_cast<uint32_t>(vertices.size());
  }
};

// Runs the records as the list executor does; returns what each executor returned.
std::vector<uint32_t> Execute(const Records& r, size_t end) {
  std::vector<uint32_t> returned;
  size_t i = 0;
  while (i < end) {
    const uint32_t op = r.words[i];
    const uint32_t bytes = vo_packedExecutors[op - VO_OP_V3F](&r.words[i + 1]);
    returned.push_back(bytes);
    i += 1 + bytes / 4;
  }
  EXPECT_EQ(i, end) << "the loop lands on the next record";
  return returned;
}

std::vector<V> Strip(int count, float x0 = -0.8f) {
  std::vector<V> strip;
  for (int i = 0; i < count; ++i) {
    const float f = static_cast<float>(i);
    strip.push_back({{0.0f, 0.6f, 0.8f},
                     {0.1f * f, 1.0f - 0.1f * f, 0.5f, 0.25f + 0.05f * f},
                     {0.1f * f, 0.2f},
                     {x0 + 0.2f * f, i % 2 == 0 ? -0.3f : 0.3f, 0.05f * f}});
  }
  return strip;
}

using Event = std::vector<std::array<uint32_t, 7>>;

class PackedExecutorsTest : public dispatch_test::CurrentContextWorld {
 protected:
  static void Begin(GLenum mode) {
    VO_SlotRoutine<VO_SLOT_Begin>(vo_currentContext->execDispatch)(mode);
  }
  static void End() { VO_SlotRoutine<VO_SLOT_End>(vo_currentContext->execDispatch)(); }

  // The unpacked stream of the layout's attributes.
  static void Unpacked(uint32_t layout, const std::vector<V>& vertices) {
    const VO_PackedLayout& l = vo_packedLayouts[layout];
    for (const V& v : vertices) {
      if (l.normal) VO_FastNormal3fv(v.n);
      if (l.color) VO_FastColor4fv(v.c);
      if (l.texCoord) VO_FastTexCoord2fv(v.t);
      VO_FastVertex3fv(v.p);
    }
  }

  std::vector<Event> Take() {
    VO_Flush();
    const auto& draws = core_test::Board().records().draws;
    std::vector<Event> taken;
    for (size_t i = seen; i < draws.size(); ++i) {
      Event e;
      for (uint32_t k = 0; k < draws[i].vertexCount; ++k) {
        const board::VertexSnapshot& s = draws[i].vertices[k];
        e.push_back({s.x, s.y, s.z, s.a, s.r, s.g, s.b});
      }
      taken.push_back(e);
    }
    seen = draws.size();
    return taken;
  }

  size_t seen = 0;
};

class LayoutTest : public PackedExecutorsTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(LayoutTest, PlainGroupsDrawAsTheUnpackedStream) {
  const uint32_t layout = GetParam();
  const std::vector<V> strip = Strip(6);
  Begin(GL_TRIANGLE_STRIP);
  Unpacked(layout, strip);
  End();
  const std::vector<Event> unpacked = Take();
  ASSERT_EQ(unpacked.size(), 4u);
  const std::array<float, 4> color = {vo_liveState.currentColor[0], vo_liveState.currentColor[1],
                                      vo_liveState.currentColor[2], vo_liveState.currentColor[3]};

  Records r;
  for (const V& v : strip) r.Add(VO_OP_V3F + layout, Group(layout, v));
  Begin(GL_TRIANGLE_STRIP);
  const std::vector<uint32_t> returned = Execute(r, r.words.size());
  End();
  EXPECT_EQ(Take(), unpacked);
  EXPECT_EQ(returned, std::vector<uint32_t>(6, 4u * vo_packedLayouts[layout].words));
  EXPECT_EQ(vo_liveState.currentColor[1], color[1]);
  EXPECT_EQ(vo_liveState.currentColor[0], color[0]);
}

TEST_P(LayoutTest, ACountedRunDrawsItsGroupsAndReturnsTheBytesToSkip) {
  const uint32_t layout = GetParam();
  const uint32_t group = 4u * (vo_packedLayouts[layout].words + 1u);
  for (int count : {1, 4, 7}) {
    SCOPED_TRACE(count);
    const std::vector<V> strip = Strip(count);
    Begin(GL_TRIANGLE_STRIP);
    Unpacked(layout, strip);
    End();
    const std::vector<Event> unpacked = Take();

    Records r;
    r.AddRun(layout, strip);
    // The run ends before its last group's opcode word, which starts the next record.
    const size_t end = 1 + count * (vo_packedLayouts[layout].words + 1u) - 1;
    Begin(GL_TRIANGLE_STRIP);
    const std::vector<uint32_t> returned = Execute(r, end);
    End();
    EXPECT_EQ(Take(), unpacked);
    ASSERT_EQ(returned.size(), 1u);
    EXPECT_EQ(returned[0], count * group - 4);
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, LayoutTest, ::testing::Range(0u, VO_PACKED_LAYOUTS),
                         [](const auto& info) { return "Layout" + std::to_string(info.param); });

TEST_F(PackedExecutorsTest, TheLayoutTableGivesThePackedSizes) {
  const uint32_t plain[] = {12, 28, 32, 24, 48, 40, 44, 60};
  const uint32_t inRun[] = {16, 32, 36, 28, 52, 44, 48, 64};
  const uint32_t countAt[] = {3, 3, 4, 2, 3, 3, 4, 3};
  for (uint32_t l = 0; l < VO_PACKED_LAYOUTS; ++l) {
    EXPECT_EQ(4u * vo_packedLayouts[l].words, plain[l]);
    EXPECT_EQ(4u * vo_packedLayouts[l].words + 4u, inRun[l]);
    EXPECT_EQ(vo_packedLayouts[l].countAt, countAt[l]);
  }
  const uint32_t skip[] = {0};
  EXPECT_EQ(VO_ExecuteSkip(skip), 0u);
  const uint32_t skip40[] = {40};
  EXPECT_EQ(vo_packedExecutors[VO_OP_SKIP - VO_OP_V3F](skip40), 40u);
}

// A strip A B C D D E F as compiled: the repeated D is retagged as a repeat and E as a restart.
Records RepeatedStrip(uint32_t layout, const std::vector<V>& s) {
  Records r;
  for (int i = 0; i < 4; ++i) r.Add(VO_OP_V3F + layout, Group(layout, s[i]));
  r.Add(VO_OP_REPEAT_V3F + layout, Group(layout, s[3]));
  r.Add(VO_OP_RESTART_V3F + layout, Group(layout, s[4]));
  r.Add(VO_OP_V3F + layout, Group(layout, s[5]));
  return r;
}

std::vector<Event> Sorted(std::vector<Event> events) {
  for (Event& e : events) std::sort(e.begin(), e.end());
  std::sort(events.begin(), events.end());
  return events;
}

bool Degenerate(const Event& e) {
  for (size_t i = 0; i < e.size(); ++i) {
    for (size_t j = i + 1; j < e.size(); ++j) {
      if (e[i][0] == e[j][0] && e[i][1] == e[j][1] && e[i][2] == e[j][2]) return true;
    }
  }
  return false;
}

TEST_F(PackedExecutorsTest, OnTheFastPathARepeatedStripVertexDrawsOnlyTheStripsTriangles) {
  for (uint32_t layout : {0u, 2u, 7u}) {
    SCOPED_TRACE(layout);
    std::vector<V> s = Strip(6);
    s[4].c[0] = s[3].c[0];  // the repeat carries D's attributes
    std::vector<V> compiled = {s[0], s[1], s[2], s[3], s[3], s[4], s[5]};
    Begin(GL_TRIANGLE_STRIP);
    Unpacked(layout, compiled);
    End();
    std::vector<Event> want;
    for (const Event& e : Take()) {
      if (!Degenerate(e)) want.push_back(e);
    }
    ASSERT_EQ(want.size(), 3u);

    ASSERT_EQ(vo_liveState.stateFlags & VO_SF_EVERY_VERTEX, 0u);
    const Records r = RepeatedStrip(layout, s);
    Begin(GL_TRIANGLE_STRIP);
    Execute(r, r.words.size());
    End();
    EXPECT_EQ(Sorted(Take()), Sorted(want));
    EXPECT_NE(vo_liveState.rasterFlags & VO_RF_BATCH_FLUSH, 0u);
  }
}

double Area(const Event& e) {
  if (e.size() != 3) return 0.0;
  auto x = [&](int i) { return static_cast<double>(std::bit_cast<float>(e[i][0])); };
  auto y = [&](int i) { return static_cast<double>(std::bit_cast<float>(e[i][1])); };
  return (x(1) - x(0)) * (y(2) - y(0)) - (x(2) - x(0)) * (y(1) - y(0));
}

// The vertex after the repeat leaves the window: the batch path takes it, so its restart
// cancels no kick (the last one written belongs to B C D), and the batch path draws the
// clipped D E F with the vertex after it.
TEST_F(PackedExecutorsTest, ARestartVertexThatLeavesTheWindowCancelsNothing) {
  std::vector<V> s = Strip(6);
  s[4].p[0] = 3.0f;  // E lies right of the view volume
  s[5].p[0] = 0.6f;
  std::vector<V> compiled = {s[0], s[1], s[2], s[3], s[3], s[4], s[5]};
  Begin(GL_TRIANGLE_STRIP);
  Unpacked(0, compiled);
  End();
  std::vector<Event> want;
  for (const Event& e : Take()) {
    if (std::abs(Area(e)) > 1e-3) want.push_back(e);
  }
  const Records r = RepeatedStrip(0, s);
  Begin(GL_TRIANGLE_STRIP);
  Execute(r, r.words.size());
  End();
  std::vector<Event> got;
  for (const Event& e : Take()) {
    if (std::abs(Area(e)) > 1e-3) got.push_back(e);
  }
  // A B C and B C D as before the repeat, then D E F clipped, maybe cut into other triangles.
  ASSERT_GE(got.size(), 3u);
  ASSERT_GE(want.size(), 3u);
  EXPECT_EQ(Sorted({got[0], got[1]}), Sorted({want[0], want[1]}));
  double gotArea = 0.0, wantArea = 0.0;
  for (size_t i = 2; i < got.size(); ++i) gotArea += std::abs(Area(got[i]));
  for (size_t i = 2; i < want.size(); ++i) wantArea += std::abs(Area(want[i]));
  EXPECT_NEAR(gotArea, wantArea, 1e-2);
}

// With facing every vertex reaches the hook: the repeat is drawn and the restart cancels no
// kick, so the outlines are those of the unpacked strip (its first triangle starts on the face
// the last strip left, so the edges may come in another order).
TEST_F(PackedExecutorsTest, WithEveryVertexToTheHookTheRepeatIsDrawn) {
  const VO_DispatchTable* gl = vo_currentContext->execDispatch;
  VO_SlotRoutine<VO_SLOT_Enable>(gl)(GL_CULL_FACE);
  VO_SlotRoutine<VO_SLOT_CullFace>(gl)(GL_FRONT);  // the strip's triangles face back
  const std::vector<V> s = Strip(6);
  std::vector<V> compiled = {s[0], s[1], s[2], s[3], s[3], s[4], s[5]};
  VO_SlotRoutine<VO_SLOT_PolygonMode>(gl)(GL_FRONT_AND_BACK, GL_LINE);
  Begin(GL_TRIANGLE_STRIP);
  Unpacked(0, compiled);
  End();
  const std::vector<Event> unpacked = Take();
  ASSERT_NE(vo_liveState.stateFlags & VO_SF_EVERY_VERTEX, 0u);
  const Records r = RepeatedStrip(0, s);
  Begin(GL_TRIANGLE_STRIP);
  Execute(r, r.words.size());
  End();
  EXPECT_EQ(Sorted(Take()), Sorted(unpacked));
}

// A vertex run of a line strip under perspective goes to the snapped emitter whole.
TEST_F(PackedExecutorsTest, AVertexRunOfALineStripTakesTheSnappedEmitter) {
  const VO_DispatchTable* gl = vo_currentContext->execDispatch;
  VO_SlotRoutine<VO_SLOT_MatrixMode>(gl)(GL_PROJECTION);
  VO_SlotRoutine<VO_SLOT_Frustum>(gl)(-1, 1, -1, 1, 1, 10);
  VO_SlotRoutine<VO_SLOT_MatrixMode>(gl)(GL_MODELVIEW);
  std::vector<V> run = Strip(9);
  for (V& v : run) v.p[2] = -2.0f - v.p[2];
  Begin(GL_LINE_STRIP);
  Unpacked(0, run);
  End();
  const std::vector<Event> unpacked = Take();
  ASSERT_FALSE(unpacked.empty());
  Begin(GL_LINE_STRIP);
  ASSERT_EQ(vo_liveState.vertexHook, VO_XformEmitSnapped);
  Records r;
  r.AddRun(0, run);
  const std::vector<uint32_t> returned = Execute(r, r.words.size());
  End();
  EXPECT_EQ(Take(), unpacked);
  EXPECT_EQ(returned, std::vector<uint32_t>{9 * 16 - 4});
}

}  // namespace
