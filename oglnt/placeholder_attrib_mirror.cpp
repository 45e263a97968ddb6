// Placeholder: the attribute stack work replaces this file.
#include "placeholder_attrib_mirror.h"

unsigned vo_placeholderNormalMirrorResets = 0;

void VO_Placeholder_ResetNormalMirror(VO_Context* /*context*/) {
  ++vo_placeholderNormalMirrorResets;
}
