// Sections of the demo. Each file of this folder defines one run function, declared here and
// listed in sections.cpp.
#pragma once

#include <memory>
#include <span>

#include "board/whole_stack.h"

struct DemoSection {
  const char* title;
  int (*run)();  // 0 on success
};

std::span<const DemoSection> DemoSections();

int RunDisplayDemo();  // display.cpp: the simulated board and its display driver
int RunDriverDemo();  // driver.cpp: loading the client driver, its channels
int RunMiniportDemo();  // miniport.cpp: the miniport's start on the simulated board
int RunGlCallsDemo();  // gl_calls.cpp: plain gl* calls through the loader on a current context
int RunPrimitivesDemo();  // primitives.cpp: primitives through the loader, as the board drew them
int RunSceneDemo();  // scene.cpp: a cleared, transformed frame of coloured primitives
int RunStackDemo();  // stack.cpp: the whole stack from the miniport, the frame drawn on it
int RunPicturedSceneDemo();  // pictured_scene.cpp: a lit, depth-tested, blended frame as PNG
int RunSettingsDemo();  // settings.cpp: the settings page on the board, applied and read at the next start
int RunRenderModesDemo();  // render_modes.cpp: the frame in feedback mode, and a selection pick

// The whole stack booted from the miniport's board (stack.cpp); null after saying why not.
std::unique_ptr<board::WholeStack> BootWholeStack();

// The frame of scene.cpp: its projection (multiplied onto the current matrix), its modelview
// (loaded) and its pieces, each drawn by one call.
void SetSceneProjection();
void SetSceneModelview();
int ScenePieceCount();
const char* ScenePieceTitle(int piece);
void DrawScenePiece(int piece);
