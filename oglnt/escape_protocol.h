// The escape protocol between the client driver and the board's display driver: every packet
// and reply that crosses ExtEscape(0x1100), the block shared with the display driver, the DMA
// packet format and the register map that packet destinations name. Both sides include this
// file; it holds types and constants only.
//
// Every field is a 32-bit little-endian word unless stated otherwise. Client addresses travel
// as uint32_t. Fields the sender leaves unset are marked "unset": the receiver never reads them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "wingdi_types.h"

// ---------------------------------------------------------------------------------------------
// Escape call and header
// ---------------------------------------------------------------------------------------------

inline constexpr int VO_ESCAPE = 0x1100;  // the one ExtEscape code of the protocol

// Sub-commands (word 0x00 of every packet).
inline constexpr uint32_t VO_ESC_MAKE_CURRENT = 1;
inline constexpr uint32_t VO_ESC_CREATE_CONTEXT = 3;
inline constexpr uint32_t VO_ESC_DELETE_CONTEXT = 4;
inline constexpr uint32_t VO_ESC_CREATE_LAYER_CONTEXT = 9;
inline constexpr uint32_t VO_ESC_DESCRIBE_LAYER_PLANE = 10;
inline constexpr uint32_t VO_ESC_GET_LAYER_PALETTE = 11;
inline constexpr uint32_t VO_ESC_REALIZE_LAYER_PALETTE = 12;
inline constexpr uint32_t VO_ESC_SET_LAYER_PALETTE = 13;
inline constexpr uint32_t VO_ESC_SWAP_LAYER_BUFFERS = 14;
inline constexpr uint32_t VO_ESC_WRITE_PIXELS = 20;
inline constexpr uint32_t VO_ESC_READ_PIXELS = 21;
inline constexpr uint32_t VO_ESC_BOARD_MEMORY = 22;
inline constexpr uint32_t VO_ESC_OPEN_CHANNEL = 23;
inline constexpr uint32_t VO_ESC_SUBMIT = 26;
inline constexpr uint32_t VO_ESC_LOAD_TEXTURE = 27;
inline constexpr uint32_t VO_ESC_BITMAP = 28;
inline constexpr uint32_t VO_ESC_COPY_PIXELS = 31;
inline constexpr uint32_t VO_ESC_CLOSE_CHANNEL = 32;
inline constexpr uint32_t VO_ESC_SUBMIT_MARKED = 38;

// Header modes (word 0x04): 0 for requests that concern no drawable (private DC, or a
// layer-plane query), 1 for requests on the drawable of the DC they are sent on, 3 for
// make-current.
inline constexpr uint32_t VO_ESC_MODE_NONE = 0;
inline constexpr uint32_t VO_ESC_MODE_DRAWABLE = 1;
inline constexpr uint32_t VO_ESC_MODE_MAKE_CURRENT = 3;

struct VO_EscapeHeader {
  uint32_t command;   // 0x00 sub-command
  uint32_t mode;      // 0x04
  uint32_t spare[2];  // 0x08, 0x0c unset
};
static_assert(sizeof(VO_EscapeHeader) == 16);
static_assert(offsetof(VO_EscapeHeader, command) == 0x00);
static_assert(offsetof(VO_EscapeHeader, mode) == 0x04);

// A rectangle in screen pixels; right and bottom are exclusive (width = right - left).
struct VO_ScreenRect {
  int32_t left, top, right, bottom;
};
static_assert(sizeof(VO_ScreenRect) == 16);

// ---------------------------------------------------------------------------------------------
// Packets and replies, by sub-command
// ---------------------------------------------------------------------------------------------

// 1 VO_ESC_MAKE_CURRENT. Mode 3: hdc and context set. Mode 1 (window query): both unset.
struct VO_MakeCurrentPacket {
  VO_EscapeHeader header;
  uint32_t hdc;      // 0x10
  uint32_t context;  // 0x14 driver context handle
};
static_assert(sizeof(VO_MakeCurrentPacket) == 24);
static_assert(offsetof(VO_MakeCurrentPacket, hdc) == 0x10);
static_assert(offsetof(VO_MakeCurrentPacket, context) == 0x14);

struct VO_MakeCurrentReply {
  uint32_t unused[4];    // 0x00-0x0c not read
  VO_ScreenRect window;  // 0x10-0x1c
};
static_assert(sizeof(VO_MakeCurrentReply) == 32);
static_assert(offsetof(VO_MakeCurrentReply, window) == 0x10);

// 3 VO_ESC_CREATE_CONTEXT, mode 1.
struct VO_CreateContextPacket {
  VO_EscapeHeader header;
  uint32_t hdc;          // 0x10
  uint32_t pixelFormat;  // 0x14
};
static_assert(sizeof(VO_CreateContextPacket) == 24);
static_assert(offsetof(VO_CreateContextPacket, hdc) == 0x10);
static_assert(offsetof(VO_CreateContextPacket, pixelFormat) == 0x14);

// 9 VO_ESC_CREATE_LAYER_CONTEXT, mode 1.
struct VO_CreateLayerContextPacket {
  VO_EscapeHeader header;
  uint32_t hdc;          // 0x10
  uint32_t pixelFormat;  // 0x14
  uint32_t layer;        // 0x18
};
static_assert(sizeof(VO_CreateLayerContextPacket) == 28);
static_assert(offsetof(VO_CreateLayerContextPacket, layer) == 0x18);

// Reply of 3 and 9 (196 bytes). Bytes 0x04-0xb3 are the device description that the hardware
// state object reads; the hardware record inside it begins at reply 0x6c.
inline constexpr uint32_t VO_DEVICE_DESC_WORDS = 44;

struct VO_CreateContextReply {
  uint32_t aperture;                          // 0x00 register aperture base (client address)
  uint32_t deviceDesc[VO_DEVICE_DESC_WORDS];  // 0x04-0xb3
  VO_ScreenRect window;                       // 0xb4-0xc0 (read by the layer creator)
};
static_assert(sizeof(VO_CreateContextReply) == 196);
static_assert(offsetof(VO_CreateContextReply, aperture) == 0x00);
static_assert(offsetof(VO_CreateContextReply, deviceDesc) == 0x04);
static_assert(offsetof(VO_CreateContextReply, window) == 0xb4);

// Byte offsets within the create reply. The device description starts at reply 0x04, so a
// description offset d is reply offset d + 4; the hardware record starts at reply 0x6c.
//   DESC            description word 0: the kind (the client puts 2)
//   WIDTH, HEIGHT   window size in pixels
//   LAYER_DRAW_BUFFER  initial draw-buffer code of the layer plane
//   COLOR_FORMAT    0 = 8 bits a channel, 1 or 2 = 4 bits
//   CONSTANT_ALPHA  16 bits: the alpha used when the pixel has no alpha channel
//   HW_POINTER      the client puts the address of reply 0x6c here
//   HW_RECORD       word 0 of the hardware record: the client puts the SharedInfo address here
//   FOURTH_CHANNEL  byte: the pixel's fourth byte is alpha and the ancillary groups exist
//   PIXEL_MODE_FIELD 0-7; PIXEL_MODE_CODE 9, 11, 16, 17, 33, 43, 65 or 86
//   CHANNEL_ORDER   non-zero: red in bits 16-23 of a pixel
//   ANCILLARY_MASK_MODE 0, 1 or 2
inline constexpr uint32_t VO_CREATE_REPLY_DESC = 0x04;
inline constexpr uint32_t VO_CREATE_REPLY_WIDTH = 0x0c;
inline constexpr uint32_t VO_CREATE_REPLY_HEIGHT = 0x10;
inline constexpr uint32_t VO_CREATE_REPLY_LAYER_DRAW_BUFFER = 0x14;
inline constexpr uint32_t VO_CREATE_REPLY_COLOR_FORMAT = 0x28;
inline constexpr uint32_t VO_CREATE_REPLY_CONSTANT_ALPHA = 0x30;
inline constexpr uint32_t VO_CREATE_REPLY_HW_POINTER = 0x68;
inline constexpr uint32_t VO_CREATE_REPLY_HW_RECORD = 0x6c;
inline constexpr uint32_t VO_CREATE_REPLY_FOURTH_CHANNEL = 0xa0;
inline constexpr uint32_t VO_CREATE_REPLY_PIXEL_MODE_FIELD = 0xa4;
inline constexpr uint32_t VO_CREATE_REPLY_PIXEL_MODE_CODE = 0xa8;
inline constexpr uint32_t VO_CREATE_REPLY_CHANNEL_ORDER = 0xac;
inline constexpr uint32_t VO_CREATE_REPLY_ANCILLARY_MASK_MODE = 0xb0;
inline constexpr uint32_t VO_CREATE_REPLY_WINDOW = 0xb4;
static_assert(VO_CREATE_REPLY_ANCILLARY_MASK_MODE + 4 == VO_CREATE_REPLY_WINDOW);

// 4 VO_ESC_DELETE_CONTEXT, mode 0. The packet does not name the context.
struct VO_DeleteContextPacket {
  VO_EscapeHeader header;
  uint32_t layer;  // 0x10 the context's layer byte, zero-extended
};
static_assert(sizeof(VO_DeleteContextPacket) == 20);
static_assert(offsetof(VO_DeleteContextPacket, layer) == 0x10);

// 10 VO_ESC_DESCRIBE_LAYER_PLANE, mode 0.
struct VO_DescribeLayerPlanePacket {
  VO_EscapeHeader header;
  uint32_t pixelFormat;  // 0x10
  uint32_t layer;        // 0x14
  uint32_t bytes;        // 0x18 bytes wanted (the descriptor holds 32)
};
static_assert(sizeof(VO_DescribeLayerPlanePacket) == 28);
static_assert(offsetof(VO_DescribeLayerPlanePacket, bytes) == 0x18);

struct VO_DescribeLayerPlaneReply {
  uint32_t unused[4];           // 0x00-0x0c
  LAYERPLANEDESCRIPTOR plane;   // 0x10-0x2f, the system's layout
};
static_assert(sizeof(VO_DescribeLayerPlaneReply) == 48);
static_assert(offsetof(VO_DescribeLayerPlaneReply, plane) == 0x10);

// Palettes hold at most this many COLORREF (0x00BBGGRR) entries.
inline constexpr uint32_t VO_PALETTE_ENTRIES = 256;

// 11 VO_ESC_GET_LAYER_PALETTE, mode 1. The result is the number of entries delivered.
struct VO_GetLayerPalettePacket {
  VO_EscapeHeader header;
  uint32_t unused;  // 0x10 unset
  uint32_t layer;   // 0x14
  uint32_t first;   // 0x18
  uint32_t count;   // 0x1c
};
static_assert(sizeof(VO_GetLayerPalettePacket) == 32);
static_assert(offsetof(VO_GetLayerPalettePacket, layer) == 0x14);
static_assert(offsetof(VO_GetLayerPalettePacket, count) == 0x1c);

struct VO_GetLayerPaletteReply {
  uint32_t unused[4];                     // 0x00-0x0c
  uint32_t entries[VO_PALETTE_ENTRIES];   // 0x10
};
static_assert(sizeof(VO_GetLayerPaletteReply) == 1040);
static_assert(offsetof(VO_GetLayerPaletteReply, entries) == 0x10);

// 12 VO_ESC_REALIZE_LAYER_PALETTE, mode 1.
struct VO_RealizeLayerPalettePacket {
  VO_EscapeHeader header;
  uint32_t unused;   // 0x10 unset
  uint32_t layer;    // 0x14
  uint32_t realize;  // 0x18
};
static_assert(sizeof(VO_RealizeLayerPalettePacket) == 28);
static_assert(offsetof(VO_RealizeLayerPalettePacket, realize) == 0x18);

// 13 VO_ESC_SET_LAYER_PALETTE, mode 1, always sent at full size.
struct VO_SetLayerPalettePacket {
  VO_EscapeHeader header;
  uint32_t unused;                        // 0x10 unset
  uint32_t layer;                         // 0x14
  uint32_t first;                         // 0x18
  uint32_t count;                         // 0x1c
  uint32_t entries[VO_PALETTE_ENTRIES];   // 0x20
};
static_assert(sizeof(VO_SetLayerPalettePacket) == 1056);
static_assert(offsetof(VO_SetLayerPalettePacket, first) == 0x18);
static_assert(offsetof(VO_SetLayerPalettePacket, entries) == 0x20);

// 14 VO_ESC_SWAP_LAYER_BUFFERS, mode 1.
struct VO_SwapLayerBuffersPacket {
  VO_EscapeHeader header;
  uint32_t unused;  // 0x10 unset
  uint32_t planes;  // 0x14 plane mask
};
static_assert(sizeof(VO_SwapLayerBuffersPacket) == 24);
static_assert(offsetof(VO_SwapLayerBuffersPacket, planes) == 0x14);

// 20 VO_ESC_WRITE_PIXELS, mode 1. Pixels 0xAARRGGBB, `width` a row, lowest row first; y is the
// screen row of the lowest row, later rows lie above it.
struct VO_WritePixelsPacket {
  VO_EscapeHeader header;
  int32_t x;            // 0x10
  int32_t y;            // 0x14
  int32_t width;        // 0x18
  int32_t height;       // 0x1c
  uint32_t sharedInfo;  // 0x20
  uint32_t pixels;      // 0x24 client address
};
static_assert(sizeof(VO_WritePixelsPacket) == 40);
static_assert(offsetof(VO_WritePixelsPacket, x) == 0x10);
static_assert(offsetof(VO_WritePixelsPacket, sharedInfo) == 0x20);
static_assert(offsetof(VO_WritePixelsPacket, pixels) == 0x24);

// Buffer codes of VO_ESC_READ_PIXELS.
inline constexpr uint32_t VO_READ_DEPTH = 1;
inline constexpr uint32_t VO_READ_FRONT = 2;
inline constexpr uint32_t VO_READ_BACK = 3;

// 21 VO_ESC_READ_PIXELS, mode 1; the reply is width x height words (depth 0..0xFFFFFF, colour
// 0xAARRGGBB), in the same row order as a write.
struct VO_ReadPixelsPacket {
  VO_EscapeHeader header;
  int32_t x;            // 0x10
  int32_t y;            // 0x14
  int32_t width;        // 0x18
  int32_t height;       // 0x1c
  uint32_t sharedInfo;  // 0x20
  uint32_t buffer;      // 0x24 VO_READ_*
};
static_assert(sizeof(VO_ReadPixelsPacket) == 40);
static_assert(offsetof(VO_ReadPixelsPacket, buffer) == 0x24);

// 22 VO_ESC_BOARD_MEMORY, mode 0.
inline constexpr uint32_t VO_BOARD_MEMORY_ALLOCATE = 11;
inline constexpr uint32_t VO_BOARD_MEMORY_FREE = 12;
// The offset of an allocate request, and of a reply that gives no memory.
inline constexpr uint32_t VO_BOARD_NO_MEMORY = 0xFFFFFFFFu;

struct VO_BoardMemoryPacket {
  VO_EscapeHeader header;
  uint32_t operation;  // 0x10 VO_BOARD_MEMORY_*
  uint32_t handle;     // 0x14 allocation handle
  uint32_t unused;     // 0x18 unset
  uint32_t offset;     // 0x1c board offset (VO_BOARD_NO_MEMORY on allocate)
  uint32_t size;       // 0x20 bytes
};
static_assert(sizeof(VO_BoardMemoryPacket) == 36);
static_assert(offsetof(VO_BoardMemoryPacket, operation) == 0x10);
static_assert(offsetof(VO_BoardMemoryPacket, offset) == 0x1c);
static_assert(offsetof(VO_BoardMemoryPacket, size) == 0x20);

struct VO_BoardMemoryReply {
  uint32_t handle;  // 0x00
  uint32_t unused;  // 0x04 not read
  uint32_t offset;  // 0x08 VO_BOARD_NO_MEMORY when none could be given
  uint32_t size;    // 0x0c
};
static_assert(sizeof(VO_BoardMemoryReply) == 16);
static_assert(offsetof(VO_BoardMemoryReply, offset) == 0x08);
static_assert(offsetof(VO_BoardMemoryReply, size) == 0x0c);

// Board memory is handed out at offsets aligned to this many bytes.
inline constexpr uint32_t VO_BOARD_MEMORY_ALIGN = 512;

// 23 VO_ESC_OPEN_CHANNEL, mode 0.
struct VO_OpenChannelPacket {
  VO_EscapeHeader header;
  uint32_t flags;  // 0x10: byte 0x10 is 0, the rest unset
};
static_assert(sizeof(VO_OpenChannelPacket) == 20);
static_assert(offsetof(VO_OpenChannelPacket, flags) == 0x10);

// The reply of VO_ESC_OPEN_CHANNEL, kept by the client for the life of the thread.
struct VO_ChannelInfo {
  uint32_t bufferA;      // 0x00 DMA buffer A base (client address)
  uint32_t bufferAWord;  // 0x04 per-buffer word of A (bias of its bus addresses)
  uint32_t bufferB;      // 0x08 DMA buffer B base
  uint32_t bufferBWord;  // 0x0c per-buffer word of B
  uint32_t bufferSize;   // 0x10 bytes in each buffer
  uint32_t sharedInfo;   // 0x14 VO_SharedInfo address
  uint32_t aperture;     // 0x18 register aperture base
  uint32_t capability1;  // 0x1c
  uint32_t capability2;  // 0x20
  uint32_t keepChannel;  // 0x24 non-zero: not closed at thread detach
  uint32_t channel;      // 0x28 channel handle, sent back by VO_ESC_CLOSE_CHANNEL
};
static_assert(sizeof(VO_ChannelInfo) == 44);
static_assert(offsetof(VO_ChannelInfo, bufferB) == 0x08);
static_assert(offsetof(VO_ChannelInfo, bufferSize) == 0x10);
static_assert(offsetof(VO_ChannelInfo, sharedInfo) == 0x14);
static_assert(offsetof(VO_ChannelInfo, aperture) == 0x18);
static_assert(offsetof(VO_ChannelInfo, capability1) == 0x1c);
static_assert(offsetof(VO_ChannelInfo, keepChannel) == 0x24);
static_assert(offsetof(VO_ChannelInfo, channel) == 0x28);

// 26 VO_ESC_SUBMIT and 38 VO_ESC_SUBMIT_MARKED, mode 1.
struct VO_SubmitPacket {
  VO_EscapeHeader header;
  uint32_t chainStart;   // 0x10 client address of the first header word
  uint32_t chainSecond;  // 0x14 chain start + 4 x per-buffer word + 4
  uint32_t length;       // 0x18 bytes from the chain start to the write pointer; 0 = empty
  uint32_t sharedInfo;   // 0x1c
};
static_assert(sizeof(VO_SubmitPacket) == 32);
static_assert(offsetof(VO_SubmitPacket, chainStart) == 0x10);
static_assert(offsetof(VO_SubmitPacket, length) == 0x18);
static_assert(offsetof(VO_SubmitPacket, sharedInfo) == 0x1c);

// 27 VO_ESC_LOAD_TEXTURE; the header mode is unset. width x height 32-bit words are copied.
struct VO_LoadTexturePacket {
  VO_EscapeHeader header;
  uint32_t offset;  // 0x10 destination in board memory
  uint32_t width;   // 0x14 words a row
  uint32_t height;  // 0x18 rows
  uint32_t border;  // 0x1c
  uint32_t texels;  // 0x20 client address
};
static_assert(sizeof(VO_LoadTexturePacket) == 36);
static_assert(offsetof(VO_LoadTexturePacket, offset) == 0x10);
static_assert(offsetof(VO_LoadTexturePacket, texels) == 0x20);

// 28 VO_ESC_BITMAP, mode 1.
struct VO_BitmapPacket {
  VO_EscapeHeader header;
  int32_t x;              // 0x10 window x
  int32_t y;              // 0x14 window y
  int32_t width;          // 0x18
  int32_t height;         // 0x1c
  uint32_t zero[2];       // 0x20, 0x24 always 0
  uint32_t lsbFirst;      // 0x28
  uint32_t skipRows;      // 0x2c
  uint32_t rowBytes;      // 0x30
  uint32_t skipPixels;    // 0x34 pixels skipped at the start of a row
  uint32_t trailPixels;   // 0x38 pixels skipped at the end of a row
  uint32_t color;         // 0x3c packed raster colour
  uint32_t sharedInfo;    // 0x40
  uint32_t bits;          // 0x44 client address
};
static_assert(sizeof(VO_BitmapPacket) == 72);
static_assert(offsetof(VO_BitmapPacket, lsbFirst) == 0x28);
static_assert(offsetof(VO_BitmapPacket, rowBytes) == 0x30);
static_assert(offsetof(VO_BitmapPacket, color) == 0x3c);
static_assert(offsetof(VO_BitmapPacket, bits) == 0x44);

// 31 VO_ESC_COPY_PIXELS, mode 1. Buffer words are the GL buffer name - 0x402: 2 front, 3 back.
struct VO_CopyPixelsPacket {
  VO_EscapeHeader header;
  int32_t srcX;         // 0x10
  int32_t srcY;         // 0x14
  int32_t dstX;         // 0x18
  int32_t dstY;         // 0x1c
  int32_t width;        // 0x20
  int32_t height;       // 0x24
  uint32_t sharedInfo;  // 0x28
  uint32_t readBuffer;  // 0x2c
  uint32_t drawBuffer;  // 0x30
};
static_assert(sizeof(VO_CopyPixelsPacket) == 52);
static_assert(offsetof(VO_CopyPixelsPacket, width) == 0x20);
static_assert(offsetof(VO_CopyPixelsPacket, readBuffer) == 0x2c);
static_assert(offsetof(VO_CopyPixelsPacket, drawBuffer) == 0x30);

// 32 VO_ESC_CLOSE_CHANNEL, mode 0.
struct VO_CloseChannelPacket {
  VO_EscapeHeader header;
  uint32_t channel;  // 0x10 VO_ChannelInfo::channel
};
static_assert(sizeof(VO_CloseChannelPacket) == 20);
static_assert(offsetof(VO_CloseChannelPacket, channel) == 0x10);

// Packet and reply sizes of every sub-command (reply 0: none; the read reply is w x h x 4).
struct VO_EscapeSize {
  uint32_t command;
  uint32_t packet;
  uint32_t reply;
};

inline constexpr VO_EscapeSize VO_ESCAPE_SIZES[] = {
    {VO_ESC_MAKE_CURRENT, sizeof(VO_MakeCurrentPacket), sizeof(VO_MakeCurrentReply)},
    {VO_ESC_CREATE_CONTEXT, sizeof(VO_CreateContextPacket), sizeof(VO_CreateContextReply)},
    {VO_ESC_DELETE_CONTEXT, sizeof(VO_DeleteContextPacket), 0},
    {VO_ESC_CREATE_LAYER_CONTEXT, sizeof(VO_CreateLayerContextPacket),
     sizeof(VO_CreateContextReply)},
    {VO_ESC_DESCRIBE_LAYER_PLANE, sizeof(VO_DescribeLayerPlanePacket),
     sizeof(VO_DescribeLayerPlaneReply)},
    {VO_ESC_GET_LAYER_PALETTE, sizeof(VO_GetLayerPalettePacket),
     sizeof(VO_GetLayerPaletteReply)},
    {VO_ESC_REALIZE_LAYER_PALETTE, sizeof(VO_RealizeLayerPalettePacket), 0},
    {VO_ESC_SET_LAYER_PALETTE, sizeof(VO_SetLayerPalettePacket), 0},
    {VO_ESC_SWAP_LAYER_BUFFERS, sizeof(VO_SwapLayerBuffersPacket), 0},
    {VO_ESC_WRITE_PIXELS, sizeof(VO_WritePixelsPacket), 0},
    {VO_ESC_READ_PIXELS, sizeof(VO_ReadPixelsPacket), 0},
    {VO_ESC_BOARD_MEMORY, sizeof(VO_BoardMemoryPacket), sizeof(VO_BoardMemoryReply)},
    {VO_ESC_OPEN_CHANNEL, sizeof(VO_OpenChannelPacket), sizeof(VO_ChannelInfo)},
    {VO_ESC_SUBMIT, sizeof(VO_SubmitPacket), 0},
    {VO_ESC_LOAD_TEXTURE, sizeof(VO_LoadTexturePacket), 0},
    {VO_ESC_BITMAP, sizeof(VO_BitmapPacket), 0},
    {VO_ESC_COPY_PIXELS, sizeof(VO_CopyPixelsPacket), 0},
    {VO_ESC_CLOSE_CHANNEL, sizeof(VO_CloseChannelPacket), 0},
    {VO_ESC_SUBMIT_MARKED, sizeof(VO_SubmitPacket), 0},
};

// ---------------------------------------------------------------------------------------------
// VO_SharedInfo: the block shared with the display driver (byte offsets). It is the register
// image of the hardware state object; one block per channel.
// ---------------------------------------------------------------------------------------------

// Status and window rectangle: written by the display driver.
inline constexpr uint32_t VO_SI_STATUS = 0x04;
inline constexpr uint32_t VO_SI_WINDOW_LEFT = 0x08;
inline constexpr uint32_t VO_SI_WINDOW_TOP = 0x0c;
inline constexpr uint32_t VO_SI_WINDOW_RIGHT = 0x10;
inline constexpr uint32_t VO_SI_WINDOW_BOTTOM = 0x14;
// Written by the client. The display driver clears the accumulating words 0x1c-0x28 and the
// clear status after acting on them.
inline constexpr uint32_t VO_SI_HOLD = 0x18;  // 1 while the client builds or submits, 0 after
inline constexpr uint32_t VO_SI_CHANGE = 0x1c;  // change word, ORed
inline constexpr uint32_t VO_SI_ACCUM_D0 = 0x20;  // dirty-word accumulators, ORed
inline constexpr uint32_t VO_SI_ACCUM_D1 = 0x24;
inline constexpr uint32_t VO_SI_ACCUM_D2 = 0x28;
inline constexpr uint32_t VO_SI_CLEAR_STATUS = 0x2c;  // VO_CLEAR_PENDING or _COVERS_WINDOW
inline constexpr uint32_t VO_SI_CLEAR_FLAGS = 0x30;  // VO_CLEAR_* buffer bits
inline constexpr uint32_t VO_SI_CLEAR_COLOR = 0x34;  // packed clear colour (a frame-buffer pixel)
inline constexpr uint32_t VO_SI_CLEAR_DEPTH = 0x38;  // 0..16777215
inline constexpr uint32_t VO_SI_CLEAR_STENCIL = 0x3c;
inline constexpr uint32_t VO_SI_CLEAR_INDEX = 0x40;
inline constexpr uint32_t VO_SI_CLEAR_WRITE_MASK = 0x44;  // colour bits the clear may change
inline constexpr uint32_t VO_SI_CLEAR_LEFT = 0x48;  // clear rectangle
inline constexpr uint32_t VO_SI_CLEAR_TOP = 0x4c;
inline constexpr uint32_t VO_SI_CLEAR_RIGHT = 0x50;
inline constexpr uint32_t VO_SI_CLEAR_BOTTOM = 0x54;
inline constexpr uint32_t VO_SI_MAIN_DRAW_BUFFER = 0x60;  // VO_DRAW_* of the main plane
inline constexpr uint32_t VO_SI_LAYER_CURRENT = 0x64;  // 1 while the layer plane is current
inline constexpr uint32_t VO_SI_COLOR_INDEX = 0x68;  // colour index, or the stencil reference
inline constexpr uint32_t VO_SI_LAYER_DRAW_BUFFER = 0x6c;  // VO_DRAW_* of the layer plane
inline constexpr uint32_t VO_SI_IMAGE_END = 0x1cc;  // one past the last register word (0x1c8)

// VO_SI_STATUS bit 0: the window moved; the client clears it.
inline constexpr uint32_t VO_SI_STATUS_WINDOW_MOVED = 0x1;

// VO_SI_CLEAR_STATUS: a clear is pending; pending and its rectangle covers the window.
inline constexpr uint32_t VO_CLEAR_PENDING = 0x1000;
inline constexpr uint32_t VO_CLEAR_COVERS_WINDOW = 0x3000;

inline constexpr uint32_t VO_CLEAR_DEPTH = 0x1;  // VO_SI_CLEAR_FLAGS bits
inline constexpr uint32_t VO_CLEAR_COLOR = 0x8;
inline constexpr uint32_t VO_CLEAR_STENCIL = 0x10;

// Draw-buffer codes.
inline constexpr uint32_t VO_DRAW_FRONT = 2;
inline constexpr uint32_t VO_DRAW_BACK = 3;
inline constexpr uint32_t VO_DRAW_BOTH = 0x10;

// ---------------------------------------------------------------------------------------------
// DMA command buffers: chains of register-write packets
// ---------------------------------------------------------------------------------------------
// A packet is a three-word header {source, destination, control} and, at the source address,
// count data words written to consecutive registers from the destination on. The next header
// lies in the three words right after the packet's last data word; there are no link words.

// Header words: source = bus address of the first data word (CPU address + bias),
// destination = aperture base + register offset, control = type << 28 | count.
inline constexpr uint32_t VO_DMA_HDR_SOURCE = 0;
inline constexpr uint32_t VO_DMA_HDR_DEST = 1;
inline constexpr uint32_t VO_DMA_HDR_CONTROL = 2;
inline constexpr uint32_t VO_DMA_HEADER_WORDS = 3;

inline constexpr uint32_t VO_DMA_TYPE_SHIFT = 28;
inline constexpr uint32_t VO_DMA_TYPE_MORE = 0xB;  // another packet follows
inline constexpr uint32_t VO_DMA_TYPE_LAST = 0xD;  // the last packet of the chain
inline constexpr uint32_t VO_DMA_COUNT_MASK = 0x3FFFF;  // bits 0-17
inline constexpr uint32_t VO_DMA_RESERVED_MASK = 0x0FFC0000;  // bits 18-27, always 0
// Control words, plus the count: a packet that is followed, the last packet.
inline constexpr uint32_t VO_DMA_HEADER = 0xB0000000u;
inline constexpr uint32_t VO_DMA_LAST = 0xD0000000u;

// Vertex slot layouts of the command buffer: words per slot, index of the kick word, first
// register written and data word count.
inline constexpr uint32_t VO_SLOT_PLAIN_STRIDE = 16;
inline constexpr uint32_t VO_SLOT_PLAIN_KICK = 8;
inline constexpr uint32_t VO_SLOT_PLAIN_FIRST = 0x20;
inline constexpr uint32_t VO_SLOT_PLAIN_WORDS = 8;
inline constexpr uint32_t VO_SLOT_FOG_STRIDE = 16;
inline constexpr uint32_t VO_SLOT_FOG_KICK = 9;
inline constexpr uint32_t VO_SLOT_FOG_FIRST = 0x1C;
inline constexpr uint32_t VO_SLOT_FOG_WORDS = 9;
inline constexpr uint32_t VO_SLOT_TEX_STRIDE = 24;
inline constexpr uint32_t VO_SLOT_TEX_KICK = 15;
inline constexpr uint32_t VO_SLOT_TEX_FIRST = 0x04;
inline constexpr uint32_t VO_SLOT_TEX_WORDS = 15;

// ---------------------------------------------------------------------------------------------
// Register map: offsets from the aperture base
// ---------------------------------------------------------------------------------------------

// Second block ("texture q registers"): three 64-byte groups.
inline constexpr uint32_t VO_REG_Q_BLOCK0 = 0x2000000;
inline constexpr uint32_t VO_REG_Q_BLOCK1 = 0x2000040;
inline constexpr uint32_t VO_REG_Q_BLOCK2 = 0x2000080;
// Three vertex register sets of 16 registers, each with a flat-shading alias 0x100 above it.
inline constexpr uint32_t VO_REG_VERTEX_SET0 = 0x2000200;
inline constexpr uint32_t VO_REG_VERTEX_SET1 = 0x2000240;
inline constexpr uint32_t VO_REG_VERTEX_SET2 = 0x2000280;
inline constexpr uint32_t VO_REG_SET_BYTES = 0x40;
inline constexpr uint32_t VO_REG_VERTEX_SETS = 3;
inline constexpr uint32_t VO_REG_FLAT_ALIAS = 0x100;
inline constexpr uint32_t VO_REG_PRIMITIVE_CONTROL = 0x20002BC;  // the kick register of set 2

// Registers within a vertex set (byte offsets).
inline constexpr uint32_t VO_VTX_S = 0x04;
inline constexpr uint32_t VO_VTX_T = 0x08;
inline constexpr uint32_t VO_VTX_LOD = 0x0C;
inline constexpr uint32_t VO_VTX_FOG = 0x1C;  // 0..255
inline constexpr uint32_t VO_VTX_A = 0x20;  // colours x256
inline constexpr uint32_t VO_VTX_R = 0x24;
inline constexpr uint32_t VO_VTX_G = 0x28;
inline constexpr uint32_t VO_VTX_B = 0x2C;
inline constexpr uint32_t VO_VTX_X = 0x30;  // window
inline constexpr uint32_t VO_VTX_Y = 0x34;
inline constexpr uint32_t VO_VTX_Z = 0x38;  // depth
inline constexpr uint32_t VO_VTX_KICK = 0x3C;

// Kick values: primitive in bits 0-1, first register set in bits 2-3, perspective bit 0x10.
// Lines use sets (f, f+1 mod 3), triangles sets 0, 1, 2.
inline constexpr uint32_t VO_KICK_NONE = 0;
inline constexpr uint32_t VO_KICK_POINT = 1;
inline constexpr uint32_t VO_KICK_LINE = 2;
inline constexpr uint32_t VO_KICK_TRIANGLE = 3;
inline constexpr uint32_t VO_KICK_PRIMITIVE_MASK = 0x3;
inline constexpr uint32_t VO_KICK_SET_SHIFT = 2;
inline constexpr uint32_t VO_KICK_SET_MASK = 0x3;
inline constexpr uint32_t VO_KICK_PERSPECTIVE = 0x10;
