#include "escape_send.h"
#include "escape_senders.h"

namespace {

bool BoardMemoryOperation(uint32_t operation, uint32_t* command) {
  switch (operation) {
    case VO_BOARD_ALLOCATE:
      *command = VO_BOARD_MEMORY_ALLOCATE;
      return true;
    case VO_BOARD_RELEASE:
      *command = VO_BOARD_MEMORY_FREE;
      return true;
    default:
      return false;
  }
}

}  // namespace

int32_t VO_ManageBoardMemory(VO_Context* /*context*/, uint32_t operation,
                             VO_BoardMemoryRequest* request) {
  uint32_t command = 0;
  if (!BoardMemoryOperation(operation, &command)) {
    return 1;
  }
  auto packet = VO_NewPacket<VO_BoardMemoryPacket>(VO_ESC_BOARD_MEMORY, VO_ESC_MODE_NONE);
  packet.operation = command;
  packet.handle = static_cast<uint32_t>(request->handle);
  packet.offset = static_cast<uint32_t>(request->offset);
  packet.size = static_cast<uint32_t>(request->size);
  // The reply starts as the request, so a field the display driver leaves alone keeps its
  // request value.
  VO_BoardMemoryReply reply{};
  reply.handle = packet.handle;
  reply.offset = packet.offset;
  reply.size = packet.size;
  if (VO_SendEscape(VO_DcRoute::PrivateOrTemporary, nullptr, packet, &reply) > 0) {
    request->handle = static_cast<int32_t>(reply.handle);
    request->offset = static_cast<int32_t>(reply.offset);
    request->size = static_cast<int32_t>(reply.size);
  } else if (operation == VO_BOARD_ALLOCATE) {
    // A refused allocation must never look like memory at some offset.
    request->offset = VO_NO_BOARD_OFFSET;
  }
  return 0;
}
