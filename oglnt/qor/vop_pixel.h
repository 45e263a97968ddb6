// glDrawPixels and glCopyPixels on the board. Images are converted on the host into 32-bit
// colour words and written with the write-rectangle escape; depth images and images drawn
// while alpha testing is on go out as one-pixel points so that the chip's fragment tests apply;
// zoomed images are expanded on the host first. A plain colour copy between the front and back
// buffers is the display driver's copy escape. Display lists keep a glDrawPixels as a prepared
// record holding the image unpacked when it was compiled.
#pragma once

#include <cstdint>

#include "gl11.h"

struct VO_Context;
struct VO_PixelValue;

struct VO_DrawPixelsRecord {
  VO_DrawPixelsRecord* next;  // the list's chain of prepared records
  void* image;                // packed image owned by the record, or null
  int32_t imageBytes;
  int32_t width, height;
  GLenum format, type;
};

void VO_DrawPixels(GLsizei width, GLsizei height, GLenum format, GLenum type,
                   const GLvoid* pixels);
// True when the call may proceed; else the error is recorded.
bool VO_ValidateDrawPixels(VO_Context* context, GLsizei width, GLsizei height, GLenum format,
                           GLenum type);
// Draws a packed image at the raster position.
void VO_DrawPixelRect(VO_Context* context, int32_t width, int32_t height, GLenum format,
                      GLenum type, const void* image);

void VO_CopyPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum type);
void VO_CopyPixelRect(VO_Context* context, GLint x, GLint y, GLsizei width, GLsizei height,
                      GLenum type);

// The zoomed output: a box of screen pixels inside the pixel clip box, columns [left, left +
// width), rows top .. top + height - 1, and one word a pixel, lowest row first.
struct VO_ZoomedOutput {
  int64_t left, top;
  int32_t width, height;
  uint32_t* words;
  double xr, yr;  // the screen position of image pixel (0, 0)'s corner
};
// Writes one transferred pixel (column j, row i of the image) into the output: colour into the
// words, depth as points; stencil nothing.
void VO_PutZoomedPixel(VO_Context* context, const VO_PixelValue* value, int32_t j, int32_t i,
                       VO_ZoomedOutput* output);

// Prepared records. Height before width, as the list compiler passes them.
VO_DrawPixelsRecord* VO_CreateDrawPixelsRecord(VO_Context* context, GLsizei height,
                                               GLsizei width, GLenum format, GLenum type,
                                               const GLvoid* pixels);
VO_DrawPixelsRecord* VO_AllocDrawPixelsRecord(int32_t width, int32_t height);
void VO_DrawPixelsFromRecord(VO_Context* context, const VO_DrawPixelsRecord* record);
// Frees a chain of records and their images.
void VO_FreeDrawPixelsRecords(VO_DrawPixelsRecord* first);
// The executor of a prepared record: its one argument word is the record; returns 4.
uint32_t VO_ExecuteDrawPixelsPrepared(const uint8_t* args);
// A glDrawPixels record would hold the same pointer; none is written.
inline uint32_t VO_ExecuteDrawPixels(const uint8_t* args) {
  return VO_ExecuteDrawPixelsPrepared(args);
}
// The compile routine of glDrawPixels: the prepared record, owned by the list.
void VO_CompileDrawPixels(GLsizei width, GLsizei height, GLenum format, GLenum type,
                          const GLvoid* pixels);
