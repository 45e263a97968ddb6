// The tables the vertex hooks are picked from: by the validation, and by the batch path for
// the reject probes.
#include "geometry/vertex_hooks.h"

const VO_VertexHook vo_vertexHookTable[VO_VERTEX_HOOK_ENTRIES] = {
    VO_XformVertexAffine,      VO_XformVertexAffineSlot,
    VO_XformVertexAffineFacing, VO_XformVertexAffineFacingSlot,
    VO_XformVertexPersp,       VO_XformVertexPerspSlot,
    VO_XformVertexPerspFacing, VO_XformVertexPerspFacingSlot,
};

const VO_VertexHook vo_rejectProbeTable[2][VO_REJECT_PLANES] = {
    {VO_RejectProbeXMin, VO_RejectProbeXMax, VO_RejectProbeYMin, VO_RejectProbeYMax,
     VO_RejectProbeZNear, VO_RejectProbeZFar},
    {VO_RejectProbeXMinPersp, VO_RejectProbeXMaxPersp, VO_RejectProbeYMinPersp,
     VO_RejectProbeYMaxPersp, VO_RejectProbeZNearPersp, VO_RejectProbeZFarPersp},
};
