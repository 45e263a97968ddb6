// The hook table of a context: the procedures through which the generic GL code asks the
// hardware layer for services (window rectangle, rectangle reads, board memory, texture
// residency) and tells it of changes (blending, capabilities, fallback reasons, matrices,
// display lists), and the steps of context initialisation and release. VO_InstallContextHooks
// fills it with the defaults below once per context; every word then holds a procedure, the
// notifications included, so a caller never tests a word before calling it.
#pragma once

#include <cstdint>

#include "escape_senders.h"
#include "gl11.h"

struct VO_Context;
struct VO_DispatchTable;
struct VO_TextureImage;

// The window rectangle as windowRectHook reports it: screen position and size in pixels.
struct VO_WindowExtent {
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
};

using VO_ContextProc = void (*)(VO_Context* context);
// A step of initialisation: non-zero when it succeeded. A failed step leaves GL_OUT_OF_MEMORY
// recorded and the context must not be handed out.
using VO_ContextInitProc = int32_t (*)(VO_Context* context);
using VO_PerCallProc = int32_t (*)(VO_Context* context);
using VO_CapabilityProc = void (*)(VO_Context* context, GLenum capability);
using VO_WindowRectProc = void (*)(VO_Context* context, VO_WindowExtent* out);
// Reads width x height 32-bit values of `buffer` at window position (x, y), y counted from the
// bottom, row y first: colour 0xAARRGGBB, depth 0..0xFFFFFF, stencil in the low 8 bits.
using VO_ReadRectProc = void (*)(VO_Context* context, GLenum buffer, GLint x, GLint y,
                                 GLsizei width, GLsizei height, uint32_t* destination);
using VO_BoardMemoryProc = int32_t (*)(VO_Context* context, uint32_t operation,
                                       VO_BoardMemoryRequest* request);
// Non-zero lets the conversion of a texture image stored in a display list proceed: the
// list's level and the client format and type of its pixels.
using VO_TextureImageProc = int32_t (*)(VO_Context* context, VO_TextureImage* image,
                                        GLenum format, GLenum type);
using VO_TextureFreeProc = void (*)(VO_Context* context, uint32_t boardHandle);
// Display-list notifications: the argument is the stored list or one of its nodes.
using VO_ListProc = void (*)(VO_Context* context, void* listOrNode);
using VO_MatrixProc = void (*)(VO_Context* context, const float* matrix);
using VO_TableProc = void (*)(VO_DispatchTable* table);
using VO_ArmProc = void (*)();

inline constexpr uint32_t VO_INIT_HOOKS = 6;
inline constexpr uint32_t VO_RELEASE_HOOKS = 6;

struct VO_ContextHooks {
  VO_PerCallProc perCallHook;  // matrix operations and stored-list creation; result unused
  VO_WindowRectProc windowRectHook;
  VO_ReadRectProc readRectHook;
  VO_ContextProc readDoneHook;  // after (and before) rectangle reads
  VO_BoardMemoryProc allocTextureMemory;
  VO_TextureImageProc textureImageHook;
  VO_TextureFreeProc textureFreeHook;  // a texture image with this board handle was freed
  VO_ContextProc residencyHook;        // makes the bound textures resident
  VO_ContextProc blendChangedHook;
  VO_ContextProc capabilityChangedHook;
  VO_CapabilityProc enableHook;
  VO_CapabilityProc disableHook;
  VO_ContextInitProc initHooks[VO_INIT_HOOKS];
  VO_ContextProc releaseHooks[VO_RELEASE_HOOKS];
  VO_ContextProc fallbackChangedHook;
  VO_TableProc buildImmediateHook;
  VO_TableProc buildVertexHooks[2];  // the batch and the hardware immediate table
  VO_TableProc buildCompileHook;
  VO_TableProc compileFinishHooks[2];
  VO_ArmProc armBeginHook;
  VO_ArmProc stateChangedHook;
  VO_ContextProc compilePathHook;
  VO_ContextProc genericPathHook;
  VO_ContextProc batchPathHook;
  VO_ListProc listCreateHook;     // a stored list was created
  VO_ListProc listNodeCloseHook;  // its record run was closed
  VO_ListProc listFinishHook;     // it was finished at glEndList
  VO_ListProc listFreeHook;       // it is being freed
  VO_ListProc listNodeFreeHooks[2];  // a node of its run chain and of its second chain is freed
  VO_ContextProc loadIdentityHook;
  VO_MatrixProc loadMatrixHook;
  VO_MatrixProc multMatrixHook;
  // Installed with the buffer set-up of the default state, before the table is filled, and
  // left alone by VO_InstallContextHooks.
  VO_ContextProc drawSurfaceHook;
  VO_ContextProc validateHook;  // the state-validation hook
};

// Entries of the texture binding array of every context.
inline constexpr uint32_t VO_TEXTURE_BINDINGS = 11;

// Fills the context's table with the defaults and sets its texture binding array size.
void VO_InstallContextHooks(VO_Context* context);

// ---- Defaults ----------------------------------------------------------------------------

// The window rectangle from the display driver (a window query on the thread's current DC);
// {0, 0, 0, 0} when the query fails or the thread has no record or DC.
void VO_QueryWindowRect(VO_Context* context, VO_WindowExtent* out);

// GL_FRONT, GL_BACK and GL_DEPTH_COMPONENT (or GL_DEPTH) are read from the board; GL_STENCIL_INDEX
// (or GL_STENCIL) from the host stencil copy, where values outside the copy read as 0. Other
// buffers read nothing.
void VO_DefaultReadRectHook(VO_Context* context, GLenum buffer, GLint x, GLint y, GLsizei width,
                            GLsizei height, uint32_t* destination);

// RGBA contexts only: moves every primitive class to the software path while blending uses a
// factor pair the chip lacks, and hands the chip codes of the factors (GL_ONE, GL_ZERO while
// blending is off) to the device.
void VO_DefaultBlendChanged(VO_Context* context);

// In a colour-index context, smooth points, lines and polygons go to software; disabling line
// stipple clears its reason in every context.
void VO_DefaultEnableHook(VO_Context* context, GLenum capability);
void VO_DefaultDisableHook(VO_Context* context, GLenum capability);

// Init hook 1: the matrix stacks (0 and nothing kept when an allocation fails), the path masks
// and the first state validation.
int32_t VO_DefaultAllocState(VO_Context* context);
// Init hook 2: the fallback reasons of a new context and its live-state defaults.
int32_t VO_DefaultInitState(VO_Context* context);
// Init hook 3: no display-list block, a primitive class that re-selects, no last Begin mode.
int32_t VO_DefaultResetState(VO_Context* context);
// Release hook 1: the host stencil, colour and accumulation storage.
void VO_DefaultFreeBuffers(VO_Context* context);

// Points the device's draw buffer at the back buffer of a double-buffered context, else at the
// front buffer.
void VO_SelectDrawPlane(VO_Context* context);

// ---- Blend capability --------------------------------------------------------------------

// Row or column of a blend factor in the capability table; VO_NO_BLEND_FACTOR for a value that
// is not a blend factor.
inline constexpr uint32_t VO_NO_BLEND_FACTOR = 0xffffffff;
uint32_t VO_MapBlendFactor(GLenum factor);
// True when the chip blends this pair itself; false for any pair with an unknown factor.
bool VO_ChipBlendsPair(GLenum source, GLenum dest);

// Bits of vo_frameFlags written by the blend hook.
inline constexpr uint32_t VO_FLAG_BLEND_EMULATION = 0x2;
inline constexpr uint32_t VO_FLAG_CHIP_DREW = 0x4;  // the host copies must be read back
