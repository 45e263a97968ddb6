// The prepared glDrawPixels of display lists: the image unpacked under the unpack state in force
// at compile time, drawn under the transfer, zoom and raster position in force when the list
// runs. The list owns its records and frees them with its stored form.
#include <cstring>

#include "context.h"
#include "current_context.h"
#include "list.h"
#include "list_compile_steps.h"
#include "list_opcodes.h"
#include "list_stored.h"
#include "memory.h"
#include "pixel_convert.h"
#include "qor/vop_pixel.h"
#include "raster_state.h"

VO_DrawPixelsRecord* VO_AllocDrawPixelsRecord(int32_t width, int32_t height) {
  auto* record =
      static_cast<VO_DrawPixelsRecord*>(VO_AllocZeroed(1, sizeof(VO_DrawPixelsRecord)));
  if (record == nullptr) return nullptr;
  record->width = width;
  record->height = height;
  return record;
}

VO_DrawPixelsRecord* VO_CreateDrawPixelsRecord(VO_Context* context, GLsizei height,
                                               GLsizei width, GLenum format, GLenum type,
                                               const GLvoid* pixels) {
  VO_DrawPixelsRecord* record = VO_AllocDrawPixelsRecord(width, height);
  if (record == nullptr || pixels == nullptr) return record;
  const uint64_t bytes = VO_GetImageSize(width, height, format, type);
  if (bytes == 0) return record;
  if (bytes > VO_MAX_IMAGE_BYTES) {
    VO_RecordFirstError(GL_OUT_OF_MEMORY);
    return record;
  }
  void* image = VO_AllocZeroed(1, static_cast<size_t>(bytes));
  if (image == nullptr) return record;
  VO_UnpackImage(context, width, height, format, type, pixels, image);
  record->image = image;
  record->imageBytes = static_cast<int32_t>(bytes);
  record->format = format;
  record->type = type;
  return record;
}

void VO_DrawPixelsFromRecord(VO_Context* context, const VO_DrawPixelsRecord* record) {
  // Inside glBegin/glEnd the immediate command would refuse too. A record without an image
  // draws nothing, but feedback still records it.
  if (!VO_OutsideBegin()) return;
  VO_DrawPixelRect(context, record->width, record->height, record->format, record->type,
                   record->image);
}

void VO_FreeDrawPixelsRecords(VO_DrawPixelsRecord* first) {
  while (first != nullptr) {
    VO_DrawPixelsRecord* next = first->next;
    VO_FreeMemory(first->image);
    VO_FreeMemory(first);
    first = next;
  }
}

uint32_t VO_ExecuteDrawPixelsPrepared(const uint8_t* args) {
  uint32_t address = 0;
  std::memcpy(&address, args, sizeof address);
  VO_DrawPixelsFromRecord(vo_currentContext,
                          reinterpret_cast<const VO_DrawPixelsRecord*>(uintptr_t{address}));
  return 4;
}

void VO_CompileDrawPixels(GLsizei width, GLsizei height, GLenum format, GLenum type,
                          const GLvoid* pixels) {
  VO_Context* context = vo_currentContext;
  if (!VO_ValidateDrawPixels(context, width, height, format, type)) return;
  VO_DrawPixelsRecord* record =
      VO_CreateDrawPixelsRecord(context, height, width, format, type, pixels);
  if (record == nullptr) return;
  if (context->listMode == GL_COMPILE_AND_EXECUTE) VO_DrawPixelsFromRecord(context, record);
  if (!VO_MakeRoomForRecord(context, 8)) {
    VO_FreeDrawPixelsRecords(record);
    return;
  }
  // Owned by the list from here on, whatever becomes of the record.
  VO_StoredList* stored = context->compilingList->stored;
  record->next = stored->pixelRecords;
  stored->pixelRecords = record;
  const uint32_t words[2] = {VO_OP_DRAW_PIXELS_PREPARED,
                             static_cast<uint32_t>(reinterpret_cast<uintptr_t>(record))};
  VO_WriteListRecord(context, words, sizeof words);
}
