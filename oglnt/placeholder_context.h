// Placeholder for the context record, the buffer descriptor and the matrix stacks: the work on
// contexts (and later on matrices) replaces this header with the real records, which keep the
// members named here. It holds only what the hook defaults and the fallback helpers touch.
#pragma once

#include <cstdint>

#include "context_hooks.h"
#include "device.h"
#include "fallback.h"
#include "gl11.h"

// The common header of a colour or ancillary buffer descriptor.
struct VO_Buffer {
  int32_t kind;
  VO_Context* context;
  int32_t width;   // pixels of the storage last sized
  int32_t height;
  void* data;      // first element; null while there is no storage
  void* allocation;
  uint32_t allocationSize;
  int32_t elementSize;
  int32_t rowPitch;
  void* bindingBlock;
};

// A pushed matrix with the two blocks and the word that travel with it.
struct VO_MatrixStackEntry {
  float matrix[16];
  float saved[2][16];
  uint32_t word;
};

struct VO_MatrixStack {
  VO_MatrixStackEntry* entries;
  VO_MatrixStackEntry* top;
  uint32_t* changedFlags;  // one word a level
  int32_t level;
};

struct VO_Context {
  int32_t primitiveClass;  // 0 points, 1 lines, 2 polygons, -1 none
  int32_t lastBeginMode;
  uint8_t blendEnable;
  GLenum blendSource;
  GLenum blendDest;
  VO_MatrixStack modelviewStack;
  VO_MatrixStack projectionStack;
  VO_MatrixStack textureStack;
  uint8_t colorIndexMode;
  uint8_t hasAccum;
  uint8_t doubleBuffered;
  uint8_t hasStencil;
  VO_Buffer frontBuffer;
  VO_Buffer backBuffer;
  VO_Buffer stencilBuffer;
  VO_Buffer accumBuffer;
  VO_PathSelection path;
  void* initBlock;  // a block an init hook may make, freed at deletion
  uint32_t textureBindingCount;
  VO_ContextHooks hooks;
  VO_Device* device;
};

// The default state of the context's live-state copy, and its state validation.
void VO_InitContextState(VO_Context* context);
void VO_ValidateContextState(VO_Context* context);

// Brings freshly allocated matrix stacks, all at level 0, to their initial contents.
void VO_InitMatrixStacks(VO_Context* context);
