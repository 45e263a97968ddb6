// Module state of the settings page: the instance handle kept at process attach, and the counts
// that decide whether the module may be unloaded.
#pragma once

#include "win32.h"

#define SETTINGS_EXPORT extern "C" __attribute__((visibility("default")))

extern HINSTANCE moduleInstance;
// Live SettingsPageExtension objects.
extern LONG objectCount;
// The IClassFactory::LockServer balance.
extern LONG lockCount;
