// The feedback and selection writers: what a primitive leaves in the application's buffer
// while a special render mode is on.
#include <algorithm>

#include "geometry/vertex.h"
#include "render_mode.h"
#include "state_block.h"

namespace {

constexpr double kDepthWords = 4294967295.0;

// Writes one word of a hit record; false (overflow set, write left at the end) when full.
bool WriteSelectWord(VO_SelectRecord& select, GLuint word) {
  if (select.write >= select.buffer + select.size) {
    select.overflow = 1;
    select.write = select.buffer + select.size;
    return false;
  }
  *select.write++ = word;
  return true;
}

void OpenHit(VO_SelectRecord& select, GLuint depth) {
  select.hitOpen = 1;
  const auto names = static_cast<GLuint>(select.top - select.nameStack);
  if (!WriteSelectWord(select, names)) return;
  ++select.hitCount;
  GLuint* minimum = select.write;
  if (!WriteSelectWord(select, depth)) return;
  select.currentHit = minimum;
  if (!WriteSelectWord(select, depth)) return;
  for (const GLuint* name = select.nameStack; name != select.top; ++name) {
    if (!WriteSelectWord(select, *name)) return;
  }
}

// One vertex of a feedback record: window x, y (from the bottom edge) and z, then by the
// feedback type the colour (A, R, G, B x 256; the index in R) and the texture coordinates.
void WriteFeedbackVertex(const float* window, const float* color, const VO_Vertex* texture) {
  const VO_StateBlock& s = vo_liveState;
  const GLenum type = s.feedbackRecord->type;
  VO_FeedbackWriteFloat(window[0]);
  VO_FeedbackWriteFloat(window[1]);
  if (type == GL_2D) return;
  VO_FeedbackWriteFloat(window[2]);
  if (type == GL_4D_COLOR_TEXTURE) VO_FeedbackWriteFloat(1.0f);
  if (type == GL_3D) return;
  if ((s.stateFlags & VO_SF_COLOR_INDEX) != 0) {
    VO_FeedbackWriteFloat(color[1]);
  } else {
    for (const uint32_t c : {1u, 2u, 3u, 0u}) VO_FeedbackWriteFloat(color[c] / VO_COLOR_ONE);
  }
  if (type == GL_3D_COLOR) return;
  VO_FeedbackWriteFloat(texture->chip.chipS);
  VO_FeedbackWriteFloat(texture->chip.chipT);
  VO_FeedbackWriteFloat(texture->texCoord[2]);
  VO_FeedbackWriteFloat(texture->texCoord[3]);
}

}  // namespace

void VO_FeedbackWriteFloat(GLfloat value) {
  VO_FeedbackRecord& feedback = *vo_liveState.feedbackRecord;
  if (feedback.overflow != 0) return;
  if (feedback.write >= feedback.base + feedback.size) {
    feedback.overflow = 1;
    return;
  }
  *feedback.write++ = value;
}

void VO_FeedbackWriteVertex(const VO_Vertex* v) {
  const VO_StateBlock& s = vo_liveState;
  const float window[3] = {v->swWindow[0] - s.windowRect[0], s.windowRect[3] - v->swWindow[1],
                           v->swWindow[2]};
  WriteFeedbackVertex(window, v->rasterColor, v);
}

// The raster position as GL_CURRENT_RASTER_POSITION and GL_CURRENT_RASTER_COLOR report it: its
// window words stay right when the window moves and follow the bitmap advance, which the
// screen words of its vertex copy do not.
void VO_FeedbackRasterToken(GLfloat token) {
  const VO_RasterPos& raster = vo_liveState.rasterPos;
  if (raster.invalid != 0) return;
  VO_FeedbackWriteFloat(token);
  const float* c = raster.color;  // R, G, B, A
  const float argb[4] = {c[3], (vo_liveState.stateFlags & VO_SF_COLOR_INDEX) != 0 ? raster.index
                                                                                 : c[0],
                         c[1], c[2]};
  WriteFeedbackVertex(raster.vertex.clip, argb, &raster.vertex);
}

void VO_FeedbackPoint(VO_Vertex* v) {
  VO_FeedbackWriteFloat(VO_POINT_TOKEN);
  VO_FeedbackWriteVertex(v);
}

void VO_FeedbackLine(VO_Vertex* a, VO_Vertex* b) {
  VO_FeedbackWriteFloat(VO_LINE_RESET_TOKEN);
  VO_FeedbackWriteVertex(a);
  VO_FeedbackWriteVertex(b);
}

void VO_FeedbackTriangle(VO_Vertex* a, VO_Vertex* b, VO_Vertex* c) {
  VO_FeedbackWriteFloat(VO_POLYGON_TOKEN);
  VO_FeedbackWriteFloat(3.0f);
  VO_FeedbackWriteVertex(a);
  VO_FeedbackWriteVertex(b);
  VO_FeedbackWriteVertex(c);
}

void VO_SelectRecordHit(float depth) {
  VO_SelectRecord& select = *vo_liveState.selectRecord;
  if (select.overflow != 0) return;
  // Window depths are 0..1; the hit record spans the whole unsigned range.
  const double z = depth > 0.0f ? std::min(static_cast<double>(depth), 1.0) : 0.0;
  const auto word = static_cast<GLuint>(z * kDepthWords);
  if (select.hitOpen == 0) {
    OpenHit(select, word);
    return;
  }
  select.currentHit[0] = std::min(select.currentHit[0], word);
  select.currentHit[1] = std::max(select.currentHit[1], word);
}

void VO_SelectPoint(VO_Vertex* v) { VO_SelectRecordHit(v->swWindow[2]); }

void VO_SelectLine(VO_Vertex* a, VO_Vertex* b) {
  VO_SelectRecordHit(a->swWindow[2]);
  VO_SelectRecordHit(b->swWindow[2]);
}

void VO_SelectTriangle(VO_Vertex* a, VO_Vertex* b, VO_Vertex* c) {
  VO_SelectRecordHit(a->swWindow[2]);
  VO_SelectRecordHit(b->swWindow[2]);
  VO_SelectRecordHit(c->swWindow[2]);
}
