// The chip's register file as the board models it: the q block and the three vertex register
// sets (written directly or through their flat-shading aliases). A write to a kick register
// becomes a draw event that names the sets it uses and their contents at that moment. The
// file keeps its contents across batches, as the chip does.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "board/dma_chain.h"

namespace board {

enum class Primitive : uint8_t { Point = 1, Line = 2, Triangle = 3 };

// "point", "line" or "triangle", for reports.
const char* PrimitiveName(Primitive primitive);

// The words of one vertex register set when a kick used it.
struct VertexSnapshot {
  uint32_t set;
  uint32_t s, t, lod, fog, a, r, g, b, x, y, z;  // raw register words
  bool colorViaAlias;  // the last colour write to the set came through its flat alias
  // The colour the chip draws the vertex with, a r g b: a colour written through any set's
  // flat alias is the drawing colour of all three sets until a set's own colour is written.
  std::array<uint32_t, 4> drawColor;
};

struct DrawEvent {
  uint32_t submit;        // index of the submission in the board's records
  uint32_t kickRegister;  // register offset that received the kick
  uint32_t kick;          // the kick value
  Primitive primitive;
  bool perspective;       // kick bit 0x10
  uint32_t vertexCount;   // 1, 2 or 3
  std::array<VertexSnapshot, 3> vertices;
};

class VertexRegisters {
 public:
  VertexRegisters();

  // Applies one write; a kick that draws appends its event to `events`. Returns false for a
  // kick that names no register set (first set 3), which draws nothing.
  bool Apply(const RegisterWrite& write, uint32_t submit, std::vector<DrawEvent>& events);

  // The word at a register offset inside the window (flat aliases read their set).
  uint32_t Read(uint32_t reg) const;

  void Reset();

 private:
  static constexpr uint32_t kWords = (kRegisterWindowEnd - kRegisterWindowBase) / 4;
  std::array<uint32_t, kWords> words_;
  std::array<bool, 3> colorViaAlias_;
  std::array<std::array<uint32_t, 4>, 3> drawColors_;  // a r g b per set
};

}  // namespace board
