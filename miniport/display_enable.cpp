// The display switch. Bridge access stays open while the display is on (the chip answers in the
// window) and is closed when it goes off.
#include "board_window.h"
#include "miniport.h"

namespace {

constexpr ULONG kDisplayOn = 0x200;
constexpr ULONG kDisplayControlCleared = 0x1000;  // cleared on every write

}  // namespace

BOOLEAN SetDisplayEnable(DeviceExtension* ext, UCHAR enable) {
  // Without access the chip does not answer; the failed open was logged.
  if (ext->hasBridge != 0 && !SetBridgeAccess(ext, TRUE)) return TRUE;
  ULONG control = ReadWindow(ext->windowBase, DisplayControl) & ~kDisplayControlCleared;
  control = enable != 0 ? control | kDisplayOn : control & ~kDisplayOn;
  DelayedWrite(ext->windowBase, DisplayControl, control);
  if (ext->hasBridge != 0) SetBridgeAccess(ext, enable != 0 ? TRUE : FALSE);
  return TRUE;
}
