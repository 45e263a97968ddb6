// The recording stand-ins of placeholder_texture_state_cores.h.
#include "placeholder_texture_state_cores.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

#include "memory.h"

// Logs calls that hand over fragment state, so that their arguments can be read back afterwards.
// The entry points go through Record, either directly or by way of RecordScalars when there are
// floating-point values to add. The log and its count are shared by all of them, while the stipple
// pattern is kept in an array of its own. A reset starts the log again from its first slot.
VO_PlaceholderStateCall vo_placeholderStateCalls[VO_PLACEHOLDER_STATE_LOG];
uint32_t vo_placeholderStateCallCount = 0;
GLenum vo_placeholderCoreError = GL_NO_ERROR;
uint32_t vo_placeholderSwStipple[VO_STIPPLE_WORDS];

namespace {

// Values a parameter name carries in the vector forms.
uint32_t ValueCount(GLenum pname) {
  switch (pname) {
    case GL_TEXTURE_ENV_COLOR:
    case GL_TEXTURE_BORDER_COLOR:
    case GL_OBJECT_PLANE:
    case GL_EYE_PLANE:
      return 4;
    default:
      return 1;
  }
}

// Returns the claimed slot so that the caller can add values, or null when the log is full. At
// most three words fit. The routine name is kept as a pointer, so it must outlive the log, as a
// string literal does.
VO_PlaceholderStateCall* Record(const char* routine, std::initializer_list<uint32_t> words) {
  // The count rises even when nothing is stored: the 65th call gets index 64, is dropped, and
  // leaves the count at 65.
  const uint32_t index = vo_placeholderStateCallCount++;
  if (index >= VO_PLACEHOLDER_STATE_LOG) {
    return nullptr;
  }
  VO_PlaceholderStateCall& call = vo_placeholderStateCalls[index];
  // A slot may hold a call from before a reset; clearing it keeps old words and values out of a
  // shorter call.
  call = VO_PlaceholderStateCall{};
  call.routine = routine;
  std::copy(words.begin(), words.end(), call.words);
  return &call;
}

template <typename T>
void RecordValues(const char* routine, std::initializer_list<uint32_t> words, GLenum pname,
                  const T* values) {
  VO_PlaceholderStateCall* call = Record(routine, words);
  if (call != nullptr) {
    call->valueCount = ValueCount(pname);
    std::copy(values, values + call->valueCount, call->values);
  }
}

void RecordScalars(const char* routine, std::initializer_list<uint32_t> words,
                   std::initializer_list<double> values) {
  VO_PlaceholderStateCall* call = Record(routine, words);
  if (call != nullptr) {
    call->valueCount = static_cast<uint32_t>(values.size());
    // The entry has room for four values, so callers must not pass more.
    std::copy(values.begin(), values.end(), call->values);
  }
}

// A core: the injected error, or the recorded call.
template <typename T>
void Core(const char* routine, GLenum first, GLenum pname, const T* values) {
  if (vo_placeholderCoreError != GL_NO_ERROR) {
    VO_RecordError(vo_placeholderCoreError);
    return;
  }
  RecordValues(routine, {first, pname}, pname, values);
}

}  // namespace

void VO_Placeholder_ResetStateCalls() {
  // Old entries stay in the array; only those below the count are current.
  vo_placeholderStateCallCount = 0;
  vo_placeholderCoreError = GL_NO_ERROR;
  std::fill(std::begin(vo_placeholderSwStipple), std::end(vo_placeholderSwStipple), 0u);
}

void VO_Placeholder_SwSetDepthFunc(GLenum function) {
  Record("SwSetDepthFunc", {function});
}
void VO_Placeholder_SwSetAlphaFunc(GLenum function, float reference) {
  RecordScalars("SwSetAlphaFunc", {function}, {reference});
}
void VO_Placeholder_SwSetBlendFunc(GLenum source, GLenum dest) {
  Record("SwSetBlendFunc", {source, dest});
}
void VO_Placeholder_SwSetLogicOp(GLenum operation) {
  Record("SwSetLogicOp", {operation});
}
void VO_Placeholder_SwSetStencilFunc(GLenum function, GLint reference, GLuint valueMask) {
  // A negative reference wraps, so -1 is logged as 0xFFFFFFFF.
  Record("SwSetStencilFunc", {function, static_cast<uint32_t>(reference), valueMask});
}
void VO_Placeholder_SwSetStencilOp(GLenum fail, GLenum depthFail, GLenum depthPass) {
  Record("SwSetStencilOp", {fail, depthFail, depthPass});
}
void VO_Placeholder_SwSetStencilMask(GLuint writeMask) {
  Record("SwSetStencilMask", {writeMask});
}
void VO_Placeholder_SwSetClearColor(uint32_t /*unused*/, float red, float green, float blue,
                                    float alpha) {
  RecordScalars("SwSetClearColor", {}, {red, green, blue, alpha});
}
void VO_Placeholder_SwSetClearStencil(GLint value) {
  Record("SwSetClearStencil", {static_cast<uint32_t>(value)});
}
void VO_Placeholder_SwSetPolygonStipple(const uint32_t* rows) {
  Record("SwSetPolygonStipple", {});
  // Runs even when the log is full, and each call overwrites the previous pattern.
  std::copy(rows, rows + VO_STIPPLE_WORDS, vo_placeholderSwStipple);
}
