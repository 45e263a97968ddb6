// Placeholder until the miniport answers IOCTL_TARVEL_QUERY_BOARD_CONFIG: the diagnostic-request
// work that builds that answer replaces this file and removes its callers (the settings tests and
// the demo's settings section). Until then a process's query to the started board's display
// device is answered here from what the miniport found, as the miniport will answer it; every
// other request goes on to the miniport.
#pragma once

namespace board {

// Attaches the answer under the started adapter's device name; false when no adapter started.
bool AttachPlaceholderBoardConfigAnswer();

}  // namespace board
