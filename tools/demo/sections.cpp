/*
 * Pairs a line of text with the function that runs it for each demo section, and hands the table
 * out as a span.
 */
#include "demo.h"

std::span<const DemoSection> DemoSections() {
  // Static because the span only points at the array; an automatic one would be gone once the
  // function returned.
  static const DemoSection sections[] = {
      {"The whole stack from the miniport: boot, mode, and a frame through the miniport's DMA buffers",
       RunStackDemo},
      {"display driver and simulated board", RunDisplayDemo},
      {"Client driver: load, thread records and channels", RunDriverDemo},
      {"Video miniport: start on the simulated board", RunMiniportDemo},
      {"GL calls through the loader on a current context", RunGlCallsDemo},
      {"First primitives: glBegin, glVertex and glEnd drawn by the board", RunPrimitivesDemo},
      {"Pictures: a lit, depth-tested, blended frame drawn by the board, read from the screen the miniport mapped",
       RunPicturedSceneDemo},
      {"Settings page: the board's options applied and read at the next start", RunSettingsDemo},
      {"Render modes: the frame as a feedback buffer, and a selection pick", RunRenderModesDemo},
  };
  // The span takes its length from the array's type.
  return sections;
}
