// The attribute latch: material components one by one and in the whole-block case of colour
// material on both faces, the rarer attributes, nothing set since the last vertex overwritten,
// and the once-per-draw latch of an array draw into all four slot records.
#include <gtest/gtest.h>

#include <cstring>

#include "geometry/attribute_latch.h"
#include "support/primitive_world.h"

namespace {

// Gives each vertex slot record its own range of numbers, runs the latch, and tells from the
// numbers which words came from the previous vertex. The fixture makes slot 2 the previous vertex
// and slot 0 the one being filled; a test then sets the stale and set masks in vo_liveState and
// calls VO_LatchCurrentAttribs or VO_LatchArrayAttribs. Copied reports the words that now match
// slot 2, and ExpectMasks checks that the latch left the masks alone. A mask has a byte-wide lane
// per slot: kLane0 picks slot 0's, kLane2 slot 2's.
constexpr uint32_t kLane0 = 0x000000FF;
constexpr uint32_t kLane2 = 0x00FF0000;

// Every latched word of a record, distinct per record and per word.
void Fill(VO_Vertex& v, float base) {
  // Words are numbered upward from base: 11 for normal, texture and colour, then 21 per material
  // block, 53 in all. Base 1000 gives 1000 to 1052, so records whose bases lie 1000 apart share no
  // value.
  float next = base;
  const auto fill = [&next](float* words, int count) {
    for (int i = 0; i < count; ++i) words[i] = next++;
  };
  fill(v.normal, 3);
  fill(v.texCoord, 4);
  fill(v.chip.color, 4);
  for (VO_MaterialBlock* m : {&v.front, &v.back}) {
    fill(m->ambient, 4);
    fill(m->specular, 4);
    fill(m->emission, 4);
    fill(m->diffuse, 4);
    fill(&m->shininess, 1);
    fill(&m->specularThreshold, 1);
    fill(m->colorIndexes, 3);
  }
  v.edgeFlag = static_cast<uint32_t>(base);
}

// A word of the record, given by where it lies in the source record.
struct Word {
  const char* name;
  float* (*at)(VO_Vertex&);
};

// The stringized member path is the name the expectations use. The lambda captures nothing, so it
// converts to the plain function pointer in Word.
#define VO_WORD(expr) {#expr, [](VO_Vertex& v) { return &v.expr; }}
// A sample of the record, not all of it. Copied reports names in this order and the vectors are
// compared element by element, so an expected list must follow the table's order. Index 0 of a
// colour is its alpha.
const Word kWords[] = {
    VO_WORD(normal[0]),         VO_WORD(texCoord[3]),        VO_WORD(chip.color[0]),
    VO_WORD(chip.color[1]),     VO_WORD(chip.color[2]),      VO_WORD(front.ambient[0]),
    VO_WORD(front.ambient[1]),  VO_WORD(front.diffuse[0]),   VO_WORD(front.diffuse[3]),
    VO_WORD(front.specular[0]), VO_WORD(front.specular[2]),  VO_WORD(front.emission[0]),
    VO_WORD(front.emission[1]), VO_WORD(front.colorIndexes[2]), VO_WORD(front.shininess),
    VO_WORD(back.ambient[0]),   VO_WORD(back.ambient[3]),    VO_WORD(back.diffuse[0]),
    VO_WORD(back.specular[1]),  VO_WORD(back.emission[0]),   VO_WORD(back.emission[2]),
    VO_WORD(back.colorIndexes[0]), VO_WORD(back.specularThreshold),
};
#undef VO_WORD

class AttributeLatchTest : public primitive_test::PrimitiveWorld {
 protected:
  void SetUp() override {
    PrimitiveWorld::SetUp();
    if (HasFatalFailure()) return;
    VO_StateBlock& s = vo_liveState;
    for (uint32_t i = 0; i < VO_VERTEX_SLOTS; ++i) Fill(s.vertexSlots[i], 1000.0f * (i + 1));
    // Slot 0 receives the vertex; slot 2 holds the last one.
    s.currentVertex = &s.vertexSlots[0];
    s.idleSlotDescriptor.previousVertex = &s.vertexSlots[2];
    s.currentDescriptor = &s.idleSlotDescriptor;
    s.attribSetMask = s.attribStaleMask = s.materialSetMask = s.materialStaleMask = 0;
  }

  // The words of slot `slot` that now hold the previous vertex's value.
  static std::vector<std::string> Copied(uint32_t slot) {
    // A sampled word must match slot 2, and is then reported, or still hold what Fill gave this
    // slot; a third value fails the test. In slot 0, normal[0] is 3000 after a copy and 1000 if
    // left alone. Slot 2 compared with itself would report the whole table, so callers pass 0, 1
    // or 3.
    VO_StateBlock& s = vo_liveState;
    VO_Vertex fresh{};
    Fill(fresh, 1000.0f * (slot + 1));
    std::vector<std::string> copied;
    for (const Word& w : kWords) {
      if (*w.at(s.vertexSlots[slot]) == *w.at(s.vertexSlots[2])) copied.push_back(w.name);
      else EXPECT_EQ(*w.at(s.vertexSlots[slot]), *w.at(fresh)) << w.name;
    }
    return copied;
  }
  static void ExpectMasks(uint32_t set, uint32_t stale, uint32_t materialSet,
                          uint32_t materialStale) {
    const VO_StateBlock& s = vo_liveState;
    EXPECT_EQ(s.attribSetMask, set);
    EXPECT_EQ(s.attribStaleMask, stale);
    EXPECT_EQ(s.materialSetMask, materialSet);
    EXPECT_EQ(s.materialStaleMask, materialStale);
  }
};

using Names = std::vector<std::string>;

struct LatchCase {
  const char* name;
  uint32_t attribStale, materialStale;
  Names copied;
};

TEST_F(AttributeLatchTest, CopiesWhatIsStaleInTheRecordsLane) {
  // Alpha sets the ambient rows apart: ambient[0] is expected when ambient and diffuse of both
  // faces are stale together, but not when the front face is stale alone. Diffuse brings its alpha
  // along in both cases.
  const LatchCase cases[] = {
      {"colour index: A and R only", VO_ATTRIB_INDEX, 0, {"chip.color[0]", "chip.color[1]"}},
      {"normal and texture coordinates", VO_ATTRIB_NORMAL | VO_ATTRIB_TEXCOORD, 0,
       {"normal[0]", "texCoord[3]"}},
      {"shininess of both faces", VO_ATTRIB_FRONT_SHININESS | VO_ATTRIB_BACK_SHININESS, 0,
       {"front.shininess", "back.specularThreshold"}},
      {"ambient and diffuse of both faces: whole blocks", VO_ATTRIB_MATERIAL,
       VO_MATERIAL_FRONT_AMBIENT | VO_MATERIAL_FRONT_DIFFUSE | VO_MATERIAL_BACK_AMBIENT |
           VO_MATERIAL_BACK_DIFFUSE,
       {"front.ambient[0]", "front.ambient[1]", "front.diffuse[0]", "front.diffuse[3]",
        "back.ambient[0]", "back.ambient[3]", "back.diffuse[0]"}},
      {"front ambient alone: R, G, B", VO_ATTRIB_MATERIAL, VO_MATERIAL_FRONT_AMBIENT,
       {"front.ambient[1]"}},
      {"ambient and diffuse of the front only", VO_ATTRIB_MATERIAL,
       VO_MATERIAL_FRONT_AMBIENT | VO_MATERIAL_FRONT_DIFFUSE,
       {"front.ambient[1]", "front.diffuse[0]", "front.diffuse[3]"}},
      {"specular: R, G, B", VO_ATTRIB_MATERIAL,
       VO_MATERIAL_FRONT_SPECULAR | VO_MATERIAL_BACK_SPECULAR,
       {"front.specular[2]", "back.specular[1]"}},
      {"emission with the colour indexes", VO_ATTRIB_MATERIAL,
       VO_MATERIAL_FRONT_EMISSION | VO_MATERIAL_BACK_EMISSION,
       {"front.emission[0]", "front.emission[1]", "front.colorIndexes[2]", "back.emission[0]",
        "back.emission[2]", "back.colorIndexes[0]"}},
      {"stale in another lane only", VO_ATTRIB_NORMAL & kLane2, VO_MATERIAL_FRONT_AMBIENT & kLane2,
       {}},
  };
  for (const LatchCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case may have overwritten words of slot 0, so the records are filled anew for
    // each case.
    SetUp();
    VO_StateBlock& s = vo_liveState;
    s.attribStaleMask = c.attribStale;
    s.materialStaleMask = c.materialStale;
    VO_LatchCurrentAttribs();
    EXPECT_EQ(Copied(0), c.copied);
    ExpectMasks(0, c.attribStale, 0, c.materialStale);
  }
}

TEST_F(AttributeLatchTest, TheEdgeFlagIsCopiedAlone) {
  VO_StateBlock& s = vo_liveState;
  s.attribStaleMask = VO_ATTRIB_EDGEFLAG;
  VO_LatchCurrentAttribs();
  // Slot 2's 3000 replaces slot 0's 1000. The flag is an integer and has no place in the float
  // table, so it is compared here.
  EXPECT_EQ(s.vertexSlots[0].edgeFlag, s.vertexSlots[2].edgeFlag);
  EXPECT_EQ(Copied(0), Names{});
}

// An attribute set for this vertex wins over its stale lane.
TEST_F(AttributeLatchTest, NothingSetSinceTheLastVertexIsOverwritten) {
  VO_StateBlock& s = vo_liveState;
  s.attribStaleMask = VO_ATTRIB_COLOR | VO_ATTRIB_NORMAL | VO_ATTRIB_MATERIAL;
  s.attribSetMask = VO_ATTRIB_COLOR;
  s.materialStaleMask = VO_MATERIAL_FRONT_DIFFUSE | VO_MATERIAL_FRONT_SPECULAR;
  // Marking lane 0 alone is enough to protect slot 0's diffuse, although diffuse is stale in its
  // whole mask. Specular has no set bit and is copied.
  s.materialSetMask = VO_MATERIAL_FRONT_DIFFUSE & kLane0;
  VO_LatchCurrentAttribs();
  EXPECT_EQ(Copied(0), (Names{"normal[0]", "front.specular[2]"}));
  ExpectMasks(VO_ATTRIB_COLOR, VO_ATTRIB_COLOR | VO_ATTRIB_NORMAL | VO_ATTRIB_MATERIAL,
              VO_MATERIAL_FRONT_DIFFUSE & kLane0,
              VO_MATERIAL_FRONT_DIFFUSE | VO_MATERIAL_FRONT_SPECULAR);
}

// ---- Array draws --------------------------------------------------------------------------

TEST_F(AttributeLatchTest, ArrayLatchFillsAllFourSlotsFromTheModesLanes) {
  VO_StateBlock& s = vo_liveState;
  s.beginMode = GL_POINTS;  // its ring uses slot 0 only
  // Stale in lane 0 alone, yet slots 1 and 3 must change too: the mode picks the lanes to test,
  // and the copy then goes to the other records as well.
  s.attribStaleMask = VO_ATTRIB_NORMAL & kLane0;
  VO_LatchArrayAttribs();
  for (uint32_t slot : {0u, 1u, 3u}) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(Copied(slot), Names{"normal[0]"});
  }
  ExpectMasks(0, VO_ATTRIB_NORMAL & kLane0, 0, 0);
}

TEST_F(AttributeLatchTest, ArrayLatchIgnoresLanesTheModeDoesNotUse) {
  VO_StateBlock& s = vo_liveState;
  s.beginMode = GL_POINTS;
  s.attribStaleMask = VO_ATTRIB_NORMAL & kLane2;
  // VO_ATTRIB_MATERIAL is absent from the attribute mask, and the triangle pass below still
  // expects the ambient copy, so the array latch goes by the material mask itself.
  s.materialStaleMask = VO_MATERIAL_FRONT_AMBIENT & kLane2;
  VO_LatchArrayAttribs();
  for (uint32_t slot : {0u, 1u, 3u}) EXPECT_EQ(Copied(slot), Names{}) << slot;
  // Triangles use slot 2.
  s.beginMode = GL_TRIANGLES;
  // The points pass changed no sampled word, so the records need no refill before this one.
  VO_LatchArrayAttribs();
  for (uint32_t slot : {0u, 1u, 3u}) {
    EXPECT_EQ(Copied(slot), (Names{"normal[0]", "front.ambient[1]"})) << slot;
  }
}

// No set mask is consulted, ambient goes without its alpha even with diffuse of both faces,
// and the emission goes without its alpha.
TEST_F(AttributeLatchTest, ArrayLatchCopiesMaterialColoursWithoutAlphaButDiffuse) {
  VO_StateBlock& s = vo_liveState;
  s.beginMode = GL_QUADS;
  s.attribStaleMask = VO_ATTRIB_INDEX | VO_ATTRIB_MATERIAL;
  s.attribSetMask = VO_ATTRIB_INDEX;
  s.materialStaleMask = VO_MATERIAL_FRONT_AMBIENT | VO_MATERIAL_FRONT_DIFFUSE |
                        VO_MATERIAL_BACK_AMBIENT | VO_MATERIAL_BACK_DIFFUSE |
                        VO_MATERIAL_FRONT_EMISSION;
  // In VO_LatchCurrentAttribs these set bits would hold the material colours back; here the copies
  // are expected all the same.
  s.materialSetMask = s.materialStaleMask;
  VO_LatchArrayAttribs();
  for (uint32_t slot : {0u, 1u, 3u}) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(Copied(slot),
              (Names{"chip.color[0]", "chip.color[1]", "front.ambient[1]", "front.diffuse[0]",
                     "front.diffuse[3]", "front.emission[1]", "front.colorIndexes[2]",
                     "back.ambient[3]", "back.diffuse[0]"}));
  }
}

}  // namespace
