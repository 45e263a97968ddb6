// Contexts on the simulated board driven through the proc table for the attribute stack: GL
// calls by command, one drawn triangle with the register image and the draw event it left,
// and a table of one representative change per attribute group with the state it shows in the
// context record and its live block.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <vector>

#include "context.h"
#include "context_fixture.h"
#include "current_context.h"
#include "device.h"
#include "enable.h"
#include "state_block.h"
#include "support/gl_entry.h"

namespace attrib_test {

using gl_entry::Gl;

// State as words, compared whole.
using Words = std::vector<uint32_t>;

template <typename T>
void Append(Words& words, const T& value) {
  uint32_t chunk[(sizeof(T) + 3) / 4] = {};
  std::memcpy(chunk, &value, sizeof(T));
  words.insert(words.end(), std::begin(chunk), std::end(chunk));
}

template <typename... T>
Words WordsOf(const T&... values) {
  Words words;
  (Append(words, values), ...);
  return words;
}

// One group: the mask bit, a change through GL commands (on the current context), and the
// state the group covers read from a context and its live block.
struct GroupCase {
  const char* name;
  GLbitfield mask;
  void (*change)();
  Words (*read)(const VO_Context& context, const VO_StateBlock& state);
};

inline void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.name; }

extern const std::vector<GroupCase> kGroupCases;

class AttribWorld : public context_test::ContextTest {
 protected:
  void SetUp() override {
    ContextTest::SetUp();
    context = Current(context_test::kRgbaFull);
  }
  void TearDown() override {
    for (VO_Context* made : contexts) Delete(made);
    ContextTest::TearDown();
  }
  VO_Context* Current(int format) {
    VO_Context* made = Create(format);
    EXPECT_NE(made, nullptr);
    if (made == nullptr) return nullptr;
    contexts.push_back(made);
    EXPECT_TRUE(MakeCurrent(made, format));
    return made;
  }
  static void Triangle() {
    Gl<VO_CMD_Begin>()(GL_TRIANGLES);
    Gl<VO_CMD_Vertex3f>()(-0.5f, -0.5f, 0.0f);
    Gl<VO_CMD_Vertex3f>()(0.5f, -0.4f, 0.5f);
    Gl<VO_CMD_Vertex3f>()(0.0f, 0.6f, -0.5f);
    Gl<VO_CMD_End>()();
    Gl<VO_CMD_Flush>()();
  }
  // What one triangle drawn now reaches the board with: the chip's words of the register image
  // after it and the vertex words of its draw event (none when it drew nothing).
  struct Drawn {
    std::vector<uint32_t> image;
    std::vector<uint32_t> vertices;
    bool operator==(const Drawn&) const = default;
  };
  Drawn Draw() const {
    const size_t before = core_test::Board().records().draws.size();
    Triangle();
    Drawn drawn;
    const VO_RegisterImage& image = *vo_currentContext->device->registers->image;
    for (uint32_t offset = VO_RI_CLIP_RIGHT; offset < VO_SI_IMAGE_END; offset += 4) {
      drawn.image.push_back(image.at(offset));
    }
    const auto& draws = core_test::Board().records().draws;
    for (size_t i = before; i < draws.size(); ++i) {
      drawn.vertices.push_back(draws[i].kick);
      for (const board::VertexSnapshot& v : draws[i].vertices) {
        for (uint32_t word : {v.s, v.t, v.lod, v.fog, v.a, v.r, v.g, v.b, v.x, v.y, v.z}) {
          drawn.vertices.push_back(word);
        }
      }
    }
    return drawn;
  }
  // The state of a case on the current context, with its enable record brought up to date.
  static Words ReadCurrent(const GroupCase& c) {
    VO_RefreshEnableRecord(vo_currentContext);
    return c.read(*vo_currentContext, vo_liveState);
  }
  static uint32_t LevelBit() { return vo_liveState.attribChangeMask[VO_ATTRIB_LEVEL_WORD]; }
  static GLenum TakeError() {
    const GLenum error = vo_liveState.errorCode;
    vo_liveState.errorCode = GL_NO_ERROR;
    return error;
  }

  std::vector<VO_Context*> contexts;
  VO_Context* context = nullptr;
};

}  // namespace attrib_test
