/*
 * Turns two opposite corners, given in one of four numeric types, into a single GL_QUADS primitive
 * that is sent as begin, four vertices and end through the current context's execution table.
 */
#include "geometry/rect.h"

#include "context.h"
#include "current_context.h"
#include "dispatch_table.h"
#include "memory.h"
#include "state_block.h"

void VO_DrawRect(GLfloat x1, GLfloat y1, GLfloat x2, GLfloat y2) {
  if ((vo_liveState.stateFlags & VO_SF_IN_BEGIN) != 0) {
    VO_RecordFirstError(GL_INVALID_OPERATION);
    return;
  }
  const VO_DispatchTable* table = vo_currentContext->execDispatch;
  // The outline runs along x first, so x1 < x2 with y1 < y2 gives counter-clockwise order in
  // object space; swapping just one of the two pairs reverses the winding.
  const GLfloat corners[4][2] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
  VO_SlotRoutine<VO_SLOT_Begin>(table)(GL_QUADS);
  for (const GLfloat* corner : corners) VO_SlotRoutine<VO_SLOT_Vertex2fv>(table)(corner);
  VO_SlotRoutine<VO_SLOT_End>(table)();
}

#define VO_RECT_FORMS(type, suffix)                                                  \
  void VO_Rect##suffix(type x1, type y1, type x2, type y2) {                         \
    VO_DrawRect(static_cast<GLfloat>(x1), static_cast<GLfloat>(y1),                  \
                static_cast<GLfloat>(x2), static_cast<GLfloat>(y2));                 \
  }                                                                                  \
  void VO_Rect##suffix##v(const type* v1, const type* v2) {                          \
    VO_Rect##suffix(v1[0], v1[1], v2[0], v2[1]);                                     \
  }

VO_RECT_FORMS(GLfloat, f)
VO_RECT_FORMS(GLdouble, d)
VO_RECT_FORMS(GLint, i)
VO_RECT_FORMS(GLshort, s)

#undef VO_RECT_FORMS
