#include "demo.h"

std::span<const DemoSection> DemoSections() {
  static const DemoSection sections[] = {
      {"display driver and simulated board", RunDisplayDemo},
      {"Client driver: load, thread records and channels", RunDriverDemo},
      {"Video miniport: start on the simulated board", RunMiniportDemo},
      {"GL calls through the loader on a current context", RunGlCallsDemo},
      {"First primitives: glBegin, glVertex and glEnd drawn by the board", RunPrimitivesDemo},
      {"A frame: clear, matrices, coloured triangles, strips and fans", RunSceneDemo},
      {"Render modes: the frame as a feedback buffer, and a selection pick", RunRenderModesDemo},
  };
  return sections;
}
