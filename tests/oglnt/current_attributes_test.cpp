// The current vertex attributes: every glNormal, glColor and glTexCoord form with its type
// conversion (scalar and vector form from one row, no clamping) and the vector forms' sizes;
// the colour index and colour-index mode; the colour lane bit and colour material; the edge
// flag; and the vertices that follow taking the attributes, through the GL entries.
#include <gtest/gtest.h>

#include "gl_fixture.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <ostream>

#include "dispatch_builders.h"
#include "dispatch_routines.h"
#include "geometry/current_attributes.h"
#include "proc_table.h"
#include "state_block.h"
#include "state_words.h"
#include "support/gl_entry.h"
#include "support/primitive_world.h"
#include "win32.h"

namespace {

using gl_entry::Gl;

// Drives the attribute routines against the process-wide live block, reached here as s, and checks
// what they leave in it. The direct tests call a routine and compare the current vertex record,
// the current colour and the set mask with expected values. The drawing tests then pass attributes
// from one vertex record to the next, and the last one compares the vertices the board received.
// Because the tests share one live block, the fixtures put records, masks and mode flags into a
// known state first, and the form test does so again between its two calls.
VO_StateBlock& s = vo_liveState;

// The four records at their defaults, the first one current, nothing set.
class CurrentAttributeTest : public ::testing::Test {
 protected:
  // Reset leaves the mode flags and the colour attribute bit alone, so they are set here: RGBA
  // mode, with a colour marking the colour lanes.
  void SetUp() override {
    Reset();
    s.stateFlags = 0;
    s.colorAttribBit = VO_ATTRIB_COLOR;
  }
  // Also called in the middle of tests. It does not touch stateFlags, colorAttribBit or
  // attribChangeMask, so a test that changes one of these keeps its value across the call.
  static void Reset() {
    for (uint32_t i = 0; i < VO_VERTEX_SLOTS; ++i) {
      VO_InitVertex(&s.vertexSlots[i]);
      // The lane mask depends on the slot's position, which VO_InitVertex is not told, so it is
      // filled in after the initialiser has run.
      s.vertexSlots[i].laneMask = VO_SlotLaneMask(i);
    }
    s.currentVertex = &s.vertexSlots[0];
    s.attribSetMask = 0;
    // No row of the form table expects -9, so a colour that was not stored shows up as a mismatch,
    // and a colour that must be left alone can be recognised.
    std::fill_n(s.currentColor, 4, -9.0f);
  }
  // Follows currentVertex at the moment of the call. Once a vertex has been drawn the pointer has
  // moved on, and this gives a different record.
  static const VO_Vertex& Record() { return *s.currentVertex; }
};

// ---- Conversions ------------------------------------------------------------------------

enum class Attrib { NORMAL, COLOR, TEXCOORD };

// One command in its scalar and its vector form, called with the same components.
struct FormRow {
  const char* name;
  Attrib attrib;
  // A plain function pointer is enough because the lambdas in the table capture nothing; their
  // arguments are written into their bodies.
  void (*scalar)();
  uint32_t (*vector)();
  // Sizes are whole 32-bit words: three bytes count as 4, three shorts (6 bytes) as 8 and a single
  // short as 4.
  uint32_t bytes;                 // the vector form's result
  std::array<float, 4> expected;  // x, y, z / r, g, b, a / s, t, r, q
};

// GoogleTest finds this overload by argument type and prints the row's name in failure messages
// instead of a dump of its bytes.
void PrintTo(const FormRow& row, std::ostream* os) { *os << row.name; }

// Strips the parentheses around an argument list: UNPACK (32767, -1) becomes 32767, -1, which can
// stand inside an array initialiser.
#define ATTRIB_TEST_UNPACK(...) __VA_ARGS__
// The components are passed in parentheses so that their commas do not split the macro argument.
// They serve twice: (32767, -1) for TexCoord2s becomes the call VO_FastTexCoord2s(32767, -1) and
// the array {32767, -1} given to the vector form. The variadic rest is the expected result; a
// normal gives three values, and the fourth is then zero and not compared.
#define ATTRIB_TEST_ROW(command, type, attrib, bytes, args, ...)                 \
  FormRow {                                                                      \
    #command, Attrib::attrib, [] { VO_Fast##command args; },                     \
        [] {                                                                     \
          const type v[] = {ATTRIB_TEST_UNPACK args};                            \
          return VO_Fast##command##v(v);                                         \
        },                                                                       \
        bytes, { __VA_ARGS__ }                                                   \
  }

// Signed bytes convert as (2c + 1) / 255: 127 gives 255/255 = 1, -128 gives -255/255 = -1, and 0
// gives 1/255 rather than 0.
constexpr float kByteStep = 1.0f / 255.0f;     // (2c + 1) for c = 0, and an unsigned step
// The same rule for shorts, over 65535: 0 gives 1/65535 and -1 gives -1/65535, so zero itself is
// not reachable from a signed component.
constexpr float kShortStep = 1.0f / 65535.0f;
// The exact step is 1 / (2^32 - 1), whose nearest float is 2^-32.
constexpr float kIntStep = 0x1p-32f;
// 2147483647 needs 31 significant bits and a float holds 24, so it rounds up to 2^31. INT_MIN is
// exactly -2^31, which is why the rows can write it as -kIntMax.
constexpr float kIntMax = 2147483648.0f;  // INT_MAX as the nearest float

// The inputs are chosen to tell conversions apart: extremes and zero for signed types, and 51 of
// 255 or 13107 of 65535, both 0.2, for unsigned ones. Colours such as -3 and 1e6 would expose a
// clamp. TexCoord4f passes q = 0 to show that a given q is kept and not replaced by the default 1.
const FormRow kForms[] = {
    // Normals: signed integers onto -1..1, floats as given (not normalised).
    ATTRIB_TEST_ROW(Normal3f, GLfloat, NORMAL, 12, (0.5f, -2.0f, 3.0f), 0.5f, -2.0f, 3.0f),
    ATTRIB_TEST_ROW(Normal3d, GLdouble, NORMAL, 24, (0.1, -1.5, 1e10), 0.1f, -1.5f, 1e10f),
    ATTRIB_TEST_ROW(Normal3i, GLint, NORMAL, 12, (INT_MIN, INT_MAX, 0), -1.0f, 1.0f, kIntStep),
    ATTRIB_TEST_ROW(Normal3s, GLshort, NORMAL, 8, (-32768, 32767, 0), -1.0f, 1.0f, kShortStep),
    ATTRIB_TEST_ROW(Normal3b, GLbyte, NORMAL, 4, (-128, 127, 0), -1.0f, 1.0f, kByteStep),
    // Colours, unclamped; the Color3 forms have alpha 1.
    ATTRIB_TEST_ROW(Color3f, GLfloat, COLOR, 12, (2.0f, -0.5f, 0.25f), 2.0f, -0.5f, 0.25f, 1.0f),
    ATTRIB_TEST_ROW(Color3d, GLdouble, COLOR, 24, (1.5, -1.0, 0.1), 1.5f, -1.0f, 0.1f, 1.0f),
    ATTRIB_TEST_ROW(Color3i, GLint, COLOR, 12, (INT_MIN, INT_MAX, 0), -1.0f, 1.0f, kIntStep,
                    1.0f),
    ATTRIB_TEST_ROW(Color3s, GLshort, COLOR, 8, (-32768, 32767, 0), -1.0f, 1.0f, kShortStep,
                    1.0f),
    ATTRIB_TEST_ROW(Color3b, GLbyte, COLOR, 4, (-128, 127, 0), -1.0f, 1.0f, kByteStep, 1.0f),
    ATTRIB_TEST_ROW(Color3ub, GLubyte, COLOR, 4, (0, 255, 51), 0.0f, 1.0f, 0.2f, 1.0f),
    ATTRIB_TEST_ROW(Color3ui, GLuint, COLOR, 12, (0u, UINT_MAX, 0x80000000u), 0.0f, 1.0f, 0.5f,
                    1.0f),
    ATTRIB_TEST_ROW(Color3us, GLushort, COLOR, 8, (0, 65535, 13107), 0.0f, 1.0f, 0.2f, 1.0f),
    ATTRIB_TEST_ROW(Color4f, GLfloat, COLOR, 16, (-3.0f, 0.5f, 1e6f, 7.0f), -3.0f, 0.5f, 1e6f,
                    7.0f),
    ATTRIB_TEST_ROW(Color4d, GLdouble, COLOR, 32, (0.2, 4.0, -0.75, -2.0), 0.2f, 4.0f, -0.75f,
                    -2.0f),
    ATTRIB_TEST_ROW(Color4i, GLint, COLOR, 16, (INT_MAX, 0, INT_MIN, -1), 1.0f, kIntStep, -1.0f,
                    -kIntStep),
    ATTRIB_TEST_ROW(Color4s, GLshort, COLOR, 8, (32767, 0, -32768, -1), 1.0f, kShortStep, -1.0f,
                    -kShortStep),
    ATTRIB_TEST_ROW(Color4b, GLbyte, COLOR, 4, (-128, 127, 0, 0), -1.0f, 1.0f, kByteStep,
                    kByteStep),
    ATTRIB_TEST_ROW(Color4ub, GLubyte, COLOR, 4, (255, 0, 51, 255), 1.0f, 0.0f, 0.2f, 1.0f),
    ATTRIB_TEST_ROW(Color4ui, GLuint, COLOR, 16, (UINT_MAX, 0u, 0x40000000u, 0x80000000u), 1.0f,
                    0.0f, 0.25f, 0.5f),
    ATTRIB_TEST_ROW(Color4us, GLushort, COLOR, 8, (65535, 0, 13107, 65535), 1.0f, 0.0f, 0.2f,
                    1.0f),
    // Texture coordinates: integers at their value; missing t = 0, r = 0, q = 1.
    ATTRIB_TEST_ROW(TexCoord1f, GLfloat, TEXCOORD, 4, (0.5f), 0.5f, 0.0f, 0.0f, 1.0f),
    ATTRIB_TEST_ROW(TexCoord1d, GLdouble, TEXCOORD, 8, (-1e-3), -1e-3f, 0.0f, 0.0f, 1.0f),
    ATTRIB_TEST_ROW(TexCoord1i, GLint, TEXCOORD, 4, (INT_MIN), -kIntMax, 0.0f, 0.0f, 1.0f),
    ATTRIB_TEST_ROW(TexCoord1s, GLshort, TEXCOORD, 4, (-32768), -32768.0f, 0.0f, 0.0f, 1.0f),
    ATTRIB_TEST_ROW(TexCoord2f, GLfloat, TEXCOORD, 8, (2.5f, -7.0f), 2.5f, -7.0f, 0.0f, 1.0f),
    ATTRIB_TEST_ROW(TexCoord2d, GLdouble, TEXCOORD, 16, (0.1, 3.0), 0.1f, 3.0f, 0.0f, 1.0f),
    ATTRIB_TEST_ROW(TexCoord2i, GLint, TEXCOORD, 8, (INT_MAX, -5), kIntMax, -5.0f, 0.0f, 1.0f),
    ATTRIB_TEST_ROW(TexCoord2s, GLshort, TEXCOORD, 4, (32767, -1), 32767.0f, -1.0f, 0.0f, 1.0f),
    ATTRIB_TEST_ROW(TexCoord3f, GLfloat, TEXCOORD, 12, (1.0f, 2.0f, 3.0f), 1.0f, 2.0f, 3.0f, 1.0f),
    ATTRIB_TEST_ROW(TexCoord3d, GLdouble, TEXCOORD, 24, (-0.5, 0.25, 8.0), -0.5f, 0.25f, 8.0f,
                    1.0f),
    ATTRIB_TEST_ROW(TexCoord3i, GLint, TEXCOORD, 12, (0, 7, INT_MIN), 0.0f, 7.0f, -kIntMax, 1.0f),
    ATTRIB_TEST_ROW(TexCoord3s, GLshort, TEXCOORD, 8, (1, -32768, 32767), 1.0f, -32768.0f,
                    32767.0f, 1.0f),
    ATTRIB_TEST_ROW(TexCoord4f, GLfloat, TEXCOORD, 16, (1.0f, 2.0f, 3.0f, 0.0f), 1.0f, 2.0f, 3.0f,
                    0.0f),
    ATTRIB_TEST_ROW(TexCoord4d, GLdouble, TEXCOORD, 32, (0.5, 0.5, 0.5, 2.0), 0.5f, 0.5f, 0.5f,
                    2.0f),
    ATTRIB_TEST_ROW(TexCoord4i, GLint, TEXCOORD, 16, (INT_MAX, INT_MIN, 3, -2), kIntMax, -kIntMax,
                    3.0f, -2.0f),
    ATTRIB_TEST_ROW(TexCoord4s, GLshort, TEXCOORD, 8, (-1, 2, -3, 4), -1.0f, 2.0f, -3.0f, 4.0f),
};
#undef ATTRIB_TEST_ROW

// Compares one row with the live block. It relies on the mask having been cleared before the call,
// since the attribute bits are compared as a whole and not tested singly.
class AttributeFormTest : public CurrentAttributeTest,
                          public ::testing::WithParamInterface<FormRow> {
 protected:
  // The record (and for colours vo_currentColor) holds the row's values, and only the
  // attribute's bit is set.
  static void ExpectStored(const FormRow& row) {
    const VO_Vertex& v = Record();
    const std::array<float, 4>& e = row.expected;
    switch (row.attrib) {
      case Attrib::NORMAL:
        for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(v.normal[i], e[i]) << "component " << i;
        EXPECT_EQ(s.attribSetMask, VO_ATTRIB_NORMAL);
        break;
      case Attrib::COLOR: {
        // Both colour stores put alpha first, while the row lists r, g, b, a. Color4ub(255, 0, 51,
        // 255) is therefore expected as 1, 1, 0, 0.2.
        const float argb[4] = {e[3], e[0], e[1], e[2]};
        for (int i = 0; i < 4; ++i) {
          EXPECT_FLOAT_EQ(s.currentColor[i], argb[i]) << "word " << i;
          // Multiplying a float by 256 only changes its exponent, so the scaled copy in the record
          // can be compared exactly with the stored colour.
          EXPECT_EQ(v.chip.color[i], s.currentColor[i] * 256.0f) << "word " << i;
        }
        EXPECT_EQ(s.attribSetMask, VO_ATTRIB_COLOR);
        break;
      }
      case Attrib::TEXCOORD:
        // All four components are checked, so the short forms must also write their defaults for
        // the missing t, r and q.
        for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(v.texCoord[i], e[i]) << "component " << i;
        EXPECT_EQ(s.attribSetMask, VO_ATTRIB_TEXCOORD);
        break;
    }
  }
};

TEST_P(AttributeFormTest, BothFormsStoreTheConvertedComponents) {
  const FormRow& row = GetParam();
  {
    SCOPED_TRACE("scalar form");
    row.scalar();
    ExpectStored(row);
  }
  // Without this the values and the mask bit left by the scalar form would let a vector form pass
  // that stored nothing.
  Reset();
  {
    SCOPED_TRACE("vector form");
    // The size and the stored values come from the same single call, so a form cannot be right in
    // one and wrong in the other unnoticed.
    EXPECT_EQ(row.vector(), row.bytes);
    ExpectStored(row);
  }
}

// The command names double as test name suffixes, so they must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(EveryForm, AttributeFormTest, ::testing::ValuesIn(kForms),
                         [](const auto& info) { return std::string(info.param.name); });

// The extremes of the signed types land exactly on -1 and 1, the unsigned maxima on 1.
TEST_F(CurrentAttributeTest, IntegerExtremesMapExactlyOntoTheUnitRange) {
  // These checks use exact equality, where the form test allows a few units in the last place. A
  // result of 0.99999994 would pass there but fails here.
  VO_FastNormal3b(127, -128, 0);
  EXPECT_EQ(Record().normal[0], 1.0f);
  EXPECT_EQ(Record().normal[1], -1.0f);
  VO_FastNormal3s(-32768, 32767, 0);
  EXPECT_EQ(Record().normal[0], -1.0f);
  EXPECT_EQ(Record().normal[1], 1.0f);
  VO_FastColor4i(INT_MIN, INT_MAX, 0, INT_MAX);
  EXPECT_EQ(s.currentColor[1], -1.0f);
  EXPECT_EQ(s.currentColor[2], 1.0f);
  VO_FastColor3ub(255, 0, 0);
  // Words run A, R, G, B: the implied alpha and the red of 255 are both 1, green and blue are 0.
  const float ones[4] = {1.0f, 1.0f, 0.0f, 0.0f};
  const float scaled[4] = {256.0f, 256.0f, 0.0f, 0.0f};
  EXPECT_TRUE(std::equal(ones, ones + 4, s.currentColor));
  EXPECT_TRUE(std::equal(scaled, scaled + 4, Record().chip.color));
  VO_FastColor4b(-128, 127, 0, 0);
  EXPECT_EQ(s.currentColor[1], -1.0f);
  EXPECT_EQ(s.currentColor[2], 1.0f);
  // Reads the live block at each call, so the one lambda serves both commands below.
  const auto allOne = [] {
    return std::all_of(s.currentColor, s.currentColor + 4, [](float c) { return c == 1.0f; });
  };
  VO_FastColor4us(65535, 65535, 65535, 65535);
  EXPECT_TRUE(allOne());
  VO_FastColor4ui(UINT_MAX, UINT_MAX, UINT_MAX, UINT_MAX);
  EXPECT_TRUE(allOne());
}

// Each command writes its own attribute and nothing else of the record.
TEST_F(CurrentAttributeTest, EachCommandLeavesTheOtherAttributesAlone) {
  // A copy, not a reference: it stands for the record as it was and is patched below with the
  // components expected to change.
  VO_Vertex before = Record();
  VO_FastNormal3f(0.0f, 1.0f, 0.0f);
  VO_FastTexCoord2f(5.0f, 6.0f);
  // Only the differing components are patched. The zero normal x, and r = 0 and q = 1 of the
  // texture coordinate, are written by the commands too but must equal what VO_InitVertex put
  // there.
  before.normal[1] = 1.0f;
  before.normal[2] = 0.0f;
  before.texCoord[0] = 5.0f;
  before.texCoord[1] = 6.0f;
  // The comparison is bytewise over the whole record, so a stray write to the colour, the edge
  // flag or the lane mask fails it as well.
  EXPECT_EQ(std::memcmp(&before, &Record(), sizeof before), 0);
  EXPECT_EQ(s.attribSetMask, VO_ATTRIB_NORMAL | VO_ATTRIB_TEXCOORD);
}

// ---- Colour-index mode, the colour lane bit, colour material --------------------------------

TEST_F(CurrentAttributeTest, ColourIndexModeKeepsColoursOutAndIndexesIn) {
  s.stateFlags = VO_SF_COLOR_INDEX;
  const VO_Vertex before = Record();
  const GLubyte red[4] = {255, 0, 0, 255};
  // The size is returned even though the colour is dropped, so the result does not depend on the
  // mode.
  EXPECT_EQ(VO_FastColor4ubv(red), 4u);
  VO_FastColor3f(1.0f, 0.0f, 0.0f);
  EXPECT_EQ(std::memcmp(&before, &Record(), sizeof before), 0);
  EXPECT_EQ(s.currentColor[1], -9.0f);
  EXPECT_EQ(s.attribSetMask, 0u);
  EXPECT_EQ(s.stateFlags, VO_SF_COLOR_INDEX);

  VO_Indexi(5);
  // The index travels in the red word as it is, 5 and not 5 * 256, while alpha is the scaled 1,
  // that is 256.
  const float index5[4] = {256.0f, 5.0f, 0.0f, 0.0f};  // A, R, G, B
  EXPECT_TRUE(std::equal(index5, index5 + 4, Record().chip.color));
  EXPECT_EQ(s.attribSetMask, VO_ATTRIB_INDEX);
  // Storing an index also raises the stale-lighting flag, which the ignored colours above did not
  // do.
  EXPECT_EQ(s.stateFlags, VO_SF_COLOR_INDEX | VO_SF_LIGHT_STALE);
}

struct IndexRow {
  const char* name;
  // The vector rows pass the address of a local variable, which is gone once the lambda returns;
  // the stored value must not depend on it afterwards.
  void (*call)();
  float index;
};

void PrintTo(const IndexRow& row, std::ostream* os) { *os << row.name; }

// Fractions, negative values and values above 255 are all expected unchanged, so an index is
// neither rounded nor masked when it is stored. The double 0.1 arrives as the nearest float.
const IndexRow kIndexForms[] = {
    {"Indexf", [] { VO_Indexf(5.5f); }, 5.5f},
    {"Indexfv", [] { const GLfloat c = -2.25f; VO_Indexfv(&c); }, -2.25f},
    {"IndexfArg", [] { VO_IndexfArg(1e9f); }, 1e9f},
    {"Indexd", [] { VO_Indexd(0.1); }, 0.1f},
    {"Indexdv", [] { const GLdouble c = 300.75; VO_Indexdv(&c); }, 300.75f},
    {"Indexi", [] { VO_Indexi(INT_MAX); }, kIntMax},
    {"Indexiv", [] { const GLint c = -7; VO_Indexiv(&c); }, -7.0f},
    {"Indexs", [] { VO_Indexs(-32768); }, -32768.0f},
    {"Indexsv", [] { const GLshort c = 255; VO_Indexsv(&c); }, 255.0f},
};

class IndexFormTest : public CurrentAttributeTest,
                      public ::testing::WithParamInterface<IndexRow> {};

TEST_P(IndexFormTest, StoresTheIndexInColourIndexModeOnly) {
  const IndexRow& row = GetParam();
  const VO_Vertex before = Record();
  // First in RGBA mode, where the command must leave the record, the mask and the flags as they
  // were. That also means no Reset is needed before the second call.
  row.call();
  EXPECT_EQ(std::memcmp(&before, &Record(), sizeof before), 0) << "RGBA mode";
  EXPECT_EQ(s.attribSetMask, 0u);
  EXPECT_EQ(s.stateFlags, 0u);

  s.stateFlags = VO_SF_COLOR_INDEX;
  row.call();
  const float argb[4] = {256.0f, row.index, 0.0f, 0.0f};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Record().chip.color[i], argb[i]) << "word " << i;
  EXPECT_EQ(s.attribSetMask, VO_ATTRIB_INDEX);
  EXPECT_EQ(s.stateFlags, VO_SF_COLOR_INDEX | VO_SF_LIGHT_STALE);
  // An index does not pass through the current colour, which still holds the marker from Reset.
  EXPECT_EQ(s.currentColor[1], -9.0f);
}

INSTANTIATE_TEST_SUITE_P(EveryForm, IndexFormTest, ::testing::ValuesIn(kIndexForms),
                         [](const auto& info) { return std::string(info.param.name); });

// The colour is always stored; what it marks is vo_colorAttribBit: the colour lanes while
// lighting is off, the index lanes in colour-index contexts, nothing under lighting.
TEST_F(CurrentAttributeTest, TheColourMarksTheLanesOfTheColourAttribBit) {
  for (const uint32_t bit : {VO_ATTRIB_COLOR, VO_ATTRIB_INDEX, 0u}) {
    SCOPED_TRACE(testing::Message() << std::hex << bit);
    // The set mask collects bits, so a bit from the previous round would hide a missing or wrong
    // one in this round.
    Reset();
    s.colorAttribBit = bit;
    VO_FastColor4f(0.0f, 1.0f, 0.0f, 0.5f);
    // In the round with bit 0 the mask stays empty, yet the checks below still expect the colour
    // to be stored: 0.5 as 128 in the record and as 0.5 in the current colour.
    EXPECT_EQ(s.attribSetMask, bit);
    EXPECT_EQ(Record().chip.color[2], 256.0f);
    EXPECT_EQ(Record().chip.color[0], 128.0f);
    EXPECT_EQ(s.currentColor[0], 0.5f);
  }
}

// What the hook saw while it ran. Copies are kept because looking at the live block after the
// command could not show whether the colour was stored before or after the hook was called.
struct HookSeen {
  int calls = 0;
  float color[4];
  float currentColor[4];
};
// A global, because the hook is a plain function without arguments and has nowhere else to put its
// result.
HookSeen hookSeen;

void RecordingColorMaterialHook() {
  ++hookSeen.calls;
  std::copy_n(vo_liveState.currentVertex->chip.color, 4, hookSeen.color);
  std::copy_n(vo_liveState.currentColor, 4, hookSeen.currentColor);
}

// The hook finds the new colour in the record and in vo_currentColor.
TEST_F(CurrentAttributeTest, ColourMaterialHookFollowsEveryColour) {
  s.colorMaterialHook = RecordingColorMaterialHook;
  VO_FastColor3us(65535, 0, 0);
  // Fatal on failure, since the copied arrays mean nothing if the hook did not run.
  ASSERT_EQ(hookSeen.calls, 1);
  const float scaled[4] = {256.0f, 256.0f, 0.0f, 0.0f};
  const float units[4] = {1.0f, 1.0f, 0.0f, 0.0f};
  EXPECT_TRUE(std::equal(scaled, scaled + 4, hookSeen.color));
  EXPECT_TRUE(std::equal(units, units + 4, hookSeen.currentColor));
  const GLdouble blue[4] = {0.0, 0.0, 1.0, 1.0};
  VO_FastColor4dv(blue);
  EXPECT_EQ(hookSeen.calls, 2);
  EXPECT_EQ(hookSeen.currentColor[3], 1.0f);

  // From here on nothing may reach the hook: normals and texture coordinates are not colours, and
  // in colour-index mode neither an RGBA colour nor an index counts. The call count stays at 2.
  VO_FastNormal3f(1.0f, 0.0f, 0.0f);
  VO_FastTexCoord1f(1.0f);
  s.stateFlags = VO_SF_COLOR_INDEX;
  VO_FastColor3f(1.0f, 1.0f, 1.0f);
  VO_Indexf(3.0f);
  EXPECT_EQ(hookSeen.calls, 2) << "only RGBA colours reach colour material";
}

// The generic path's record draws its colours, normals and coordinates with these routines.
TEST_F(CurrentAttributeTest, TheVertexOperationsRecordCarriesTheVectorForms) {
  VO_VertexOps ops{};
  VO_InitVertexOps(&ops);
  const GLfloat color[4] = {0.25f, 0.5f, 0.75f, 1.0f};
  const GLfloat normal[3] = {0.0f, 0.0f, -1.0f};
  const GLfloat coord[4] = {1.0f, 2.0f, 3.0f, 4.0f};
  ops.color(color);
  ops.normal(normal);
  // The three-component routine is given four values; q must come out as 1, not as the 4 in the
  // array.
  ops.texCoord3(coord);
  EXPECT_EQ(s.currentColor[1], 0.25f);
  EXPECT_EQ(Record().normal[2], -1.0f);
  const float stored[4] = {1.0f, 2.0f, 3.0f, 1.0f};
  EXPECT_TRUE(std::equal(stored, stored + 4, Record().texCoord));
  EXPECT_EQ(s.attribSetMask, VO_ATTRIB_COLOR | VO_ATTRIB_NORMAL | VO_ATTRIB_TEXCOORD);
}

// ---- Edge flag --------------------------------------------------------------------------

TEST_F(CurrentAttributeTest, EdgeFlagIsStoredAsOneOrZeroAndMarksItsChangeItem) {
  // The level word holds the bit that a change is recorded under. Setting the flag twice at level
  // 4 leaves 4 in the item, so the bit is merged in and not added.
  s.attribChangeMask[VO_ATTRIB_LEVEL_WORD] = 4;
  VO_EdgeFlag(GL_FALSE);
  VO_EdgeFlag(GL_FALSE);
  EXPECT_EQ(Record().edgeFlag, 0u);
  EXPECT_EQ(s.attribSetMask, VO_ATTRIB_EDGEFLAG);
  EXPECT_EQ(s.attribChangeMask[VO_ITEM_EDGE_FLAG], 4u);

  // A change at another level joins the earlier one: 4 | 8 = 12.
  s.attribChangeMask[VO_ATTRIB_LEVEL_WORD] = 8;
  const GLboolean any = 2;  // any non-zero byte is true
  VO_EdgeFlagv(&any);
  EXPECT_EQ(Record().edgeFlag, 1u);
  EXPECT_EQ(s.attribChangeMask[VO_ITEM_EDGE_FLAG], 12u);
}

// ---- Vertices taking the attributes ------------------------------------------------------

using primitive_test::PrimitiveWorld;

// Adds drawing to the attribute checks: vertices go through the fast routine, and the record each
// one used can be inspected afterwards.
class AttributeDrawTest : public PrimitiveWorld {
 protected:
  void SetUp() override {
    PrimitiveWorld::SetUp();
    s.colorAttribBit = VO_ATTRIB_COLOR;  // an RGBA context with lighting off
  }

  // Draws the next vertex and gives the record that took it.
  static const VO_Vertex& Vertex(float x, float y) {
    // Taken before the call because the vertex routine moves currentVertex on to the next record.
    // The reference is good for reading only until the ring of records comes round to it again.
    const VO_Vertex* record = s.currentVertex;
    VO_FastVertex2f(x, y);
    return *record;
  }
};

// A flag set twice before one vertex: the second value counts, whatever the last vertex had.
TEST_F(AttributeDrawTest, TheLastEdgeFlagBeforeAVertexCounts) {
  Begin(GL_TRIANGLES);
  VO_EdgeFlag(GL_FALSE);
  VO_EdgeFlag(GL_TRUE);
  EXPECT_EQ(Vertex(10, 10).edgeFlag, 1u);
  // The same check with the forms mixed, this time after a vertex whose flag was 1.
  VO_EdgeFlag(GL_FALSE);
  const GLboolean yes = GL_TRUE;
  VO_EdgeFlagv(&yes);
  EXPECT_EQ(Vertex(20, 10).edgeFlag, 1u);
  VO_End();
}

// The vector form stores into a record whose own copy is out of date: the stale 1 there must
// not hide the new 1 from the latch, which would copy the previous vertex's 0 over it.
TEST_F(AttributeDrawTest, EdgeFlagvReachesARecordHoldingAStaleFlag) {
  Begin(GL_TRIANGLES);
  VO_EdgeFlag(GL_FALSE);
  EXPECT_EQ(Vertex(10, 10).edgeFlag, 0u);
  const GLboolean yes = GL_TRUE;
  VO_EdgeFlagv(&yes);
  EXPECT_EQ(Vertex(20, 10).edgeFlag, 1u);
  EXPECT_EQ(Vertex(20, 20).edgeFlag, 1u) << "a vertex with no flag of its own keeps the last";
  VO_End();
}

// The second vertex has no flag of its own and must inherit the 0 from the first, and a flag set
// inside the primitive then replaces it.
TEST_F(AttributeDrawTest, AFlagSetOutsideBeginReachesTheFirstVertices) {
  VO_EdgeFlag(GL_FALSE);
  Begin(GL_TRIANGLES);
  EXPECT_EQ(Vertex(10, 10).edgeFlag, 0u);
  EXPECT_EQ(Vertex(20, 10).edgeFlag, 0u);
  VO_EdgeFlag(GL_TRUE);
  EXPECT_EQ(Vertex(20, 20).edgeFlag, 1u);
  VO_End();
}

// The GL entries of the application, on the fast path (the stubs call the routines) and
// through the immediate table.
class AttributeEntryTest : public AttributeDrawTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    AttributeDrawTest::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so this one has to stop
    // by itself before it uses the context.
    if (HasFatalFailure()) return;
    VO_BuildImmediateTable(&table);
    VO_BuildVertexSlots(&table);
    // The context keeps the address of the fixture's own table, which is why the table is a member
    // and not a local variable here.
    context->dispatch = &table;
    context->primitiveClass = 2;  // the rebuild forgot the paths chosen
    // The parameter picks the path: with the flag set the entries call the fast routines, without
    // it they go through the table just built.
    if (GetParam()) {
      s.rasterFlags |= VO_RF_FAST_VERTEX;
    } else {
      s.rasterFlags &= ~VO_RF_FAST_VERTEX;
    }
  }

  VO_DispatchTable table{};
};

TEST_P(AttributeEntryTest, EachVertexTakesTheAttributesCurrentAtItsGlVertex) {
  Begin(GL_TRIANGLES);
  Gl<VO_CMD_Color4ub>()(255, 0, 51, 128);
  Gl<VO_CMD_Normal3b>()(127, -128, 0);
  Gl<VO_CMD_TexCoord2s>()(3, -4);
  Gl<VO_CMD_EdgeFlag>()(GL_FALSE);
  // The record pointers are noted before each vertex, as drawing it moves currentVertex on.
  const VO_Vertex* first = s.currentVertex;
  Gl<VO_CMD_Vertex2f>()(10.0f, 10.0f);
  const VO_Vertex* second = s.currentVertex;
  Gl<VO_CMD_Vertex2f>()(30.0f, 10.0f);  // nothing set: everything carried over
  const GLfloat green[3] = {0.0f, 1.0f, 0.0f};
  Gl<VO_CMD_Color3fv>()(green);
  Gl<VO_CMD_Vertex2f>()(20.0f, 30.0f);
  VO_End();
  // The batch has to be submitted before the board has any draw to show.
  VO_Flush();

  ASSERT_NE(first, second);
  for (const VO_Vertex* v : {first, second}) {
    EXPECT_EQ(v->normal[0], 1.0f);
    EXPECT_EQ(v->normal[1], -1.0f);
    EXPECT_EQ(v->texCoord[0], 3.0f);
    EXPECT_EQ(v->texCoord[1], -4.0f);
    EXPECT_EQ(v->texCoord[3], 1.0f);
    EXPECT_EQ(v->edgeFlag, 0u);
  }
  const float alpha = 128.0f / 255.0f, blue = 51.0f / 255.0f;
  // The current colour is that of the last command, Color3fv, whose missing alpha becomes 1 and
  // replaces the earlier 128/255.
  EXPECT_FLOAT_EQ(s.currentColor[0], 1.0f);
  EXPECT_EQ(s.currentColor[1], 0.0f);
  EXPECT_EQ(s.currentColor[2], 1.0f);

  const auto& draws = Draws();
  ASSERT_EQ(draws.size(), 1u);
  ASSERT_EQ(draws[0].vertexCount, 3u);
  for (const auto& snapshot : draws[0].vertices) {
    const primitive_test::SeenVertex v = primitive_test::Seen(snapshot);
    SCOPED_TRACE(testing::Message() << "vertex at x " << v.x);
    // Vertices are told apart by x: 20 is the one drawn after the change to green, while 10 and 30
    // share the first colour, the second of them by carrying it over.
    if (v.x == 20.0f) {
      EXPECT_EQ(v.a, 256.0f);
      EXPECT_EQ(v.r, 0.0f);
      EXPECT_EQ(v.g, 256.0f);
      EXPECT_EQ(v.b, 0.0f);
    } else {
      // Approximate, because 128/255 * 256 is about 128.5 and 51/255 * 256 is 51.2, neither of
      // them exact in a float.
      EXPECT_FLOAT_EQ(v.a, alpha * 256.0f);
      EXPECT_EQ(v.r, 256.0f);
      EXPECT_EQ(v.g, 0.0f);
      EXPECT_FLOAT_EQ(v.b, blue * 256.0f);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BothPaths, AttributeEntryTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "FastPath" : "Table"; });

}  // namespace
