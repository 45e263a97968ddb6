// Event-log ids: each failure of the adapter's initialisation is reported under its own id, with
// the error code ERROR_DEV_NOT_EXIST and no request packet.
#pragma once

#include "win32.h"

enum EventId : ULONG {
  EventWindowMapFailed = 0xE5000031,
  EventClaimFailed = 0xE5000032,
  EventChipBarWriteFailed = 0xE5000033,
  EventFunc3CommandReadFailed = 0xE5000034,
  EventCloseFunc4CommandFailed = 0xE5000035,
  EventCloseAccessByteFailed = 0xE5000036,
  EventCloseFunc3CommandFailed = 0xE5000037,
  EventOpenFunc3CommandFailed = 0xE5000038,
  EventOpenAccessByteFailed = 0xE5000039,
  EventOpenFunc4CommandFailed = 0xE500003A,
  EventConfigPortClaimFailed = 0xE500003B,
  EventConfigPortMapFailed = 0xE500003D,
  EventNoConfigMechanism = 0xE500003E,
  EventBridgeOpenFailed = 0xE500003F,
  EventDriverDmaBufferFailed = 0xE5000040,
  EventChipIdentityReadFailed = 0xE5000041,
  EventTextureMapFailed = 0xE5000042,
  EventOpenFunc0CommandFailed = 0xE5000043,
  EventFunc0CommandReadFailed = 0xE5000044,
  EventCloseFunc0CommandFailed = 0xE5000045,
  EventChipTypeRefused = 0xE5000046,
  EventChipWithoutBridge = 0xE5000048,
};
