// The compile routines of the state commands: lighting and material, fog, texture parameters,
// environment and generation, rasterization and fragment state, buffers and masks, matrices,
// evaluator grids and coordinates, selection names, pixel transfer and maps, pixel and texture
// copies, texture binding and priorities. Most store their arguments in GL order and come from
// their row of the opcode table (kind STATE); the rest keep a layout of their own.
#pragma once

#include <cstdint>

#include "dispatch_table.h"
#include "gl11.h"
#include "list_opcodes.h"

// The compile routine of a state command whose record keeps its arguments in GL order, a
// vector last (its value count from the record's fixed size, the pname or the map size).
template <uint32_t Opcode, uint32_t Command, typename Fn = VO_CommandFn<Command>>
struct VO_StateCompiler;
template <uint32_t Opcode, uint32_t Command, typename... Args>
struct VO_StateCompiler<Opcode, Command, void(Args...)> {
  static void Call(Args... args);
};

// Expands its arguments for the rows of kind STATE only.
#define VO_LIST_IF_STATE_STATE(...) __VA_ARGS__
#define VO_LIST_IF_STATE_REISSUE(...)
#define VO_LIST_IF_STATE_SETTER(...)
#define VO_LIST_IF_STATE_CUSTOM(...)
#define VO_LIST_IF_STATE_OWN(...)
#define VO_LIST_IF_STATE_CAPTURED(...)

// VO_CompileLightf, VO_CompileLightfv, ... for every row of kind STATE.
#define VO_COMPILE_STATE_NAME(opcode, name, command, bytes, kind)          \
  VO_LIST_IF_STATE_##kind(inline constexpr VO_CommandFn<VO_CMD_##command>* \
                              VO_Compile##command =                        \
                                  &VO_StateCompiler<opcode, VO_CMD_##command>::Call;)
VO_LIST_COMMAND_OPCODES(VO_COMPILE_STATE_NAME)
#undef VO_COMPILE_STATE_NAME

// Records of a layout of their own.
void VO_CompileClipPlane(GLenum plane, const GLdouble* equation);  // equation, then plane
void VO_CompileTexGend(GLenum coord, GLenum pname, GLdouble param);  // param, coord, pname
void VO_CompileColorMask(GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha);
void VO_CompileMapGrid1d(GLint un, GLdouble u1, GLdouble u2);  // u1, u2, un
void VO_CompileMapGrid2d(GLint un, GLdouble u1, GLdouble u2, GLint vn, GLdouble v1,
                         GLdouble v2);  // u1, u2, v1, v2, un, vn
void VO_CompilePrioritizeTextures(GLsizei n, const GLuint* textures, const GLclampf* priorities);
// The scalar forms store the record of the vector form.
void VO_CompileEvalCoord1d(GLdouble u);
void VO_CompileEvalCoord1f(GLfloat u);
void VO_CompileEvalCoord2d(GLdouble u, GLdouble v);
void VO_CompileEvalCoord2f(GLfloat u, GLfloat v);
