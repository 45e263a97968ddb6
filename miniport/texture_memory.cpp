// Sizing the texture memory behind the register and frame-buffer window. Memory above the
// populated size keeps nothing: a word written there reads back as whatever was driven last,
// which is why each probe drives 0 just below its word before reading it back.
#include "board_window.h"
#include "event_ids.h"
#include "miniport.h"
#include "registry_values.h"

namespace {

constexpr ULONG kProbeMegabytes[] = {16, 8, 4, 2, 1};
constexpr ULONG kProbeWord = 0xFEEDFACE;

// Texture memory the board's range leaves room for behind the window.
ULONG TextureWindow(const DeviceExtension* ext) {
  const ULONG room = ext->boardRangeLength > BoardWindowLength ? ext->boardRangeLength - BoardWindowLength : 0;
  return room < MaxTextureMemory ? room : MaxTextureMemory;
}

}  // namespace

void SizeTextureMemory(DeviceExtension* ext) {
  ext->textureMemorySize = 0;
  ULONG megabytes = 0;
  const ULONG room = TextureWindow(ext);
  if (room != 0) {
    PVOID base = VideoPortGetDeviceBase(ext, ext->windowBusBase, BoardWindowLength + room,
                                        static_cast<UCHAR>(ext->windowInIoSpace));
    if (base == nullptr) {
      LogError(ext, EventTextureMapFailed);
    } else {
      for (ULONG n : kProbeMegabytes) {
        const ULONG end = n << 20;
        if (end > room) continue;
        WriteWindow(base, TextureMemory + end - 4, kProbeWord);
        WriteWindow(base, TextureMemory + end - 8, 0);
        if (ReadWindow(base, TextureMemory + end - 4) == kProbeWord) {
          megabytes = n;
          break;
        }
      }
      VideoPortFreeDeviceBase(ext, base);
    }
  }
  PublishDword(ext, ValueTextureMemoryMegs, megabytes);
  ext->textureMemorySize = megabytes << 20;
}
