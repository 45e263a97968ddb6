// The glTexEnv, glTexParameter and glTexGen cores through the proc table: exact enum values of
// the float forms, integer colours, the driver's own environment name, dirty marking and the
// eye-plane transforms.
#include <gtest/gtest.h>

#include <cmath>

#include "gl_fixture.h"
#include "state_block.h"
#include "state_words.h"
#include "texture_state_cores.h"

namespace {

using gl_test::Gl;

// Each test sends texture state through the GL entry points and compares the result with what is
// stored in vo_liveState, taking errors through TakeError. The calls within a test build on each
// other, so a later expectation often depends on the value an earlier call left behind. Dirty
// flags are zeroed by hand before the call under test, so that a bit seen afterwards belongs to
// that call alone.
class TextureStateCoresTest : public gl_test::CurrentContextTest {
 protected:
  // The flags are cleared after the enable, so nothing it marked is mistaken for the work of a
  // later call. A failed ASSERT here only leaves this helper, and the test goes on.
  void EnableTexturing() {
    Gl<VO_CMD_Enable>()(GL_TEXTURE_2D);
    ASSERT_NE(vo_liveState.stateFlags & VO_SF_TEXTURING, 0u);
    vo_liveState.dirtyFlags = 0;
  }
};

TEST_F(TextureStateCoresTest, EnvironmentModesCompareExactFloats) {
  Gl<VO_CMD_TexEnvf>()(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
  // GL_MODULATE is 8448 and GL_DECAL 8449. With decal current, truncating 8448.5 would show up as
  // a switch to modulate; the mode must stay decal.
  Gl<VO_CMD_TexEnvf>()(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, 8448.5f);
  EXPECT_EQ(TakeError(), GLenum{GL_INVALID_ENUM});
  EXPECT_EQ(vo_liveState.texEnv.mode, GLenum{GL_DECAL});
  Gl<VO_CMD_TexEnvf>()(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, 8448.0f);
  EXPECT_EQ(TakeError(), GLenum{GL_NO_ERROR});
  EXPECT_EQ(vo_liveState.texEnv.mode, GLenum{GL_MODULATE});
  // Modulate comes last, so the mode is known when the bad calls below are checked.
  for (GLenum mode : {GL_DECAL, GL_BLEND, GL_REPLACE, GL_MODULATE}) {
    Gl<VO_CMD_TexEnvi>()(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLint>(mode));
    EXPECT_EQ(vo_liveState.texEnv.mode, mode);
  }
  // A wrong target, a wrong value and a wrong name in turn. The mode check after them shows that
  // none stored GL_DECAL or GL_LINEAR.
  Gl<VO_CMD_TexEnvi>()(GL_TEXTURE_2D, GL_TEXTURE_ENV_MODE, GL_DECAL);
  Gl<VO_CMD_TexEnvi>()(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_LINEAR);
  Gl<VO_CMD_TexEnvi>()(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE + 2, GL_DECAL);
  EXPECT_EQ(TakeError(), GLenum{GL_INVALID_ENUM});
  EXPECT_EQ(vo_liveState.texEnv.mode, GLenum{GL_MODULATE});
}

TEST_F(TextureStateCoresTest, IntegerColoursMapOntoTheUnitRange) {
  // A signed integer c becomes (2c + 1) / (2^32 - 1), so 0 gives a tiny positive value, about
  // 2^-32, and not zero. The two extremes land exactly on 1 and -1.
  const GLint colour[4] = {0x7FFFFFFF, 0, -1, INT32_MIN};
  Gl<VO_CMD_TexEnviv>()(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, colour);
  EXPECT_EQ(vo_liveState.texEnv.red, 1.0f);
  EXPECT_EQ(vo_liveState.texEnv.green, std::ldexp(1.0f, -32));
  EXPECT_EQ(vo_liveState.texEnv.blue, -std::ldexp(1.0f, -32));
  EXPECT_EQ(vo_liveState.texEnv.alpha, -1.0f);
  const GLfloat floats[4] = {2.0f, -0.5f, 0.25f, 1.0f};
  Gl<VO_CMD_TexEnvfv>()(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, floats);
  EXPECT_EQ(vo_liveState.texEnv.red, 2.0f);  // stored unclamped
  EXPECT_EQ(vo_liveState.texEnv.green, -0.5f);
}

TEST_F(TextureStateCoresTest, TheDriverQueryNameChangesNothing) {
  EnableTexturing();
  const VO_TexEnv before = vo_liveState.texEnv;
  // The name is accepted without an error, yet the GL_DECAL passed with it is not stored.
  // Texturing is on, so a real change would have marked the texture state.
  Gl<VO_CMD_TexEnvi>()(GL_TEXTURE_ENV, 108000, GL_DECAL);
  EXPECT_EQ(TakeError(), GLenum{GL_NO_ERROR});
  EXPECT_EQ(0, std::memcmp(&before, &vo_liveState.texEnv, sizeof(before)));
  EXPECT_EQ(vo_liveState.dirtyFlags & VO_DIRTY_TEXTURE_STATE, 0u);
}

TEST_F(TextureStateCoresTest, ChangesMarkTextureStateOnlyWhileTexturing) {
  const GLfloat colour[4] = {0.5f, 0.5f, 0.5f, 0.5f};
  // Texturing is still off here. The colour is stored but marks nothing, which is why the same
  // colour counts as a repeat once texturing is on.
  vo_liveState.dirtyFlags = 0;
  Gl<VO_CMD_TexEnvfv>()(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, colour);
  EXPECT_EQ(vo_liveState.dirtyFlags & VO_DIRTY_TEXTURE_STATE, 0u);
  EnableTexturing();
  Gl<VO_CMD_TexEnvfv>()(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, colour);
  EXPECT_EQ(vo_liveState.dirtyFlags & VO_DIRTY_TEXTURE_STATE, 0u) << "the same colour again";
  // Modulate is already the current mode, yet it marks the state because the call before set the
  // colour. Repeated straight after another mode call, it marks nothing.
  Gl<VO_CMD_TexEnvi>()(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  EXPECT_NE(vo_liveState.dirtyFlags & VO_DIRTY_TEXTURE_STATE, 0u)
      << "the current mode after the colour";
  vo_liveState.dirtyFlags = 0;
  Gl<VO_CMD_TexEnvi>()(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  EXPECT_EQ(vo_liveState.dirtyFlags & VO_DIRTY_TEXTURE_STATE, 0u);
  Gl<VO_CMD_TexParameteri>()(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  EXPECT_NE(vo_liveState.dirtyFlags & VO_DIRTY_TEXTURE_STATE, 0u);
  vo_liveState.dirtyFlags = 0;
  Gl<VO_CMD_TexGeni>()(GL_S, GL_TEXTURE_GEN_MODE, GL_EYE_LINEAR);  // unchanged, still marks
  // Comparing with the whole mask demands both bits; a plain test for non-zero would pass with one
  // of them.
  EXPECT_EQ(vo_liveState.dirtyFlags & 0x220u, 0x220u);
}

TEST_F(TextureStateCoresTest, ParameterFloatsAreExactOrTruncated) {
  // Wrap modes must match exactly: GL_CLAMP is 10496, so 10496.5 is refused and the initial
  // GL_REPEAT stays.
  Gl<VO_CMD_TexParameterf>()(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, 10496.5f);
  EXPECT_EQ(TakeError(), GLenum{GL_INVALID_ENUM});
  EXPECT_EQ(vo_liveState.texParams2D.wrapS, GLenum{GL_REPEAT});
  Gl<VO_CMD_TexParameterf>()(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, 10496.0f);
  EXPECT_EQ(vo_liveState.texParams2D.wrapS, GLenum{GL_CLAMP});
  // Filters are truncated instead: 9729.9 becomes 9729, GL_LINEAR. Setting GL_NEAREST (9728) first
  // makes sure that the second call is what brings GL_LINEAR.
  Gl<VO_CMD_TexParameterf>()(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, 9728.0f);
  Gl<VO_CMD_TexParameterf>()(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, 9729.9f);
  EXPECT_EQ(TakeError(), GLenum{GL_NO_ERROR});
  EXPECT_EQ(vo_liveState.texParams2D.magFilter, GLenum{GL_LINEAR});
  EXPECT_EQ(vo_liveState.texParams2D.chipMagFilter, 0x80000u);
  Gl<VO_CMD_TexParameteri>()(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  EXPECT_EQ(vo_liveState.texParams1D.chipMinFilter, 0x600000u);
  // Converting NaN or a float beyond the integer's range is undefined in C++, so such values have
  // to be refused before any conversion. The error is taken inside the loop to check each value
  // separately.
  for (float bad : {NAN, -1.0f, 1e30f}) {
    Gl<VO_CMD_TexParameterf>()(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, bad);
    EXPECT_EQ(TakeError(), GLenum{GL_INVALID_ENUM});
  }
  Gl<VO_CMD_TexParameteri>()(GL_PROXY_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  EXPECT_EQ(TakeError(), GLenum{GL_INVALID_ENUM});
  // 0x3FFFFFFF maps to just about one half, which gives 127 or 0x7F. Blue is the lowest byte with
  // green above it; red and alpha, both 255, fill the top two.
  const GLint border[4] = {0x7FFFFFFF, 0, 0x3FFFFFFF, 0x7FFFFFFF};
  Gl<VO_CMD_TexParameteriv>()(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
  EXPECT_EQ(vo_liveState.texParams2D.packedBorder, 0xFFFF007Fu);
}

TEST_F(TextureStateCoresTest, EyePlanesFollowTheModelview) {
  // The modelview is still the identity, so the plane, its eye-space form and the derived plane
  // must all be equal.
  const GLfloat plane[4] = {1.0f, 0.0f, 0.0f, 0.0f};
  Gl<VO_CMD_TexGenfv>()(GL_S, GL_EYE_PLANE, plane);
  const VO_TexGenCoord& s = vo_liveState.texGen[VO_TEXGEN_S];
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(s.eyePlane[i], plane[i]);
    EXPECT_EQ(s.eyePlaneInverse[i], plane[i]);
    EXPECT_EQ(s.derivedPlane[i], plane[i]);
  }
  // Under a translation by (2, 0, 0) and a scale of 2 in y the plane x = 0 moves with it.
  Gl<VO_CMD_Translatef>()(2.0f, 0.0f, 0.0f);
  Gl<VO_CMD_Scalef>()(1.0f, 2.0f, 1.0f);
  // As a row vector, (1, 1, 0, 0) times the inverse scale is (1, 0.5, 0, 0); the inverse
  // translation then puts 1 * -2 = -2 into the last component.
  const GLdouble plane2[4] = {1.0, 1.0, 0.0, 0.0};
  Gl<VO_CMD_TexGendv>()(GL_T, GL_EYE_PLANE, plane2);
  const VO_TexGenCoord& t = vo_liveState.texGen[VO_TEXGEN_T];
  // p M^-1 with M^-1 = scale(1, 0.5, 1) then translate(-2, 0, 0).
  EXPECT_FLOAT_EQ(t.eyePlaneInverse[0], 1.0f);
  EXPECT_FLOAT_EQ(t.eyePlaneInverse[1], 0.5f);
  EXPECT_FLOAT_EQ(t.eyePlaneInverse[2], 0.0f);
  EXPECT_FLOAT_EQ(t.eyePlaneInverse[3], -2.0f);
  const float* m = vo_liveState.modelviewMatrix;
  for (int i = 0; i < 4; ++i) {
    // The matrix is stored by columns, so m[4 * i + row] walks down column i. Row 2 is left out
    // because eyePlaneInverse[2] is 0. The product leads back to (1, 1, 0, 0): its last component,
    // for instance, is 1 * 2 - 2 * 1 = 0.
    EXPECT_FLOAT_EQ(t.derivedPlane[i], t.eyePlaneInverse[0] * m[4 * i] +
                                           t.eyePlaneInverse[1] * m[4 * i + 1] +
                                           t.eyePlaneInverse[3] * m[4 * i + 3]);
  }
  // Sphere mapping is accepted for q too, and stored without an error.
  Gl<VO_CMD_TexGeni>()(GL_Q, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
  EXPECT_EQ(TakeError(), GLenum{GL_NO_ERROR});
  EXPECT_EQ(vo_liveState.texGen[VO_TEXGEN_Q].mode, GLenum{GL_SPHERE_MAP});
  Gl<VO_CMD_TexGenf>()(GL_S, GL_TEXTURE_GEN_MODE, 9216.5f);
  EXPECT_EQ(TakeError(), GLenum{GL_INVALID_ENUM});
  // Object planes are stored untransformed. The modelview above would have turned the last
  // component into 0.5 * -2 + 3.5 = 2.5.
  const GLdouble objectPlane[4] = {0.5, 1.5, 2.5, 3.5};
  Gl<VO_CMD_TexGendv>()(GL_R, GL_OBJECT_PLANE, objectPlane);
  EXPECT_EQ(vo_liveState.texGen[VO_TEXGEN_R].objectPlane[3], 3.5f);
}

}  // namespace
