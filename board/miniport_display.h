// The stand-in display driver's side of the miniport: its start on the adapter the miniport
// registered, as a display driver starts (mode, frame buffer, colour table, display, the board
// queries), and the DMA buffers it asks for on behalf of each client channel.
//
// Requests are made in the current process: the start and the stop in the display driver's
// process, a channel's buffers in the client's, as a display driver's calls come in the context
// of the process that draws.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "board/board_config.h"
#include "board/channels.h"
#include "miniport/device_extension.h"
#include "miniport/private_requests.h"
#include "video_port.h"

namespace board {

// What the miniport reported at the start.
struct DisplayStart {
  std::string device;               // "\\.\Display<k>"
  uint32_t process;                 // the display driver's
  VIDEO_MODE_INFORMATION mode;      // the mode set
  VIDEO_MEMORY_INFORMATION memory;  // the board as mapped into the display driver's process
  DmaBufferDescriptor driverBuffer;
  ChipSummary chip;
  uint32_t boardBase;               // bus address of the board's window (the chains' aperture)
  uint32_t textureBytes;
};

// A mode the display driver takes: the first offered of 32 bits whose timing the board sets.
inline constexpr uint32_t kDisplayBitsPerPixel = 32;

class MiniportDisplay final : public ChannelBufferSource {
 public:
  // Null, with the step that failed in `error`, when the started adapter cannot be brought up.
  static std::unique_ptr<MiniportDisplay> Start(std::string* error);
  // Gives back the buffers still held, unmaps the board and switches the display off.
  ~MiniportDisplay() override;
  MiniportDisplay(const MiniportDisplay&) = delete;
  MiniportDisplay& operator=(const MiniportDisplay&) = delete;

  const DisplayStart& start() const { return start_; }
  // The board's answers to the client driver, from what the miniport reported.
  BoardConfig Config() const;

  std::optional<ChannelBuffer> Allocate(uint32_t bytes) override;
  void Free(const ChannelBuffer& buffer) override;
  // The buffers handed out for channels and not yet given back.
  const std::vector<DmaBufferDescriptor>& held() const { return held_; }

 private:
  explicit MiniportDisplay(DisplayStart start) : start_(std::move(start)) {}
  platform::videoport::RequestResult Request(ULONG code, const void* in, ULONG inLength, void* out,
                                             ULONG outLength) const;

  DisplayStart start_;
  std::vector<DmaBufferDescriptor> held_;
};

}  // namespace board
