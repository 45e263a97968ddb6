// glGetMap: the control points, order(s) and domain of a map in float, double and integer
// forms. The integer form truncates coefficients and domain toward zero.
#include "query_map.h"

#include <type_traits>

#include "float_convert.h"
#include "memory.h"
#include "state_block.h"
#include "vex/evalVex.h"

namespace {

// The map's header and points as one list of values per query.
struct MapView {
  int32_t components;
  int32_t orders[2];
  float domain[4];
  const float* points;
  int32_t dimensions;
};

bool Find(GLenum target, MapView* view) {
  const VO_StateBlock& s = vo_liveState;
  if (target >= GL_MAP1_COLOR_4 && target - GL_MAP1_COLOR_4 < VO_MAP_TARGETS) {
    const uint32_t i = target - GL_MAP1_COLOR_4;
    const VO_Map1Record& r = s.map1Records[i];
    *view = {r.components, {r.order, 1}, {r.u1, r.u2, 0.0f, 0.0f}, s.map1Points[i], 1};
    return true;
  }
  if (target >= GL_MAP2_COLOR_4 && target - GL_MAP2_COLOR_4 < VO_MAP_TARGETS) {
    const uint32_t i = target - GL_MAP2_COLOR_4;
    const VO_Map2Record& r = s.map2Records[i];
    *view = {r.components, {r.uorder, r.vorder}, {r.u1, r.u2, r.v1, r.v2}, s.map2Points[i], 2};
    return true;
  }
  return false;
}

template <typename T>
T Coefficient(float value) {
  if constexpr (std::is_same_v<T, GLint>) {
    return VO_TruncateToInt(value);
  } else {
    return static_cast<T>(value);
  }
}

template <typename T>
void GetMap(GLenum target, GLenum query, T* v) {
  if ((vo_liveState.stateFlags & VO_SF_IN_BEGIN) != 0) {
    return VO_RecordFirstError(GL_INVALID_OPERATION);
  }
  MapView map;
  if (!Find(target, &map)) return VO_RecordFirstError(GL_INVALID_ENUM);
  switch (query) {
    case GL_COEFF: {
      if (map.points == nullptr) return;  // a map whose default points could not be had
      const int32_t n = map.components * map.orders[0] * map.orders[1];
      for (int32_t i = 0; i < n; ++i) v[i] = Coefficient<T>(map.points[i]);
      return;
    }
    case GL_ORDER:
      for (int32_t i = 0; i < map.dimensions; ++i) v[i] = static_cast<T>(map.orders[i]);
      return;
    case GL_DOMAIN:
      for (int32_t i = 0; i < 2 * map.dimensions; ++i) v[i] = Coefficient<T>(map.domain[i]);
      return;
    default:
      return VO_RecordFirstError(GL_INVALID_ENUM);
  }
}

}  // namespace

void VO_GetMapfv(GLenum target, GLenum query, GLfloat* v) { GetMap(target, query, v); }
void VO_GetMapdv(GLenum target, GLenum query, GLdouble* v) { GetMap(target, query, v); }
void VO_GetMapiv(GLenum target, GLenum query, GLint* v) { GetMap(target, query, v); }
