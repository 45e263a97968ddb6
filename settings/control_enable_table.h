// Which of the page's check boxes a configuration leaves the user: one word per 3D-RAM chip count
// and user configuration mask.
#pragma once

#include <cstdint>
#include <optional>

// Bits of an enable word.
enum : uint16_t {
  ENABLE_GAMMA_CORRECTED = 0x01,  // check box 1013
  ENABLE_STENCIL_PLANES = 0x08,   // check box 1018
  ENABLE_OVERLAY_PLANES = 0x10,   // check box 1017
};

// The word for a mask with at most one colour bit, or none for a chip count other than 4, 6, 12.
std::optional<uint16_t> ControlEnableWord(uint32_t ramChipCount, uint32_t userConfigurationMask);
