/*
 * Keeps the register words and turns kicks into draw events. Apply maps a flat alias to its set's
 * register, stores the word, tracks colours on the side and, on a kick, copies the vertex sets
 * into an event. The colour tracking needs the address as written, because the stored word no
 * longer shows which way it came.
 */
#include "board/vertex_registers.h"

#include "oglnt/escape_protocol.h"

namespace board {
namespace {

constexpr uint32_t kSetsBase = VO_REG_VERTEX_SET0;
constexpr uint32_t kSetsEnd = VO_REG_VERTEX_SET0 + VO_REG_VERTEX_SETS * VO_REG_SET_BYTES;
// The alias range is the set range shifted by a constant, so subtracting that constant gives the
// set's own register.
constexpr uint32_t kAliasBase = kSetsBase + VO_REG_FLAT_ALIAS;
constexpr uint32_t kAliasEnd = kSetsEnd + VO_REG_FLAT_ALIAS;

bool InAlias(uint32_t reg) { return reg >= kAliasBase && reg < kAliasEnd; }

// Flat aliases address the same registers as their sets.
uint32_t Canonical(uint32_t reg) { return InAlias(reg) ? reg - VO_REG_FLAT_ALIAS : reg; }

bool IsColor(uint32_t within) { return within >= VO_VTX_A && within <= VO_VTX_B; }

}  // namespace

VertexRegisters::VertexRegisters() { Reset(); }

void VertexRegisters::Reset() {
  words_.fill(0);
  colorViaAlias_.fill(false);
  for (auto& color : drawColors_) color.fill(0);
}

uint32_t VertexRegisters::Read(uint32_t reg) const {
  return words_[(Canonical(reg) - kRegisterWindowBase) / 4];
}

bool VertexRegisters::Apply(const RegisterWrite& write, uint32_t submit,
                            std::vector<DrawEvent>& events) {
  const uint32_t reg = Canonical(write.reg);
  // Stored before any decoding, so a kick that draws nothing still leaves its value readable.
  words_[(reg - kRegisterWindowBase) / 4] = write.value;
  if (reg < kSetsBase || reg >= kSetsEnd) return true;

  const uint32_t within = (reg - kSetsBase) % VO_REG_SET_BYTES;
  if (IsColor(within)) {
    const uint32_t set = (reg - kSetsBase) / VO_REG_SET_BYTES;
    // The colour words lie in a, r, g, b order, four bytes apart, giving components 0 to 3.
    const uint32_t component = (within - VO_VTX_A) / 4;
    // Only the addressed set's flag changes, though an alias write changes the drawing colour of
    // all three: after one to set 0, sets 1 and 2 keep their flags.
    colorViaAlias_[set] = InAlias(write.reg);
    // A colour written through a flat alias is the drawing colour of all three sets.
    if (InAlias(write.reg)) {
      for (auto& color : drawColors_) color[component] = write.value;
    } else {
      drawColors_[set][component] = write.value;
    }
  }
  if (within != VO_VTX_KICK) return true;

  const uint32_t kick = write.value;
  const uint32_t primitive = kick & VO_KICK_PRIMITIVE_MASK;
  const uint32_t first = (kick >> VO_KICK_SET_SHIFT) & VO_KICK_SET_MASK;
  // Tested before the set number, so a kick without a primitive is accepted whatever set it names.
  if (primitive == VO_KICK_NONE) return true;
  if (first >= VO_REG_VERTEX_SETS) return false;

  DrawEvent event{};
  event.submit = submit;
  event.kickRegister = write.reg;
  event.kick = kick;
  event.primitive = static_cast<Primitive>(primitive);
  event.perspective = (kick & VO_KICK_PERSPECTIVE) != 0;
  event.vertexCount = primitive;  // a point uses one set, a line two, a triangle three
  for (uint32_t i = 0; i < event.vertexCount; ++i) {
    // Sets wrap around: a triangle starting at set 2 uses 2, 0 and 1, in that order.
    const uint32_t set = (first + i) % VO_REG_VERTEX_SETS;
    const uint32_t base = kSetsBase + set * VO_REG_SET_BYTES;
    const auto word = [&](uint32_t offset) { return Read(base + offset); };
    // The words are copied, so later writes to the set leave this event unchanged.
    event.vertices[i] = {set,
                         word(VO_VTX_S), word(VO_VTX_T), word(VO_VTX_LOD), word(VO_VTX_FOG),
                         word(VO_VTX_A), word(VO_VTX_R), word(VO_VTX_G), word(VO_VTX_B),
                         word(VO_VTX_X), word(VO_VTX_Y), word(VO_VTX_Z),
                         colorViaAlias_[set], drawColors_[set]};
  }
  events.push_back(event);
  return true;
}

const char* PrimitiveName(Primitive primitive) {
  switch (primitive) {
    case Primitive::Point: return "point";
    case Primitive::Line: return "line";
    case Primitive::Triangle: return "triangle";
  }
  // Reached only by a value outside the enumerators.
  return "?";
}

}  // namespace board
