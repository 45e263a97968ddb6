// Render modes: glRenderMode between GL_RENDER, GL_FEEDBACK and GL_SELECT, the feedback and
// selection buffers the application lends, the name stack, and the writers that the validation
// at glBegin installs in place of the rasterizers while a special mode is on.
#pragma once

#include <cstdint>

#include "gl11.h"

struct VO_Vertex;

inline constexpr uint32_t VO_NAME_STACK_DEPTH = 128;

// Feedback tokens as the feedback buffer holds them.
inline constexpr float VO_PASS_THROUGH_TOKEN = 1792.0f;
inline constexpr float VO_POINT_TOKEN = 1793.0f;
inline constexpr float VO_POLYGON_TOKEN = 1795.0f;
inline constexpr float VO_BITMAP_TOKEN = 1796.0f;
inline constexpr float VO_DRAW_PIXEL_TOKEN = 1797.0f;
inline constexpr float VO_COPY_PIXEL_TOKEN = 1798.0f;
inline constexpr float VO_LINE_RESET_TOKEN = 1799.0f;

// One per context, in the context record.
struct VO_FeedbackRecord {
  uint8_t overflow;  // a value did not fit
  GLfloat* base;     // the application's buffer; null: none given
  GLfloat* write;    // next free float
  uint32_t size;     // capacity in floats
  GLenum type;       // GL_2D .. GL_4D_COLOR_TEXTURE
};

struct VO_SelectRecord {
  uint8_t hitOpen;  // a hit record is being extended
  GLuint nameStack[VO_NAME_STACK_DEPTH];
  GLuint* top;      // next free entry: nameStack when empty, the end of it when full
  uint8_t overflow;  // the buffer is full
  GLuint* buffer;    // the application's buffer; null: none given
  GLuint* write;     // next free word
  uint32_t size;     // capacity in words
  uint32_t hitCount;
  GLuint* currentHit;  // the minimum-depth word of the open hit record, or null
};

// The records of a new context: no overflow, type GL_2D, an empty name stack, no selection
// buffer.
void VO_InitFeedbackState(VO_FeedbackRecord* feedback);
void VO_InitSelectState(VO_SelectRecord* select);

// The commands. Errors are recorded in the first-error word only.
GLint VO_RenderMode(GLenum mode);
void VO_FeedbackBuffer(GLsizei size, GLenum type, GLfloat* buffer);
void VO_SelectBuffer(GLsizei size, GLuint* buffer);
void VO_PassThrough(GLfloat token);
void VO_InitNames();
void VO_LoadName(GLuint name);
void VO_PushName(GLuint name);
void VO_PopName();

// The writers of the validation: vertex records whose window coordinates are final.
void VO_FeedbackPoint(VO_Vertex* v);
void VO_FeedbackLine(VO_Vertex* a, VO_Vertex* b);
void VO_FeedbackTriangle(VO_Vertex* a, VO_Vertex* b, VO_Vertex* c);
void VO_SelectPoint(VO_Vertex* v);
void VO_SelectLine(VO_Vertex* a, VO_Vertex* b);
void VO_SelectTriangle(VO_Vertex* a, VO_Vertex* b, VO_Vertex* c);

// The shared steps.
void VO_FeedbackWriteFloat(GLfloat value);
void VO_FeedbackWriteVertex(const VO_Vertex* v);
// What glBitmap, glDrawPixels and glCopyPixels write in feedback mode: their token and the
// raster position (not the current vertex), nothing while the raster position is invalid.
void VO_FeedbackRasterToken(GLfloat token);
// Records a hit at a window depth of 0..1 (clamped), as the unsigned 32-bit depth of the hit
// record: 0 the near plane, 0xFFFFFFFF the far one.
void VO_SelectRecordHit(float depth);
