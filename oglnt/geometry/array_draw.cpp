// Array elements into the pipeline: the general element fetch with its per-type conversions,
// the specialised float loops of glDrawArrays, and the three drawing commands.
#include <array>
#include <iterator>
#include <utility>

#include "command_buffer.h"
#include "context.h"
#include "current_context.h"
#include "dispatch_slots.h"
#include "dispatch_table.h"
#include "geometry/array_read.h"
#include "geometry/attribute_latch.h"
#include "geometry/client_arrays.h"
#include "geometry/current_attributes.h"
#include "memory.h"
#include "state_block.h"

namespace {

using Kind = VO_AttribKind;

// Picks the p-th entry of the index list, with p counted in entries, not bytes. The default branch
// reads 32-bit indexes, so a caller must have ruled out other types first, as VO_DrawElements
// does.
uint32_t IndexAt(const void* indices, GLenum type, uint32_t p) {
  switch (type) {
    case GL_UNSIGNED_BYTE: return static_cast<const GLubyte*>(indices)[p];
    case GL_UNSIGNED_SHORT: return static_cast<const GLushort*>(indices)[p];
    default: return static_cast<const GLuint*>(indices)[p];
  }
}

// The vertex hook takes the record, then the ring steps.
void EmitCurrentVertex(bool fourComponents) {
  VO_StateBlock& s = vo_liveState;
  if (fourComponents) {
    s.vertex4Hook();
  } else {
    s.vertexHook();
  }
  // Read after the hook has run, so the step starts from whichever descriptor is current by then.
  // Afterwards currentVertex is the record the next vertex is written into.
  const VO_SlotDescriptor* d = s.currentDescriptor;
  s.currentVertex = d->nextVertex;
  s.currentDescriptor = d->next;
}

// One element as the attribute commands and one vertex command would give it.
void FetchElement(uint32_t e) {
  VO_StateBlock& s = vo_liveState;
  const uint32_t enabled = s.clientArrayEnable;
  const bool colorIndex = (s.stateFlags & VO_SF_COLOR_INDEX) != 0;
  float v[4];
  if ((enabled & VO_ARRAY_EDGE_FLAG) != 0) {
    VO_EdgeFlag(*VO_ArrayElementAt(s.edgeFlagArray, e, 1) != 0 ? GL_TRUE : GL_FALSE);
  }
  if ((enabled & VO_ARRAY_TEXCOORD) != 0) {
    const VO_ClientArray& a = s.texCoordArray;
    // The reader writes just a.size components, so the rest need their defaults first: an array of
    // size 2 holding (0.5, 0.25) gives (0.5, 0.25, 0, 1).
    v[1] = v[2] = 0.0f;
    v[3] = 1.0f;
    VO_ReadArrayElement<Kind::COORDINATE>(a, e, static_cast<uint32_t>(a.size), v);
    VO_FastTexCoord4f(v[0], v[1], v[2], v[3]);
  }
  if ((enabled & VO_ARRAY_COLOR) != 0 && !colorIndex) {
    const VO_ClientArray& a = s.colorArray;
    v[3] = 1.0f;
    VO_ReadArrayElement<Kind::COLOR>(a, e, static_cast<uint32_t>(a.size), v);
    VO_FastColor4f(v[0], v[1], v[2], v[3]);
  }
  if ((enabled & VO_ARRAY_INDEX) != 0 && colorIndex) {
    VO_ReadArrayElement<Kind::COORDINATE>(s.indexArray, e, 1, v);
    VO_Indexf(v[0]);
  }
  if ((enabled & VO_ARRAY_NORMAL) != 0) {
    VO_ReadArrayElement<Kind::NORMAL>(s.normalArray, e, 3, v);
    VO_FastNormal3f(v[0], v[1], v[2]);
  }
  // The vertex comes last because it emits the record the attributes above belong to. Outside
  // glBegin it is skipped, while the other enabled arrays still set their current values.
  if ((enabled & VO_ARRAY_VERTEX) != 0 && (s.stateFlags & VO_SF_IN_BEGIN) != 0) {
    const VO_ClientArray& a = s.vertexArray;
    // The position is read straight into the record, with z = 0 and w = 1 as defaults for sizes 2
    // and 3.
    float* object = s.currentVertex->object;
    object[2] = 0.0f;
    object[3] = 1.0f;
    VO_ReadArrayElement<Kind::COORDINATE>(a, e, static_cast<uint32_t>(a.size), object);
    // This has to follow the attribute calls, whose set bits keep older values from being copied
    // over the new ones, and precede the hook, which takes the record as it stands.
    VO_RefreshStaleAttribs();
    EmitCurrentVertex(a.size == 4);
  }
}

// ---- Specialised loops -----------------------------------------------------------------

// Float arrays stepped in words: vertices of size 3, and any of colours of size 3 or 4,
// normals and texture coordinates of size 2.
template <uint32_t Flags>
void DrawRun(uint32_t first, uint32_t count) {
  constexpr bool kTex = (Flags & VO_AF_TEXCOORD) != 0;
  constexpr bool kColor3 = (Flags & VO_AF_COLOR3) != 0;
  constexpr bool kColor = kColor3 || (Flags & VO_AF_COLOR4) != 0;
  constexpr bool kNormal = (Flags & VO_AF_NORMAL) != 0;
  VO_StateBlock& s = vo_liveState;
  // Colour stays a run-time test, since a colour array is ignored in colour index mode whatever
  // the template flags say.
  const bool color = kColor && (s.stateFlags & VO_SF_COLOR_INDEX) == 0;
  // The step counts floats, not bytes: first = 10 with a step of 3 starts at float 30.
  auto start = [first](const VO_ClientArray& a) {
    return static_cast<const float*>(a.pointer) + static_cast<size_t>(first) * a.step;
  };
  const float* t = kTex ? start(s.texCoordArray) : nullptr;
  const float* c = color ? start(s.colorArray) : nullptr;
  const float* n = kNormal ? start(s.normalArray) : nullptr;
  const float* p = start(s.vertexArray);
  const int32_t tStep = s.texCoordArray.step;
  const int32_t cStep = s.colorArray.step;
  const int32_t nStep = s.normalArray.step;
  const int32_t pStep = s.vertexArray.step;
  if (kTex) s.attribSetMask |= VO_ATTRIB_TEXCOORD;
  if (kNormal) s.attribSetMask |= VO_ATTRIB_NORMAL;
  if (color) s.attribSetMask |= s.colorAttribBit;
  const float* last = nullptr;
  for (uint32_t i = 0; i < count; ++i) {
    VO_Vertex* v = s.currentVertex;
    if constexpr (kTex) {
      v->texCoord[0] = t[0];
      v->texCoord[1] = t[1];
      v->texCoord[2] = 0.0f;
      v->texCoord[3] = 1.0f;
      t += tStep;
    }
    if (color) {
      // The record keeps A, R, G, B scaled by VO_COLOR_ONE, while the array holds R, G, B and
      // perhaps A. A colour of size 3 has no c[3] to read, so its alpha is full.
      float* argb = v->chip.color;
      argb[0] = kColor3 ? VO_COLOR_ONE : c[3] * VO_COLOR_ONE;
      argb[1] = c[0] * VO_COLOR_ONE;
      argb[2] = c[1] * VO_COLOR_ONE;
      argb[3] = c[2] * VO_COLOR_ONE;
      if (s.colorMaterialHook != nullptr) s.colorMaterialHook();
      // Kept before the pointer steps on, so that it ends at the last element used and not one
      // past it.
      last = c;
      c += cStep;
    }
    if constexpr (kNormal) {
      v->normal[0] = n[0];
      v->normal[1] = n[1];
      v->normal[2] = n[2];
      n += nStep;
    }
    v->object[0] = p[0];
    v->object[1] = p[1];
    v->object[2] = p[2];
    v->object[3] = 1.0f;
    p += pStep;
    // Unlike FetchElement, the loop makes no stale test per vertex. It relies on the copy
    // BeginDraw makes before the run.
    EmitCurrentVertex(false);
  }
  // The current colour is the last element's, as after the general loop.
  if (last != nullptr) {
    // currentColor is unscaled, unlike the record, but has the same A, R, G, B order. With a count
    // of 0 it keeps its old value.
    s.currentColor[0] = kColor3 ? 1.0f : last[3];
    s.currentColor[1] = last[0];
    s.currentColor[2] = last[1];
    s.currentColor[3] = last[2];
  }
}

using RunFn = void (*)(uint32_t, uint32_t);

constexpr uint32_t kV = VO_AF_VERTEX;
// Each entry yields one instantiation of DrawRun, and a run is chosen by exact match. No entry
// holds both colour sizes.
constexpr uint32_t kRunFlags[] = {
    kV,
    kV | VO_AF_TEXCOORD,
    kV | VO_AF_COLOR3,
    kV | VO_AF_COLOR3 | VO_AF_TEXCOORD,
    kV | VO_AF_COLOR4,
    kV | VO_AF_COLOR4 | VO_AF_TEXCOORD,
    kV | VO_AF_NORMAL,
    kV | VO_AF_NORMAL | VO_AF_TEXCOORD,
    kV | VO_AF_NORMAL | VO_AF_COLOR3,
    kV | VO_AF_NORMAL | VO_AF_COLOR3 | VO_AF_TEXCOORD,
    kV | VO_AF_NORMAL | VO_AF_COLOR4,
    kV | VO_AF_NORMAL | VO_AF_COLOR4 | VO_AF_TEXCOORD,
};

// Expands over the flag table so that kRuns[i] is the loop compiled for kRunFlags[i]; the lookup
// in VO_DrawArrayRun depends on that pairing.
template <size_t... I>
constexpr auto MakeRuns(std::index_sequence<I...>) {
  return std::array<RunFn, sizeof...(I)>{&DrawRun<kRunFlags[I]>...};
}
constexpr auto kRuns = MakeRuns(std::make_index_sequence<std::size(kRunFlags)>());

// Only the first failure is recorded. A count of 0 passes, so such a draw still runs Begin and
// End.
bool CheckDraw(GLenum mode, GLsizei count) {
  if ((vo_liveState.stateFlags & VO_SF_IN_BEGIN) != 0) {
    VO_RecordError(GL_INVALID_OPERATION);
    return false;
  }
  if (count < 0) {
    VO_RecordError(GL_INVALID_VALUE);
    return false;
  }
  if (mode > GL_POLYGON) {
    VO_RecordError(GL_INVALID_ENUM);
    return false;
  }
  return true;
}

// Begin through the execution table, then the attributes stale in the mode's slots that no
// array will write are copied once for the whole draw.
void BeginDraw(GLenum mode) {
  VO_SlotRoutine<VO_SLOT_Begin>(vo_currentContext->execDispatch)(mode);
  VO_StateBlock& s = vo_liveState;
  const uint32_t m = vo_modeSlotMask[s.beginMode];
  if ((s.attribStaleMask & m) == 0) return;
  // If stale bits are 0110 and the arrays supply 0110, nothing is copied; if they supply only
  // 0010, the latch runs. It reads the stale masks, so they are cleared after it.
  if ((s.attribStaleMask & m & ~s.clientArrayLanes) != 0) VO_LatchArrayAttribs();
  s.attribStaleMask &= ~m;
  s.materialStaleMask &= ~m;
}

void EndDraw() { VO_SlotRoutine<VO_SLOT_End>(vo_currentContext->execDispatch)(); }

}  // namespace

// When indexed, first + k is a position in the index list; otherwise it is the element itself, and
// indexType and indices are unused.
void VO_FetchArrayElements(uint32_t first, uint32_t count, GLenum indexType, bool indexed,
                           const void* indices) {
  for (uint32_t k = 0; k < count; ++k) {
    const uint32_t p = first + k;
    FetchElement(indexed ? IndexAt(indices, indexType, p) : p);
  }
}

// Only the low byte of the flags selects the loop, and nothing is drawn without a match, so the
// caller must first establish that the arrays suit a loop.
void VO_DrawArrayRun(uint32_t first, uint32_t count) {
  const uint32_t low = vo_liveState.clientArrayFlags & 0xff;
  for (size_t i = 0; i < std::size(kRunFlags); ++i) {
    if (kRunFlags[i] == low) return kRuns[i](first, count);
  }
}

// There is no CheckDraw here, because this command is valid between glBegin and glEnd.
void VO_ArrayElement(GLint i) { VO_FetchArrayElements(static_cast<uint32_t>(i), 1, 0, false, nullptr); }

void VO_DrawArrays(GLenum mode, GLint first, GLsizei count) {
  if (!CheckDraw(mode, count)) return;
  BeginDraw(mode);
  const uint32_t n = static_cast<uint32_t>(count);
  // A single flag outside VO_AF_LOOP_ARRAYS sends the draw to the general fetch, since the loops
  // read floats at fixed sizes.
  if ((vo_liveState.clientArrayFlags & ~VO_AF_LOOP_ARRAYS) == 0) {
    VO_DrawArrayRun(static_cast<uint32_t>(first), n);
  } else {
    VO_FetchArrayElements(static_cast<uint32_t>(first), n, 0, false, nullptr);
  }
  EndDraw();
}

void VO_DrawElements(GLenum mode, GLsizei count, GLenum type, const GLvoid* indices) {
  if (!CheckDraw(mode, count)) return;
  // Tested before BeginDraw, so a rejected type never leaves a primitive open.
  if (type != GL_UNSIGNED_BYTE && type != GL_UNSIGNED_SHORT && type != GL_UNSIGNED_INT) {
    VO_RecordError(GL_INVALID_ENUM);
    return;
  }
  BeginDraw(mode);
  VO_FetchArrayElements(0, static_cast<uint32_t>(count), type, true, indices);
  EndDraw();
}
