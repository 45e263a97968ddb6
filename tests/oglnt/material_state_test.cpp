// glMaterial and colour material on a current context: the material blocks of the record that
// receives the next vertex and the set masks that carry them on, the parameters colour
// material leaves to itself, the current colour followed by each (face, mode), the choice of
// the single-light hooks and the values they keep current, and glColorMaterial's checks.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <limits>
#include <vector>

#include "color_material.h"
#include "enable.h"
#include "geometry/current_attributes.h"
#include "geometry/lighting.h"
#include "hw_setters_fixture.h"
#include "light_state.h"

namespace {

using setters_test::kLevelBit;
using setters_test::SetterTest;

// Being a power of two, it scales the tests' colours without rounding, so exact comparison of
// floats is enough: 0.25 becomes 64 and 0.125 becomes 32.
constexpr float kOne = 256.0f;  // a colour component of 1.0 in the material blocks

// Copies into a vector so that one EXPECT_EQ compares the whole run and prints it on failure. The
// caller must keep `count` within the array behind `words`.
std::vector<float> Words(const float* words, size_t count) { return {words, words + count}; }

// The four colour components of a block, in the order the tables name them.
enum Component : uint32_t { kAmbient, kDiffuse, kSpecular, kEmission, kComponents };

// The pointer leads into the block itself, so the same helper serves for filling and for reading.
// The array must stay in the order of Component, and `component` must be below kComponents because
// nothing checks the index.
float* Field(VO_MaterialBlock& block, uint32_t component) {
  float* fields[kComponents] = {block.ambient, block.diffuse, block.specular, block.emission};
  return fields[component];
}

// Shared ground for the material tests: fill both blocks with a marker value, make one call, then
// ask which components no longer hold the marker. This catches writes to the wrong face or
// component as well as missing ones.
class MaterialTest : public SetterTest {
 protected:
  void SetUp() override {
    SetterTest::SetUp();
    // No lighting chain built yet: the general hooks are the active ones.
    vo_liveState.lighting.firstLight = VO_LIGHT_LIST_END;
    // Comes last because it writes through currentVertex, which has to point at a record by then.
    Clear();
  }
  // Looks the pointer up on each call, so a test reads whichever record is current at that moment
  // rather than one remembered from before the call under test.
  static VO_Vertex& Current() { return *vo_liveState.currentVertex; }
  // A block names its power table by a selector, not by a pointer. Whatever is not
  // VO_POWER_TABLE_BACK resolves to the front table.
  static float* PowerTable(const VO_MaterialBlock& block) {
    VO_StateBlock& s = vo_liveState;
    return block.powerTable == VO_POWER_TABLE_BACK ? s.powerTableBack : s.powerTableFront;
  }
  // Every colour word of both blocks := `marker`, and the masks cleared.
  static void Clear(float marker = -7.0f) {
    // The marker -7 is none of the values the tests expect in a colour word. Shininess, the colour
    // indexes and dirtyFlags are not reset here, so tests that look at dirtyFlags call Settle as
    // well.
    for (VO_MaterialBlock* block : {&Current().front, &Current().back}) {
      for (uint32_t c = 0; c < kComponents; ++c) std::fill_n(Field(*block, c), 4, marker);
    }
    VO_StateBlock& s = vo_liveState;
    s.materialSetMask = s.attribSetMask = 0;
    // The stale flag goes down together with the masks, so a later check that it is set can be
    // credited to the call made after Clear.
    s.stateFlags &= ~VO_SF_LIGHT_STALE;
  }
  // Which components of a block hold something other than the marker.
  static std::vector<uint32_t> Written(VO_MaterialBlock& block, float marker = -7.0f) {
    // One changed word out of four is enough to count a component as written. The result is in
    // rising enum order, so expected lists must be too: {kAmbient, kDiffuse}, not the reverse.
    // `marker` has to be the value Clear was given.
    std::vector<uint32_t> written;
    for (uint32_t c = 0; c < kComponents; ++c) {
      const float* f = Field(block, c);
      if (f[0] != marker || f[1] != marker || f[2] != marker || f[3] != marker) {
        written.push_back(c);
      }
    }
    return written;
  }
  static void ColorMaterialOn(GLenum face, GLenum mode) {
    // Face and mode are set before the enable, so the enable starts with the wanted pair. Enabling
    // also copies the current colour into the tracked components, which is why tests that look for
    // later writes call Clear after this helper.
    VO_ColorMaterial(face, mode);
    VO_Enable(GL_COLOR_MATERIAL);
  }
};

// ---- Colours, per face --------------------------------------------------------------------

struct ColorCase {
  GLenum pname;
  std::vector<uint32_t> components;
  // The back face uses the same bits four places higher, so one column covers both: 0x02020202 for
  // the front gives 0x20202020 for the back.
  uint32_t frontBits;  // material set mask bits of the front face
  bool marksLighting;
};

TEST_F(MaterialTest, ColoursGoScaledAlphaFirstIntoTheBlocksTheFaceNames) {
  const ColorCase colors[] = {
      {GL_AMBIENT, {kAmbient}, 0x01010101, false},
      {GL_DIFFUSE, {kDiffuse}, 0x02020202, false},
      {GL_SPECULAR, {kSpecular}, 0x04040404, true},
      {GL_EMISSION, {kEmission}, 0x08080808, false},
      {GL_AMBIENT_AND_DIFFUSE, {kAmbient, kDiffuse}, 0x03030303, false},
  };
  // The values 2.0 and -1.0 lie outside the unit range on purpose: they must arrive as 512 and
  // -256, which shows that the float form does not clamp.
  const GLfloat rgba[4] = {0.25f, 0.5f, 2.0f, -1.0f};
  const std::vector<float> argb = {-kOne, 0.25f * kOne, 0.5f * kOne, 2.0f * kOne};
  for (const ColorCase& c : colors) {
    for (GLenum face : {GL_FRONT, GL_BACK, GL_FRONT_AND_BACK}) {
      SCOPED_TRACE(testing::Message() << c.pname << " face " << face);
      // Specular passes leave VO_DIRTY_LIGHTING set, so each pass has to start from settled flags
      // or the emission passes that follow would fail the dirtyFlags check.
      Settle();
      Clear();
      VO_Materialfv(face, c.pname, rgba);
      EXPECT_EQ(Error(), GLenum{GL_NO_ERROR});
      // GL_FRONT_AND_BACK makes both true, since each test just rules out the opposite single
      // face.
      const bool front = face != GL_BACK, back = face != GL_FRONT;
      EXPECT_EQ(Written(Current().front), front ? c.components : std::vector<uint32_t>{});
      EXPECT_EQ(Written(Current().back), back ? c.components : std::vector<uint32_t>{});
      for (uint32_t component : c.components) {
        if (front) {
          EXPECT_EQ(Words(Field(Current().front, component), 4), argb);
        }
        if (back) {
          EXPECT_EQ(Words(Field(Current().back, component), 4), argb);
        }
      }
      // For GL_SPECULAR on both faces this is 0x04040404 | 0x40404040 = 0x44444444.
      const uint32_t bits = (front ? c.frontBits : 0) | (back ? c.frontBits << 4 : 0);
      EXPECT_EQ(vo_liveState.materialSetMask, bits);
      EXPECT_EQ(vo_liveState.attribSetMask, VO_ATTRIB_MATERIAL);
      EXPECT_NE(vo_liveState.stateFlags & VO_SF_LIGHT_STALE, 0u);
      // Of these parameters just the specular colour asks for a lighting rebuild. The others rely
      // on the set masks and the stale flag.
      EXPECT_EQ(vo_liveState.dirtyFlags, c.marksLighting ? VO_DIRTY_LIGHTING : 0u);
    }
  }
}

TEST_F(MaterialTest, IntegerColoursTakeTheUnitRangeForm) {
  // The unit range form maps c to (2c + 1) / (2^32 - 1), so INT_MAX gives 1, INT_MIN gives -1, and
  // 0 gives about 2^-32 rather than zero. Scaled by 256 and with alpha moved to the front, that is
  // the expected list below.
  const GLint rgba[4] = {INT_MAX, 0, -1, INT_MIN};
  VO_Materialiv(GL_FRONT, GL_EMISSION, rgba);
  EXPECT_EQ(Words(Current().front.emission, 4),
            (std::vector<float>{-kOne, kOne, kOne / 4294967296.0f, -kOne / 4294967296.0f}));
  // Indexes and shininess are plain numbers, so the integer form converts them without the unit
  // range mapping: 300 stays 300.
  const GLint indexes[3] = {1, 7, 300};
  VO_Materialiv(GL_BACK, GL_COLOR_INDEXES, indexes);
  EXPECT_EQ(Words(Current().back.colorIndexes, 3), (std::vector<float>{1, 7, 300}));
  const GLint shininess = 12;
  VO_Materialiv(GL_BACK, GL_SHININESS, &shininess);
  EXPECT_EQ(Current().back.shininess, 12.0f);
}

TEST_F(MaterialTest, MaterialsMayChangeBetweenBeginAndEnd) {
  EnterBegin();
  const GLfloat rgba[4] = {1, 1, 1, 1};
  VO_Materialfv(GL_FRONT, GL_DIFFUSE, rgba);
  LeaveBegin();
  EXPECT_EQ(Error(), GLenum{GL_NO_ERROR});
  EXPECT_EQ(Words(Current().front.diffuse, 4), (std::vector<float>{kOne, kOne, kOne, kOne}));
}

// ---- Shininess and the colour indexes ------------------------------------------------------

TEST_F(MaterialTest, ShininessResetsItsFacesPowerTableAndSetsTheShininessLanes) {
  // The lanes are bits of attribSetMask, not of materialSetMask. Each face has one bit per byte,
  // and both faces together give 0x08080808 | 0x10101010 = 0x18181818.
  const struct {
    GLenum face;
    bool front, back;
    uint32_t lanes;
  } faces[] = {{GL_FRONT, true, false, 0x08080808},
               {GL_BACK, false, true, 0x10101010},
               {GL_FRONT_AND_BACK, true, true, 0x18181818}};
  for (const auto& f : faces) {
    SCOPED_TRACE(f.face);
    float* front = PowerTable(Current().front);
    float* back = PowerTable(Current().back);
    // 0.5 marks an entry as untouched, while a reset leaves -1 in each entry. Filling both tables
    // shows that a call for one face spares the table of the other.
    std::fill_n(front, VO_POWER_TABLE_ENTRIES, 0.5f);
    std::fill_n(back, VO_POWER_TABLE_ENTRIES, 0.5f);
    Current().front.shininess = Current().back.shininess = 3.0f;
    Clear();
    // 128 is the largest value accepted; the refused calls below use 129.
    const GLfloat shininess = 128.0f;
    VO_Materialfv(f.face, GL_SHININESS, &shininess);
    EXPECT_EQ(Error(), GLenum{GL_NO_ERROR});
    EXPECT_EQ(Current().front.shininess, f.front ? 128.0f : 3.0f);
    EXPECT_EQ(Current().back.shininess, f.back ? 128.0f : 3.0f);
    if (f.front) {
      EXPECT_EQ(Current().front.specularThreshold, VO_SpecularThreshold(128.0f));
    }
    for (uint32_t i = 0; i < VO_POWER_TABLE_ENTRIES; ++i) {
      // ASSERT stops at the first wrong entry, so a table that was not reset gives one failure
      // instead of one for each entry.
      ASSERT_EQ(front[i], f.front ? -1.0f : 0.5f) << i;
      ASSERT_EQ(back[i], f.back ? -1.0f : 0.5f) << i;
    }
    EXPECT_EQ(vo_liveState.attribSetMask, f.lanes);
    EXPECT_EQ(vo_liveState.materialSetMask, 0u);
    EXPECT_NE(vo_liveState.stateFlags & VO_SF_LIGHT_STALE, 0u);
  }
}

TEST_F(MaterialTest, ColourIndexesAreStoredUnscaled) {
  // The fraction in 2.5 shows that indexes are not rounded to integers, and scaling would have
  // turned it into 640.
  const GLfloat indexes[3] = {2.5f, 3.0f, 9.0f};
  VO_Materialfv(GL_FRONT_AND_BACK, GL_COLOR_INDEXES, indexes);
  EXPECT_EQ(Words(Current().front.colorIndexes, 3), (std::vector<float>{2.5f, 3, 9}));
  EXPECT_EQ(Words(Current().back.colorIndexes, 3), (std::vector<float>{2.5f, 3, 9}));
  EXPECT_EQ(vo_liveState.attribSetMask, VO_ATTRIB_MATERIAL);
  // These are the same bits that the emission colour sets for both faces: 0x08080808 | 0x80808080.
  EXPECT_EQ(vo_liveState.materialSetMask, 0x88888888u);
}

// ---- Refused calls --------------------------------------------------------------------------

TEST_F(MaterialTest, RefusedCallsRecordTheirErrorAndChangeNothing) {
  // NaN needs its own row because each ordered comparison with it is false: a check written as v <
  // 0 || v > 128 would let it through.
  const struct {
    const char* name;
    GLenum face, pname;
    float value;
    GLenum error;
  } cases[] = {
      {"ShininessAbove128", GL_FRONT, GL_SHININESS, 129.0f, GL_INVALID_VALUE},
      {"ShininessNegative", GL_BACK, GL_SHININESS, -1.0f, GL_INVALID_VALUE},
      {"ShininessNaN", GL_FRONT_AND_BACK, GL_SHININESS, std::numeric_limits<float>::quiet_NaN(),
       GL_INVALID_VALUE},
      {"LightName", GL_FRONT, GL_POSITION, 1.0f, GL_INVALID_ENUM},
      {"NoName", GL_FRONT, 0x1234, 1.0f, GL_INVALID_ENUM},
      {"NoFace", GL_LEFT, GL_DIFFUSE, 1.0f, GL_INVALID_ENUM},
      {"NoFaceWhileTracked", GL_FRONT_LEFT, GL_AMBIENT, 1.0f, GL_INVALID_ENUM},
  };
  // With ambient tracked on both faces, a valid ambient call would be dropped without an error.
  // The last row therefore shows that the face is checked before the tracked components are left
  // out.
  ColorMaterialOn(GL_FRONT_AND_BACK, GL_AMBIENT);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Settle();
    const GLfloat params[4] = {c.value, c.value, c.value, c.value};
    // Taken after Settle and just before the call, so that a difference found later can come from
    // nothing but the refused call.
    const setters_test::Snapshot before = Take();
    VO_Materialfv(c.face, c.pname, params);
    EXPECT_EQ(Error(), c.error);
    // The recorded error is the one change a refused call may make. It is read first and then
    // wiped, so the comparison covers the rest of the state.
    vo_liveState.errorCode = vo_liveState.callFailed = GL_NO_ERROR;
    ExpectUnchangedSince(before);
  }
  // The integer form reads nothing for a name it does not know.
  VO_Materialiv(GL_FRONT, GL_SPOT_CUTOFF, nullptr);
  EXPECT_EQ(Error(), GLenum{GL_INVALID_ENUM});
}

TEST_F(MaterialTest, NegativeZeroShininessIsAccepted) {
  // Negative zero is not less than zero, so the range check has to compare values and not look at
  // the sign bit. The comparison with 0.0f below holds for either sign of the stored zero.
  const GLfloat zero = -0.0f;
  VO_Materialfv(GL_FRONT, GL_SHININESS, &zero);
  EXPECT_EQ(Error(), GLenum{GL_NO_ERROR});
  EXPECT_EQ(Current().front.shininess, 0.0f);
  EXPECT_EQ(Current().front.specularThreshold, 0.0f);
}

// ---- What colour material leaves to itself -------------------------------------------------

struct TrackedCase {
  // A call is filtered when the tracked face is the call's face or is GL_FRONT_AND_BACK. Tracking
  // the front alone does not filter a call for both faces, so that row expects the specular colour
  // in both blocks.
  GLenum trackedFace, mode;  // of glColorMaterial
  GLenum face, pname;        // of glMaterial
  std::vector<uint32_t> front, back;  // the components glMaterial still sets
};

TEST_F(MaterialTest, ComponentsThatColourMaterialTracksAreIgnoredWithoutAnError) {
  using V = std::vector<uint32_t>;
  // In the first row diffuse is tracked on both faces, so GL_AMBIENT_AND_DIFFUSE on the front is
  // cut down to ambient. A combined parameter is filtered component by component rather than
  // dropped as a whole.
  const TrackedCase cases[] = {
      {GL_FRONT_AND_BACK, GL_DIFFUSE, GL_FRONT, GL_AMBIENT_AND_DIFFUSE, V{kAmbient}, V{}},
      {GL_FRONT_AND_BACK, GL_AMBIENT, GL_BACK, GL_AMBIENT_AND_DIFFUSE, V{}, V{kDiffuse}},
      {GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, GL_FRONT, GL_AMBIENT, V{}, V{}},
      {GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, GL_BACK, GL_DIFFUSE, V{}, V{}},
      {GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, GL_FRONT, GL_SPECULAR, V{kSpecular}, V{}},
      {GL_FRONT, GL_EMISSION, GL_FRONT, GL_EMISSION, V{}, V{}},
      {GL_FRONT, GL_EMISSION, GL_BACK, GL_EMISSION, V{}, V{kEmission}},
      {GL_FRONT, GL_SPECULAR, GL_FRONT_AND_BACK, GL_SPECULAR, V{kSpecular}, V{kSpecular}},
      {GL_BACK, GL_AMBIENT_AND_DIFFUSE, GL_BACK, GL_AMBIENT_AND_DIFFUSE, V{}, V{}},
      {GL_BACK, GL_SPECULAR, GL_BACK, GL_AMBIENT_AND_DIFFUSE, V{}, V{kAmbient, kDiffuse}},
  };
  const GLfloat rgba[4] = {0.5f, 0.5f, 0.5f, 0.5f};
  for (const TrackedCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.trackedFace << "/" << c.mode << " then " << c.face
                                    << "/" << c.pname);
    // Switched off first, so that the new face and mode are merely stored and then take effect
    // through one enable.
    VO_Disable(GL_COLOR_MATERIAL);
    ColorMaterialOn(c.trackedFace, c.mode);
    // Must follow the enable, whose copy of the current colour would otherwise show up as
    // components set by glMaterial.
    Clear();
    Settle();
    VO_Materialfv(c.face, c.pname, rgba);
    EXPECT_EQ(Error(), GLenum{GL_NO_ERROR});
    EXPECT_EQ(Written(Current().front), c.front);
    EXPECT_EQ(Written(Current().back), c.back);
  }
  // Off, nothing is tracked.
  VO_Disable(GL_COLOR_MATERIAL);
  Clear();
  VO_Materialfv(GL_BACK, GL_AMBIENT_AND_DIFFUSE, rgba);
  EXPECT_EQ(Written(Current().back), (std::vector<uint32_t>{kAmbient, kDiffuse}));
}

// ---- Colour material follows glColor --------------------------------------------------------

struct FollowCase {
  GLenum face, mode;
  std::vector<uint32_t> components;
  uint32_t frontBits;
};

TEST_F(MaterialTest, EachFaceAndModeCopiesTheCurrentColourIntoItsComponents) {
  // The bits match those glMaterial sets for the same parameter, so later stages need not know
  // which of the two wrote a component.
  const struct {
    GLenum mode;
    std::vector<uint32_t> components;
    uint32_t bits;  // of the front face
  } modes[] = {
      {GL_AMBIENT, {kAmbient}, 0x01010101},
      {GL_DIFFUSE, {kDiffuse}, 0x02020202},
      {GL_SPECULAR, {kSpecular}, 0x04040404},
      {GL_EMISSION, {kEmission}, 0x08080808},
      {GL_AMBIENT_AND_DIFFUSE, {kAmbient, kDiffuse}, 0x03030303},
  };
  for (const auto& m : modes) {
    for (GLenum face : {GL_FRONT, GL_BACK, GL_FRONT_AND_BACK}) {
      SCOPED_TRACE(testing::Message() << "face " << face << " mode " << m.mode);
      VO_Disable(GL_COLOR_MATERIAL);
      ColorMaterialOn(face, m.mode);
      // Removes what the enable copied, leaving just the writes made by the colour call on the
      // next line.
      Clear();
      VO_FastColor4f(0.25f, 0.5f, 0.75f, 0.125f);
      const bool front = face != GL_BACK, back = face != GL_FRONT;
      EXPECT_EQ(Written(Current().front), front ? m.components : std::vector<uint32_t>{});
      EXPECT_EQ(Written(Current().back), back ? m.components : std::vector<uint32_t>{});
      for (uint32_t component : m.components) {
        for (VO_MaterialBlock* block : {&Current().front, &Current().back}) {
          // The untracked face was already shown to hold nothing but the marker, so its words are
          // not compared with the colour.
          if ((block == &Current().front && !front) || (block == &Current().back && !back)) {
            continue;
          }
          // Word 0 is alpha. In the modes without diffuse it keeps the marker, so those tracked
          // components carry a new colour beside their old alpha.
          const float* f = Field(*block, component);
          // Only the diffuse colour takes alpha.
          EXPECT_EQ(f[0], component == kDiffuse ? 0.125f * kOne : -7.0f);
          EXPECT_EQ(Words(f + 1, 3), (std::vector<float>{64.0f, 128.0f, 192.0f}));
        }
      }
      EXPECT_EQ(vo_liveState.materialSetMask,
                (front ? m.bits : 0u) | (back ? m.bits << 4 : 0u));
      // Masked, unlike the equality checks for glMaterial, because the colour call may add an
      // attribute bit of its own.
      EXPECT_EQ(vo_liveState.attribSetMask & VO_ATTRIB_MATERIAL, VO_ATTRIB_MATERIAL);
      EXPECT_NE(vo_liveState.stateFlags & VO_SF_LIGHT_STALE, 0u);
    }
  }
}

TEST_F(MaterialTest, TurningColourMaterialOnAppliesTheCurrentColourAtOnce) {
  VO_FastColor4f(1.0f, 0.0f, 0.5f, 1.0f);
  VO_ColorMaterial(GL_FRONT, GL_EMISSION);
  EXPECT_EQ(Written(Current().front), std::vector<uint32_t>{}) << "not on yet";
  Clear();
  // Given a known value so that the mask after the enable can be checked exactly: applying the
  // current colour reports the colour attribute along with the material.
  vo_liveState.colorAttribBit = VO_ATTRIB_COLOR;
  VO_Enable(GL_COLOR_MATERIAL);
  // The colour (1, 0, 0.5) arrives as 256, 0, 128. The comparison starts at word 1 because
  // emission does not take alpha.
  EXPECT_EQ(Words(Current().front.emission + 1, 3), (std::vector<float>{kOne, 0.0f, 128.0f}));
  EXPECT_EQ(vo_liveState.attribSetMask, VO_ATTRIB_MATERIAL | VO_ATTRIB_COLOR);
  // A new mode while on applies at once too.
  Clear();
  VO_ColorMaterial(GL_BACK, GL_AMBIENT);
  EXPECT_EQ(Written(Current().back), std::vector<uint32_t>{kAmbient});
}

TEST_F(MaterialTest, OffNoHookRunsAndColoursLeaveTheMaterialAlone) {
  // This face and mode have no single-light form, so the expected hook does not depend on the
  // lighting chain.
  ColorMaterialOn(GL_FRONT_AND_BACK, GL_DIFFUSE);
  EXPECT_EQ(vo_liveState.colorMaterialHook, &VO_ColorMaterialFrontAndBackDiffuse);
  VO_Disable(GL_COLOR_MATERIAL);
  // Disabling clears the active hook and also the two it is chosen from, so a later choice cannot
  // bring a hook back while colour material is off.
  EXPECT_EQ(vo_liveState.colorMaterialHook, nullptr);
  EXPECT_EQ(vo_liveState.colorMaterialGeneralHook, nullptr);
  EXPECT_EQ(vo_liveState.colorMaterialSingleLightHook, nullptr);
  Clear();
  VO_FastColor3f(1, 1, 1);
  EXPECT_EQ(Written(Current().front), std::vector<uint32_t>{});
  // glColorMaterial while off stores its words and installs nothing.
  VO_ColorMaterial(GL_BACK, GL_SPECULAR);
  EXPECT_EQ(vo_liveState.colorMaterialFace, GLenum{GL_BACK});
  EXPECT_EQ(vo_liveState.colorMaterialMode, GLenum{GL_SPECULAR});
  EXPECT_EQ(vo_liveState.colorMaterialHook, nullptr);
}

TEST_F(MaterialTest, SpecularModesMarkTheLightingForRebuild) {
  // Specular stands in the middle so that the diffuse pass also shows that leaving a specular mode
  // marks nothing.
  for (GLenum mode : {GL_AMBIENT, GL_SPECULAR, GL_DIFFUSE}) {
    SCOPED_TRACE(mode);
    VO_Enable(GL_COLOR_MATERIAL);
    // Follows the enable, so that lighting flags raised by switching colour material on are not
    // taken for those of the mode change.
    Settle();
    VO_ColorMaterial(GL_FRONT_AND_BACK, mode);
    EXPECT_EQ(vo_liveState.dirtyFlags & VO_DIRTY_LIGHTING,
              mode == GL_SPECULAR ? VO_DIRTY_LIGHTING : 0u);
  }
}

// ---- glColorMaterial's checks ---------------------------------------------------------------

TEST_F(MaterialTest, ColorMaterialMarksItsItemThenChecksFaceAndMode) {
  // The rows fix the order of the steps: the Begin/End test comes first and leaves no mark, then
  // the item is marked, then face and mode are checked. A bad enum therefore leaves the item
  // marked although the stored words keep their defaults.
  const struct {
    const char* name;
    GLenum face, mode, error;
    bool inBegin;
  } cases[] = {
      {"Shininess", GL_FRONT, GL_SHININESS, GL_INVALID_ENUM, false},
      {"ColourIndexes", GL_FRONT, GL_COLOR_INDEXES, GL_INVALID_ENUM, false},
      {"NoFace", GL_LEFT, GL_AMBIENT, GL_INVALID_ENUM, false},
      {"InBegin", GL_FRONT, GL_AMBIENT, GL_INVALID_OPERATION, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Settle();
    if (c.inBegin) EnterBegin();
    VO_ColorMaterial(c.face, c.mode);
    LeaveBegin();
    EXPECT_EQ(Error(), c.error);
    EXPECT_EQ(vo_liveState.colorMaterialFace, GLenum{GL_FRONT_AND_BACK});
    EXPECT_EQ(vo_liveState.colorMaterialMode, GLenum{GL_AMBIENT_AND_DIFFUSE});
    EXPECT_EQ(MarkedItems(),
              c.inBegin ? std::vector<uint32_t>{} : std::vector<uint32_t>{VO_ITEM_COLOR_MATERIAL});
  }
  Settle();
  VO_ColorMaterial(GL_BACK, GL_EMISSION);
  EXPECT_EQ(vo_liveState.attribChangeMask[VO_ITEM_COLOR_MATERIAL], kLevelBit);
}

// ---- The single-light hooks -----------------------------------------------------------------

class SingleLightTest : public MaterialTest {
 protected:
  // A lighting chain of the given lights, as the builder leaves it.
  static void Chain(std::initializer_list<uint32_t> lights) {
    // Lights are linked by index. `link` points at the field to fill next, so Chain({3, 5}) sets
    // firstLight to 3 and the link of light 3 to 5. Resetting each link beforehand leaves light 5
    // ending the list and removes what an earlier chain left.
    VO_StateBlock& s = vo_liveState;
    for (VO_Light& light : s.lights) light.link = VO_LIGHT_LIST_END;
    s.lighting.firstLight = VO_LIGHT_LIST_END;
    uint32_t* link = &s.lighting.firstLight;
    for (uint32_t i : lights) {
      *link = i;
      link = &s.lights[i].link;
    }
  }
  static VO_ColorMaterialHook Selected() {
    // Chain and the tests write the lighting fields directly, which triggers no new choice of
    // hook, so the selection has to be run by hand.
    VO_SelectColorMaterialHook();
    return vo_liveState.colorMaterialHook;
  }
};

TEST_F(SingleLightTest, OneLightAndOneSidedLightingSelectTheSingleLightForm) {
  ColorMaterialOn(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
  const VO_ColorMaterialHook single = &VO_ColorMaterialFrontAmbientAndDiffuseScene;
  const VO_ColorMaterialHook general = &VO_ColorMaterialFrontAmbientAndDiffuse;
  Chain({3});
  EXPECT_EQ(Selected(), single);
  Chain({});
  EXPECT_EQ(Selected(), general) << "no light";
  Chain({3, 5});
  EXPECT_EQ(Selected(), general) << "two lights";
  Chain({6});
  // Two-sided lighting is recognised from the back normal sign in vertex slot 0: -1 forces the
  // general hook even with one light, and 1 brings the single-light form back.
  vo_liveState.vertexSlots[0].back.normalSign = -1.0f;
  EXPECT_EQ(Selected(), general) << "two-sided";
  vo_liveState.vertexSlots[0].back.normalSign = 1.0f;
  EXPECT_EQ(Selected(), single);
}

TEST_F(SingleLightTest, OnlyTheFrontAmbientAndDiffuseModesHaveSingleLightForms) {
  // Light 0 alone meets the one-light condition, so the hooks below differ by face and mode and
  // not by the chain.
  Chain({0});
  const struct {
    GLenum face, mode;
    VO_ColorMaterialHook hook;
  } cases[] = {
      {GL_FRONT, GL_AMBIENT, &VO_ColorMaterialFrontAmbientScene},
      {GL_FRONT, GL_DIFFUSE, &VO_ColorMaterialFrontDiffuseScene},
      {GL_FRONT, GL_SPECULAR, &VO_ColorMaterialFrontSpecular},
      {GL_FRONT, GL_EMISSION, &VO_ColorMaterialFrontEmission},
      {GL_BACK, GL_AMBIENT, &VO_ColorMaterialBackAmbient},
      {GL_FRONT_AND_BACK, GL_DIFFUSE, &VO_ColorMaterialFrontAndBackDiffuse},
      {GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE,
       &VO_ColorMaterialFrontAndBackAmbientAndDiffuse},
  };
  // With colour material already on, each VO_ColorMaterial call chooses its hook at once, so the
  // loop needs no explicit selection.
  VO_Enable(GL_COLOR_MATERIAL);
  for (const auto& c : cases) {
    VO_ColorMaterial(c.face, c.mode);
    EXPECT_EQ(vo_liveState.colorMaterialHook, c.hook) << c.face << "/" << c.mode;
  }
}

TEST_F(SingleLightTest, TheSingleLightFormsKeepTheSceneColourAndDiffuseProductCurrent) {
  VO_StateBlock& s = vo_liveState;
  Chain({2});
  // The inputs differ by channel, so a swapped channel or a misread alpha word changes a result.
  // The folded ambient has three words and no alpha.
  const float lightDiffuse[4] = {1.0f, 0.5f, 0.25f, 2.0f};  // A, R, G, B
  std::copy_n(lightDiffuse, 4, s.lights[2].diffuse);
  const float modelAmbient[4] = {1.0f, 0.25f, 0.5f, 0.75f};
  std::copy_n(modelAmbient, 4, s.lightModelAmbient);
  const float folded[3] = {0.25f, 0.0f, 0.5f};
  std::copy_n(folded, 3, s.lighting.foldedAmbient);
  // Emission is already in block units, so it is added to the scene colour without scaling.
  const float emission[4] = {kOne, 10.0f, 20.0f, 30.0f};
  std::copy_n(emission, 4, Current().front.emission);
  ColorMaterialOn(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
  // The enable has already applied a colour. The flag is cleared here so that the check at the end
  // speaks for the next colour call alone.
  s.stateFlags &= ~VO_SF_LIGHT_STALE;

  VO_FastColor4f(0.5f, 1.0f, 0.25f, 0.75f);
  const float r = 0.5f * kOne, g = kOne, b = 0.25f * kOne;
  // With r = 128, g = 256 and b = 64 the scene colour is 0.5 * 128 + 10 = 74, 0.5 * 256 + 20 = 148
  // and 1.25 * 64 + 30 = 110. Model ambient and folded ambient are summed before they multiply the
  // material.
  EXPECT_EQ(Words(s.lighting.baseColor + 1, 3),
            (std::vector<float>{(0.25f + 0.25f) * r + 10.0f, (0.5f + 0.0f) * g + 20.0f,
                                (0.75f + 0.5f) * b + 30.0f}));
  EXPECT_EQ(s.lighting.baseColor[0], 0.75f * kOne) << "the colour's alpha";
  // Gives 64, 64 and 128. The product holds red, green and blue from word 0, whereas baseColor has
  // alpha in front.
  EXPECT_EQ(Words(s.lights[2].diffuseProduct, 3),
            (std::vector<float>{0.5f * r, 0.25f * g, 2.0f * b}));
  EXPECT_EQ(s.stateFlags & VO_SF_LIGHT_STALE, 0u) << "the single-light forms keep it current";
  EXPECT_EQ(s.materialSetMask & 0x03030303u, 0x03030303u);
}

}  // namespace
