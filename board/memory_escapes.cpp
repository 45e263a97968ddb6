// Board texture memory: allocation, release and texture upload.
#include "board/reason_text.h"
#include "board/simulated_board.h"

namespace board {

// Each operation, refused or not, ends in one reply and one record.
int32_t SimulatedBoard::BoardMemory(Call& call) {
  const auto packet = call.Packet<VO_BoardMemoryPacket>();
  // The reply starts as the request: a free echoes it, a refusal keeps the size.
  VO_BoardMemoryReply reply{packet.handle, 0, packet.offset, packet.size};
  bool done = false;
  int32_t result = 1;
  switch (packet.operation) {
    case VO_BOARD_MEMORY_ALLOCATE:
      if (auto block = textures_.Allocate(packet.size)) {
        reply = {block->handle, 0, block->offset, block->size};
        done = true;
      } else {
        // Running out of memory is not a refusal: the result stays 1, and the caller learns of it
        // from handle 0 and the offset VO_BOARD_NO_MEMORY.
        reply = {0, 0, VO_BOARD_NO_MEMORY, packet.size};
      }
      break;
    case VO_BOARD_MEMORY_FREE:
      done = textures_.Free(packet.handle, packet.offset);
      if (!done)
        result = Refuse(call, ReasonText("no block %u at offset 0x%x", packet.handle,
                                         packet.offset));
      break;
    default:
      result = Refuse(call, ReasonText("board memory operation %u", packet.operation));
      break;
  }
  call.Reply(reply);
  // Block count and bytes in use are read after the operation, so they include its effect.
  records_.boardMemory.push_back({call.record.sequence, packet.operation, reply.handle,
                                  reply.offset, reply.size, done, textures_.liveBlocks(),
                                  textures_.bytesInUse()});
  return result;
}

int32_t SimulatedBoard::LoadTexture(Call& call) {
  const auto packet = call.Packet<VO_LoadTexturePacket>();
  // Widened before multiplying: 65536 x 65536 texels would give 0 in 32 bits, but here give
  // 17179869184 bytes for the capacity check to refuse.
  const uint64_t bytes = uint64_t{packet.width} * packet.height * 4;
  if (bytes > textures_.capacity())
    return Refuse(call, ReasonText("texture %u x %u is larger than board memory", packet.width,
                                   packet.height));
  // An empty texture may come without a texel pointer.
  if (bytes > 0 && packet.texels == 0) return Refuse(call, "texture upload without texels");

  // A refused upload returns before RecordTransfer, so only completed ones are recorded.
  if (auto reason = textures_.Upload(packet.offset, ClientPointer(packet.texels), bytes))
    return Refuse(call, *reason);
  RecordTransfer(call, 0, ClientPointer(packet.texels), bytes);  // no shared block: no hold
  return 1;
}

}  // namespace board
