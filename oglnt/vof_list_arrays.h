// Compile routines and executors of the vertex-array commands: the elements drawn are captured
// when compiled into a snapshot the list owns, and drawn from it when the list runs, whatever
// the application's arrays then are.
#pragma once

#include <cstdint>

#include "gl11.h"

void VO_CompileArrayElement(GLint i);
// A mode, count or index type the command refuses becomes the error record, without running
// the command in GL_COMPILE_AND_EXECUTE mode.
void VO_CompileDrawArrays(GLenum mode, GLint first, GLsizei count);
void VO_CompileDrawElements(GLenum mode, GLsizei count, GLenum type, const GLvoid* indices);

// The application's array state is put back after each of them.
uint32_t VO_ExecuteArrayElement(const uint8_t* args);
uint32_t VO_ExecuteDrawArrays(const uint8_t* args);
// Opcode 194 is never written; it runs as 193.
inline constexpr uint32_t (*VO_ExecuteDrawElements)(const uint8_t*) = VO_ExecuteDrawArrays;
