/*
 * Passes an error id to the video port's log, but only while ext->logErrors is non-zero.
 */
#include "miniport.h"

void LogError(DeviceExtension* ext, ULONG id) {
  if (ext->logErrors != 0) VideoPortLogError(ext, nullptr, ERROR_DEV_NOT_EXIST, id);
}
