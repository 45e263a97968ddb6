// Pixel and texture images: the input chooses the pixel-store and pixel-transfer state, the
// pixel maps, then a run of image commands (glDrawPixels, glReadPixels, glTexImage1D/2D,
// glTexSubImage1D/2D, glCopyTexImage2D, glBitmap, glPolygonStipple, glGetTexImage) with their
// format, type, size and position, over image data from the input. Every size the input can
// ask for fits the buffers of fuzz/support/gl_arguments.h, as an application's would.
#include <fuzzer/FuzzedDataProvider.h>

#include <iterator>

#include "gl11_api.h"
#include "support/gl_arguments.h"
#include "support/gl_session.h"

namespace {

// Format and type are picked independently, so pairs that GL rejects, such as GL_RGB with
// GL_BITMAP, turn up beside the valid ones.
constexpr GLenum kFormats[] = {GL_COLOR_INDEX, GL_STENCIL_INDEX, GL_DEPTH_COMPONENT, GL_RED,
                               GL_GREEN,       GL_BLUE,          GL_ALPHA,           GL_RGB,
                               GL_RGBA,        GL_LUMINANCE,     GL_LUMINANCE_ALPHA, 0x80E1 /*BGRA*/};
constexpr GLenum kTypes[] = {GL_BITMAP, GL_UNSIGNED_BYTE, GL_BYTE, GL_UNSIGNED_SHORT, GL_SHORT,
                             GL_UNSIGNED_INT, GL_INT, GL_FLOAT};
constexpr GLint kInternalFormats[] = {1, 2, 3, 4, GL_RGB5, GL_RGBA4, GL_RGB8, GL_RGBA8,
                                      GL_LUMINANCE8, GL_ALPHA8, GL_INTENSITY8};
constexpr GLenum kStoreNames[] = {GL_UNPACK_SWAP_BYTES, GL_UNPACK_LSB_FIRST, GL_UNPACK_ROW_LENGTH,
                                  GL_UNPACK_SKIP_ROWS,  GL_UNPACK_SKIP_PIXELS, GL_UNPACK_ALIGNMENT,
                                  GL_PACK_SWAP_BYTES,   GL_PACK_LSB_FIRST,   GL_PACK_ROW_LENGTH,
                                  GL_PACK_SKIP_ROWS,    GL_PACK_SKIP_PIXELS, GL_PACK_ALIGNMENT};
constexpr GLenum kTransferNames[] = {GL_MAP_COLOR,  GL_MAP_STENCIL, GL_INDEX_SHIFT, GL_INDEX_OFFSET,
                                     GL_RED_SCALE,  GL_RED_BIAS,    GL_ALPHA_SCALE, GL_DEPTH_SCALE,
                                     GL_DEPTH_BIAS, GL_GREEN_BIAS};

// N is deduced from the table, so an entry added to a table can be picked without changing a
// range. The range includes both ends, hence N - 1.
template <typename T, size_t N>
T Pick(FuzzedDataProvider& input, const T (&values)[N]) {
  return values[input.ConsumeIntegralInRange<size_t>(0, N - 1)];
}

// -1 reaches the negative-size errors. The upper bound keeps images inside the buffers, yet still
// admits the texture widths 64 and, with a border of 1, 64 + 2 = 66.
GLsizei Size(FuzzedDataProvider& input) { return input.ConsumeIntegralInRange(-1, fuzz::kMaxCount); }
// A rectangle at -80 with the largest size, 70, ends at -10, so it can lie wholly outside the
// window as well as across its edge.
GLint Position(FuzzedDataProvider& input) { return input.ConsumeIntegralInRange(-80, 200); }
GLenum Target1D2D(FuzzedDataProvider& input) {
  return input.ConsumeBool() ? GL_TEXTURE_2D : (input.ConsumeBool() ? GL_PROXY_TEXTURE_2D : GL_TEXTURE_1D);
}

// Settings pile up over the commands of one input, as nothing here resets them. The worst
// unpacking is row length, skipped rows, skipped pixels and both sizes at 70 with 16-byte pixels:
// 139 * 1120 + 1120 + 1120 = 157920 bytes, well under the 1 MiB buffer.
void SetState(FuzzedDataProvider& input) {
  for (int n = input.ConsumeIntegralInRange(0, 6); n > 0; --n) {
    glPixelStorei(Pick(input, kStoreNames), input.ConsumeIntegralInRange(-1, fuzz::kMaxCount));
  }
  for (int n = input.ConsumeIntegralInRange(0, 3); n > 0; --n) {
    glPixelTransferf(Pick(input, kTransferNames), fuzz::NextFloat(input));
  }
  if (input.ConsumeBool()) {
    // The ten pixel map names are consecutive, from I_TO_I to A_TO_A. Size 0 is an error, and the
    // maps indexed by colour index or stencil also refuse sizes that are not powers of two.
    const GLenum map = GL_PIXEL_MAP_I_TO_I + input.ConsumeIntegralInRange(0, 9);
    glPixelMapfv(map, input.ConsumeIntegralInRange(0, 64),
                 reinterpret_cast<const GLfloat*>(fuzz::TheBuffers().in));
  }
  if (input.ConsumeBool()) glPixelZoom(fuzz::NextFloat(input), fuzz::NextFloat(input));
  // Under default matrices only coordinates from -1 to 1 lie in the clip volume. Others make the
  // raster position invalid, and glDrawPixels and glBitmap then draw nothing.
  if (input.ConsumeBool()) glRasterPos2i(Position(input), Position(input));
}

void ImageCommand(FuzzedDataProvider& input) {
  fuzz::Buffers& b = fuzz::TheBuffers();
  const GLenum format = Pick(input, kFormats);
  const GLenum type = Pick(input, kTypes);
  switch (input.ConsumeIntegralInRange(0, 9)) {
    case 0: glDrawPixels(Size(input), Size(input), format, type, b.in); break;
    // Results go to the output buffer, so later uploads still read the image data taken from the
    // input.
    case 1: glReadPixels(Position(input), Position(input), Size(input), Size(input), format, type, b.out); break;
    case 2:
      // A null image allocates the texture without defining its texels, which a later
      // glTexSubImage2D may fill in part.
      glTexImage2D(Target1D2D(input), input.ConsumeIntegralInRange(-1, 11), Pick(input, kInternalFormats),
                   Size(input), Size(input), input.ConsumeIntegralInRange(-1, 2), format, type,
                   input.ConsumeBool() ? b.in : nullptr);
      break;
    case 3:
      glTexImage1D(GL_TEXTURE_1D, input.ConsumeIntegralInRange(-1, 11), Pick(input, kInternalFormats),
                   Size(input), input.ConsumeIntegralInRange(-1, 2), format, type, b.in);
      break;
    case 4:
      glTexSubImage2D(GL_TEXTURE_2D, input.ConsumeIntegralInRange(-1, 11), Position(input),
                      Position(input), Size(input), Size(input), format, type, b.in);
      break;
    case 5:
      glTexSubImage1D(GL_TEXTURE_1D, input.ConsumeIntegralInRange(-1, 11), Position(input),
                      Size(input), format, type, b.in);
      break;
    case 6:
      glCopyTexImage2D(GL_TEXTURE_2D, input.ConsumeIntegralInRange(-1, 11), Pick(input, kInternalFormats),
                       Position(input), Position(input), Size(input), Size(input),
                       input.ConsumeIntegralInRange(-1, 2));
      break;
    case 7:
      // The last two floats move the raster position, so an extreme value here carries over to
      // later glDrawPixels and glBitmap calls.
      glBitmap(Size(input), Size(input), fuzz::NextFloat(input), fuzz::NextFloat(input),
               fuzz::NextFloat(input), fuzz::NextFloat(input), b.in);
      break;
    case 8: glPolygonStipple(b.in); break;
    default:
      // The amount written depends on the stored texture, not on an argument here. It fits because
      // the commands that create textures take their dimensions from Size.
      glGetTexImage(Target1D2D(input), input.ConsumeIntegralInRange(-1, 11), format, type, b.out);
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::DriverSession& session = fuzz::DriverSession::ForNextInput();
  FuzzedDataProvider input(data, size);
  // FuzzedDataProvider takes byte runs from the front of the data and integers from its end, so
  // image bytes and choices grow towards each other.
  fuzz::FillInputBuffer(input);

  const DHGLRC context = session.CreateCurrentContext();
  if (context == 0) return 0;
  if (input.ConsumeBool()) glEnable(GL_TEXTURE_2D);
  // Once the data runs out, each draw returns the low end of its range, so further rounds would
  // only repeat one command.
  for (int commands = 0; commands < 24 && input.remaining_bytes() > 0; ++commands) {
    SetState(input);
    ImageCommand(input);
  }
  // Textures, maps and pixel-store state go with the context, so they do not carry over into the
  // next input.
  session.DeleteContext(context);
  return 0;
}
