// glMaterial: the material blocks of the record that receives the next vertex. The set masks
// tell the vertex routines which components to carry on to the following records.
#include <algorithm>
#include <iterator>

#include "geometry/lighting.h"
#include "light_params.h"
#include "light_state.h"
#include "memory.h"
#include "state_block.h"

namespace {

constexpr float kMaxShininess = 128.0f;

constexpr VO_ParamShape kMaterialShapes[] = {
    {GL_AMBIENT, 4, true},  {GL_DIFFUSE, 4, true},
    {GL_SPECULAR, 4, true}, {GL_EMISSION, 4, true},
    {GL_SHININESS, 1, false}, {GL_AMBIENT_AND_DIFFUSE, 4, true},
    {GL_COLOR_INDEXES, 3, false},
};

// The blocks a face names and their lanes of the set masks: the low nibble of each byte lane
// is the front face, the high nibble the back face.
struct Face {
  GLenum face;
  bool front, back;
  uint32_t lanes;
};
constexpr Face kFaces[] = {
    {GL_FRONT, true, false, 0x0F0F0F0F},
    {GL_BACK, false, true, 0xF0F0F0F0},
    {GL_FRONT_AND_BACK, true, true, 0xFFFFFFFF},
};

// The colour components a name sets, and their bits of the material set mask in both faces.
using ColorField = float (VO_MaterialBlock::*)[4];
struct MaterialColor {
  GLenum pname;
  ColorField fields[2];
  uint32_t setBits;
};
constexpr MaterialColor kColors[] = {
    {GL_AMBIENT, {&VO_MaterialBlock::ambient, nullptr}, 0x11111111},
    {GL_DIFFUSE, {&VO_MaterialBlock::diffuse, nullptr}, 0x22222222},
    {GL_SPECULAR, {&VO_MaterialBlock::specular, nullptr}, 0x44444444},
    {GL_EMISSION, {&VO_MaterialBlock::emission, nullptr}, 0x88888888},
    {GL_AMBIENT_AND_DIFFUSE, {&VO_MaterialBlock::ambient, &VO_MaterialBlock::diffuse}, 0x33333333},
};

const Face* FindFace(GLenum face) {
  for (const Face& entry : kFaces) {
    if (entry.face == face) return &entry;
  }
  return nullptr;
}

bool IsMaterialName(GLenum pname) {
  return std::any_of(std::begin(kMaterialShapes), std::end(kMaterialShapes),
                     [pname](const VO_ParamShape& shape) { return shape.pname == pname; });
}

// What of a call colour material leaves to it: the name unchanged, the untracked half of
// GL_AMBIENT_AND_DIFFUSE, or 0 when it tracks everything the name sets.
GLenum UntrackedName(GLenum face, GLenum pname) {
  const VO_StateBlock& s = vo_liveState;
  const GLenum trackedFace = s.colorMaterialFace;
  if ((s.stateFlags & VO_SF_COLOR_MATERIAL) == 0 ||
      (trackedFace != face && trackedFace != GL_FRONT_AND_BACK)) {
    return pname;
  }
  const GLenum mode = s.colorMaterialMode;
  const bool ambientOrDiffuse = pname == GL_AMBIENT || pname == GL_DIFFUSE;
  if (pname == mode || (mode == GL_AMBIENT_AND_DIFFUSE && ambientOrDiffuse)) {
    return 0;
  }
  if (pname == GL_AMBIENT_AND_DIFFUSE && mode == GL_AMBIENT) return GL_DIFFUSE;
  if (pname == GL_AMBIENT_AND_DIFFUSE && mode == GL_DIFFUSE) return GL_AMBIENT;
  return pname;
}

// The blocks of the current vertex a face addresses.
template <typename Apply>
void ForBlocks(const Face& face, Apply apply) {
  VO_Vertex* vertex = vo_liveState.currentVertex;
  if (face.front) apply(vertex->front);
  if (face.back) apply(vertex->back);
}

void SetColor(const Face& face, const MaterialColor& color, const GLfloat* rgba) {
  VO_StateBlock& s = vo_liveState;
  ForBlocks(face, [&](VO_MaterialBlock& block) {
    for (ColorField field : color.fields) {
      if (field != nullptr) VO_StoreArgb(block.*field, rgba, VO_COLOR_ONE);
    }
  });
  if (color.pname == GL_SPECULAR) {
    s.dirtyFlags |= VO_DIRTY_LIGHTING;  // whether the chain needs specular terms
  }
  s.materialSetMask |= face.lanes & color.setBits;
  s.attribSetMask |= VO_ATTRIB_MATERIAL;
}

void SetShininess(const Face& face, float shininess) {
  ForBlocks(face, [shininess](VO_MaterialBlock& block) {
    block.shininess = shininess;
    block.specularThreshold = VO_SpecularThreshold(shininess);
    VO_ResetPowerTable(block.powerTable);
  });
  vo_liveState.attribSetMask |= face.lanes & (VO_ATTRIB_FRONT_SHININESS | VO_ATTRIB_BACK_SHININESS);
}

void SetIndexes(const Face& face, const GLfloat* indexes) {
  VO_StateBlock& s = vo_liveState;
  ForBlocks(face, [indexes](VO_MaterialBlock& block) {
    std::copy(indexes, indexes + 3, block.colorIndexes);
  });
  s.attribSetMask |= VO_ATTRIB_MATERIAL;
  s.materialSetMask |= face.lanes & (VO_MATERIAL_FRONT_EMISSION | VO_MATERIAL_BACK_EMISSION);
}

}  // namespace

void VO_Materialfv(GLenum face, GLenum pname, const GLfloat* params) {
  const Face* addressed = FindFace(face);
  if (!IsMaterialName(pname) || addressed == nullptr) {
    VO_RecordError(GL_INVALID_ENUM);
    return;
  }
  if (pname == GL_SHININESS && VO_OutsideZeroTo(params[0], kMaxShininess)) {
    VO_RecordError(GL_INVALID_VALUE);
    return;
  }
  const GLenum untracked = UntrackedName(face, pname);
  if (untracked == 0) {
    return;
  }
  vo_liveState.stateFlags |= VO_SF_LIGHT_STALE;
  if (untracked == GL_SHININESS) {
    SetShininess(*addressed, params[0]);
  } else if (untracked == GL_COLOR_INDEXES) {
    SetIndexes(*addressed, params);
  } else {
    for (const MaterialColor& color : kColors) {
      if (color.pname == untracked) SetColor(*addressed, color, params);
    }
  }
}

void VO_Materialiv(GLenum face, GLenum pname, const GLint* params) {
  float values[VO_MAX_PARAM_VALUES];
  VO_IntegerParams(kMaterialShapes, pname, params, values);
  VO_Materialfv(face, pname, values);
}
