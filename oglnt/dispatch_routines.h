// Which routine fills each slot, entry stub and vertex-operations entry. A command has up to
// five routines, one per family, named after the command with the family's prefix; the
// builders and the stubs take them from VO_Routine<family, command>::fn. A routine that is
// not written yet is the recording placeholder of its family and command; one line of
// VO_REAL_ROUTINE below replaces it everywhere it is used.
#pragma once

#include <type_traits>

#include "dispatch_table.h"
#include "placeholder_slot_recorder.h"

// ---- Routines that exist -------------------------------------------------------------------

#include "clear.h"
#include "color_material.h"
#include "command_buffer.h"
#include "dispatch_builders.h"
#include "enable.h"
#include "geometry/begin_end.h"
#include "geometry/clip_planes.h"
#include "geometry/current_attributes.h"
#include "geometry/rect.h"
#include "geometry/vertex_entry.h"
#include "hw_setters.h"
#include "matrix_commands.h"
#include "query_error.h"
#include "query_specific.h"
#include "query_state.h"
#include "query_string.h"
#include "raster_pos.h"
#include "raster_state.h"
#include "render_mode.h"

// The routine of a family for a command; `placeholder` says whether it is still the recorder.
template <VO_Family Family, uint32_t Command>
struct VO_Routine {
  static constexpr VO_CommandFn<Command>* fn = &VO_Placeholder_Routine<Family, Command>::Call;
  static constexpr bool placeholder = true;
};

// A routine whose arguments are its command's, with its result dropped where the command has
// none (the vector vertex routines return the byte size of their argument, which the display
// list executor uses).
template <auto Routine, typename Fn>
struct VO_ResultDropped;
template <auto Routine, typename... Args>
struct VO_ResultDropped<Routine, void(Args...)> {
  static void Call(Args... args) { Routine(args...); }
};

// The same parameter list with no result.
template <typename Fn>
struct VO_WithoutResult;
template <typename Result, typename... Args>
struct VO_WithoutResult<Result (*)(Args...)> {
  using Fn = void(Args...);
};

template <uint32_t Command, auto Routine>
constexpr VO_CommandFn<Command>* VO_SlotForm() {
  if constexpr (std::is_same_v<decltype(Routine), VO_CommandFn<Command>*>) {
    return Routine;
  } else {
    static_assert(std::is_same_v<typename VO_WithoutResult<decltype(Routine)>::Fn,
                                 VO_CommandFn<Command>>,
                  "a routine takes exactly its command's arguments");
    return &VO_ResultDropped<Routine, VO_CommandFn<Command>>::Call;
  }
}

#define VO_REAL_ROUTINE(family, command, routine)                 \
  template <>                                                     \
  struct VO_Routine<VO_Family::family, VO_CMD_##command> {        \
    static constexpr VO_CommandFn<VO_CMD_##command>* fn =         \
        VO_SlotForm<VO_CMD_##command, routine>();                 \
    static constexpr bool placeholder = false;                    \
  };

// ---- The routines that replace their placeholders ------------------------------------------

VO_REAL_ROUTINE(PLAIN, Begin, VO_Begin)
VO_REAL_ROUTINE(VALIDATING, Begin, VO_ValidatingBegin)
VO_REAL_ROUTINE(PLAIN, End, VO_End)
VO_REAL_ROUTINE(FAST, Vertex2f, VO_FastVertex2f)
VO_REAL_ROUTINE(FAST, Vertex2fv, VO_FastVertex2fv)
VO_REAL_ROUTINE(FAST, Vertex2d, VO_FastVertex2d)
VO_REAL_ROUTINE(FAST, Vertex2dv, VO_FastVertex2dv)
VO_REAL_ROUTINE(FAST, Vertex2i, VO_FastVertex2i)
VO_REAL_ROUTINE(FAST, Vertex2iv, VO_FastVertex2iv)
VO_REAL_ROUTINE(FAST, Vertex2s, VO_FastVertex2s)
VO_REAL_ROUTINE(FAST, Vertex2sv, VO_FastVertex2sv)
VO_REAL_ROUTINE(FAST, Vertex3f, VO_FastVertex3f)
VO_REAL_ROUTINE(FAST, Vertex3fv, VO_FastVertex3fv)
VO_REAL_ROUTINE(FAST, Vertex3d, VO_FastVertex3d)
VO_REAL_ROUTINE(FAST, Vertex3dv, VO_FastVertex3dv)
VO_REAL_ROUTINE(FAST, Vertex3i, VO_FastVertex3i)
VO_REAL_ROUTINE(FAST, Vertex3iv, VO_FastVertex3iv)
VO_REAL_ROUTINE(FAST, Vertex3s, VO_FastVertex3s)
VO_REAL_ROUTINE(FAST, Vertex3sv, VO_FastVertex3sv)
VO_REAL_ROUTINE(FAST, Vertex4f, VO_FastVertex4f)
VO_REAL_ROUTINE(FAST, Vertex4fv, VO_FastVertex4fv)
VO_REAL_ROUTINE(FAST, Vertex4d, VO_FastVertex4d)
VO_REAL_ROUTINE(FAST, Vertex4dv, VO_FastVertex4dv)
VO_REAL_ROUTINE(FAST, Vertex4i, VO_FastVertex4i)
VO_REAL_ROUTINE(FAST, Vertex4iv, VO_FastVertex4iv)
VO_REAL_ROUTINE(FAST, Vertex4s, VO_FastVertex4s)
VO_REAL_ROUTINE(FAST, Vertex4sv, VO_FastVertex4sv)
VO_REAL_ROUTINE(PLAIN, Rectf, VO_Rectf)
VO_REAL_ROUTINE(PLAIN, Rectfv, VO_Rectfv)
VO_REAL_ROUTINE(PLAIN, Rectd, VO_Rectd)
VO_REAL_ROUTINE(PLAIN, Rectdv, VO_Rectdv)
VO_REAL_ROUTINE(PLAIN, Recti, VO_Recti)
VO_REAL_ROUTINE(PLAIN, Rectiv, VO_Rectiv)
VO_REAL_ROUTINE(PLAIN, Rects, VO_Rects)
VO_REAL_ROUTINE(PLAIN, Rectsv, VO_Rectsv)
VO_REAL_ROUTINE(PLAIN, Flush, VO_Flush)
VO_REAL_ROUTINE(PLAIN, Finish, VO_Finish)
VO_REAL_ROUTINE(PLAIN, Hint, VO_Hint)
VO_REAL_ROUTINE(PLAIN, GetString, VO_GetString)
VO_REAL_ROUTINE(PLAIN, GetError, VO_GetError)
VO_REAL_ROUTINE(PLAIN, GetBooleanv, VO_GetBooleanv)
VO_REAL_ROUTINE(PLAIN, GetIntegerv, VO_GetIntegerv)
VO_REAL_ROUTINE(PLAIN, GetFloatv, VO_GetFloatv)
VO_REAL_ROUTINE(PLAIN, GetDoublev, VO_GetDoublev)
VO_REAL_ROUTINE(PLAIN, GetLightfv, VO_GetLightfv)
VO_REAL_ROUTINE(PLAIN, GetLightiv, VO_GetLightiv)
VO_REAL_ROUTINE(PLAIN, GetMaterialfv, VO_GetMaterialfv)
VO_REAL_ROUTINE(PLAIN, GetMaterialiv, VO_GetMaterialiv)
VO_REAL_ROUTINE(PLAIN, GetTexGenfv, VO_GetTexGenfv)
VO_REAL_ROUTINE(PLAIN, GetTexGendv, VO_GetTexGendv)
VO_REAL_ROUTINE(PLAIN, GetTexGeniv, VO_GetTexGeniv)
VO_REAL_ROUTINE(PLAIN, GetClipPlane, VO_GetClipPlane)
VO_REAL_ROUTINE(PLAIN, GetPointerv, VO_GetPointerv)
VO_REAL_ROUTINE(PLAIN, LoadIdentity, VO_LoadIdentity)
VO_REAL_ROUTINE(PLAIN, LoadMatrixf, VO_LoadMatrixf)
VO_REAL_ROUTINE(PLAIN, LoadMatrixd, VO_LoadMatrixd)
VO_REAL_ROUTINE(PLAIN, MultMatrixf, VO_MultMatrixf)
VO_REAL_ROUTINE(PLAIN, MultMatrixd, VO_MultMatrixd)
VO_REAL_ROUTINE(PLAIN, Rotatef, VO_Rotatef)
VO_REAL_ROUTINE(PLAIN, Rotated, VO_Rotated)
VO_REAL_ROUTINE(PLAIN, Scalef, VO_Scalef)
VO_REAL_ROUTINE(PLAIN, Scaled, VO_Scaled)
VO_REAL_ROUTINE(PLAIN, Translatef, VO_Translatef)
VO_REAL_ROUTINE(PLAIN, Translated, VO_Translated)
VO_REAL_ROUTINE(PLAIN, Frustum, VO_Frustum)
VO_REAL_ROUTINE(PLAIN, Ortho, VO_Ortho)
VO_REAL_ROUTINE(PLAIN, PushMatrix, VO_PushMatrix)
VO_REAL_ROUTINE(PLAIN, PopMatrix, VO_PopMatrix)

// Rasterisation and buffer state without a hardware-path wrapper.
VO_REAL_ROUTINE(PLAIN, Clear, VO_Clear)
VO_REAL_ROUTINE(PLAIN, PolygonOffset, VO_PolygonOffset)

// glEnable, glDisable and glIsEnabled.
VO_REAL_ROUTINE(HW, Enable, VO_HwEnable)
VO_REAL_ROUTINE(HW, Disable, VO_HwDisable)
VO_REAL_ROUTINE(PLAIN, IsEnabled, VO_IsEnabled)

// Render modes and the name stack.
VO_REAL_ROUTINE(PLAIN, RenderMode, VO_RenderMode)
VO_REAL_ROUTINE(PLAIN, FeedbackBuffer, VO_FeedbackBuffer)
VO_REAL_ROUTINE(PLAIN, SelectBuffer, VO_SelectBuffer)
VO_REAL_ROUTINE(PLAIN, PassThrough, VO_PassThrough)
VO_REAL_ROUTINE(PLAIN, InitNames, VO_InitNames)
VO_REAL_ROUTINE(PLAIN, LoadName, VO_LoadName)
VO_REAL_ROUTINE(PLAIN, PushName, VO_PushName)
VO_REAL_ROUTINE(PLAIN, PopName, VO_PopName)

// Current vertex attributes; the index routines are the cores under their wrappers.
VO_REAL_ROUTINE(FAST, Normal3f, VO_FastNormal3f)
VO_REAL_ROUTINE(FAST, Normal3fv, VO_FastNormal3fv)
VO_REAL_ROUTINE(FAST, Normal3d, VO_FastNormal3d)
VO_REAL_ROUTINE(FAST, Normal3dv, VO_FastNormal3dv)
VO_REAL_ROUTINE(FAST, Normal3i, VO_FastNormal3i)
VO_REAL_ROUTINE(FAST, Normal3iv, VO_FastNormal3iv)
VO_REAL_ROUTINE(FAST, Normal3s, VO_FastNormal3s)
VO_REAL_ROUTINE(FAST, Normal3sv, VO_FastNormal3sv)
VO_REAL_ROUTINE(FAST, Normal3b, VO_FastNormal3b)
VO_REAL_ROUTINE(FAST, Normal3bv, VO_FastNormal3bv)
VO_REAL_ROUTINE(FAST, Color3f, VO_FastColor3f)
VO_REAL_ROUTINE(FAST, Color3fv, VO_FastColor3fv)
VO_REAL_ROUTINE(FAST, Color3d, VO_FastColor3d)
VO_REAL_ROUTINE(FAST, Color3dv, VO_FastColor3dv)
VO_REAL_ROUTINE(FAST, Color3i, VO_FastColor3i)
VO_REAL_ROUTINE(FAST, Color3iv, VO_FastColor3iv)
VO_REAL_ROUTINE(FAST, Color3s, VO_FastColor3s)
VO_REAL_ROUTINE(FAST, Color3sv, VO_FastColor3sv)
VO_REAL_ROUTINE(FAST, Color3b, VO_FastColor3b)
VO_REAL_ROUTINE(FAST, Color3bv, VO_FastColor3bv)
VO_REAL_ROUTINE(FAST, Color3ub, VO_FastColor3ub)
VO_REAL_ROUTINE(FAST, Color3ubv, VO_FastColor3ubv)
VO_REAL_ROUTINE(FAST, Color3ui, VO_FastColor3ui)
VO_REAL_ROUTINE(FAST, Color3uiv, VO_FastColor3uiv)
VO_REAL_ROUTINE(FAST, Color3us, VO_FastColor3us)
VO_REAL_ROUTINE(FAST, Color3usv, VO_FastColor3usv)
VO_REAL_ROUTINE(FAST, Color4f, VO_FastColor4f)
VO_REAL_ROUTINE(FAST, Color4fv, VO_FastColor4fv)
VO_REAL_ROUTINE(FAST, Color4d, VO_FastColor4d)
VO_REAL_ROUTINE(FAST, Color4dv, VO_FastColor4dv)
VO_REAL_ROUTINE(FAST, Color4i, VO_FastColor4i)
VO_REAL_ROUTINE(FAST, Color4iv, VO_FastColor4iv)
VO_REAL_ROUTINE(FAST, Color4s, VO_FastColor4s)
VO_REAL_ROUTINE(FAST, Color4sv, VO_FastColor4sv)
VO_REAL_ROUTINE(FAST, Color4b, VO_FastColor4b)
VO_REAL_ROUTINE(FAST, Color4bv, VO_FastColor4bv)
VO_REAL_ROUTINE(FAST, Color4ub, VO_FastColor4ub)
VO_REAL_ROUTINE(FAST, Color4ubv, VO_FastColor4ubv)
VO_REAL_ROUTINE(FAST, Color4ui, VO_FastColor4ui)
VO_REAL_ROUTINE(FAST, Color4uiv, VO_FastColor4uiv)
VO_REAL_ROUTINE(FAST, Color4us, VO_FastColor4us)
VO_REAL_ROUTINE(FAST, Color4usv, VO_FastColor4usv)
VO_REAL_ROUTINE(FAST, TexCoord1f, VO_FastTexCoord1f)
VO_REAL_ROUTINE(FAST, TexCoord1fv, VO_FastTexCoord1fv)
VO_REAL_ROUTINE(FAST, TexCoord1d, VO_FastTexCoord1d)
VO_REAL_ROUTINE(FAST, TexCoord1dv, VO_FastTexCoord1dv)
VO_REAL_ROUTINE(FAST, TexCoord1i, VO_FastTexCoord1i)
VO_REAL_ROUTINE(FAST, TexCoord1iv, VO_FastTexCoord1iv)
VO_REAL_ROUTINE(FAST, TexCoord1s, VO_FastTexCoord1s)
VO_REAL_ROUTINE(FAST, TexCoord1sv, VO_FastTexCoord1sv)
VO_REAL_ROUTINE(FAST, TexCoord2f, VO_FastTexCoord2f)
VO_REAL_ROUTINE(FAST, TexCoord2fv, VO_FastTexCoord2fv)
VO_REAL_ROUTINE(FAST, TexCoord2d, VO_FastTexCoord2d)
VO_REAL_ROUTINE(FAST, TexCoord2dv, VO_FastTexCoord2dv)
VO_REAL_ROUTINE(FAST, TexCoord2i, VO_FastTexCoord2i)
VO_REAL_ROUTINE(FAST, TexCoord2iv, VO_FastTexCoord2iv)
VO_REAL_ROUTINE(FAST, TexCoord2s, VO_FastTexCoord2s)
VO_REAL_ROUTINE(FAST, TexCoord2sv, VO_FastTexCoord2sv)
VO_REAL_ROUTINE(FAST, TexCoord3f, VO_FastTexCoord3f)
VO_REAL_ROUTINE(FAST, TexCoord3fv, VO_FastTexCoord3fv)
VO_REAL_ROUTINE(FAST, TexCoord3d, VO_FastTexCoord3d)
VO_REAL_ROUTINE(FAST, TexCoord3dv, VO_FastTexCoord3dv)
VO_REAL_ROUTINE(FAST, TexCoord3i, VO_FastTexCoord3i)
VO_REAL_ROUTINE(FAST, TexCoord3iv, VO_FastTexCoord3iv)
VO_REAL_ROUTINE(FAST, TexCoord3s, VO_FastTexCoord3s)
VO_REAL_ROUTINE(FAST, TexCoord3sv, VO_FastTexCoord3sv)
VO_REAL_ROUTINE(FAST, TexCoord4f, VO_FastTexCoord4f)
VO_REAL_ROUTINE(FAST, TexCoord4fv, VO_FastTexCoord4fv)
VO_REAL_ROUTINE(FAST, TexCoord4d, VO_FastTexCoord4d)
VO_REAL_ROUTINE(FAST, TexCoord4dv, VO_FastTexCoord4dv)
VO_REAL_ROUTINE(FAST, TexCoord4i, VO_FastTexCoord4i)
VO_REAL_ROUTINE(FAST, TexCoord4iv, VO_FastTexCoord4iv)
VO_REAL_ROUTINE(FAST, TexCoord4s, VO_FastTexCoord4s)
VO_REAL_ROUTINE(FAST, TexCoord4sv, VO_FastTexCoord4sv)
VO_REAL_ROUTINE(PLAIN, Indexf, VO_Indexf)
VO_REAL_ROUTINE(PLAIN, Indexfv, VO_Indexfv)
VO_REAL_ROUTINE(PLAIN, Indexd, VO_Indexd)
VO_REAL_ROUTINE(PLAIN, Indexdv, VO_Indexdv)
VO_REAL_ROUTINE(PLAIN, Indexi, VO_Indexi)
VO_REAL_ROUTINE(PLAIN, Indexiv, VO_Indexiv)
VO_REAL_ROUTINE(PLAIN, Indexs, VO_Indexs)
VO_REAL_ROUTINE(PLAIN, Indexsv, VO_Indexsv)
VO_REAL_ROUTINE(PLAIN, EdgeFlag, VO_EdgeFlag)
VO_REAL_ROUTINE(PLAIN, EdgeFlagv, VO_EdgeFlagv)

// Hardware-path state setters, and the state commands that have no generic twin.
VO_REAL_ROUTINE(HW, DepthFunc, VO_HwDepthFunc)
VO_REAL_ROUTINE(HW, AlphaFunc, VO_HwAlphaFunc)
VO_REAL_ROUTINE(HW, BlendFunc, VO_HwBlendFunc)
VO_REAL_ROUTINE(HW, LogicOp, VO_HwLogicOp)
VO_REAL_ROUTINE(HW, StencilFunc, VO_HwStencilFunc)
VO_REAL_ROUTINE(HW, StencilMask, VO_HwStencilMask)
VO_REAL_ROUTINE(HW, StencilOp, VO_HwStencilOp)
VO_REAL_ROUTINE(HW, PolygonStipple, VO_HwPolygonStipple)
VO_REAL_ROUTINE(HW, ClearColor, VO_HwClearColor)
VO_REAL_ROUTINE(HW, ClearStencil, VO_HwClearStencil)
VO_REAL_ROUTINE(HW, DrawBuffer, VO_HwDrawBuffer)
VO_REAL_ROUTINE(HW, DepthRange, VO_HwDepthRange)
VO_REAL_ROUTINE(HW, Viewport, VO_HwViewport)
VO_REAL_ROUTINE(HW, Scissor, VO_HwScissor)
VO_REAL_ROUTINE(HW, PolygonMode, VO_HwPolygonMode)
VO_REAL_ROUTINE(HW, PointSize, VO_HwPointSize)
VO_REAL_ROUTINE(HW, LineWidth, VO_HwLineWidth)
VO_REAL_ROUTINE(HW, LineStipple, VO_HwLineStipple)
VO_REAL_ROUTINE(HW, FrontFace, VO_HwFrontFace)
VO_REAL_ROUTINE(HW, CullFace, VO_HwCullFace)
VO_REAL_ROUTINE(HW, ShadeModel, VO_HwShadeModel)
VO_REAL_ROUTINE(HW, MatrixMode, VO_HwMatrixMode)
VO_REAL_ROUTINE(HW, Fogf, VO_HwFogf)
VO_REAL_ROUTINE(HW, Fogi, VO_HwFogi)
VO_REAL_ROUTINE(HW, Fogfv, VO_HwFogfv)
VO_REAL_ROUTINE(HW, Fogiv, VO_HwFogiv)
VO_REAL_ROUTINE(HW, Indexd, VO_HwIndexd)
VO_REAL_ROUTINE(HW, Indexdv, VO_HwIndexdv)
VO_REAL_ROUTINE(HW, Indexf, VO_HwIndexf)
VO_REAL_ROUTINE(HW, Indexfv, VO_HwIndexfv)
VO_REAL_ROUTINE(HW, Indexi, VO_HwIndexi)
VO_REAL_ROUTINE(HW, Indexiv, VO_HwIndexiv)
VO_REAL_ROUTINE(HW, Indexs, VO_HwIndexs)
VO_REAL_ROUTINE(HW, Indexsv, VO_HwIndexsv)
VO_REAL_ROUTINE(HW, Lightf, VO_HwLightf)
VO_REAL_ROUTINE(HW, Lighti, VO_HwLighti)
VO_REAL_ROUTINE(HW, Lightfv, VO_HwLightfv)
VO_REAL_ROUTINE(HW, Lightiv, VO_HwLightiv)
VO_REAL_ROUTINE(HW, LightModelf, VO_HwLightModelf)
VO_REAL_ROUTINE(HW, LightModeli, VO_HwLightModeli)
VO_REAL_ROUTINE(HW, LightModelfv, VO_HwLightModelfv)
VO_REAL_ROUTINE(HW, LightModeliv, VO_HwLightModeliv)
VO_REAL_ROUTINE(HW, Materialf, VO_HwMaterialf)
VO_REAL_ROUTINE(HW, Materiali, VO_HwMateriali)
VO_REAL_ROUTINE(HW, Materialfv, VO_HwMaterialfv)
VO_REAL_ROUTINE(HW, Materialiv, VO_HwMaterialiv)
VO_REAL_ROUTINE(HW, TexEnvf, VO_HwTexEnvf)
VO_REAL_ROUTINE(HW, TexEnvi, VO_HwTexEnvi)
VO_REAL_ROUTINE(HW, TexEnvfv, VO_HwTexEnvfv)
VO_REAL_ROUTINE(HW, TexEnviv, VO_HwTexEnviv)
VO_REAL_ROUTINE(HW, TexParameterf, VO_HwTexParameterf)
VO_REAL_ROUTINE(HW, TexParameteri, VO_HwTexParameteri)
VO_REAL_ROUTINE(HW, TexParameterfv, VO_HwTexParameterfv)
VO_REAL_ROUTINE(HW, TexParameteriv, VO_HwTexParameteriv)
VO_REAL_ROUTINE(HW, TexGenf, VO_HwTexGenf)
VO_REAL_ROUTINE(HW, TexGend, VO_HwTexGend)
VO_REAL_ROUTINE(HW, TexGeni, VO_HwTexGeni)
VO_REAL_ROUTINE(HW, TexGenfv, VO_HwTexGenfv)
VO_REAL_ROUTINE(HW, TexGendv, VO_HwTexGendv)
VO_REAL_ROUTINE(HW, TexGeniv, VO_HwTexGeniv)
VO_REAL_ROUTINE(PLAIN, ClearDepth, VO_ClearDepth)
VO_REAL_ROUTINE(PLAIN, ClearIndex, VO_ClearIndex)
VO_REAL_ROUTINE(PLAIN, ColorMask, VO_ColorMask)
VO_REAL_ROUTINE(PLAIN, IndexMask, VO_IndexMask)
VO_REAL_ROUTINE(PLAIN, DepthMask, VO_DepthMask)
VO_REAL_ROUTINE(PLAIN, ReadBuffer, VO_ReadBuffer)

// User clip planes.
VO_REAL_ROUTINE(PLAIN, ClipPlane, VO_ClipPlane)

// Raster position.
VO_REAL_ROUTINE(PLAIN, RasterPos2d, VO_RasterPos2d)
VO_REAL_ROUTINE(PLAIN, RasterPos2dv, VO_RasterPos2dv)
VO_REAL_ROUTINE(PLAIN, RasterPos2f, VO_RasterPos2f)
VO_REAL_ROUTINE(PLAIN, RasterPos2fv, VO_RasterPos2fv)
VO_REAL_ROUTINE(PLAIN, RasterPos2i, VO_RasterPos2i)
VO_REAL_ROUTINE(PLAIN, RasterPos2iv, VO_RasterPos2iv)
VO_REAL_ROUTINE(PLAIN, RasterPos2s, VO_RasterPos2s)
VO_REAL_ROUTINE(PLAIN, RasterPos2sv, VO_RasterPos2sv)
VO_REAL_ROUTINE(PLAIN, RasterPos3d, VO_RasterPos3d)
VO_REAL_ROUTINE(PLAIN, RasterPos3dv, VO_RasterPos3dv)
VO_REAL_ROUTINE(PLAIN, RasterPos3f, VO_RasterPos3f)
VO_REAL_ROUTINE(PLAIN, RasterPos3fv, VO_RasterPos3fv)
VO_REAL_ROUTINE(PLAIN, RasterPos3i, VO_RasterPos3i)
VO_REAL_ROUTINE(PLAIN, RasterPos3iv, VO_RasterPos3iv)
VO_REAL_ROUTINE(PLAIN, RasterPos3s, VO_RasterPos3s)
VO_REAL_ROUTINE(PLAIN, RasterPos3sv, VO_RasterPos3sv)
VO_REAL_ROUTINE(PLAIN, RasterPos4d, VO_RasterPos4d)
VO_REAL_ROUTINE(PLAIN, RasterPos4dv, VO_RasterPos4dv)
VO_REAL_ROUTINE(PLAIN, RasterPos4f, VO_RasterPos4f)
VO_REAL_ROUTINE(PLAIN, RasterPos4fv, VO_RasterPos4fv)
VO_REAL_ROUTINE(PLAIN, RasterPos4i, VO_RasterPos4i)
VO_REAL_ROUTINE(PLAIN, RasterPos4iv, VO_RasterPos4iv)
VO_REAL_ROUTINE(PLAIN, RasterPos4s, VO_RasterPos4s)
VO_REAL_ROUTINE(PLAIN, RasterPos4sv, VO_RasterPos4sv)

// Colour material.
VO_REAL_ROUTINE(PLAIN, ColorMaterial, VO_ColorMaterial)

#undef VO_REAL_ROUTINE
