// A current RGBA context on the simulated board whose GL commands go through the proc table,
// as an application's would; helpers that read the lists of its namespace, the records of a
// list and the draw events of a sequence of commands.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "context.h"
#include "context_fixture.h"
#include "dispatch_table.h"
#include "list.h"
#include "list_stored.h"
#include "proc_table.h"
#include "support/gl_entry.h"
#include "win32.h"

namespace list_test {

using gl_entry::Gl;

inline GLenum Error() { return Gl<VO_CMD_GetError>()(); }

inline bool SameVertex(const board::VertexSnapshot& a, const board::VertexSnapshot& b) {
  return a.set == b.set && a.s == b.s && a.t == b.t && a.fog == b.fog && a.a == b.a &&
         a.r == b.r && a.g == b.g && a.b == b.b && a.x == b.x && a.y == b.y && a.z == b.z;
}

inline void ExpectSameDraws(const std::vector<board::DrawEvent>& got,
                     const std::vector<board::DrawEvent>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "draw " << i);
    EXPECT_EQ(got[i].kick, want[i].kick);
    EXPECT_EQ(got[i].primitive, want[i].primitive);
    ASSERT_EQ(got[i].vertexCount, want[i].vertexCount);
    for (uint32_t v = 0; v < got[i].vertexCount; ++v) {
      EXPECT_TRUE(SameVertex(got[i].vertices[v], want[i].vertices[v])) << "vertex " << v;
    }
  }
}

class ListWorld : public context_test::ContextTest {
 protected:
  void SetUp() override {
    ContextTest::SetUp();
    if (HasFatalFailure()) return;
    context = Create(context_test::kRgbaFull);
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(MakeCurrent(context, context_test::kRgbaFull));
    // Window coordinates equal to object x and y.
    Gl<VO_CMD_MatrixMode>()(GL_PROJECTION);
    Gl<VO_CMD_Ortho>()(0.0, context_test::kWindowWidth, 0.0, context_test::kWindowHeight, -1.0,
                       1.0);
    Gl<VO_CMD_MatrixMode>()(GL_MODELVIEW);
    ASSERT_EQ(Error(), GLenum{GL_NO_ERROR});
  }
  void TearDown() override {
    if (context != nullptr) Delete(context);
    ContextTest::TearDown();
  }

  // The draw events the commands make, submitted by a glFlush.
  static std::vector<board::DrawEvent> DrawsOf(const std::function<void()>& commands) {
    Gl<VO_CMD_Flush>()();
    const size_t before = core_test::Board().records().draws.size();
    commands();
    Gl<VO_CMD_Flush>()();
    const auto& draws = core_test::Board().records().draws;
    return {draws.begin() + static_cast<std::ptrdiff_t>(before), draws.end()};
  }

  // The x register word the board receives for a point drawn at object x (and y 10.5).
  static uint32_t PointX(float x) {
    const auto draws = DrawsOf([x] {
      Gl<VO_CMD_Begin>()(GL_POINTS);
      Gl<VO_CMD_Vertex2f>()(x, 10.5f);
      Gl<VO_CMD_End>()();
    });
    return draws.size() == 1 ? draws[0].vertices[0].x : 0;
  }

  // The filed list of a name, or null.
  VO_List* Filed(uint32_t name) const {
    VO_List** link = VO_LookupList(context, name);
    return link != nullptr ? *link : nullptr;
  }

  // The words of a list's records, block after block, in the order they run.
  static std::vector<uint32_t> Words(const VO_List* list) {
    std::vector<uint32_t> words;
    for (VO_ListBlock* block = list->firstBlock; block != nullptr; block = block->next) {
      for (uint32_t at = 0; at < block->used; at += 4) {
        uint32_t word;
        std::memcpy(&word, block->Records() + at, 4);
        words.push_back(word);
      }
    }
    return words;
  }

  static uint32_t BlockCount(const VO_List* list) {
    uint32_t count = 0;
    for (const VO_ListBlock* block = list->firstBlock; block != nullptr; block = block->next) ++count;
    return count;
  }

  static uint32_t FloatWord(float value) {
    uint32_t word;
    std::memcpy(&word, &value, 4);
    return word;
  }

  VO_Context* context = nullptr;
};

}  // namespace list_test
