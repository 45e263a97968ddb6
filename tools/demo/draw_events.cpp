/*
 * Prints two of the simulated board's logs, submissions and draw events, from a given index to the
 * end. A caller notes the size of a log, makes its GL calls and passes that size as `from`, so
 * only the new entries appear. Both functions just read the records, whose vertex values are kept
 * as raw words and turned back into floats for printing.
 */
#include "draw_events.h"

#include <bit>
#include <cstdint>
#include <cstdio>

#include "board/simulated_board.h"

namespace {

float FloatOf(uint32_t word) { return std::bit_cast<float>(word); }

const char* BufferName(board::BufferId buffer) {
  switch (buffer) {
    case board::BufferId::A: return "A";
    case board::BufferId::B: return "B";
    case board::BufferId::None: break;
  }
  return "-";
}

}  // namespace

void PrintSubmits(size_t from) {
  const auto& submits = board::SimulatedBoard::Instance().records().submits;
  for (size_t i = from; i < submits.size(); ++i) {
    const board::SubmitRecord& s = submits[i];
    // The last two arguments add the error text for a rejected submission and print nothing for an
    // accepted one.
    std::printf("    submission to buffer %s: chain 0x%08x, %u bytes, %zu packets%s%s\n",
                BufferName(s.buffer), s.chainStart, s.length, s.packets.size(),
                s.ok ? "" : ", rejected: ", s.ok ? "" : s.error.c_str());
  }
}

void PrintDraws(size_t from, bool withColour) {
  const auto& draws = board::SimulatedBoard::Instance().records().draws;
  if (from == draws.size()) std::printf("      nothing drawn\n");
  for (size_t i = from; i < draws.size(); ++i) {
    const board::DrawEvent& event = draws[i];
    std::printf("      %-8s kick 0x%02x at register 0x%07x:", board::PrimitiveName(event.primitive),
                event.kick, event.kickRegister);
    for (uint32_t v = 0; v < event.vertexCount; ++v) {
      const board::VertexSnapshot& s = event.vertices[v];
      // With colour, each vertex gets a line of its own; without, all share the event's line.
      std::printf("%s set %u (%.1f, %.1f)", withColour ? "\n        " : "  ", s.set,
                  FloatOf(s.x), FloatOf(s.y));
      if (withColour) {
        std::printf(" ARGB %.0f %.0f %.0f %.0f", FloatOf(s.a), FloatOf(s.r), FloatOf(s.g),
                    FloatOf(s.b));
      }
    }
    std::printf("\n");
  }
}
