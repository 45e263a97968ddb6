// The vertex-run packer: the records it writes for the spans of a list (the first vertex of
// each slot unpacked, canonical attribute order, repeats and restarts of strips, counted runs,
// spans it must leave alone), and, for a table of lists (every layout in every begin mode,
// strips with repeated vertices, mixed attributes, nested calls, lit and clipped lists), the
// board's draw events of the packed list against the same list left unpacked and against the
// commands made immediately.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "geometry/packed_executors.h"
#include "kernel32.h"
#include "list_fixture.h"
#include "list_opcodes.h"
#include "list_packer.h"

namespace {

// The packed opcode of a family (group, run, repeat, restart) for one layout.
constexpr uint32_t Packed(VO_ListOpcode family, VO_ListPackedLayout layout) {
  // The opcodes of a family follow one another in the order of the layouts, so adding the layout
  // to the family's first opcode gives the opcode.
  return static_cast<uint32_t>(family) + static_cast<uint32_t>(layout);
}

using list_test::Error;
using list_test::ExpectSameDraws;
using list_test::Gl;
using list_test::ListWorld;

// The opcodes of a list's records in the order they run (a counted run is one record).
std::vector<uint32_t> Opcodes(const VO_List* list) {
  std::vector<uint32_t> ops;
  for (VO_ListBlock* block = list->firstBlock; block != nullptr; block = block->next) {
    const uint8_t* p = block->Records();
    while (p < block->UsedEnd()) {
      uint32_t op;
      std::memcpy(&op, p, 4);
      ops.push_back(op);
      uint32_t bytes = vo_listSizeTable[op](p + 4);
      // The size table gives the argument bytes of one group. A counted run repeats the group
      // count times, with the count stored at the layout's countAt word.
      if (op >= VO_OP_RUN_V3F && op < VO_OP_SKIP) {
        uint32_t count;
        std::memcpy(&count, p + 4 + 4 * vo_packedLayouts[op - VO_OP_RUN_V3F].countAt, 4);
        // bytes + 4 is a whole group with its opcode word; the last 4 go off because the step
        // below adds them again. Six plain vertices give 6 * 16 - 4 = 92, and p moves 96.
        bytes = count * (bytes + 4) - 4;
      }
      p += 4 + bytes;
    }
  }
  return ops;
}

// Packed opcodes fill the range from VO_OP_V3F up to VO_OP_SKIP, which itself is not one of them.
bool IsPacked(uint32_t op) { return op >= VO_OP_V3F && op < VO_OP_SKIP; }

// The word after the opcode of the first record with that opcode.
uint32_t FirstArgumentOf(const VO_List* list, uint32_t opcode, uint32_t word) {
  // Words are counted from the record's start, so word 0 is the opcode itself and word 1 the first
  // argument. The walk steps by the size table, which counts a run as one group: the record sought
  // must come no later than the first run of the list.
  for (VO_ListBlock* block = list->firstBlock; block != nullptr; block = block->next) {
    const uint8_t* p = block->Records();
    while (p < block->UsedEnd()) {
      uint32_t op;
      std::memcpy(&op, p, 4);
      if (op == opcode) {
        uint32_t value;
        std::memcpy(&value, p + 4 * word, 4);
        return value;
      }
      p += 4 + vo_listSizeTable[op](p + 4);
    }
  }
  return 0xFFFFFFFF;
}

// Vertex i of a pattern around (cx, cy), and its attributes.
void Position(int i, float cx, float cy) {
  // 37 has no common factor with 60, nor 23 with 50, so neighbouring vertices differ in x and y
  // and no strip gets a repeated vertex by accident. Vertex 1 around (20, 20) lies at (57, 43,
  // 0.25).
  Gl<VO_CMD_Vertex3f>()(cx + static_cast<float>((i * 37) % 60), cy + static_cast<float>((i * 23) % 50),
                        0.25f * static_cast<float>(i % 3));
}
void ColorOf(int i) {
  // The cycles of 5, 3 and 2 make a colour come back only after 30 vertices, so a colour put on
  // the wrong vertex nearby changes the draw.
  Gl<VO_CMD_Color4f>()(static_cast<float>(i % 5) / 5.0f, static_cast<float>(i % 3) / 3.0f, 0.5f,
                       1.0f - static_cast<float>(i % 2) / 4.0f);
}
void NormalOf(int i) {
  Gl<VO_CMD_Normal3f>()(static_cast<float>(i % 4) / 4.0f, 0.5f, 1.0f - static_cast<float>(i % 3) / 6.0f);
}
void TexCoordOf(int i) {
  Gl<VO_CMD_TexCoord2f>()(static_cast<float>(i) / 8.0f, 1.0f - static_cast<float>(i % 4) / 4.0f);
}

// The attributes of layout k for vertex i, texture coordinate first and normal last: the
// packer puts them into its own order.
void LayoutAttributes(uint32_t layout, int i) {
  const VO_PackedLayout& l = vo_packedLayouts[layout];
  if (l.texCoord) TexCoordOf(i);
  if (l.color) ColorOf(i);
  if (l.normal) NormalOf(i);
}

void LayoutPrimitive(uint32_t layout, GLenum mode, int n) {
  Gl<VO_CMD_Begin>()(mode);
  for (int i = 0; i < n; ++i) {
    LayoutAttributes(layout, i);
    Position(i, 20.0f, 20.0f);
  }
  Gl<VO_CMD_End>()();
}

// ---- Records ---------------------------------------------------------------------------------

class PackerRecordsTest : public ListWorld {
 protected:
  // The commands are only recorded, so even spans without a glBegin or glEnd leave no error.
  // Compiling the same name again replaces the list, after which an earlier result must not be
  // used.
  const VO_List* Compile(GLuint name, const std::function<void()>& commands) {
    Gl<VO_CMD_NewList>()(name, GL_COMPILE);
    commands();
    Gl<VO_CMD_EndList>()();
    EXPECT_EQ(Error(), GLenum{GL_NO_ERROR});
    return Filed(name);
  }
};

TEST_F(PackerRecordsTest, NineTrianglesVerticesPackFromTheFourthAndJoinIntoOneRun) {
  const VO_List* list = Compile(1, [] {
    Gl<VO_CMD_Begin>()(GL_TRIANGLES);
    for (int i = 0; i < 9; ++i) {
      NormalOf(i);
      ColorOf(i);
      Position(i, 10.0f, 10.0f);
    }
    Gl<VO_CMD_End>()();
  });
  // Three slots take one unpacked vertex each, nine records in all; the other six vertices have
  // the same layout and make a single run.
  const std::vector<uint32_t> want = {
      VO_OP_PROCESS_TEXTURE_STATE, VO_OP_BEGIN,
      VO_OP_NORMAL3FV, VO_OP_COLOR4FV, VO_OP_VERTEX3FV,
      VO_OP_NORMAL3FV, VO_OP_COLOR4FV, VO_OP_VERTEX3FV,
      VO_OP_NORMAL3FV, VO_OP_COLOR4FV, VO_OP_VERTEX3FV,
      Packed(VO_OP_RUN_V3F, VO_LAYOUT_N3F_C4F_V3F), VO_OP_END};
  EXPECT_EQ(Opcodes(list), want);
  // The count stands in the colour record's opcode word of the first group.
  EXPECT_EQ(FirstArgumentOf(list, Packed(VO_OP_RUN_V3F, VO_LAYOUT_N3F_C4F_V3F), 4), 6u);
}

TEST_F(PackerRecordsTest, AttributesComeIntoTheOrderNormalColourTexCoord) {
  const VO_List* list = Compile(1, [] {
    Gl<VO_CMD_Begin>()(GL_TRIANGLES);
    for (int i = 0; i < 4; ++i) {
      TexCoordOf(i);
      NormalOf(i);
      Position(i, 10.0f, 10.0f);
    }
    Gl<VO_CMD_End>()();
  });
  const std::vector<uint32_t> ops = Opcodes(list);
  // Two opening records and three records for each of the first three vertices make 11, so index
  // 11 is the packed fourth vertex and 12 the glEnd.
  ASSERT_EQ(ops.size(), 13u);
  EXPECT_EQ(ops[11], Packed(VO_OP_V3F, VO_LAYOUT_N3F_T2F_V3F));
  // The group holds the normal first, then the texture coordinate record, then the vertex.
  const uint32_t normal = FirstArgumentOf(list, Packed(VO_OP_V3F, VO_LAYOUT_N3F_T2F_V3F), 1);
  // Vertex 3 is the packed one and its normal's x is (3 % 4) / 4. Word 4 then still holds the
  // texture coordinate record's own opcode, because a single group stores no count.
  EXPECT_EQ(normal, ListWorld::FloatWord(3.0f / 4.0f));
  EXPECT_EQ(FirstArgumentOf(list, Packed(VO_OP_V3F, VO_LAYOUT_N3F_T2F_V3F), 4), uint32_t{VO_OP_TEX_COORD2FV});
}

TEST_F(PackerRecordsTest, HistoriesWithoutALayoutStayUnpacked) {
  const VO_List* list = Compile(1, [] {
    Gl<VO_CMD_Begin>()(GL_TRIANGLES);
    for (int i = 0; i < 3; ++i) Position(i, 10.0f, 10.0f);
    ColorOf(1);
    ColorOf(2);  // two colours before one vertex
    Position(3, 10.0f, 10.0f);
    Gl<VO_CMD_TexCoord3f>()(0.5f, 0.5f, 1.0f);  // not a packed record: every slot is unknown
    for (int i = 4; i < 11; ++i) Position(i, 10.0f, 10.0f);
    Gl<VO_CMD_End>()();
  });
  std::vector<uint32_t> ops = Opcodes(list);
  const std::vector<uint32_t> want = {
      VO_OP_PROCESS_TEXTURE_STATE, VO_OP_BEGIN, VO_OP_VERTEX3FV, VO_OP_VERTEX3FV,
      VO_OP_VERTEX3FV, VO_OP_COLOR4FV, VO_OP_COLOR4FV, VO_OP_VERTEX3FV, VO_OP_TEX_COORD3FV,
      // After the other record each of the three slots takes one unpacked vertex; the four
      // vertices after them are one run.
      VO_OP_VERTEX3FV, VO_OP_VERTEX3FV, VO_OP_VERTEX3FV, VO_OP_RUN_V3F, VO_OP_END};
  EXPECT_EQ(ops, want);
}

TEST_F(PackerRecordsTest, ThreeEqualGroupsStayGroupsAndFourBecomeARun) {
  // The first three vertices stay unpacked, which leaves three groups for n = 6 and four for n =
  // 7, on either side of the smallest run.
  for (int n : {6, 7}) {
    SCOPED_TRACE(n);
    const VO_List* list = Compile(1, [n] {
      Gl<VO_CMD_Begin>()(GL_TRIANGLES);
      for (int i = 0; i < n; ++i) {
        ColorOf(i);
        Position(i, 10.0f, 10.0f);
      }
      Gl<VO_CMD_End>()();
    });
    std::vector<uint32_t> ops = Opcodes(list);
    const uint32_t group = Packed(VO_OP_V3F, VO_LAYOUT_C4F_V3F);
    if (n == 6) {
      EXPECT_EQ(std::count(ops.begin(), ops.end(), group), 3);
    } else {
      EXPECT_EQ(std::count(ops.begin(), ops.end(), group), 0);
      EXPECT_EQ(FirstArgumentOf(list, Packed(VO_OP_RUN_V3F, VO_LAYOUT_C4F_V3F), 5), 4u);
    }
  }
}

TEST_F(PackerRecordsTest, ARepeatedStripVertexIsARepeatAndTheNextARestart) {
  const float xs[] = {10, 40, 10, 40, 40, 10, 40};
  const float ys[] = {10, 10, 40, 40, 40, 70, 70};
  const VO_List* list = Compile(1, [&] {
    Gl<VO_CMD_Begin>()(GL_TRIANGLE_STRIP);
    for (int i = 0; i < 7; ++i) {
      // Vertex 4 gets the colour of vertex 3 as well as its position (40, 40), so the two are
      // equal in everything the layout holds.
      ColorOf(i == 4 ? 3 : i);
      Gl<VO_CMD_Vertex3f>()(xs[i], ys[i], 0.0f);
    }
    Gl<VO_CMD_End>()();
  });
  std::vector<uint32_t> ops = Opcodes(list);
  const uint32_t k = VO_LAYOUT_C4F_V3F;
  ASSERT_GE(ops.size(), 4u);
  // The records before the tail are the unpacked vertices 0 to 2 and the group of vertex 3, so the
  // tail stands for vertices 4, 5 and 6 and the glEnd.
  const std::vector<uint32_t> tail(ops.end() - 4, ops.end());
  EXPECT_EQ(tail, (std::vector<uint32_t>{VO_OP_REPEAT_V3F + k, VO_OP_RESTART_V3F + k,
                                         VO_OP_V3F + k, VO_OP_END}));
}

TEST_F(PackerRecordsTest, ARepeatBeforeAnUnpackedVertexBecomesTheRestart) {
  const VO_List* list = Compile(1, [] {
    Gl<VO_CMD_Begin>()(GL_TRIANGLE_STRIP);
    for (int i = 0; i < 6; ++i) Position(i, 10.0f, 10.0f);
    // This second vertex 5 would be a repeat and the vertex after it the restart, but an unpacked
    // record cannot carry that, so the restart stands in the repeat's own place.
    Position(5, 10.0f, 10.0f);
    ColorOf(1);
    ColorOf(2);  // leaves the next vertex unpacked
    Position(6, 10.0f, 10.0f);
    Gl<VO_CMD_End>()();
  });
  std::vector<uint32_t> ops = Opcodes(list);
  const std::vector<uint32_t> tail(ops.end() - 5, ops.end());
  EXPECT_EQ(tail, (std::vector<uint32_t>{VO_OP_RESTART_V3F, VO_OP_COLOR4FV, VO_OP_COLOR4FV,
                                         VO_OP_VERTEX3FV, VO_OP_END}));
}

TEST_F(PackerRecordsTest, SpansThatDoNotOpenAndCloseInTheListStayUnpacked) {
  const VO_List* list = Compile(1, [] {
    // The first span has no glBegin and the second no glEnd in this list, so the primitive, or
    // where it closes, is unknown while compiling and the eight vertices of each are left as
    // recorded.
    for (int i = 0; i < 8; ++i) Position(i, 10.0f, 10.0f);
    Gl<VO_CMD_End>()();
    Gl<VO_CMD_Begin>()(GL_POINTS);
    for (int i = 0; i < 8; ++i) Position(i, 10.0f, 10.0f);
  });
  for (uint32_t op : Opcodes(list)) EXPECT_FALSE(IsPacked(op)) << op;
}

TEST_F(PackerRecordsTest, ALongSpanPacksOnlyItsFirstVerticesAndKeepsEveryRecordInItsBlock) {
  // At 16 bytes a vertex, a block takes 251 of them before the headroom runs short, so the span
  // fills some 42 blocks and also passes the packer's vertex limit.
  constexpr int kVertices = 10500;
  const VO_List* list = Compile(1, [] {
    Gl<VO_CMD_Begin>()(GL_POINTS);
    for (int i = 0; i < kVertices; ++i) Position(i, 10.0f, 10.0f);
    Gl<VO_CMD_End>()();
  });
  // Walk: vertex i is packed (within a run or alone) or not.
  int seen = 0;
  int packed = 0;
  int packedAfterLimit = 0;
  int packedAfterBoundary = 0;
  for (VO_ListBlock* block = list->firstBlock; block != nullptr; block = block->next) {
    bool first = true;
    const uint8_t* p = block->Records();
    while (p < block->UsedEnd()) {
      uint32_t op;
      std::memcpy(&op, p, 4);
      uint32_t bytes = vo_listSizeTable[op](p + 4);
      int vertices = op == VO_OP_VERTEX3FV || op == VO_OP_V3F ? 1 : 0;
      if (op == VO_OP_RUN_V3F) {
        uint32_t count;
        std::memcpy(&count, p + 4 + 4 * vo_packedLayouts[0].countAt, 4);
        bytes = count * (bytes + 4) - 4;
        vertices = static_cast<int>(count);
      }
      if (vertices > 0 && seen >= static_cast<int>(VO_PACKER_MAX_VERTICES) && IsPacked(op)) {
        ++packedAfterLimit;
      }
      // first holds until a vertex has been met in the block. The first block is exempt, as no
      // boundary lies before it.
      if (vertices > 0 && first && block != list->firstBlock && IsPacked(op)) {
        ++packedAfterBoundary;
      }
      if (IsPacked(op)) packed += vertices;
      if (vertices > 0) first = false;
      seen += vertices;
      p += 4 + bytes;
    }
  }
  EXPECT_EQ(seen, kVertices);
  EXPECT_EQ(packedAfterLimit, 0);
  EXPECT_EQ(packedAfterBoundary, 0);  // the first vertex after each block boundary
  // Without a lower bound the test would also pass with a packer that packs nothing.
  EXPECT_GT(packed, 9000);
}

// ---- Packed, unpacked and immediate draw the same --------------------------------------------

struct ListCase {
  // A null setup means that the common starting state is enough. commands is called three times,
  // once immediately and once for each of two lists, so it must do the same each time.
  std::string name;
  std::function<void()> setup;     // made immediately before each of the three runs
  std::function<void()> commands;  // the list's commands
  bool repeats = false;            // a strip with repeated vertices: compare the real triangles
};

void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

constexpr GLuint kInner = 60;  // a list the cases call inside their spans: a colour and a vertex

// Lighting makes the normals matter: without it a normal packed wrongly would not show in the
// drawn vertices.
void Lit() {
  Gl<VO_CMD_Enable>()(GL_LIGHTING);
  Gl<VO_CMD_Enable>()(GL_LIGHT0);
  const GLfloat diffuse[] = {0.8f, 0.6f, 0.4f, 1.0f};
  Gl<VO_CMD_Lightfv>()(GL_LIGHT0, GL_DIFFUSE, diffuse);
}

std::vector<ListCase> Cases() {
  std::vector<ListCase> cases;
  const GLenum modes[] = {GL_POINTS, GL_LINES, GL_LINE_STRIP, GL_LINE_LOOP, GL_TRIANGLES,
                          GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN, GL_QUADS, GL_QUAD_STRIP, GL_POLYGON};
  for (uint32_t layout = 0; layout < VO_PACKED_LAYOUTS; ++layout) {
    // Thirteen is no multiple of 2, 3 or 4, so the separate lines, triangles and quads end with an
    // incomplete primitive. The array is captured by value because the lambda outlives this
    // function.
    cases.push_back({"Layout" + std::to_string(layout), nullptr, [layout, modes] {
                       for (GLenum mode : modes) LayoutPrimitive(layout, mode, 13);
                     }});
  }
  for (uint32_t layout : {0u, 2u, 5u, 7u}) {
    cases.push_back({"StripRepeats" + std::to_string(layout), nullptr,
                     [layout] {
                       // The order holds a single repeat (3), a vertex given three times (7) and a
                       // repeat just before glEnd (12). Attributes and position both follow i, so
                       // equal indices give equal vertices.
                       const int order[] = {0, 1, 2, 3, 3, 4, 5, 6, 7, 7, 7, 8, 9, 10, 11, 12, 12};
                       Gl<VO_CMD_Begin>()(GL_TRIANGLE_STRIP);
                       for (int i : order) {
                         LayoutAttributes(layout, i);
                         Position(i, 30.0f, 30.0f);
                       }
                       Gl<VO_CMD_End>()();
                     },
                     true});
  }
  cases.push_back({"StripRepeatBeforeUnpacked", nullptr,
                   [] {
                     Gl<VO_CMD_Begin>()(GL_TRIANGLE_STRIP);
                     for (int i = 0; i < 7; ++i) Position(i, 30.0f, 30.0f);
                     Position(6, 30.0f, 30.0f);
                     ColorOf(1);
                     ColorOf(2);
                     for (int i = 7; i < 12; ++i) Position(i, 30.0f, 30.0f);
                     Gl<VO_CMD_End>()();
                   },
                   true});
  cases.push_back({"MixedAttributes", nullptr, [] {
                     for (GLenum mode : {GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_QUADS, GL_TRIANGLE_FAN}) {
                       Gl<VO_CMD_Begin>()(mode);
                       // The unequal cycles vary the mix: vertex 3 gets two colours, vertices 4
                       // and 15 a three-part texture coordinate and vertices 5 and 18 an edge
                       // flag, so groups of several layouts alternate with records that no layout
                       // covers.
                       for (int i = 0; i < 24; ++i) {
                         if (i % 3 == 0) ColorOf(i);
                         if (i % 4 == 1) NormalOf(i);
                         if (i % 5 == 2) TexCoordOf(i);
                         if (i % 7 == 3) ColorOf(i + 1);
                         if (i % 11 == 4) Gl<VO_CMD_TexCoord3f>()(0.25f, 0.5f, 2.0f);
                         if (i % 13 == 5) Gl<VO_CMD_EdgeFlag>()(i % 2 == 0 ? GL_TRUE : GL_FALSE);
                         Position(i, 40.0f, 20.0f);
                       }
                       Gl<VO_CMD_End>()();
                       ColorOf(9);  // between spans
                     }
                   }});
  cases.push_back({"NestedCallInsideSpans", nullptr, [] {
                     for (GLenum mode : {GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_QUAD_STRIP, GL_LINES}) {
                       Gl<VO_CMD_Begin>()(mode);
                       for (int i = 0; i < 20; ++i) {
                         ColorOf(i);
                         Position(i, 30.0f, 50.0f);
                         // The called list runs after vertices 2, 8 and 14 and adds a vertex of
                         // its own each time, so 23 vertices reach the primitive and the later
                         // ones stand in other slots than the outer list alone suggests.
                         if (i % 6 == 2) Gl<VO_CMD_CallList>()(kInner);
                       }
                       Gl<VO_CMD_End>()();
                     }
                   }});
  cases.push_back({"NestedCallBetweenSpans", nullptr, [] {
                     for (int k = 0; k < 3; ++k) {
                       LayoutPrimitive(VO_LAYOUT_C4F_V3F, GL_TRIANGLES, 9);
                       Gl<VO_CMD_Begin>()(GL_POINTS);
                       Gl<VO_CMD_CallList>()(kInner);
                       Gl<VO_CMD_End>()();
                     }
                   }});
  cases.push_back({"Lit", Lit, [] {
                     for (uint32_t layout : {1u, 4u, 5u, 7u, 0u}) {
                       for (GLenum mode : {GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_QUADS}) {
                         LayoutPrimitive(layout, mode, 12);
                       }
                     }
                   }});
  cases.push_back({"LitTwoSidedWithColorMaterial",
                   [] {
                     Lit();
                     Gl<VO_CMD_LightModeli>()(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
                     Gl<VO_CMD_ColorMaterial>()(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
                     Gl<VO_CMD_Enable>()(GL_COLOR_MATERIAL);
                   },
                   [] {
                     for (uint32_t layout : {2u, 4u, 6u, 7u}) {
                       for (GLenum mode : {GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN, GL_POLYGON}) {
                         LayoutPrimitive(layout, mode, 10);
                       }
                     }
                   }});
  cases.push_back({"MaterialInsideLitSpans",
                   [] {
                     Lit();
                     const GLfloat diffuse[] = {0.8f, 0.8f, 0.8f, 1.0f};  // what the runs change
                     Gl<VO_CMD_Materialfv>()(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
                   },
                   [] {
                     for (GLenum mode : {GL_TRIANGLES, GL_TRIANGLE_STRIP}) {
                       Gl<VO_CMD_Begin>()(mode);
                       for (int i = 0; i < 21; ++i) {
                         NormalOf(i);
                         // The material changes between the normal and the position of vertices 3,
                         // 8, 13 and 18, so a record that no layout holds stands in the middle of
                         // what would be a group.
                         if (i % 5 == 3) {
                           const GLfloat diffuse[] = {0.1f * static_cast<float>(i % 7), 0.5f, 0.2f, 1.0f};
                           Gl<VO_CMD_Materialfv>()(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
                         }
                         Position(i, 20.0f, 30.0f);
                       }
                       Gl<VO_CMD_End>()();
                     }
                   }});
  // Evaluated vertices inside a span take slots of the ring the packer does not see.
  cases.push_back({"EvaluatorsInsideSpans",
                   [] {
                     const GLfloat points[] = {10.0f, 10.0f, 0.0f, 90.0f, 40.0f, 0.5f, 40.0f, 90.0f, 0.0f};
                     const GLfloat colors[] = {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f};
                     Gl<VO_CMD_Map1f>()(GL_MAP1_VERTEX_3, 0.0f, 1.0f, 3, 3, points);
                     Gl<VO_CMD_Map1f>()(GL_MAP1_COLOR_4, 0.0f, 1.0f, 4, 2, colors);
                     Gl<VO_CMD_Enable>()(GL_MAP1_VERTEX_3);
                     Gl<VO_CMD_Enable>()(GL_MAP1_COLOR_4);
                   },
                   [] {
                     for (GLenum mode : {GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_QUADS, GL_LINES}) {
                       Gl<VO_CMD_Begin>()(mode);
                       for (int i = 0; i < 26; ++i) {
                         ColorOf(i);
                         Position(i, 30.0f, 30.0f);
                         // An evaluated vertex follows vertices 4, 11, 18 and 25, which makes 30
                         // in the primitive. GL does not let an evaluated colour replace the
                         // current one.
                         if (i % 7 == 4) Gl<VO_CMD_EvalCoord1f>()(static_cast<float>(i) / 26.0f);
                       }
                       Gl<VO_CMD_End>()();
                     }
                   }});
  // Records over several blocks: the first vertex after each boundary stays unpacked.
  cases.push_back({"SpansAcrossBlocks", nullptr, [] {
                     // A vertex with all three attributes takes 16 + 20 + 12 + 16 = 64 bytes
                     // before packing, so the strip alone needs 25,600 bytes and spreads over
                     // several blocks.
                     LayoutPrimitive(VO_LAYOUT_N3F_C4F_T2F_V3F, GL_TRIANGLE_STRIP, 400);
                     LayoutPrimitive(VO_LAYOUT_C4F_V3F, GL_TRIANGLES, 600);
                   }});
  cases.push_back({"ClippedAtTheWindowEdges", nullptr, [] {
                     for (GLenum mode : {GL_TRIANGLE_STRIP, GL_TRIANGLES, GL_LINE_LOOP}) {
                       Gl<VO_CMD_Begin>()(mode);
                       // x runs from -40 to 182 and y from -30 to 70, so primitives cross the left
                       // and bottom edges; the z of 1.5 on every fourth vertex lies outside the
                       // projection's depth range of -1 to 1.
                       for (int i = 0; i < 18; ++i) {
                         ColorOf(i);
                         Gl<VO_CMD_Vertex3f>()(-40.0f + 37.0f * static_cast<float>(i % 7),
                                               -30.0f + 25.0f * static_cast<float>(i % 5),
                                               i % 4 == 0 ? 1.5f : 0.0f);
                       }
                       Gl<VO_CMD_End>()();
                     }
                   }});
  return cases;
}

class PackedListTest : public ListWorld, public ::testing::WithParamInterface<ListCase> {
 protected:
  void SetUp() override {
    ListWorld::SetUp();
    if (HasFatalFailure()) return;
    // GL ignores a call of a name without a list, so the nested cases would lose their vertices
    // without an error if this one were not compiled first.
    Gl<VO_CMD_NewList>()(kInner, GL_COMPILE);
    Gl<VO_CMD_Color4f>()(1.0f, 1.0f, 0.0f, 1.0f);
    Gl<VO_CMD_Vertex3f>()(90.0f, 20.0f, 0.0f);
    Gl<VO_CMD_EndList>()();
    ASSERT_EQ(Error(), GLenum{GL_NO_ERROR});
  }

  // The same starting state for each run.
  static void Reset() {
    // A run leaves its last colour, normal and texture coordinate current, and vertices that set
    // none of them would take those up in the next run.
    Gl<VO_CMD_Color4f>()(1.0f, 1.0f, 1.0f, 1.0f);
    Gl<VO_CMD_Normal3f>()(0.0f, 0.0f, 1.0f);
    Gl<VO_CMD_TexCoord2f>()(0.0f, 0.0f);
    if (GetParam().setup) GetParam().setup();
  }

  void CompileList(GLuint name) {
    Gl<VO_CMD_NewList>()(name, GL_COMPILE);
    GetParam().commands();
    Gl<VO_CMD_EndList>()();
  }

  static std::vector<board::DrawEvent> Run(const std::function<void()>& commands) {
    return DrawsOf([&] {
      Reset();
      commands();
    });
  }
};

// The triangles of a strip, without the ones of no area, each as its set of corners.
std::vector<std::vector<uint32_t>> RealTriangles(const std::vector<board::DrawEvent>& draws) {
  // The packed form of a strip may submit its triangles differently or leave out those without
  // area, so both sides are brought to one form: corners sorted within a triangle, then the
  // triangles sorted.
  std::vector<std::vector<uint32_t>> triangles;
  for (const board::DrawEvent& e : draws) {
    std::vector<uint32_t> corners;
    bool degenerate = false;
    for (uint32_t i = 0; i < e.vertexCount; ++i) {
      const auto& v = e.vertices[i];
      for (uint32_t j = 0; j < i; ++j) {
        degenerate |= e.vertices[j].x == v.x && e.vertices[j].y == v.y && e.vertices[j].z == v.z;
      }
      for (uint32_t w : {v.x, v.y, v.z, v.r, v.g, v.b, v.a, v.s, v.t}) corners.push_back(w);
    }
    if (degenerate) continue;
    // Sorting whole corners takes the starting corner and the winding out of the comparison, so a
    // difference in either is not reported.
    std::vector<std::vector<uint32_t>> split;
    for (size_t i = 0; i < corners.size(); i += 9) split.emplace_back(corners.begin() + i, corners.begin() + i + 9);
    std::sort(split.begin(), split.end());
    std::vector<uint32_t> flat;
    for (const auto& c : split) flat.insert(flat.end(), c.begin(), c.end());
    triangles.push_back(flat);
  }
  // The order of the triangles does not count, but their number does, since equal ones are kept.
  std::sort(triangles.begin(), triangles.end());
  return triangles;
}

TEST_P(PackedListTest, PackedUnpackedAndImmediateDrawTheSame) {
  const auto immediate = Run(GetParam().commands);
  ASSERT_FALSE(immediate.empty());

  CompileList(1);
  ASSERT_EQ(Error(), GLenum{GL_NO_ERROR});
  // Without the packer's working arrays the list stays as compiled.
  platform::heap::FailAbove(4 * VO_PACKER_MAX_VERTICES);
  // Only requests above the limit fail: the list's own blocks are still obtained, and the list is
  // filed unpacked with an out-of-memory error.
  CompileList(2);
  platform::heap::ResetFailures();
  EXPECT_EQ(Error(), GLenum{GL_OUT_OF_MEMORY});
  ASSERT_EQ(Error(), GLenum{GL_NO_ERROR});

  const std::vector<uint32_t> packedOps = Opcodes(Filed(1));
  const std::vector<uint32_t> unpackedOps = Opcodes(Filed(2));
  // Each list must really be of its kind, or two lists of equal records would be compared and
  // prove nothing.
  EXPECT_TRUE(std::any_of(packedOps.begin(), packedOps.end(), IsPacked));
  EXPECT_FALSE(std::any_of(unpackedOps.begin(), unpackedOps.end(), IsPacked));

  const auto packed = Run([] { Gl<VO_CMD_CallList>()(1); });
  const auto unpacked = Run([] { Gl<VO_CMD_CallList>()(2); });
  EXPECT_EQ(Error(), GLenum{GL_NO_ERROR});
  // The unpacked list has to match the immediate commands event for event in each case. The packed
  // list is then measured against the unpacked one, which ties all three together.
  ExpectSameDraws(unpacked, immediate);
  if (GetParam().repeats) {
    EXPECT_EQ(RealTriangles(packed), RealTriangles(unpacked));
  } else {
    ExpectSameDraws(packed, unpacked);
  }
}

INSTANTIATE_TEST_SUITE_P(Lists, PackedListTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
