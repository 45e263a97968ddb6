// Map records: the target, domain and orders where the record layout puts them, then the
// control points. Targets, orders, strides and domains are checked when compiled; a map the
// command would refuse becomes the error record.
#include "vof_list_maps.h"

#include <cstring>
#include <type_traits>

#include "context.h"
#include "current_context.h"
#include "list.h"
#include "list_compile_steps.h"
#include "list_record_layout.h"
#include "vex/eval_records.h"
#include "vex/evalVex.h"

namespace {

// Turns glMap1 and glMap2 calls into display-list records and defines the maps again when the list
// runs. Each compile entry first offers the call to VO_ExecuteFirst, then CompileMap1 or
// CompileMap2 checks the arguments and WriteMap stores the record. ExecuteMap later reads that
// record and issues the float map command. Writer and reader agree only through VO_MapLayoutOf and
// the field types, so a change to one side must be matched in the other.
template <typename T>
void Put(uint8_t* record, uint32_t at, T value) {
  std::memcpy(record + at, &value, sizeof value);
}

// T must be the type Put stored: a GLdouble domain value read as GLfloat would yield only half of
// its bytes.
template <typename T>
T Load(const uint8_t* p) {
  return VO_LoadRecordValue<T>(p);
}

// Both ends matter, since the orders multiply into the record size: at least one point, and at
// most VO_MAX_MAP_ORDER in each direction.
bool OrderValid(GLint order) { return order >= 1 && order <= VO_MAX_MAP_ORDER; }

// The record of a map of k-component points whose domain values are of type T; vorder 0 for a
// one-dimensional map (its v fields are not written).
template <uint32_t Opcode, typename T>
void WriteMap(VO_Context* context, GLenum target, int32_t k, T u1, T u2, GLint uorder, T v1,
              T v2, GLint vorder, GLint ustride, GLint vstride, const T* points) {
  constexpr const VO_MapRecordLayout& layout = VO_MapLayoutOf(Opcode);
  // A one-dimensional map is sized as a single v row, because its vorder of 0 would otherwise
  // enter the size as a factor.
  const auto bytes =
      static_cast<uint32_t>(4 + VO_MapRecordBytes(layout, k, uorder, vorder != 0 ? vorder : 1));
  if (!VO_MakeRoomForRecord(context, bytes)) return;
  uint8_t* at = context->listWriteCursor;
  Put(at, 0, Opcode);
  // Layout offsets count from behind the opcode word, which is also the address ExecuteMap
  // expects.
  uint8_t* args = at + 4;
  Put(args, layout.targetAt, target);
  Put(args, layout.u1At, u1);
  Put(args, layout.u2At, u2);
  Put(args, layout.uorderAt, uorder);
  auto* out = reinterpret_cast<float*>(args + layout.pointsAt);
  // A vorderAt of 0 marks a one-dimensional layout, so the v offsets are used only inside this
  // branch.
  if constexpr (layout.vorderAt != 0) {
    Put(args, layout.v1At, v1);
    Put(args, layout.v2At, v2);
    Put(args, layout.vorderAt, vorder);
    if constexpr (std::is_same_v<T, GLdouble>) {
      VO_CopyMapPoints2d(k, uorder, vorder, ustride, vstride, points, out);
    } else {
      VO_CopyMapPoints2f(k, uorder, vorder, ustride, vstride, points, out);
    }
  } else if constexpr (std::is_same_v<T, GLdouble>) {
    VO_CopyMapPoints1d(k, uorder, ustride, points, out);
  } else {
    VO_CopyMapPoints1f(k, uorder, ustride, points, out);
  }
  VO_CommitListRecord(context, bytes);
}

// The component count of a valid target, else -1 after the error record.
int32_t TargetComponents(GLenum target) {
  const int32_t k = VO_MapComponentCount(target);
  if (k < 0) VO_CompileError(GL_INVALID_ENUM);
  return k;
}

template <uint32_t Opcode, typename T>
void CompileMap1(GLenum target, T u1, T u2, GLint stride, GLint order, const T* points) {
  const int32_t k = TargetComponents(target);
  if (k < 0) return;
  // Strides count values, not bytes: with k = 3, a stride of 3 is tightly packed and 2 is refused
  // because points would overlap. A reversed domain (u1 > u2) passes; only an empty one is
  // refused.
  if (!OrderValid(order) || stride < k || u1 == u2) {
    VO_CompileError(GL_INVALID_VALUE);
    return;
  }
  WriteMap<Opcode, T>(vo_currentContext, target, k, u1, u2, order, T{}, T{}, 0, stride, 0,
                      points);
}

template <uint32_t Opcode, typename T>
void CompileMap2(GLenum target, T u1, T u2, GLint ustride, GLint uorder, T v1, T v2,
                 GLint vstride, GLint vorder, const T* points) {
  const int32_t k = TargetComponents(target);
  if (k < 0) return;
  // Each stride is compared with k alone, so either direction may be the tightly packed one: for k
  // = 3 and orders of 4, strides 12 and 3 pass as well as 3 and 12.
  if (!OrderValid(uorder) || !OrderValid(vorder) || ustride < k || vstride < k || u1 == u2 ||
      v1 == v2) {
    VO_CompileError(GL_INVALID_VALUE);
    return;
  }
  WriteMap<Opcode, T>(vo_currentContext, target, k, u1, u2, uorder, v1, v2, vorder, ustride,
                      vstride, points);
}

// Defines the map from the stored points through the float command, the domain as floats.
template <uint32_t Opcode, typename T>
uint32_t ExecuteMap(const uint8_t* a) {
  constexpr const VO_MapRecordLayout& layout = VO_MapLayoutOf(Opcode);
  const auto target = Load<GLenum>(a + layout.targetAt);
  // Needs no check, since CompileMap2 and CompileMap1 record only targets with a component count.
  const int32_t k = VO_MapComponentCount(target);
  const auto uorder = Load<GLint>(a + layout.uorderAt);
  const auto u1 = static_cast<GLfloat>(Load<T>(a + layout.u1At));
  const auto u2 = static_cast<GLfloat>(Load<T>(a + layout.u2At));
  const auto* points = reinterpret_cast<const GLfloat*>(a + layout.pointsAt);
  const VO_DispatchTable* table = vo_currentContext->execDispatch;
  if constexpr (layout.vorderAt != 0) {
    const auto vorder = Load<GLint>(a + layout.vorderAt);
    // The stored points are dense, so the caller's strides are replaced: with k = 3 and vorder =
    // 4, ustride is 12 and vstride 3, and point (i, j) starts at float 12 * i + 3 * j.
    VO_SlotRoutine<VO_SLOT_Map2f>(table)(target, u1, u2, k * vorder, uorder,
                                         static_cast<GLfloat>(Load<T>(a + layout.v1At)),
                                         static_cast<GLfloat>(Load<T>(a + layout.v2At)), k,
                                         vorder, points);
  } else {
    VO_SlotRoutine<VO_SLOT_Map1f>(table)(target, u1, u2, k, uorder, points);
  }
  return vo_listSizeTable[Opcode](a);
}

}  // namespace

void VO_CompileMap1f(GLenum target, GLfloat u1, GLfloat u2, GLint stride, GLint order,
                     const GLfloat* points) {
  // Executing comes before the checks and gets the caller's own stride and points, so the
  // immediate command judges the arguments for itself.
  VO_ExecuteFirst<VO_CMD_Map1f>(vo_currentContext, target, u1, u2, stride, order, points);
  CompileMap1<VO_OP_MAP1F>(target, u1, u2, stride, order, points);
}

void VO_CompileMap1d(GLenum target, GLdouble u1, GLdouble u2, GLint stride, GLint order,
                     const GLdouble* points) {
  VO_ExecuteFirst<VO_CMD_Map1d>(vo_currentContext, target, u1, u2, stride, order, points);
  CompileMap1<VO_OP_MAP1D>(target, u1, u2, stride, order, points);
}

void VO_CompileMap2f(GLenum target, GLfloat u1, GLfloat u2, GLint ustride, GLint uorder,
                     GLfloat v1, GLfloat v2, GLint vstride, GLint vorder, const GLfloat* points) {
  VO_ExecuteFirst<VO_CMD_Map2f>(vo_currentContext, target, u1, u2, ustride, uorder, v1, v2,
                                vstride, vorder, points);
  CompileMap2<VO_OP_MAP2F>(target, u1, u2, ustride, uorder, v1, v2, vstride, vorder, points);
}

void VO_CompileMap2d(GLenum target, GLdouble u1, GLdouble u2, GLint ustride, GLint uorder,
                     GLdouble v1, GLdouble v2, GLint vstride, GLint vorder,
                     const GLdouble* points) {
  VO_ExecuteFirst<VO_CMD_Map2d>(vo_currentContext, target, u1, u2, ustride, uorder, v1, v2,
                                vstride, vorder, points);
  CompileMap2<VO_OP_MAP2D>(target, u1, u2, ustride, uorder, v1, v2, vstride, vorder, points);
}

uint32_t VO_ExecuteMap1f(const uint8_t* args) { return ExecuteMap<VO_OP_MAP1F, GLfloat>(args); }
// GLdouble describes the stored domain only; the points of this record are floats already.
uint32_t VO_ExecuteMap1d(const uint8_t* args) { return ExecuteMap<VO_OP_MAP1D, GLdouble>(args); }
uint32_t VO_ExecuteMap2f(const uint8_t* args) { return ExecuteMap<VO_OP_MAP2F, GLfloat>(args); }
uint32_t VO_ExecuteMap2d(const uint8_t* args) { return ExecuteMap<VO_OP_MAP2D, GLdouble>(args); }
