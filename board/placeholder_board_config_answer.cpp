/*
 * Answers the board configuration query from the started miniport's device extension and passes
 * other requests through to the miniport. The handler attached under the device name runs once per
 * request, so it looks up the started adapter again for each answer.
 */
#include "board/placeholder_board_config_answer.h"

#include "device_io.h"
#include "miniport/device_extension.h"
#include "miniport/private_requests.h"
#include "video_port.h"

namespace board {

bool AttachPlaceholderBoardConfigAnswer() {
  const auto adapter = platform::videoport::StartedAdapter();
  if (!adapter) return false;
  const std::string name = adapter->deviceName;
  // The name is captured by value because the handler can run after this function has returned.
  platform::devices::Attach(name, [name](DWORD code, const void* in, DWORD inLength, void* out,
                                         DWORD outLength) -> platform::devices::Reply {
    if (code != IOCTL_TARVEL_QUERY_BOARD_CONFIG) {
      const uint32_t handle = platform::videoport::OpenDevice(name);
      const auto r = platform::videoport::UserRequest(handle, code, in, inLength, out, outLength);
      platform::videoport::CloseDevice(handle);
      return {static_cast<DWORD>(r.status), r.information};
    }
    const auto started = platform::videoport::StartedAdapter();
    // A larger buffer is accepted, but the reply still reports just sizeof(BoardConfig) bytes.
    if (!started || outLength < sizeof(BoardConfig)) return {ERROR_INVALID_PARAMETER, 0};
    const auto& ext = *static_cast<const DeviceExtension*>(started->extension);
    *static_cast<BoardConfig*>(out) = BoardConfig{
        ext.chipDeviceId,   ext.chipVendorId,   kBoardConfigVersion, ext.chipRevision, ext.bridgeDeviceId,
        ext.bridgeVendorId, ext.bridgeRevision, ext.dacKind,         ext.ramChipCount,
    };
    return {0, sizeof(BoardConfig)};
  });
  return true;
}

}  // namespace board
