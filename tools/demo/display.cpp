// The simulated board on its own: a window and a channel opened through ExtEscape, a
// hand-built DMA chain of three vertex packets submitted, and what the board decoded.
#include <bit>
#include <cstdio>
#include <vector>

#include "board/chain_builder.h"
#include "board/simulated_board.h"
#include "demo.h"
#include "gdi.h"
#include "oglnt/escape_protocol.h"

namespace {

uint32_t Float(float f) { return std::bit_cast<uint32_t>(f); }
float AsFloat(uint32_t w) { return std::bit_cast<float>(w); }

// Sends a packet struct as the raw input bytes of one escape, its size taken from the type, so P
// must be a flat struct without pointers to owned data. Escapes without an answer leave `reply`
// and `cbOut` at their defaults. The escape's result is handed back unchanged, and the callers
// take zero or less as failure.
template <class P>
int Send(HDC hdc, const P& packet, void* reply = nullptr, int cbOut = 0) {
  return ExtEscape(hdc, VO_ESCAPE, sizeof packet, reinterpret_cast<const char*>(&packet), cbOut,
                   static_cast<char*>(reply));
}

// Expects a byte offset inside one register set, not a full register address; RunDisplayDemo
// reduces the address first.
const char* RegisterName(uint32_t within) {
  switch (within) {
    case VO_VTX_A: return "A";
    case VO_VTX_R: return "R";
    case VO_VTX_G: return "G";
    case VO_VTX_B: return "B";
    case VO_VTX_X: return "x";
    case VO_VTX_Y: return "y";
    case VO_VTX_Z: return "z";
    case VO_VTX_KICK: return "kick";
    default: return "?";
  }
}

// A plain vertex packet: colour A R G B (x256), window x y z, then the kick word.
std::vector<uint32_t> Vertex(float r, float g, float b, float x, float y, float z, uint32_t kick) {
  // Alpha is fixed at 256, so pure red gives 256, 256, 0, 0 for A, R, G, B. Seven words are float
  // bit patterns, while the kick stays a plain integer; the listing of register writes has to tell
  // the two apart.
  return {Float(256), Float(256 * r), Float(256 * g), Float(256 * b),
          Float(x),   Float(y),       Float(z),       kick};
}

}  // namespace

int RunDisplayDemo() {
  board::StartBoard();
  board::SimulatedBoard& board = board::SimulatedBoard::Instance();
  board.Reset();

  // Read as left, top, right, bottom, this is a 320 x 240 window. The vertices below use the same
  // coordinates as the rectangle: x from 120 to 400 and y from 70 to 270 all fall inside it.
  const platform::WindowDc window = platform::CreateWindowDC(1, {100, 50, 420, 290});
  // Two DCs are in play: the channel is opened on this one, and the chain is submitted on the
  // window's.
  HDC display = CreateDCA("display", nullptr, nullptr, nullptr);
  VO_ChannelInfo channel{};
  VO_OpenChannelPacket open{};
  open.header.command = VO_ESC_OPEN_CHANNEL;
  const int opened = Send(display, open, &channel, sizeof channel);
  std::printf("Channel %u opened (result %d): buffers A 0x%08x and B 0x%08x, %u bytes each,\n",
              channel.channel, opened, channel.bufferA, channel.bufferB, channel.bufferSize);
  std::printf("  shared block 0x%08x, register aperture 0x%08x\n", channel.sharedInfo,
              channel.aperture);
  if (opened <= 0 || window.hdc == nullptr) return 1;

  // The builder needs the buffer address and the aperture from the reply, so the channel must be
  // open by now.
  board::ChainBuilder chain(channel.bufferA, channel.aperture, board::SlotLayout::Plain);
  // One vertex goes to each of three register sets, and only the last carries a triangle kick. The
  // first two just load their sets; a kick on either of them would ask for a drawing before all
  // three corners were in place.
  chain.Vertex(VO_REG_VERTEX_SET0, Vertex(1, 0, 0, 120, 270, 0.25f, VO_KICK_NONE));
  chain.Vertex(VO_REG_VERTEX_SET1, Vertex(0, 1, 0, 400, 270, 0.50f, VO_KICK_NONE));
  chain.Vertex(VO_REG_VERTEX_SET2, Vertex(0, 0, 1, 260, 70, 0.75f, VO_KICK_TRIANGLE));
  const board::Batch batch = chain.Close();

  VO_SubmitPacket submit{};
  submit.header = {VO_ESC_SUBMIT, VO_ESC_MODE_DRAWABLE, {}};
  submit.chainStart = batch.chainStart;
  // The address of the second 32-bit word of the chain, four bytes after its start.
  submit.chainSecond = batch.chainStart + 4;
  submit.length = batch.length;
  submit.sharedInfo = channel.sharedInfo;
  const int submitted = Send(window.hdc, submit);
  std::printf("Submitted a chain of %u bytes at 0x%08x on the window DC (result %d)\n",
              batch.length, batch.chainStart, submitted);

  const board::Records& records = board.records();
  // Also guards the back() below, which needs at least one recorded submission.
  if (submitted <= 0 || records.submits.empty()) return 1;
  const board::SubmitRecord& s = records.submits.back();
  std::printf("The board read %zu packets into %zu register writes:\n", s.packets.size(),
              s.writeCount);
  // Writes of all submissions share one array; a submission owns the range that begins at
  // firstWrite and runs for writeCount entries. Draw events are indexed the same way further down.
  for (size_t i = s.firstWrite; i < s.firstWrite + s.writeCount; ++i) {
    const board::RegisterWriteRecord& w = records.writes[i];
    // Sets lie VO_REG_SET_BYTES apart from set 0, so the quotient is the set and the remainder the
    // register in it: the x register of set 1 gives 1 and VO_VTX_X.
    const uint32_t set = (w.reg - VO_REG_VERTEX_SET0) / VO_REG_SET_BYTES;
    const uint32_t within = (w.reg - VO_REG_VERTEX_SET0) % VO_REG_SET_BYTES;
    if (within == VO_VTX_KICK)
      std::printf("  0x%07x  set %u %-4s = %u\n", w.reg, set, RegisterName(within), w.value);
    else
      std::printf("  0x%07x  set %u %-4s = %g\n", w.reg, set, RegisterName(within),
                  AsFloat(w.value));
  }
  for (size_t i = s.firstDraw; i < s.firstDraw + s.drawCount; ++i) {
    const board::DrawEvent& d = records.draws[i];
    std::printf("Draw event: %s (kick %u at 0x%07x)%s\n", board::PrimitiveName(d.primitive), d.kick,
                d.kickRegister, d.perspective ? ", perspective" : "");
    for (uint32_t v = 0; v < d.vertexCount; ++v) {
      const board::VertexSnapshot& x = d.vertices[v];
      std::printf("  set %u: x %g y %g z %g  A %g R %g G %g B %g\n", x.set, AsFloat(x.x),
                  AsFloat(x.y), AsFloat(x.z), AsFloat(x.a), AsFloat(x.r), AsFloat(x.g),
                  AsFloat(x.b));
    }
  }

  DeleteDC(display);
  platform::DestroyWindowDC(window.hwnd);
  // Three vertices with a single kick must give exactly one draw event; none or several count as
  // failure.
  return s.drawCount == 1 ? 0 : 1;
}
