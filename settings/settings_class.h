// The one class the settings page serves. The shell finds the page through the installation's
// registration of this identifier.
#pragma once

#include "com.h"

// {6E2B9C41-3A7D-4F05-B8E2-91C4D0A35F17}
inline constexpr CLSID CLSID_KavrixSettingsPage = {
    0x6E2B9C41, 0x3A7D, 0x4F05, {0xB8, 0xE2, 0x91, 0xC4, 0xD0, 0xA3, 0x5F, 0x17}};
