// The miniport's request path under any caller: the request code (one the miniport serves or
// any other), the caller's mode and input and output buffers of any size and content. The
// miniport is started once on the default board; requests change its state as they would in
// a running system.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <vector>

#include "miniport/private_requests.h"
#include "support/harness.h"
#include "video_port.h"

namespace {

namespace vp = platform::videoport;

constexpr char kDisplay[] = "\\\\.\\Display1";

// The standard video requests, then the miniport's private functions.
constexpr ULONG kStandardCodes[] = {
    IOCTL_VIDEO_QUERY_AVAIL_MODES, IOCTL_VIDEO_QUERY_NUM_AVAIL_MODES,
    IOCTL_VIDEO_QUERY_CURRENT_MODE, IOCTL_VIDEO_SET_CURRENT_MODE, IOCTL_VIDEO_RESET_DEVICE,
    IOCTL_VIDEO_SET_COLOR_REGISTERS, IOCTL_VIDEO_MAP_VIDEO_MEMORY, IOCTL_VIDEO_UNMAP_VIDEO_MEMORY};
constexpr ULONG kPrivateFunctions[][2] = {{0x930, 0x938}, {0x960, 0x971}};

ULONG PickCode(FuzzedDataProvider& input) {
  switch (input.ConsumeIntegralInRange(0, 2)) {
    case 0: return kStandardCodes[input.ConsumeIntegralInRange<size_t>(0, std::size(kStandardCodes) - 1)];
    case 1: {
      const auto& run = kPrivateFunctions[input.ConsumeIntegralInRange(0, 1)];
      return TarvelRequestCode(input.ConsumeIntegralInRange(run[0], run[1]));
    }
    default: return input.ConsumeIntegral<ULONG>();
  }
}

struct Started {
  Started() {
    boot.Start();
    handle = vp::OpenDevice(kDisplay);
  }
  miniport_test::RegistryFile registry;
  miniport_test::Boot boot;
  uint32_t handle = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Started started;
  FuzzedDataProvider input(data, size);
  while (input.remaining_bytes() > 0) {
    const ULONG code = PickCode(input);
    const bool user = input.ConsumeBool();
    std::vector<uint8_t> in = input.ConsumeBytes<uint8_t>(input.ConsumeIntegralInRange(0, 96));
    std::vector<uint8_t> out(input.ConsumeIntegralInRange(0, 4096));
    // Exactly sized buffers, so the sanitizer sees any access past either end.
    const void* inData = in.empty() ? nullptr : in.data();
    void* outData = out.empty() ? nullptr : out.data();
    const auto inLength = static_cast<ULONG>(in.size());
    const auto outLength = static_cast<ULONG>(out.size());
    if (user) {
      vp::UserRequest(started.handle, code, inData, inLength, outData, outLength);
    } else {
      vp::KernelRequest(kDisplay, code, inData, inLength, outData, outLength);
    }
  }
  return 0;
}
