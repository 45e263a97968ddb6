// Requests to the started miniport's device, as the display driver (kernel mode) and as a
// process (user mode) send them, with the records they exchange.
#pragma once

#include <vector>

#include "miniport/device_extension.h"
#include "miniport/private_requests.h"
#include "video_port.h"

namespace miniport_test {

namespace vp = platform::videoport;

inline constexpr char kDisplay[] = "\\\\.\\Display1";

vp::RequestResult KernelCall(ULONG code, const void* input = nullptr, ULONG inputLength = 0,
                             void* output = nullptr, ULONG outputLength = 0);
// Opens the device, sends the request in user mode, closes the device.
vp::RequestResult UserCall(ULONG code, const void* input = nullptr, ULONG inputLength = 0,
                           void* output = nullptr, ULONG outputLength = 0);

// The offered modes: counted (which rebuilds the list), then listed.
std::vector<VIDEO_MODE_INFORMATION> QueryModes();
VP_STATUS SetMode(ULONG index);
VP_STATUS SetDisplay(ULONG enable);

struct Allocation {
  VP_STATUS status;
  ULONG information;
  DmaBufferDescriptor buffer;
};

// IOCTL_TARVEL_ALLOCATE_DMA_BUFFER in the current process.
Allocation AllocateBuffer(ULONG size);
VP_STATUS FreeBuffer(const DmaBufferDescriptor& buffer);

}  // namespace miniport_test
