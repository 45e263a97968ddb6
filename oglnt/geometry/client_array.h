// The record of one client vertex array, as glVertexPointer and its kin set it.
#pragma once

#include <cstdint>

#include "gl11.h"

struct VO_ClientArray {
  const GLvoid* pointer;  // the application's array (not owned)
  int32_t step;           // element step in 32-bit words
  GLenum type;            // component type (not used by the edge-flag array)
  int32_t size;           // components (1-4; not used by the edge-flag, index and normal arrays)
  int32_t stride;         // bytes as the application passed them, 0 = tightly packed
};

// The default record of each array: no pointer, GL_FLOAT components (the edge flag: bytes),
// four of them (normals three).
void VO_InitClientArrays(struct VO_StateBlock* state);
