// Slot numbers of the driver's dispatch tables (VO_DispatchTable), generated from the command
// table. A slot takes exactly the arguments of its command and returns its result. The slots
// that no command uses stay 0 in every table.
#pragma once

#include <cstdint>

#include "gl_command_table.h"

#define VO_SLOT_ENUMERATOR(name, result, parameters, arguments, kind, slot) \
  VO_IF_SLOTTED(slot, VO_SLOT_##name = slot, )

enum VO_Slot : uint32_t {
  VO_GL_COMMANDS(VO_SLOT_ENUMERATOR)

  VO_SLOT_UNUSED_149 = 149,
  VO_SLOT_UNUSED_269 = 269,
  VO_SLOT_UNUSED_270 = 270,
  VO_SLOT_UNUSED_307 = 307,
  VO_SLOT_UNUSED_308 = 308,
  VO_SLOT_UNUSED_309 = 309,
  VO_SLOT_UNUSED_310 = 310,
  VO_SLOT_UNUSED_311 = 311,
  VO_SLOT_UNUSED_312 = 312,
  VO_SLOT_UNUSED_313 = 313,
  VO_SLOT_UNUSED_314 = 314,
  VO_SLOT_UNUSED_315 = 315,
  VO_SLOT_UNUSED_316 = 316,
};

#undef VO_SLOT_ENUMERATOR

inline constexpr uint32_t VO_SLOT_COUNT = 329;

inline constexpr VO_Slot vo_unusedSlots[] = {
    VO_SLOT_UNUSED_149, VO_SLOT_UNUSED_269, VO_SLOT_UNUSED_270, VO_SLOT_UNUSED_307,
    VO_SLOT_UNUSED_308, VO_SLOT_UNUSED_309, VO_SLOT_UNUSED_310, VO_SLOT_UNUSED_311,
    VO_SLOT_UNUSED_312, VO_SLOT_UNUSED_313, VO_SLOT_UNUSED_314, VO_SLOT_UNUSED_315,
    VO_SLOT_UNUSED_316,
};
