/*
 * Gives a state block its six starting array records, each with a null pointer, stride 0 and a
 * step for tightly packed elements.
 */
#include "geometry/client_array.h"

#include "state_block.h"

namespace {

VO_ClientArray Packed(GLenum type, int32_t size) { return {nullptr, size, type, size, 0}; }

}  // namespace

void VO_InitClientArrays(VO_StateBlock* state) {
  state->edgeFlagArray = VO_ClientArray{nullptr, 1, 0, 0, 0};
  state->texCoordArray = Packed(GL_FLOAT, 4);
  state->colorArray = Packed(GL_FLOAT, 4);
  state->indexArray = Packed(GL_FLOAT, 1);
  state->normalArray = Packed(GL_FLOAT, 3);
  state->vertexArray = Packed(GL_FLOAT, 4);
}
