// Lights and materials answer from their records and the current vertex's material blocks,
// texture generation from the context's copy of the live coordinate records (refreshed by each
// query), clip planes from the eye-space planes.
#include "query_specific.h"

#include <algorithm>
#include <cstdint>

#include "color_convert.h"
#include "context.h"
#include "current_context.h"
#include "float_convert.h"
#include "geometry/attribute_latch.h"
#include "memory.h"
#include "query_answer.h"
#include "state_block.h"
#include "texture_objects.h"

namespace {

using Answer = VO_QueryAnswer;

// Returns true so that recording and refusing fit in one expression: `return !Failed(...)` records
// the error and yields the false that keeps VO_AnswerQuery from writing anything.
bool Failed(GLenum error) {
  VO_RecordFirstError(error);
  return true;
}

bool InsideBeginEnd() {
  // The && calls Failed only when the flag is set, so a query outside glBegin/glEnd records
  // nothing here.
  return (vo_liveState.stateFlags & VO_SF_IN_BEGIN) != 0 && Failed(GL_INVALID_OPERATION);
}

// Takes at most four values, the size of the answer's array, as the copy has no bound of its own.
Answer Values(std::initializer_list<float> values) {
  Answer answer;
  std::copy(values.begin(), values.end(), answer.values);
  answer.count = static_cast<uint32_t>(values.size());
  return answer;
}

// A stored colour A, R, G, B as R, G, B, A, times `scale`.
Answer Color(const float* argb, float scale) {
  Answer answer = Values({argb[1] * scale, argb[2] * scale, argb[3] * scale, argb[0] * scale});
  answer.color = true;
  return answer;
}

// A light colour goes to the colour buffer's units and back.
Answer LightColor(const float* argb) {
  const VO_Buffer& front = vo_currentContext->frontBuffer;
  Answer answer = Color(argb, 1.0f);
  for (uint32_t c = 0; c < 4; ++c) {
    // Indexing by c works only after Color has reordered the components: the scale arrays run R,
    // G, B, A too. The two multiplications may round, so the result can differ from the stored
    // value in its last bits.
    answer.values[c] = answer.values[c] * front.scale[c] * front.inverseScale[c];
  }
  return answer;
}

bool LightAnswer(GLenum light, GLenum pname, Answer* answer) {
  if (InsideBeginEnd()) return false;
  // The index below is light - GL_LIGHT0, so this range test is also what keeps it inside the
  // lights array.
  if (light < GL_LIGHT0 || light >= GL_LIGHT0 + VO_LIGHTS) return !Failed(GL_INVALID_ENUM);
  const VO_Light& l = vo_liveState.lights[light - GL_LIGHT0];
  switch (pname) {
    case GL_AMBIENT: *answer = LightColor(l.ambient); break;
    case GL_DIFFUSE: *answer = LightColor(l.diffuse); break;
    case GL_SPECULAR: *answer = LightColor(l.specular); break;
    case GL_POSITION:
      *answer = Values({l.position[0], l.position[1], l.position[2], l.position[3]});
      break;
    case GL_SPOT_DIRECTION:
      *answer = Values({l.spotDirection[0], l.spotDirection[1], l.spotDirection[2]});
      break;
    case GL_SPOT_EXPONENT: *answer = Values({l.spotExponent}); break;
    case GL_SPOT_CUTOFF: *answer = Values({l.spotCutoff}); break;
    case GL_CONSTANT_ATTENUATION: *answer = Values({l.attenuation[0]}); break;
    case GL_LINEAR_ATTENUATION: *answer = Values({l.attenuation[1]}); break;
    case GL_QUADRATIC_ATTENUATION: *answer = Values({l.attenuation[2]}); break;
    default: return !Failed(GL_INVALID_ENUM);
  }
  return true;
}

bool MaterialAnswer(GLenum face, GLenum pname, Answer* answer) {
  if (InsideBeginEnd()) return false;
  // A query needs a single face, so GL_FRONT_AND_BACK is refused here although glMaterial accepts
  // it.
  if (face != GL_FRONT && face != GL_BACK) return !Failed(GL_INVALID_ENUM);
  // The material the next vertex would receive.
  VO_RefreshStaleAttribs();
  // Read only after the refresh, so that a material change still waiting to be latched shows in
  // the answer.
  const VO_Vertex& v = *vo_liveState.currentVertex;
  const VO_MaterialBlock& m = face == GL_FRONT ? v.front : v.back;
  // Material colours are kept multiplied by VO_COLOR_ONE, unlike the light colours above, which
  // are read with a scale of 1.
  const float unit = 1.0f / VO_COLOR_ONE;
  switch (pname) {
    case GL_AMBIENT: *answer = Color(m.ambient, unit); break;
    case GL_DIFFUSE: *answer = Color(m.diffuse, unit); break;
    case GL_SPECULAR: *answer = Color(m.specular, unit); break;
    case GL_EMISSION: *answer = Color(m.emission, unit); break;
    case GL_SHININESS: *answer = Values({m.shininess}); break;
    case GL_COLOR_INDEXES:
      *answer = Values({m.colorIndexes[0], m.colorIndexes[1], m.colorIndexes[2]});
      break;
    default: return !Failed(GL_INVALID_ENUM);
  }
  return true;
}

// The context's copy of a coordinate's generation, brought up to the live record: the eye
// plane as kept, transformed by the inverse of the modelview current at glTexGen.
const VO_TexGenCopy& RefreshTexGenCopy(uint32_t coord) {
  const VO_TexGenCoord& gen = vo_liveState.texGen[coord];
  VO_TexGenCopy& copy = vo_currentContext->texGenCopies[coord];
  copy.mode = gen.mode;
  std::copy_n(gen.objectPlane, 4, copy.objectPlane);
  std::copy_n(gen.eyePlaneInverse, 4, copy.eyePlane);
  // Refers to the context's own storage, so the plane pointers that TexGenAnswer takes from it
  // stay valid after the call.
  return copy;
}

bool TexGenAnswer(GLenum coord, GLenum pname, Answer* answer) {
  if (InsideBeginEnd()) return false;
  // GL_S, GL_T, GL_R and GL_Q are consecutive, so this test leaves coord - GL_S in 0..3, the index
  // of the coordinate's record.
  if (coord < GL_S || coord > GL_Q) return !Failed(GL_INVALID_ENUM);
  const float* plane = nullptr;
  // Each case refreshes the copy for itself, so that an unknown pname leaves the context
  // unchanged.
  switch (pname) {
    // The mode travels as a float like every other answer. Its enum values are small enough to be
    // exact, so GL_EYE_LINEAR, 9216, comes back unchanged from the integer form.
    case GL_TEXTURE_GEN_MODE:
      *answer = Values({static_cast<float>(RefreshTexGenCopy(coord - GL_S).mode)});
      return true;
    case GL_OBJECT_PLANE: plane = RefreshTexGenCopy(coord - GL_S).objectPlane; break;
    case GL_EYE_PLANE: plane = RefreshTexGenCopy(coord - GL_S).eyePlane; break;
    default: return !Failed(GL_INVALID_ENUM);
  }
  *answer = Values({plane[0], plane[1], plane[2], plane[3]});
  return true;
}

// T is deduced from the caller's array and selects the conversion in VO_EmitAnswer; checks and
// lookup are the same for all three forms.
template <typename T>
void GetTexGen(GLenum coord, GLenum pname, T* params) {
  VO_AnswerQuery<TexGenAnswer>(params, coord, pname);
}

}  // namespace

void VO_GetLightfv(GLenum light, GLenum pname, GLfloat* params) {
  VO_AnswerQuery<LightAnswer>(params, light, pname);
}

// Colours go through VO_NormalisedToInt here, while positions, directions and attenuations are cut
// toward zero: 2.7 gives 2.
void VO_GetLightiv(GLenum light, GLenum pname, GLint* params) {
  VO_AnswerQuery<LightAnswer>(params, light, pname);
}

void VO_GetMaterialfv(GLenum face, GLenum pname, GLfloat* params) {
  VO_AnswerQuery<MaterialAnswer>(params, face, pname);
}

// The colours are back in 0..1 units before they become integers; shininess and colour indexes are
// truncated, so 12.5 gives 12.
void VO_GetMaterialiv(GLenum face, GLenum pname, GLint* params) {
  VO_AnswerQuery<MaterialAnswer>(params, face, pname);
}

void VO_GetTexGenfv(GLenum coord, GLenum pname, GLfloat* params) { GetTexGen(coord, pname, params); }
void VO_GetTexGendv(GLenum coord, GLenum pname, GLdouble* params) {
  GetTexGen(coord, pname, params);
}
void VO_GetTexGeniv(GLenum coord, GLenum pname, GLint* params) { GetTexGen(coord, pname, params); }

void VO_GetClipPlane(GLenum plane, GLdouble* equation) {
  if (InsideBeginEnd()) return;
  if (plane < GL_CLIP_PLANE0 || plane >= GL_CLIP_PLANE0 + VO_USER_CLIP_PLANES) {
    VO_RecordFirstError(GL_INVALID_ENUM);
    return;
  }
  const float* stored = vo_liveState.clipPlanes[plane - GL_CLIP_PLANE0].plane;
  // Each float widens to a double, so a 0.1 stored as float reads back as about 0.10000000149.
  std::copy_n(stored, 4, equation);
}

// Does its own checks and store instead of going through VO_AnswerQuery, whose answers are floats
// and could not carry a pointer.
void VO_GetPointerv(GLenum pname, GLvoid** params) {
  if (InsideBeginEnd()) return;
  const VO_Context& context = *vo_currentContext;
  const VO_StateBlock& s = vo_liveState;
  // Null is also a possible answer: if the selected field holds null, that is what the caller
  // receives.
  const GLvoid* pointer = nullptr;
  switch (pname) {
    case GL_FEEDBACK_BUFFER_POINTER: pointer = context.feedback.base; break;
    case GL_SELECTION_BUFFER_POINTER: pointer = context.select.buffer; break;
    case GL_VERTEX_ARRAY_POINTER: pointer = s.vertexArray.pointer; break;
    case GL_NORMAL_ARRAY_POINTER: pointer = s.normalArray.pointer; break;
    case GL_COLOR_ARRAY_POINTER: pointer = s.colorArray.pointer; break;
    case GL_INDEX_ARRAY_POINTER: pointer = s.indexArray.pointer; break;
    case GL_TEXTURE_COORD_ARRAY_POINTER: pointer = s.texCoordArray.pointer; break;
    case GL_EDGE_FLAG_ARRAY_POINTER: pointer = s.edgeFlagArray.pointer; break;
    default:
      VO_RecordFirstError(GL_INVALID_ENUM);
      return;
  }
  *params = const_cast<GLvoid*>(pointer);
}
