// DrvCopyContext: the attribute groups of one context's GL state copied into another's, as the
// context records keep them. The live state block, the current context and the namespaces are
// left alone.
#include <cstring>

#include "context.h"
#include "exports.h"
#include "memory.h"

namespace {

using FieldCopy = void (*)(VO_Context& to, const VO_Context& from);

template <auto Member>
void Copy(VO_Context& to, const VO_Context& from) {
  std::memcpy(&(to.*Member), &(from.*Member), sizeof(from.*Member));
}

// Each map gets a table of the source's size holding the source's entries; a map whose table
// cannot be had keeps its own (GL_OUT_OF_MEMORY is recorded).
void CopyPixelMap(VO_PixelMap& to, const VO_PixelMap& from) {
  if (from.values == nullptr || from.size <= 0) {
    return;
  }
  const size_t bytes = static_cast<size_t>(from.size) * sizeof(uint32_t);
  if (to.size != from.size || to.values == nullptr) {
    void* table = VO_AllocMemory(bytes);
    if (table == nullptr) {
      return;
    }
    VO_FreeMemory(to.values);
    to.values = table;
    to.size = from.size;
  }
  std::memcpy(to.values, from.values, bytes);
}

void CopyPixelState(VO_Context& to, const VO_Context& from) {
  VO_PixelMap maps[VO_PIXEL_MAPS];
  std::memcpy(maps, to.pixel.maps, sizeof maps);
  to.pixel = from.pixel;
  std::memcpy(to.pixel.maps, maps, sizeof maps);
  for (uint32_t i = 0; i < VO_PIXEL_MAPS; ++i) {
    CopyPixelMap(to.pixel.maps[i], from.pixel.maps[i]);
  }
}

struct GroupField {
  GLbitfield group;
  FieldCopy copy;
};

using C = VO_Context;
constexpr GroupField kGroupFields[] = {
    {GL_POINT_BIT, Copy<&C::pointSmoothEnable>},
    {GL_LINE_BIT, Copy<&C::lineSmoothEnable>},
    {GL_LINE_BIT, Copy<&C::lineStippleEnable>},
    {GL_POLYGON_BIT, Copy<&C::cullFaceEnable>},
    {GL_POLYGON_BIT, Copy<&C::polygonSmoothEnable>},
    {GL_POLYGON_BIT, Copy<&C::polygonStippleEnable>},
    {GL_POLYGON_STIPPLE_BIT, Copy<&C::polygonStipple>},
    {GL_POLYGON_STIPPLE_BIT, Copy<&C::polygonStippleChip>},
    {GL_PIXEL_MODE_BIT, CopyPixelState},
    {GL_LIGHTING_BIT, Copy<&C::lightingEnable>},
    {GL_LIGHTING_BIT, Copy<&C::colorMaterialEnable>},
    {GL_LIGHTING_BIT, Copy<&C::lightEnables>},
    {GL_FOG_BIT, Copy<&C::fogEnable>},
    {GL_DEPTH_BUFFER_BIT, Copy<&C::depthTestEnable>},
    {GL_DEPTH_BUFFER_BIT, Copy<&C::depthFunc>},
    {GL_DEPTH_BUFFER_BIT, Copy<&C::clearDepth>},
    {GL_DEPTH_BUFFER_BIT, Copy<&C::depthWriteEnable>},
    {GL_ACCUM_BUFFER_BIT, Copy<&C::clearAccum>},
    {GL_STENCIL_BUFFER_BIT, Copy<&C::stencilTestEnable>},
    {GL_STENCIL_BUFFER_BIT, Copy<&C::stencilFunc>},
    {GL_STENCIL_BUFFER_BIT, Copy<&C::stencilRef>},
    {GL_STENCIL_BUFFER_BIT, Copy<&C::stencilValueMask>},
    {GL_STENCIL_BUFFER_BIT, Copy<&C::stencilWriteMask>},
    {GL_STENCIL_BUFFER_BIT, Copy<&C::stencilFail>},
    {GL_STENCIL_BUFFER_BIT, Copy<&C::stencilDepthFail>},
    {GL_STENCIL_BUFFER_BIT, Copy<&C::stencilDepthPass>},
    {GL_STENCIL_BUFFER_BIT, Copy<&C::clearStencil>},
    {GL_VIEWPORT_BIT, Copy<&C::depthNear>},
    {GL_VIEWPORT_BIT, Copy<&C::depthFar>},
    {GL_VIEWPORT_BIT, Copy<&C::windowZScale>},
    {GL_VIEWPORT_BIT, Copy<&C::windowZOffset>},
    {GL_TRANSFORM_BIT, Copy<&C::matrixMode>},
    {GL_TRANSFORM_BIT, Copy<&C::clipPlaneEnables>},
    {GL_TRANSFORM_BIT, Copy<&C::normalizeEnable>},
    {GL_ENABLE_BIT, Copy<&C::normalizeEnable>},
    {GL_ENABLE_BIT, Copy<&C::clipPlaneEnables>},
    {GL_ENABLE_BIT, Copy<&C::lightingEnable>},
    {GL_ENABLE_BIT, Copy<&C::colorMaterialEnable>},
    {GL_ENABLE_BIT, Copy<&C::lightEnables>},
    {GL_ENABLE_BIT, Copy<&C::map1Enables>},
    {GL_ENABLE_BIT, Copy<&C::map2Enables>},
    {GL_ENABLE_BIT, Copy<&C::autoNormalEnable>},
    {GL_ENABLE_BIT, Copy<&C::texture1DEnable>},
    {GL_ENABLE_BIT, Copy<&C::texture2DEnable>},
    {GL_ENABLE_BIT, Copy<&C::texGenEnables>},
    {GL_ENABLE_BIT, Copy<&C::alphaTestEnable>},
    {GL_ENABLE_BIT, Copy<&C::blendEnable>},
    {GL_ENABLE_BIT, Copy<&C::ditherEnable>},
    {GL_ENABLE_BIT, Copy<&C::colorLogicOpEnable>},
    {GL_ENABLE_BIT, Copy<&C::indexLogicOpEnable>},
    {GL_ENABLE_BIT, Copy<&C::polygonSmoothEnable>},
    {GL_ENABLE_BIT, Copy<&C::polygonStippleEnable>},
    {GL_ENABLE_BIT, Copy<&C::cullFaceEnable>},
    {GL_ENABLE_BIT, Copy<&C::depthTestEnable>},
    {GL_ENABLE_BIT, Copy<&C::lineSmoothEnable>},
    {GL_ENABLE_BIT, Copy<&C::lineStippleEnable>},
    {GL_ENABLE_BIT, Copy<&C::fogEnable>},
    {GL_ENABLE_BIT, Copy<&C::pointSmoothEnable>},
    {GL_ENABLE_BIT, Copy<&C::scissorTestEnable>},
    {GL_ENABLE_BIT, Copy<&C::stencilTestEnable>},
    {GL_COLOR_BUFFER_BIT, Copy<&C::alphaTestEnable>},
    {GL_COLOR_BUFFER_BIT, Copy<&C::alphaFunc>},
    {GL_COLOR_BUFFER_BIT, Copy<&C::alphaRef>},
    {GL_COLOR_BUFFER_BIT, Copy<&C::blendEnable>},
    {GL_COLOR_BUFFER_BIT, Copy<&C::blendSource>},
    {GL_COLOR_BUFFER_BIT, Copy<&C::blendDest>},
    {GL_COLOR_BUFFER_BIT, Copy<&C::ditherEnable>},
    {GL_COLOR_BUFFER_BIT, Copy<&C::colorLogicOpEnable>},
    {GL_COLOR_BUFFER_BIT, Copy<&C::indexLogicOpEnable>},
    {GL_COLOR_BUFFER_BIT, Copy<&C::logicOp>},
    {GL_COLOR_BUFFER_BIT, Copy<&C::drawBufferMode>},
    {GL_COLOR_BUFFER_BIT, Copy<&C::requestedDrawBuffer>},
    {GL_COLOR_BUFFER_BIT, Copy<&C::clearColor>},
    {GL_COLOR_BUFFER_BIT, Copy<&C::clearIndex>},
    {GL_COLOR_BUFFER_BIT, Copy<&C::colorWrite>},
    {GL_COLOR_BUFFER_BIT, Copy<&C::indexWriteMask>},
    {GL_HINT_BIT, Copy<&C::hints>},
    {GL_EVAL_BIT, Copy<&C::map1Enables>},
    {GL_EVAL_BIT, Copy<&C::map2Enables>},
    {GL_EVAL_BIT, Copy<&C::autoNormalEnable>},
    {GL_LIST_BIT, Copy<&C::listBase>},
    {GL_TEXTURE_BIT, Copy<&C::texture1DEnable>},
    {GL_TEXTURE_BIT, Copy<&C::texture2DEnable>},
    {GL_TEXTURE_BIT, Copy<&C::texGenEnables>},
    {GL_SCISSOR_BIT, Copy<&C::scissorTestEnable>},
};

}  // namespace

VO_EXPORT BOOL APIENTRY DrvCopyContext(DHGLRC source, DHGLRC destination, UINT mask) {
  const VO_Context* from = VO_ContextFromHandle(source);
  VO_Context* to = VO_ContextFromHandle(destination);
  if (from == nullptr || to == nullptr) {
    return FALSE;
  }
  if (from == to) {
    return TRUE;
  }
  for (const GroupField& field : kGroupFields) {
    if ((mask & field.group) != 0) {
      field.copy(*to, *from);
    }
  }
  return TRUE;
}
