// The attribute protocol of the vertex records: attributes set for one vertex reach the slots
// written later by the inline stale copy or by the latch, attributes carry over from one
// primitive to the next, and the latch copies exactly the stale components it is asked for.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "geometry/attribute_latch.h"
#include "geometry/primitive_rings.h"
#include "support/primitive_world.h"

namespace {

using primitive_test::FloatOf;
using primitive_test::PrimitiveWorld;

class AttributeTest : public PrimitiveWorld {
 protected:
  // The green word each register set held when the primitive was kicked, by set.
  std::vector<float> GreenBySet(const board::DrawEvent& event) {
    std::vector<float> green(3, -1.0f);
    for (uint32_t v = 0; v < event.vertexCount; ++v) {
      green[event.vertices[v].set] = FloatOf(event.vertices[v].g);
    }
    return green;
  }
};

// A vertex after glBegin with no attribute command since the last glEnd takes every attribute
// of the previous primitive's last vertex.
TEST_F(AttributeTest, ANewPrimitiveInheritsTheLastVertexsAttributes) {
  Begin(GL_TRIANGLES);
  const float reds[] = {0.25f, 0.5f, 0.75f};
  for (int i = 0; i < 3; ++i) {
    Color(reds[i], 0, 0);
    VO_FastVertex2f(10.0f * (i + 1), 10);
  }
  VO_End();
  Begin(GL_POINTS);
  VO_FastVertex2f(50, 50);
  VO_End();
  VO_Flush();
  ASSERT_EQ(Draws().size(), 2u);
  EXPECT_EQ(FloatOf(Draws()[1].vertices[0].r), 0.75f * 256);
}

// A colour set between two vertices reaches only the vertices from then on; a slot written
// later receives it by the stale copy.
TEST_F(AttributeTest, AColourSetMidStripReachesTheLaterSlotsOnly) {
  Begin(GL_TRIANGLE_STRIP);
  VO_FastVertex2f(10, 10);
  VO_FastVertex2f(20, 10);
  Color(1, 0, 0);
  VO_FastVertex2f(10, 20);  // set 2
  VO_FastVertex2f(20, 20);  // set 0, which held white
  VO_FastVertex2f(30, 20);  // set 1
  VO_End();
  VO_Flush();
  ASSERT_EQ(Draws().size(), 3u);
  const std::vector<float> kWhite = {256, 256, 0};        // sets 0 and 1 white, 2 red
  const std::vector<float> kStaleCopied = {0, 256, 0};   // set 0 took red by the stale copy
  const std::vector<float> kAllRed = {0, 0, 0};
  EXPECT_EQ(GreenBySet(Draws()[0]), kWhite);
  EXPECT_EQ(GreenBySet(Draws()[1]), kStaleCopied);
  EXPECT_EQ(GreenBySet(Draws()[2]), kAllRed);
}

// An attribute given between glEnd and glBegin lands in the record that collects them and is
// stale in every other slot from glBegin on.
TEST_F(AttributeTest, AColourBetweenPrimitivesReachesEverySlotOfTheNext) {
  Draw(GL_TRIANGLES, {{10, 10}, {20, 10}, {20, 20}});
  Color(0, 0, 1);
  Draw(GL_LINES, {{10, 30}, {20, 30}});
  VO_Flush();
  ASSERT_EQ(Draws().size(), 2u);
  for (uint32_t v = 0; v < 2; ++v) {
    EXPECT_EQ(FloatOf(Draws()[1].vertices[v].b), 256.0f);
    EXPECT_EQ(FloatOf(Draws()[1].vertices[v].r), 0.0f);
  }
}

// A rare attribute (here the edge flag) takes the latch, which copies only it.
TEST_F(AttributeTest, ARareAttributeBetweenVerticesTakesTheLatch) {
  Begin(GL_TRIANGLES);
  vo_liveState.currentVertex->edgeFlag = 0;
  vo_liveState.attribSetMask |= VO_ATTRIB_EDGEFLAG;
  VO_FastVertex2f(10, 10);
  // Slot 1 still holds its default flag and a colour of its own, which is not stale.
  vo_liveState.vertexSlots[1].chip.color[1] = 7.0f;
  VO_FastVertex2f(20, 10);
  EXPECT_EQ(vo_liveState.vertexSlots[1].edgeFlag, 0u);
  EXPECT_EQ(vo_liveState.vertexSlots[1].chip.color[1], 7.0f);
  VO_End();
}

TEST_F(AttributeTest, AfterALineLoopItsFirstVertexIsStillInSlotTwo) {
  Draw(GL_LINE_LOOP, {{10, 10}, {20, 10}, {20, 20}, {10, 20}}, VO_EndLineLoopSmooth);
  EXPECT_EQ(vo_liveState.vertexSlots[2].object[0], 10.0f);
  EXPECT_EQ(vo_liveState.vertexSlots[2].object[1], 10.0f);
}

// ---- The latch on its own --------------------------------------------------------------------

// The latch copies into slot 1 from slot 0 (the previous vertex).
class LatchTest : public PrimitiveWorld {
 protected:
  void SetUp() override {
    PrimitiveWorld::SetUp();
    VO_StateBlock& s = vo_liveState;
    s.currentDescriptor = &s.ringNodes[VO_NODE_T1];
    s.currentDescriptor->previousVertex = &p;
    p = s.vertexSlots[0];
    for (int i = 0; i < 4; ++i) {
      p.chip.color[i] = 10.0f + i;
      p.texCoord[i] = 20.0f + i;
      for (VO_MaterialBlock* m : {&p.front, &p.back}) {
        const float base = m == &p.front ? 100.0f : 200.0f;
        m->ambient[i] = base + i;
        m->diffuse[i] = base + 10 + i;
        m->specular[i] = base + 20 + i;
        m->emission[i] = base + 30 + i;
      }
    }
    p.normal[0] = 9.0f;
    p.edgeFlag = 0;
    p.front.shininess = 5.0f;
    p.front.specularThreshold = 0.5f;
    p.back.shininess = 6.0f;
    p.back.specularThreshold = 0.6f;
    p.front.colorIndexes[0] = 3.0f;
    p.back.colorIndexes[2] = 4.0f;
    v = &s.vertexSlots[1];
    s.currentVertex = v;
    before = *v;
  }
  // The lanes of slot 1 only.
  static uint32_t Lane1(uint32_t bits) { return bits & 0xFF00u; }

  VO_Vertex p{};
  VO_Vertex* v = nullptr;
  VO_Vertex before{};
};

struct LatchCase {
  const char* name;
  uint32_t attribStale;
  uint32_t materialStale;
  std::function<void(const VO_Vertex& p, const VO_Vertex& before, VO_Vertex& expected)> expect;
};

void CopyRgb(const float* from, float* to) { std::copy_n(from + 1, 3, to + 1); }
void CopyArgb(const float* from, float* to) { std::copy_n(from, 4, to); }

const LatchCase kLatchCases[] = {
    {"Normal", VO_ATTRIB_NORMAL, 0,
     [](auto& p, auto&, auto& e) { std::copy_n(p.normal, 3, e.normal); }},
    {"IndexTakesAlphaAndRedOnly", VO_ATTRIB_INDEX, 0,
     [](auto& p, auto&, auto& e) { std::copy_n(p.chip.color, 2, e.chip.color); }},
    {"EdgeFlag", VO_ATTRIB_EDGEFLAG, 0, [](auto& p, auto&, auto& e) { e.edgeFlag = p.edgeFlag; }},
    {"FrontShininess", VO_ATTRIB_FRONT_SHININESS, 0,
     [](auto& p, auto&, auto& e) {
       e.front.shininess = p.front.shininess;
       e.front.specularThreshold = p.front.specularThreshold;
     }},
    {"BackShininess", VO_ATTRIB_BACK_SHININESS, 0,
     [](auto& p, auto&, auto& e) {
       e.back.shininess = p.back.shininess;
       e.back.specularThreshold = p.back.specularThreshold;
     }},
    {"TexCoord", VO_ATTRIB_TEXCOORD, 0,
     [](auto& p, auto&, auto& e) { std::copy_n(p.texCoord, 4, e.texCoord); }},
    {"Color", VO_ATTRIB_COLOR, 0,
     [](auto& p, auto&, auto& e) { std::copy_n(p.chip.color, 4, e.chip.color); }},
    // Colour material on ambient and diffuse of both faces copies whole blocks.
    {"AmbientAndDiffuseOfBothFacesAreWholeBlocks", VO_ATTRIB_MATERIAL,
     VO_MATERIAL_FRONT_AMBIENT | VO_MATERIAL_FRONT_DIFFUSE | VO_MATERIAL_BACK_AMBIENT |
         VO_MATERIAL_BACK_DIFFUSE,
     [](auto& p, auto&, auto& e) {
       CopyArgb(p.front.ambient, e.front.ambient);
       CopyArgb(p.front.diffuse, e.front.diffuse);
       CopyArgb(p.back.ambient, e.back.ambient);
       CopyArgb(p.back.diffuse, e.back.diffuse);
     }},
    {"FrontAmbientAloneKeepsItsAlpha", VO_ATTRIB_MATERIAL, VO_MATERIAL_FRONT_AMBIENT,
     [](auto& p, auto&, auto& e) { CopyRgb(p.front.ambient, e.front.ambient); }},
    {"AmbientAndDiffuseOfOneFace", VO_ATTRIB_MATERIAL,
     VO_MATERIAL_BACK_AMBIENT | VO_MATERIAL_BACK_DIFFUSE,
     [](auto& p, auto&, auto& e) {
       CopyRgb(p.back.ambient, e.back.ambient);
       CopyArgb(p.back.diffuse, e.back.diffuse);
     }},
    {"SpecularAndEmission", VO_ATTRIB_MATERIAL,
     VO_MATERIAL_FRONT_SPECULAR | VO_MATERIAL_BACK_EMISSION,
     [](auto& p, auto&, auto& e) {
       CopyRgb(p.front.specular, e.front.specular);
       CopyArgb(p.back.emission, e.back.emission);
       std::copy_n(p.back.colorIndexes, 3, e.back.colorIndexes);
     }},
};

void PrintTo(const LatchCase& c, std::ostream* os) { *os << c.name; }

class LatchCaseTest : public LatchTest, public ::testing::WithParamInterface<LatchCase> {};

TEST_P(LatchCaseTest, TheLatchCopiesExactlyTheStaleComponents) {
  const LatchCase& c = GetParam();
  // Stale in slot 1 and in other lanes; only slot 1's lane counts.
  vo_liveState.attribStaleMask = c.attribStale;
  vo_liveState.materialStaleMask = c.materialStale;
  VO_LatchCurrentAttribs();
  VO_Vertex expected = before;
  c.expect(p, before, expected);
  EXPECT_EQ(std::memcmp(&expected, v, sizeof expected), 0);
}

INSTANTIATE_TEST_SUITE_P(Components, LatchCaseTest, ::testing::ValuesIn(kLatchCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LatchTest, NothingStaleInTheRecordsLaneIsCopied) {
  vo_liveState.attribStaleMask = ~Lane1(~0u);
  vo_liveState.materialStaleMask = ~Lane1(~0u);
  VO_LatchCurrentAttribs();
  EXPECT_EQ(std::memcmp(&before, v, sizeof before), 0);
}

// An attribute set since the last vertex is current in this record, stale or not.
TEST_F(LatchTest, AnAttributeSetSinceTheLastVertexIsNeverOverwritten) {
  vo_liveState.attribStaleMask = VO_ATTRIB_TEXCOORD | VO_ATTRIB_EDGEFLAG;
  vo_liveState.attribSetMask = VO_ATTRIB_TEXCOORD;
  vo_liveState.materialStaleMask = VO_MATERIAL_FRONT_DIFFUSE;
  vo_liveState.materialSetMask = VO_MATERIAL_FRONT_DIFFUSE;
  VO_LatchCurrentAttribs();
  VO_Vertex expected = before;
  expected.edgeFlag = p.edgeFlag;
  EXPECT_EQ(std::memcmp(&expected, v, sizeof expected), 0);
}

// The latch changes no mask: the vertex hook does that.
TEST_F(LatchTest, TheLatchLeavesTheMasksAlone) {
  vo_liveState.attribStaleMask = VO_ATTRIB_NORMAL;
  vo_liveState.attribSetMask = VO_ATTRIB_COLOR;
  VO_LatchCurrentAttribs();
  EXPECT_EQ(vo_liveState.attribStaleMask, VO_ATTRIB_NORMAL);
  EXPECT_EQ(vo_liveState.attribSetMask, VO_ATTRIB_COLOR);
}

}  // namespace
