// Opening and closing a thread's channel.
#include "board/reason_text.h"
#include "board/simulated_board.h"
#include "kernel32.h"

namespace board {

int32_t SimulatedBoard::OpenChannel(Call& call) {
  Channel* channel =
      channels_.Open(config_.dmaBufferSize, HandleWord(call.dc.hdc), GetCurrentThreadId());
  if (channel == nullptr) return Refuse(call, "no memory for the channel");
  // For source buffers these words already hold each buffer's bias, set by OpenOnSource.
  // Overwriting them would hand the client wrong values and give the source a wrong bias when the
  // buffers are freed.
  if (!channel->fromSource) {
    channel->bufferAWord = config_.bufferAWord;
    channel->bufferBWord = config_.bufferBWord;
  }

  VO_ChannelInfo info{};
  info.bufferA = channel->bufferA;
  info.bufferAWord = channel->bufferAWord;
  info.bufferB = channel->bufferB;
  info.bufferBWord = channel->bufferBWord;
  info.bufferSize = channel->bufferSize;
  info.sharedInfo = channel->sharedInfo;
  info.aperture = config_.aperture;
  info.capability1 = config_.capability1;
  info.capability2 = config_.capability2;
  info.keepChannel = config_.keepChannel;
  info.channel = channel->handle;
  // The reply is written only once the channel exists; a refused open returns before this.
  call.Reply(info);
  return 1;
}

int32_t SimulatedBoard::CloseChannel(Call& call) {
  const auto packet = call.Packet<VO_CloseChannelPacket>();
  // Close also returns false for a channel already closed, so a repeated close is refused like an
  // unknown handle.
  if (!channels_.Close(packet.channel))
    return Refuse(call, ReasonText("no open channel %u", packet.channel));
  return 1;
}

}  // namespace board
