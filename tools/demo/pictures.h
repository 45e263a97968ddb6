// PNG pictures of the demo's frames: a drawable's front buffer as the simulated board holds it
// (started from the miniport, the window's part of the screen in the frame buffer it mapped),
// written into one folder that the demo names on its last line.
#pragma once

#include "gdi.h"

// The folder the pictures go to (made on first use).
const char* PictureFolder();

// Writes the front buffer of the window's drawable as <folder>/<name>.png; prints the path.
// False when the board has no drawable for the window or the file cannot be written.
bool SaveFrontPicture(HWND hwnd, const char* name);
