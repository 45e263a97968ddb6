// Running display lists: glCallList and glCallLists, nested calls to a depth of 64, the walk
// over a list's records, with the floating-point unit in single precision for the outermost
// call.
#pragma once

#include <cstdint>

#include "gl11.h"

struct VO_Context;
struct VO_List;

inline constexpr int32_t VO_MAX_LIST_NESTING = 64;

void VO_CallList(GLuint name);
void VO_CallLists(GLsizei n, GLenum type, const GLvoid* lists);
void VO_CallListNested(VO_Context* context, GLuint name);
void VO_CallListsNested(VO_Context* context, GLsizei n, GLenum type, const GLvoid* lists);
// Bytes of n names of a glCallLists type, or -GL_INVALID_VALUE (n < 0) or -GL_INVALID_ENUM (not
// a list type). Computed in 64 bits: n x 4 need not fit 32.
int64_t VO_CallListsByteCount(GLsizei n, GLenum type);
// The executors of the call records (opcodes 0 and 1); they run one level deeper.
uint32_t VO_ExecuteCallList(const uint8_t* args);
uint32_t VO_ExecuteCallLists(const uint8_t* args);
// Stores the two into the executor table.
void VO_InstallCallListExecutors();
void VO_ExecuteStoredList(VO_Context* context, VO_List* list);
// Warms the cache lines of the next records and of the command buffer's write position.
void VO_PrefetchListRecords(const uint8_t* p, const uint8_t* limit);
