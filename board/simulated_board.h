// The simulated board and its stand-in display driver: answers every sub-command of escape
// 0x1100 behind ExtEscape, reads submitted DMA chains during the escape, keeps per-drawable
// buffers and texture memory, records everything for tests and lets tests replace answers.
//
// One board per process (Instance); StartBoard installs it into the platform. Escapes may
// arrive on several threads; records are read by tests while no escape is in flight.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "board/board_config.h"
#include "board/board_records.h"
#include "board/channels.h"
#include "board/drawable_buffers.h"
#include "board/texture_memory.h"
#include "board/vertex_registers.h"
#include "gdi.h"

namespace board {

class SimulatedBoard final : public platform::DisplayDriver {
 public:
  static SimulatedBoard& Instance();

  int Escape(const platform::DcInfo& dc, int cbInput, const void* in, int cbOutput,
             void* out) override;

  // Forgets everything (records, overrides, channels and their memory, buffers, texture
  // memory, registers) and starts over with `config`, standing alone (no miniport).
  void Reset(const BoardConfig& config);
  // The same, keeping how the board was started: standing alone with the default
  // configuration, or from the miniport with what it reported and its channel buffers.
  void Reset();
  // Started from the miniport: the board's answers from what it reported, and channel buffers
  // from its hand-out. Both must outlive the start (until the next Reset with a configuration).
  void StartFromMiniport(const BoardConfig& config, ChannelBufferSource* buffers);
  // Forgets what was recorded and keeps the board's state, for runs too long to record whole.
  void ClearRecords();

  // Overrides. A forced result <= 0 refuses the sub-command without acting on it; a forced
  // result > 0 replaces the result of a handled one (for example the entry count of 11).
  void ForceResult(uint32_t command, int32_t result);
  void ClearForcedResult(uint32_t command);
  // Puts `value` at byte `offset` of the sub-command's reply after the board filled it.
  void PatchReply(uint32_t command, uint32_t offset, uint32_t value);
  void ClearReplyPatches(uint32_t command);
  // The next submission reports this window rectangle as moved (status bit 0 and the
  // rectangle in the shared block) and the drawable moves there.
  void ReportWindowMove(const platform::Rect& rect);
  void SetBoardMemoryFull(bool full);
  // false: submissions are accepted without decoding and without records (benchmarks); the
  // register image is still acted on.
  void SetDecodeSubmissions(bool decode);

  const BoardConfig& config() const { return config_; }
  const Records& records() const { return records_; }
  const Channel* FindChannel(uint32_t handle);
  DrawableBuffers* FindDrawable(HWND hwnd);
  const TextureMemory& textureMemory() const { return textures_; }
  const VertexRegisters& registers() const { return registers_; }
  uint32_t liveContexts() const { return liveContexts_; }
  size_t openChannels() const { return channels_.OpenCount(); }
  const std::vector<uint32_t>* FindPalette(HWND hwnd, uint32_t layer) const;

 private:
  SimulatedBoard();

  struct Call {
    const platform::DcInfo& dc;
    const uint8_t* in;
    uint8_t* out;
    uint32_t cbOut;
    EscapeRecord& record;

    template <class T>
    T Packet() const {
      T packet;
      std::memcpy(&packet, in, sizeof packet);
      return packet;
    }
    template <class T>
    void Reply(const T& reply) const {
      std::memcpy(out, &reply, sizeof reply);
    }
  };
  using Handler = int32_t (SimulatedBoard::*)(Call&);
  struct Route {
    uint32_t command;
    Handler handler;
    bool needsWindow;
  };
  static const Route kRoutes[];

  static int32_t Refuse(Call& call, std::string reason);
  DcRole RoleOf(const platform::DcInfo& dc) const;
  int32_t Dispatch(Call& call, uint32_t cbIn);
  void ApplyReplyPatches(uint32_t command, uint8_t* out, uint32_t replyBytes) const;
  // The open channel whose shared block the packet names, or a refusal reason.
  Channel* DrawableChannel(Call& call, uint32_t sharedInfo);
  std::optional<uint32_t> HoldWord(uint32_t sharedInfo);
  // The byte count of a packet's pixel rectangle, or nothing after refusing the packet.
  std::optional<uint64_t> RectangleBytes(Call& call, uint32_t sharedInfo, int32_t width,
                                         int32_t height);
  // Records a transfer with a copy of its bytes and the hold word of the shared block.
  void RecordTransfer(const Call& call, uint32_t sharedInfo, const void* data, uint64_t bytes);

  // Handlers, one a sub-command (context_escapes.cpp, pixel_escapes.cpp, memory_escapes.cpp,
  // channel_escapes.cpp, submit_escape.cpp).
  int32_t MakeCurrent(Call& call);
  int32_t CreateContext(Call& call);
  int32_t CreateLayerContext(Call& call);
  int32_t DeleteContext(Call& call);
  int32_t DescribeLayerPlane(Call& call);
  int32_t GetLayerPalette(Call& call);
  int32_t RealizeLayerPalette(Call& call);
  int32_t SetLayerPalette(Call& call);
  int32_t SwapLayerBuffers(Call& call);
  int32_t WritePixels(Call& call);
  int32_t ReadPixels(Call& call);
  int32_t Bitmap(Call& call);
  int32_t CopyPixels(Call& call);
  int32_t BoardMemory(Call& call);
  int32_t LoadTexture(Call& call);
  int32_t OpenChannel(Call& call);
  int32_t CloseChannel(Call& call);
  int32_t Submit(Call& call);

  int32_t ReplyContext(Call& call, uint32_t pixelFormat, uint32_t layer);
  std::vector<uint32_t>& Palette(const platform::DcInfo& dc, uint32_t layer);
  void ApplyPendingClear(uint32_t sharedInfo, DrawableBuffers& drawable, uint32_t submit,
                         SubmitRecord& submitRecord);
  void DecodeBatch(const Channel& channel, SubmitRecord& submit, uint32_t submitIndex);

  void ResetLocked(const BoardConfig& config, ChannelBufferSource* buffers);

  std::mutex mutex_;
  BoardConfig config_;
  BoardConfig startConfig_;
  ChannelBufferSource* bufferSource_ = nullptr;
  Records records_;
  std::map<uint32_t, int32_t> forcedResults_;
  std::map<uint32_t, std::vector<std::pair<uint32_t, uint32_t>>> replyPatches_;
  std::optional<platform::Rect> pendingMove_;
  bool decodeSubmissions_ = true;
  ChannelTable channels_;
  DrawableTable drawables_;
  TextureMemory textures_;
  VertexRegisters registers_;
  std::map<std::pair<uint32_t, uint32_t>, std::vector<uint32_t>> palettes_;  // (hwnd, layer)
  uint32_t liveContexts_ = 0;
  uint32_t sequence_ = 0;
};

// Installs the board as the platform's display driver (again after another was installed).
void StartBoard();

// Planes a draw-buffer code names: front, back or both; none for other codes.
std::vector<Plane> ColorPlanes(uint32_t drawBuffer);

const void* ClientPointer(uint32_t address);

// The draw-buffer code of the plane the shared block names as current.
uint32_t CurrentDrawBuffer(uint32_t sharedInfo);

// Largest pixel rectangle and bitmap the board takes in one escape, in bytes.
inline constexpr uint64_t kMaxTransferBytes = 64ull * 1024 * 1024;

}  // namespace board
