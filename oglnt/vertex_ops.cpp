// The vertex-operations records through which rectangles and evaluators draw, so that their
// vertices take the path the validation chose.
#include "dispatch_builders.h"
#include "dispatch_routines.h"

VO_VertexOps vo_vertexOps;
VO_VertexOps vo_batchVertexOps;

void VO_InitVertexOps(VO_VertexOps* record) {
  VO_SetValidatingBegin(record);
  record->color = VO_Routine<VO_Family::FAST, VO_CMD_Color4fv>::fn;
  record->index = VO_Routine<VO_Family::HW, VO_CMD_Indexfv>::fn;
  record->normal = VO_Routine<VO_Family::FAST, VO_CMD_Normal3fv>::fn;
  record->texCoord1 = VO_Routine<VO_Family::FAST, VO_CMD_TexCoord1fv>::fn;
  record->texCoord2 = VO_Routine<VO_Family::FAST, VO_CMD_TexCoord2fv>::fn;
  record->texCoord3 = VO_Routine<VO_Family::FAST, VO_CMD_TexCoord3fv>::fn;
  record->texCoord4 = VO_Routine<VO_Family::FAST, VO_CMD_TexCoord4fv>::fn;
  record->vertex3f = VO_Routine<VO_Family::FAST, VO_CMD_Vertex3fv>::fn;
  record->vertex3d = VO_Routine<VO_Family::FAST, VO_CMD_Vertex3dv>::fn;
  record->vertex4f = VO_Routine<VO_Family::FAST, VO_CMD_Vertex4fv>::fn;
  record->vertex4d = VO_Routine<VO_Family::FAST, VO_CMD_Vertex4dv>::fn;
  record->end = VO_Routine<VO_Family::PLAIN, VO_CMD_End>::fn;
}

// Path mode 0 is left before any generator draws; its record holds the same routines, so no
// entry is ever null.
void VO_InitBatchVertexOps(VO_VertexOps* record) { VO_InitVertexOps(record); }
