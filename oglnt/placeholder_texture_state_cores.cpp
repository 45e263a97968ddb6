// The recording stand-ins of placeholder_texture_state_cores.h.
#include "placeholder_texture_state_cores.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

#include "memory.h"

VO_PlaceholderStateCall vo_placeholderStateCalls[VO_PLACEHOLDER_STATE_LOG];
uint32_t vo_placeholderStateCallCount = 0;
GLenum vo_placeholderCoreError = GL_NO_ERROR;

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

VO_PlaceholderStateCall* Record(const char* routine, std::initializer_list<uint32_t> words) {
  const uint32_t index = vo_placeholderStateCallCount++;
  if (index >= VO_PLACEHOLDER_STATE_LOG) {
    return nullptr;
  }
  VO_PlaceholderStateCall& call = vo_placeholderStateCalls[index];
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
  vo_placeholderStateCallCount = 0;
  vo_placeholderCoreError = GL_NO_ERROR;
}

void VO_Placeholder_TexEnvfv(GLenum target, GLenum pname, const GLfloat* params) {
  Core("TexEnvfv", target, pname, params);
}
void VO_Placeholder_TexEnviv(GLenum target, GLenum pname, const GLint* params) {
  Core("TexEnviv", target, pname, params);
}
void VO_Placeholder_TexParameterfv(GLenum target, GLenum pname, const GLfloat* params) {
  Core("TexParameterfv", target, pname, params);
}
void VO_Placeholder_TexParameteriv(GLenum target, GLenum pname, const GLint* params) {
  Core("TexParameteriv", target, pname, params);
}
void VO_Placeholder_TexGenfv(GLenum coord, GLenum pname, const GLfloat* params) {
  Core("TexGenfv", coord, pname, params);
}
void VO_Placeholder_TexGendv(GLenum coord, GLenum pname, const GLdouble* params) {
  Core("TexGendv", coord, pname, params);
}
void VO_Placeholder_TexGeniv(GLenum coord, GLenum pname, const GLint* params) {
  Core("TexGeniv", coord, pname, params);
}
void VO_Placeholder_SyncBoundTextureParams(VO_Context* /*context*/, GLenum target) {
  Record("SyncBoundTextureParams", {target});
}
