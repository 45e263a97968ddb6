/*
 * Wraps the video port's request calls so that tests deal in typed records and statuses. The named
 * helpers all go through KernelCall and so act as the display driver; UserCall alone takes the
 * user-mode path, with a device handle of its own for each request.
 */
#include "support/requests.h"

namespace miniport_test {

vp::RequestResult KernelCall(ULONG code, const void* input, ULONG inputLength, void* output,
                             ULONG outputLength) {
  return vp::KernelRequest(kDisplay, code, input, inputLength, output, outputLength);
}

vp::RequestResult UserCall(ULONG code, const void* input, ULONG inputLength, void* output,
                           ULONG outputLength) {
  const uint32_t handle = vp::OpenDevice(kDisplay);
  // A failed open is reported as a status, so a test sees it like any other refusal.
  if (handle == 0) return {static_cast<VP_STATUS>(ERROR_INVALID_HANDLE), 0};
  const auto result = vp::UserRequest(handle, code, input, inputLength, output, outputLength);
  vp::CloseDevice(handle);
  return result;
}

std::vector<VIDEO_MODE_INFORMATION> QueryModes() {
  VIDEO_NUM_MODES count{};
  if (KernelCall(IOCTL_VIDEO_QUERY_NUM_AVAIL_MODES, nullptr, 0, &count, sizeof count).status != NO_ERROR) {
    return {};
  }
  // Sized from the count just returned, so the list request gets room for exactly that many
  // records. An empty result means either request failed or no modes are offered.
  std::vector<VIDEO_MODE_INFORMATION> modes(count.NumModes);
  const ULONG bytes = static_cast<ULONG>(modes.size() * sizeof(VIDEO_MODE_INFORMATION));
  if (KernelCall(IOCTL_VIDEO_QUERY_AVAIL_MODES, nullptr, 0, modes.data(), bytes).status != NO_ERROR) {
    return {};
  }
  return modes;
}

VP_STATUS SetMode(ULONG index) {
  const VIDEO_MODE mode{index};
  return KernelCall(IOCTL_VIDEO_SET_CURRENT_MODE, &mode, sizeof mode).status;
}

VP_STATUS SetDisplay(ULONG enable) {
  return KernelCall(IOCTL_TARVEL_SET_DISPLAY_ENABLE, &enable, sizeof enable).status;
}

Allocation AllocateBuffer(ULONG size) {
  // Zeroed first, so a failed request that writes nothing leaves an empty descriptor.
  Allocation a{0, 0, {}};
  const auto r = KernelCall(IOCTL_TARVEL_ALLOCATE_DMA_BUFFER, &size, sizeof size, &a.buffer, sizeof a.buffer);
  a.status = r.status;
  a.information = r.information;
  return a;
}

VP_STATUS FreeBuffer(const DmaBufferDescriptor& buffer) {
  return KernelCall(IOCTL_TARVEL_FREE_DMA_BUFFER, &buffer, sizeof buffer).status;
}

}  // namespace miniport_test
