#include "geometry/attribute_convert.h"
#include "geometry/current_attributes.h"
#include "state_block.h"

namespace {

template <typename T>
void Index(T c) {
  VO_StateBlock& s = vo_liveState;
  if ((s.stateFlags & VO_SF_COLOR_INDEX) == 0) {
    return;
  }
  float* color = s.currentVertex->chip.color;  // A, R, G, B
  color[0] = VO_COLOR_ONE;
  color[1] = VO_AttribComponent<VO_AttribKind::COORDINATE>(c);
  color[2] = 0.0f;
  color[3] = 0.0f;
  s.attribSetMask |= VO_ATTRIB_INDEX;
  s.stateFlags |= VO_SF_LIGHT_STALE;
}

}  // namespace

#define VO_INDEX_FORMS(type, suffix)                    \
  void VO_Index##suffix(type c) { Index(c); }           \
  void VO_Index##suffix##v(const type* c) { Index(*c); }

VO_INDEX_FORMS(GLfloat, f)
VO_INDEX_FORMS(GLdouble, d)
VO_INDEX_FORMS(GLint, i)
VO_INDEX_FORMS(GLshort, s)

#undef VO_INDEX_FORMS

// The flag is stored whatever the records hold: the current record may hold a stale value,
// and the previous vertex's flag says nothing about a flag already set for this vertex.
void VO_EdgeFlag(GLboolean flag) {
  VO_StateBlock& s = vo_liveState;
  s.attribChangeMask[VO_ITEM_EDGE_FLAG] |= s.attribChangeMask[VO_ATTRIB_LEVEL_WORD];
  s.currentVertex->edgeFlag = flag != GL_FALSE ? 1 : 0;
  s.attribSetMask |= VO_ATTRIB_EDGEFLAG;
}

void VO_EdgeFlagv(const GLboolean* flag) { VO_EdgeFlag(*flag); }
