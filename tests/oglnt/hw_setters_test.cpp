// The hardware-path state setters on a current context of the simulated board: each valid call
// stores its GL value, reaches the hardware state object (and through an update the register
// image) and marks exactly its change items with the current level bit; each refused call
// records its error and changes nothing; the scalar forms refuse the names of several values.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "device_tables.h"
#include "dispatch_table.h"
#include "enable.h"
#include "hw_setters_fixture.h"
#include "soft/fragment_state.h"
#include "window_state.h"

namespace {

using namespace context_test;
using setters_test::kLevelBit;
using setters_test::SetterTest;

// ---- Valid calls ---------------------------------------------------------------------------

struct ValidCase {
  // Passed to SCOPED_TRACE in the shared loop, so a failed check there names its row.
  const char* name;
  std::function<void()> call;
  // Runs after the call with the current context and device. State that lives in vo_liveState is
  // not passed in, so the rows read it through L().
  std::function<void(const VO_Context&, const VO_Device&)> expectStored;
  std::vector<uint32_t> items;  // the change items marked
  bool device;                  // the hardware state object changed a register group
  std::function<void()> prepare = [] {};  // so that the register image shows the state
};

// The array is static, so the pointer stays valid after the return, and each call refills it with
// the same bytes. That lets one row pass the pattern to the setter and compare against it later.
// Values wrap at eight bits: the first four bytes are 1, 8, 15 and 22, and i = 37 gives 260,
// stored as 4.
const GLubyte* StipplePattern() {
  static GLubyte pattern[128];
  for (int i = 0; i < 128; ++i) pattern[i] = static_cast<GLubyte>(i * 7 + 1);
  return pattern;
}

// Short read-only view of the live state for the rows' checks. The captureless lambdas can name it
// because it is a function at namespace scope.
const VO_StateBlock& L() { return vo_liveState; }

// The rows run in order on one context, and nothing puts the state back between them. Some setters
// do nothing when the value is already stored, so a new row needs a value that differs from the
// context's initial state and from what earlier rows leave behind.
std::vector<ValidCase> ValidCases() {
  using C = const VO_Context&;
  using D = const VO_Device&;
  // These inputs are static because the lambdas run after this function has returned. Static
  // objects need no capture and still exist then, whereas an ordinary local would be gone.
  static const GLfloat fogColor[4] = {2.0f, 0.5f, -1.0f, 1.0f};
  // Passed through the integer vector form and expected back as the float 3.0.
  static const GLint fogStart = 3;
  static const GLfloat envColor[4] = {0.1f, 0.2f, 0.3f, 0.4f};
  // The float vector form carries the enum as a number, and the setter has to turn it back into
  // GL_NEAREST before storing it.
  static const GLfloat minFilter = GL_NEAREST;
  // The row expects the fourth coefficient back as 4.0. GL transforms an eye plane by the inverse
  // modelview matrix when it is set, so this holds only while no row loads anything but the
  // identity there.
  static const GLdouble plane[4] = {1.0, 2.0, 3.0, 4.0};
  // The light rows show how a light's change item is found: VO_ITEM_LIGHT_PARAMETERS plus eight
  // times a parameter number plus the light number. Spot cutoff of light 2 is 8 * 9 + 2 = 74 past
  // the base, and constant attenuation of light 7 is 8 * 4 + 7 = 39. The general VO_ITEM_LIGHT is
  // marked as well.
  static const GLfloat cutoff = 45.0f;
  // A nonzero value turns two-sided lighting on, which shows as a normalSign of -1 on the back
  // side of the vertex slots. The row looks at slot 3, and the scalar form's test further down
  // looks at slot 0.
  static const GLfloat twoSide = 1.0f;
  static const GLint shininess = 10;
  // Material colours are not kept on the 255 scale of the clear and fog colours: 0.5 is expected
  // back as 128, where those give 127.5. The single call sets two parameters, so it marks the
  // ambient item, the diffuse item and the general material item.
  static const GLfloat ambientDiffuse[4] = {0.5f, 0.5f, 0.5f, 1.0f};
  return {
      {"DepthFunc", [] { VO_HwDepthFunc(GL_GREATER); },
       [](C c, D d) {
         EXPECT_EQ(c.depthFunc, GLenum{GL_GREATER});
         // The false argument selects the normal table of codes. The reversed table comes into use
         // after repeated turns of the depth range, which the reversal test below covers.
         EXPECT_EQ(d.depthFunc, VO_DepthFuncCode(GL_GREATER, false));
       },
       {VO_ITEM_DEPTH_FUNC}, true, [] { VO_HwEnable(GL_DEPTH_TEST); }},
      {"AlphaFunc", [] { VO_HwAlphaFunc(GL_GEQUAL, 1.5f); },
       [](C c, D d) {
         EXPECT_EQ(c.alphaFunc, GLenum{GL_GEQUAL});
         // The reference 1.5 is clamped to 1.0 before it is stored. The device then holds it
         // scaled to 255 and shifted up 16 bits.
         EXPECT_EQ(c.alphaRef, 1.0f) << "clamped";
         EXPECT_EQ(d.alphaFunc, VO_AlphaFuncCode(GL_GEQUAL));
         EXPECT_EQ(d.alphaRef, 255u << 16);
       },
       {VO_ITEM_ALPHA_FUNC}, true, [] { VO_HwEnable(GL_ALPHA_TEST); }},
      {"LogicOp", [] { VO_HwLogicOp(GL_XOR); },
       [](C c, D d) {
         EXPECT_EQ(c.logicOp, GLenum{GL_XOR});
         EXPECT_EQ(d.logicOpCode, VO_LogicOpCode(GL_XOR));
       },
       {VO_ITEM_LOGIC_OP}, true, [] { VO_HwEnable(GL_COLOR_LOGIC_OP); }},
      {"StencilFunc", [] { VO_HwStencilFunc(GL_LESS, -5, 0x1ff); },
       [](C c, D d) {
         EXPECT_EQ(c.stencilFunc, GLenum{GL_LESS});
         // The reference -5 is clamped to 0 rather than masked, since masking would have given
         // 0xfb. The value mask 0x1ff is cut to its low eight bits, 0xff.
         EXPECT_EQ(c.stencilRef, 0);
         EXPECT_EQ(c.stencilValueMask, 0xffu);
         EXPECT_EQ(d.stencilFunc, 0x70000u);
         EXPECT_EQ(d.stencilRef, 0u);
         EXPECT_EQ(d.stencilValueMask, 0xffu);
       },
       {VO_ITEM_STENCIL_FUNC}, true, [] { VO_HwEnable(GL_STENCIL_TEST); }},
      {"StencilMask", [] { VO_HwStencilMask(0x1f3); },
       [](C c, D d) {
         // The context keeps the low eight bits of 0x1f3, which are 0xf3.
         EXPECT_EQ(c.stencilWriteMask, 0xf3u);
         // The shift is done in 32 bits, so of 0xf3 only the low four bits survive: the expected
         // word is 0x30000000.
         EXPECT_EQ(d.stencilWriteMask, 0xf3u << 28);
       },
       {VO_ITEM_STENCIL_WRITE_MASK}, true,
       [] {
         // With the stencil test off the new mask might not show in the register image, and the
         // row's final check that an update changes the image relies on it showing.
         VO_HwEnable(GL_STENCIL_TEST);
         vo_currentDevice->registers->ancillaryMaskMode = 2;  // the mask reaches the image
       }},
      {"StencilOp", [] { VO_HwStencilOp(GL_REPLACE, GL_INCR, GL_DECR); },
       [](C c, D d) {
         // The three arguments go to fail, depth fail and depth pass in that order. Each has its
         // own code table on the device side, so three different operations are used to catch a
         // swapped pair.
         EXPECT_EQ(c.stencilFail, GLenum{GL_REPLACE});
         EXPECT_EQ(c.stencilDepthFail, GLenum{GL_INCR});
         EXPECT_EQ(c.stencilDepthPass, GLenum{GL_DECR});
         EXPECT_EQ(d.stencilFailOp, VO_StencilFailCode(GL_REPLACE));
         EXPECT_EQ(d.stencilDepthFailOp, VO_StencilDepthFailCode(GL_INCR));
         EXPECT_EQ(d.stencilPassOp, VO_StencilPassCode(GL_DECR));
       },
       {VO_ITEM_STENCIL_OP}, true, [] { VO_HwEnable(GL_STENCIL_TEST); }},
      {"ColorMask", [] { VO_ColorMask(GL_TRUE, GL_FALSE, 2, GL_FALSE); },
       [](C c, D d) {
         // Blue is passed as 2 to show that any nonzero value counts as true and is stored as 1,
         // both in the context and on the device.
         EXPECT_EQ(std::vector<int>(c.colorWrite, c.colorWrite + 4), (std::vector<int>{1, 0, 1, 0}));
         EXPECT_EQ(std::vector<uint32_t>(d.colorWrite, d.colorWrite + 4),
                   (std::vector<uint32_t>{1, 0, 1, 0}));
       },
       {VO_ITEM_WRITE_MASKS}, true},
      {"DepthMask", [] { VO_DepthMask(GL_FALSE); },
       [](C c, D d) {
         // The depth mask has no change item of its own in this row: the item list is empty, yet
         // the device must be marked and the image must change.
         EXPECT_EQ(c.depthWriteEnable, 0);
         EXPECT_EQ(d.depthWriteEnable, 0u);
       },
       {}, true},
      {"PolygonStipple", [] { VO_HwPolygonStipple(StipplePattern()); },
       [](C c, D d) {
         // The context keeps the application's 128 bytes in their own order. The reordered words
         // for the chip are kept beside them, and those are what the device must match.
         EXPECT_EQ(std::memcmp(c.polygonStipple, StipplePattern(), 128), 0);
         // Each row's first byte goes on top for the chip.
         EXPECT_EQ(d.polygonStipple[0], 0x01080f16u);
         EXPECT_EQ(std::memcmp(d.polygonStipple, c.polygonStippleChip, 128), 0);
       },
       {}, true},
      {"ClearColor", [] { VO_HwClearColor(0.25f, 2.0f, -1.0f, 0.5f); },
       [](C c, D d) {
         // The context keeps the clear colour clamped to 0..1 but unscaled, so 2.0 becomes 1.0 and
         // -1.0 becomes 0.0.
         EXPECT_EQ(std::vector<float>(c.clearColor, c.clearColor + 4),
                   (std::vector<float>{0.25f, 1.0f, 0.0f, 0.5f}));
         // Both colour buffers carry their own copy, scaled by 255 after the clamp: 0.25 becomes
         // 63.75 and 0.5 becomes 127.5. A setter that updated just the buffer being drawn would
         // fail here.
         for (const VO_Buffer* b : {&c.frontBuffer, &c.backBuffer}) {
           EXPECT_EQ(std::vector<float>(b->clearColor, b->clearColor + 4),
                     (std::vector<float>{63.75f, 255.0f, 0.0f, 127.5f}));
         }
         EXPECT_EQ(d.clearColor[VO_GREEN], 255.0f);
       },
       {VO_ITEM_CLEAR_COLOR}, false},
      {"ClearDepth", [] { VO_ClearDepth(0.5); },
       [](C c, D d) {
         EXPECT_EQ(c.clearDepth, 0.5);
         // The device value is the clamped depth times 16777215, so 0.5 becomes 8388607.5. The
         // context keeps the plain 0.5.
         EXPECT_EQ(d.clearDepth, 0.5f * 16777215.0f);
       },
       {VO_ITEM_CLEAR_DEPTH}, false},
      {"ClearStencil", [] { VO_HwClearStencil(0x1fe); },
       [](C c, D d) {
         // The value is cut to eight bits: 0x1fe becomes 0xfe in both places.
         EXPECT_EQ(c.clearStencil, 0xfe);
         EXPECT_EQ(d.clearStencil, 0xfeu);
       },
       {VO_ITEM_CLEAR_STENCIL}, false},
      {"ReadBufferFront", [] { VO_ReadBuffer(GL_FRONT_LEFT); },
       [](C c, D) {
         // Two fields record the mode. One holds the resolved buffer, where GL_FRONT_LEFT becomes
         // GL_FRONT, and the other keeps the name exactly as the caller gave it.
         EXPECT_EQ(c.pixel.readBuffer, GLenum{GL_FRONT});
         EXPECT_EQ(c.pixel.readBufferCopy, GLenum{GL_FRONT_LEFT});
         EXPECT_EQ(c.readSurface, c.frontSurface);
       },
       {}, false},
      {"DrawBufferFront", [] { VO_HwDrawBuffer(GL_FRONT); },
       [](C c, D d) {
         EXPECT_EQ(c.drawBufferMode, GLenum{GL_FRONT});
         // The draw surface must follow the mode together with the device's code, since the two
         // are set separately and drawing needs both to name the same buffer.
         EXPECT_EQ(c.drawSurface, c.frontSurface);
         EXPECT_EQ(d.mainDrawBuffer, uint32_t{VO_DRAW_FRONT});
       },
       {VO_ITEM_DRAW_BUFFER}, true},
      {"Viewport", [] { VO_HwViewport(10, 20, 100, 50); },
       [](C c, D) {
         // The rectangle is kept twice, as integers in the live state and as floats in the context
         // record. Neither goes through the device, so the row expects no device mark.
         EXPECT_EQ(std::vector<int32_t>(L().viewport, L().viewport + 4),
                   (std::vector<int32_t>{10, 20, 100, 50}));
         EXPECT_EQ(std::vector<float>(c.viewport, c.viewport + 4),
                   (std::vector<float>{10.0f, 20.0f, 100.0f, 50.0f}));
       },
       {VO_ITEM_VIEWPORT}, false},
      {"DepthRange", [] { VO_HwDepthRange(0.25, 0.75); },
       [](C c, D) {
         // The live state holds the range as floats and the context as the doubles passed in. Near
         // stays below far here, so no reversal takes place and the device is not touched.
         EXPECT_EQ(L().depthRangeNear, 0.25f);
         EXPECT_EQ(L().depthRangeFar, 0.75f);
         EXPECT_EQ(c.depthNear, 0.25);
         EXPECT_EQ(c.depthFar, 0.75);
       },
       {VO_ITEM_DEPTH_RANGE}, false},
      {"Scissor", [] { VO_HwScissor(1, 2, 30, 40); },
       [](C, D) { EXPECT_EQ(L().scissor[3], 40); }, {VO_ITEM_SCISSOR}, false},
      {"PolygonMode", [] { VO_HwPolygonMode(GL_FRONT, GL_LINE); },
       [](C, D) { EXPECT_EQ(L().polygonModes[0], GLenum{GL_LINE}); }, {VO_ITEM_POLYGON_MODE},
       false},
      {"PointSize", [] { VO_HwPointSize(2.6f); },
       [](C, D) { EXPECT_EQ(L().pointSize, 2.6f); }, {VO_ITEM_POINT}, false},
      {"LineWidth", [] { VO_HwLineWidth(3.0f); },
       [](C, D) { EXPECT_EQ(L().lineWidthInt, 3); }, {VO_ITEM_LINE}, false},
      {"LineStipple", [] { VO_HwLineStipple(3, 0xf0f0); },
       [](C, D) {
         // The call takes the factor first and the pattern second. Two clearly different values
         // show that they are not exchanged.
         EXPECT_EQ(L().lineStipplePattern, 0xf0f0u);
         EXPECT_EQ(L().lineStippleFactor, 3);
       },
       {VO_ITEM_LINE}, false},
      {"FrontFace", [] { VO_HwFrontFace(GL_CW); },
       [](C, D) { EXPECT_EQ(L().frontFace, 1u); }, {VO_ITEM_FRONT_FACE}, false},
      {"CullFace", [] { VO_HwCullFace(GL_FRONT); },
       [](C, D) { EXPECT_EQ(L().cullFaceMode, GLenum{GL_FRONT}); }, {VO_ITEM_CULL_FACE}, false},
      {"ShadeModel", [] { VO_HwShadeModel(GL_FLAT); },
       [](C, D) { EXPECT_NE(L().stateFlags & VO_SF_FLAT, 0u); }, {VO_ITEM_SHADE_MODEL}, false},
      {"MatrixMode", [] { VO_HwMatrixMode(GL_PROJECTION); },
       [](C c, D) {
         EXPECT_EQ(c.matrixMode, GLenum{GL_PROJECTION});
         // The mode also moves the currentMatrix pointer, so later matrix calls act on the
         // projection matrix without looking at the mode again.
         EXPECT_EQ(L().currentMatrix, vo_liveState.projectionMatrix);
       },
       {114}, false},
      {"FogColor", [] { VO_HwFogfv(GL_FOG_COLOR, fogColor); },
       [](C, D) {
         // Fog colour is stored as alpha, red, green, blue, clamped and scaled by 255. From the
         // input {2.0, 0.5, -1.0, 1.0}, alpha 1.0 gives 255, red 2.0 is clamped and gives 255,
         // green 0.5 gives 127.5 and blue -1.0 gives 0.
         EXPECT_EQ(std::vector<float>(L().fogColor, L().fogColor + 4),
                   (std::vector<float>{255.0f, 255.0f, 127.5f, 0.0f}));
       },
       {VO_ITEM_FOG_COLOR}, false},
      {"FogDensity", [] { VO_HwFogf(GL_FOG_DENSITY, 0.5f); },
       [](C, D) { EXPECT_EQ(L().fogDensity, 0.5f); }, {VO_ITEM_FOG_DENSITY}, false},
      {"FogStart", [] { VO_HwFogiv(GL_FOG_START, &fogStart); },
       [](C, D) { EXPECT_EQ(L().fogStart, 3.0f); }, {VO_ITEM_FOG_START}, false},
      {"FogMode", [] { VO_HwFogi(GL_FOG_MODE, GL_LINEAR); },
       [](C, D) { EXPECT_EQ(L().fogMode, GLenum{GL_LINEAR}); }, {VO_ITEM_FOG_MODE}, false},
      {"TexEnvColor", [] { VO_HwTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, envColor); },
       [](C, D) {
         // Unlike the fog colour, the environment colour is stored without the 255 scale.
         EXPECT_EQ(L().texEnv.red, 0.1f);
         EXPECT_EQ(L().texEnv.alpha, 0.4f);
       },
       {VO_ITEM_TEX_ENV_COLOR}, false},
      {"TexEnvMode", [] { VO_HwTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL); },
       [](C, D) { EXPECT_EQ(L().texEnv.mode, GLenum{GL_DECAL}); },
       {VO_ITEM_TEX_ENV_MODE}, false},
      {"TexParameterMinFilter",
       [] { VO_HwTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter); },
       [](C c, D) {
         EXPECT_EQ(L().texParams2D.minFilter, GLenum{GL_NEAREST});
         EXPECT_EQ(L().texParams2D.chipMinFilter, 0u);
         // The bound texture and the context's copy follow the parameters.
         EXPECT_EQ(c.texParamCopies[VO_TARGET_2D].minFilter, GLenum{GL_NEAREST});
         EXPECT_EQ(c.boundTextures[VO_TARGET_2D]->params.minFilter, GLenum{GL_NEAREST});
       },
       {VO_ITEM_TEX_MIN_FILTER, VO_ITEM_TEX_PARAMETERS}, false},
      {"TexParameterWrap", [] { VO_HwTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_WRAP_T, GL_CLAMP); },
       [](C c, D) {
         // A wrap change on the 1D target marks the wrap item and the general texture parameter
         // item, the same pair of kinds as the filter row, and must also reach the texture bound
         // to that target.
         EXPECT_EQ(L().texParams1D.wrapT, GLenum{GL_CLAMP});
         EXPECT_EQ(c.boundTextures[VO_TARGET_1D]->params.wrapT, GLenum{GL_CLAMP});
       },
       {VO_ITEM_TEX_WRAP, VO_ITEM_TEX_PARAMETERS}, false},
      {"TexGenPlane", [] { VO_HwTexGendv(GL_T, GL_EYE_PLANE, plane); },
       [](C, D) { EXPECT_EQ(L().texGen[VO_TEXGEN_T].eyePlane[3], 4.0f); },
       {VO_ITEM_TEX_GEN}, false},
      {"LightSpotCutoff", [] { VO_HwLightfv(GL_LIGHT2, GL_SPOT_CUTOFF, &cutoff); },
       [](C, D) { EXPECT_EQ(L().lights[2].spotCutoff, 45.0f); },
       {VO_ITEM_LIGHT_PARAMETERS + 8 * 9 + 2, VO_ITEM_LIGHT}, false},
      {"LightAttenuation", [] { VO_HwLighti(GL_LIGHT7, GL_CONSTANT_ATTENUATION, 2); },
       [](C, D) { EXPECT_EQ(L().lights[7].attenuation[0], 2.0f); },
       {VO_ITEM_LIGHT_PARAMETERS + 8 * 4 + 7, VO_ITEM_LIGHT}, false},
      {"LightModelTwoSide", [] { VO_HwLightModelfv(GL_LIGHT_MODEL_TWO_SIDE, &twoSide); },
       [](C, D) { EXPECT_EQ(L().vertexSlots[3].back.normalSign, -1.0f); },
       {VO_ITEM_LIGHT_MODEL_TWO_SIDE}, false},
      {"LightModelLocalViewer", [] { VO_HwLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 1); },
       [](C, D) { EXPECT_EQ(L().lighting.localViewer, 1u); },
       {VO_ITEM_LIGHT_MODEL_LOCAL_VIEWER}, false},
      {"MaterialAmbientAndDiffuse",
       [] { VO_HwMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, ambientDiffuse); },
       [](C, D) { EXPECT_EQ(L().currentVertex->back.diffuse[1], 128.0f); },
       {VO_ITEM_MATERIAL_AMBIENT, VO_ITEM_MATERIAL_DIFFUSE, VO_ITEM_MATERIAL}, false},
      {"MaterialShininess", [] { VO_HwMateriali(GL_BACK, GL_SHININESS, shininess); },
       [](C, D) { EXPECT_EQ(L().currentVertex->back.shininess, 10.0f); },
       {VO_ITEM_MATERIAL_SHININESS, VO_ITEM_MATERIAL}, false},
  };
}

// Runs each row on the one context from SetUp. Rows therefore depend on their order, and on Settle
// to remove the marks of the row before.
TEST_F(SetterTest, ValidCallsStoreSendAndMarkTheirItemsWithTheLevelBit) {
  for (const ValidCase& c : ValidCases()) {
    SCOPED_TRACE(c.name);
    // The preparation comes before Settle, so the items, device mark and register changes it
    // causes are flushed and not counted as the work of the call under test.
    c.prepare();
    Settle();
    c.call();
    EXPECT_EQ(Error(), GLenum{GL_NO_ERROR});
    EXPECT_EQ(vo_liveState.callFailed, GLenum{GL_NO_ERROR});
    c.expectStored(*context, *device);
    // MarkedItems returns items in rising order and the vectors are compared whole, so a row's
    // list must be written in rising order too. A missing item and an extra one both fail.
    EXPECT_EQ(MarkedItems(), c.items);
    // Settle zeroed the item words, so equality shows that the setter ORed in the current level
    // bit and no other bit.
    for (uint32_t item : c.items) EXPECT_EQ(vo_liveState.attribChangeMask[item], kLevelBit);
    // Checked in both directions: a setter that marks the device without need fails just as one
    // that forgets to.
    EXPECT_EQ(DeviceMarked(), c.device);
    // Rows without a device change skip this check. UpdateChangesImage itself runs the update, so
    // it comes last, after the marks have been read.
    if (c.device) {
      EXPECT_TRUE(UpdateChangesImage()) << "the change reaches the register image";
    }
  }
}

// ---- Refused calls ---------------------------------------------------------------------------

struct RefusedCase {
  const char* name;
  std::function<void()> call;
  // The single error the call must leave in vo_liveState.errorCode.
  GLenum error;
  // When true, the call is made with the begin flag set in the live state, so it is refused for
  // its timing even though its arguments would be accepted.
  bool inBegin;
};

// Since a refused call leaves no trace, these rows do not depend on one another and may be
// reordered. Several sit right at a limit: GL_NEVER - 1 and GL_ALWAYS + 1 lie just outside the
// comparison names, a spot exponent of 128.5 just passes 128, a cutoff of 91 passes 90, and
// GL_LIGHT0 + 8 is the first name after the eight lights.
std::vector<RefusedCase> RefusedCases() {
  // Ordinary in-range values, so that where they are passed, the refusal comes from the name or
  // from the begin flag and not from the numbers.
  static const GLfloat four[4] = {0.5f, 0.5f, 0.5f, 0.5f};
  static const GLint fourInts[4] = {1, 1, 1, 1};
  // E is for a name the call does not accept, O for a call made inside begin or a buffer refused
  // for this context, and V for a number out of range.
  const GLenum E = GL_INVALID_ENUM;
  const GLenum O = GL_INVALID_OPERATION;
  const GLenum V = GL_INVALID_VALUE;
  return {
      {"DepthFuncEnum", [] { VO_HwDepthFunc(GL_NEVER - 1); }, E, false},
      {"DepthFuncBegin", [] { VO_HwDepthFunc(GL_GREATER); }, O, true},
      {"AlphaFuncEnum", [] { VO_HwAlphaFunc(GL_ALWAYS + 1, 0.5f); }, E, false},
      {"AlphaFuncBegin", [] { VO_HwAlphaFunc(GL_LESS, 0.5f); }, O, true},
      {"BlendSourceColourAsSource", [] { VO_HwBlendFunc(GL_SRC_COLOR, GL_ZERO); }, E, false},
      {"BlendDestColourAsDest", [] { VO_HwBlendFunc(GL_ONE, GL_DST_COLOR); }, E, false},
      {"BlendSaturateAsDest", [] { VO_HwBlendFunc(GL_ONE, GL_SRC_ALPHA_SATURATE); }, E, false},
      {"BlendNoFactor", [] { VO_HwBlendFunc(0x1234, GL_ZERO); }, E, false},
      {"BlendBegin", [] { VO_HwBlendFunc(GL_SRC_ALPHA, GL_ONE); }, O, true},
      {"LogicOpEnum", [] { VO_HwLogicOp(GL_SET + 1); }, E, false},
      {"LogicOpBegin", [] { VO_HwLogicOp(GL_XOR); }, O, true},
      {"StencilFuncEnum", [] { VO_HwStencilFunc(0, 1, 1); }, E, false},
      {"StencilFuncBegin", [] { VO_HwStencilFunc(GL_LESS, 1, 1); }, O, true},
      {"StencilMaskBegin", [] { VO_HwStencilMask(3); }, O, true},
      {"StencilOpFail", [] { VO_HwStencilOp(0x1234, GL_KEEP, GL_KEEP); }, E, false},
      {"StencilOpDepthFail", [] { VO_HwStencilOp(GL_KEEP, GL_INVERT + 1, GL_KEEP); }, E, false},
      {"StencilOpPassWrap", [] { VO_HwStencilOp(GL_KEEP, GL_KEEP, 0x8507); }, E, false},
      {"StencilOpBegin", [] { VO_HwStencilOp(GL_ZERO, GL_ZERO, GL_ZERO); }, O, true},
      {"ColorMaskBegin", [] { VO_ColorMask(0, 0, 0, 0); }, O, true},
      {"IndexMaskBegin", [] { VO_IndexMask(0); }, O, true},
      {"DepthMaskBegin", [] { VO_DepthMask(GL_FALSE); }, O, true},
      {"PolygonStippleBegin", [] { VO_HwPolygonStipple(StipplePattern()); }, O, true},
      {"ClearColorBegin", [] { VO_HwClearColor(1, 1, 1, 1); }, O, true},
      {"ClearDepthBegin", [] { VO_ClearDepth(0.5); }, O, true},
      {"ClearIndexBegin", [] { VO_ClearIndex(2.0f); }, O, true},
      {"ClearStencilBegin", [] { VO_HwClearStencil(4); }, O, true},
      {"ReadBufferBothEnum", [] { VO_ReadBuffer(GL_FRONT_AND_BACK); }, E, false},
      {"ReadBufferNoName", [] { VO_ReadBuffer(0x1234); }, E, false},
      {"ReadBufferLeft", [] { VO_ReadBuffer(GL_LEFT); }, O, false},
      {"ReadBufferRight", [] { VO_ReadBuffer(GL_FRONT_RIGHT); }, O, false},
      {"ReadBufferMissingAux", [] { VO_ReadBuffer(GL_AUX0); }, O, false},
      {"ReadBufferBegin", [] { VO_ReadBuffer(GL_BACK); }, O, true},
      {"DrawBufferRight", [] { VO_HwDrawBuffer(GL_BACK_RIGHT); }, O, false},
      {"DrawBufferNoName", [] { VO_HwDrawBuffer(0x1234); }, E, false},
      {"DrawBufferBegin", [] { VO_HwDrawBuffer(GL_FRONT); }, O, true},
      {"ViewportNegative", [] { VO_HwViewport(0, 0, -1, 5); }, V, false},
      {"ViewportBegin", [] { VO_HwViewport(0, 0, 5, 5); }, O, true},
      {"DepthRangeBegin", [] { VO_HwDepthRange(1.0, 0.0); }, O, true},
      {"ScissorNegative", [] { VO_HwScissor(0, 0, 4, -4); }, V, false},
      {"PolygonModeEnum", [] { VO_HwPolygonMode(GL_FRONT, 0x1234); }, E, false},
      {"PointSizeZero", [] { VO_HwPointSize(0.0f); }, V, false},
      {"LineWidthNegative", [] { VO_HwLineWidth(-1.0f); }, V, false},
      {"LineStippleBegin", [] { VO_HwLineStipple(2, 0xff); }, O, true},
      {"FrontFaceEnum", [] { VO_HwFrontFace(0); }, E, false},
      {"CullFaceEnum", [] { VO_HwCullFace(GL_CW); }, E, false},
      {"ShadeModelEnum", [] { VO_HwShadeModel(0); }, E, false},
      {"MatrixModeEnum", [] { VO_HwMatrixMode(GL_TEXTURE + 1); }, E, false},
      {"FogNoName", [] { VO_HwFogfv(0x1234, four); }, E, false},
      {"FogModeValue", [] { VO_HwFogi(GL_FOG_MODE, 0x1234); }, E, false},
      {"FogScalarColour", [] { VO_HwFogf(GL_FOG_COLOR, 1.0f); }, E, false},
      {"FogIntegerScalarColour", [] { VO_HwFogi(GL_FOG_COLOR, 1); }, E, false},
      {"TexEnvScalarColour", [] { VO_HwTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, 1.0f); }, E,
       false},
      {"TexParameterScalarBorder",
       [] { VO_HwTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, 1); }, E, false},
      {"TexGenScalarObjectPlane", [] { VO_HwTexGenf(GL_S, GL_OBJECT_PLANE, 1.0f); }, E, false},
      {"TexGenScalarEyePlane", [] { VO_HwTexGend(GL_Q, GL_EYE_PLANE, 1.0); }, E, false},
      {"TexGenIntegerScalarPlane", [] { VO_HwTexGeni(GL_R, GL_EYE_PLANE, 1); }, E, false},
      {"LightScalarColour", [] { VO_HwLightf(GL_LIGHT0, GL_AMBIENT, 1.0f); }, E, false},
      {"LightScalarPosition", [] { VO_HwLighti(GL_LIGHT0, GL_POSITION, 1); }, E, false},
      {"LightModelScalarAmbient", [] { VO_HwLightModelf(GL_LIGHT_MODEL_AMBIENT, 1.0f); }, E,
       false},
      {"MaterialScalarColour", [] { VO_HwMaterialf(GL_FRONT, GL_DIFFUSE, 1.0f); }, E, false},
      {"MaterialIntegerScalarIndexes", [] { VO_HwMateriali(GL_FRONT, GL_COLOR_INDEXES, 1); }, E,
       false},
      // A core that refuses: the wrapper leaves everything as it was.
      {"TexEnvCore", [] { VO_HwTexEnvfv(GL_TEXTURE_2D, GL_TEXTURE_ENV_COLOR, four); }, E,
       false},
      {"TexEnvCoreBegin", [] { VO_HwTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, four); }, O,
       true},
      {"TexParameterCore",
       [] { VO_HwTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR_MIPMAP_LINEAR); },
       E, false},
      {"TexParameterCorePriority",
       [] { VO_HwTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_PRIORITY, 0.5f); }, E, false},
      {"TexGenCore", [] { VO_HwTexGenfv(GL_Q + 1, GL_OBJECT_PLANE, four); }, E, false},
      {"TexGenCoreMode", [] { VO_HwTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_LINEAR); }, E, false},
      {"LightExponentRange", [] { VO_HwLightf(GL_LIGHT1, GL_SPOT_EXPONENT, 128.5f); }, V, false},
      {"LightCutoffRange", [] { VO_HwLighti(GL_LIGHT1, GL_SPOT_CUTOFF, 91); }, V, false},
      {"LightNoLight", [] { VO_HwLightfv(GL_LIGHT0 + 8, GL_AMBIENT, four); }, E, false},
      {"LightBegin", [] { VO_HwLightfv(GL_LIGHT0, GL_AMBIENT, four); }, O, true},
      {"LightModelBegin", [] { VO_HwLightModeliv(GL_LIGHT_MODEL_AMBIENT, fourInts); }, O, true},
      {"MaterialNoFace", [] { VO_HwMaterialiv(GL_LEFT, GL_SPECULAR, fourInts); }, E, false},
      {"MaterialShininessRange", [] { VO_HwMaterialf(GL_FRONT, GL_SHININESS, 129.0f); }, V,
       false},
  };
}

TEST_F(SetterTest, RefusedCallsRecordTheirErrorAndChangeNothing) {
  for (const RefusedCase& c : RefusedCases()) {
    SCOPED_TRACE(c.name);
    Settle();
    // The flag is set before the snapshot is taken, so it is part of both sides of the comparison
    // and does not count as a change.
    if (c.inBegin) EnterBegin();
    const setters_test::Snapshot before = Take();
    // The software blend factors are globals outside the snapshot, so they are set to a known
    // value here and checked separately after the call.
    vo_swBlendSource = GL_ZERO;
    vo_swBlendDest = GL_ZERO;
    c.call();
    EXPECT_EQ(Error(), c.error);
    // Full setters leave the per-call word alone; wrappers clear it again.
    EXPECT_EQ(vo_liveState.callFailed, GLenum{GL_NO_ERROR});
    // The recorded error is the one change a refused call is allowed to make. It is reset so that
    // the byte-for-byte comparison of the live state can pass.
    vo_liveState.errorCode = GL_NO_ERROR;
    ExpectUnchangedSince(before);
    EXPECT_EQ(vo_swBlendSource, GLenum{GL_ZERO}) << "nothing reached the software blend factors";
    EXPECT_EQ(vo_swBlendDest, GLenum{GL_ZERO});
    // Done after the comparison, because clearing the flag earlier would itself differ from the
    // snapshot. For rows that never set the flag it changes nothing.
    LeaveBegin();
  }
}

// A full setter's error is only the first error: a pending one stays.
TEST_F(SetterTest, AFullSetterKeepsAnEarlierError) {
  // The pending error differs from the GL_INVALID_ENUM that the refused call below raises by
  // itself, so an overwrite would be seen.
  vo_liveState.errorCode = GL_INVALID_VALUE;
  VO_HwDepthFunc(0);
  EXPECT_EQ(Error(), GLenum{GL_INVALID_VALUE});
  EXPECT_EQ(vo_liveState.callFailed, GLenum{GL_NO_ERROR});
}

// A failure left from an earlier call does not stop the next wrapper.
TEST_F(SetterTest, AWrapperIgnoresAFailureOfAnEarlierCall) {
  // A wrapper tells from callFailed whether its core refused. It must therefore clear the word
  // before calling the core, or this old failure would make it skip its marking.
  vo_liveState.callFailed = GL_INVALID_ENUM;
  VO_HwPointSize(4.0f);
  EXPECT_EQ(vo_liveState.pointSize, 4.0f);
  // The item is marked after the core succeeds, so this shows that the wrapper ran to its end and
  // did not merely store the size.
  EXPECT_EQ(vo_liveState.attribChangeMask[VO_ITEM_POINT], kLevelBit);
  EXPECT_EQ(vo_liveState.callFailed, GLenum{GL_NO_ERROR});
}

// ---- Setters that compare ----------------------------------------------------------------

TEST_F(SetterTest, UnchangedValuesChangeNothing) {
  // Each call ends up with the value a new context already holds. GL_LESS, GL_COPY and a clear
  // depth of 1.0 are GL's initial values, while the stencil arguments match after being cut to
  // eight bits: 0x3ff becomes 0xff and 0x100 becomes 0.
  const std::vector<std::pair<const char*, std::function<void()>>> calls = {
      {"DepthFunc", [] { VO_HwDepthFunc(GL_LESS); }},
      {"LogicOp", [] { VO_HwLogicOp(GL_COPY); }},
      {"StencilMask", [] { VO_HwStencilMask(0x3ff); }},
      {"ClearStencilBeyondEightBits", [] { VO_HwClearStencil(0x100); }},
      {"ClearDepth", [] { VO_ClearDepth(1.0); }},
  };
  for (const auto& [name, call] : calls) {
    SCOPED_TRACE(name);
    Settle();
    const setters_test::Snapshot before = Take();
    call();
    // The snapshot includes the change items and the dirty flags, so this also proves that nothing
    // was marked, not just that the stored values are equal.
    ExpectUnchangedSince(before);
  }
}

TEST_F(SetterTest, ClearStencilComparesTheLowEightBits) {
  VO_HwClearStencil(0xff);
  // Drops the item marked by the first call, so that the check below sees the second call alone.
  Settle();
  // 0x1ff cut to eight bits is 0xff, the value already stored, so the setter must compare after
  // the cut and not before.
  VO_HwClearStencil(0x1ff);
  EXPECT_TRUE(MarkedItems().empty());
  EXPECT_EQ(context->clearStencil, 0xff);
}

// ---- Blend factors and the software path -------------------------------------------------

TEST_F(SetterTest, APairTheChipLacksSendsEveryClassToSoftwareAndAnotherBringsThemBack) {
  // Blending has to be on for the pair to matter to the choice of path. Settle then removes the
  // marks this leaves.
  VO_HwEnable(GL_BLEND);
  Settle();
  VO_HwBlendFunc(GL_DST_ALPHA, GL_ZERO);
  // For each class the blend reason bit must be set and the path mode must have switched to
  // software. Reasons are kept as separate bits, so one cause can be withdrawn without disturbing
  // another.
  for (uint32_t c = 0; c < VO_CLASS_COUNT; ++c) {
    EXPECT_NE(context->path.reasons[c] & (1u << VO_REASON_BLEND), 0u) << "class " << c;
    EXPECT_NE(context->path.pathMode[c] & VO_PATH_SOFTWARE, 0u) << "class " << c;
  }
  EXPECT_EQ(MarkedItems(), std::vector<uint32_t>{VO_ITEM_BLEND_FUNC});
  EXPECT_EQ(vo_swBlendSource, GLenum{GL_DST_ALPHA}) << "the software blend has the pair";
  EXPECT_EQ(vo_swBlendDest, GLenum{GL_ZERO});

  // A pair the chip has withdraws the blend reason. No other reason is in force in this test, so
  // each class must also leave the software path.
  VO_HwBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  for (uint32_t c = 0; c < VO_CLASS_COUNT; ++c) {
    EXPECT_EQ(context->path.reasons[c] & (1u << VO_REASON_BLEND), 0u) << "class " << c;
    EXPECT_EQ(context->path.pathMode[c] & VO_PATH_SOFTWARE, 0u) << "class " << c;
  }
  EXPECT_EQ(context->blendSource, GLenum{GL_SRC_ALPHA});
  EXPECT_EQ(context->blendDest, GLenum{GL_ONE_MINUS_SRC_ALPHA});
  // Source and destination use separate code tables, so the two device fields are checked each
  // against its own.
  EXPECT_EQ(device->blendSource, VO_BlendSourceCode(GL_SRC_ALPHA));
  EXPECT_EQ(device->blendDest, VO_BlendDestCode(GL_ONE_MINUS_SRC_ALPHA));
  // There is no Settle between the two blend calls, so the mark alone does not tell which one made
  // it. The code checks above tie the device state to the second pair.
  EXPECT_TRUE(DeviceMarked());
  EXPECT_TRUE(UpdateChangesImage());
}

TEST_F(SetterTest, BlendFuncDoesNothingAtAllInAColourIndexContext) {
  Use(Create(kIndexDouble), kIndexDouble);
  // One pair is legal but beyond the chip and the other is no factor name at all. The second
  // raises no error either, which shows that the test for colour index comes before the arguments
  // are checked.
  for (const auto& [source, dest] : std::vector<std::pair<GLenum, GLenum>>{
           {GL_DST_ALPHA, GL_ZERO}, {0x1234, 0x1234}}) {
    const setters_test::Snapshot before = Take();
    VO_HwBlendFunc(source, dest);
    EXPECT_EQ(Error(), GLenum{GL_NO_ERROR});
    ExpectUnchangedSince(before);
  }
}

// ---- Depth range and its reversal mode ---------------------------------------------------

struct RangeStep {
  // Passed to the setter as given and expected back unchanged in the context record, whatever the
  // live state receives.
  double zNear, zFar;
  bool reversalMode;   // bit 0x8000000 of vo_rasterFlags afterwards
  float liveNear, liveFar;  // what the generic routine received
  bool reversedCode;   // the depth function was sent from the reversed table
  bool depthClear;     // a depth clear was loaded
};

// A turn is a change in which of near and far is larger, counted from the initial 0..1 order.
// Steps 0, 1 and 2 each turn, and the third turn enters the mode. From then on the live range runs
// from 0 to the distance between the pair, so (0.8, 0.2) becomes 0..0.6 and (0.2, 0.6) becomes
// 0..0.4.
TEST_F(SetterTest, ThreeTurnsSinceTheLastClearEnterTheReversalModeUntilTheNextClear) {
  const std::vector<RangeStep> steps = {
      {1.0, 0.0, false, 1.0f, 0.0f, false, false},
      {0.0, 1.0, false, 0.0f, 1.0f, false, false},
      {1.0, 0.0, true, 0.0f, 1.0f, true, true},   // third turn
      {0.8, 0.2, true, 0.0f, 0.6f, true, false},  // no turn: no clear
      {0.2, 0.6, true, 0.0f, 0.4f, false, true},  // a turn back: normal codes, a clear
      {0.9, 0.1, true, 0.0f, 0.8f, true, true},
  };
  vo_liveState.depthReversalCount = 0;  // as glClear leaves it
  for (size_t i = 0; i < steps.size(); ++i) {
    const RangeStep& step = steps[i];
    SCOPED_TRACE("step " + std::to_string(i));
    // Reset before each step, so that a depth clear found afterwards was loaded by this step's
    // call and not by an earlier one.
    device->registers->clearPending = 0;
    device->registers->clearFlags = 0;
    VO_HwDepthRange(step.zNear, step.zFar);
    EXPECT_EQ((vo_liveState.rasterFlags & VO_RF_DEPTH_REVERSED) != 0, step.reversalMode);
    EXPECT_FLOAT_EQ(vo_liveState.depthRangeNear, step.liveNear);
    EXPECT_FLOAT_EQ(vo_liveState.depthRangeFar, step.liveFar);
    // The context keeps the caller's pair even when the live range was rewritten, so a query can
    // return what was set.
    EXPECT_EQ(context->depthNear, step.zNear);
    EXPECT_EQ(context->depthFar, step.zFar);
    // The application's function stays GL_LESS throughout. What changes is the table its code is
    // taken from, and in the mode that depends on whether near is above far at this step.
    EXPECT_EQ(device->depthFunc, VO_DepthFuncCode(GL_LESS, step.reversedCode));
    // Inside the mode, a turn changes the sense of the stored depths, so a clear goes with it.
    // Step 3 keeps the direction of step 2 and must load none.
    EXPECT_EQ(device->registers->clearPending != 0, step.depthClear);
    EXPECT_EQ((device->registers->clearFlags & VO_CLEAR_DEPTH) != 0, step.depthClear);
  }
  // In the mode the depth function is sent even when it is the stored one.
  Settle();
  // Outside the mode this same call changes nothing, as the unchanged-values test shows. Here the
  // skip for equal values must not apply.
  VO_HwDepthFunc(GL_LESS);
  EXPECT_TRUE(DeviceMarked());
  EXPECT_EQ(MarkedItems(), std::vector<uint32_t>{VO_ITEM_DEPTH_FUNC});

  // After a clear the next range leaves the mode and the chip compares the normal way again.
  vo_liveState.depthReversalCount = 0;
  // Near is still above far, as in the last step, so it is the zeroed count and not a change of
  // direction that ends the mode. The live range is again the pair as given, 0.7 to 0.3.
  VO_HwDepthRange(0.7, 0.3);
  EXPECT_EQ(vo_liveState.rasterFlags & VO_RF_DEPTH_REVERSED, 0u);
  EXPECT_EQ(device->depthFunc, VO_DepthFuncCode(GL_LESS, false));
  EXPECT_FLOAT_EQ(vo_liveState.depthRangeNear, 0.7f);
  EXPECT_FLOAT_EQ(vo_liveState.depthRangeFar, 0.3f);
}

TEST_F(SetterTest, DepthRangeKeepsTheClampedPair) {
  VO_HwDepthRange(-1.0, 2.0);
  EXPECT_EQ(context->depthNear, 0.0);
  EXPECT_EQ(context->depthFar, 1.0);
  // The clamped pair 0..1 has the initial order, so it does not count as a turn.
  EXPECT_EQ(vo_liveState.depthReversalCount, 0u);
}

// ---- Viewport ------------------------------------------------------------------------------

TEST_F(SetterTest, ViewportIsTheGenericOneWithAndWithoutKeepChannel) {
  // Runs the same call with the flag off and on, and both must give the same result.
  for (uint32_t keep : {0u, 1u}) {
    SCOPED_TRACE(keep);
    vo_liveState.keepChannel = keep;
    VO_HwViewport(0, 0, 1000, 1000);
    // The live viewport is cut to the implementation's maximum, while the context record checked
    // below keeps the requested 1000.
    EXPECT_EQ(vo_liveState.viewport[2], VO_MaxViewportWidth());
    EXPECT_EQ(vo_liveState.viewport[3], VO_MaxViewportHeight());
    EXPECT_EQ(context->viewport[2], 1000.0f);
  }
}

TEST_F(SetterTest, ViewportKeepsTheAccumulationImageWhileTheWindowKeepsItsSize) {
  VO_Buffer& accum = context->accumBuffer;
  ASSERT_TRUE(VO_ResizeAncillaryBuffer(&accum, kWindowWidth, kWindowHeight));
  void* image = accum.data;
  // The 50 by 50 viewport differs from the accumulation buffer's size. The buffer must still
  // survive, because it is compared with the window and not with the viewport.
  VO_HwViewport(0, 0, 50, 50);
  EXPECT_EQ(accum.data, image) << "accumulated contents survive a per-frame glViewport";
  // A window of another size drops the storage; its next use allocates it again.
  ASSERT_TRUE(VO_ResizeAncillaryBuffer(&accum, kWindowWidth + 8, kWindowHeight));
  VO_HwViewport(0, 0, 50, 50);
  EXPECT_EQ(accum.data, nullptr);
  // The size fields have to be reset along with the pointer, or the next use would take the
  // dropped storage for a buffer that already fits.
  EXPECT_EQ(accum.allocationSize, 0u);
  EXPECT_EQ(accum.width, 0);
}

// ---- Buffers -------------------------------------------------------------------------------

struct DrawBufferCase {
  GLenum mode;
  int format;
  uint32_t code;        // VO_NO_CODE: nothing sent
  // Compared with drawSurface, which holds a single surface: where a mode draws to both buffers,
  // it is the back one.
  bool back;            // the back surface is drawn into (else the front one)
};

TEST_F(SetterTest, DrawBufferSendsTheCodeOfTheModeAndPixelFormat) {
  // The same mode is tried on both formats where the answer differs. On kRgbaPlain, which has no
  // back buffer, the listed modes all come down to the front.
  const DrawBufferCase cases[] = {
      {GL_FRONT_LEFT, kRgbaFull, VO_DRAW_FRONT, false},
      {GL_LEFT, kRgbaFull, VO_DRAW_BOTH, true},  // both buffers, as the mode it stores
      {GL_LEFT, kRgbaPlain, VO_DRAW_FRONT, false},
      {GL_BACK_LEFT, kRgbaFull, VO_DRAW_BACK, true},
      {GL_BACK, kRgbaPlain, VO_DRAW_FRONT, false},
      {GL_FRONT_AND_BACK, kRgbaFull, VO_DRAW_BOTH, true},
      {GL_FRONT_AND_BACK, kRgbaPlain, VO_DRAW_FRONT, false},
      {GL_NONE, kRgbaFull, VO_NO_CODE, true},
  };
  for (const DrawBufferCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + " on format " + std::to_string(c.format));
    // A new context for each row keeps the previous row's mode from carrying over. The fixture
    // collects them and deletes them all in TearDown.
    Use(Create(c.format), c.format);
    // A marker value that the setter must overwrite. When GL_NONE sends no code, finding it still
    // there is the proof.
    device->mainDrawBuffer = 0x77;
    VO_HwDrawBuffer(c.mode);
    EXPECT_EQ(device->mainDrawBuffer, c.code == VO_NO_CODE ? 0x77u : c.code);
    EXPECT_EQ(context->drawSurface, c.back ? context->backSurface : context->frontSurface);
    // The item is marked for all these rows, including GL_NONE, which sends no code, and GL_BACK
    // on the single-buffered format.
    EXPECT_EQ(vo_liveState.attribChangeMask[VO_ITEM_DRAW_BUFFER], kLevelBit);
  }
}

TEST_F(SetterTest, DrawBufferNoneWritesNoColourEvenAfterAColourMask) {
  VO_HwDrawBuffer(GL_NONE);
  // The mask is stored but must not reach the device while the draw buffer is GL_NONE, or the chip
  // would write colour that GL says is discarded.
  VO_ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  EXPECT_EQ(std::vector<uint32_t>(device->colorWrite, device->colorWrite + 4),
            (std::vector<uint32_t>{0, 0, 0, 0}));
  // Choosing a real buffer again must send the stored mask, so the four channels come back without
  // another glColorMask.
  VO_HwDrawBuffer(GL_BACK);
  EXPECT_EQ(std::vector<uint32_t>(device->colorWrite, device->colorWrite + 4),
            (std::vector<uint32_t>{1, 1, 1, 1}));
}

TEST_F(SetterTest, BackBufferOfASingleBufferedContextStillDrawsToTheFront) {
  Use(Create(kRgbaPlain), kRgbaPlain);
  VO_HwDrawBuffer(GL_BACK);
  EXPECT_EQ(Error(), GLenum{GL_INVALID_OPERATION});
  // The refused mode is not stored: the context keeps GL_FRONT and goes on drawing there.
  EXPECT_EQ(context->drawBufferMode, GLenum{GL_FRONT});
  VO_ReadBuffer(GL_BACK);
  EXPECT_EQ(context->pixel.readBuffer, GLenum{GL_FRONT}) << "a refused read buffer is not stored";
}

TEST_F(SetterTest, ReadBufferBackOfADoubleBufferedContextReadsTheBackSurface) {
  VO_ReadBuffer(GL_BACK_LEFT);
  EXPECT_EQ(context->pixel.readBuffer, GLenum{GL_BACK});
  EXPECT_EQ(context->readSurface, context->backSurface);
}

// ---- Colour-index state ------------------------------------------------------------------

TEST_F(SetterTest, ClearIndexKeepsFourFractionBitsWithinTheIndexMask) {
  Use(Create(kIndexDouble), kIndexDouble);
  context->frontBuffer.mask = 0xf;  // a four-bit index buffer
  VO_ClearIndex(3.5f);
  EXPECT_EQ(context->clearIndex, 3.5f);
  // The device takes the whole part of the index, while the context and both buffers keep the
  // fraction.
  EXPECT_EQ(device->clearIndex, 3u);
  EXPECT_EQ(context->frontBuffer.clearColor[0], 3.5f);
  EXPECT_EQ(context->backBuffer.clearColor[0], 3.5f);
  EXPECT_EQ(vo_liveState.attribChangeMask[VO_ITEM_CLEAR_INDEX], kLevelBit);
  // The mask applies to the whole part and the fraction is kept: 19 & 0xf is 3, so 19.75 becomes
  // 3.75 in the context and 3 on the device.
  VO_ClearIndex(19.75f);
  EXPECT_EQ(context->clearIndex, 3.75f);
  EXPECT_EQ(device->clearIndex, 3u);
}

TEST_F(SetterTest, ClearIndexOfAnRgbaContextLeavesTheClearColours) {
  VO_ClearIndex(2.0f);
  EXPECT_EQ(context->clearIndex, 2.0f);
  // In an RGBA context this array holds the clear colour's components, so writing the index there
  // would spoil the next colour clear. The index is still stored in the context.
  EXPECT_EQ(context->frontBuffer.clearColor[0], 0.0f);
}

TEST_F(SetterTest, IndexMaskKeepsTheBitsOfTheIndexBuffer) {
  VO_IndexMask(0xffff);
  EXPECT_EQ(context->indexWriteMask, 0u) << "an RGBA buffer has no index bits";
  Use(Create(kIndexDouble), kIndexDouble);
  // The bits above those of the index buffer are dropped, so 0x1f0f becomes 0x0f.
  VO_IndexMask(0x1f0f);
  EXPECT_EQ(context->indexWriteMask, 0x0fu);
  EXPECT_EQ(MarkedItems(), std::vector<uint32_t>{VO_ITEM_WRITE_MASKS});
}

TEST_F(SetterTest, IndexGoesToTheDeviceInALayerContextAndToTheVertexOtherwise) {
  // The layer context is made through the driver's export and gives back a handle, so it is
  // converted to the record before Use makes it current and takes it over for deletion.
  const DHGLRC handle = DrvCreateLayerContext(Dc(kRgbaFull), kOverlay);
  Use(VO_ContextFromHandle(handle), kRgbaFull);
  const GLshort index = 9;
  VO_HwIndexsv(&index);
  EXPECT_EQ(device->registers->colorIndex, 9u);
  EXPECT_TRUE(DeviceMarked());
  // The double form drops the fraction, so 5.7 reaches the device as 5.
  VO_HwIndexd(5.7);
  EXPECT_EQ(device->registers->colorIndex, 5u);
  EXPECT_EQ(vo_liveState.attribChangeMask[VO_ITEM_INDEX], kLevelBit);

  Use(Create(kIndexDouble), kIndexDouble);
  // Read after Use has settled the new context, so the comparison below shows that the index call
  // itself left the register value alone.
  const uint32_t before = device->registers->colorIndex;
  VO_HwIndexf(6.0f);
  EXPECT_EQ(device->registers->colorIndex, before);
  EXPECT_FALSE(DeviceMarked());
  EXPECT_EQ(vo_liveState.attribChangeMask[VO_ITEM_INDEX], kLevelBit);
}

// ---- Parameter forms ---------------------------------------------------------------------

TEST_F(SetterTest, TextureBorderColourReachesTheCoreClamped) {
  const GLfloat border[4] = {-0.5f, 0.25f, 2.0f, 1.0f};
  VO_HwTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
  // Integer colours map the full int range onto -1..1 and are then clamped to 0..1. INT32_MAX
  // gives 1.0, while -5 and INT32_MIN are negative and give 0. Zero maps to about 1 / 4294967296
  // and not to exact zero, hence the tolerance in that check.
  const GLint ints[4] = {INT32_MAX, 0, -5, INT32_MIN};
  VO_HwTexParameteriv(GL_TEXTURE_1D, GL_TEXTURE_BORDER_COLOR, ints);
  const VO_TexParams& two = vo_liveState.texParams2D;
  EXPECT_EQ(std::vector<float>({two.borderRed, two.borderGreen, two.borderBlue, two.borderAlpha}),
            (std::vector<float>{0.0f, 0.25f, 1.0f, 1.0f}));
  // The integer border colour goes to the float core.
  const VO_TexParams& one = vo_liveState.texParams1D;
  EXPECT_EQ(one.borderRed, 1.0f);
  EXPECT_NEAR(one.borderGreen, 1.0 / 4294967296.0, 1e-15);
  EXPECT_EQ(one.borderBlue, 0.0f);
  EXPECT_EQ(one.borderAlpha, 0.0f);
  // The 1D and 2D calls mark the same two items: the border colour is not tracked separately for
  // each target.
  EXPECT_EQ(MarkedItems(), (std::vector<uint32_t>{VO_ITEM_TEX_BORDER_COLOR,
                                                  VO_ITEM_TEX_PARAMETERS}));
}

TEST_F(SetterTest, LightModelAmbientOfIntegersIsTheIntegerColourForm) {
  // Uses the same integer mapping as the border colour but without a clamp, so INT32_MIN stays
  // -1.0. It is the fourth input, alpha, and lands in the first stored place. The -1 gives -1 /
  // 4294967296.
  const GLint ambient[4] = {INT32_MAX, 0, -1, INT32_MIN};
  VO_HwLightModeliv(GL_LIGHT_MODEL_AMBIENT, ambient);
  const float* stored = vo_liveState.lightModelAmbient;  // A, R, G, B
  EXPECT_FLOAT_EQ(stored[0], -1.0f);
  EXPECT_FLOAT_EQ(stored[1], 1.0f);
  EXPECT_FLOAT_EQ(stored[2], static_cast<float>(1.0 / 4294967296.0));
  EXPECT_FLOAT_EQ(stored[3], static_cast<float>(-1.0 / 4294967296.0));
  EXPECT_EQ(MarkedItems(), std::vector<uint32_t>{VO_ITEM_LIGHT_MODEL_AMBIENT});
}

// The scalar forms reach the immediate path's vector forms directly: a list being compiled
// sees nothing of them.
TEST_F(SetterTest, ScalarFormsDoNotGoThroughTheCurrentTable) {
  // An empty table stands in for the current one, so a scalar form that went through the context's
  // table would not find the setter there.
  VO_DispatchTable empty{};
  VO_DispatchTable* const current = context->dispatch;
  context->dispatch = &empty;
  VO_HwLightf(GL_LIGHT3, GL_SPOT_EXPONENT, 2.0f);
  VO_HwLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 1);
  VO_HwMaterialf(GL_FRONT, GL_SHININESS, 3.0f);
  VO_HwFogi(GL_FOG_END, 9);
  VO_HwTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
  // Put back before the checks, so that the context does not keep a pointer to a local table
  // through TearDown.
  context->dispatch = current;
  EXPECT_EQ(vo_liveState.lights[3].spotExponent, 2.0f);
  EXPECT_EQ(vo_liveState.vertexSlots[0].back.normalSign, -1.0f);
  EXPECT_EQ(vo_liveState.currentVertex->front.shininess, 3.0f);
  EXPECT_EQ(vo_liveState.texGen[VO_TEXGEN_S].mode, GLenum{GL_SPHERE_MAP});
  EXPECT_EQ(vo_liveState.fogEnd, 9.0f);
}

TEST_F(SetterTest, MaterialItemsAreTheSameForEveryFace) {
  for (GLenum face : {GL_FRONT, GL_BACK, GL_FRONT_AND_BACK}) {
    Settle();
    // Calls the marking routine directly, without a setter, so the face is the only thing that
    // varies.
    VO_MarkMaterialChanged(face, GL_COLOR_INDEXES);
    EXPECT_EQ(MarkedItems(), (std::vector<uint32_t>{VO_ITEM_MATERIAL_INDEXES, VO_ITEM_MATERIAL}));
  }
  Settle();
  // A parameter name the routine does not know still marks the general material item, but no
  // specific one.
  VO_MarkMaterialChanged(GL_FRONT, 0x1234);
  EXPECT_EQ(MarkedItems(), std::vector<uint32_t>{VO_ITEM_MATERIAL});
}

// A light name past the eight lights is refused and marks no item.
TEST_F(SetterTest, LightItemsStayWithinTheEightLights) {
  const GLfloat value = 1.0f;
  // By the item formula of the cutoff row, light 200 would fall 8 * 9 + 200 = 272 places past the
  // base, so the name has to be refused before an item is worked out.
  VO_HwLightfv(GL_LIGHT0 + 200, GL_SPOT_CUTOFF, &value);
  EXPECT_EQ(Error(), GLenum{GL_INVALID_ENUM});
  EXPECT_EQ(MarkedItems(), std::vector<uint32_t>{});
}

// ---- The immediate table -----------------------------------------------------------------

TEST_F(SetterTest, TheImmediateTableHoldsTheSetters) {
  // Compares slot addresses, which shows that the table leads straight to these routines.
  // VO_SlotRoutine gives each slot its own function type, so a setter with the wrong signature
  // would not compile here.
  const VO_DispatchTable* table = &vo_immediateTable;
  EXPECT_EQ(VO_SlotRoutine<VO_SLOT_DepthFunc>(table), &VO_HwDepthFunc);
  EXPECT_EQ(VO_SlotRoutine<VO_SLOT_BlendFunc>(table), &VO_HwBlendFunc);
  EXPECT_EQ(VO_SlotRoutine<VO_SLOT_ClearDepth>(table), &VO_ClearDepth);
  EXPECT_EQ(VO_SlotRoutine<VO_SLOT_ColorMask>(table), &VO_ColorMask);
  EXPECT_EQ(VO_SlotRoutine<VO_SLOT_ReadBuffer>(table), &VO_ReadBuffer);
  EXPECT_EQ(VO_SlotRoutine<VO_SLOT_Viewport>(table), &VO_HwViewport);
  EXPECT_EQ(VO_SlotRoutine<VO_SLOT_Lightf>(table), &VO_HwLightf);
  EXPECT_EQ(VO_SlotRoutine<VO_SLOT_TexGend>(table), &VO_HwTexGend);
  EXPECT_EQ(VO_SlotRoutine<VO_SLOT_Indexsv>(table), &VO_HwIndexsv);
  // Through the table the context calls through.
  VO_SlotRoutine<VO_SLOT_StencilFunc>(context->dispatch)(GL_EQUAL, 3, 7);
  // Reading the stored value after a call through the context's own table shows that the table in
  // use leads to a working setter, which the address checks alone do not.
  EXPECT_EQ(context->stencilFunc, GLenum{GL_EQUAL});
}

}  // namespace
