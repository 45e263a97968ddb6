// The fragment-state setters: depth, alpha and stencil tests, blending, logic op, the write
// masks and the polygon stipple. None has a generic twin; each keeps the context's GL value,
// the chip's copy and the software rasterizer's copy in step.
#include <algorithm>
#include <cstring>

#include "default_state.h"
#include "device_tables.h"
#include "draw_buffer.h"
#include "hw_setters.h"
#include "hw_setters_support.h"
#include "pixel_convert.h"
#include "soft/fragment_state.h"

using namespace vo_hw;

namespace {

// Every stencil mask is cut to these low eight bits before it is stored or sent, so 0x1ff and 0xff
// give the same state.
constexpr GLuint kStencilBits = 0xff;
constexpr int32_t kStippleSide = 32;

// The range test rests on the GL values 0x0302 to 0x0308 being consecutive. GL_SRC_COLOR (0x0300)
// and its complement fall below it and are refused as a source.
bool IsBlendSource(GLenum factor) {
  return factor == GL_ZERO || factor == GL_ONE ||
         (factor >= GL_SRC_ALPHA && factor <= GL_SRC_ALPHA_SATURATE);
}

// Here the range is 0x0300 to 0x0305, so GL_DST_COLOR (0x0306) and GL_SRC_ALPHA_SATURATE (0x0308)
// are refused as a destination.
bool IsBlendDest(GLenum factor) {
  return factor == GL_ZERO || factor == GL_ONE ||
         (factor >= GL_SRC_COLOR && factor <= GL_ONE_MINUS_DST_ALPHA);
}

}  // namespace

void VO_HwAlphaFunc(GLenum func, GLclampf ref) {
  const uint32_t code = VO_AlphaFuncCode(func);
  if (!AcceptedCode(code)) {
    return;
  }
  VO_Context* context = vo_currentContext;
  // The clamped value goes to the context, the chip and the software path alike: a ref of 1.5 is
  // 1.0 in each.
  const float reference = Clamped01(ref);
  context->alphaFunc = func;
  context->alphaRef = reference;
  // The hook is given only the context, so the new function and reference must be stored before it
  // runs.
  ValidateState(context);
  VO_DeviceSetAlphaFunc(context->device, code);
  VO_DeviceSetAlphaRef(context->device, reference);
  MarkDevice();
  MarkItem(VO_ITEM_ALPHA_FUNC);
  VO_SwSetAlphaFunc(func, reference);
}

void VO_HwBlendFunc(GLenum sfactor, GLenum dfactor) {
  VO_Context* context = vo_currentContext;
  // A colour-index context leaves before the glBegin check, with nothing stored and no error
  // recorded.
  if (context->colorIndexMode != 0 || RefusedInBegin()) {
    return;
  }
  // Both factors are tested before either is stored, so one bad factor leaves the old pair whole.
  if (!IsBlendSource(sfactor) || !IsBlendDest(dfactor)) {
    VO_RecordFirstError(GL_INVALID_ENUM);
    return;
  }
  context->blendSource = sfactor;
  context->blendDest = dfactor;
  // The hook decides whether the chip blends the pair or the primitives go to software.
  context->hooks.blendChangedHook(context);
  ValidateState(context);
  MarkItem(VO_ITEM_BLEND_FUNC);
  VO_SwSetBlendFunc(sfactor, dfactor);
}

void VO_HwLogicOp(GLenum opcode) {
  const uint32_t code = VO_LogicOpCode(opcode);
  if (!AcceptedCode(code)) {
    return;
  }
  VO_Context* context = vo_currentContext;
  // This comes after the checks, so repeating the current opcode inside glBegin still records its
  // error.
  if (context->logicOp == opcode) {
    return;
  }
  context->logicOp = opcode;
  ValidateState(context);
  VO_DeviceSetLogicOp(context->device, code);
  MarkDevice();
  MarkItem(VO_ITEM_LOGIC_OP);
  VO_SwSetLogicOp(opcode);
}

void VO_HwStencilFunc(GLenum func, GLint ref, GLuint mask) {
  const uint32_t code = VO_StencilFuncCode(func);
  if (!AcceptedCode(code)) {
    return;
  }
  VO_Context* context = vo_currentContext;
  // A negative reference becomes 0; otherwise the unsigned cast below would turn -1 into
  // 4294967295.
  const GLint reference = std::max(ref, 0);
  const GLuint valueMask = mask & kStencilBits;
  context->stencilFunc = func;
  context->stencilRef = reference;
  context->stencilValueMask = valueMask;
  VO_DeviceSetStencilFunc(context->device, code);
  VO_DeviceSetStencilRef(context->device, static_cast<uint32_t>(reference));
  VO_DeviceSetStencilValueMask(context->device, valueMask);
  MarkDevice();
  MarkItem(VO_ITEM_STENCIL_FUNC);
  VO_SwSetStencilFunc(func, reference, valueMask);
}

void VO_HwStencilMask(GLuint mask) {
  if (RefusedInBegin()) {
    return;
  }
  VO_Context* context = vo_currentContext;
  // The cut comes before the comparison: with 0xff stored, a call with 0xffffffff changes nothing
  // and returns early.
  const GLuint writeMask = mask & kStencilBits;
  if (context->stencilWriteMask == writeMask) {
    return;
  }
  context->stencilWriteMask = writeMask;
  VO_DeviceSetStencilWriteMask(context->device, writeMask);
  MarkDevice();
  MarkItem(VO_ITEM_STENCIL_WRITE_MASK);
  VO_SwSetStencilMask(writeMask);
}

void VO_HwStencilOp(GLenum fail, GLenum zfail, GLenum zpass) {
  if (RefusedInBegin()) {
    return;
  }
  // Each outcome has its own code table. All three lookups must succeed before anything is stored,
  // so a bad zpass cannot leave a new fail operation behind.
  const uint32_t failCode = VO_StencilFailCode(fail);
  const uint32_t depthFailCode = VO_StencilDepthFailCode(zfail);
  const uint32_t passCode = VO_StencilPassCode(zpass);
  if (failCode == VO_NO_CODE || depthFailCode == VO_NO_CODE || passCode == VO_NO_CODE) {
    VO_RecordFirstError(GL_INVALID_ENUM);
    return;
  }
  VO_Context* context = vo_currentContext;
  context->stencilFail = fail;
  context->stencilDepthFail = zfail;
  context->stencilDepthPass = zpass;
  // The chip call takes its codes as pass, depth fail, stencil fail, the reverse of the GL order
  // that the software call below keeps.
  VO_DeviceSetStencilOp(context->device, passCode, depthFailCode, failCode);
  MarkDevice();
  MarkItem(VO_ITEM_STENCIL_OP);
  VO_SwSetStencilOp(fail, zfail, zpass);
}

void VO_ColorMask(GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha) {
  if (RefusedInBegin()) {
    return;
  }
  VO_Context* context = vo_currentContext;
  const uint8_t flags[4] = {Flag(red), Flag(green), Flag(blue), Flag(alpha)};
  // The flags must be in the context first, because the send reads them from there.
  std::copy(flags, flags + 4, context->colorWrite);
  VO_SendColorMask(context);  // no channel is written while the draw buffer is GL_NONE
  MarkItem(VO_ITEM_WRITE_MASKS);
}

void VO_IndexMask(GLuint mask) {
  if (RefusedInBegin()) {
    return;
  }
  VO_Context* context = vo_currentContext;
  // An RGBA colour buffer has no index bits to write.
  const GLuint indexBits = context->colorIndexMode != 0 ? context->frontBuffer.mask : 0;
  // With index bits 0xff, a mask of 0x1ff is stored as 0xff; an RGBA context stores 0 whatever the
  // mask.
  context->indexWriteMask = mask & indexBits;
  MarkItem(VO_ITEM_WRITE_MASKS);
}

namespace {

// The context's pattern rows, as given, to the chip and the software path.
void InstallPolygonStipple(VO_Context* context) {
  // The repack is given only the context, so callers fill polygonStipple first. It must precede
  // both sends, which take polygonStippleChip.
  VO_RepackPolygonStipple(context);
  VO_DeviceSetPolygonStipple(context->device, context->polygonStippleChip);
  MarkDevice();
  VO_SwSetPolygonStipple(context->polygonStippleChip);
}

}  // namespace

void VO_HwPolygonStipple(const GLubyte* mask) {
  if (RefusedInBegin()) {
    return;
  }
  VO_Context* context = vo_currentContext;
  VO_UnpackImage(context, kStippleSide, kStippleSide, GL_COLOR_INDEX, GL_BITMAP, mask,
                 context->polygonStipple);
  InstallPolygonStipple(context);
}

void VO_HwPolygonStipplePacked(const GLubyte* rows) {
  if (RefusedInBegin()) {
    return;
  }
  VO_Context* context = vo_currentContext;
  // No unpacking happens here: rows must already have the layout of polygonStipple and hold at
  // least its full size in bytes.
  std::memcpy(context->polygonStipple, rows, sizeof context->polygonStipple);
  InstallPolygonStipple(context);
}
