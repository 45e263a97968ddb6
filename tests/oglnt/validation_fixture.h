// The primitive world prepared for the validation at glBegin: the hooks of the last
// validation as a new context leaves them, faces drawn filled, and helpers that set the face
// bits the way a new primitive's face switch does and run the validation for a mode.
#pragma once

#include "geometry/validation.h"
#include "support/primitive_world.h"

namespace validation_test {

using primitive_test::FloatOf;

class ValidationWorld : public primitive_test::PrimitiveWorld {
 protected:
  void SetUp() override {
    PrimitiveWorld::SetUp();
    if (HasFatalFailure()) return;
    VO_StateBlock& s = vo_liveState;
    s.renderMode = GL_RENDER;
    s.windowScale = 1.0f;
    s.beginMode = GL_POINTS;
    s.dirtyFlags = 0;
    s.fogMode = GL_EXP;
    s.activeClipPlanes[0].marker = 0;
    for (float* m : {s.modelviewMatrix, s.projectionMatrix, s.textureMatrix}) {
      for (uint32_t i = 0; i < 16; ++i) m[i] = i % 5 == 0 ? 1.0f : 0.0f;
    }
    // Bound textures of three components: RGB565 texels.
    s.texImage1D.components = s.texImage2D.components = 3;
  }

  // The face bits of an unculled front face, as a new primitive of the mode starts on.
  static void FrontFace(GLenum mode) {
    VO_StateBlock& s = vo_liveState;
    s.stateFlags &= ~(VO_SF_FACE_CULLED | VO_SF_FACE_FILL | VO_SF_FACE_POINT);
    if (mode == GL_POINTS) {
      s.stateFlags |= VO_SF_FACE_POINT;
    } else if (mode >= GL_TRIANGLES) {
      s.stateFlags |= s.polygonModes[0] == GL_FILL    ? VO_SF_FACE_FILL
                      : s.polygonModes[0] == GL_POINT ? VO_SF_FACE_POINT
                                                      : 0;
    }
  }

  static void PolygonModes(GLenum front, GLenum back) {
    vo_liveState.polygonModes[0] = front;
    vo_liveState.polygonModes[1] = back;
  }

  // The validation of a glBegin with `dirty` marked since the last one. The line bias stands as
  // a primitive of the same drawing class left it, so the matrices are not re-derived.
  static void Validate(GLenum mode, uint32_t dirty) {
    FrontFace(mode);
    const bool lines = mode == GL_LINES || mode == GL_LINE_LOOP || mode == GL_LINE_STRIP;
    VO_StateBlock& s = vo_liveState;
    s.frameFlags = lines ? s.frameFlags | VO_FF_LINE_BIAS : s.frameFlags & ~VO_FF_LINE_BIAS;
    s.dirtyFlags = dirty;
    VO_ValidateAtBegin(mode);
  }
};

}  // namespace validation_test
