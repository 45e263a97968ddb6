/*
 * Puts a vertex into its starting state: object and texture coordinates at (0, 0, 0, 1), normal
 * along +z, full-scale colours, and a default material per face with the front one current.
 */
#include "geometry/vertex.h"

#include <algorithm>

namespace {

// The GL default material (colours x 256); each face keeps its own power table.
void InitMaterial(VO_MaterialBlock& block, uint32_t powerTable) {
  // Alpha comes first: 1.0 x 256 = 256, then 0.2 x 256 = 51.2 for each colour part.
  const float ambient[4] = {256.0f, 51.2f, 51.2f, 51.2f};
  const float diffuse[4] = {256.0f, 204.8f, 204.8f, 204.8f};
  const float black[4] = {256.0f, 0.0f, 0.0f, 0.0f};
  std::copy_n(ambient, 4, block.ambient);
  std::copy_n(black, 4, block.specular);
  std::copy_n(black, 4, block.emission);
  std::copy_n(diffuse, 4, block.diffuse);
  block.shininess = 0.0f;
  block.specularThreshold = 0.0f;
  block.normalSign = 1.0f;
  block.powerTable = powerTable;
  block.colorIndexes[0] = 0.0f;
  block.colorIndexes[1] = 1.0f;
  block.colorIndexes[2] = 1.0f;
}

}  // namespace

void VO_InitVertex(VO_Vertex* vertex) {
  const float point[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  const float normal[3] = {0.0f, 0.0f, 1.0f};
  std::copy_n(point, 4, vertex->object);
  std::copy_n(point, 4, vertex->texCoord);
  std::copy_n(normal, 3, vertex->normal);
  std::fill_n(vertex->chip.color, 4, 256.0f);
  std::fill_n(vertex->finalColor, 4, 256.0f);
  InitMaterial(vertex->front, VO_POWER_TABLE_FRONT);
  InitMaterial(vertex->back, VO_POWER_TABLE_BACK);
  // This points into the vertex itself, so a plain member-wise copy would still refer to the
  // source's material.
  vertex->material = &vertex->front;
  vertex->edgeFlag = 1;
}
