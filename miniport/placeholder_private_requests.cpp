// Placeholder until the diagnostic requests work (functions 0x960-0x971 and the board
// configuration record) replaces this file: every other request code is refused.
#include "requests.h"

VP_STATUS HandlePrivateIoctl(DeviceExtension*, VIDEO_REQUEST_PACKET*) { return ERROR_INVALID_PARAMETER; }
