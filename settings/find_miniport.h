// Finding the board's miniport among the system's display devices.
#pragma once

#include "miniport/private_requests.h"
#include "win32.h"

// Tries "\\.\Display100" down to "\\.\Display0"; true, with the board's record, for the first
// device whose miniport answers as this board's. Reports each device it opens on standard output.
bool FindMiniport(BoardConfig& board);
// Asks an open display device for the board configuration record; true when a whole record of
// this version came back and names the board's bridge or chip.
bool QueryBoardConfig(HANDLE device, BoardConfig& board);
