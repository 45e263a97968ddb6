/*
 * Takes each escape from the display driver entry, checks it, runs the handler for its sub-command
 * and records the outcome. Escape builds the record, Dispatch validates the packet and applies
 * forced results and reply patches, and the handlers work on the shared channels, drawables,
 * textures and palettes. One mutex is held for the whole escape and also taken by the resets and
 * overrides, so handlers must not call a public method that locks it again.
 */
#include "board/simulated_board.h"

#include <algorithm>

#include "board/reason_text.h"
#include "oglnt/register_image.h"
#include "kernel32.h"

namespace board {
namespace {

// The largest packet of the protocol; longer inputs are recorded up to this size.
constexpr uint32_t kMaxPacketBytes = sizeof(VO_SetLayerPalettePacket);

// Null for a command outside the protocol's size table, which Dispatch refuses as unknown.
const VO_EscapeSize* SizesOf(uint32_t command) {
  for (const VO_EscapeSize& sizes : VO_ESCAPE_SIZES)
    if (sizes.command == command) return &sizes;
  return nullptr;
}

// Copied rather than dereferenced because the client's packet need not be aligned. The caller must
// have checked that four bytes exist at the offset.
uint32_t ReadHeaderWord(const void* in, uint32_t offset) {
  uint32_t word;
  std::memcpy(&word, static_cast<const uint8_t*>(in) + offset, 4);
  return word;
}

}  // namespace

std::vector<Plane> ColorPlanes(uint32_t drawBuffer) {
  switch (drawBuffer) {
    case VO_DRAW_FRONT: return {Plane::Front};
    case VO_DRAW_BACK: return {Plane::Back};
    case VO_DRAW_BOTH: return {Plane::Front, Plane::Back};
    default: return {};
  }
}

// Packets carry 32-bit addresses, widened here with zero upper bits, so the client's memory has to
// lie below 4 GiB.
const void* ClientPointer(uint32_t address) {
  return reinterpret_cast<const void*>(static_cast<uintptr_t>(address));
}

// Only the value 1 selects the layer's draw buffer; any other word falls back to the main plane's.
uint32_t CurrentDrawBuffer(uint32_t sharedInfo) {
  const bool layer = SharedWord(sharedInfo, VO_SI_LAYER_CURRENT) == 1;
  return SharedWord(sharedInfo, layer ? VO_SI_LAYER_DRAW_BUFFER : VO_SI_MAIN_DRAW_BUFFER);
}

// The last field says whether the sub-command is refused on anything but a window DC. A new
// sub-command needs an entry here and one in VO_ESCAPE_SIZES, or Dispatch calls it unknown. Both
// submit commands share one handler.
const SimulatedBoard::Route SimulatedBoard::kRoutes[] = {
    {VO_ESC_MAKE_CURRENT, &SimulatedBoard::MakeCurrent, true},
    {VO_ESC_CREATE_CONTEXT, &SimulatedBoard::CreateContext, true},
    {VO_ESC_DELETE_CONTEXT, &SimulatedBoard::DeleteContext, false},
    {VO_ESC_CREATE_LAYER_CONTEXT, &SimulatedBoard::CreateLayerContext, true},
    {VO_ESC_DESCRIBE_LAYER_PLANE, &SimulatedBoard::DescribeLayerPlane, false},
    {VO_ESC_GET_LAYER_PALETTE, &SimulatedBoard::GetLayerPalette, false},
    {VO_ESC_REALIZE_LAYER_PALETTE, &SimulatedBoard::RealizeLayerPalette, false},
    {VO_ESC_SET_LAYER_PALETTE, &SimulatedBoard::SetLayerPalette, false},
    {VO_ESC_SWAP_LAYER_BUFFERS, &SimulatedBoard::SwapLayerBuffers, true},
    {VO_ESC_WRITE_PIXELS, &SimulatedBoard::WritePixels, true},
    {VO_ESC_READ_PIXELS, &SimulatedBoard::ReadPixels, true},
    {VO_ESC_BOARD_MEMORY, &SimulatedBoard::BoardMemory, false},
    {VO_ESC_OPEN_CHANNEL, &SimulatedBoard::OpenChannel, false},
    {VO_ESC_SUBMIT, &SimulatedBoard::Submit, true},
    {VO_ESC_LOAD_TEXTURE, &SimulatedBoard::LoadTexture, false},
    {VO_ESC_BITMAP, &SimulatedBoard::Bitmap, true},
    {VO_ESC_COPY_PIXELS, &SimulatedBoard::CopyPixels, true},
    {VO_ESC_CLOSE_CHANNEL, &SimulatedBoard::CloseChannel, false},
    {VO_ESC_SUBMIT_MARKED, &SimulatedBoard::Submit, true},
};

// Never destroyed: client detach code may still send escapes while the process exits.
SimulatedBoard& SimulatedBoard::Instance() {
  static SimulatedBoard* board = new SimulatedBoard;
  return *board;
}

SimulatedBoard::SimulatedBoard() { Reset(DefaultBoardConfig()); }

void StartBoard() { platform::InstallDisplayDriver(&SimulatedBoard::Instance()); }

void SimulatedBoard::Reset(const BoardConfig& config) {
  std::lock_guard lock(mutex_);
  // Remembers the default and not the given configuration, so a later Reset without arguments goes
  // back to the default board.
  startConfig_ = DefaultBoardConfig();
  ResetLocked(config, nullptr);
}

void SimulatedBoard::Reset() {
  std::lock_guard lock(mutex_);
  ResetLocked(startConfig_, bufferSource_);
}

void SimulatedBoard::StartFromMiniport(const BoardConfig& config, ChannelBufferSource* buffers) {
  std::lock_guard lock(mutex_);
  startConfig_ = config;
  ResetLocked(config, buffers);
}

// Channels still open give their buffers back to the source they came from, before the next.
void SimulatedBoard::ResetLocked(const BoardConfig& config, ChannelBufferSource* buffers) {
  channels_.Reset();
  channels_.SetBufferSource(buffers);
  bufferSource_ = buffers;
  config_ = config;
  records_ = Records{};
  forcedResults_.clear();
  replyPatches_.clear();
  pendingMove_.reset();
  decodeSubmissions_ = true;
  drawables_.Reset(config_.screenWidth, config_.screenHeight, LayOutScreenPlanes(config_));
  textures_.Reset(config_.textureMemoryBytes);
  registers_.Reset();
  palettes_.clear();
  liveContexts_ = 0;
  sequence_ = 0;
}

void SimulatedBoard::ClearRecords() {
  std::lock_guard lock(mutex_);
  records_ = Records{};
}

void SimulatedBoard::ForceResult(uint32_t command, int32_t result) {
  std::lock_guard lock(mutex_);
  forcedResults_[command] = result;
}

void SimulatedBoard::ClearForcedResult(uint32_t command) {
  std::lock_guard lock(mutex_);
  forcedResults_.erase(command);
}

void SimulatedBoard::PatchReply(uint32_t command, uint32_t offset, uint32_t value) {
  std::lock_guard lock(mutex_);
  // Patches for one command add up and are applied in the order given, so the later of two at the
  // same offset wins.
  replyPatches_[command].emplace_back(offset, value);
}

void SimulatedBoard::ClearReplyPatches(uint32_t command) {
  std::lock_guard lock(mutex_);
  replyPatches_.erase(command);
}

void SimulatedBoard::ReportWindowMove(const platform::Rect& rect) {
  std::lock_guard lock(mutex_);
  pendingMove_ = rect;
}

void SimulatedBoard::SetBoardMemoryFull(bool full) {
  std::lock_guard lock(mutex_);
  textures_.SetFull(full);
}

void SimulatedBoard::SetDecodeSubmissions(bool decode) {
  std::lock_guard lock(mutex_);
  decodeSubmissions_ = decode;
}

// The lock covers only the lookup. The pointer is used after it is released, so callers must read
// through it while no escape is running.
const Channel* SimulatedBoard::FindChannel(uint32_t handle) {
  std::lock_guard lock(mutex_);
  return channels_.ByHandle(handle);
}

DrawableBuffers* SimulatedBoard::FindDrawable(HWND hwnd) {
  std::lock_guard lock(mutex_);
  return drawables_.Find(HandleWord(hwnd));
}

const std::vector<uint32_t>* SimulatedBoard::FindPalette(HWND hwnd, uint32_t layer) const {
  auto it = palettes_.find({HandleWord(hwnd), layer});
  return it == palettes_.end() ? nullptr : &it->second;
}

// A DC that is not a window counts as private only while a channel is open on it.
DcRole SimulatedBoard::RoleOf(const platform::DcInfo& dc) const {
  if (dc.kind == platform::DcKind::Window) return DcRole::Window;
  return channels_.HasOpenChannelOn(HandleWord(dc.hdc)) ? DcRole::Private : DcRole::Temporary;
}

// Returns -1 so that a handler can refuse and leave in one statement; the reason stays in the
// escape's record.
int32_t SimulatedBoard::Refuse(Call& call, std::string reason) {
  call.record.refusal = std::move(reason);
  return -1;
}

int SimulatedBoard::Escape(const platform::DcInfo& dc, int cbInput, const void* in,
                           int cbOutput, void* out) {
  std::lock_guard lock(mutex_);
  // A null or empty input counts as zero bytes, so the header reads below give 0 and Dispatch
  // refuses the packet.
  const uint32_t cbIn = in != nullptr && cbInput > 0 ? static_cast<uint32_t>(cbInput) : 0;
  const uint32_t command = cbIn >= 4 ? ReadHeaderWord(in, 0) : 0;
  const bool submit = command == VO_ESC_SUBMIT || command == VO_ESC_SUBMIT_MARKED;

  EscapeRecord record{};
  // Submissions that are only counted use up a number too, so the recorded sequence can have gaps.
  record.sequence = ++sequence_;
  record.thread = GetCurrentThreadId();
  record.hdc = HandleWord(dc.hdc);
  // Taken before the handler runs, so an escape that opens or closes a channel is recorded with
  // the role its DC had beforehand.
  record.role = RoleOf(dc);
  record.command = command;
  record.mode = cbIn >= 8 ? ReadHeaderWord(in, 4) : 0;
  record.cbIn = cbInput;
  record.cbOut = cbOutput;
  record.out = HandleWord(out);
  if (!submit || decodeSubmissions_) {
    const auto* bytes = static_cast<const uint8_t*>(in);
    record.packet.assign(bytes, bytes + std::min(cbIn, kMaxPacketBytes));
  }

  // The call refers to the local record, which the handlers fill in place; it may be moved into
  // the list only after Dispatch returns.
  Call call{dc, static_cast<const uint8_t*>(in), static_cast<uint8_t*>(out),
            out != nullptr && cbOutput > 0 ? static_cast<uint32_t>(cbOutput) : 0, record};
  record.result = Dispatch(call, cbIn);
  // With decoding off, an accepted submission is just counted. A refused one is still recorded
  // with its reason, though without its packet bytes.
  if (submit && !decodeSubmissions_ && record.result > 0) {
    ++records_.acceptedUndecoded;
    return record.result;
  }
  records_.escapes.push_back(std::move(record));
  return records_.escapes.back().result;
}

int32_t SimulatedBoard::Dispatch(Call& call, uint32_t cbIn) {
  const uint32_t command = call.record.command;
  if (call.dc.hdc == nullptr) return Refuse(call, "escape on no DC");
  if (cbIn < sizeof(VO_EscapeHeader)) return Refuse(call, "packet shorter than its header");
  const Route* route = nullptr;
  for (const Route& candidate : kRoutes)
    if (candidate.command == command) route = &candidate;
  const VO_EscapeSize* sizes = SizesOf(command);
  if (route == nullptr || sizes == nullptr)
    return Refuse(call, ReasonText("unknown sub-command %u", command));
  // The handlers copy whole packet structures out of the input without a length check, so this
  // test must stay ahead of them. Longer packets are accepted.
  if (cbIn < sizes->packet)
    return Refuse(call, ReasonText("packet of %u bytes, sub-command %u needs %u", cbIn, command,
                                   sizes->packet));
  if (call.cbOut < sizes->reply)
    return Refuse(call, ReasonText("reply buffer of %u bytes, sub-command %u needs %u",
                                   call.cbOut, command, sizes->reply));
  if (route->needsWindow && call.dc.kind != platform::DcKind::Window)
    return Refuse(call, ReasonText("sub-command %u needs a window DC", command));

  // Looked up after the checks above, so a malformed packet is refused even when a result is
  // forced. A forced -1 returns here with the reply untouched; a forced 11 lets the handler run
  // and replaces its result only if that was positive.
  const auto forced = forcedResults_.find(command);
  if (forced != forcedResults_.end() && forced->second <= 0) {
    call.record.forced = true;
    return forced->second;
  }
  // Cleared first, so bytes a handler leaves unset reach the client as zero and not as its old
  // buffer contents.
  if (sizes->reply > 0) std::memset(call.out, 0, sizes->reply);
  int32_t result = (this->*route->handler)(call);
  if (result > 0 && sizes->reply > 0) ApplyReplyPatches(command, call.out, sizes->reply);
  if (result > 0 && forced != forcedResults_.end()) {
    call.record.forced = true;
    result = forced->second;
  }
  return result;
}

void SimulatedBoard::ApplyReplyPatches(uint32_t command, uint8_t* out,
                                       uint32_t replyBytes) const {
  const auto patches = replyPatches_.find(command);
  if (patches == replyPatches_.end()) return;
  // A patch must fit whole inside the reply: with 16 reply bytes, offset 12 is written and offset
  // 13 is skipped.
  for (const auto& [offset, value] : patches->second)
    if (offset <= replyBytes - 4) std::memcpy(out + offset, &value, 4);
}

// The table can still find a channel after it has closed, so the open flag is tested separately
// and gets its own refusal reason. On null the caller returns -1, as the refusal is already
// recorded.
Channel* SimulatedBoard::DrawableChannel(Call& call, uint32_t sharedInfo) {
  Channel* channel = channels_.BySharedInfo(sharedInfo);
  if (channel == nullptr) {
    Refuse(call, ReasonText("shared block 0x%08x belongs to no channel", sharedInfo));
    return nullptr;
  }
  if (!channel->open) {
    Refuse(call, ReasonText("shared block 0x%08x belongs to closed channel %u", sharedInfo,
                            channel->handle));
    return nullptr;
  }
  return channel;
}

// Tests the channel before touching the shared block, so the word is read only while an open
// channel owns that address.
std::optional<uint32_t> SimulatedBoard::HoldWord(uint32_t sharedInfo) {
  const Channel* channel = channels_.BySharedInfo(sharedInfo);
  if (channel == nullptr || !channel->open) return std::nullopt;
  return SharedWord(sharedInfo, VO_SI_HOLD);
}

void SimulatedBoard::RecordTransfer(const Call& call, uint32_t sharedInfo, const void* data,
                                    uint64_t bytes) {
  TransferRecord transfer{call.record.sequence, call.record.command, HoldWord(sharedInfo), {}, {}};
  // A missing hold word means no open channel owns the block, so its register words are not read
  // either. The pixel depth is recorded only when the depth control bit is set.
  if (transfer.hold.has_value() &&
      (SharedWord(sharedInfo, VO_RI_DEPTH_CONTROL) & VO_DEPTH_CONTROL_PIXEL_DEPTH) != 0)
    transfer.pixelDepth = SharedWord(sharedInfo, VO_RI_BITMAP_DEPTH);
  const auto* first = static_cast<const uint8_t*>(data);
  // Copied because the source is the handler's own buffer or client memory that may change later.
  // A null pointer with zero bytes, as CopyPixels passes, gives an empty copy.
  transfer.data.assign(first, first + bytes);
  records_.transfers.push_back(std::move(transfer));
}

}  // namespace board
