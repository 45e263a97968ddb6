// The descriptor of a colour or ancillary buffer of a context. The chip owns the real frame
// buffer; a descriptor states the buffer's format and methods, and holds host storage only
// where the driver keeps a copy of its own (the software stencil, the host copy of the colour
// buffer while primitives run in software, the accumulation buffer).
#pragma once

#include <cstddef>
#include <cstdint>

#include "win32.h"

struct VO_Context;
struct VO_Buffer;

// Kinds, and the element size of each.
enum : int32_t {
  VO_BUFFER_INDEX = 0,    // colour-index colour buffer, 1 byte
  VO_BUFFER_RGBA = 1,     // RGBA colour buffer, 4 bytes
  VO_BUFFER_STENCIL = 2,  // software stencil, 1 byte
  VO_BUFFER_DEPTH = 3,    // depth buffer, 3 bytes
  VO_BUFFER_ACCUM = 4,    // accumulation buffer, 4 signed 16-bit components
};

struct VO_BoundsPoint;

// Writes a single pixel (the point record of the vertex emitters).
using VO_PointStoreProc = void (*)(const VO_BoundsPoint* point);
// Reads `count` pixels of row y from x on as GL_RGBA GL_FLOAT values (four floats a pixel).
using VO_ReadRowProc = void (*)(VO_Buffer* buffer, int32_t x, int32_t y, float* destination,
                                int32_t count);

// Method slots of each kind, in slot order.
struct VO_ColorBufferMethods {
  void (*validate)(VO_Buffer* buffer);  // re-derives the buffer's state, sets pointStore
  void (*resize)(VO_Buffer* buffer, int32_t width, int32_t height);
  void (*ignore3)(VO_Buffer* buffer, uint32_t first, uint32_t second);
  VO_PointStoreProc pointStore;
  void (*ignore5)(VO_Buffer* buffer, uint32_t first, uint32_t second);
  void (*ignore6)(VO_Buffer* buffer, uint32_t first, uint32_t second);
  VO_ReadRowProc readRow;
  void (*nop)();
};

struct VO_DepthBufferMethods {
  void (*validate)(VO_Buffer* buffer);
  BOOL (*accept2)(uint32_t first, uint32_t second);
  BOOL (*accept3)(uint32_t first, uint32_t second);
  BOOL (*accept4)(uint32_t first, uint32_t second);  // empty until the first validation
  BOOL (*accept5)(uint32_t first, uint32_t second);
  BOOL (*accept6)(uint32_t first, uint32_t second);
  uint32_t (*zero7)(uint32_t value);
};

struct VO_StencilBufferMethods {
  uint32_t (*zero)(uint32_t value);
};

using VO_AccumResizeProc = void (*)(VO_Context* context, VO_Buffer* buffer, int32_t width,
                                    int32_t height);
using VO_AccumOperationProc = void (*)(VO_Context* context, VO_Buffer* buffer, float value);

struct VO_AccumBufferMethods {
  void (*nop)();
  VO_AccumResizeProc resize;  // grows the storage to the window and sets the row pitch
  void (*ignore3)(uint32_t first, uint32_t second);
  void (*clear)(VO_Context* context, VO_Buffer* buffer);  // to the clear-accumulation colour
  VO_AccumOperationProc accumulate;
  VO_AccumOperationProc load;
  VO_AccumOperationProc returnValues;
  VO_AccumOperationProc multiply;
  VO_AccumOperationProc add;
};

struct VO_Buffer {
  // Common header.
  int32_t kind;
  VO_Context* context;  // the owner
  int32_t width;        // pixels of the storage last sized
  int32_t height;
  void* data;           // first element (allocation rounded up to the element size), or null
  void* allocation;     // the block as allocated, or null
  uint32_t allocationSize;
  int32_t elementSize;
  int32_t rowPitch;     // elements a row
  void* bindingBlock;   // the drawable binding's saved copy of this buffer, or null

  // Colour kinds: red maximum (or the index mask), green and blue maxima; the colour scales
  // and their inverses (inverses kept in the front buffer only) and the scaled clear colour.
  // The accumulation kind keeps its own scales (32767 / colour scale) in the scale words.
  int32_t maximum[3];
  float scale[4];         // red, green, blue, alpha
  float inverseScale[4];
  float clearColor[4];
  uint32_t mask;          // colour: the index or component mask; depth: the value mask
  uint32_t depthMaximum;  // depth: the largest depth value

  union {
    VO_ColorBufferMethods color;
    VO_DepthBufferMethods depth;
    VO_StencilBufferMethods stencil;
    VO_AccumBufferMethods accum;
  } methods;
};

// Bytes a buffer's storage needs for width x height elements: room for the elements after the
// block address is rounded up to the element size.
uint64_t VO_BufferBytesNeeded(int32_t elementSize, int32_t width, int32_t height);

// Grows the storage to hold width x height elements (negative sizes count as 0) and records
// the size. Storage never shrinks; grown bytes are zero. When the storage cannot be had
// (GL_OUT_OF_MEMORY is recorded) the buffer is left with none, so that no user touches it and
// the next resize tries again. Returns whether the storage holds the size.
bool VO_ResizeAncillaryBuffer(VO_Buffer* buffer, int32_t width, int32_t height);

// Frees the storage; the buffer keeps its format.
void VO_FreeBufferStorage(VO_Buffer* buffer);

// The common set-up of a colour buffer: its owner and the row-read method.
void VO_SetBufferResizeMethod(VO_Buffer* buffer, VO_Context* owner);

// Colour buffers of a context's pixel format: colour index with an index mask of the colour
// bits, or RGBA with 8-bit channels.
void VO_InitIndexBuffer(VO_Context* context, VO_Buffer* buffer);
void VO_InitRgbaBuffer(VO_Context* context, VO_Buffer* buffer);

// The index mask of a colour-index buffer: 2^bits - 1, all ones from 32 bits on.
uint32_t VO_ColorIndexMask(int32_t colorBits);

// ---- Buffer records: the depth and stencil records and the colour methods ------------------

// The depth record: header cleared, kind 3, element size 3, value mask 0xffffffff, maximum
// 0xffffff; of its methods only validation is ever called.
void VO_InitDepthBuffer(VO_Context* context, VO_Buffer* buffer);
// The stencil record: kind 2, element size 1, one method answering 0.
void VO_InitStencilBuffer(VO_Context* context, VO_Buffer* buffer);
// Six of the eight colour methods: validation picks the point store (the chip's in-bounds
// point in an RGBA context, nothing in a colour-index one); the row read is set by the
// colour initialisers.
void VO_InitColorBufferMethods(VO_Buffer* buffer);

void VO_ColorBufferValidate(VO_Buffer* buffer);
void VO_ColorBufferSetSize(VO_Buffer* buffer, int32_t width, int32_t height);
void VO_BufferMethodReset(VO_Buffer* buffer);
void VO_BufferMethodIgnore(VO_Buffer* buffer, uint32_t first, uint32_t second);
void VO_BufferMethodNop();
BOOL VO_BufferMethodTrue(uint32_t first, uint32_t second);
uint32_t VO_BufferMethodZero(uint32_t value);
