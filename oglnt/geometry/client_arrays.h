// Client vertex arrays: the pointer commands, the client-state commands, glInterleavedArrays,
// glArrayElement, glDrawArrays and glDrawElements, and the snapshots with which display lists
// capture array data at compile time and draw it again later.
#pragma once

#include <cstdint>

#include "geometry/client_array_record.h"
#include "gl11.h"

void VO_VertexPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer);
void VO_NormalPointer(GLenum type, GLsizei stride, const GLvoid* pointer);
void VO_ColorPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer);
void VO_IndexPointer(GLenum type, GLsizei stride, const GLvoid* pointer);
void VO_TexCoordPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer);
void VO_EdgeFlagPointer(GLsizei stride, const GLvoid* pointer);
void VO_EnableClientState(GLenum array);
void VO_DisableClientState(GLenum array);
void VO_InterleavedArrays(GLenum format, GLsizei stride, const GLvoid* pointer);
// The arrays of a new context: no pointer, GL_FLOAT components (the edge flag: bytes), four of
// them (normals three, indexes one).
void VO_InitClientArrays(struct VO_StateBlock* state);

void VO_ArrayElement(GLint i);
void VO_DrawArrays(GLenum mode, GLint first, GLsizei count);
void VO_DrawElements(GLenum mode, GLsizei count, GLenum type, const GLvoid* indices);

// Elements first .. first + count - 1 (positions; with `indexed`, positions into `indices`,
// read as `indexType`) become attribute values and, inside glBegin/glEnd, vertices.
void VO_FetchArrayElements(uint32_t first, uint32_t count, GLenum indexType, bool indexed,
                           const void* indices);

// The specialised loops of glDrawArrays over float arrays.
void VO_DrawArrayRun(uint32_t first, uint32_t count);

// The byte lanes of the vertex slots each begin mode's ring uses.
inline constexpr uint32_t vo_modeSlotMask[10] = {
    0xff, 0xffff, 0xffffff, 0xffff, 0xffffff, 0xffffff, 0xffffff, 0xffffffff, 0xffffffff,
    0xffffff};

// A captured array draw: private, tightly packed copies of the elements it drew, in drawing
// order, as float arrays (edge flags as bytes), with the words that install them.
struct VO_ArraySnapshot {
  VO_ArraySnapshot* link;  // the owning list chains its snapshots through it; null when made
  GLenum mode;
  uint32_t count;
  VO_ClientArray edgeFlag, texCoord, color, index, normal, vertex;
  uint32_t enable, flags, lanes;
};

// The most elements a snapshot captures: the copies of four floats each stay below 2 GB.
inline constexpr uint32_t VO_MAX_SNAPSHOT_ELEMENTS = (UINT32_MAX / 2) / (4 * sizeof(float));

// Captures entries start .. start + count - 1 of `indices` (element numbers) from the live
// arrays. Null after an allocation failure (GL_OUT_OF_MEMORY recorded) or for a count
// above VO_MAX_SNAPSHOT_ELEMENTS (GL_OUT_OF_MEMORY, nothing allocated).
VO_ArraySnapshot* VO_SnapshotArrays(uint32_t start, uint32_t count, GLenum mode,
                                    const uint32_t* indices);
// Installs the snapshot as the live array state and gives its mode and count. The caller keeps
// and puts back the application's array state around the draw.
void VO_RestoreArraySnapshot(const VO_ArraySnapshot* snapshot, GLenum* mode, uint32_t* count);
void VO_FreeArraySnapshot(VO_ArraySnapshot* snapshot);
