// Command-buffer submission: the chain is read during the escape, its writes go to the
// register file, kicks become draw events; then the board acts on the register image the way
// the client expects (pending clear, accumulating words, a reported window move).
#include "board/chip_raster.h"
#include "board/reason_text.h"
#include "board/simulated_board.h"

namespace board {
namespace {

platform::Rect SharedRect(uint32_t sharedInfo, uint32_t first) {
  return {static_cast<int32_t>(SharedWord(sharedInfo, first)),
          static_cast<int32_t>(SharedWord(sharedInfo, first + 4)),
          static_cast<int32_t>(SharedWord(sharedInfo, first + 8)),
          static_cast<int32_t>(SharedWord(sharedInfo, first + 12))};
}

}  // namespace

void SimulatedBoard::DecodeBatch(const Channel& channel, SubmitRecord& submit,
                                 uint32_t submitIndex) {
  if (submit.buffer == BufferId::None) {
    submit.ok = false;
    submit.error = ReasonText("chain start 0x%08x lies in neither DMA buffer of channel %u",
                              submit.chainStart, channel.handle);
    return;
  }
  const bool a = submit.buffer == BufferId::A;
  const ChainLimits limits{a ? channel.bufferA : channel.bufferB, channel.bufferSize,
                           config_.aperture, a ? channel.bufferAWord : channel.bufferBWord};
  DecodedChain chain = DecodeChain(submit.chainStart, submit.length, limits);
  submit.ok = chain.ok;
  submit.error = std::move(chain.error);
  submit.packets = std::move(chain.packets);
  submit.firstWrite = records_.writes.size();
  submit.firstDraw = records_.draws.size();
  for (const RegisterWrite& write : chain.writes) {
    records_.writes.push_back({submitIndex, write.reg, write.value});
    if (!registers_.Apply(write, submitIndex, records_.draws)) ++submit.badKicks;
  }
  submit.writeCount = records_.writes.size() - submit.firstWrite;
  submit.drawCount = records_.draws.size() - submit.firstDraw;
}

void SimulatedBoard::ApplyPendingClear(uint32_t sharedInfo, DrawableBuffers& drawable,
                                       uint32_t submit, SubmitRecord& submitRecord) {
  const uint32_t status = SharedWord(sharedInfo, VO_SI_CLEAR_STATUS);
  if ((status & VO_CLEAR_PENDING) == 0) return;

  ClearRecord clear{};
  clear.submit = submit;
  clear.status = status;
  clear.flags = SharedWord(sharedInfo, VO_SI_CLEAR_FLAGS);
  // A clear that covers the window clears all of it; any other clears its rectangle.
  clear.area = (status & VO_CLEAR_COVERS_WINDOW) == VO_CLEAR_COVERS_WINDOW
                   ? drawable.rect()
                   : SharedRect(sharedInfo, VO_SI_CLEAR_LEFT);
  clear.layerPlane = SharedWord(sharedInfo, VO_SI_LAYER_CURRENT) == 1;
  clear.drawBuffer = CurrentDrawBuffer(sharedInfo);
  // The main plane clears to the packed colour under the write mask, the layer plane to the
  // clear index.
  clear.color = SharedWord(sharedInfo, clear.layerPlane ? VO_SI_CLEAR_INDEX : VO_SI_CLEAR_COLOR);
  clear.colorMask = clear.layerPlane ? ~0u : SharedWord(sharedInfo, VO_SI_CLEAR_WRITE_MASK);
  clear.depth = SharedWord(sharedInfo, VO_SI_CLEAR_DEPTH) & kDepthMask;
  clear.stencil = SharedWord(sharedInfo, VO_SI_CLEAR_STENCIL) & 0xFF;

  if (clear.flags & VO_CLEAR_COLOR)
    for (Plane plane : ColorPlanes(clear.drawBuffer))
      drawable.Fill(plane, clear.area, clear.color, clear.colorMask);
  if (clear.flags & VO_CLEAR_DEPTH)
    drawable.Fill(Plane::Ancillary, clear.area, clear.depth, kDepthMask);
  if (clear.flags & VO_CLEAR_STENCIL)
    drawable.Fill(Plane::Ancillary, clear.area, clear.stencil << kStencilShift, ~kDepthMask);
  records_.clears.push_back(clear);
  submitRecord.clearApplied = true;
}

int32_t SimulatedBoard::Submit(Call& call) {
  const auto packet = call.Packet<VO_SubmitPacket>();
  Channel* channel = DrawableChannel(call, packet.sharedInfo);
  if (channel == nullptr) return -1;
  const uint32_t shared = packet.sharedInfo;
  DrawableBuffers& drawable = drawables_.For(call.dc);

  SubmitRecord submit{};
  const uint32_t index =
      decodeSubmissions_ ? static_cast<uint32_t>(records_.submits.size()) : kUnrecordedSubmit;
  submit.escape = call.record.sequence;
  submit.command = call.record.command;
  submit.chainStart = packet.chainStart;
  submit.chainSecond = packet.chainSecond;
  submit.length = packet.length;
  submit.sharedInfo = shared;
  submit.channel = channel->handle;
  submit.buffer = channels_.BufferOf(*channel, packet.chainStart);
  submit.hold = SharedWord(shared, VO_SI_HOLD);
  for (uint32_t i = 0; i < kSnapshotWords; ++i)
    submit.image[i] = SharedWord(shared, kSnapshotFirst + 4 * i);
  submit.ok = true;
  submit.firstWrite = records_.writes.size();
  submit.firstDraw = records_.draws.size();

  // An empty batch (length 0) is a lone closing header: nothing to read.
  if (decodeSubmissions_ && packet.length > 0) DecodeBatch(*channel, submit, index);

  // The client submits what it drew before a clear and then asks for the clear: the batch
  // that comes with a pending clear was drawn after it.
  ApplyPendingClear(shared, drawable, index, submit);
  RasterizeDraws({records_.draws.data() + submit.firstDraw, submit.drawCount}, submit, drawable,
                 textures_);
  for (uint32_t offset = VO_SI_CHANGE; offset <= VO_SI_CLEAR_STATUS; offset += 4)
    SetSharedWord(shared, offset, 0);

  if (pendingMove_) {
    const platform::Rect& moved = *pendingMove_;
    SetSharedWord(shared, VO_SI_STATUS,
                  SharedWord(shared, VO_SI_STATUS) | VO_SI_STATUS_WINDOW_MOVED);
    SetSharedWord(shared, VO_SI_WINDOW_LEFT, static_cast<uint32_t>(moved.left));
    SetSharedWord(shared, VO_SI_WINDOW_TOP, static_cast<uint32_t>(moved.top));
    SetSharedWord(shared, VO_SI_WINDOW_RIGHT, static_cast<uint32_t>(moved.right));
    SetSharedWord(shared, VO_SI_WINDOW_BOTTOM, static_cast<uint32_t>(moved.bottom));
    drawables_.Move(HandleWord(call.dc.hwnd), moved);
    pendingMove_.reset();
    submit.moveReported = true;
  }

  const bool ok = submit.ok;
  if (!ok) call.record.refusal = submit.error;
  if (decodeSubmissions_) records_.submits.push_back(std::move(submit));
  return ok ? 1 : -1;
}

}  // namespace board
