// Whole images between client memory and the packed form: row length, skips, alignment, byte
// swapping and, for bitmaps, bit offsets and the bit order.
#include <cstring>

#include "context.h"
#include "pixel_convert.h"

namespace {

// Where the rows of a client image lie, in 64 bits so that nothing wraps.
struct ClientLayout {
  uint64_t rowBytes;    // from one client row to the next
  uint64_t firstByte;   // of the first element (bitmaps: of the byte holding the first bit)
  uint32_t firstBit;    // bitmaps: offset of the first bit in that byte, from the top
  uint64_t packedRow;   // bytes of a packed row
  uint64_t rowBits;     // bitmaps: bits of a packed row in use
  uint32_t elementSize;  // bytes; 0 for bitmaps
};

uint64_t RoundUp(uint64_t bytes, int32_t alignment) {
  const uint64_t a = alignment > 0 ? static_cast<uint32_t>(alignment) : 1;
  return (bytes + a - 1) / a * a;
}

ClientLayout LayoutOf(const VO_PixelStore& store, int32_t width, GLenum format, GLenum type) {
  const uint64_t n = static_cast<uint32_t>(VO_GetFormatComponents(format));
  const uint64_t rowPixels = static_cast<uint32_t>(store.rowLength > 0 ? store.rowLength : width);
  const uint64_t rowElements = n * rowPixels;
  const uint64_t copied = n * static_cast<uint32_t>(width);
  const uint64_t skipped = n * static_cast<uint32_t>(store.skipPixels);
  ClientLayout layout{};
  if (type == GL_BITMAP) {
    layout.rowBytes = RoundUp((rowElements + 7) / 8, store.alignment);
    layout.firstByte = uint64_t{static_cast<uint32_t>(store.skipRows)} * layout.rowBytes + skipped / 8;
    layout.firstBit = static_cast<uint32_t>(skipped % 8);
    layout.packedRow = (copied + 7) / 8;
    layout.rowBits = copied;
    return layout;
  }
  layout.elementSize = static_cast<uint32_t>(VO_GetTypeSizeInt(type));
  layout.rowBytes = RoundUp(rowElements * layout.elementSize, store.alignment);
  layout.firstByte = uint64_t{static_cast<uint32_t>(store.skipRows)} * layout.rowBytes +
                     skipped * layout.elementSize;
  layout.packedRow = copied * layout.elementSize;
  return layout;
}

// Client addresses wrap like the client's own pointer arithmetic.
uint8_t* At(uint8_t* base, uint64_t offset) {
  return base + static_cast<uintptr_t>(offset);
}

void CopySwapped(uint8_t* to, const uint8_t* from, uint64_t bytes, uint32_t elementSize) {
  for (uint64_t e = 0; e < bytes; e += elementSize) {
    for (uint32_t k = 0; k < elementSize; ++k) {
      to[e + k] = from[e + elementSize - 1 - k];
    }
  }
}

// The mask of bit `position` (0 = first pixel) of a client byte in either bit order.
uint8_t ClientBit(uint32_t position, bool lsbFirst) {
  return static_cast<uint8_t>(lsbFirst ? 1u << position : 0x80u >> position);
}

void UnpackBitmapRow(const uint8_t* row, uint32_t firstBit, bool lsbFirst, uint64_t bits,
                     uint8_t* packed, uint64_t packedBytes) {
  std::memset(packed, 0, static_cast<size_t>(packedBytes));
  for (uint64_t i = 0; i < bits; ++i) {
    const uint64_t at = firstBit + i;
    if ((row[at / 8] & ClientBit(at % 8, lsbFirst)) != 0) {
      packed[i / 8] |= static_cast<uint8_t>(0x80u >> (i % 8));
    }
  }
}

// Only the bits of the image change; the rest of each client byte keeps its value.
void PackBitmapRow(const uint8_t* packed, uint64_t bits, uint8_t* row, uint32_t firstBit,
                   bool lsbFirst) {
  for (uint64_t i = 0; i < bits; ++i) {
    const uint64_t at = firstBit + i;
    const uint8_t mask = ClientBit(at % 8, lsbFirst);
    if ((packed[i / 8] & (0x80u >> (i % 8))) != 0) {
      row[at / 8] |= mask;
    } else {
      row[at / 8] &= static_cast<uint8_t>(~mask);
    }
  }
}

// One routine for both directions: `Pack` copies packed rows out to the client layout.
template <bool Pack>
void CopyImage(const VO_PixelStore& store, int32_t width, int32_t height, GLenum format,
               GLenum type, const void* source, void* destination) {
  if (width <= 0 || height <= 0) {
    return;
  }
  const ClientLayout layout = LayoutOf(store, width, format, type);
  auto* client = static_cast<uint8_t*>(Pack ? destination : const_cast<void*>(source));
  auto* packed = static_cast<uint8_t*>(Pack ? const_cast<void*>(source) : destination);
  const bool swap = store.swapBytes != 0 && layout.elementSize > 1;
  const uint64_t rows = static_cast<uint32_t>(height);
  if (type != GL_BITMAP && !swap && layout.rowBytes == layout.packedRow) {
    uint8_t* first = At(client, layout.firstByte);
    std::memcpy(Pack ? first : packed, Pack ? packed : first,
                static_cast<size_t>(layout.packedRow * rows));
    return;
  }
  for (uint64_t r = 0; r < rows; ++r) {
    uint8_t* clientRow = At(client, layout.firstByte + layout.rowBytes * r);
    uint8_t* packedRow = packed + static_cast<uintptr_t>(layout.packedRow * r);
    if (type == GL_BITMAP) {
      if constexpr (Pack) {
        PackBitmapRow(packedRow, layout.rowBits, clientRow, layout.firstBit, store.lsbFirst != 0);
      } else {
        UnpackBitmapRow(clientRow, layout.firstBit, store.lsbFirst != 0, layout.rowBits,
                        packedRow, layout.packedRow);
      }
      continue;
    }
    uint8_t* to = Pack ? clientRow : packedRow;
    const uint8_t* from = Pack ? packedRow : clientRow;
    if (swap) {
      CopySwapped(to, from, layout.packedRow, layout.elementSize);
    } else {
      std::memcpy(to, from, static_cast<size_t>(layout.packedRow));
    }
  }
}

}  // namespace

void VO_UnpackImage(VO_Context* context, int32_t width, int32_t height, GLenum format,
                    GLenum type, const void* source, void* destination) {
  CopyImage<false>(context->pixel.unpack, width, height, format, type, source, destination);
}

void VO_PackImage(VO_Context* context, int32_t width, int32_t height, GLenum format,
                  GLenum type, const void* source, void* destination) {
  CopyImage<true>(context->pixel.pack, width, height, format, type, source, destination);
}
