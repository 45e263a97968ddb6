// The hardware-path state setters: the immediate table's routines for the state commands whose
// values the chip needs. Each stores the GL value (context record or live state block), hands
// the chip code to the hardware state object, marks vo_dirtyFlags VO_DIRTY_DEVICE when it
// changed a register group, ORs the attribute level bit into the command's change item and,
// for fragment state, keeps the software rasterizer's copy in step.
//
// Two shapes. A wrapper runs the generic routine first and does nothing of its own when that
// failed (vo_callFailed is cleared again). A full setter (no generic twin) checks glBegin/glEnd
// and its arguments itself; its errors go to vo_errorCode only and leave everything unchanged.
#pragma once

#include "gl11.h"

// The driver's private glTexEnv parameter: accepted without changing anything, and marked as
// an environment-mode change.
inline constexpr GLenum VO_TEXTURE_ENV_DRIVER_QUERY = 108000;

// ---- Fragment state (full setters) -------------------------------------------------------

// With the depth-range reversal mode on, stores and sends unconditionally, with the reversed
// codes while the context's range has near greater than far.
void VO_HwDepthFunc(GLenum func);
void VO_HwAlphaFunc(GLenum func, GLclampf ref);  // the reference is clamped to 0..1
// Nothing at all in a colour-index context; the chip codes go through blendChangedHook.
void VO_HwBlendFunc(GLenum sfactor, GLenum dfactor);
void VO_HwLogicOp(GLenum opcode);
void VO_HwStencilFunc(GLenum func, GLint ref, GLuint mask);  // ref below 0 is 0; mask & 0xff
void VO_HwStencilMask(GLuint mask);                          // mask & 0xff
void VO_HwStencilOp(GLenum fail, GLenum zfail, GLenum zpass);
void VO_ColorMask(GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha);
void VO_IndexMask(GLuint mask);  // within the index buffer's mask; 0 in an RGBA context
void VO_DepthMask(GLboolean flag);
void VO_HwPolygonStipple(const GLubyte* mask);
// The same with the rows already packed (32 rows of 4 bytes, first byte leftmost, most
// significant bit first), whatever the unpack state.
void VO_HwPolygonStipplePacked(const GLubyte* rows);

// ---- Clear values and buffers (full setters) ---------------------------------------------

void VO_HwClearColor(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha);
void VO_ClearDepth(GLclampd depth);
void VO_ClearIndex(GLfloat index);
void VO_HwClearStencil(GLint value);
void VO_ReadBuffer(GLenum mode);
// Sends the draw-buffer code and picks the draw surface, then runs the generic glDrawBuffer.
void VO_HwDrawBuffer(GLenum mode);

// ---- Viewport, depth range and rasterisation (wrappers) ------------------------------------

void VO_HwViewport(GLint x, GLint y, GLsizei width, GLsizei height);
// Three changes of direction since the last glClear turn on the reversal mode, in which the
// depth function compares the other way and the generic routine gets (0, |far - near|).
void VO_HwDepthRange(GLclampd zNear, GLclampd zFar);
void VO_HwScissor(GLint x, GLint y, GLsizei width, GLsizei height);
void VO_HwPolygonMode(GLenum face, GLenum mode);
void VO_HwPointSize(GLfloat size);
void VO_HwLineWidth(GLfloat width);
void VO_HwLineStipple(GLint factor, GLushort pattern);
void VO_HwFrontFace(GLenum mode);
void VO_HwCullFace(GLenum mode);
void VO_HwShadeModel(GLenum mode);
// Chooses the live matrix and the context's stack together.
void VO_HwMatrixMode(GLenum mode);

// ---- Parameter commands (wrappers). A scalar form takes only the names of one value: a
//      colour or plane name is GL_INVALID_ENUM there (vo_errorCode only). ------------------

void VO_HwFogf(GLenum pname, GLfloat param);
void VO_HwFogi(GLenum pname, GLint param);
void VO_HwFogfv(GLenum pname, const GLfloat* params);
void VO_HwFogiv(GLenum pname, const GLint* params);

void VO_HwTexEnvf(GLenum target, GLenum pname, GLfloat param);
void VO_HwTexEnvi(GLenum target, GLenum pname, GLint param);
void VO_HwTexEnvfv(GLenum target, GLenum pname, const GLfloat* params);
void VO_HwTexEnviv(GLenum target, GLenum pname, const GLint* params);
// The border colour reaches the core clamped to 0..1 (the integer form converted first).
void VO_HwTexParameterf(GLenum target, GLenum pname, GLfloat param);
void VO_HwTexParameteri(GLenum target, GLenum pname, GLint param);
void VO_HwTexParameterfv(GLenum target, GLenum pname, const GLfloat* params);
void VO_HwTexParameteriv(GLenum target, GLenum pname, const GLint* params);
void VO_HwTexGenf(GLenum coord, GLenum pname, GLfloat param);
void VO_HwTexGend(GLenum coord, GLenum pname, GLdouble param);
void VO_HwTexGeni(GLenum coord, GLenum pname, GLint param);
void VO_HwTexGenfv(GLenum coord, GLenum pname, const GLfloat* params);
void VO_HwTexGendv(GLenum coord, GLenum pname, const GLdouble* params);
void VO_HwTexGeniv(GLenum coord, GLenum pname, const GLint* params);

// ---- Lights and materials (wrappers; the scalar forms reach the vector forms directly) -----

void VO_HwLightf(GLenum light, GLenum pname, GLfloat param);
void VO_HwLighti(GLenum light, GLenum pname, GLint param);
void VO_HwLightfv(GLenum light, GLenum pname, const GLfloat* params);
void VO_HwLightiv(GLenum light, GLenum pname, const GLint* params);
void VO_HwLightModelf(GLenum pname, GLfloat param);
void VO_HwLightModeli(GLenum pname, GLint param);
void VO_HwLightModelfv(GLenum pname, const GLfloat* params);
void VO_HwLightModeliv(GLenum pname, const GLint* params);
void VO_HwMaterialf(GLenum face, GLenum pname, GLfloat param);
void VO_HwMateriali(GLenum face, GLenum pname, GLint param);
void VO_HwMaterialfv(GLenum face, GLenum pname, const GLfloat* params);
void VO_HwMaterialiv(GLenum face, GLenum pname, const GLint* params);
// The change items of a material parameter, for any face: its component's item and item 19.
void VO_MarkMaterialChanged(GLenum face, GLenum pname);

// ---- Colour index ------------------------------------------------------------------------

// A layer-plane context sends the truncated index to the device; others store it as the
// current index.
void VO_HwIndexd(GLdouble c);
void VO_HwIndexdv(const GLdouble* c);
void VO_HwIndexf(GLfloat c);
void VO_HwIndexfv(const GLfloat* c);
void VO_HwIndexi(GLint c);
void VO_HwIndexiv(const GLint* c);
void VO_HwIndexs(GLshort c);
void VO_HwIndexsv(const GLshort* c);
