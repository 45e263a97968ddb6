// The evaluators: one- and two-dimensional maps in Bernstein form, their grids, and the
// commands that evaluate them and hand the results to the vertex pipeline through
// vo_attribDispatch, as if the application had issued the attribute and vertex commands.
#pragma once

#include <cstdint>

#include "gl11.h"
#include "vex/eval_records.h"

struct VO_StateBlock;

// What one two-dimensional evaluation produced; one record of a mesh row cache.
struct VO_EvalResult {
  uint32_t flags;  // VO_EVAL_*
  float color[4];  // r, g, b, a; in colour-index mode the first holds the index
  float normal[3];
  float texCoord[4];  // s, t, r, q
  float position[4];  // x, y, z, w
};
inline constexpr uint32_t VO_EVAL_COLOR = 0x1;
inline constexpr uint32_t VO_EVAL_NORMAL = 0x2;
inline constexpr uint32_t VO_EVAL_TEXCOORD = 0x4;
inline constexpr uint32_t VO_EVAL_VERTEX3 = 0x8;
inline constexpr uint32_t VO_EVAL_VERTEX4 = 0x10;

// One half of the process-wide basis cache.
struct VO_BasisHalf {
  float basis[VO_MAX_MAP_ORDER];
  float derivative[VO_MAX_MAP_ORDER];
  float parameter;
  int32_t order;  // 0: empty
  int32_t kind;   // 2: the basis only; 1: basis and derivative
};
struct VO_BasisCache {
  VO_BasisHalf u, v;
};
extern VO_BasisCache vo_evalBasisCache;

// A new context's maps, grids and default control points, in its saved state; false when a
// default array could not be had (the context is then not made). And their release with the
// context.
bool VO_InitEvaluators(VO_StateBlock* state);
void VO_FreeEvaluators(VO_StateBlock* state);

// GL commands.
void VO_Map1f(GLenum target, GLfloat u1, GLfloat u2, GLint stride, GLint order,
              const GLfloat* points);
void VO_Map1d(GLenum target, GLdouble u1, GLdouble u2, GLint stride, GLint order,
              const GLdouble* points);
void VO_Map2f(GLenum target, GLfloat u1, GLfloat u2, GLint ustride, GLint uorder, GLfloat v1,
              GLfloat v2, GLint vstride, GLint vorder, const GLfloat* points);
void VO_Map2d(GLenum target, GLdouble u1, GLdouble u2, GLint ustride, GLint uorder,
              GLdouble v1, GLdouble v2, GLint vstride, GLint vorder, const GLdouble* points);
void VO_MapGrid1f(GLint un, GLfloat u1, GLfloat u2);
void VO_MapGrid1d(GLint un, GLdouble u1, GLdouble u2);
void VO_MapGrid2f(GLint un, GLfloat u1, GLfloat u2, GLint vn, GLfloat v1, GLfloat v2);
void VO_MapGrid2d(GLint un, GLdouble u1, GLdouble u2, GLint vn, GLdouble v1, GLdouble v2);
void VO_EvalCoord1f(GLfloat u);
void VO_EvalCoord1d(GLdouble u);
void VO_EvalCoord1fv(const GLfloat* u);
void VO_EvalCoord1dv(const GLdouble* u);
void VO_EvalCoord2f(GLfloat u, GLfloat v);
void VO_EvalCoord2d(GLdouble u, GLdouble v);
void VO_EvalCoord2fv(const GLfloat* u);
void VO_EvalCoord2dv(const GLdouble* u);
void VO_EvalPoint1(GLint i);
void VO_EvalPoint2(GLint i, GLint j);
void VO_EvalMesh1(GLenum mode, GLint i1, GLint i2);
void VO_EvalMesh2(GLenum mode, GLint i1, GLint i2, GLint j1, GLint j2);

// Defining a map: checks 2 to 4, then the array resized to the new order(s). Null after an
// error (recorded); the map is then as it was. The caller copies the points.
VO_Map1Record* VO_StoreMap1(GLenum target, int32_t order, float u1, float u2, int32_t stride);
VO_Map2Record* VO_StoreMap2(GLenum target, int32_t uorder, int32_t vorder, float u1, float u2,
                            float v1, float v2, int32_t ustride, int32_t vstride);

// Evaluation.
void VO_EvalCoord1(float u);
void VO_EvalCoord2(float u, float v);
void VO_EvaluateMaps1(float u);
void VO_EvaluateMaps2(VO_EvalResult* result, float u, float v);
void VO_EvalMap1(const VO_Map1Record* record, float* out, float u, const float* points);
void VO_EvalMap2(const VO_Map2Record* record, float* out, float u, float v, const float* points);
void VO_EvalMap2Derivs(const VO_Map2Record* record, float* out, float u, float v, float* du,
                       float* dv, const float* points);
void VO_BernsteinBasis(int32_t order, float* basis, float t);
void VO_BernsteinBasisDeriv(int32_t order, float* basis, float t, float* derivative);
void VO_RationalDerivatives(const float* position, float* du, float* dv);
void VO_CrossProduct3(float* out, const float* a, const float* b);
void VO_ReplayEvalResult(const VO_EvalResult* result);

// For list compilation: none records an error or checks a stride; strides count values.
int32_t VO_MapComponentCount(GLenum target);
int32_t VO_Map1ArrayLength(int32_t k, int32_t order);
int32_t VO_ListMap1ArrayLength(int32_t k, int32_t order);
int32_t VO_Map2ArrayLength(int32_t k, int32_t uorder, int32_t vorder);
int32_t VO_ListMap2ArrayLength(int32_t k, int32_t uorder, int32_t vorder);
void VO_CopyMapPoints1f(int32_t k, int32_t order, int32_t stride, const GLfloat* source,
                        float* destination);
void VO_CopyMapPoints1d(int32_t k, int32_t order, int32_t stride, const GLdouble* source,
                        float* destination);
void VO_CopyMapPoints2f(int32_t k, int32_t uorder, int32_t vorder, int32_t ustride,
                        int32_t vstride, const GLfloat* source, float* destination);
void VO_CopyMapPoints2d(int32_t k, int32_t uorder, int32_t vorder, int32_t ustride,
                        int32_t vstride, const GLdouble* source, float* destination);
