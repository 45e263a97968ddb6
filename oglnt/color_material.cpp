// glColorMaterial, the choice of the colour-material hook and the hooks themselves.
#include "color_material.h"

#include <iterator>

#include "geometry/light_stage_support.h"
#include "geometry/lighting.h"
#include "memory.h"
#include "raster_state.h"
#include "state_block.h"

namespace {

// Which blocks of the current vertex a hook writes.
enum : uint32_t { kFront = 1, kBack = 2 };

// The components a hook copies; the values are the front nibble's bits of the material set
// mask (the back nibble is the same shifted by four).
enum : uint32_t { kAmbient = 1, kDiffuse = 2, kSpecular = 4, kEmission = 8 };

// Keeps material colours equal to the current colour through small hook functions picked from a
// table by face and mode. VO_ColorMaterial stores the pair, VO_UpdateColorMaterial looks up its
// two candidate hooks, and VO_SelectColorMaterialHook makes one of them active according to the
// lights in use. A hook copies the current vertex's colour into its material blocks, then either
// marks the lighting constants stale or recomputes the affected ones itself. Colours are stored
// alpha first, so the RGB copy starts at index 1 and leaves the block's own alpha alone.
void CopyRgb(float* argb, const float* color) {
  for (int i = 1; i < 4; ++i) argb[i] = color[i];
}

void CopyArgb(float* argb, const float* color) {
  for (int i = 0; i < 4; ++i) argb[i] = color[i];
}

// The current colour (A, R, G, B x 256) into the components of the blocks; the diffuse
// colour takes alpha too, the others only R, G, B.
template <uint32_t Faces, uint32_t Components>
void CopyColor() {
  VO_StateBlock& s = vo_liveState;
  VO_Vertex* vertex = s.currentVertex;
  const float* color = vertex->chip.color;
  for (VO_MaterialBlock* block : {&vertex->front, &vertex->back}) {
    const uint32_t face = block == &vertex->front ? kFront : kBack;
    // Faces and Components are template arguments, so these tests have constant outcomes for each
    // hook except for which block the loop is on.
    if ((Faces & face) == 0) continue;
    if ((Components & kAmbient) != 0) CopyRgb(block->ambient, color);
    if ((Components & kDiffuse) != 0) CopyArgb(block->diffuse, color);
    if ((Components & kSpecular) != 0) CopyRgb(block->specular, color);
    if ((Components & kEmission) != 0) CopyRgb(block->emission, color);
  }
  // Repeats the component bits in the low nibble of all four bytes. Ambient and diffuse together
  // are 3, giving 0x03030303 for the front and 0x30303030 for the back, so both faces set
  // 0x33333333. Components must stay below 16, or front bits would spill into the back nibbles.
  constexpr uint32_t kLanes = 0x01010101u * Components;
  constexpr uint32_t kSetBits =
      ((Faces & kFront) != 0 ? kLanes : 0u) | ((Faces & kBack) != 0 ? kLanes << 4 : 0u);
  s.materialSetMask |= kSetBits;
  s.attribSetMask |= VO_ATTRIB_MATERIAL;
}

// The copy alone would leave values derived from the old material in use, so the stale flag is
// raised to have them rebuilt. This suits any number of lights and either face.
template <uint32_t Faces, uint32_t Components>
void Track() {
  CopyColor<Faces, Components>();
  vo_liveState.stateFlags |= VO_SF_LIGHT_STALE;
}

// The single light's diffuse product with the new front diffuse, and the scene alpha.
void RefreshDiffuseProduct() {
  VO_StateBlock& s = vo_liveState;
  const VO_MaterialBlock& front = s.currentVertex->front;
  // firstLight must index a real light here. The single-light hooks meet this because
  // VO_SelectColorMaterialHook checks the index before making one active.
  VO_Light& light = s.lights[s.lighting.firstLight];
  // The index shift skips alpha in both colours, so product 0 is red: light red 0.5 times material
  // red 256 gives 128.
  for (int k = 0; k < 3; ++k) light.diffuseProduct[k] = light.diffuse[k + 1] * front.diffuse[k + 1];
  s.lighting.baseColor[0] = front.diffuse[0];
}

// One face and mode pair with its two candidate hooks. The singleLight entry differs from the
// general one only for front ambient, front diffuse and the two combined; the other rows repeat
// the general hook, so both pointers are non-null in every row.
struct HookRow {
  GLenum face;
  GLenum mode;
  VO_ColorMaterialHook general;
  VO_ColorMaterialHook singleLight;
};

constexpr HookRow kHooks[] = {
    {GL_FRONT, GL_AMBIENT, VO_ColorMaterialFrontAmbient, VO_ColorMaterialFrontAmbientScene},
    {GL_FRONT, GL_DIFFUSE, VO_ColorMaterialFrontDiffuse, VO_ColorMaterialFrontDiffuseScene},
    {GL_FRONT, GL_SPECULAR, VO_ColorMaterialFrontSpecular, VO_ColorMaterialFrontSpecular},
    {GL_FRONT, GL_EMISSION, VO_ColorMaterialFrontEmission, VO_ColorMaterialFrontEmission},
    {GL_FRONT, GL_AMBIENT_AND_DIFFUSE, VO_ColorMaterialFrontAmbientAndDiffuse,
     VO_ColorMaterialFrontAmbientAndDiffuseScene},
    {GL_BACK, GL_AMBIENT, VO_ColorMaterialBackAmbient, VO_ColorMaterialBackAmbient},
    {GL_BACK, GL_DIFFUSE, VO_ColorMaterialBackDiffuse, VO_ColorMaterialBackDiffuse},
    {GL_BACK, GL_SPECULAR, VO_ColorMaterialBackSpecular, VO_ColorMaterialBackSpecular},
    {GL_BACK, GL_EMISSION, VO_ColorMaterialBackEmission, VO_ColorMaterialBackEmission},
    {GL_BACK, GL_AMBIENT_AND_DIFFUSE, VO_ColorMaterialBackAmbientAndDiffuse,
     VO_ColorMaterialBackAmbientAndDiffuse},
    {GL_FRONT_AND_BACK, GL_AMBIENT, VO_ColorMaterialFrontAndBackAmbient,
     VO_ColorMaterialFrontAndBackAmbient},
    {GL_FRONT_AND_BACK, GL_DIFFUSE, VO_ColorMaterialFrontAndBackDiffuse,
     VO_ColorMaterialFrontAndBackDiffuse},
    {GL_FRONT_AND_BACK, GL_SPECULAR, VO_ColorMaterialFrontAndBackSpecular,
     VO_ColorMaterialFrontAndBackSpecular},
    {GL_FRONT_AND_BACK, GL_EMISSION, VO_ColorMaterialFrontAndBackEmission,
     VO_ColorMaterialFrontAndBackEmission},
    {GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, VO_ColorMaterialFrontAndBackAmbientAndDiffuse,
     VO_ColorMaterialFrontAndBackAmbientAndDiffuse},
};

// Returns null for a pair that is not in the table, which callers use both as the validity test
// and as the sign that no hook applies.
const HookRow* FindHooks(GLenum face, GLenum mode) {
  for (const HookRow& row : kHooks) {
    if (row.face == face && row.mode == mode) return &row;
  }
  return nullptr;
}

bool IsFace(GLenum face) {
  return face == GL_FRONT || face == GL_BACK || face == GL_FRONT_AND_BACK;
}

}  // namespace

// These plain functions give each template instance an address the table can hold.
void VO_ColorMaterialFrontAmbient() { Track<kFront, kAmbient>(); }
void VO_ColorMaterialFrontDiffuse() { Track<kFront, kDiffuse>(); }
void VO_ColorMaterialFrontSpecular() { Track<kFront, kSpecular>(); }
void VO_ColorMaterialFrontEmission() { Track<kFront, kEmission>(); }
void VO_ColorMaterialFrontAmbientAndDiffuse() { Track<kFront, kAmbient | kDiffuse>(); }
void VO_ColorMaterialBackAmbient() { Track<kBack, kAmbient>(); }
void VO_ColorMaterialBackDiffuse() { Track<kBack, kDiffuse>(); }
void VO_ColorMaterialBackSpecular() { Track<kBack, kSpecular>(); }
void VO_ColorMaterialBackEmission() { Track<kBack, kEmission>(); }
void VO_ColorMaterialBackAmbientAndDiffuse() { Track<kBack, kAmbient | kDiffuse>(); }
void VO_ColorMaterialFrontAndBackAmbient() { Track<kFront | kBack, kAmbient>(); }
void VO_ColorMaterialFrontAndBackDiffuse() { Track<kFront | kBack, kDiffuse>(); }
void VO_ColorMaterialFrontAndBackSpecular() { Track<kFront | kBack, kSpecular>(); }
void VO_ColorMaterialFrontAndBackEmission() { Track<kFront | kBack, kEmission>(); }
void VO_ColorMaterialFrontAndBackAmbientAndDiffuse() {
  Track<kFront | kBack, kAmbient | kDiffuse>();
}

// The scene colour is computed from the front block, so the copy must come first; otherwise it
// would be built from the previous ambient.
void VO_ColorMaterialFrontAmbientScene() {
  CopyColor<kFront, kAmbient>();
  VO_StoreSceneColor(vo_liveState.currentVertex->front);
}

void VO_ColorMaterialFrontDiffuseScene() {
  CopyColor<kFront, kDiffuse>();
  RefreshDiffuseProduct();
}

void VO_ColorMaterialFrontAmbientAndDiffuseScene() {
  CopyColor<kFront, kAmbient | kDiffuse>();
  // Both updates read the block just written: the first needs the new ambient, the second the new
  // diffuse.
  VO_StoreSceneColor(vo_liveState.currentVertex->front);
  RefreshDiffuseProduct();
}

void VO_ColorMaterial(GLenum face, GLenum mode) {
  if (!VO_OutsideBegin()) {
    return;
  }
  VO_StateBlock& s = vo_liveState;
  s.attribChangeMask[VO_ITEM_COLOR_MATERIAL] |= s.attribChangeMask[VO_ATTRIB_LEVEL_WORD];
  // Every mode has its hooks for each face.
  if (!IsFace(face) || FindHooks(GL_FRONT, mode) == nullptr) {
    VO_RecordError(GL_INVALID_ENUM);
    return;
  }
  s.colorMaterialFace = face;
  s.colorMaterialMode = mode;
  VO_UpdateColorMaterial();
}

void VO_UpdateColorMaterial() {
  VO_StateBlock& s = vo_liveState;
  const HookRow* row = FindHooks(s.colorMaterialFace, s.colorMaterialMode);
  if ((s.stateFlags & VO_SF_COLOR_MATERIAL) == 0 || row == nullptr) {
    // All three are cleared together, so a later VO_SelectColorMaterialHook picks null instead of
    // a leftover candidate.
    s.colorMaterialHook = nullptr;
    s.colorMaterialGeneralHook = nullptr;
    s.colorMaterialSingleLightHook = nullptr;
    return;
  }
  // Both candidates are kept so that the choice can be made again when the lights change, without
  // another table search.
  s.colorMaterialGeneralHook = row->general;
  s.colorMaterialSingleLightHook = row->singleLight;
  if (row->mode == GL_SPECULAR) {
    s.dirtyFlags |= VO_DIRTY_LIGHTING;  // whether the chain needs specular terms
  }
  // The selection must run before the call below, which goes through the pointer it sets. That
  // pointer is not null here because both candidates came from a table row.
  VO_SelectColorMaterialHook();
  // Applying the hook now brings the material in line with the colour already current, without
  // waiting for the next colour command.
  s.colorMaterialHook();
  s.attribSetMask |= s.colorAttribBit;
}

void VO_SelectColorMaterialHook() {
  VO_StateBlock& s = vo_liveState;
  const uint32_t first = s.lighting.firstLight;
  // The range test comes first because firstLight may be no valid index, and the last operand uses
  // it to read the array. A link equal to the end marker means that no second light follows.
  const bool singleLight = first < std::size(s.lights) && s.vertexSlots[0].back.normalSign == 1.0f &&
                           s.lights[first].link == VO_LIGHT_LIST_END;
  s.colorMaterialHook =
      singleLight ? s.colorMaterialSingleLightHook : s.colorMaterialGeneralHook;
}
