// glGetBooleanv, glGetIntegerv, glGetFloatv and glGetDoublev: one table of parameters, each
// gathered in its natural kind and converted into the caller's.
#pragma once

#include <cstdint>

#include "gl11.h"

struct VO_Context;

// What a parameter's values are.
enum class VO_ValueKind : uint8_t {
  FLOAT = 0,
  INTEGER = 3,
  BOOLEAN = 4,
  NORMALISED = 5,    // -1..1 onto the whole integer range (colours, normals, depths)
  SCALED_COLOR = 6,  // colour-buffer units: times the inverse colour scale before use
};

// What the caller wants.
enum class VO_CallerKind : uint8_t {
  FLOAT = 1,
  DOUBLE = 2,
  INTEGER = 3,
  BOOLEAN = 4,
};

inline constexpr uint32_t VO_MAX_STATE_VALUES = 16;

// The values of one parameter as gathered: the array of the kind holds `count` of them.
struct VO_StateValues {
  VO_ValueKind kind;
  uint32_t count;
  float floats[VO_MAX_STATE_VALUES];
  int32_t integers[VO_MAX_STATE_VALUES];
  uint8_t booleans[VO_MAX_STATE_VALUES];
};

void VO_GetBooleanv(GLenum pname, GLboolean* out);
void VO_GetIntegerv(GLenum pname, GLint* out);
void VO_GetFloatv(GLenum pname, GLfloat* out);
void VO_GetDoublev(GLenum pname, GLdouble* out);

// Writes the parameter's values to `out` in the caller's kind; inside glBegin/glEnd or for a
// parameter without an answer it records the error in the first-error word and writes nothing.
void VO_GetStateValues(GLenum pname, void* out, VO_CallerKind caller);

// The conversion of gathered values into the caller's kind. Scaled colours are converted four
// at a time with the context's inverse colour scales.
void VO_ConvertStateValues(const VO_Context* context, const VO_StateValues& values,
                           VO_CallerKind caller, void* out);

// Float to integer, rounded to the nearest (halves away from zero); 0x80000000 out of range.
int32_t VO_RoundToInt(double value);
