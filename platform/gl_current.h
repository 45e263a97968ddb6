// The calling thread's current rendering context, as the system's OpenGL library keeps it:
// the proc table the driver handed out at make-current, with the context and DC it was made
// current on. The plain gl* functions read only the table.
#pragma once

#include "wingdi_types.h"

namespace platform {

class GlDriver;

struct GlCurrent {
  const GLCLTPROCTABLE* table = nullptr;  // null while no context is current
  DHGLRC context = 0;
  HDC dc = nullptr;
  GlDriver* driver = nullptr;  // the driver that made the context current
};

// The system reads the current table from the thread environment block in two instructions.
// This library is loaded with the program, so its thread words can live in the static TLS
// block and be read without a call (the initial-exec model).
[[gnu::visibility("hidden"), gnu::tls_model("initial-exec")]] extern constinit thread_local GlCurrent
    glCurrent;

}  // namespace platform
