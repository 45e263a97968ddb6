// The evaluators: map and grid state, the Bernstein basis with its process-wide cache, the
// evaluation of the enabled maps, and the coordinate, point and mesh commands. Every result
// goes to the pipeline through vo_attribDispatch; the current colour, normal and texture
// coordinates are kept around each evaluation.
#include "vex/evalVex.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>
#include <type_traits>

#include "dispatch_table.h"
#include "geometry/attribute_latch.h"
#include "memory.h"
#include "state_block.h"

VO_BasisCache vo_evalBasisCache = {};

namespace {

// Target indexes.
enum : uint32_t {
  kColor4 = 0,
  kIndex = 1,
  kNormal = 2,
  kTexCoord1 = 3,
  kTexCoord4 = 6,
  kVertex3 = 7,
  kVertex4 = 8,
};
constexpr uint32_t kAutoNormal = 2 * VO_MAP_TARGETS;  // word of vo_mapEnables

constexpr int32_t kComponents[VO_MAP_TARGETS] = {4, 1, 3, 1, 2, 3, 4, 3, 4};
constexpr float kDefaultPoints[VO_MAP_TARGETS][4] = {
    {1.0f, 1.0f, 1.0f, 1.0f}, {1.0f}, {0.0f, 0.0f, 1.0f}, {0.0f}, {0.0f, 0.0f},
    {0.0f, 0.0f, 0.0f},       {0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f},
    {0.0f, 0.0f, 0.0f, 1.0f}};

// The rows of a mesh's cache; columns past it are evaluated twice.
constexpr uint32_t kRowCache = 1024;

VO_StateBlock& S() { return vo_liveState; }
const VO_VertexOps& Ops() { return *vo_liveState.attribDispatch; }
bool InBegin() { return (vo_liveState.stateFlags & VO_SF_IN_BEGIN) != 0; }
bool ColorIndexMode() { return (vo_liveState.stateFlags & VO_SF_COLOR_INDEX) != 0; }

// The index of a target of one dimension, or -1.
int32_t TargetIndex(GLenum target, GLenum first) {
  return target >= first && target - first < VO_MAP_TARGETS ? static_cast<int32_t>(target - first)
                                                             : -1;
}

// A map takes part in an evaluation when enabled and holding its points.
bool Map1On(uint32_t i) { return S().mapEnables[i] != 0 && S().map1Points[i] != nullptr; }
bool Map2On(uint32_t i) {
  return S().mapEnables[VO_MAP_TARGETS + i] != 0 && S().map2Points[i] != nullptr;
}

// A colour component clamped to 0..1 on its bit pattern: -0.0 becomes 0.0.
float ClampUnit(float value) {
  const int32_t bits = std::bit_cast<int32_t>(value);
  if (bits <= 0) return 0.0f;
  return bits >= std::bit_cast<int32_t>(1.0f) ? 1.0f : value;
}

// The first enabled texture-coordinate map, from four components down; -1 for none.
template <typename On>
int32_t TexCoordMap(On on) {
  for (uint32_t i = kTexCoord4; i >= kTexCoord1; --i) {
    if (on(i)) return static_cast<int32_t>(i);
  }
  return -1;
}

void IssueTexCoord(uint32_t k, const float* st) {
  const VO_VertexOps& ops = Ops();
  switch (k) {
    case 1: return ops.texCoord1(st);
    case 2: return ops.texCoord2(st);
    case 3: return ops.texCoord3(st);
    default: return ops.texCoord4(st);
  }
}

// Colour or index of an evaluated map; false when neither map of the mode is on.
template <typename On, typename Eval>
bool IssueColor(On on, Eval eval, float* color) {
  if (ColorIndexMode()) {
    if (!on(kIndex)) return false;
    eval(kIndex, color);
    Ops().index(color);
    return true;
  }
  if (!on(kColor4)) return false;
  eval(kColor4, color);
  for (int c = 0; c < 4; ++c) color[c] = ClampUnit(color[c]);
  Ops().color(color);
  return true;
}

// The grid line parameters: the end itself at the last line.
float GridParameter(int32_t i, float first, float last, int32_t n) {
  const float step = (last - first) / static_cast<float>(n);
  return i == n ? last : static_cast<float>(i) * step + first;
}
float U1(int32_t i) {
  const VO_MapGrid1& g = S().mapGrid1;
  return GridParameter(i, g.u1, g.u2, g.un);
}
float U2(int32_t i) {
  const VO_MapGrid2& g = S().mapGrid2;
  return GridParameter(i, g.u1, g.u2, g.un);
}
float V2(int32_t j) {
  const VO_MapGrid2& g = S().mapGrid2;
  return GridParameter(j, g.v1, g.v2, g.vn);
}

// The parameter on the unit interval; never clamped, so a value outside the domain
// extrapolates.
float DomainParameter(float x, float first, float last) { return (x - first) / (last - first); }

// Raises a basis of degree d - 1 (d values) to degree d in place.
void RaiseBasis(float* b, int32_t d, float t) {
  const float s = 1.0f - t;
  b[d] = t * b[d - 1];
  for (int32_t j = d - 1; j >= 1; --j) b[j] = s * b[j] + t * b[j - 1];
  b[0] = s * b[0];
}

void Refresh(VO_BasisHalf& half, int32_t order, float t) {
  if (t == half.parameter && order == half.order) return;
  VO_BernsteinBasis(order, half.basis, t);
  half.parameter = t;
  half.order = order;
  half.kind = 2;
}

void RefreshDeriv(VO_BasisHalf& half, int32_t order, float t) {
  if (t == half.parameter && order == half.order && half.kind == 1) return;
  VO_BernsteinBasisDeriv(order, half.basis, t, half.derivative);
  half.parameter = t;
  half.order = order;
  half.kind = 1;
}

// ---- Keeping the current values -------------------------------------------------------------

struct Kept {
  bool color, index, normal, texCoord;
  float rgba[4];
  float indexValue;
  float normalValue[3];
  float st[4];
};

template <typename On>
Kept Keep(On on, bool twoD) {
  VO_StateBlock& s = S();
  VO_RefreshStaleAttribs();
  const VO_Vertex* v = s.currentVertex;
  Kept k{};
  if (ColorIndexMode()) {
    k.index = on(kIndex);
    k.indexValue = v->chip.color[1];
  } else {
    k.color = on(kColor4);
    const float* argb = s.currentColor;
    const float rgba[4] = {argb[1], argb[2], argb[3], argb[0]};
    std::copy_n(rgba, 4, k.rgba);
  }
  const bool autoNormal = twoD && s.mapEnables[kAutoNormal] != 0 &&
                          (s.mapEnables[VO_MAP_TARGETS + kVertex3] != 0 ||
                           s.mapEnables[VO_MAP_TARGETS + kVertex4] != 0);
  k.normal = on(kNormal) || autoNormal;
  std::copy_n(v->normal, 3, k.normalValue);
  for (uint32_t i = kTexCoord1; i <= kTexCoord4; ++i) k.texCoord = k.texCoord || on(i);
  std::copy_n(v->texCoord, 4, k.st);
  return k;
}

// Enabled maps save the values whatever their points; so the saved set follows the enables.
Kept Keep1() {
  return Keep([](uint32_t i) { return S().mapEnables[i] != 0; }, false);
}
Kept Keep2() {
  return Keep([](uint32_t i) { return S().mapEnables[VO_MAP_TARGETS + i] != 0; }, true);
}

void PutBack(const Kept& k) {
  const VO_VertexOps& ops = Ops();
  if (k.index) ops.index(&k.indexValue);
  if (k.color) ops.color(k.rgba);
  if (k.normal) ops.normal(k.normalValue);
  if (k.texCoord) ops.texCoord4(k.st);
}

// ---- Defining maps ---------------------------------------------------------------------

bool CheckDomainAndOrder(float a, float b, int32_t order) {
  if (a == b || order < 1 || order > VO_MAX_MAP_ORDER) {
    VO_RecordError(GL_INVALID_VALUE);
    return false;
  }
  return true;
}

// The new array first: when it cannot be had, the map keeps its order, domain and points.
float* Resize(float* points, int32_t floats) {
  return static_cast<float*>(
      VO_ReallocBlock(points, 0, static_cast<size_t>(floats) * sizeof(float)));
}

template <typename T>
void Map1(GLenum target, T u1, T u2, GLint stride, GLint order, const T* points) {
  if (InBegin()) return VO_RecordError(GL_INVALID_OPERATION);
  const VO_Map1Record* record =
      VO_StoreMap1(target, order, static_cast<float>(u1), static_cast<float>(u2), stride);
  if (record == nullptr) return;
  float* destination = S().map1Points[target - GL_MAP1_COLOR_4];
  if constexpr (std::is_same_v<T, GLdouble>) {
    VO_CopyMapPoints1d(record->components, order, stride, points, destination);
  } else {
    VO_CopyMapPoints1f(record->components, order, stride, points, destination);
  }
}

template <typename T>
void Map2(GLenum target, T u1, T u2, GLint ustride, GLint uorder, T v1, T v2, GLint vstride,
          GLint vorder, const T* points) {
  if (InBegin()) return VO_RecordError(GL_INVALID_OPERATION);
  const VO_Map2Record* record =
      VO_StoreMap2(target, uorder, vorder, static_cast<float>(u1), static_cast<float>(u2),
                   static_cast<float>(v1), static_cast<float>(v2), ustride, vstride);
  if (record == nullptr) return;
  float* destination = S().map2Points[target - GL_MAP2_COLOR_4];
  if constexpr (std::is_same_v<T, GLdouble>) {
    VO_CopyMapPoints2d(record->components, uorder, vorder, ustride, vstride, points, destination);
  } else {
    VO_CopyMapPoints2f(record->components, uorder, vorder, ustride, vstride, points, destination);
  }
}

template <typename Source>
void CopyPoints2(int32_t k, int32_t uorder, int32_t vorder, int32_t ustride, int32_t vstride,
                 const Source* source, float* destination) {
  if (k <= 0) return;
  for (int32_t i = 0; i < uorder; ++i) {
    for (int32_t j = 0; j < vorder; ++j) {
      const Source* from = source + static_cast<ptrdiff_t>(i) * ustride +
                           static_cast<ptrdiff_t>(j) * vstride;
      float* to = destination + (static_cast<ptrdiff_t>(i) * vorder + j) * k;
      for (int32_t c = 0; c < k; ++c) to[c] = static_cast<float>(from[c]);
    }
  }
}

// ---- Meshes ------------------------------------------------------------------------------

struct RowCache {
  VO_EvalResult* rows = nullptr;  // null when it could not be had: everything is evaluated
  RowCache() {
    rows = static_cast<VO_EvalResult*>(VO_AllocMemory(kRowCache * sizeof(VO_EvalResult)));
  }
  ~RowCache() { VO_FreeMemory(rows); }
  RowCache(const RowCache&) = delete;
  RowCache& operator=(const RowCache&) = delete;
  VO_EvalResult* At(int64_t m) const {
    return rows != nullptr && m >= 0 && m < kRowCache ? &rows[m] : nullptr;
  }
};

// Evaluates (i, j), into `into` when given.
void Evaluate(int32_t i, int32_t j, VO_EvalResult* into = nullptr) {
  VO_EvaluateMaps2(into, U2(i), V2(j));
}

void Replayed(int32_t i, int32_t j, const VO_EvalResult* cached) {
  if (cached != nullptr) {
    VO_ReplayEvalResult(cached);
  } else {
    Evaluate(i, j);
  }
}

void Mesh2Point(int32_t i1, int32_t i2, int32_t j1, int32_t j2) {
  Ops().begin(GL_POINTS);
  for (int32_t i = i1; i <= i2; ++i) {
    for (int32_t j = j1; j <= j2; ++j) Evaluate(i, j);
  }
  Ops().end();
}

// Strips of descending columns; the lower vertices of a row are the upper ones of the next.
void Mesh2Fill(int32_t i1, int32_t i2, int32_t j1, int32_t j2) {
  RowCache cache;
  for (int32_t i = i1; i < i2; ++i) {
    Ops().begin(GL_QUAD_STRIP);
    for (int32_t j = j2; j >= j1; --j) {
      VO_EvalResult* row = cache.At(static_cast<int64_t>(j2) - j);
      Replayed(i, j, i > i1 ? row : nullptr);
      Evaluate(i + 1, j, row);
    }
    Ops().end();
  }
}

void Mesh2Line(int32_t i1, int32_t i2, int32_t j1, int32_t j2) {
  RowCache cache;
  for (int32_t i = i1; i < i2; ++i) {
    const bool later = i > i1;
    for (int32_t j = j1; j <= j2; ++j) {
      const int64_t m = static_cast<int64_t>(j) - j1;
      Ops().begin(GL_LINE_STRIP);
      if (j != j2) Replayed(i, j + 1, later ? cache.At(m + 1) : nullptr);
      Replayed(i, j, later && j > j1 ? cache.At(m) : nullptr);
      Evaluate(i + 1, j, cache.At(m));
      Ops().end();
    }
  }
  Ops().begin(GL_LINE_STRIP);
  for (int32_t j = j2; j >= j1; --j) {
    Replayed(i2, j, i2 > i1 ? cache.At(static_cast<int64_t>(j) - j1) : nullptr);
  }
  Ops().end();
}

}  // namespace

// ---- Context state --------------------------------------------------------------------------

bool VO_InitEvaluators(VO_StateBlock* state) {
  bool allocated = true;
  for (uint32_t i = 0; i < VO_MAP_TARGETS; ++i) {
    const int32_t k = kComponents[i];
    state->map1Records[i] = {k, 1, 0.0f, 1.0f};
    state->map2Records[i] = {k, 1, 1, 0.0f, 1.0f, 0.0f, 1.0f};
    for (float** points : {&state->map1Points[i], &state->map2Points[i]}) {
      *points = static_cast<float*>(VO_AllocMemory(static_cast<size_t>(k) * sizeof(float)));
      if (*points == nullptr) {
        allocated = false;
        continue;
      }
      std::copy_n(kDefaultPoints[i], k, *points);
    }
  }
  state->mapGrid1 = {0.0f, 1.0f, 1};
  state->mapGrid2 = {0.0f, 1.0f, 1, 0.0f, 1.0f, 1};
  std::fill(std::begin(state->mapEnables), std::end(state->mapEnables), 0u);
  return allocated;
}

void VO_FreeEvaluators(VO_StateBlock* state) {
  for (uint32_t i = 0; i < VO_MAP_TARGETS; ++i) {
    VO_FreeMemory(state->map1Points[i]);
    VO_FreeMemory(state->map2Points[i]);
    state->map1Points[i] = nullptr;
    state->map2Points[i] = nullptr;
  }
}

// ---- Routines list compilation shares -----------------------------------------------------

int32_t VO_MapComponentCount(GLenum target) {
  int32_t i = TargetIndex(target, GL_MAP1_COLOR_4);
  if (i < 0) i = TargetIndex(target, GL_MAP2_COLOR_4);
  return i < 0 ? -1 : kComponents[i];
}

int32_t VO_Map1ArrayLength(int32_t k, int32_t order) { return k * order; }
int32_t VO_ListMap1ArrayLength(int32_t k, int32_t order) { return VO_Map1ArrayLength(k, order); }
int32_t VO_Map2ArrayLength(int32_t k, int32_t uorder, int32_t vorder) {
  return k * uorder * vorder;
}
int32_t VO_ListMap2ArrayLength(int32_t k, int32_t uorder, int32_t vorder) {
  return VO_Map2ArrayLength(k, uorder, vorder);
}

void VO_CopyMapPoints1f(int32_t k, int32_t order, int32_t stride, const GLfloat* source,
                        float* destination) {
  CopyPoints2(k, order, 1, stride, 0, source, destination);
}
void VO_CopyMapPoints1d(int32_t k, int32_t order, int32_t stride, const GLdouble* source,
                        float* destination) {
  CopyPoints2(k, order, 1, stride, 0, source, destination);
}
void VO_CopyMapPoints2f(int32_t k, int32_t uorder, int32_t vorder, int32_t ustride,
                        int32_t vstride, const GLfloat* source, float* destination) {
  CopyPoints2(k, uorder, vorder, ustride, vstride, source, destination);
}
void VO_CopyMapPoints2d(int32_t k, int32_t uorder, int32_t vorder, int32_t ustride,
                        int32_t vstride, const GLdouble* source, float* destination) {
  CopyPoints2(k, uorder, vorder, ustride, vstride, source, destination);
}

// ---- Defining maps and grids ----------------------------------------------------------------

VO_Map1Record* VO_StoreMap1(GLenum target, int32_t order, float u1, float u2, int32_t stride) {
  const int32_t i = TargetIndex(target, GL_MAP1_COLOR_4);
  if (i < 0) {
    VO_RecordError(GL_INVALID_ENUM);
    return nullptr;
  }
  VO_Map1Record& record = S().map1Records[i];
  if (!CheckDomainAndOrder(u1, u2, order)) return nullptr;
  if (stride < record.components) {
    VO_RecordError(GL_INVALID_VALUE);
    return nullptr;
  }
  float* points = Resize(S().map1Points[i], VO_Map1ArrayLength(record.components, order));
  if (points == nullptr) return nullptr;
  S().map1Points[i] = points;
  record.order = order;
  record.u1 = u1;
  record.u2 = u2;
  return &record;
}

VO_Map2Record* VO_StoreMap2(GLenum target, int32_t uorder, int32_t vorder, float u1, float u2,
                            float v1, float v2, int32_t ustride, int32_t vstride) {
  const int32_t i = TargetIndex(target, GL_MAP2_COLOR_4);
  if (i < 0) {
    VO_RecordError(GL_INVALID_ENUM);
    return nullptr;
  }
  VO_Map2Record& record = S().map2Records[i];
  if (!CheckDomainAndOrder(u1, u2, uorder) || !CheckDomainAndOrder(v1, v2, vorder)) {
    return nullptr;
  }
  if (ustride < record.components || vstride < record.components) {
    VO_RecordError(GL_INVALID_VALUE);
    return nullptr;
  }
  float* points =
      Resize(S().map2Points[i], VO_Map2ArrayLength(record.components, uorder, vorder));
  if (points == nullptr) return nullptr;
  S().map2Points[i] = points;
  record.uorder = uorder;
  record.vorder = vorder;
  record.u1 = u1;
  record.u2 = u2;
  record.v1 = v1;
  record.v2 = v2;
  return &record;
}

void VO_Map1f(GLenum target, GLfloat u1, GLfloat u2, GLint stride, GLint order,
              const GLfloat* points) {
  Map1(target, u1, u2, stride, order, points);
}
void VO_Map1d(GLenum target, GLdouble u1, GLdouble u2, GLint stride, GLint order,
              const GLdouble* points) {
  Map1(target, u1, u2, stride, order, points);
}
void VO_Map2f(GLenum target, GLfloat u1, GLfloat u2, GLint ustride, GLint uorder, GLfloat v1,
              GLfloat v2, GLint vstride, GLint vorder, const GLfloat* points) {
  Map2(target, u1, u2, ustride, uorder, v1, v2, vstride, vorder, points);
}
void VO_Map2d(GLenum target, GLdouble u1, GLdouble u2, GLint ustride, GLint uorder,
              GLdouble v1, GLdouble v2, GLint vstride, GLint vorder, const GLdouble* points) {
  Map2(target, u1, u2, ustride, uorder, v1, v2, vstride, vorder, points);
}

void VO_MapGrid1f(GLint un, GLfloat u1, GLfloat u2) {
  if (InBegin()) return VO_RecordError(GL_INVALID_OPERATION);
  if (un < 0) return VO_RecordError(GL_INVALID_VALUE);
  S().mapGrid1 = {u1, u2, un};
}
void VO_MapGrid1d(GLint un, GLdouble u1, GLdouble u2) {
  VO_MapGrid1f(un, static_cast<float>(u1), static_cast<float>(u2));
}
void VO_MapGrid2f(GLint un, GLfloat u1, GLfloat u2, GLint vn, GLfloat v1, GLfloat v2) {
  if (InBegin()) return VO_RecordError(GL_INVALID_OPERATION);
  if (un < 0 || vn < 0) return VO_RecordError(GL_INVALID_VALUE);
  S().mapGrid2 = {u1, u2, un, v1, v2, vn};
}
void VO_MapGrid2d(GLint un, GLdouble u1, GLdouble u2, GLint vn, GLdouble v1, GLdouble v2) {
  VO_MapGrid2f(un, static_cast<float>(u1), static_cast<float>(u2), vn, static_cast<float>(v1),
               static_cast<float>(v2));
}

// ---- Basis and evaluation of one map --------------------------------------------------------

void VO_BernsteinBasis(int32_t order, float* basis, float t) {
  basis[0] = 1.0f;
  if (order == 1) return;
  basis[0] = 1.0f - t;
  basis[1] = t;
  for (int32_t d = 2; d <= order - 1; ++d) RaiseBasis(basis, d, t);
}

// The derivative of the degree n - 1 basis divided by n - 1.
void VO_BernsteinBasisDeriv(int32_t order, float* basis, float t, float* derivative) {
  if (order == 1) {
    basis[0] = 1.0f;
    derivative[0] = 0.0f;
    return;
  }
  if (order == 2) {
    basis[0] = 1.0f - t;
    basis[1] = t;
    derivative[0] = -1.0f;
    derivative[1] = 1.0f;
    return;
  }
  VO_BernsteinBasis(order - 1, basis, t);
  derivative[0] = -basis[0];
  for (int32_t j = 1; j <= order - 2; ++j) derivative[j] = basis[j - 1] - basis[j];
  derivative[order - 1] = basis[order - 2];
  RaiseBasis(basis, order - 1, t);
}

void VO_EvalMap1(const VO_Map1Record* record, float* out, float u, const float* points) {
  VO_BasisHalf& b = vo_evalBasisCache.u;
  Refresh(b, record->order, DomainParameter(u, record->u1, record->u2));
  const int32_t k = record->components;
  for (int32_t c = 0; c < k; ++c) {
    float sum = 0.0f;
    for (int32_t i = 0; i < record->order; ++i) sum += b.basis[i] * points[i * k + c];
    out[c] = sum;
  }
}

void VO_EvalMap2(const VO_Map2Record* record, float* out, float u, float v, const float* points) {
  VO_BasisHalf& bu = vo_evalBasisCache.u;
  VO_BasisHalf& bv = vo_evalBasisCache.v;
  Refresh(bu, record->uorder, DomainParameter(u, record->u1, record->u2));
  Refresh(bv, record->vorder, DomainParameter(v, record->v1, record->v2));
  const int32_t k = record->components;
  for (int32_t c = 0; c < k; ++c) {
    float sum = 0.0f;
    for (int32_t i = 0; i < record->uorder; ++i) {
      float inner = 0.0f;
      for (int32_t j = 0; j < record->vorder; ++j) {
        inner += bv.basis[j] * points[(i * record->vorder + j) * k + c];
      }
      sum += bu.basis[i] * inner;
    }
    out[c] = sum;
  }
}

void VO_EvalMap2Derivs(const VO_Map2Record* record, float* out, float u, float v, float* du,
                       float* dv, const float* points) {
  VO_BasisHalf& bu = vo_evalBasisCache.u;
  VO_BasisHalf& bv = vo_evalBasisCache.v;
  RefreshDeriv(bu, record->uorder, DomainParameter(u, record->u1, record->u2));
  RefreshDeriv(bv, record->vorder, DomainParameter(v, record->v1, record->v2));
  const int32_t k = record->components;
  for (int32_t c = 0; c < k; ++c) {
    float value = 0.0f, ud = 0.0f, vd = 0.0f;
    for (int32_t i = 0; i < record->uorder; ++i) {
      float a = 0.0f, ad = 0.0f;
      for (int32_t j = 0; j < record->vorder; ++j) {
        const float p = points[(i * record->vorder + j) * k + c];
        a += bv.basis[j] * p;
        ad += bv.derivative[j] * p;
      }
      value += bu.basis[i] * a;
      ud += bu.derivative[i] * a;
      vd += bu.basis[i] * ad;
    }
    out[c] = value;
    du[c] = ud;
    dv[c] = vd;
  }
}

// Nothing is divided by w squared: the normal's length is not kept.
void VO_RationalDerivatives(const float* position, float* du, float* dv) {
  for (float* d : {du, dv}) {
    for (int c = 0; c < 3; ++c) d[c] = position[3] * d[c] - position[c] * d[3];
  }
}

void VO_CrossProduct3(float* out, const float* a, const float* b) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

// ---- Evaluating the enabled maps ------------------------------------------------------------

void VO_EvaluateMaps1(float u) {
  VO_StateBlock& s = S();
  auto eval = [u](uint32_t i, float* out) {
    VO_EvalMap1(&S().map1Records[i], out, u, S().map1Points[i]);
  };
  float values[4];
  IssueColor(Map1On, eval, values);
  const int32_t tex = TexCoordMap(Map1On);
  if (tex >= 0) {
    eval(static_cast<uint32_t>(tex), values);
    IssueTexCoord(static_cast<uint32_t>(s.map1Records[tex].components), values);
  }
  if (Map1On(kNormal)) {
    eval(kNormal, values);
    Ops().normal(values);
  }
  if (Map1On(kVertex4)) {
    eval(kVertex4, values);
    Ops().vertex4f(values);
  } else if (Map1On(kVertex3)) {
    eval(kVertex3, values);
    Ops().vertex3f(values);
  }
}

void VO_EvaluateMaps2(VO_EvalResult* result, float u, float v) {
  VO_StateBlock& s = S();
  VO_EvalResult own;
  VO_EvalResult& r = result != nullptr ? *result : own;
  r.flags = 0;
  auto eval = [u, v](uint32_t i, float* out) {
    VO_EvalMap2(&S().map2Records[i], out, u, v, S().map2Points[i]);
  };
  const uint32_t position = Map2On(kVertex4)   ? uint32_t{kVertex4}
                            : Map2On(kVertex3) ? uint32_t{kVertex3}
                                               : 0u;
  const uint32_t vertexFlag = position == kVertex4 ? VO_EVAL_VERTEX4 : VO_EVAL_VERTEX3;
  if (s.mapEnables[kAutoNormal] != 0) {
    if (position != 0) {
      float du[4], dv[4];
      VO_EvalMap2Derivs(&s.map2Records[position], r.position, u, v, du, dv,
                        s.map2Points[position]);
      if (position == kVertex4) VO_RationalDerivatives(r.position, du, dv);
      VO_CrossProduct3(r.normal, du, dv);
      Ops().normal(r.normal);
      r.flags |= VO_EVAL_NORMAL | vertexFlag;
    }
  } else {
    if (Map2On(kNormal)) {
      eval(kNormal, r.normal);
      Ops().normal(r.normal);
      r.flags |= VO_EVAL_NORMAL;
    }
    if (position != 0) {
      eval(position, r.position);
      r.flags |= vertexFlag;
    }
  }
  if (IssueColor(Map2On, eval, r.color)) r.flags |= VO_EVAL_COLOR;
  const int32_t tex = TexCoordMap(Map2On);
  if (tex >= 0) {
    r.texCoord[1] = r.texCoord[2] = 0.0f;
    r.texCoord[3] = 1.0f;
    eval(static_cast<uint32_t>(tex), r.texCoord);
    IssueTexCoord(static_cast<uint32_t>(s.map2Records[tex].components), r.texCoord);
    r.flags |= VO_EVAL_TEXCOORD;
  }
  if ((r.flags & VO_EVAL_VERTEX4) != 0) {
    Ops().vertex4f(r.position);
  } else if ((r.flags & VO_EVAL_VERTEX3) != 0) {
    Ops().vertex3f(r.position);
  }
}

void VO_ReplayEvalResult(const VO_EvalResult* result) {
  const VO_VertexOps& ops = Ops();
  if ((result->flags & VO_EVAL_COLOR) != 0) {
    if (ColorIndexMode()) {
      ops.index(result->color);
    } else {
      ops.color(result->color);
    }
  }
  if ((result->flags & VO_EVAL_TEXCOORD) != 0) ops.texCoord4(result->texCoord);
  if ((result->flags & VO_EVAL_NORMAL) != 0) ops.normal(result->normal);
  if ((result->flags & VO_EVAL_VERTEX3) != 0) {
    ops.vertex3f(result->position);
  } else if ((result->flags & VO_EVAL_VERTEX4) != 0) {
    ops.vertex4f(result->position);
  }
}

// ---- Commands ---------------------------------------------------------------------------

void VO_EvalCoord1(float u) {
  const Kept kept = Keep1();
  VO_EvaluateMaps1(u);
  PutBack(kept);
}

void VO_EvalCoord2(float u, float v) {
  const Kept kept = Keep2();
  VO_EvaluateMaps2(nullptr, u, v);
  PutBack(kept);
}

void VO_EvalCoord1f(GLfloat u) { VO_EvalCoord1(u); }
void VO_EvalCoord1d(GLdouble u) { VO_EvalCoord1(static_cast<float>(u)); }
void VO_EvalCoord1fv(const GLfloat* u) { VO_EvalCoord1(u[0]); }
void VO_EvalCoord1dv(const GLdouble* u) { VO_EvalCoord1(static_cast<float>(u[0])); }
void VO_EvalCoord2f(GLfloat u, GLfloat v) { VO_EvalCoord2(u, v); }
void VO_EvalCoord2d(GLdouble u, GLdouble v) {
  VO_EvalCoord2(static_cast<float>(u), static_cast<float>(v));
}
void VO_EvalCoord2fv(const GLfloat* u) { VO_EvalCoord2(u[0], u[1]); }
void VO_EvalCoord2dv(const GLdouble* u) {
  VO_EvalCoord2(static_cast<float>(u[0]), static_cast<float>(u[1]));
}

void VO_EvalPoint1(GLint i) { VO_EvalCoord1(U1(i)); }
void VO_EvalPoint2(GLint i, GLint j) { VO_EvalCoord2(U2(i), V2(j)); }

void VO_EvalMesh1(GLenum mode, GLint i1, GLint i2) {
  if (InBegin()) return VO_RecordError(GL_INVALID_OPERATION);
  if (mode != GL_POINT && mode != GL_LINE) return VO_RecordError(GL_INVALID_ENUM);
  if (S().mapGrid1.un == 0) return;
  const Kept kept = Keep1();
  Ops().begin(mode == GL_POINT ? GL_POINTS : GL_LINE_STRIP);
  for (int32_t i = i1; i <= i2; ++i) VO_EvaluateMaps1(U1(i));
  Ops().end();
  PutBack(kept);
}

// GL_FILL strips run their columns from j2 down to j1.
void VO_EvalMesh2(GLenum mode, GLint i1, GLint i2, GLint j1, GLint j2) {
  if (InBegin()) return VO_RecordError(GL_INVALID_OPERATION);
  if (mode != GL_POINT && mode != GL_LINE && mode != GL_FILL) {
    return VO_RecordError(GL_INVALID_ENUM);
  }
  const VO_MapGrid2& g = S().mapGrid2;
  if (g.un == 0 || g.vn == 0) return;
  // A line mesh with i2 below i1 draws nothing, as the other two do.
  if (mode == GL_LINE && i2 < i1) return;
  const Kept kept = Keep2();
  switch (mode) {
    case GL_POINT: Mesh2Point(i1, i2, j1, j2); break;
    case GL_LINE: Mesh2Line(i1, i2, j1, j2); break;
    default: Mesh2Fill(i1, i2, j1, j2); break;
  }
  PutBack(kept);
}
