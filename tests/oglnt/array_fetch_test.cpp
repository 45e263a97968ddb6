// The element fetch for the arrays the board's draw events do not show on their own: texture
// coordinates of every type and size and colour indexes of every type land in the vertex
// record exactly as the immediate commands of the same type put them there.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "dispatch_fixture.h"
#include "geometry/client_arrays.h"
#include "geometry/current_attributes.h"
#include "kept_values.h"
#include "state_block.h"

namespace {

// Two ways to set the same attribute value: `pointer` only names an array holding it, and
// `immediate` issues the command at once.
struct FetchCase {
  const char* name;
  std::function<void()> pointer;
  std::function<void()> immediate;
};

// Lets the test framework print a failing case by its name; the std::function members have no
// readable form.
void PrintTo(const FetchCase& c, std::ostream* os) { *os << c.name; }

using test_support::Keep;

// The pointer calls only register an address and the element is read later by VO_ArrayElement, so
// the values go through Keep instead of a local array. 16777217 is 2^24 + 1, which a float cannot
// hold exactly, and 0.1 is inexact as a double, so both routes must also round alike.
const FetchCase kTexCoords[] = {
    {"Short1", [] { VO_TexCoordPointer(1, GL_SHORT, 0, Keep<GLshort>({-7})); },
     [] { VO_FastTexCoord1s(-7); }},
    {"Short2", [] { VO_TexCoordPointer(2, GL_SHORT, 0, Keep<GLshort>({3, 4})); },
     [] { VO_FastTexCoord2s(3, 4); }},
    {"Short3", [] { VO_TexCoordPointer(3, GL_SHORT, 0, Keep<GLshort>({3, 4, 5})); },
     [] { VO_FastTexCoord3s(3, 4, 5); }},
    {"Short4", [] { VO_TexCoordPointer(4, GL_SHORT, 0, Keep<GLshort>({3, 4, 5, 6})); },
     [] { VO_FastTexCoord4s(3, 4, 5, 6); }},
    {"Int1", [] { VO_TexCoordPointer(1, GL_INT, 0, Keep<GLint>({100000})); },
     [] { VO_FastTexCoord1i(100000); }},
    {"Int2", [] { VO_TexCoordPointer(2, GL_INT, 0, Keep<GLint>({1, -2})); },
     [] { VO_FastTexCoord2i(1, -2); }},
    {"Int3", [] { VO_TexCoordPointer(3, GL_INT, 0, Keep<GLint>({1, -2, 3})); },
     [] { VO_FastTexCoord3i(1, -2, 3); }},
    {"Int4", [] { VO_TexCoordPointer(4, GL_INT, 0, Keep<GLint>({1, -2, 3, 16777217})); },
     [] { VO_FastTexCoord4i(1, -2, 3, 16777217); }},
    {"Float1", [] { VO_TexCoordPointer(1, GL_FLOAT, 0, Keep<GLfloat>({0.25f})); },
     [] { VO_FastTexCoord1f(0.25f); }},
    {"Float2", [] { VO_TexCoordPointer(2, GL_FLOAT, 0, Keep<GLfloat>({0.25f, 0.5f})); },
     [] { VO_FastTexCoord2f(0.25f, 0.5f); }},
    {"Float3", [] { VO_TexCoordPointer(3, GL_FLOAT, 0, Keep<GLfloat>({0.25f, 0.5f, 2.0f})); },
     [] { VO_FastTexCoord3f(0.25f, 0.5f, 2.0f); }},
    {"Float4",
     [] { VO_TexCoordPointer(4, GL_FLOAT, 0, Keep<GLfloat>({0.25f, 0.5f, 2.0f, 4.0f})); },
     [] { VO_FastTexCoord4f(0.25f, 0.5f, 2.0f, 4.0f); }},
    {"Double1", [] { VO_TexCoordPointer(1, GL_DOUBLE, 0, Keep<GLdouble>({0.1})); },
     [] { VO_FastTexCoord1d(0.1); }},
    {"Double2", [] { VO_TexCoordPointer(2, GL_DOUBLE, 0, Keep<GLdouble>({0.1, 0.2})); },
     [] { VO_FastTexCoord2d(0.1, 0.2); }},
    {"Double3", [] { VO_TexCoordPointer(3, GL_DOUBLE, 0, Keep<GLdouble>({0.1, 0.2, 0.3})); },
     [] { VO_FastTexCoord3d(0.1, 0.2, 0.3); }},
    {"Double4",
     [] { VO_TexCoordPointer(4, GL_DOUBLE, 0, Keep<GLdouble>({0.1, 0.2, 0.3, 0.4})); },
     [] { VO_FastTexCoord4d(0.1, 0.2, 0.3, 0.4); }},
};

// The values expose a wrong width or sign: 250 read as a signed byte would be -6, and 70000 does
// not fit in 16 bits. The unsigned byte is compared with the float command for the same number.
const FetchCase kIndexes[] = {
    {"Ubyte", [] { VO_IndexPointer(GL_UNSIGNED_BYTE, 0, Keep<GLubyte>({250})); },
     [] { VO_Indexf(250.0f); }},
    {"Short", [] { VO_IndexPointer(GL_SHORT, 0, Keep<GLshort>({-3})); }, [] { VO_Indexs(-3); }},
    {"Int", [] { VO_IndexPointer(GL_INT, 0, Keep<GLint>({70000})); }, [] { VO_Indexi(70000); }},
    {"Float", [] { VO_IndexPointer(GL_FLOAT, 0, Keep<GLfloat>({2.5f})); },
     [] { VO_Indexf(2.5f); }},
    {"Double", [] { VO_IndexPointer(GL_DOUBLE, 0, Keep<GLdouble>({7.25})); },
     [] { VO_Indexd(7.25); }},
};

// The flag in the parameter is true for a colour index and false for texture coordinates. It
// selects the mode, the array to enable and the fields to compare.
class ArrayFetchTest : public dispatch_test::CurrentContextWorld,
                       public ::testing::WithParamInterface<std::pair<bool, FetchCase>> {};

// What an attribute left in the record that receives the next vertex.
std::array<float, 5> Record(bool index) {
  const VO_Vertex* v = vo_liveState.currentVertex;
  if (index) return {v->chip.color[0], v->chip.color[1], 0, 0, 0};
  return {v->texCoord[0], v->texCoord[1], v->texCoord[2], v->texCoord[3], 0};
}

TEST_P(ArrayFetchTest, AnElementLandsAsTheCommandOfItsTypeLeavesIt) {
  const bool index = GetParam().first;
  const FetchCase& c = GetParam().second;
  // Set before either route runs, so the command and the array fetch both work in colour-index
  // mode.
  if (index) vo_liveState.stateFlags |= VO_SF_COLOR_INDEX;
  c.immediate();
  const std::array<float, 5> immediate = Record(index);
  // The mask is kept along with the values, because the fetch must also mark the same attributes
  // as set.
  const uint32_t set = vo_liveState.attribSetMask;
  vo_liveState.attribSetMask = 0;
  // Overwrites what the command left, so that a fetch that stores nothing cannot pass on
  // leftovers. These two calls mark attributes as set themselves, which is why the mask is cleared
  // again after them.
  VO_FastTexCoord4f(9, 9, 9, 9);
  VO_Indexf(99.0f);
  vo_liveState.attribSetMask = 0;
  c.pointer();
  // Naming the array is not enough: VO_ArrayElement takes only enabled arrays, and just the one
  // under test is enabled here.
  VO_EnableClientState(index ? GL_INDEX_ARRAY : GL_TEXTURE_COORD_ARRAY);
  VO_ArrayElement(0);
  EXPECT_EQ(Record(index), immediate);
  EXPECT_EQ(vo_liveState.attribSetMask, set);
  EXPECT_EQ(vo_liveState.errorCode, static_cast<GLenum>(GL_NO_ERROR));
}

// Joins both tables into one parameter list and tags each case with its kind.
std::vector<std::pair<bool, FetchCase>> Cases() {
  std::vector<std::pair<bool, FetchCase>> cases;
  for (const FetchCase& c : kTexCoords) cases.emplace_back(false, c);
  for (const FetchCase& c : kIndexes) cases.emplace_back(true, c);
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Types, ArrayFetchTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) {
                           // Test names must be unique and made of letters, digits and
                           // underscores. The prefix gives names such as TexCoordShort1 and
                           // IndexUbyte.
                           return std::string(info.param.first ? "Index" : "TexCoord") +
                                  info.param.second.name;
                         });

}  // namespace
