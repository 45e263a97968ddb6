// SettingsPageExtension: the shell's property-sheet extension object, which adds the board's page.
#pragma once

#include "shell.h"

typedef void(WINAPI* ObjectReleasedCallback)();

// An extension with reference count 0 that calls `released` when its last reference goes, or
// null when memory is short.
IShellPropSheetExt* NewSettingsPageExtension(ObjectReleasedCallback released);
// Frees an extension that never handed out a reference.
void DestroySettingsPageExtension(IShellPropSheetExt* extension);
