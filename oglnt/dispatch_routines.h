// Which routine fills each slot, entry stub and vertex-operations entry. A command has up to
// five routines, one per family, named after the command with the family's prefix; the
// builders and the stubs take them from VO_Routine<family, command>::fn, which one line of
// VO_ROUTINE below defines; a family and command with no such line has no routine, and naming
// one is a compile error.
#pragma once

#include <type_traits>

#include "dispatch_table.h"

// ---- Routines that exist -------------------------------------------------------------------

#include "accum_buffer.h"
#include "clear.h"
#include "color_material.h"
#include "command_buffer.h"
#include "dispatch_builders.h"
#include "enable.h"
#include "geometry/begin_end.h"
#include "geometry/client_arrays.h"
#include "geometry/clip_planes.h"
#include "geometry/current_attributes.h"
#include "geometry/rect.h"
#include "geometry/vertex_entry.h"
#include "hw_setters.h"
#include "list.h"
#include "list_execute.h"
#include "matrix_commands.h"
#include "qor/vop_PushAttribute.h"
#include "qor/vop_bitmap.h"
#include "qor/vop_pixel.h"
#include "query_error.h"
#include "query_map.h"
#include "query_string.h"
#include "raster_pos.h"
#include "raster_state.h"
#include "vof_list.h"
#include "vof_list_arrays.h"
#include "vof_list_images.h"
#include "vof_list_maps.h"
#include "vof_list_state.h"
#include "vex/evalVex.h"
#include "pixel_commands.h"
#include "read_pixels.h"
#include "stipple_query.h"
#include "texture_images.h"
#include "texture_objects.h"
#include "texture_queries.h"
#include "query_specific.h"
#include "query_state.h"
#include "query_string.h"
#include "raster_pos.h"
#include "raster_state.h"
#include "render_mode.h"

// The routine of a family for a command.
template <VO_Family Family, uint32_t Command>
struct VO_Routine;

// A routine whose arguments are its command's, with its result dropped where the command has
// none (the vector vertex routines return the byte size of their argument, which the display
// list executor uses).
template <auto Routine, typename Fn>
struct VO_ResultDropped;
// Call is a static function with exactly the command's signature, so its address can go into a
// slot without casting between function types that differ in result; calling through such a cast
// would be undefined behaviour. The routine is a template argument, so each one gets its own Call
// with a direct call inside and no stored state. For FAST Vertex3fv, fn points to a Call that
// passes the pointer to VO_FastVertex3fv and discards the byte size. Code that needs the size must
// call the routine by its own name, not through fn.
template <auto Routine, typename... Args>
struct VO_ResultDropped<Routine, void(Args...)> {
  static void Call(Args... args) { Routine(args...); }
};

// The same parameter list with no result.
template <typename Fn>
struct VO_WithoutResult;
// Takes a pointer to a function and yields a function type, not a pointer, because VO_CommandFn is
// a function type and the two are compared directly. A routine of type uint32_t (*)(const
// GLfloat*), for example, becomes void(const GLfloat*). The parameter types pass through
// unchanged, so a difference in constness behind a pointer or in integer type remains visible to
// the comparison. Since C++17 noexcept is part of a function's type, so a noexcept routine does
// not match this pattern and stops at the undefined primary template.
template <typename Result, typename... Args>
struct VO_WithoutResult<Result (*)(Args...)> {
  using Fn = void(Args...);
};

// Chooses at compile time what goes into the slot. A routine whose type already equals the
// command's is used as it is, with no extra call. Otherwise only the result may differ, and only
// if the command returns nothing: the routine's type with its result removed is a void function,
// so it can never equal the type of a command such as glGetError that returns a value. Parameters
// must match exactly, even where an implicit conversion would work, so a wrong pairing in the rows
// below stops the build instead of converting arguments silently.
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

// Each row defines a full specialization, so its type check runs whenever this header is compiled,
// even if nothing uses that routine, and a second row for the same family and command is a
// redefinition error. The command is written without its gl prefix because it is pasted onto
// VO_CMD_, and the routine must be declared by one of the headers included above. VO_ROUTINE(HW,
// Fogf, VO_HwFogf), for instance, makes VO_Routine<VO_Family::HW, VO_CMD_Fogf>::fn lead to
// VO_HwFogf. The macro supplies the closing semicolon, so rows carry none, including those
// generated from the opcode table.
#define VO_ROUTINE(family, command, routine)                      \
  template <>                                                     \
  struct VO_Routine<VO_Family::family, VO_CMD_##command> {        \
    static constexpr VO_CommandFn<VO_CMD_##command>* fn =         \
        VO_SlotForm<VO_CMD_##command, routine>();                 \
  };

// ---- The routines --------------------------------------------------------------------------

VO_ROUTINE(PLAIN, Begin, VO_Begin)
VO_ROUTINE(VALIDATING, Begin, VO_ValidatingBegin)
VO_ROUTINE(PLAIN, End, VO_End)
VO_ROUTINE(FAST, Vertex2f, VO_FastVertex2f)
VO_ROUTINE(FAST, Vertex2fv, VO_FastVertex2fv)
VO_ROUTINE(FAST, Vertex2d, VO_FastVertex2d)
VO_ROUTINE(FAST, Vertex2dv, VO_FastVertex2dv)
VO_ROUTINE(FAST, Vertex2i, VO_FastVertex2i)
VO_ROUTINE(FAST, Vertex2iv, VO_FastVertex2iv)
VO_ROUTINE(FAST, Vertex2s, VO_FastVertex2s)
VO_ROUTINE(FAST, Vertex2sv, VO_FastVertex2sv)
VO_ROUTINE(FAST, Vertex3f, VO_FastVertex3f)
VO_ROUTINE(FAST, Vertex3fv, VO_FastVertex3fv)
VO_ROUTINE(FAST, Vertex3d, VO_FastVertex3d)
VO_ROUTINE(FAST, Vertex3dv, VO_FastVertex3dv)
VO_ROUTINE(FAST, Vertex3i, VO_FastVertex3i)
VO_ROUTINE(FAST, Vertex3iv, VO_FastVertex3iv)
VO_ROUTINE(FAST, Vertex3s, VO_FastVertex3s)
VO_ROUTINE(FAST, Vertex3sv, VO_FastVertex3sv)
VO_ROUTINE(FAST, Vertex4f, VO_FastVertex4f)
VO_ROUTINE(FAST, Vertex4fv, VO_FastVertex4fv)
VO_ROUTINE(FAST, Vertex4d, VO_FastVertex4d)
VO_ROUTINE(FAST, Vertex4dv, VO_FastVertex4dv)
VO_ROUTINE(FAST, Vertex4i, VO_FastVertex4i)
VO_ROUTINE(FAST, Vertex4iv, VO_FastVertex4iv)
VO_ROUTINE(FAST, Vertex4s, VO_FastVertex4s)
VO_ROUTINE(FAST, Vertex4sv, VO_FastVertex4sv)
VO_ROUTINE(PLAIN, Rectf, VO_Rectf)
VO_ROUTINE(PLAIN, Rectfv, VO_Rectfv)
VO_ROUTINE(PLAIN, Rectd, VO_Rectd)
VO_ROUTINE(PLAIN, Rectdv, VO_Rectdv)
VO_ROUTINE(PLAIN, Recti, VO_Recti)
VO_ROUTINE(PLAIN, Rectiv, VO_Rectiv)
VO_ROUTINE(PLAIN, Rects, VO_Rects)
VO_ROUTINE(PLAIN, Rectsv, VO_Rectsv)
VO_ROUTINE(PLAIN, Flush, VO_Flush)
VO_ROUTINE(PLAIN, Finish, VO_Finish)
VO_ROUTINE(PLAIN, Hint, VO_Hint)
VO_ROUTINE(PLAIN, GetString, VO_GetString)
VO_ROUTINE(PLAIN, GetError, VO_GetError)
VO_ROUTINE(PLAIN, GetBooleanv, VO_GetBooleanv)
VO_ROUTINE(PLAIN, GetIntegerv, VO_GetIntegerv)
VO_ROUTINE(PLAIN, GetFloatv, VO_GetFloatv)
VO_ROUTINE(PLAIN, GetDoublev, VO_GetDoublev)
VO_ROUTINE(PLAIN, GetLightfv, VO_GetLightfv)
VO_ROUTINE(PLAIN, GetLightiv, VO_GetLightiv)
VO_ROUTINE(PLAIN, GetMaterialfv, VO_GetMaterialfv)
VO_ROUTINE(PLAIN, GetMaterialiv, VO_GetMaterialiv)
VO_ROUTINE(PLAIN, GetTexGenfv, VO_GetTexGenfv)
VO_ROUTINE(PLAIN, GetTexGendv, VO_GetTexGendv)
VO_ROUTINE(PLAIN, GetTexGeniv, VO_GetTexGeniv)
VO_ROUTINE(PLAIN, GetClipPlane, VO_GetClipPlane)
VO_ROUTINE(PLAIN, GetPointerv, VO_GetPointerv)
VO_ROUTINE(PLAIN, LoadIdentity, VO_LoadIdentity)
VO_ROUTINE(PLAIN, LoadMatrixf, VO_LoadMatrixf)
VO_ROUTINE(PLAIN, LoadMatrixd, VO_LoadMatrixd)
VO_ROUTINE(PLAIN, MultMatrixf, VO_MultMatrixf)
VO_ROUTINE(PLAIN, MultMatrixd, VO_MultMatrixd)
VO_ROUTINE(PLAIN, Rotatef, VO_Rotatef)
VO_ROUTINE(PLAIN, Rotated, VO_Rotated)
VO_ROUTINE(PLAIN, Scalef, VO_Scalef)
VO_ROUTINE(PLAIN, Scaled, VO_Scaled)
VO_ROUTINE(PLAIN, Translatef, VO_Translatef)
VO_ROUTINE(PLAIN, Translated, VO_Translated)
VO_ROUTINE(PLAIN, Frustum, VO_Frustum)
VO_ROUTINE(PLAIN, Ortho, VO_Ortho)
VO_ROUTINE(PLAIN, PushMatrix, VO_PushMatrix)
VO_ROUTINE(PLAIN, PopMatrix, VO_PopMatrix)

// Rasterisation and buffer state without a hardware-path wrapper.
VO_ROUTINE(PLAIN, Clear, VO_Clear)
VO_ROUTINE(PLAIN, PolygonOffset, VO_PolygonOffset)

// glEnable, glDisable and glIsEnabled.
VO_ROUTINE(HW, Enable, VO_HwEnable)
VO_ROUTINE(HW, Disable, VO_HwDisable)
VO_ROUTINE(PLAIN, IsEnabled, VO_IsEnabled)

// Render modes and the name stack.
VO_ROUTINE(PLAIN, RenderMode, VO_RenderMode)
VO_ROUTINE(PLAIN, FeedbackBuffer, VO_FeedbackBuffer)
VO_ROUTINE(PLAIN, SelectBuffer, VO_SelectBuffer)
VO_ROUTINE(PLAIN, PassThrough, VO_PassThrough)
VO_ROUTINE(PLAIN, InitNames, VO_InitNames)
VO_ROUTINE(PLAIN, LoadName, VO_LoadName)
VO_ROUTINE(PLAIN, PushName, VO_PushName)
VO_ROUTINE(PLAIN, PopName, VO_PopName)

// Current vertex attributes; the index routines are the cores under their wrappers.
VO_ROUTINE(FAST, Normal3f, VO_FastNormal3f)
VO_ROUTINE(FAST, Normal3fv, VO_FastNormal3fv)
VO_ROUTINE(FAST, Normal3d, VO_FastNormal3d)
VO_ROUTINE(FAST, Normal3dv, VO_FastNormal3dv)
VO_ROUTINE(FAST, Normal3i, VO_FastNormal3i)
VO_ROUTINE(FAST, Normal3iv, VO_FastNormal3iv)
VO_ROUTINE(FAST, Normal3s, VO_FastNormal3s)
VO_ROUTINE(FAST, Normal3sv, VO_FastNormal3sv)
VO_ROUTINE(FAST, Normal3b, VO_FastNormal3b)
VO_ROUTINE(FAST, Normal3bv, VO_FastNormal3bv)
VO_ROUTINE(FAST, Color3f, VO_FastColor3f)
VO_ROUTINE(FAST, Color3fv, VO_FastColor3fv)
VO_ROUTINE(FAST, Color3d, VO_FastColor3d)
VO_ROUTINE(FAST, Color3dv, VO_FastColor3dv)
VO_ROUTINE(FAST, Color3i, VO_FastColor3i)
VO_ROUTINE(FAST, Color3iv, VO_FastColor3iv)
VO_ROUTINE(FAST, Color3s, VO_FastColor3s)
VO_ROUTINE(FAST, Color3sv, VO_FastColor3sv)
VO_ROUTINE(FAST, Color3b, VO_FastColor3b)
VO_ROUTINE(FAST, Color3bv, VO_FastColor3bv)
VO_ROUTINE(FAST, Color3ub, VO_FastColor3ub)
VO_ROUTINE(FAST, Color3ubv, VO_FastColor3ubv)
VO_ROUTINE(FAST, Color3ui, VO_FastColor3ui)
VO_ROUTINE(FAST, Color3uiv, VO_FastColor3uiv)
VO_ROUTINE(FAST, Color3us, VO_FastColor3us)
VO_ROUTINE(FAST, Color3usv, VO_FastColor3usv)
VO_ROUTINE(FAST, Color4f, VO_FastColor4f)
VO_ROUTINE(FAST, Color4fv, VO_FastColor4fv)
VO_ROUTINE(FAST, Color4d, VO_FastColor4d)
VO_ROUTINE(FAST, Color4dv, VO_FastColor4dv)
VO_ROUTINE(FAST, Color4i, VO_FastColor4i)
VO_ROUTINE(FAST, Color4iv, VO_FastColor4iv)
VO_ROUTINE(FAST, Color4s, VO_FastColor4s)
VO_ROUTINE(FAST, Color4sv, VO_FastColor4sv)
VO_ROUTINE(FAST, Color4b, VO_FastColor4b)
VO_ROUTINE(FAST, Color4bv, VO_FastColor4bv)
VO_ROUTINE(FAST, Color4ub, VO_FastColor4ub)
VO_ROUTINE(FAST, Color4ubv, VO_FastColor4ubv)
VO_ROUTINE(FAST, Color4ui, VO_FastColor4ui)
VO_ROUTINE(FAST, Color4uiv, VO_FastColor4uiv)
VO_ROUTINE(FAST, Color4us, VO_FastColor4us)
VO_ROUTINE(FAST, Color4usv, VO_FastColor4usv)
VO_ROUTINE(FAST, TexCoord1f, VO_FastTexCoord1f)
VO_ROUTINE(FAST, TexCoord1fv, VO_FastTexCoord1fv)
VO_ROUTINE(FAST, TexCoord1d, VO_FastTexCoord1d)
VO_ROUTINE(FAST, TexCoord1dv, VO_FastTexCoord1dv)
VO_ROUTINE(FAST, TexCoord1i, VO_FastTexCoord1i)
VO_ROUTINE(FAST, TexCoord1iv, VO_FastTexCoord1iv)
VO_ROUTINE(FAST, TexCoord1s, VO_FastTexCoord1s)
VO_ROUTINE(FAST, TexCoord1sv, VO_FastTexCoord1sv)
VO_ROUTINE(FAST, TexCoord2f, VO_FastTexCoord2f)
VO_ROUTINE(FAST, TexCoord2fv, VO_FastTexCoord2fv)
VO_ROUTINE(FAST, TexCoord2d, VO_FastTexCoord2d)
VO_ROUTINE(FAST, TexCoord2dv, VO_FastTexCoord2dv)
VO_ROUTINE(FAST, TexCoord2i, VO_FastTexCoord2i)
VO_ROUTINE(FAST, TexCoord2iv, VO_FastTexCoord2iv)
VO_ROUTINE(FAST, TexCoord2s, VO_FastTexCoord2s)
VO_ROUTINE(FAST, TexCoord2sv, VO_FastTexCoord2sv)
VO_ROUTINE(FAST, TexCoord3f, VO_FastTexCoord3f)
VO_ROUTINE(FAST, TexCoord3fv, VO_FastTexCoord3fv)
VO_ROUTINE(FAST, TexCoord3d, VO_FastTexCoord3d)
VO_ROUTINE(FAST, TexCoord3dv, VO_FastTexCoord3dv)
VO_ROUTINE(FAST, TexCoord3i, VO_FastTexCoord3i)
VO_ROUTINE(FAST, TexCoord3iv, VO_FastTexCoord3iv)
VO_ROUTINE(FAST, TexCoord3s, VO_FastTexCoord3s)
VO_ROUTINE(FAST, TexCoord3sv, VO_FastTexCoord3sv)
VO_ROUTINE(FAST, TexCoord4f, VO_FastTexCoord4f)
VO_ROUTINE(FAST, TexCoord4fv, VO_FastTexCoord4fv)
VO_ROUTINE(FAST, TexCoord4d, VO_FastTexCoord4d)
VO_ROUTINE(FAST, TexCoord4dv, VO_FastTexCoord4dv)
VO_ROUTINE(FAST, TexCoord4i, VO_FastTexCoord4i)
VO_ROUTINE(FAST, TexCoord4iv, VO_FastTexCoord4iv)
VO_ROUTINE(FAST, TexCoord4s, VO_FastTexCoord4s)
VO_ROUTINE(FAST, TexCoord4sv, VO_FastTexCoord4sv)
VO_ROUTINE(PLAIN, Indexf, VO_Indexf)
VO_ROUTINE(PLAIN, Indexfv, VO_Indexfv)
VO_ROUTINE(PLAIN, Indexd, VO_Indexd)
VO_ROUTINE(PLAIN, Indexdv, VO_Indexdv)
VO_ROUTINE(PLAIN, Indexi, VO_Indexi)
VO_ROUTINE(PLAIN, Indexiv, VO_Indexiv)
VO_ROUTINE(PLAIN, Indexs, VO_Indexs)
VO_ROUTINE(PLAIN, Indexsv, VO_Indexsv)
VO_ROUTINE(PLAIN, EdgeFlag, VO_EdgeFlag)
VO_ROUTINE(PLAIN, EdgeFlagv, VO_EdgeFlagv)

// Hardware-path state setters, and the state commands that have no generic twin.
VO_ROUTINE(HW, DepthFunc, VO_HwDepthFunc)
VO_ROUTINE(HW, AlphaFunc, VO_HwAlphaFunc)
VO_ROUTINE(HW, BlendFunc, VO_HwBlendFunc)
VO_ROUTINE(HW, LogicOp, VO_HwLogicOp)
VO_ROUTINE(HW, StencilFunc, VO_HwStencilFunc)
VO_ROUTINE(HW, StencilMask, VO_HwStencilMask)
VO_ROUTINE(HW, StencilOp, VO_HwStencilOp)
VO_ROUTINE(HW, PolygonStipple, VO_HwPolygonStipple)
VO_ROUTINE(HW, ClearColor, VO_HwClearColor)
VO_ROUTINE(HW, ClearStencil, VO_HwClearStencil)
VO_ROUTINE(HW, DrawBuffer, VO_HwDrawBuffer)
VO_ROUTINE(HW, DepthRange, VO_HwDepthRange)
VO_ROUTINE(HW, Viewport, VO_HwViewport)
VO_ROUTINE(HW, Scissor, VO_HwScissor)
VO_ROUTINE(HW, PolygonMode, VO_HwPolygonMode)
VO_ROUTINE(HW, PointSize, VO_HwPointSize)
VO_ROUTINE(HW, LineWidth, VO_HwLineWidth)
VO_ROUTINE(HW, LineStipple, VO_HwLineStipple)
VO_ROUTINE(HW, FrontFace, VO_HwFrontFace)
VO_ROUTINE(HW, CullFace, VO_HwCullFace)
VO_ROUTINE(HW, ShadeModel, VO_HwShadeModel)
VO_ROUTINE(HW, MatrixMode, VO_HwMatrixMode)
VO_ROUTINE(HW, Fogf, VO_HwFogf)
VO_ROUTINE(HW, Fogi, VO_HwFogi)
VO_ROUTINE(HW, Fogfv, VO_HwFogfv)
VO_ROUTINE(HW, Fogiv, VO_HwFogiv)
VO_ROUTINE(HW, Indexd, VO_HwIndexd)
VO_ROUTINE(HW, Indexdv, VO_HwIndexdv)
VO_ROUTINE(HW, Indexf, VO_HwIndexf)
VO_ROUTINE(HW, Indexfv, VO_HwIndexfv)
VO_ROUTINE(HW, Indexi, VO_HwIndexi)
VO_ROUTINE(HW, Indexiv, VO_HwIndexiv)
VO_ROUTINE(HW, Indexs, VO_HwIndexs)
VO_ROUTINE(HW, Indexsv, VO_HwIndexsv)
VO_ROUTINE(HW, Lightf, VO_HwLightf)
VO_ROUTINE(HW, Lighti, VO_HwLighti)
VO_ROUTINE(HW, Lightfv, VO_HwLightfv)
VO_ROUTINE(HW, Lightiv, VO_HwLightiv)
VO_ROUTINE(HW, LightModelf, VO_HwLightModelf)
VO_ROUTINE(HW, LightModeli, VO_HwLightModeli)
VO_ROUTINE(HW, LightModelfv, VO_HwLightModelfv)
VO_ROUTINE(HW, LightModeliv, VO_HwLightModeliv)
VO_ROUTINE(HW, Materialf, VO_HwMaterialf)
VO_ROUTINE(HW, Materiali, VO_HwMateriali)
VO_ROUTINE(HW, Materialfv, VO_HwMaterialfv)
VO_ROUTINE(HW, Materialiv, VO_HwMaterialiv)
VO_ROUTINE(HW, TexEnvf, VO_HwTexEnvf)
VO_ROUTINE(HW, TexEnvi, VO_HwTexEnvi)
VO_ROUTINE(HW, TexEnvfv, VO_HwTexEnvfv)
VO_ROUTINE(HW, TexEnviv, VO_HwTexEnviv)
VO_ROUTINE(HW, TexParameterf, VO_HwTexParameterf)
VO_ROUTINE(HW, TexParameteri, VO_HwTexParameteri)
VO_ROUTINE(HW, TexParameterfv, VO_HwTexParameterfv)
VO_ROUTINE(HW, TexParameteriv, VO_HwTexParameteriv)
VO_ROUTINE(HW, TexGenf, VO_HwTexGenf)
VO_ROUTINE(HW, TexGend, VO_HwTexGend)
VO_ROUTINE(HW, TexGeni, VO_HwTexGeni)
VO_ROUTINE(HW, TexGenfv, VO_HwTexGenfv)
VO_ROUTINE(HW, TexGendv, VO_HwTexGendv)
VO_ROUTINE(HW, TexGeniv, VO_HwTexGeniv)
VO_ROUTINE(PLAIN, ClearDepth, VO_ClearDepth)
VO_ROUTINE(PLAIN, ClearIndex, VO_ClearIndex)
VO_ROUTINE(PLAIN, ClearAccum, VO_ClearAccum)
VO_ROUTINE(PLAIN, Accum, VO_Accum)
VO_ROUTINE(PLAIN, ColorMask, VO_ColorMask)
VO_ROUTINE(PLAIN, IndexMask, VO_IndexMask)
VO_ROUTINE(PLAIN, DepthMask, VO_DepthMask)
VO_ROUTINE(PLAIN, ReadBuffer, VO_ReadBuffer)

// User clip planes.
VO_ROUTINE(PLAIN, ClipPlane, VO_ClipPlane)

// Raster position.
VO_ROUTINE(PLAIN, RasterPos2d, VO_RasterPos2d)
VO_ROUTINE(PLAIN, RasterPos2dv, VO_RasterPos2dv)
VO_ROUTINE(PLAIN, RasterPos2f, VO_RasterPos2f)
VO_ROUTINE(PLAIN, RasterPos2fv, VO_RasterPos2fv)
VO_ROUTINE(PLAIN, RasterPos2i, VO_RasterPos2i)
VO_ROUTINE(PLAIN, RasterPos2iv, VO_RasterPos2iv)
VO_ROUTINE(PLAIN, RasterPos2s, VO_RasterPos2s)
VO_ROUTINE(PLAIN, RasterPos2sv, VO_RasterPos2sv)
VO_ROUTINE(PLAIN, RasterPos3d, VO_RasterPos3d)
VO_ROUTINE(PLAIN, RasterPos3dv, VO_RasterPos3dv)
VO_ROUTINE(PLAIN, RasterPos3f, VO_RasterPos3f)
VO_ROUTINE(PLAIN, RasterPos3fv, VO_RasterPos3fv)
VO_ROUTINE(PLAIN, RasterPos3i, VO_RasterPos3i)
VO_ROUTINE(PLAIN, RasterPos3iv, VO_RasterPos3iv)
VO_ROUTINE(PLAIN, RasterPos3s, VO_RasterPos3s)
VO_ROUTINE(PLAIN, RasterPos3sv, VO_RasterPos3sv)
VO_ROUTINE(PLAIN, RasterPos4d, VO_RasterPos4d)
VO_ROUTINE(PLAIN, RasterPos4dv, VO_RasterPos4dv)
VO_ROUTINE(PLAIN, RasterPos4f, VO_RasterPos4f)
VO_ROUTINE(PLAIN, RasterPos4fv, VO_RasterPos4fv)
VO_ROUTINE(PLAIN, RasterPos4i, VO_RasterPos4i)
VO_ROUTINE(PLAIN, RasterPos4iv, VO_RasterPos4iv)
VO_ROUTINE(PLAIN, RasterPos4s, VO_RasterPos4s)
VO_ROUTINE(PLAIN, RasterPos4sv, VO_RasterPos4sv)

// Colour material.
VO_ROUTINE(PLAIN, ColorMaterial, VO_ColorMaterial)

// Display lists: the list commands, and the compile routines of the vertex, attribute,
// Begin/End and list-call commands.
VO_ROUTINE(PLAIN, NewList, VO_NewList)
VO_ROUTINE(PLAIN, EndList, VO_EndList)
VO_ROUTINE(PLAIN, GenLists, VO_GenLists)
VO_ROUTINE(PLAIN, DeleteLists, VO_DeleteLists)
VO_ROUTINE(PLAIN, IsList, VO_IsList)
VO_ROUTINE(PLAIN, ListBase, VO_ListBase)
VO_ROUTINE(PLAIN, CallList, VO_CallList)
VO_ROUTINE(PLAIN, CallLists, VO_CallLists)
VO_ROUTINE(COMPILE, Color3d, VO_CompileColor3d)
VO_ROUTINE(COMPILE, Color3dv, VO_CompileColor3dv)
VO_ROUTINE(COMPILE, Color3f, VO_CompileColor3f)
VO_ROUTINE(COMPILE, Color3fv, VO_CompileColor3fv)
VO_ROUTINE(COMPILE, Color3i, VO_CompileColor3i)
VO_ROUTINE(COMPILE, Color3iv, VO_CompileColor3iv)
VO_ROUTINE(COMPILE, Color3s, VO_CompileColor3s)
VO_ROUTINE(COMPILE, Color3sv, VO_CompileColor3sv)
VO_ROUTINE(COMPILE, Color3b, VO_CompileColor3b)
VO_ROUTINE(COMPILE, Color3bv, VO_CompileColor3bv)
VO_ROUTINE(COMPILE, Color3ub, VO_CompileColor3ub)
VO_ROUTINE(COMPILE, Color3ubv, VO_CompileColor3ubv)
VO_ROUTINE(COMPILE, Color3ui, VO_CompileColor3ui)
VO_ROUTINE(COMPILE, Color3uiv, VO_CompileColor3uiv)
VO_ROUTINE(COMPILE, Color3us, VO_CompileColor3us)
VO_ROUTINE(COMPILE, Color3usv, VO_CompileColor3usv)
VO_ROUTINE(COMPILE, Color4d, VO_CompileColor4d)
VO_ROUTINE(COMPILE, Color4dv, VO_CompileColor4dv)
VO_ROUTINE(COMPILE, Color4f, VO_CompileColor4f)
VO_ROUTINE(COMPILE, Color4fv, VO_CompileColor4fv)
VO_ROUTINE(COMPILE, Color4i, VO_CompileColor4i)
VO_ROUTINE(COMPILE, Color4iv, VO_CompileColor4iv)
VO_ROUTINE(COMPILE, Color4s, VO_CompileColor4s)
VO_ROUTINE(COMPILE, Color4sv, VO_CompileColor4sv)
VO_ROUTINE(COMPILE, Color4b, VO_CompileColor4b)
VO_ROUTINE(COMPILE, Color4bv, VO_CompileColor4bv)
VO_ROUTINE(COMPILE, Color4ub, VO_CompileColor4ub)
VO_ROUTINE(COMPILE, Color4ubv, VO_CompileColor4ubv)
VO_ROUTINE(COMPILE, Color4ui, VO_CompileColor4ui)
VO_ROUTINE(COMPILE, Color4uiv, VO_CompileColor4uiv)
VO_ROUTINE(COMPILE, Color4us, VO_CompileColor4us)
VO_ROUTINE(COMPILE, Color4usv, VO_CompileColor4usv)
VO_ROUTINE(COMPILE, Normal3d, VO_CompileNormal3d)
VO_ROUTINE(COMPILE, Normal3dv, VO_CompileNormal3dv)
VO_ROUTINE(COMPILE, Normal3f, VO_CompileNormal3f)
VO_ROUTINE(COMPILE, Normal3fv, VO_CompileNormal3fv)
VO_ROUTINE(COMPILE, Normal3i, VO_CompileNormal3i)
VO_ROUTINE(COMPILE, Normal3iv, VO_CompileNormal3iv)
VO_ROUTINE(COMPILE, Normal3s, VO_CompileNormal3s)
VO_ROUTINE(COMPILE, Normal3sv, VO_CompileNormal3sv)
VO_ROUTINE(COMPILE, Normal3b, VO_CompileNormal3b)
VO_ROUTINE(COMPILE, Normal3bv, VO_CompileNormal3bv)
VO_ROUTINE(COMPILE, TexCoord1d, VO_CompileTexCoord1d)
VO_ROUTINE(COMPILE, TexCoord1dv, VO_CompileTexCoord1dv)
VO_ROUTINE(COMPILE, TexCoord1f, VO_CompileTexCoord1f)
VO_ROUTINE(COMPILE, TexCoord1fv, VO_CompileTexCoord1fv)
VO_ROUTINE(COMPILE, TexCoord1i, VO_CompileTexCoord1i)
VO_ROUTINE(COMPILE, TexCoord1iv, VO_CompileTexCoord1iv)
VO_ROUTINE(COMPILE, TexCoord1s, VO_CompileTexCoord1s)
VO_ROUTINE(COMPILE, TexCoord1sv, VO_CompileTexCoord1sv)
VO_ROUTINE(COMPILE, TexCoord2d, VO_CompileTexCoord2d)
VO_ROUTINE(COMPILE, TexCoord2dv, VO_CompileTexCoord2dv)
VO_ROUTINE(COMPILE, TexCoord2f, VO_CompileTexCoord2f)
VO_ROUTINE(COMPILE, TexCoord2fv, VO_CompileTexCoord2fv)
VO_ROUTINE(COMPILE, TexCoord2i, VO_CompileTexCoord2i)
VO_ROUTINE(COMPILE, TexCoord2iv, VO_CompileTexCoord2iv)
VO_ROUTINE(COMPILE, TexCoord2s, VO_CompileTexCoord2s)
VO_ROUTINE(COMPILE, TexCoord2sv, VO_CompileTexCoord2sv)
VO_ROUTINE(COMPILE, TexCoord3d, VO_CompileTexCoord3d)
VO_ROUTINE(COMPILE, TexCoord3dv, VO_CompileTexCoord3dv)
VO_ROUTINE(COMPILE, TexCoord3f, VO_CompileTexCoord3f)
VO_ROUTINE(COMPILE, TexCoord3fv, VO_CompileTexCoord3fv)
VO_ROUTINE(COMPILE, TexCoord3i, VO_CompileTexCoord3i)
VO_ROUTINE(COMPILE, TexCoord3iv, VO_CompileTexCoord3iv)
VO_ROUTINE(COMPILE, TexCoord3s, VO_CompileTexCoord3s)
VO_ROUTINE(COMPILE, TexCoord3sv, VO_CompileTexCoord3sv)
VO_ROUTINE(COMPILE, TexCoord4d, VO_CompileTexCoord4d)
VO_ROUTINE(COMPILE, TexCoord4dv, VO_CompileTexCoord4dv)
VO_ROUTINE(COMPILE, TexCoord4f, VO_CompileTexCoord4f)
VO_ROUTINE(COMPILE, TexCoord4fv, VO_CompileTexCoord4fv)
VO_ROUTINE(COMPILE, TexCoord4i, VO_CompileTexCoord4i)
VO_ROUTINE(COMPILE, TexCoord4iv, VO_CompileTexCoord4iv)
VO_ROUTINE(COMPILE, TexCoord4s, VO_CompileTexCoord4s)
VO_ROUTINE(COMPILE, TexCoord4sv, VO_CompileTexCoord4sv)
VO_ROUTINE(COMPILE, Vertex2d, VO_CompileVertex2d)
VO_ROUTINE(COMPILE, Vertex2dv, VO_CompileVertex2dv)
VO_ROUTINE(COMPILE, Vertex2f, VO_CompileVertex2f)
VO_ROUTINE(COMPILE, Vertex2fv, VO_CompileVertex2fv)
VO_ROUTINE(COMPILE, Vertex2i, VO_CompileVertex2i)
VO_ROUTINE(COMPILE, Vertex2iv, VO_CompileVertex2iv)
VO_ROUTINE(COMPILE, Vertex2s, VO_CompileVertex2s)
VO_ROUTINE(COMPILE, Vertex2sv, VO_CompileVertex2sv)
VO_ROUTINE(COMPILE, Vertex3d, VO_CompileVertex3d)
VO_ROUTINE(COMPILE, Vertex3dv, VO_CompileVertex3dv)
VO_ROUTINE(COMPILE, Vertex3f, VO_CompileVertex3f)
VO_ROUTINE(COMPILE, Vertex3fv, VO_CompileVertex3fv)
VO_ROUTINE(COMPILE, Vertex3i, VO_CompileVertex3i)
VO_ROUTINE(COMPILE, Vertex3iv, VO_CompileVertex3iv)
VO_ROUTINE(COMPILE, Vertex3s, VO_CompileVertex3s)
VO_ROUTINE(COMPILE, Vertex3sv, VO_CompileVertex3sv)
VO_ROUTINE(COMPILE, Vertex4d, VO_CompileVertex4d)
VO_ROUTINE(COMPILE, Vertex4dv, VO_CompileVertex4dv)
VO_ROUTINE(COMPILE, Vertex4f, VO_CompileVertex4f)
VO_ROUTINE(COMPILE, Vertex4fv, VO_CompileVertex4fv)
VO_ROUTINE(COMPILE, Vertex4i, VO_CompileVertex4i)
VO_ROUTINE(COMPILE, Vertex4iv, VO_CompileVertex4iv)
VO_ROUTINE(COMPILE, Vertex4s, VO_CompileVertex4s)
VO_ROUTINE(COMPILE, Vertex4sv, VO_CompileVertex4sv)
VO_ROUTINE(COMPILE, RasterPos2d, VO_CompileRasterPos2d)
VO_ROUTINE(COMPILE, RasterPos2dv, VO_CompileRasterPos2dv)
VO_ROUTINE(COMPILE, RasterPos2f, VO_CompileRasterPos2f)
VO_ROUTINE(COMPILE, RasterPos2fv, VO_CompileRasterPos2fv)
VO_ROUTINE(COMPILE, RasterPos2i, VO_CompileRasterPos2i)
VO_ROUTINE(COMPILE, RasterPos2iv, VO_CompileRasterPos2iv)
VO_ROUTINE(COMPILE, RasterPos2s, VO_CompileRasterPos2s)
VO_ROUTINE(COMPILE, RasterPos2sv, VO_CompileRasterPos2sv)
VO_ROUTINE(COMPILE, RasterPos3d, VO_CompileRasterPos3d)
VO_ROUTINE(COMPILE, RasterPos3dv, VO_CompileRasterPos3dv)
VO_ROUTINE(COMPILE, RasterPos3f, VO_CompileRasterPos3f)
VO_ROUTINE(COMPILE, RasterPos3fv, VO_CompileRasterPos3fv)
VO_ROUTINE(COMPILE, RasterPos3i, VO_CompileRasterPos3i)
VO_ROUTINE(COMPILE, RasterPos3iv, VO_CompileRasterPos3iv)
VO_ROUTINE(COMPILE, RasterPos3s, VO_CompileRasterPos3s)
VO_ROUTINE(COMPILE, RasterPos3sv, VO_CompileRasterPos3sv)
VO_ROUTINE(COMPILE, RasterPos4d, VO_CompileRasterPos4d)
VO_ROUTINE(COMPILE, RasterPos4dv, VO_CompileRasterPos4dv)
VO_ROUTINE(COMPILE, RasterPos4f, VO_CompileRasterPos4f)
VO_ROUTINE(COMPILE, RasterPos4fv, VO_CompileRasterPos4fv)
VO_ROUTINE(COMPILE, RasterPos4i, VO_CompileRasterPos4i)
VO_ROUTINE(COMPILE, RasterPos4iv, VO_CompileRasterPos4iv)
VO_ROUTINE(COMPILE, RasterPos4s, VO_CompileRasterPos4s)
VO_ROUTINE(COMPILE, RasterPos4sv, VO_CompileRasterPos4sv)
VO_ROUTINE(COMPILE, Indexd, VO_CompileIndexd)
VO_ROUTINE(COMPILE, Indexdv, VO_CompileIndexdv)
VO_ROUTINE(COMPILE, Indexf, VO_CompileIndexf)
VO_ROUTINE(COMPILE, Indexfv, VO_CompileIndexfv)
VO_ROUTINE(COMPILE, Indexi, VO_CompileIndexi)
VO_ROUTINE(COMPILE, Indexiv, VO_CompileIndexiv)
VO_ROUTINE(COMPILE, Indexs, VO_CompileIndexs)
VO_ROUTINE(COMPILE, Indexsv, VO_CompileIndexsv)
VO_ROUTINE(COMPILE, Rectd, VO_CompileRectd)
VO_ROUTINE(COMPILE, Rectdv, VO_CompileRectdv)
VO_ROUTINE(COMPILE, Rectf, VO_CompileRectf)
VO_ROUTINE(COMPILE, Rectfv, VO_CompileRectfv)
VO_ROUTINE(COMPILE, Recti, VO_CompileRecti)
VO_ROUTINE(COMPILE, Rectiv, VO_CompileRectiv)
VO_ROUTINE(COMPILE, Rects, VO_CompileRects)
VO_ROUTINE(COMPILE, Rectsv, VO_CompileRectsv)
VO_ROUTINE(COMPILE, EdgeFlag, VO_CompileEdgeFlag)
VO_ROUTINE(COMPILE, EdgeFlagv, VO_CompileEdgeFlagv)
VO_ROUTINE(COMPILE, Begin, VO_CompileBegin)
VO_ROUTINE(COMPILE, End, VO_CompileEnd)
VO_ROUTINE(COMPILE, CallList, VO_CompileCallList)
VO_ROUTINE(COMPILE, CallLists, VO_CompileCallLists)
VO_ROUTINE(COMPILE, ListBase, VO_CompileListBase)
// The state commands stored in GL order: one routine a row of kind STATE of the opcode table.
#define VO_REAL_COMPILE_STATE(opcode, name, command, bytes, kind) \
  VO_LIST_IF_STATE_##kind(VO_ROUTINE(COMPILE, command, VO_Compile##command))
VO_LIST_COMMAND_OPCODES(VO_REAL_COMPILE_STATE)
#undef VO_REAL_COMPILE_STATE
VO_ROUTINE(COMPILE, ClipPlane, VO_CompileClipPlane)
VO_ROUTINE(COMPILE, TexGend, VO_CompileTexGend)
VO_ROUTINE(COMPILE, ColorMask, VO_CompileColorMask)
VO_ROUTINE(COMPILE, MapGrid1d, VO_CompileMapGrid1d)
VO_ROUTINE(COMPILE, MapGrid2d, VO_CompileMapGrid2d)
VO_ROUTINE(COMPILE, PrioritizeTextures, VO_CompilePrioritizeTextures)
VO_ROUTINE(COMPILE, EvalCoord1d, VO_CompileEvalCoord1d)
VO_ROUTINE(COMPILE, EvalCoord1f, VO_CompileEvalCoord1f)
VO_ROUTINE(COMPILE, EvalCoord2d, VO_CompileEvalCoord2d)
VO_ROUTINE(COMPILE, EvalCoord2f, VO_CompileEvalCoord2f)
// Commands whose client data a list captures.
VO_ROUTINE(COMPILE, Bitmap, VO_CompileBitmap)
VO_ROUTINE(COMPILE, PolygonStipple, VO_CompilePolygonStipple)
VO_ROUTINE(COMPILE, Map1f, VO_CompileMap1f)
VO_ROUTINE(COMPILE, Map1d, VO_CompileMap1d)
VO_ROUTINE(COMPILE, Map2f, VO_CompileMap2f)
VO_ROUTINE(COMPILE, Map2d, VO_CompileMap2d)
VO_ROUTINE(COMPILE, TexImage1D, VO_CompileTexImage1D)
VO_ROUTINE(COMPILE, TexImage2D, VO_CompileTexImage2D)
VO_ROUTINE(COMPILE, TexSubImage1D, VO_CompileTexSubImage1D)
VO_ROUTINE(COMPILE, TexSubImage2D, VO_CompileTexSubImage2D)
VO_ROUTINE(COMPILE, ArrayElement, VO_CompileArrayElement)
VO_ROUTINE(COMPILE, DrawArrays, VO_CompileDrawArrays)
VO_ROUTINE(COMPILE, DrawElements, VO_CompileDrawElements)
// The attribute stack.
VO_ROUTINE(PLAIN, PushAttrib, VO_PushAttrib)
VO_ROUTINE(PLAIN, PopAttrib, VO_PopAttrib)
// Vertex arrays.
VO_ROUTINE(PLAIN, VertexPointer, VO_VertexPointer)
VO_ROUTINE(PLAIN, NormalPointer, VO_NormalPointer)
VO_ROUTINE(PLAIN, ColorPointer, VO_ColorPointer)
VO_ROUTINE(PLAIN, IndexPointer, VO_IndexPointer)
VO_ROUTINE(PLAIN, TexCoordPointer, VO_TexCoordPointer)
VO_ROUTINE(PLAIN, EdgeFlagPointer, VO_EdgeFlagPointer)
VO_ROUTINE(PLAIN, EnableClientState, VO_EnableClientState)
VO_ROUTINE(PLAIN, DisableClientState, VO_DisableClientState)
VO_ROUTINE(PLAIN, InterleavedArrays, VO_InterleavedArrays)
VO_ROUTINE(PLAIN, ArrayElement, VO_ArrayElement)
VO_ROUTINE(PLAIN, DrawArrays, VO_DrawArrays)
VO_ROUTINE(PLAIN, DrawElements, VO_DrawElements)

// Evaluators and their query.
VO_ROUTINE(PLAIN, Map1f, VO_Map1f)
VO_ROUTINE(PLAIN, Map1d, VO_Map1d)
VO_ROUTINE(PLAIN, Map2f, VO_Map2f)
VO_ROUTINE(PLAIN, Map2d, VO_Map2d)
VO_ROUTINE(PLAIN, MapGrid1f, VO_MapGrid1f)
VO_ROUTINE(PLAIN, MapGrid1d, VO_MapGrid1d)
VO_ROUTINE(PLAIN, MapGrid2f, VO_MapGrid2f)
VO_ROUTINE(PLAIN, MapGrid2d, VO_MapGrid2d)
VO_ROUTINE(PLAIN, EvalCoord1f, VO_EvalCoord1f)
VO_ROUTINE(PLAIN, EvalCoord1d, VO_EvalCoord1d)
VO_ROUTINE(PLAIN, EvalCoord1fv, VO_EvalCoord1fv)
VO_ROUTINE(PLAIN, EvalCoord1dv, VO_EvalCoord1dv)
VO_ROUTINE(PLAIN, EvalCoord2f, VO_EvalCoord2f)
VO_ROUTINE(PLAIN, EvalCoord2d, VO_EvalCoord2d)
VO_ROUTINE(PLAIN, EvalCoord2fv, VO_EvalCoord2fv)
VO_ROUTINE(PLAIN, EvalCoord2dv, VO_EvalCoord2dv)
VO_ROUTINE(PLAIN, EvalPoint1, VO_EvalPoint1)
VO_ROUTINE(PLAIN, EvalPoint2, VO_EvalPoint2)
VO_ROUTINE(PLAIN, EvalMesh1, VO_EvalMesh1)
VO_ROUTINE(PLAIN, EvalMesh2, VO_EvalMesh2)
VO_ROUTINE(PLAIN, GetMapfv, VO_GetMapfv)
VO_ROUTINE(PLAIN, GetMapdv, VO_GetMapdv)
VO_ROUTINE(PLAIN, GetMapiv, VO_GetMapiv)
// Pixel storage, transfer and maps; reading pixels.
VO_ROUTINE(PLAIN, PixelStorei, VO_PixelStorei)
VO_ROUTINE(PLAIN, PixelStoref, VO_PixelStoref)
VO_ROUTINE(HW, PixelStorei, VO_HwPixelStorei)
VO_ROUTINE(HW, PixelStoref, VO_HwPixelStoref)
VO_ROUTINE(PLAIN, PixelTransferi, VO_PixelTransferi)
VO_ROUTINE(PLAIN, PixelTransferf, VO_PixelTransferf)
VO_ROUTINE(PLAIN, PixelMapfv, VO_PixelMapfv)
VO_ROUTINE(PLAIN, PixelMapuiv, VO_PixelMapuiv)
VO_ROUTINE(PLAIN, PixelMapusv, VO_PixelMapusv)
VO_ROUTINE(PLAIN, PixelZoom, VO_PixelZoom)
VO_ROUTINE(PLAIN, ReadPixels, VO_ReadPixels)
VO_ROUTINE(PLAIN, Bitmap, VO_Bitmap)
VO_ROUTINE(PLAIN, DrawPixels, VO_DrawPixels)
VO_ROUTINE(COMPILE, DrawPixels, VO_CompileDrawPixels)
VO_ROUTINE(PLAIN, CopyPixels, VO_CopyPixels)
VO_ROUTINE(PLAIN, GetPixelMapfv, VO_GetPixelMapfv)
VO_ROUTINE(PLAIN, GetPixelMapuiv, VO_GetPixelMapuiv)
VO_ROUTINE(PLAIN, GetPixelMapusv, VO_GetPixelMapusv)
VO_ROUTINE(PLAIN, GetPolygonStipple, VO_GetPolygonStipple)

// Texture objects.
VO_ROUTINE(PLAIN, GenTextures, VO_GenTextures)
VO_ROUTINE(PLAIN, DeleteTextures, VO_DeleteTextures)
VO_ROUTINE(PLAIN, IsTexture, VO_IsTexture)
VO_ROUTINE(PLAIN, BindTexture, VO_BindTexture)
VO_ROUTINE(PLAIN, PrioritizeTextures, VO_PrioritizeTextures)
VO_ROUTINE(PLAIN, AreTexturesResident, VO_AreTexturesResident)

// Texture queries.
VO_ROUTINE(PLAIN, GetTexEnvfv, VO_GetTexEnvfv)
VO_ROUTINE(PLAIN, GetTexEnviv, VO_GetTexEnviv)
VO_ROUTINE(PLAIN, GetTexParameterfv, VO_GetTexParameterfv)
VO_ROUTINE(PLAIN, GetTexParameteriv, VO_GetTexParameteriv)
VO_ROUTINE(PLAIN, GetTexLevelParameterfv, VO_GetTexLevelParameterfv)
VO_ROUTINE(PLAIN, GetTexLevelParameteriv, VO_GetTexLevelParameteriv)
VO_ROUTINE(PLAIN, GetTexImage, VO_GetTexImage)

// Texture images.
VO_ROUTINE(PLAIN, TexImage1D, VO_TexImage1D)
VO_ROUTINE(PLAIN, TexImage2D, VO_TexImage2D)
VO_ROUTINE(PLAIN, TexSubImage1D, VO_TexSubImage1D)
VO_ROUTINE(PLAIN, TexSubImage2D, VO_TexSubImage2D)
VO_ROUTINE(PLAIN, CopyTexImage1D, VO_CopyTexImage1D)
VO_ROUTINE(PLAIN, CopyTexImage2D, VO_CopyTexImage2D)
VO_ROUTINE(PLAIN, CopyTexSubImage1D, VO_CopyTexSubImage1D)
VO_ROUTINE(PLAIN, CopyTexSubImage2D, VO_CopyTexSubImage2D)

#undef VO_ROUTINE
