// The vertex-run packer: at glEndList, the single-precision normal, colour, texture-coordinate
// and vertex records of each glBegin..glEnd span of the list are rewritten in place into the
// packed vertex groups, for the vertices whose slot is proven to hold every attribute the
// group leaves out; repeated strip vertices are marked and runs of equal groups counted.
// Every list also runs unpacked, so a list the packer cannot work on is left as it is.
#pragma once

#include <cstdint>

struct VO_List;
struct VO_ListBlock;

// Vertices of one span the packer follows; later ones stay unpacked.
inline constexpr uint32_t VO_PACKER_MAX_VERTICES = 9999;

// Packs every span of a list whose Begin and End both lie in it.
void VO_PackVertexRuns(VO_List* list);

// Rewrites one span: the Begin record `begin` in `block`, its `count` counted vertices, their
// record kinds since the previous vertex (`history`, rewritten by the reordering) and the
// attributes their slot would lack (`need`, also marked for vertices after a block boundary).
void VO_PackVertexRun(VO_List* list, uint8_t* begin, uint32_t count, uint32_t* history,
                      uint32_t* need, VO_ListBlock* block);
