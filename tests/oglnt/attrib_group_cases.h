// One representative change per attribute group, made through the proc table, and the state the
// group covers. Commands that do not exist yet (glListBase, glClearAccum, glPixelZoom) and
// glHint, which stores nothing, are stood in for by writing the context field they would set.
#pragma once

#include "attrib_stack_fixture.h"
#include "attrib_state.h"

namespace attrib_test {

using C = VO_Context;
using S = VO_StateBlock;

// Masks rasterFlags in the Polygon and Enable reads, so that a difference in its other bits does
// not count as a difference in the group.
inline constexpr uint32_t kOffsetFlags =
    VO_RF_POLYGON_OFFSET_POINT | VO_RF_POLYGON_OFFSET_LINE | VO_RF_POLYGON_OFFSET_FILL;

// The capability bits of vo_textureEnables (validation keeps other bits there).
inline constexpr uint32_t kTextureEnableBits = VO_TEXTURE_ENABLE_1D | VO_TEXTURE_ENABLE_2D |
                                               VO_TEXTURE_GEN_S | VO_TEXTURE_GEN_T |
                                               VO_TEXTURE_GEN_R | VO_TEXTURE_GEN_Q;

// Each entry holds a name, the mask bit, a change and a read. The change acts on the current
// context; the read takes the context and the state block separately, because the current
// context's block is vo_liveState and not its saved copy. Two rules hold for a new entry: its
// change must make its read differ from that of a fresh context, and its read must not include
// state that another group's bit copies, except what it shares with GL_ENABLE_BIT. Fields that are
// read but not changed check that the copy leaves them equal too.
inline const std::vector<GroupCase> kGroupCases = {
    {"Current", GL_CURRENT_BIT,
     [] {
       Gl<VO_CMD_Color4f>()(0.25f, 0.5f, 0.75f, 1.0f);
       Gl<VO_CMD_Normal3f>()(0.0f, 1.0f, 0.0f);
       Gl<VO_CMD_TexCoord2f>()(0.5f, 0.25f);
       Gl<VO_CMD_EdgeFlag>()(GL_FALSE);
       Gl<VO_CMD_RasterPos2f>()(5.0f, 6.0f);
     },
     [](const C&, const S& s) {
       // The colour is read from both the block and the current vertex, so a copy that brings over
       // just one of them fails.
       const VO_Vertex& v = VO_CurrentVertexOf(s);
       return WordsOf(s.currentColor, v.chip.color, v.normal, v.texCoord, v.edgeFlag,
                      s.rasterPos);
     }},
    {"Point", GL_POINT_BIT,
     [] {
       // The size is fractional, so a whole number copied in its place would show.
       Gl<VO_CMD_PointSize>()(4.5f);
       Gl<VO_CMD_Enable>()(GL_POINT_SMOOTH);
     },
     [](const C& c, const S& s) {
       return WordsOf(s.pointSize, s.pointSizeInt, s.pointSizeRounded, c.pointSmoothEnable);
     }},
    {"Line", GL_LINE_BIT,
     [] {
       Gl<VO_CMD_LineWidth>()(3.5f);
       Gl<VO_CMD_LineStipple>()(3, 0xF0F0);
       Gl<VO_CMD_Enable>()(GL_LINE_STIPPLE);
     },
     [](const C& c, const S& s) {
       return WordsOf(s.lineWidth, s.lineWidthInt, s.lineStipplePattern, s.lineStippleFactor,
                      c.lineStippleEnable, c.lineSmoothEnable);
     }},
    {"Polygon", GL_POLYGON_BIT,
     [] {
       // Clockwise faces become the front and the front is culled, so counter-clockwise faces
       // survive, as they do with GL's defaults. They now count as back faces, and these keep
       // their fill mode because GL_LINE is set for the front alone.
       Gl<VO_CMD_CullFace>()(GL_FRONT);
       Gl<VO_CMD_FrontFace>()(GL_CW);
       Gl<VO_CMD_PolygonMode>()(GL_FRONT, GL_LINE);
       Gl<VO_CMD_PolygonOffset>()(1.0f, 2.0f);
       Gl<VO_CMD_Enable>()(GL_CULL_FACE);
       Gl<VO_CMD_Enable>()(GL_POLYGON_OFFSET_FILL);
     },
     [](const C& c, const S& s) {
       return WordsOf(s.polygonModes, s.cullFaceMode, s.frontFace, s.polygonOffsetFactor,
                      s.polygonOffsetUnits, s.polygonOffsetSum, c.cullFaceEnable,
                      c.polygonOffsetFillEnable, s.rasterFlags & kOffsetFlags);
     }},
    {"PolygonStipple", GL_POLYGON_STIPPLE_BIT,
     [] {
       GLubyte pattern[128];
       // The product wraps at 256 (i = 37 gives 259, stored as 3). As 7 is odd, all 128 bytes
       // differ, so a swapped or reversed row would show.
       for (int i = 0; i < 128; ++i) pattern[i] = static_cast<GLubyte>(i * 7);
       // The pattern is set without enabling GL_POLYGON_STIPPLE, whose enable belongs to the
       // polygon and enable groups.
       Gl<VO_CMD_PolygonStipple>()(pattern);
     },
     [](const C& c, const S&) { return WordsOf(c.polygonStipple, c.polygonStippleChip); }},
    {"PixelMode", GL_PIXEL_MODE_BIT,
     [] {
       // Writing the fields directly needs a current context and does nothing beyond storing the
       // values.
       vo_currentContext->pixel.zoomX = 2.0f;
       vo_currentContext->pixel.redScale = 0.5f;
     },
     [](const C& c, const S&) {
       const VO_PixelState& p = c.pixel;
       return WordsOf(p.zoomX, p.zoomY, p.redScale, p.indexShift, p.readBuffer);
     }},
    {"Lighting", GL_LIGHTING_BIT,
     [] {
       const GLfloat diffuse[4] = {0.5f, 0.25f, 0.125f, 1.0f};
       const GLfloat ambient[4] = {0.3f, 0.3f, 0.3f, 1.0f};
       Gl<VO_CMD_ShadeModel>()(GL_FLAT);
       // Light 0 gets the new colour while light 1 is the one enabled below, so light parameters
       // and enable bits are checked independently.
       Gl<VO_CMD_Lightfv>()(GL_LIGHT0, GL_DIFFUSE, diffuse);
       Gl<VO_CMD_LightModelfv>()(GL_LIGHT_MODEL_AMBIENT, ambient);
       Gl<VO_CMD_Materialfv>()(GL_FRONT, GL_SPECULAR, diffuse);
       Gl<VO_CMD_Enable>()(GL_LIGHTING);
       Gl<VO_CMD_Enable>()(GL_LIGHT1);
     },
     [](const C& c, const S& s) {
       const VO_Vertex& v = VO_CurrentVertexOf(s);
       // stateFlags is shared between groups (the Texture case reads VO_SF_TEXTURING from it), so
       // just the two lighting bits are compared.
       return WordsOf(s.stateFlags & (VO_SF_FLAT | VO_SF_LIGHTING), s.lights,
                      s.lightModelAmbient, v.front.specular, c.lightingEnable,
                      c.lightEnables);
     }},
    {"Fog", GL_FOG_BIT,
     [] {
       const GLfloat color[4] = {0.2f, 0.4f, 0.6f, 0.8f};
       Gl<VO_CMD_Fogi>()(GL_FOG_MODE, GL_EXP);
       Gl<VO_CMD_Fogf>()(GL_FOG_DENSITY, 0.5f);
       // GL uses the fog end in GL_LINEAR mode alone, so under GL_EXP this value is checked by the
       // read and does not affect the drawing.
       Gl<VO_CMD_Fogf>()(GL_FOG_END, 10.0f);
       Gl<VO_CMD_Fogfv>()(GL_FOG_COLOR, color);
       Gl<VO_CMD_Enable>()(GL_FOG);
     },
     [](const C& c, const S& s) {
       return WordsOf(s.fogMode, s.fogColor, s.fogDensity, s.fogStart, s.fogEnd, s.fogIndex,
                      c.fogEnable);
     }},
    {"Depth", GL_DEPTH_BUFFER_BIT,
     [] {
       Gl<VO_CMD_DepthFunc>()(GL_GREATER);
       Gl<VO_CMD_DepthMask>()(GL_FALSE);
       Gl<VO_CMD_ClearDepth>()(0.5);
       // GL keeps this enable in the depth group and in GL_ENABLE_BIT, an overlap that the copy
       // test has to exclude when it checks that other groups stay untouched.
       Gl<VO_CMD_Enable>()(GL_DEPTH_TEST);
     },
     [](const C& c, const S&) {
       return WordsOf(c.depthFunc, c.depthWriteEnable, c.clearDepth, c.depthTestEnable);
     }},
    {"Accum", GL_ACCUM_BUFFER_BIT,
     [] { vo_currentContext->clearAccum[1] = 0.5f; },
     [](const C& c, const S&) { return WordsOf(c.clearAccum); }},
    {"Stencil", GL_STENCIL_BUFFER_BIT,
     [] {
       Gl<VO_CMD_StencilFunc>()(GL_EQUAL, 3, 0x7);
       // The three operations differ, as do the value mask 0x7 and the write mask 0x3, so
       // exchanging any of them in a copy would show.
       Gl<VO_CMD_StencilOp>()(GL_REPLACE, GL_INCR, GL_DECR);
       Gl<VO_CMD_StencilMask>()(0x3);
       Gl<VO_CMD_ClearStencil>()(5);
       Gl<VO_CMD_Enable>()(GL_STENCIL_TEST);
     },
     [](const C& c, const S&) {
       return WordsOf(c.stencilFunc, c.stencilRef, c.stencilValueMask, c.stencilWriteMask,
                      c.stencilFail, c.stencilDepthFail, c.stencilDepthPass, c.clearStencil,
                      c.stencilTestEnable);
     }},
    {"Viewport", GL_VIEWPORT_BIT,
     [] {
       Gl<VO_CMD_Viewport>()(5, 6, 70, 80);
       // In GL's mapping this range keeps the default centre 0.5 and narrows the half-width from
       // 0.5 to 0.3, so the depth scale changes and the offset does not.
       Gl<VO_CMD_DepthRange>()(0.2, 0.8);
     },
     [](const C& c, const S& s) {
       // The depth range is held in the context and in the block, and both copies must follow.
       return WordsOf(s.viewport, s.viewportScale, s.viewportOffset, c.depthNear, c.depthFar,
                      s.depthRangeNear, s.depthRangeFar, c.windowZScale, c.windowZOffset);
     }},
    {"Scissor", GL_SCISSOR_BIT,
     [] {
       // The box covers x from 10 up to 40 and y from 20 up to 60, as the last two arguments are a
       // size.
       Gl<VO_CMD_Scissor>()(10, 20, 30, 40);
       Gl<VO_CMD_Enable>()(GL_SCISSOR_TEST);
     },
     [](const C& c, const S& s) { return WordsOf(s.scissor, s.scissorBox, c.scissorTestEnable); }},
    {"Transform", GL_TRANSFORM_BIT,
     [] {
       const GLdouble plane[4] = {1.0, 0.0, 0.0, 5.0};
       // GL transforms the plane by the modelview matrix of the moment. With an identity matrix it
       // keeps x >= -5.
       Gl<VO_CMD_ClipPlane>()(GL_CLIP_PLANE0, plane);
       Gl<VO_CMD_Enable>()(GL_CLIP_PLANE0);
       Gl<VO_CMD_Enable>()(GL_NORMALIZE);
       // The context stays in projection mode after the change, so a later matrix command without
       // its own glMatrixMode edits the projection.
       Gl<VO_CMD_MatrixMode>()(GL_PROJECTION);
     },
     [](const C& c, const S& s) {
       return WordsOf(c.matrixMode, s.currentMatrix, s.currentMatrixDirtyBit, s.clipPlanes,
                      c.clipPlaneEnables, c.normalizeEnable);
     }},
    {"Enable", GL_ENABLE_BIT,
     [] {
       // Dithering is on by default in GL, so here disabling is the change; the other four are off
       // by default.
       Gl<VO_CMD_Disable>()(GL_DITHER);
       Gl<VO_CMD_Enable>()(GL_ALPHA_TEST);
       Gl<VO_CMD_Enable>()(GL_POLYGON_OFFSET_LINE);
       Gl<VO_CMD_Enable>()(GL_LIGHT3);
       Gl<VO_CMD_Enable>()(GL_MAP2_VERTEX_4);
     },
     [](const C& c, const S& s) {
       return WordsOf(c.ditherEnable, c.alphaTestEnable, c.polygonOffsetLineEnable,
                      c.lightEnables, c.map2Enables, s.rasterFlags & kOffsetFlags);
     }},
    {"ColorBuffer", GL_COLOR_BUFFER_BIT,
     [] {
       Gl<VO_CMD_BlendFunc>()(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
       Gl<VO_CMD_Enable>()(GL_BLEND);
       // The logic operation and the alpha function are stored without their enables; of the
       // three, blending alone is switched on.
       Gl<VO_CMD_LogicOp>()(GL_XOR);
       Gl<VO_CMD_AlphaFunc>()(GL_GREATER, 0.5f);
       Gl<VO_CMD_ClearColor>()(0.1f, 0.2f, 0.3f, 0.4f);
       // Green alone is masked, so a shifted or reversed channel order would mostly show, though
       // swapping red and blue would not.
       Gl<VO_CMD_ColorMask>()(GL_TRUE, GL_FALSE, GL_TRUE, GL_TRUE);
     },
     [](const C& c, const S&) {
       return WordsOf(c.blendSource, c.blendDest, c.blendEnable, c.logicOp, c.alphaFunc,
                      c.alphaRef, c.clearColor, c.colorWrite);
     }},
    {"Hint", GL_HINT_BIT, [] { vo_currentContext->hints[VO_HINT_FOG] = GL_NICEST; },
     [](const C& c, const S&) { return WordsOf(c.hints); }},
    {"Eval", GL_EVAL_BIT,
     [] {
       Gl<VO_CMD_Enable>()(GL_MAP1_VERTEX_3);
       Gl<VO_CMD_Enable>()(GL_AUTO_NORMAL);
       Gl<VO_CMD_MapGrid1f>()(7, 0.25f, 0.75f);
       // The two directions differ in count and range: u has 3 steps of 1.0 from -1 to 2, v has 5
       // steps of 0.7 from 0.5 to 4.
       Gl<VO_CMD_MapGrid2f>()(3, -1.0f, 2.0f, 5, 0.5f, 4.0f);
     },
     [](const C& c, const S& s) {
       return WordsOf(c.map1Enables, c.autoNormalEnable, s.mapEnables, s.mapGrid1, s.mapGrid2);
     }},
    {"List", GL_LIST_BIT, [] { vo_currentContext->listBase = 7; },
     [](const C& c, const S&) { return WordsOf(c.listBase); }},
    {"Texture", GL_TEXTURE_BIT,
     [] {
       Gl<VO_CMD_TexEnvi>()(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_DECAL);
       Gl<VO_CMD_TexGeni>()(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
       Gl<VO_CMD_TexParameteri>()(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
       // Generation for S is enabled but GL_TEXTURE_2D is not. The read looks for the S enable in
       // both the block and the context.
       Gl<VO_CMD_Enable>()(GL_TEXTURE_GEN_S);
     },
     [](const C& c, const S& s) {
       // The environment as GL states it (its last-set word is the cores' own bookkeeping).
       return WordsOf(s.texEnv.mode, s.texEnv.alpha, s.texEnv.red, s.texEnv.green,
                      s.texEnv.blue, s.texGen, s.texParams2D, s.textureEnables & kTextureEnableBits,
                      s.stateFlags & VO_SF_TEXTURING, c.texGenEnables);
     }},
};

}  // namespace attrib_test
