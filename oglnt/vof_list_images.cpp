// Image records: the bits, stipple rows and sub-images are unpacked into the record when
// compiled; a texture image becomes a tiled level the list owns and the record points at it.
#include "vof_list_images.h"

#include <cstring>

#include "context.h"
#include "current_context.h"
#include "hw_setters.h"
#include "list.h"
#include "list_compile_steps.h"
#include "list_record_layout.h"
#include "memory.h"
#include "pixel_convert.h"
#include "pixel_state.h"
#include "qor/vop_bitmap.h"
#include "state_block.h"
#include "state_words.h"
#include "texture_images.h"

namespace {

// The polygon stipple is 32 by 32 bits, so a packed row takes 4 bytes and the whole pattern 128.
constexpr int32_t kStippleSide = 32;

// Both entry points test for either proxy target, so a 1D call given the 2D proxy also goes
// straight to VO_TexImage1D and is not recorded.
bool IsProxy(GLenum target) {
  return target == GL_PROXY_TEXTURE_1D || target == GL_PROXY_TEXTURE_2D;
}

// Room for the opcode, `words` argument words and `imageBytes` bytes of image (padded to a
// word, the padding zero); the start of the image, or null when nothing may be written.
uint8_t* StartImageRecord(VO_Context* context, uint32_t opcode, const uint32_t* words,
                          uint32_t wordCount, uint32_t imageBytes, uint32_t* recordBytes) {
  *recordBytes = 4 + 4 * wordCount + VO_Round4(imageBytes);
  // Six argument words and 10 image bytes make 4 + 24 + 12 = 40 bytes. The sum is 32-bit, so
  // callers bound a computed image size before they come here. On success nothing is committed
  // yet: the caller fills in the image and then passes recordBytes to VO_CommitListRecord.
  if (!VO_MakeRoomForRecord(context, *recordBytes)) return nullptr;
  uint8_t* at = context->listWriteCursor;
  std::memcpy(at, &opcode, 4);
  if (wordCount > 0) std::memcpy(at + 4, words, 4 * wordCount);
  uint8_t* image = at + 4 + 4 * wordCount;
  // Clears the image area as well as the padding, so a caller that has no pixels to unpack can
  // commit the record as it is.
  std::memset(image, 0, VO_Round4(imageBytes));
  return image;
}

// glTexImage1D and 2D after their own checks: the image made for the list, installed at once
// in GL_COMPILE_AND_EXECUTE mode, then the record.
void CompileTexImage(VO_Context* context, uint32_t opcode, GLenum target, GLint level,
                     GLint internalFormat, GLsizei width, GLsizei height, GLint border,
                     GLenum format, GLenum type, const GLvoid* pixels, int32_t dimensions) {
  // VO_ExecuteFirst is not used for texture images: the checks come first, and a call that fails
  // them leaves neither an installed level nor a record.
  VO_Texture* texture = VO_ValidateTexImage(context, target, level,
                                            static_cast<GLenum>(internalFormat), border, format,
                                            type, dimensions);
  // The height is checked for 2D alone, as the 1D entry passes a fixed 1. Null pixels are tested
  // last, after the target and size checks have had their turn.
  if (texture == nullptr || !VO_CheckTexSize(width, border) ||
      (dimensions == 2 && !VO_CheckTexSize(height, border)) || pixels == nullptr) {
    return;
  }
  // The client's pixels are read here, once. The same image object then serves both the immediate
  // install and the record.
  VO_TextureImage* image =
      VO_CreateTexImageRecord(context, static_cast<GLenum>(internalFormat), width, height,
                              border, dimensions, format, type, pixels);
  if (image == nullptr) return;
  if (context->listMode == GL_COMPILE_AND_EXECUTE) {
    // Between Begin and End the immediate install is refused with an error, but the record is
    // still written, as the list may later run outside such a pair.
    if ((vo_liveState.stateFlags & VO_SF_IN_BEGIN) != 0) {
      VO_RecordFirstError(GL_INVALID_OPERATION);
    } else {
      VO_SetTextureLevel(context, texture, image, level);
      // Runs after VO_SetTextureLevel, so that validation sees the new level.
      context->hooks.validateHook(context);
    }
  }
  // The opcode already tells 1D from 2D, so the target is not stored. The image's address must fit
  // the single word left for it, which requires 4-byte pointers.
  uint32_t record[3] = {opcode, static_cast<uint32_t>(level), 0};
  std::memcpy(&record[2], &image, sizeof image);
  VO_WriteListRecord(context, record, sizeof record);
  // The recorded image changes texture state, so the next Begin compiled into this list must write
  // its texture-state pass again.
  VO_ForgetTextureState(context);
}

// A sub-image record: the command's scalars, the packed image's byte count, the image. Sizes
// the command refuses keep no image: the command raises its error when the list runs, before
// it reads any.
void CompileTexSubImage(VO_Context* context, uint32_t opcode, uint32_t* words,
                        uint32_t wordCount, GLsizei width, GLsizei height, GLenum format,
                        GLenum type, const GLvoid* pixels) {
  // Null pixels leave no record, although the callers have already run the command in
  // GL_COMPILE_AND_EXECUTE mode.
  if (pixels == nullptr) return;
  uint64_t imageBytes = 0;
  // Negative sizes are kept away from VO_GetImageSize. The count then stays 0 and the record holds
  // the scalars alone.
  if (VO_IsTexImageSource(format, type) && width >= 0 && height >= 0) {
    imageBytes = VO_GetImageSize(width, height, format, type);
  }
  // Compared in 64 bits before the narrowing below. The error is raised now, while the list is
  // compiled, and no record is written.
  if (imageBytes > VO_MAX_IMAGE_BYTES) {
    VO_RecordFirstError(GL_OUT_OF_MEMORY);
    return;
  }
  // Callers leave the last word as a placeholder, since the byte count is not known until here.
  // The image follows directly after it.
  words[wordCount - 1] = static_cast<uint32_t>(imageBytes);
  uint32_t recordBytes = 0;
  uint8_t* image = StartImageRecord(context, opcode, words, wordCount,
                                    static_cast<uint32_t>(imageBytes), &recordBytes);
  if (image == nullptr) return;
  // Unpacks under the application's current pixel-store state, so later changes to that state or
  // to the client's memory do not affect the list.
  if (imageBytes > 0) VO_UnpackImage(context, width, height, format, type, pixels, image);
  VO_CommitListRecord(context, recordBytes);
  VO_ForgetTextureState(context);
}

template <typename T>
T Load(const uint8_t* p) {
  return VO_LoadRecordValue<T>(p);
}

// The stored image goes through the command as it stands: the unpack state is the packed
// form's for the call.
template <uint32_t Slot, typename... Args>
void CallWithPackedStore(Args... args) {
  // The stored image has no row length, skips or alignment of the application's, so reading it
  // under the application's unpack state would pick up the wrong bytes. That state is saved by
  // value, replaced for the one call and put back afterwards.
  VO_Context* context = vo_currentContext;
  const VO_PixelStore unpack = context->pixel.unpack;
  context->pixel.unpack = VO_PACKED_PIXEL_STORE;
  // Goes through execDispatch, so replay executes the command even if another list is being
  // compiled at the time.
  VO_SlotRoutine<Slot>(context->execDispatch)(args...);
  context->pixel.unpack = unpack;
}

}  // namespace

// ---- Bitmaps and the polygon stipple ------------------------------------------------------------

void VO_CompileBitmap(GLsizei width, GLsizei height, GLfloat xorig, GLfloat yorig, GLfloat xmove,
                      GLfloat ymove, const GLubyte* bitmap) {
  VO_Context* context = vo_currentContext;
  VO_ExecuteFirst<VO_CMD_Bitmap>(context, width, height, xorig, yorig, xmove, ymove, bitmap);
  // A negative size becomes an error record. The test must precede the casts below, where -1 would
  // turn into 4294967295.
  if (width < 0 || height < 0) {
    VO_CompileError(GL_INVALID_VALUE);
    return;
  }
  const uint64_t bitsBytes =
      VO_BitmapBitsBytes(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
  if (bitsBytes > VO_MAX_IMAGE_BYTES) {
    VO_RecordFirstError(GL_OUT_OF_MEMORY);
    return;
  }
  // The scalars are stored in the layout of VO_BitmapRecord, so VO_ExecuteBitmap can copy them
  // back in one step. A change to that struct affects both routines and the count of six words.
  const VO_BitmapRecord scalars{width, height, xorig, yorig, xmove, ymove};
  uint32_t words[6];
  std::memcpy(words, &scalars, sizeof words);
  uint32_t recordBytes = 0;
  uint8_t* bits = StartImageRecord(context, VO_OP_BITMAP, words, 6,
                                   static_cast<uint32_t>(bitsBytes), &recordBytes);
  if (bits == nullptr) return;
  // Without bits the replay moves the raster position and draws nothing, as the command does.
  if (bitmap != nullptr && bitsBytes > 0) {
    // Skipped for a null bitmap, whose bits then keep the zeros written by StartImageRecord.
    VO_UnpackImage(context, width, height, GL_COLOR_INDEX, GL_BITMAP, bitmap, bits);
  }
  VO_CommitListRecord(context, recordBytes);
}

// Returns the argument bytes consumed, without the opcode. They vary with the bitmap's size, so
// the size table works them out from the arguments.
uint32_t VO_ExecuteBitmap(const uint8_t* args) {
  VO_BitmapRecord r;
  std::memcpy(&r, args, sizeof r);
  VO_DrawBitmap(r.width, r.height, r.xorig, r.yorig, r.xmove, r.ymove,
                args + VO_BITMAP_BITS_AT, true);
  return vo_listSizeTable[VO_OP_BITMAP](args);
}

void VO_CompilePolygonStipple(const GLubyte* mask) {
  VO_Context* context = vo_currentContext;
  VO_ExecuteFirst<VO_CMD_PolygonStipple>(context, mask);
  uint32_t recordBytes = 0;
  // There are no scalar words, so the rows start right after the opcode and args in
  // VO_ExecutePolygonStipple points at the first row.
  uint8_t* rows = StartImageRecord(context, VO_OP_POLYGON_STIPPLE, nullptr, 0,
                                   VO_STIPPLE_RECORD_BYTES, &recordBytes);
  if (rows == nullptr) return;
  VO_UnpackImage(context, kStippleSide, kStippleSide, GL_COLOR_INDEX, GL_BITMAP, mask, rows);
  VO_CommitListRecord(context, recordBytes);
}

uint32_t VO_ExecutePolygonStipple(const uint8_t* args) {
  VO_HwPolygonStipplePacked(args);
  // The length is fixed, so no size table lookup is needed.
  return VO_STIPPLE_RECORD_BYTES;
}

// ---- Texture images ----------------------------------------------------------------------------

void VO_CompileTexImage1D(GLenum target, GLint level, GLint internalFormat, GLsizei width,
                          GLint border, GLenum format, GLenum type, const GLvoid* pixels) {
  // A proxy call asks whether an image would fit, and the application expects the answer at once,
  // so it runs even in GL_COMPILE mode.
  if (IsProxy(target)) {
    VO_TexImage1D(target, level, internalFormat, width, border, format, type, pixels);
    return;
  }
  // The height of 1 makes the image a single row, and dimensions 1 skips the height check.
  CompileTexImage(vo_currentContext, VO_OP_TEX_IMAGE1D, target, level, internalFormat, width, 1,
                  border, format, type, pixels, 1);
}

void VO_CompileTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width,
                          GLsizei height, GLint border, GLenum format, GLenum type,
                          const GLvoid* pixels) {
  if (IsProxy(target)) {
    VO_TexImage2D(target, level, internalFormat, width, height, border, format, type, pixels);
    return;
  }
  CompileTexImage(vo_currentContext, VO_OP_TEX_IMAGE2D, target, level, internalFormat, width,
                  height, border, format, type, pixels, 2);
}

void VO_CompileTexSubImage1D(GLenum target, GLint level, GLint xoffset, GLsizei width,
                             GLenum format, GLenum type, const GLvoid* pixels) {
  VO_Context* context = vo_currentContext;
  VO_ExecuteFirst<VO_CMD_TexSubImage1D>(context, target, level, xoffset, width, format, type,
                                        pixels);
  // The order must match the offsets that VO_ExecuteTexSubImage1D loads from: target at 0, level
  // at 4, xoffset at 8, and so on to type at 20. Signed values survive the casts: an xoffset of -1
  // is stored as 0xFFFFFFFF and loaded back as -1.
  uint32_t words[] = {target, static_cast<uint32_t>(level), static_cast<uint32_t>(xoffset),
                      static_cast<uint32_t>(width), format, type, 0};
  // Seven words are 28 bytes, which puts the byte count at offset 24. The assertion ties this
  // array to the layout the executor uses.
  static_assert(sizeof words == VO_TEX_SUB_IMAGE1D_BYTES_AT + 4);
  CompileTexSubImage(context, VO_OP_TEX_SUB_IMAGE1D, words, 7, width, 1, format, type, pixels);
}

void VO_CompileTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset,
                             GLsizei width, GLsizei height, GLenum format, GLenum type,
                             const GLvoid* pixels) {
  VO_Context* context = vo_currentContext;
  VO_ExecuteFirst<VO_CMD_TexSubImage2D>(context, target, level, xoffset, yoffset, width, height,
                                        format, type, pixels);
  // As in the 1D form, but yoffset and height move the later fields: format is at 24, type at 28
  // and the byte count at 32.
  uint32_t words[] = {target,
                      static_cast<uint32_t>(level),
                      static_cast<uint32_t>(xoffset),
                      static_cast<uint32_t>(yoffset),
                      static_cast<uint32_t>(width),
                      static_cast<uint32_t>(height),
                      format,
                      type,
                      0};
  static_assert(sizeof words == VO_TEX_SUB_IMAGE2D_BYTES_AT + 4);
  CompileTexSubImage(context, VO_OP_TEX_SUB_IMAGE2D, words, 9, width, height, format, type,
                     pixels);
}

uint32_t VO_ExecuteTexSubImage1D(const uint8_t* a) {
  // Steps over the byte count word, so the image starts at offset 28.
  const uint8_t* image = a + VO_TEX_SUB_IMAGE1D_BYTES_AT + 4;
  CallWithPackedStore<VO_SLOT_TexSubImage1D>(Load<GLenum>(a), Load<GLint>(a + 4),
                                             Load<GLint>(a + 8), Load<GLsizei>(a + 12),
                                             Load<GLenum>(a + 16), Load<GLenum>(a + 20),
                                             static_cast<const GLvoid*>(image));
  // The image makes the length variable, so the table computes it from the arguments.
  return vo_listSizeTable[VO_OP_TEX_SUB_IMAGE1D](a);
}

uint32_t VO_ExecuteTexSubImage2D(const uint8_t* a) {
  // Nine words come before the image, so it starts at offset 36. Where the recorded sizes were
  // refused no image is there, and the command raises its error before reading from this address.
  const uint8_t* image = a + VO_TEX_SUB_IMAGE2D_BYTES_AT + 4;
  CallWithPackedStore<VO_SLOT_TexSubImage2D>(
      Load<GLenum>(a), Load<GLint>(a + 4), Load<GLint>(a + 8), Load<GLint>(a + 12),
      Load<GLsizei>(a + 16), Load<GLsizei>(a + 20), Load<GLenum>(a + 24), Load<GLenum>(a + 28),
      static_cast<const GLvoid*>(image));
  return vo_listSizeTable[VO_OP_TEX_SUB_IMAGE2D](a);
}
