// Placeholder for the vertex-run packer that rewrites the vertex records of a list at glEndList,
// until its work lands (that work replaces this header and placeholder_vertex_run_packer.cpp).
// Until then lists run unpacked, which draws the same.
#pragma once

struct VO_List;

void VO_Placeholder_PackVertexRuns(VO_List* list);
