// The queries with a target, through the proc table: light and material defaults in float and
// integer forms, names that are no target, clip planes fixed under the modelview of their
// glClipPlane, texture-generation planes, the pointer queries and the order of the checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "gl_context_fixture.h"
#include "texture_objects.h"

namespace {

using gl_test::Gl;

// A colour component of 1.0 read back as an integer: colours are scaled to the full GLint range,
// while other values convert as they are.
constexpr GLint kOne = INT32_MAX;

// Each test runs with a context made current in SetUp. The static helpers read one value through
// the proc table and return exactly the n elements the caller expects, with a guard element behind
// them.
class SpecificQueryTest : public gl_test::GlContextTest {
 protected:
  void SetUp() override {
    GlContextTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so without this check the
    // code would go on to use a fixture that is not ready.
    if (HasFatalFailure()) return;
    ASSERT_NE(Current(context_test::kRgbaFull), nullptr);
  }
  // The vector is one longer than n and filled with -5, which no expected value in these tests
  // uses. A query that writes too much changes the last element and fails here; one that writes
  // too little, or is refused, leaves -5 among the returned values, so the caller's comparison
  // fails.
  static std::vector<float> Light(GLenum light, GLenum pname, size_t n) {
    std::vector<float> out(n + 1, -5.0f);
    Gl<VO_CMD_GetLightfv>()(light, pname, out.data());
    EXPECT_EQ(out[n], -5.0f);
    out.pop_back();
    return out;
  }
  static std::vector<GLint> LightInts(GLenum light, GLenum pname, size_t n) {
    std::vector<GLint> out(n + 1, -5);
    Gl<VO_CMD_GetLightiv>()(light, pname, out.data());
    EXPECT_EQ(out[n], -5);
    out.pop_back();
    return out;
  }
  // The face has to be GL_FRONT or GL_BACK: a query for GL_FRONT_AND_BACK is refused and would
  // return all -5.
  static std::vector<float> Material(GLenum face, GLenum pname, size_t n) {
    std::vector<float> out(n + 1, -5.0f);
    Gl<VO_CMD_GetMaterialfv>()(face, pname, out.data());
    EXPECT_EQ(out[n], -5.0f);
    out.pop_back();
    return out;
  }
  static std::vector<GLint> MaterialInts(GLenum face, GLenum pname, size_t n) {
    std::vector<GLint> out(n + 1, -5);
    Gl<VO_CMD_GetMaterialiv>()(face, pname, out.data());
    EXPECT_EQ(out[n], -5);
    out.pop_back();
    return out;
  }
};

// The lengths of values and ints also serve as the number of elements each query is expected to
// write, so a row must list every component.
struct LightDefault {
  GLenum light, pname;
  std::vector<float> values;
  std::vector<GLint> ints;
};

TEST_F(SpecificQueryTest, LightDefaultsInFloatAndIntegerForms) {
  // Only light 0 starts with white diffuse and specular; lights 1 and 7 stand for the black ones.
  // In the integer column a colour's 1 becomes kOne, but the 1 in GL_POSITION stays 1 and the
  // cutoff stays 180.
  const LightDefault cases[] = {
      {GL_LIGHT0, GL_AMBIENT, {0, 0, 0, 1}, {0, 0, 0, kOne}},
      {GL_LIGHT0, GL_DIFFUSE, {1, 1, 1, 1}, {kOne, kOne, kOne, kOne}},
      {GL_LIGHT0, GL_SPECULAR, {1, 1, 1, 1}, {kOne, kOne, kOne, kOne}},
      {GL_LIGHT1, GL_DIFFUSE, {0, 0, 0, 1}, {0, 0, 0, kOne}},
      {GL_LIGHT7, GL_SPECULAR, {0, 0, 0, 1}, {0, 0, 0, kOne}},
      {GL_LIGHT0, GL_POSITION, {0, 0, 1, 0}, {0, 0, 1, 0}},
      {GL_LIGHT0, GL_SPOT_DIRECTION, {0, 0, -1}, {0, 0, -1}},
      {GL_LIGHT0, GL_SPOT_EXPONENT, {0}, {0}},
      {GL_LIGHT0, GL_SPOT_CUTOFF, {180}, {180}},
      {GL_LIGHT0, GL_CONSTANT_ATTENUATION, {1}, {1}},
      {GL_LIGHT0, GL_LINEAR_ATTENUATION, {0}, {0}},
      {GL_LIGHT0, GL_QUADRATIC_ATTENUATION, {0}, {0}},
  };
  for (const LightDefault& c : cases) {
    EXPECT_EQ(Light(c.light, c.pname, c.values.size()), c.values) << std::hex << c.pname;
    EXPECT_EQ(LightInts(c.light, c.pname, c.ints.size()), c.ints) << std::hex << c.pname;
  }
  // GL keeps an error until it is read, so this single check covers every query in the loop.
  EXPECT_EQ(Error(), GLenum{GL_NO_ERROR});
}

TEST_F(SpecificQueryTest, ALightsChangedValuesAndItsPositionInEyeSpace) {
  const GLfloat diffuse[4] = {0.5f, -1.0f, 0.25f, 1.0f};
  Gl<VO_CMD_Lightfv>()(GL_LIGHT2, GL_DIFFUSE, diffuse);
  // Colours scale by about 2^31: 0.5 gives 1073741824 and 0.25 gives 536870912. The ends of the
  // range are -1.0 at INT32_MIN and 1.0 at INT32_MAX.
  EXPECT_EQ(LightInts(GL_LIGHT2, GL_DIFFUSE, 4),
            (std::vector<GLint>{1073741824, INT32_MIN, 536870912, kOne}));
  // This has to come before the position is set, because glLight transforms a position by the
  // modelview in force at that call. With w = 1 the translation counts in full: (1, 1, 1) + (1, 2,
  // 3) = (2, 3, 4).
  Gl<VO_CMD_Translatef>()(1.0f, 2.0f, 3.0f);
  const GLfloat position[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  Gl<VO_CMD_Lightfv>()(GL_LIGHT2, GL_POSITION, position);
  EXPECT_EQ(Light(GL_LIGHT2, GL_POSITION, 4), (std::vector<float>{2, 3, 4, 1}));
  // A half shows the direction of the conversion: rounding to nearest would give 46.
  Gl<VO_CMD_Lightf>()(GL_LIGHT2, GL_SPOT_CUTOFF, 45.5f);
  EXPECT_EQ(LightInts(GL_LIGHT2, GL_SPOT_CUTOFF, 1), (std::vector<GLint>{45}));  // truncated
}

TEST_F(SpecificQueryTest, MaterialDefaultsInFloatAndIntegerForms) {
  struct Case {
    GLenum pname;
    std::vector<float> values;
    std::vector<GLint> ints;
  };
  const Case cases[] = {
      {GL_AMBIENT, {0.2f, 0.2f, 0.2f, 1}, {429496729, 429496729, 429496729, kOne}},
      {GL_DIFFUSE, {0.8f, 0.8f, 0.8f, 1}, {1717986918, 1717986918, 1717986918, kOne}},
      {GL_SPECULAR, {0, 0, 0, 1}, {0, 0, 0, kOne}},
      {GL_EMISSION, {0, 0, 0, 1}, {0, 0, 0, kOne}},
      {GL_SHININESS, {0}, {0}},
      {GL_COLOR_INDEXES, {0, 1, 1}, {0, 1, 1}},
  };
  for (GLenum face : {GLenum{GL_FRONT}, GLenum{GL_BACK}}) {
    for (const Case& c : cases) {
      const std::vector<float> got = Material(face, c.pname, c.values.size());
      for (size_t i = 0; i < got.size(); ++i) EXPECT_FLOAT_EQ(got[i], c.values[i]) << c.pname;
      const std::vector<GLint> ints = MaterialInts(face, c.pname, c.ints.size());
      // The tolerance absorbs the error of the float itself. 0.8f is slightly above 0.8, so scaled
      // by 2^31 it gives 1717986944, 26 more than the 1717986918 in the table.
      for (size_t i = 0; i < ints.size(); ++i) EXPECT_NEAR(ints[i], c.ints[i], 64) << c.pname;
    }
  }
  EXPECT_EQ(Error(), GLenum{GL_NO_ERROR});
}

TEST_F(SpecificQueryTest, AMaterialSetBetweenVerticesIsTheOneAnswered) {
  const GLfloat red[4] = {1, 0, 0, 1};
  Gl<VO_CMD_Begin>()(GL_POINTS);
  // glMaterial is legal between glBegin and glEnd, but the queries are not, so the answer is read
  // after glEnd. Only the back face is set; the front must keep its default.
  Gl<VO_CMD_Materialfv>()(GL_BACK, GL_EMISSION, red);
  Gl<VO_CMD_Vertex2f>()(1, 1);
  Gl<VO_CMD_Vertex2f>()(2, 2);
  Gl<VO_CMD_End>()();
  EXPECT_EQ(Material(GL_BACK, GL_EMISSION, 4), (std::vector<float>{1, 0, 0, 1}));
  EXPECT_EQ(Material(GL_FRONT, GL_EMISSION, 4), (std::vector<float>{0, 0, 0, 1}));
}

TEST_F(SpecificQueryTest, BadNamesAndTheOrderOfTheChecks) {
  struct Case {
    // The lambdas capture nothing, so they convert to this plain function pointer, and the output
    // buffer is passed in to be inspected after the call.
    void (*call)(GLfloat* out);
    GLenum error;
  };
  // Each of the first six rows has one bad argument: a face or name that means two things at once,
  // a light or coordinate one past the last, or a name that belongs to another kind of call.
  const Case cases[] = {
      {[](GLfloat* o) { Gl<VO_CMD_GetMaterialfv>()(GL_FRONT_AND_BACK, GL_DIFFUSE, o); }, GL_INVALID_ENUM},
      {[](GLfloat* o) { Gl<VO_CMD_GetMaterialfv>()(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, o); }, GL_INVALID_ENUM},
      {[](GLfloat* o) { Gl<VO_CMD_GetLightfv>()(GL_LIGHT0 + 8, GL_DIFFUSE, o); }, GL_INVALID_ENUM},
      {[](GLfloat* o) { Gl<VO_CMD_GetLightfv>()(GL_LIGHT0, GL_SHININESS, o); }, GL_INVALID_ENUM},
      {[](GLfloat* o) { Gl<VO_CMD_GetTexGenfv>()(GL_Q + 1, GL_OBJECT_PLANE, o); }, GL_INVALID_ENUM},
      {[](GLfloat* o) { Gl<VO_CMD_GetTexGenfv>()(GL_S, GL_TEXTURE_GEN_S, o); }, GL_INVALID_ENUM},
      // Inside glBegin/glEnd the operation error comes before the bad name.
      {[](GLfloat* o) {
         // Both the light and the name are bad here, so GL_INVALID_ENUM would come back if the
         // names were checked first. The glEnd belongs to the case, since glGetError itself is an
         // error before it.
         Gl<VO_CMD_Begin>()(GL_POINTS);
         Gl<VO_CMD_GetLightfv>()(GL_LIGHT0 + 8, GL_SHININESS, o);
         Gl<VO_CMD_End>()();
       }, GL_INVALID_OPERATION},
      {[](GLfloat* o) {
         Gl<VO_CMD_Begin>()(GL_POINTS);
         Gl<VO_CMD_GetMaterialfv>()(GL_FRONT, GL_DIFFUSE, o);
         Gl<VO_CMD_End>()();
       }, GL_INVALID_OPERATION},
  };
  for (const Case& c : cases) {
    GLfloat out[4] = {-5, -5, -5, -5};
    c.call(out);
    EXPECT_EQ(Error(), c.error);
    // A refused query must not write to the caller's buffer.
    for (GLfloat v : out) EXPECT_EQ(v, -5.0f);
  }
  GLdouble plane[4] = {-5, -5, -5, -5};
  Gl<VO_CMD_GetClipPlane>()(GL_CLIP_PLANE0 + 6, plane);
  EXPECT_EQ(Error(), GLenum{GL_INVALID_ENUM});
  EXPECT_EQ(plane[0], -5.0);
  // The address of plane is only a recognisable non-null marker that the refused query must leave
  // in place. GL_VERTEX_ARRAY_SIZE is a name for the integer queries, not a pointer name.
  GLvoid* pointer = &plane;
  Gl<VO_CMD_GetPointerv>()(GL_VERTEX_ARRAY_SIZE, &pointer);
  EXPECT_EQ(Error(), GLenum{GL_INVALID_ENUM});
  EXPECT_EQ(pointer, static_cast<GLvoid*>(&plane));
}

TEST_F(SpecificQueryTest, AClipPlaneIsAnsweredInTheEyeSpaceOfItsGlClipPlane) {
  Gl<VO_CMD_Translatef>()(0.0f, 0.0f, 2.0f);
  const GLdouble equation[4] = {0.0, 0.0, 1.0, -1.0};  // z >= 1 in object space
  // The plane is moved to eye space at this call. Eye z is object z + 2, so z - 1 >= 0 becomes z -
  // 3 >= 0, or (0, 0, 1, -3). Transforming at query time, under the identity loaded next, would
  // give -1 in the last place.
  Gl<VO_CMD_ClipPlane>()(GL_CLIP_PLANE3, equation);
  Gl<VO_CMD_LoadIdentity>()();  // later modelview changes leave the plane alone
  // The fifth element is a guard: it must still be -5 after four values are written.
  GLdouble plane[5] = {-5, -5, -5, -5, -5};
  Gl<VO_CMD_GetClipPlane>()(GL_CLIP_PLANE3, plane);
  EXPECT_EQ(std::vector<double>(plane, plane + 5), (std::vector<double>{0, 0, 1, -3, -5}));
  // Plane 0 was never set. The buffer still holds 1 and -3 from plane 3, so the zeros there must
  // come from this query.
  Gl<VO_CMD_GetClipPlane>()(GL_CLIP_PLANE0, plane);
  EXPECT_EQ(std::vector<double>(plane, plane + 4), (std::vector<double>{0, 0, 0, 0}));
  EXPECT_EQ(Error(), GLenum{GL_NO_ERROR});
}

TEST_F(SpecificQueryTest, TextureGenerationModesAndPlanes) {
  GLint mode = 0;
  Gl<VO_CMD_GetTexGeniv>()(GL_T, GL_TEXTURE_GEN_MODE, &mode);
  EXPECT_EQ(mode, GL_EYE_LINEAR);
  GLdouble s[4], t[4], r[4];
  // By default S and T select their own coordinate, while the R plane is all zero.
  Gl<VO_CMD_GetTexGendv>()(GL_S, GL_OBJECT_PLANE, s);
  Gl<VO_CMD_GetTexGendv>()(GL_T, GL_EYE_PLANE, t);
  Gl<VO_CMD_GetTexGendv>()(GL_R, GL_EYE_PLANE, r);
  EXPECT_EQ(std::vector<double>(s, s + 4), (std::vector<double>{1, 0, 0, 0}));
  EXPECT_EQ(std::vector<double>(t, t + 4), (std::vector<double>{0, 1, 0, 0}));
  EXPECT_EQ(std::vector<double>(r, r + 4), (std::vector<double>{0, 0, 0, 0}));
  // glTexGen belongs to the texture work, not built yet: the coordinate record is set here as
  // it leaves it, with the eye plane kept as transformed at the call.
  VO_TexGenCoord& q = vo_liveState.texGen[VO_TEXGEN_Q];
  q.mode = GL_OBJECT_LINEAR;
  const float eye[4] = {0.0f, 1.5f, 0.0f, -4.25f};
  // The eye-plane query answers from eyePlaneInverse, so the values go there and not into
  // eyePlane.
  std::copy_n(eye, 4, q.eyePlaneInverse);
  GLfloat modeAsFloat = 0;
  Gl<VO_CMD_GetTexGenfv>()(GL_Q, GL_TEXTURE_GEN_MODE, &modeAsFloat);
  EXPECT_EQ(modeAsFloat, static_cast<GLfloat>(GL_OBJECT_LINEAR));
  GLfloat f[4];
  Gl<VO_CMD_GetTexGenfv>()(GL_Q, GL_EYE_PLANE, f);
  EXPECT_EQ(std::vector<float>(f, f + 4), (std::vector<float>{0, 1.5f, 0, -4.25f}));
  GLint i[4];
  // Plane components convert by value, without colour scaling. 1.5 and -4.25 show truncation
  // toward zero: rounding down would turn -4.25 into -5.
  Gl<VO_CMD_GetTexGeniv>()(GL_Q, GL_EYE_PLANE, i);
  EXPECT_EQ(std::vector<GLint>(i, i + 4), (std::vector<GLint>{0, 1, 0, -4}));  // truncated
  EXPECT_EQ(Error(), GLenum{GL_NO_ERROR});
}

// Each generation query brings the context's copy of its coordinate up to the live record
// (the eye plane as kept, not as given); a refused query leaves the copy alone.
TEST_F(SpecificQueryTest, AGenerationQueryRefreshesTheContextsCopyOfItsCoordinate) {
  VO_TexGenCoord& r = vo_liveState.texGen[VO_TEXGEN_R];
  r.mode = GL_SPHERE_MAP;
  // The three planes differ so that each field of the copy can be traced to its source; a 9 in the
  // copy would mean it was taken from eyePlane.
  const float object[4] = {2.0f, 0.0f, -1.0f, 0.5f};
  const float given[4] = {9.0f, 9.0f, 9.0f, 9.0f};
  const float kept[4] = {0.0f, 0.25f, 3.0f, 1.0f};
  std::copy_n(object, 4, r.objectPlane);
  std::copy_n(given, 4, r.eyePlane);
  std::copy_n(kept, 4, r.eyePlaneInverse);
  // A reference, so later checks see what the queries write, while s below is a snapshot by value
  // to compare against.
  const VO_TexGenCopy& copy = vo_currentContext->texGenCopies[VO_TEXGEN_R];
  const VO_TexGenCopy s = vo_currentContext->texGenCopies[VO_TEXGEN_S];

  GLfloat out[4] = {};
  // GL_R is a valid coordinate and only the name is bad, so the copy must not be refreshed before
  // the name has been checked.
  Gl<VO_CMD_GetTexGenfv>()(GL_R, GL_TEXTURE_GEN_S, out);  // a bad name
  EXPECT_EQ(Error(), GLenum{GL_INVALID_ENUM});
  EXPECT_EQ(copy.mode, GLenum{GL_EYE_LINEAR}) << "untouched";

  Gl<VO_CMD_GetTexGenfv>()(GL_R, GL_EYE_PLANE, out);
  EXPECT_EQ(Error(), GLenum{GL_NO_ERROR});
  // Only the eye plane was asked for, yet the mode and the object plane are refreshed with it.
  EXPECT_EQ(copy.mode, GLenum{GL_SPHERE_MAP});
  EXPECT_EQ(std::vector<float>(copy.objectPlane, copy.objectPlane + 4),
            std::vector<float>(object, object + 4));
  EXPECT_EQ(std::vector<float>(copy.eyePlane, copy.eyePlane + 4), std::vector<float>(kept, kept + 4));
  EXPECT_EQ(std::memcmp(&vo_currentContext->texGenCopies[VO_TEXGEN_S], &s, sizeof s), 0)
      << "the other coordinates stay";
}

TEST_F(SpecificQueryTest, PointerQueriesAnswerTheBuffersAndArraysGiven) {
  GLfloat feedback[8];
  GLuint select[8];
  Gl<VO_CMD_FeedbackBuffer>()(8, GL_2D, feedback);
  Gl<VO_CMD_SelectBuffer>()(8, select);
  const GLfloat vertices[6] = {};
  vo_liveState.vertexArray.pointer = vertices;  // glVertexPointer is not built yet
  struct Case {
    GLenum pname;
    const void* want;
  };
  const Case cases[] = {
      {GL_FEEDBACK_BUFFER_POINTER, feedback}, {GL_SELECTION_BUFFER_POINTER, select},
      {GL_VERTEX_ARRAY_POINTER, vertices},    {GL_NORMAL_ARRAY_POINTER, nullptr},
      {GL_COLOR_ARRAY_POINTER, nullptr},      {GL_INDEX_ARRAY_POINTER, nullptr},
      {GL_TEXTURE_COORD_ARRAY_POINTER, nullptr}, {GL_EDGE_FLAG_ARRAY_POINTER, nullptr},
  };
  for (const Case& c : cases) {
    // Starts as its own address, which is neither null nor any wanted pointer, so a query that
    // writes nothing fails even where nullptr is expected.
    GLvoid* got = &got;
    Gl<VO_CMD_GetPointerv>()(c.pname, &got);
    EXPECT_EQ(got, c.want) << std::hex << c.pname;
  }
  EXPECT_EQ(Error(), GLenum{GL_NO_ERROR});
}

}  // namespace
