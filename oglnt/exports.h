// The library's exports. Everything else in libtarvelogl.so has hidden visibility; a name
// leaves the library only through VO_EXPORT.
#pragma once

#include "win32.h"

#define VO_EXPORT extern "C" __attribute__((visibility("default")))

VO_EXPORT BOOL APIENTRY DllInitialize(HINSTANCE instance, DWORD reason, LPVOID reserved);
