// Build-time checks of the command table: the stub kinds, the slot numbers and the forwarding
// argument lists. A wrong entry fails the build instead of reaching a slot of another command.
#include "dispatch_slots.h"
#include "gl_command_table.h"
#include "win32.h"

namespace {

constexpr uint32_t CountKind(VO_StubKind kind) {
  uint32_t count = 0;
  for (const VO_GlCommand& command : vo_glCommands) count += command.kind == kind ? 1 : 0;
  return count;
}

// glAreTexturesResident answers through the texture code, so it is a direct stub rather than
// an ignored one: 56 direct and 5 no-op commands.
static_assert(CountKind(VO_StubKind::TABLE) == 177);
static_assert(CountKind(VO_StubKind::FAST) == 98);
static_assert(CountKind(VO_StubKind::DIRECT) == 56);
static_assert(CountKind(VO_StubKind::NOOP) == 5);

constexpr bool IsUnusedSlot(uint32_t slot) {
  for (VO_Slot unused : vo_unusedSlots)
    if (unused == slot) return true;
  return false;
}

// Number of commands on `slot`.
constexpr uint32_t SlotUsers(uint32_t slot) {
  uint32_t users = 0;
  for (const VO_GlCommand& command : vo_glCommands) users += command.slot == slot ? 1 : 0;
  return users;
}

// Every slot below the count belongs to exactly one command, except the unused ones, which
// belong to none; commands without a slot say so with VO_NO_SLOT.
constexpr bool SlotsPartitioned() {
  for (uint32_t slot = 0; slot < VO_SLOT_COUNT; ++slot)
    if (SlotUsers(slot) != (IsUnusedSlot(slot) ? 0u : 1u)) return false;
  for (const VO_GlCommand& command : vo_glCommands)
    if (command.slot >= VO_SLOT_COUNT && command.slot != VO_NO_SLOT) return false;
  return true;
}
static_assert(SlotsPartitioned(), "a slot is used twice, left out, or out of range");
static_assert(sizeof(vo_unusedSlots) / sizeof(vo_unusedSlots[0]) == 13);

// Table and fast-path stubs call through a slot.
constexpr bool SlottedWhereNeeded() {
  for (const VO_GlCommand& command : vo_glCommands)
    if ((command.kind == VO_StubKind::TABLE || command.kind == VO_StubKind::FAST) &&
        command.slot == VO_NO_SLOT)
      return false;
  return true;
}
static_assert(SlottedWhereNeeded(), "a table or fast-path command has no slot");

// The fast-path commands are exactly the vertex-attribute slots 2-67 and 69-100, the slots
// that the fast routines fill.
constexpr bool FastIsVertexSlots() {
  for (const VO_GlCommand& command : vo_glCommands) {
    const bool vertexSlot =
        (command.slot >= 2 && command.slot <= 67) || (command.slot >= 69 && command.slot <= 100);
    if (vertexSlot != (command.kind == VO_StubKind::FAST)) return false;
  }
  return true;
}
static_assert(FastIsVertexSlots(), "fast-path kind and vertex slots disagree");

// Each argument list names every parameter of its entry once, so a generated stub forwards
// a well-formed call and drops no argument.
#pragma GCC diagnostic push
#pragma GCC diagnostic error "-Wunused-parameter"
#define VO_CHECK_FORWARDING(name, result, parameters, arguments, kind, slot)              \
  static_assert(sizeof([] parameters -> result {                                         \
                  result(APIENTRY * next) parameters = nullptr;                          \
                  return next arguments;                                                 \
                }) > 0,                                                                  \
                "gl" #name ": the arguments do not forward the parameters");
VO_GL_COMMANDS(VO_CHECK_FORWARDING)
#undef VO_CHECK_FORWARDING
#pragma GCC diagnostic pop

}  // namespace
