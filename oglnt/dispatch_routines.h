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

#include "command_buffer.h"
#include "dispatch_builders.h"
#include "geometry/begin_end.h"
#include "geometry/rect.h"
#include "geometry/vertex_entry.h"
#include "matrix_commands.h"
#include "query_error.h"
#include "query_string.h"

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

#undef VO_REAL_ROUTINE
