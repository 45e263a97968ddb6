// The settings page's dialog: labels from the board's record, check boxes over the settings
// record, the enable logic, Apply with the restart prompt, help and the context menu.
#pragma once

#include "settings_record.h"
#include "user32.h"

BOOL WINAPI SettingsDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

void ShowSettings(HWND hwnd, const SettingsRecord& settings);
void UpdateControlStates(HWND hwnd, SettingsRecord& settings);

// apply.cpp: saves the record; offers the restart when the save succeeded.
void ApplySettings(HWND hwnd, const SettingsRecord& settings);
