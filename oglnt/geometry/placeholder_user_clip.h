// Placeholder for the user-clip test of four-component vertices, until the clipping work builds
// VO_UserClipTest4 (that work replaces this header and placeholder_user_clip.cpp, and the end
// handlers and the validation name the real routine). It tests no plane: every vertex goes on
// to the general vertex hook.
#pragma once

void VO_Placeholder_UserClipTest4();
