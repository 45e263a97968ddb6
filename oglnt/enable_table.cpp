// The capability table as data: one row a capability, or a run of them, in the order glEnable's
// table lists them.
#include "enable_table.h"

#include <iterator>
#include <type_traits>

#include "context.h"
#include "device.h"
#include "state_words.h"
#include "texture_state.h"

namespace {

using W = VO_EnableWord;
using X = VO_EnableSpecial;

// No change item.
constexpr uint8_t kNoItem = 0;

// Marked only when lighting goes on; the GL_LIGHTING row has VO_DIRTY_RASTER_MODES alone for going
// off.
constexpr uint32_t kLightingOnDirty =
    VO_DIRTY_LIGHTING | VO_DIRTY_RASTER_MODES | VO_DIRTY_MODELVIEW | VO_DIRTY_FACES;
constexpr uint32_t kFogDirty = VO_DIRTY_PENDING_OUTPUT | VO_DIRTY_FOG | VO_DIRTY_RASTER_MODES;
constexpr uint32_t kScissorDirty = VO_DIRTY_SCISSOR | VO_DIRTY_VIEWPORT;
constexpr uint32_t kTexGenDirty = VO_DIRTY_TEXTURE_STATE | VO_DIRTY_TEXTURE_MATRIX;
// The two texture target rows mark this set on disable, and the larger one below on enable.
constexpr uint32_t kTextureOffDirty =
    VO_DIRTY_WHOLE_STATE | VO_DIRTY_PENDING_OUTPUT | VO_DIRTY_TEXTURE_STATE | VO_DIRTY_LIGHTING;
// Built from the off set, so a bit added there is marked in both directions; the texture matrix is
// the one addition for enabling.
constexpr uint32_t kTextureOnDirty = kTextureOffDirty | VO_DIRTY_TEXTURE_MATRIX;

// The fragment enables the chip tests: device method, then the device dirty bit; the software
// rasterizer keeps its own copy of them.
constexpr uint16_t kFragmentTest = VO_CAP_MARK_DEVICE | VO_CAP_SOFTWARE_FRAGMENT;
// The rows OR these flag sets together: kFragmentTest | kRecordOnly is 0x42 | 0x80 = 0xC2.
constexpr uint16_t kRecordOnly = VO_CAP_ANSWER_RECORD;
// 0x1 | 0x80 = 0x81: the three evaluator rows skip the comparison with the stored value and are
// answered from the record.
constexpr uint16_t kEvaluator = VO_CAP_ALWAYS_STORE | VO_CAP_ANSWER_RECORD;

// The byte of a scalar member, or element `element` of an array member.
template <auto Member>
uint8_t* RecordByte(VO_Context* context, uint32_t element) {
  // Must be a reference: the function returns an address inside the context, and a copy would
  // leave the caller with a pointer to a dead local.
  auto& field = context->*Member;
  // decltype(field) is a reference type, which never counts as an array, so the reference is
  // stripped before the test. The branch has to be chosen at compile time because a scalar byte
  // cannot be indexed.
  if constexpr (std::is_array_v<std::remove_reference_t<decltype(field)>>) {
    // The index is not checked, so recordElement plus the largest place of a row's run must stay
    // inside the array.
    return &field[element];
  } else {
    // A scalar member ignores `element`; its rows have count 1 and recordElement 0.
    return &field;
  }
}


using C = VO_Context;

// Initializers are positional and follow the member order of VO_Capability. Runs must not overlap,
// because the search returns the first row that fits. Rows may share one record array if their
// recordElement differs, as the four GL_TEXTURE_GEN rows do with texGenEnables. The map words lie
// in one array: the 1D targets from element 0, the 2D targets from VO_EVAL_TARGETS, and
// GL_AUTO_NORMAL in the last element, 2 * VO_EVAL_TARGETS.
constexpr VO_Capability kCapabilities[] = {
    {GL_POINT_SMOOTH, 1, 0, 0, W::RASTER_FLAGS, X::NONE, VO_RF_POINT_SMOOTH, VO_DIRTY_POINT_LINE,
     VO_DIRTY_POINT_LINE, VO_ITEM_POINT_SMOOTH_ENABLE, 0, RecordByte<&C::pointSmoothEnable>, nullptr},
    {GL_LINE_SMOOTH, 1, 0, 0, W::RASTER_FLAGS, X::NONE, VO_RF_LINE_SMOOTH, VO_DIRTY_POINT_LINE,
     VO_DIRTY_POINT_LINE, VO_ITEM_LINE_ENABLES, 0, RecordByte<&C::lineSmoothEnable>, nullptr},
    {GL_LINE_STIPPLE, 1, 0, 0, W::STATE_FLAGS, X::NONE, VO_SF_LINE_STIPPLE, VO_DIRTY_RASTER_MODES,
     VO_DIRTY_RASTER_MODES, VO_ITEM_LINE_ENABLES, 0, RecordByte<&C::lineStippleEnable>, nullptr},
    {GL_POLYGON_SMOOTH, 1, 0, 0, W::RASTER_FLAGS, X::NONE, VO_RF_POLYGON_SMOOTH,
     VO_DIRTY_POINT_LINE, VO_DIRTY_POINT_LINE, VO_ITEM_POLYGON_ENABLES, 0,
     RecordByte<&C::polygonSmoothEnable>, nullptr},
    // The validation sends the stipple enable to the chip.
    {GL_POLYGON_STIPPLE, 1, 0, 0, W::RASTER_FLAGS, X::NONE, VO_RF_POLYGON_STIPPLE,
     VO_DIRTY_POINT_LINE, VO_DIRTY_POINT_LINE, kNoItem, kFragmentTest | kRecordOnly,
     RecordByte<&C::polygonStippleEnable>, nullptr},
    {GL_CULL_FACE, 1, 0, 0, W::STATE_FLAGS, X::NONE, VO_SF_CULL_FACE, VO_DIRTY_FACES,
     VO_DIRTY_FACES, VO_ITEM_POLYGON_ENABLES, 0, RecordByte<&C::cullFaceEnable>, nullptr},
    {GL_LIGHTING, 1, 0, 0, W::STATE_FLAGS, X::LIGHTING, VO_SF_LIGHTING, kLightingOnDirty,
     VO_DIRTY_RASTER_MODES, kNoItem, 0, RecordByte<&C::lightingEnable>, nullptr},
    {GL_COLOR_MATERIAL, 1, 0, 0, W::STATE_FLAGS, X::COLOR_MATERIAL, VO_SF_COLOR_MATERIAL,
     VO_DIRTY_LIGHTING, VO_DIRTY_LIGHTING, VO_ITEM_LIGHT_ENABLES, 0,
     RecordByte<&C::colorMaterialEnable>, nullptr},
    {GL_FOG, 1, 0, 0, W::STATE_FLAGS, X::NONE, VO_SF_FOG, kFogDirty, kFogDirty, VO_ITEM_FOG_ENABLE, 0,
     RecordByte<&C::fogEnable>, nullptr},
    {GL_DEPTH_TEST, 1, 0, 0, W::RASTER_FLAGS, X::NONE, VO_RF_DEPTH_TEST, VO_DIRTY_RASTER_MODES,
     VO_DIRTY_RASTER_MODES, VO_ITEM_DEPTH_TEST_ENABLE, kFragmentTest, RecordByte<&C::depthTestEnable>,
     VO_DeviceEnableDepthTest},
    {GL_STENCIL_TEST, 1, 0, 0, W::NONE, X::NONE, 0, 0, 0, kNoItem, kFragmentTest | kRecordOnly,
     RecordByte<&C::stencilTestEnable>, VO_DeviceEnableStencilTest},
    {GL_NORMALIZE, 1, 0, 0, W::STATE_FLAGS, X::NONE, VO_SF_NORMALIZE, VO_DIRTY_LIGHTING,
     VO_DIRTY_LIGHTING, VO_ITEM_NORMALIZE_CLIP_ENABLES, 0, RecordByte<&C::normalizeEnable>, nullptr},
    {GL_ALPHA_TEST, 1, 0, 0, W::NONE, X::NONE, 0, 0, 0, kNoItem, kFragmentTest | kRecordOnly,
     RecordByte<&C::alphaTestEnable>, VO_DeviceEnableAlphaTest},
    {GL_DITHER, 1, 0, 0, W::NONE, X::NONE, 0, 0, 0, kNoItem, kFragmentTest | kRecordOnly,
     RecordByte<&C::ditherEnable>, VO_DeviceEnableDither},
    {GL_BLEND, 1, 0, 0, W::FRAME_FLAGS, X::BLEND, VO_FF_BLEND, VO_DIRTY_BLEND, VO_DIRTY_BLEND,
     kNoItem, kFragmentTest | kRecordOnly | VO_CAP_BLEND_HOOK, RecordByte<&C::blendEnable>,
     VO_DeviceEnableBlend},
    // The index logic op reaches the chip only through a layer plane's own copy; a change marks
    // the device like every other enable it takes, so the next primitive sees it.
    {GL_INDEX_LOGIC_OP, 1, 0, 0, W::NONE, X::NONE, 0, 0, 0, kNoItem,
     kFragmentTest | kRecordOnly | VO_CAP_LAYER_DEVICE | VO_CAP_CAPABILITY_HOOK,
     RecordByte<&C::indexLogicOpEnable>, VO_DeviceEnableLogicOp},
    // RGBA fragments of the software path reach the chip as points, so the chip's logic op
    // applies to them: the software copy does not follow this one.
    {GL_COLOR_LOGIC_OP, 1, 0, 0, W::NONE, X::NONE, 0, 0, 0, kNoItem,
     VO_CAP_MARK_DEVICE | kRecordOnly | VO_CAP_CAPABILITY_HOOK,
     RecordByte<&C::colorLogicOpEnable>, VO_DeviceEnableLogicOp},
    {GL_SCISSOR_TEST, 1, 0, 0, W::STATE_FLAGS, X::NONE, VO_SF_SCISSOR_TEST, kScissorDirty,
     kScissorDirty, VO_ITEM_SCISSOR_ENABLE, VO_CAP_SOFTWARE_FRAGMENT,
     RecordByte<&C::scissorTestEnable>, nullptr},
    {GL_TEXTURE_GEN_S, 1, 0, VO_TEXGEN_S, W::TEXTURE_ENABLES, X::NONE, VO_TEXTURE_GEN_S,
     kTexGenDirty, kTexGenDirty, kNoItem, VO_CAP_TEXTURES_CHANGED,
     RecordByte<&C::texGenEnables>, nullptr},
    {GL_TEXTURE_GEN_T, 1, 0, VO_TEXGEN_T, W::TEXTURE_ENABLES, X::NONE, VO_TEXTURE_GEN_T,
     kTexGenDirty, kTexGenDirty, kNoItem, VO_CAP_TEXTURES_CHANGED,
     RecordByte<&C::texGenEnables>, nullptr},
    {GL_TEXTURE_GEN_R, 1, 0, VO_TEXGEN_R, W::TEXTURE_ENABLES, X::NONE, VO_TEXTURE_GEN_R,
     kTexGenDirty, kTexGenDirty, kNoItem, VO_CAP_TEXTURES_CHANGED,
     RecordByte<&C::texGenEnables>, nullptr},
    {GL_TEXTURE_GEN_Q, 1, 0, VO_TEXGEN_Q, W::TEXTURE_ENABLES, X::NONE, VO_TEXTURE_GEN_Q,
     kTexGenDirty, kTexGenDirty, kNoItem, VO_CAP_TEXTURES_CHANGED,
     RecordByte<&C::texGenEnables>, nullptr},
    {GL_AUTO_NORMAL, 1, 2 * VO_EVAL_TARGETS, 0, W::MAP_ENABLE, X::NONE, 0, 0, 0, VO_ITEM_EVALUATOR_ENABLES,
     kEvaluator, RecordByte<&C::autoNormalEnable>, nullptr},
    {GL_MAP1_COLOR_4, VO_EVAL_TARGETS, 0, 0, W::MAP_ENABLE, X::NONE, 0, 0, 0, VO_ITEM_EVALUATOR_ENABLES,
     kEvaluator, RecordByte<&C::map1Enables>, nullptr},
    {GL_MAP2_COLOR_4, VO_EVAL_TARGETS, VO_EVAL_TARGETS, 0, W::MAP_ENABLE, X::NONE, 0, 0, 0,
     VO_ITEM_EVALUATOR_ENABLES, kEvaluator, RecordByte<&C::map2Enables>, nullptr},
    {GL_TEXTURE_1D, 1, 0, 0, W::TEXTURE_ENABLES, X::TEXTURE_TARGET, VO_TEXTURE_ENABLE_1D,
     kTextureOnDirty, kTextureOffDirty, kNoItem, VO_CAP_TEXTURES_CHANGED,
     RecordByte<&C::texture1DEnable>, nullptr},
    {GL_TEXTURE_2D, 1, 0, 0, W::TEXTURE_ENABLES, X::TEXTURE_TARGET, VO_TEXTURE_ENABLE_2D,
     kTextureOnDirty, kTextureOffDirty, kNoItem, VO_CAP_TEXTURES_CHANGED,
     RecordByte<&C::texture2DEnable>, nullptr},
    {GL_POLYGON_OFFSET_POINT, 1, 0, 0, W::RASTER_FLAGS, X::NONE, VO_RF_POLYGON_OFFSET_POINT,
     VO_DIRTY_MODELVIEW, VO_DIRTY_MODELVIEW, kNoItem, 0,
     RecordByte<&C::polygonOffsetPointEnable>, nullptr},
    {GL_POLYGON_OFFSET_LINE, 1, 0, 0, W::RASTER_FLAGS, X::NONE, VO_RF_POLYGON_OFFSET_LINE,
     VO_DIRTY_MODELVIEW, VO_DIRTY_MODELVIEW, kNoItem, 0,
     RecordByte<&C::polygonOffsetLineEnable>, nullptr},
    {GL_POLYGON_OFFSET_FILL, 1, 0, 0, W::RASTER_FLAGS, X::NONE, VO_RF_POLYGON_OFFSET_FILL,
     VO_DIRTY_MODELVIEW, VO_DIRTY_MODELVIEW, kNoItem, 0,
     RecordByte<&C::polygonOffsetFillEnable>, nullptr},
    // The record keeps the clip planes as a bit word.
    {GL_CLIP_PLANE0, 6, 0, 0, W::CLIP_PLANE, X::NONE, 0, VO_DIRTY_CLIP_PLANES,
     VO_DIRTY_CLIP_PLANES, VO_ITEM_NORMALIZE_CLIP_ENABLES, 0, nullptr, nullptr},
    {GL_LIGHT0, VO_LIGHTS, 0, 0, W::LIGHT, X::NONE, 0, VO_DIRTY_LIGHTING, VO_DIRTY_LIGHTING,
     VO_ITEM_LIGHT_ENABLES, 0, RecordByte<&C::lightEnables>, nullptr},
};

// These three checks tie the run lengths in the table to the arrays of the live block that
// wordElement indexes. If an array changes size, the build stops here instead of a run reaching
// past its end.
static_assert(std::size(VO_StateBlock{}.lights) == VO_LIGHTS);
// The extra element is the one GL_AUTO_NORMAL occupies after both groups of map targets.
static_assert(std::size(VO_StateBlock{}.mapEnables) == 2 * VO_EVAL_TARGETS + 1);
static_assert(std::size(VO_StateBlock{}.clipPlanes) == 6);

// glIsEnabled's client arrays: bits of vo_clientArrayEnable.
struct ClientArray {
  GLenum array;
  uint32_t bit;
};
// Kept apart from kCapabilities because these names have no row there: VO_FindCapability returns
// null for them, and their state is a bit of one word rather than a byte of the context's record.
constexpr ClientArray kClientArrays[] = {
    {GL_VERTEX_ARRAY, VO_ARRAY_VERTEX},
    {GL_NORMAL_ARRAY, VO_ARRAY_NORMAL},
    {GL_COLOR_ARRAY, VO_ARRAY_COLOR},
    {GL_INDEX_ARRAY, VO_ARRAY_INDEX},
    {GL_TEXTURE_COORD_ARRAY, VO_ARRAY_TEXCOORD},
    {GL_EDGE_FLAG_ARRAY, VO_ARRAY_EDGE_FLAG},
};

}  // namespace

// Linear search by range. GL_CLIP_PLANE0 is 0x3000 with count 6, so 0x3003 matches that row with
// place 3, while 0x3006 gives a difference of 6 and the search moves on. The caller adds the place
// to the row's element to reach the single capability.
const VO_Capability* VO_FindCapability(GLenum capability, uint32_t* place) {
  for (const VO_Capability& row : kCapabilities) {
    // GLenum is unsigned, so the lower bound is tested first to keep the subtraction from
    // wrapping. With count 1, only an exact match passes.
    if (capability >= row.first && capability - row.first < row.count) {
      *place = capability - row.first;
      // The row lives in a static table, so the pointer stays valid and callers may keep it.
      return &row;
    }
  }
  // `place` is left unwritten here, so its value means something only when a row came back.
  return nullptr;
}

// The span views the static table itself; nothing is copied and it never dangles.
std::span<const VO_Capability> VO_Capabilities() { return kCapabilities; }

// Reads the record only, not the generic state words, so it reports what VO_SetRecordEnabled last
// stored there or whatever else wrote the record.
bool VO_RecordEnabled(VO_Context* context, const VO_Capability& row, uint32_t place) {
  // Tested before the null check, because the clip-plane row also has a null recordByte and would
  // otherwise read as disabled.
  if (row.word == VO_EnableWord::CLIP_PLANE) {
    // The shift binds tighter than the mask. With clipPlaneEnables 0x4, place 2 gives 0x4 >> 2 & 1
    // = 1, and place 1 gives 0.
    return (context->clipPlaneEnables >> (row.recordElement + place) & 1) != 0;
  }
  if (row.recordByte == nullptr) return false;
  // Any non-zero byte counts as enabled, though the setter writes only 1 or 0.
  return *row.recordByte(context, row.recordElement + place) != 0;
}

// Stores without comparing and marks nothing dirty; HwSetCapability calls it after the generic
// routine succeeds and then does the marking and the hooks itself. `row` and `place` must come
// from the same lookup.
void VO_SetRecordEnabled(VO_Context* context, const VO_Capability& row, uint32_t place, bool on) {
  if (row.word == VO_EnableWord::CLIP_PLANE) {
    // Place 3 gives bit 0x8: enabling turns a word of 0x5 into 0xD, and disabling turns 0xD back
    // into 0x5.
    const uint32_t bit = 1u << (row.recordElement + place);
    // The word is shared by all six planes, so it is read, changed in one bit and written back; a
    // plain store would lose the other planes.
    context->clipPlaneEnables = on ? context->clipPlaneEnables | bit
                                   : context->clipPlaneEnables & ~bit;
  } else if (row.recordByte != nullptr) {
    *row.recordByte(context, row.recordElement + place) = on ? 1 : 0;
  }
}

// Exact match only, with no runs, so neighbouring enum values are not accepted.
uint32_t VO_ClientArrayBit(GLenum array) {
  for (const ClientArray& entry : kClientArrays) {
    if (entry.array == array) return entry.bit;
  }
  // Zero tells the caller that the name is no client array, so every entry needs a non-zero bit.
  return 0;
}
