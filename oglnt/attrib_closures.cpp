/*
 * Saves groups of GL state as closures, each a restore function, an item number and a size
 * followed by the saved values, packed back to back in one growing block. A saver reserves room
 * for all its closures before appending the first, so a failed allocation leaves no partial group
 * behind. Restoring walks the block by the stored sizes, in the order of saving. One walk writes
 * to the live state block and skips items that did not change at the given level; the other runs
 * every closure against the state block of a given context.
 */
#include "attrib_closures.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <iterator>
#include <type_traits>

#include "color_material.h"
#include "current_context.h"
#include "geometry/lighting.h"
#include "matrix_current.h"
#include "memory.h"
#include "texture_objects.h"

namespace {

// A closure: the three header words, then its payload.
template <typename Payload>
struct Closure {
  // Must stay the first member: the walkers hold a pointer to the header, and PayloadOf casts it
  // back to the whole closure.
  VO_AttribClosure header;
  Payload payload;
};

// Includes any padding the compiler adds, so it is also the distance to the next closure.
template <typename Payload>
constexpr uint32_t kClosureBytes = sizeof(Closure<Payload>);

// The block keeps closures back to back, so every closure must keep the block's word alignment.
template <typename Payload>
constexpr bool kPacks = alignof(Closure<Payload>) <= 4 && sizeof(Closure<Payload>) % 4 == 0;

// Room for `bytes` more: the capacity grows to the next multiple of 1024 above capacity + bytes.
bool Reserve(VO_AttribClosureList& list, uint32_t bytes) {
  // Written as a subtraction so that it cannot overflow; used never exceeds capacity.
  if (list.capacity - list.used >= bytes) {
    return true;
  }
  // From an empty list, 100 bytes give 1024; at a capacity of 1024, 100 more give 2048. The result
  // is strictly above capacity + bytes, so the request fits whatever is already used.
  const uint32_t capacity = (list.capacity + bytes) / 1024 * 1024 + 1024;
  void* block = list.block == nullptr ? VO_AllocBlock(capacity)
                                      : VO_ReallocBlock(list.block, 0, capacity);
  // The list's fields change only after success, so on failure it still describes its old block
  // and the closures in it.
  if (block == nullptr) {
    return false;
  }
  // The block may have moved, so pointers to closures must not be kept across a call that
  // reserves.
  list.block = static_cast<uint8_t*>(block);
  list.capacity = capacity;
  return true;
}

// Appends one closure into room already reserved.
template <typename Payload>
void Append(VO_AttribClosureList& list, VO_AttribRestoreProc restore, int32_t item,
            const Payload& payload) {
  // The closure is copied as raw bytes here and again when the block grows, so the payload may not
  // need a copy constructor.
  static_assert(kPacks<Payload> && std::is_trivially_copyable_v<Payload>);
  assert(list.capacity - list.used >= kClosureBytes<Payload>);
  // The size stored here is what the walkers step by.
  Closure<Payload> closure{{restore, item, kClosureBytes<Payload>}, payload};
  std::memcpy(list.block + list.used, &closure, sizeof closure);
  list.used += kClosureBytes<Payload>;
}

// Nothing in the header records the payload's type, so each restore function must name exactly the
// type its saver appended.
template <typename Payload>
const Payload& PayloadOf(const VO_AttribClosure* closure) {
  return reinterpret_cast<const Closure<Payload>*>(closure)->payload;
}

// ---- Current values -------------------------------------------------------------------------

struct CurrentValues {
  float chipColor[4];  // A, R, G, B as the vertex record holds them
  float currentColor[4];
  float normal[3];
  float texCoord[4];
};

void RestoreCurrentValues(const VO_AttribClosure* closure, VO_Context*, VO_StateBlock& state) {
  const CurrentValues& saved = PayloadOf<CurrentValues>(closure);
  VO_Vertex& vertex = VO_CurrentVertexOf(state);
  // In a colour-index context the red word holds the index, so the colours are left alone here and
  // RestoreIndex puts that word back. The mode tested is that of the block being restored.
  if ((state.stateFlags & VO_SF_COLOR_INDEX) == 0) {
    std::copy_n(saved.chipColor, 4, vertex.chip.color);
    std::copy_n(saved.currentColor, 4, state.currentColor);
  }
  std::copy_n(saved.normal, 3, vertex.normal);
  std::copy_n(saved.texCoord, 4, vertex.texCoord);
}

void RestoreEdgeFlag(const VO_AttribClosure* closure, VO_Context*, VO_StateBlock& state) {
  VO_CurrentVertexOf(state).edgeFlag = PayloadOf<uint32_t>(closure);
}

// The colour index lives in the red word of the current colour.
void RestoreIndex(const VO_AttribClosure* closure, VO_Context*, VO_StateBlock& state) {
  // The counterpart of the test in RestoreCurrentValues: both closures are saved in either mode,
  // and the mode decides which of them writes the red word.
  if ((state.stateFlags & VO_SF_COLOR_INDEX) != 0) {
    VO_CurrentVertexOf(state).chip.color[1] = PayloadOf<float>(closure);
  }
}

void RestoreRasterPos(const VO_AttribClosure* closure, VO_Context*, VO_StateBlock& state) {
  state.rasterPos = PayloadOf<VO_RasterPos>(closure);
}

// ---- Point --------------------------------------------------------------------------------

struct PointWords {
  // The three forms of the point size are saved together, so restoring needs no recomputation and
  // they stay consistent with each other.
  float size;
  int32_t sizeInt;
  int32_t sizeRounded;
};

void RestorePoint(const VO_AttribClosure* closure, VO_Context*, VO_StateBlock& state) {
  const PointWords& saved = PayloadOf<PointWords>(closure);
  state.pointSize = saved.size;
  state.pointSizeInt = saved.sizeInt;
  state.pointSizeRounded = saved.sizeRounded;
}

// ---- Lighting -----------------------------------------------------------------------------

struct Materials {
  VO_MaterialBlock front;
  VO_MaterialBlock back;
};

void RestoreMaterials(const VO_AttribClosure* closure, VO_Context*, VO_StateBlock& state) {
  const Materials& saved = PayloadOf<Materials>(closure);
  VO_Vertex& vertex = VO_CurrentVertexOf(state);
  vertex.front = saved.front;
  vertex.back = saved.back;
  // The tables may hold powers for the material being replaced, so every entry is marked for
  // computing again.
  std::fill(std::begin(state.powerTableFront), std::end(state.powerTableFront),
            VO_POWER_NOT_COMPUTED);
  std::fill(std::begin(state.powerTableBack), std::end(state.powerTableBack),
            VO_POWER_NOT_COMPUTED);
  // A restore counts as setting the material and both shininess values, so code that tests these
  // masks sees the change.
  state.attribSetMask |=
      VO_ATTRIB_MATERIAL | VO_ATTRIB_FRONT_SHININESS | VO_ATTRIB_BACK_SHININESS;
  state.materialSetMask = 0xFFFFFFFF;
  state.dirtyFlags |= VO_DIRTY_LIGHTING;
}

void RestoreShadeModel(const VO_AttribClosure* closure, VO_Context*, VO_StateBlock& state) {
  // The payload holds the flat bit alone, already masked by the saver. Clearing the bit and then
  // merging leaves the other state flags as they are now, and a payload of 0 clears it.
  state.stateFlags = (state.stateFlags & ~VO_SF_FLAT) | PayloadOf<uint32_t>(closure);
}

struct ColorMaterialWords {
  GLenum face;
  GLenum mode;
};

void RestoreColorMaterial(const VO_AttribClosure* closure, VO_Context*, VO_StateBlock& state) {
  const ColorMaterialWords& saved = PayloadOf<ColorMaterialWords>(closure);
  state.colorMaterialFace = saved.face;
  state.colorMaterialMode = saved.mode;
}

struct Color4 {
  float words[4];
};

void RestoreLightModelAmbient(const VO_AttribClosure* closure, VO_Context*,
                              VO_StateBlock& state) {
  std::copy_n(PayloadOf<Color4>(closure).words, 4, state.lightModelAmbient);
}

void RestoreLocalViewer(const VO_AttribClosure* closure, VO_Context*, VO_StateBlock& state) {
  state.lighting.localViewer = PayloadOf<uint32_t>(closure);
}

// Two-sided lighting is the back material's normal sign, in every slot record.
void RestoreTwoSide(const VO_AttribClosure* closure, VO_Context*, VO_StateBlock& state) {
  // The saver reads the sign from the current vertex only, but it has to reach every slot, since
  // any of them may become the current one.
  const float sign = PayloadOf<float>(closure);
  for (VO_Vertex& vertex : state.vertexSlots) {
    vertex.back.normalSign = sign;
  }
}

// The array is wrapped in a struct so that it can be passed and copied as one payload. The light
// records include their enabled words, which RestoreLightEnables also writes.
struct Lights {
  VO_Light lights[VO_LIGHTS];
};

void RestoreLights(const VO_AttribClosure* closure, VO_Context*, VO_StateBlock& state) {
  std::copy_n(PayloadOf<Lights>(closure).lights, VO_LIGHTS, state.lights);
}

struct LightEnables {
  uint32_t flags;  // the lighting and colour-material bits
  uint32_t enabled[VO_LIGHTS];
};
constexpr uint32_t kLightEnableFlags = VO_SF_LIGHTING | VO_SF_COLOR_MATERIAL;

void RestoreLightEnables(const VO_AttribClosure* closure, VO_Context*, VO_StateBlock& state) {
  const LightEnables& saved = PayloadOf<LightEnables>(closure);
  // Only the lighting and colour-material bits are replaced; the rest of the flags keep their
  // present values.
  state.stateFlags = (state.stateFlags & ~kLightEnableFlags) | saved.flags;
  for (uint32_t i = 0; i < VO_LIGHTS; ++i) {
    state.lights[i].enabled = saved.enabled[i];
  }
  // Switching lights or lighting affects more than the lighting setup, so raster modes, modelview
  // and face state are marked for revalidation as well.
  state.dirtyFlags |= VO_DIRTY_LIGHTING | VO_DIRTY_RASTER_MODES | VO_DIRTY_MODELVIEW |
                      VO_DIRTY_FACES;
  // The hooks are chosen on the live block; another context's are chosen at its next
  // validation after make-current.
  if (&state == &vo_liveState) {
    VO_UpdateColorMaterial();
  }
}

// ---- Transform ----------------------------------------------------------------------------

void RestoreContextMatrixMode(const VO_AttribClosure* closure, VO_Context* context,
                              VO_StateBlock&) {
  // This mode belongs to the context, not the state block. The closure for the block's own matrix
  // pointer is saved under the same item, so a filtered walk runs both or neither.
  context->matrixMode = PayloadOf<GLenum>(closure);
}

// The current matrix is saved as a mode and not as a pointer; the restore looks the pointer up
// again from the mode.
struct LiveMatrixMode {
  GLenum mode;
  uint32_t dirtyBit;
};

// Compares with the live block's matrices even when another block is passed, because the matrix
// pointers in every block refer to the live one. A pointer that is neither modelview nor
// projection is taken as texture.
GLenum LiveMatrixModeOf(const VO_StateBlock& state) {
  const float* matrix = state.currentMatrix;
  if (matrix == vo_liveState.modelviewMatrix) return GL_MODELVIEW;
  if (matrix == vo_liveState.projectionMatrix) return GL_PROJECTION;
  return GL_TEXTURE;
}

void RestoreLiveMatrixMode(const VO_AttribClosure* closure, VO_Context*, VO_StateBlock& state) {
  const LiveMatrixMode& saved = PayloadOf<LiveMatrixMode>(closure);
  // The block's matrix pointers name the live block's matrices, as make-current expects.
  state.currentMatrix = vo_liveState.*(VO_FindMatrixMode(saved.mode)->liveMatrix);
  state.currentMatrixDirtyBit = saved.dirtyBit;
}

struct ClipPlanes {
  VO_ClipPlaneEntry planes[VO_USER_CLIP_PLANES];
};

void RestoreClipPlanes(const VO_AttribClosure* closure, VO_Context*, VO_StateBlock& state) {
  std::copy_n(PayloadOf<ClipPlanes>(closure).planes, VO_USER_CLIP_PLANES, state.clipPlanes);
  // The planes are replaced as a whole, so whatever is derived from them has to be validated
  // again.
  state.dirtyFlags |= VO_DIRTY_CLIP_PLANES;
}

// ---- Texture ------------------------------------------------------------------------------

struct TexGen {
  VO_TexGenCoord coords[VO_TEXGEN_COORDS];
};

void RestoreTexGen(const VO_AttribClosure* closure, VO_Context*, VO_StateBlock& state) {
  std::copy_n(PayloadOf<TexGen>(closure).coords, VO_TEXGEN_COORDS, state.texGen);
}

struct TexParams {
  VO_TexParams params1D;
  VO_TexParams params2D;
  GLuint names[2];  // the textures they belong to: 1D, 2D
};

// The live records are those of the bound textures: the saved parameters go back only where
// the pop bound the same texture again (a texture deleted meanwhile leaves the default bound,
// which keeps its own).
void RestoreTexParams(const VO_AttribClosure* closure, VO_Context* context,
                      VO_StateBlock& state) {
  const TexParams& saved = PayloadOf<TexParams>(closure);
  // The two targets are checked separately, so a changed 1D binding does not stop the 2D
  // parameters from going back.
  if (context->texParamCopies[VO_TARGET_1D].name == saved.names[0]) {
    state.texParams1D = saved.params1D;
  }
  if (context->texParamCopies[VO_TARGET_2D].name == saved.names[1]) {
    state.texParams2D = saved.params2D;
  }
}

// A restored environment counts as not set since: the next glTexEnv marks texture state.
void RestoreTexEnvMode(const VO_AttribClosure* closure, VO_Context*, VO_StateBlock& state) {
  state.texEnv.mode = PayloadOf<GLenum>(closure);
  state.texEnv.lastParameter = 0;
}

void RestoreTexEnvColor(const VO_AttribClosure* closure, VO_Context*, VO_StateBlock& state) {
  const Color4& saved = PayloadOf<Color4>(closure);
  // Alpha comes first in this payload, matching the order in which VO_SaveTextureClosures fills
  // it.
  state.texEnv.alpha = saved.words[0];
  state.texEnv.red = saved.words[1];
  state.texEnv.green = saved.words[2];
  state.texEnv.blue = saved.words[3];
  state.texEnv.lastParameter = 0;
}

struct TextureEnables {
  uint32_t texturing;  // the texturing bit of the state flags
  uint32_t targets;    // the 1D and 2D bits of the texture enables
};
constexpr uint32_t kTextureTargets = VO_TEXTURE_ENABLE_1D | VO_TEXTURE_ENABLE_2D;

void RestoreTextureEnables(const VO_AttribClosure* closure, VO_Context*, VO_StateBlock& state) {
  const TextureEnables& saved = PayloadOf<TextureEnables>(closure);
  // Both words are merged under their masks, so texture-enable bits other than 1D and 2D survive
  // the restore.
  state.stateFlags = (state.stateFlags & ~VO_SF_TEXTURING) | saved.texturing;
  state.textureEnables = (state.textureEnables & ~kTextureTargets) | saved.targets;
  state.dirtyFlags |= VO_DIRTY_WHOLE_STATE | VO_DIRTY_TEXTURE_STATE;
}

}  // namespace

bool VO_SaveCurrentAttribClosures(VO_AttribClosureList& list, VO_Context*,
                                  const VO_StateBlock& state) {
  // The types in this sum must match the payloads appended below, one for one. Append only asserts
  // that there is room, so a closure left out of the sum could write past the block.
  if (!Reserve(list, kClosureBytes<CurrentValues> + kClosureBytes<uint32_t> +
                         kClosureBytes<float> + kClosureBytes<VO_RasterPos>)) {
    return false;
  }
  const VO_Vertex& vertex = VO_CurrentVertexOf(state);
  CurrentValues values;
  std::copy_n(vertex.chip.color, 4, values.chipColor);
  std::copy_n(state.currentColor, 4, values.currentColor);
  std::copy_n(vertex.normal, 3, values.normal);
  std::copy_n(vertex.texCoord, 4, values.texCoord);
  // This closure combines several attributes that have no single item number, so it is marked to
  // run whatever the snapshot says.
  Append(list, RestoreCurrentValues, VO_CLOSURE_ALWAYS, values);
  Append(list, RestoreEdgeFlag, VO_ITEM_EDGE_FLAG, vertex.edgeFlag);
  // Saved without looking at the mode; in an RGBA context this is simply the red value, and
  // RestoreIndex ignores it.
  Append(list, RestoreIndex, VO_ITEM_INDEX, vertex.chip.color[1]);
  Append(list, RestoreRasterPos, VO_ITEM_RASTER_POS, state.rasterPos);
  return true;
}

bool VO_SavePointClosure(VO_AttribClosureList& list, VO_Context*, const VO_StateBlock& state) {
  if (!Reserve(list, kClosureBytes<PointWords>)) {
    return false;
  }
  Append(list, RestorePoint, VO_ITEM_POINT,
         PointWords{state.pointSize, state.pointSizeInt, state.pointSizeRounded});
  return true;
}

bool VO_SaveLightingClosures(VO_AttribClosureList& list, VO_Context*,
                             const VO_StateBlock& state) {
  // One reservation covers all seven closures, so either the whole group is saved or nothing is
  // appended.
  if (!Reserve(list, kClosureBytes<Materials> + kClosureBytes<uint32_t> +
                         kClosureBytes<ColorMaterialWords> + kClosureBytes<Color4> +
                         kClosureBytes<uint32_t> + kClosureBytes<float> +
                         kClosureBytes<Lights>)) {
    return false;
  }
  const VO_Vertex& vertex = VO_CurrentVertexOf(state);
  Append(list, RestoreMaterials, VO_ITEM_MATERIAL, Materials{vertex.front, vertex.back});
  // Masked to the one bit, because the restore ORs the payload straight into the flags.
  Append(list, RestoreShadeModel, VO_ITEM_SHADE_MODEL, uint32_t{state.stateFlags & VO_SF_FLAT});
  Append(list, RestoreColorMaterial, VO_ITEM_COLOR_MATERIAL,
         ColorMaterialWords{state.colorMaterialFace, state.colorMaterialMode});
  Color4 ambient;
  std::copy_n(state.lightModelAmbient, 4, ambient.words);
  Append(list, RestoreLightModelAmbient, VO_ITEM_LIGHT_MODEL_AMBIENT, ambient);
  Append(list, RestoreLocalViewer, VO_ITEM_LIGHT_MODEL_LOCAL_VIEWER, state.lighting.localViewer);
  Append(list, RestoreTwoSide, VO_ITEM_LIGHT_MODEL_TWO_SIDE, vertex.back.normalSign);
  Lights lights;
  std::copy_n(state.lights, VO_LIGHTS, lights.lights);
  Append(list, RestoreLights, VO_ITEM_LIGHT, lights);
  return true;
}

bool VO_SaveColorMaterialClosure(VO_AttribClosureList& list, VO_Context*,
                                 const VO_StateBlock& state) {
  if (!Reserve(list, kClosureBytes<LightEnables>)) {
    return false;
  }
  // The enables have a closure of their own, apart from the full light records, so they can be
  // saved without the rest of the lighting state.
  LightEnables enables{state.stateFlags & kLightEnableFlags, {}};
  for (uint32_t i = 0; i < VO_LIGHTS; ++i) {
    enables.enabled[i] = state.lights[i].enabled;
  }
  Append(list, RestoreLightEnables, VO_ITEM_LIGHT_ENABLES, enables);
  return true;
}

bool VO_SaveTransformClosures(VO_AttribClosureList& list, VO_Context* context,
                              const VO_StateBlock& state) {
  if (!Reserve(list, kClosureBytes<GLenum> + kClosureBytes<LiveMatrixMode>)) {
    return false;
  }
  // The context's mode and the block's matrix pointer are recorded separately, so each returns to
  // its own saved value even if the two differed.
  Append(list, RestoreContextMatrixMode, VO_ITEM_MATRIX_MODE, context->matrixMode);
  Append(list, RestoreLiveMatrixMode, VO_ITEM_MATRIX_MODE,
         LiveMatrixMode{LiveMatrixModeOf(state), state.currentMatrixDirtyBit});
  return true;
}

bool VO_SaveClipPlaneClosure(VO_AttribClosureList& list, VO_Context*,
                             const VO_StateBlock& state) {
  if (!Reserve(list, kClosureBytes<ClipPlanes>)) {
    return false;
  }
  ClipPlanes planes;
  std::copy_n(state.clipPlanes, VO_USER_CLIP_PLANES, planes.planes);
  Append(list, RestoreClipPlanes, VO_ITEM_CLIP_PLANE, planes);
  return true;
}

bool VO_SaveTextureClosures(VO_AttribClosureList& list, VO_Context* context,
                            const VO_StateBlock& state) {
  if (!Reserve(list, kClosureBytes<TexGen> + kClosureBytes<TexParams> + kClosureBytes<GLenum> +
                         kClosureBytes<Color4> + kClosureBytes<TextureEnables>)) {
    return false;
  }
  TexGen texGen;
  std::copy_n(state.texGen, VO_TEXGEN_COORDS, texGen.coords);
  Append(list, RestoreTexGen, VO_ITEM_TEX_GEN, texGen);
  // The names are stored beside the parameters so that RestoreTexParams can tell whether the same
  // textures are bound again. Bindings must therefore be restored before this closure runs.
  Append(list, RestoreTexParams, VO_ITEM_TEX_PARAMETERS,
         TexParams{state.texParams1D,
                   state.texParams2D,
                   {context->texParamCopies[VO_TARGET_1D].name,
                    context->texParamCopies[VO_TARGET_2D].name}});
  Append(list, RestoreTexEnvMode, VO_ITEM_TEX_ENV_MODE, state.texEnv.mode);
  Append(list, RestoreTexEnvColor, VO_ITEM_TEX_ENV_COLOR,
         Color4{{state.texEnv.alpha, state.texEnv.red, state.texEnv.green, state.texEnv.blue}});
  // Runs on every restore, so the enables return and texture state is marked dirty even when no
  // texture item changed.
  Append(list, RestoreTextureEnables, VO_CLOSURE_ALWAYS,
         TextureEnables{state.stateFlags & VO_SF_TEXTURING,
                        state.textureEnables & kTextureTargets});
  return true;
}

void VO_RunAttribClosures(const VO_AttribClosureList& list, uint32_t levelBit,
                          const uint32_t* snapshot) {
  VO_Context* context = vo_currentContext;
  for (uint32_t offset = 0; offset < list.used;) {
    const auto* closure = reinterpret_cast<const VO_AttribClosure*>(list.block + offset);
    // The always marker is tested first because it is not an item number and must not be used to
    // index the snapshot.
    if (closure->item == VO_CLOSURE_ALWAYS ||
        VO_ItemChangedAtLevel(snapshot[closure->item], levelBit)) {
      closure->restore(closure, context, vo_liveState);
    }
    // Closures differ in length, so the stored size is the only way to find the next one.
    offset += closure->size;
  }
}

// There is no snapshot to filter by here, so each closure runs. The block may belong to a context
// that is not current, which is why restore functions write through their state argument.
void VO_RunAllAttribClosures(const VO_AttribClosureList& list, VO_Context* context) {
  VO_StateBlock& state = VO_StateOf(context);
  for (uint32_t offset = 0; offset < list.used;) {
    const auto* closure = reinterpret_cast<const VO_AttribClosure*>(list.block + offset);
    closure->restore(closure, context, state);
    offset += closure->size;
  }
}

void VO_FreeAttribClosures(VO_AttribClosureList& list) {
  VO_FreeBlock(list.block);
  // Resetting the list drops the freed pointer and the old counts, so the next save starts with a
  // fresh allocation.
  list = VO_AttribClosureList{};
}
