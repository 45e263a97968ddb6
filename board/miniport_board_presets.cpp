// The board variants: each answers the miniport's probes the way one kind of board would.
#include <algorithm>

#include "board/miniport_board.h"

namespace board {
namespace {

using R = MiniportRamdac;
using M = PciMechanisms;

const MiniportBoardVariant kPresets[] = {
    // The RAMDAC kinds and 3D-RAM configurations.
    {.name = "pemto1_12chip"},
    {.name = "pemto2_6chip", .bridgeRevision = 2, .chipRevision = 2, .formatterId = 0xFF,
     .ramConfig = 1, .textureBytes = 8u << 20},
    {.name = "pemto3_4chip", .bridgeRevision = 2, .chipRevision = 0, .formatterId = 0x01,
     .ramConfig = 2, .textureBytes = 4u << 20},
    {.name = "ti3026", .ramdac = R::Ti3026, .textureBytes = 2u << 20},
    {.name = "ramconfig3", .ramConfig = 3, .textureBytes = 1u << 20},
    // Texture memory: none, and a size between the probed ones.
    {.name = "texture_none", .textureBytes = 0},
    {.name = "texture_12mb", .textureBytes = 12u << 20},
    // Boards the miniport refuses.
    {.name = "no_ramdac", .ramdac = R::None},
    {.name = "chip_rev3", .chipRevision = 3},
    {.name = "bridge_rev0", .bridgeRevision = 0},
    {.name = "chip_alone", .hasBridge = false},
    {.name = "no_board", .present = false},
    {.name = "bar_32mb", .bar0Size = 0x2000000},
    // A BAR with room for the register window only.
    {.name = "bar_64mb", .bar0Size = 0x4000000},
    // How the system presents the board.
    {.name = "bar_unassigned", .bar0Base = 0},
    {.name = "chip_visible", .allFunctionsVisible = true},
    {.name = "bus1", .bus = 1, .device = 12, .busCount = 2},
    // Host bridges.
    {.name = "host_mech1", .mechanisms = M::FirstOnly},
    {.name = "host_mech2", .mechanisms = M::SecondOnly},
    {.name = "host_no_mech", .mechanisms = M::None},
};

}  // namespace

std::span<const MiniportBoardVariant> MiniportBoardPresets() { return kPresets; }

const MiniportBoardVariant* FindMiniportBoardPreset(std::string_view name) {
  const auto it = std::find_if(std::begin(kPresets), std::end(kPresets),
                               [&](const MiniportBoardVariant& v) { return name == v.name; });
  return it == std::end(kPresets) ? nullptr : it;
}

}  // namespace board
