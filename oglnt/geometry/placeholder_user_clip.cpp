// Placeholder: the clipping work replaces this file.
#include "geometry/placeholder_user_clip.h"

#include "geometry/vertex_hooks.h"

void VO_Placeholder_UserClipTest4() { VO_XformVertexGeneral(); }
