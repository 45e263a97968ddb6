// Placeholder: the vertex-run packer work replaces this file.
#include "placeholder_vertex_run_packer.h"

void VO_Placeholder_PackVertexRuns(VO_List* /*list*/) {}
