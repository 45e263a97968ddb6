// The context record: one per driver context handle (the handle is the record's address). It
// holds the context's GL state of the generic layer, its pixel format and buffer descriptors,
// its share-group namespaces, dispatch choice, hooks and hardware state object, and the saved
// copy of the live state block that make-current swaps in and out.
#pragma once

#include <cstdint>

#include "buffers.h"
#include "context_hooks.h"
#include "default_state.h"
#include "device.h"
#include "fallback.h"
#include "gl11.h"
#include "matrix_stack.h"
#include "pixel_state.h"
#include "register_image.h"
#include "render_mode.h"
#include "state_block.h"
#include "texture_objects.h"
#include "wingdi_types.h"

struct VO_ListNamespace;
struct VO_List;
struct VO_DispatchTable;
struct VO_AttribStackRecord;
struct VO_AttribState;

// The five hint words, in this order.
enum : uint32_t {
  VO_HINT_PERSPECTIVE_CORRECTION = 0,
  VO_HINT_POINT_SMOOTH = 1,
  VO_HINT_LINE_SMOOTH = 2,
  VO_HINT_POLYGON_SMOOTH = 3,
  VO_HINT_FOG = 4,
  VO_HINTS = 5,
};

inline constexpr uint32_t VO_EVAL_TARGETS = 9;  // map targets of each dimension
inline constexpr uint32_t VO_ATTRIB_STACK_DEPTH = 16;
// Five words 1.0, then the current colour (four words), restored when the path family changes.
inline constexpr uint32_t VO_SAVED_CURRENT_WORDS = 9;
inline constexpr uint32_t VO_SAVED_COLOR = 5;

// The GL strings of every context.
inline constexpr const char* VO_VENDOR_STRING = "Quorbin";
inline constexpr const char* VO_RENDERER_STRING = "Kavrix Technology";
inline constexpr const char* VO_VERSION_STRING = "1.1 Quillet Release 1.2";
inline constexpr const char* VO_EXTENSIONS_STRING = "GL_EXT_bgra";

struct VO_Context {
  // ---- GL state of the generic layer ---------------------------------------------------------
  int32_t primitiveClass;  // 0 points, 1 lines, 2 polygons, -1 none
  int32_t lastBeginMode;
  GLenum renderMode;
  VO_FeedbackRecord feedback;
  VO_SelectRecord select;
  GLenum hints[VO_HINTS];
  // The enable record: one byte a capability (a bit word for the clip planes).
  uint8_t normalizeEnable;
  uint32_t clipPlaneEnables;  // bit i: GL_CLIP_PLANEi
  uint8_t lightingEnable;
  uint8_t colorMaterialEnable;
  uint8_t lightEnables[VO_LIGHTS];
  uint8_t map1Enables[VO_EVAL_TARGETS];
  uint8_t map2Enables[VO_EVAL_TARGETS];
  uint8_t autoNormalEnable;
  uint8_t texture1DEnable;
  uint8_t texture2DEnable;
  uint8_t texGenEnables[4];  // S, T, R, Q
  uint8_t alphaTestEnable;
  uint8_t blendEnable;
  uint8_t ditherEnable;
  uint8_t colorLogicOpEnable;
  uint8_t indexLogicOpEnable;
  uint8_t polygonSmoothEnable;
  uint8_t polygonStippleEnable;
  uint8_t cullFaceEnable;
  uint8_t depthTestEnable;
  uint8_t lineSmoothEnable;
  uint8_t lineStippleEnable;
  uint8_t fogEnable;
  uint8_t pointSmoothEnable;
  uint8_t scissorTestEnable;
  uint8_t stencilTestEnable;
  uint8_t polygonOffsetPointEnable;
  uint8_t polygonOffsetLineEnable;
  uint8_t polygonOffsetFillEnable;
  // Stencil.
  GLenum stencilFunc;
  GLint stencilRef;
  GLuint stencilValueMask;
  GLuint stencilWriteMask;
  GLenum stencilFail;
  GLenum stencilDepthFail;
  GLenum stencilDepthPass;
  GLint clearStencil;
  // Depth.
  GLenum depthFunc;
  double clearDepth;
  uint8_t depthWriteEnable;
  double depthNear;  // the depth range, and window z = windowZScale z + windowZOffset
  double depthFar;
  float windowZScale;
  float windowZOffset;
  // Fragment operations.
  GLenum alphaFunc;
  float alphaRef;  // 0..1
  GLenum blendSource;
  GLenum blendDest;
  GLenum logicOp;
  // Colour buffer.
  float clearColor[4];  // R, G, B, A
  float clearIndex;
  uint8_t colorWrite[4];  // R, G, B, A
  GLenum drawBufferMode;
  GLenum requestedDrawBuffer;
  GLuint indexWriteMask;
  float savedCurrent[VO_SAVED_CURRENT_WORDS];
  uint32_t polygonStipple[VO_STIPPLE_WORDS];      // rows of four pattern bytes, as given
  uint32_t polygonStippleChip[VO_STIPPLE_WORDS];  // the rows repacked for the chip
  float clearAccum[4];  // R, G, B, A
  VO_PixelState pixel;
  VO_AttribStackRecord* attribStack[VO_ATTRIB_STACK_DEPTH];
  VO_AttribStackRecord** attribStackTop;  // the next free entry of attribStack
  // Groups DrvCopyContext wrote while the context was not current, and those groups' values as
  // its device still holds them: the device takes the copied values at the next make-current.
  GLbitfield copiedGroups;
  VO_AttribState* deviceGroups;
  float viewport[4];  // x, y, width, height as the hardware-path glViewport took them

  // ---- Textures ----------------------------------------------------------------------------
  VO_TextureNamespace* textureNamespace;  // the share group's named objects
  // Per target index (1-D, 2-D and their proxies): the bound texture and its object, the
  // objects of name 0, and the bound texture's parameter words as the queries read them.
  VO_Texture* boundTextures[VO_TEXTURE_TARGETS];
  VO_TextureObject* boundTextureObjects[VO_TEXTURE_TARGETS];
  VO_TextureObject defaultTextureObjects[VO_TEXTURE_TARGETS];
  VO_TexParamCopy texParamCopies[VO_TEXTURE_TARGETS];
  VO_TexGenCopy texGenCopies[VO_TEXGEN_COORDS];  // S, T, R, Q
  VO_TexEnvCopy texEnvCopy;

  // ---- Matrix stacks -------------------------------------------------------------------------
  VO_MatrixStack modelviewStack;
  VO_MatrixStack projectionStack;
  VO_MatrixStack textureStack;
  GLenum matrixMode;  // chooses the stack of the matrix commands

  // ---- Pixel format ----------------------------------------------------------------------
  uint8_t colorIndexMode;
  uint8_t rgbaMode;
  int32_t auxBuffers;
  uint8_t hasAccum;
  uint8_t doubleBuffered;
  uint8_t hasDepth;
  uint8_t hasStencil;
  int32_t colorBits;
  int32_t redBits;
  int32_t greenBits;
  int32_t blueBits;
  int32_t alphaBits;

  // ---- Buffers -----------------------------------------------------------------------------
  VO_Buffer* frontSurface;  // the front descriptor
  VO_Buffer* backSurface;   // the back descriptor of a double-buffered context, else null
  VO_Buffer frontBuffer;
  VO_Buffer backBuffer;
  VO_Buffer stencilBuffer;
  VO_Buffer depthBuffer;
  VO_Buffer accumBuffer;
  VO_Buffer* drawSurface;   // the colour descriptor drawn into
  VO_Buffer* readSurface;   // the colour descriptor read from
  VO_PointStoreProc pointStore;  // the draw surface's single-pixel writer

  // ---- Share group: display lists --------------------------------------------------------
  VO_ListNamespace* listNamespace;
  VO_List* compilingList;     // the list being compiled, or null
  uint8_t* listWriteCursor;   // where its next record goes
  GLenum listMode;
  int32_t listNestingDepth;
  GLuint listBase;

  // ---- Dispatch ----------------------------------------------------------------------------
  VO_DispatchTable* dispatch;      // the table the GL entry stubs call through
  VO_DispatchTable* execDispatch;  // the table display-list execution calls through

  const char* vendor;
  const char* renderer;
  const char* version;
  const char* extensions;

  // ---- The process's context list --------------------------------------------------------
  VO_Context* next;      // newer
  VO_Context* previous;  // older

  VO_PathSelection path;
  void* initBlock;  // a block an init hook may make, freed at deletion
  uint32_t textureBindingCount;
  uint32_t pathBits;

  VO_StateBlock saved;  // the live state while another context is current
  VO_ContextHooks hooks;
  VO_Device* device;
  HWND window;    // the drawable's window: 0 until the first make-current, but for layers
  uint8_t layer;  // 0 the main plane, else the layer plane of DrvCreateLayerContext
};

// The record a driver context handle names, and back.
inline VO_Context* VO_ContextFromHandle(DHGLRC handle) {
  return reinterpret_cast<VO_Context*>(uintptr_t{handle});
}
inline DHGLRC VO_ContextHandle(const VO_Context* context) {
  return static_cast<DHGLRC>(reinterpret_cast<uintptr_t>(context));
}

// ---- The process's context list: every live record, oldest first ---------------------------

extern VO_Context* vo_contextListHead;  // oldest
extern VO_Context* vo_contextListTail;  // newest

void VO_AppendContext(VO_Context* context);
// Takes a listed context out of the list; nothing for one that is not listed.
void VO_UnlinkContext(VO_Context* context);
bool VO_IsListedContext(const VO_Context* context);

// ---- Creation, initialisation and destruction ------------------------------------------------

// A zero-filled record with the pixel-format description of the HDC's layer plane; null when
// the record cannot be allocated or the layer plane cannot be described.
VO_Context* VO_AllocContext(HDC hdc, int pixelFormat, int layer);
VO_Context* VO_AllocMainContext(HDC hdc, int pixelFormat);

// Finishes a new record: list link, buffer descriptors, default state, hooks and dispatch
// tables, viewport, namespaces. False when something could not be allocated; the record then
// still owns what was made, for VO_DestroyContext.
bool VO_InitContext(VO_Context* context, HDC hdc);
// Hooks, strings and the dispatch tables; false when an init hook failed.
bool VO_InitContextProcs(VO_Context* context);
// The colour, accumulation, depth and stencil descriptors of the pixel format, the stencil
// sized to the window; false when the stencil storage cannot be had.
bool VO_InitContextBuffers(VO_Context* context, int32_t width, int32_t height);

// Seeds the saved state with the channel's buffers and flags, and the aperture base.
void VO_CopyChannelInfo(VO_Context* context, const VO_ChannelInfo* channel);
void VO_SetApertureBase(VO_Context* context, uint32_t base);

// Frees the record and everything it owns, also a record whose creation stopped part way.
// Returns TRUE.
BOOL VO_DestroyContext(VO_Context* context);

// ---- Host buffers of the current context -----------------------------------------------

// While the software rasterizer runs: the stencil and the host colour copy follow the window.
void VO_ResizeSoftwareBuffers(int32_t width, int32_t height);
// The accumulation buffer follows the window.
void VO_ResizeAccumBuffer(int32_t width, int32_t height);

// Brings freshly allocated matrix stacks, all at level 0, to their initial contents.
void VO_InitMatrixStacks(VO_Context* context);
