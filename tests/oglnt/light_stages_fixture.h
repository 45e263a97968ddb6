// A live state for lighting one vertex record: GL lights and materials of the reference
// equation loaded into the light records and the material blocks the way the set-up at
// validation leaves them, under an identity, a rotated uniform-scale or a non-uniform
// modelview; helpers to run chains of stages and read the lit colour.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "geometry/light_stages.h"
#include "geometry/lighting.h"
#include "geometry/primitive_sqrt_tables.h"
#include "geometry/vertex.h"
#include "lighting_reference.h"
#include "state_block.h"

namespace lighting_test {

using Matrix = std::array<double, 16>;  // column-major, element 4 x column + row

// The modelview the vertex is drawn under, and the lighting space that goes with it.
enum class Modelview {
  IDENTITY,    // object space, scale 1
  SIMILARITY,  // rotation, translation and uniform scale 2: object space, scale 2
  NONUNIFORM,  // scale (1, 2, 0.5) and a translation: eye space
};

inline Matrix ModelviewOf(Modelview kind) {
  Matrix m{};
  m[15] = 1.0;
  switch (kind) {
    case Modelview::IDENTITY:
      m[0] = m[5] = m[10] = 1.0;
      break;
    case Modelview::SIMILARITY: {
      // 2 x rotation by 30 degrees about z, then a translation.
      const double c = 2.0 * std::cos(3.14159265358979323846 / 6.0);
      const double s = 2.0 * std::sin(3.14159265358979323846 / 6.0);
      m[0] = c, m[1] = s, m[4] = -s, m[5] = c, m[10] = 2.0;
      m[12] = 0.5, m[13] = -0.25, m[14] = -3.0;
      break;
    }
    case Modelview::NONUNIFORM:
      m[0] = 1.0, m[5] = 2.0, m[10] = 0.5;
      m[12] = 0.25, m[13] = 0.5, m[14] = -2.0;
      break;
  }
  return m;
}

// The inverse of an affine matrix.
inline Matrix AffineInverse(const Matrix& m) {
  const double a = m[0], b = m[4], c = m[8], d = m[1], e = m[5], f = m[9], g = m[2], h = m[6],
               i = m[10];
  const double det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
  Matrix r{};
  r[0] = (e * i - f * h) / det, r[4] = (c * h - b * i) / det, r[8] = (b * f - c * e) / det;
  r[1] = (f * g - d * i) / det, r[5] = (a * i - c * g) / det, r[9] = (c * d - a * f) / det;
  r[2] = (d * h - e * g) / det, r[6] = (b * g - a * h) / det, r[10] = (a * e - b * d) / det;
  for (int row = 0; row < 3; ++row) {
    r[12 + row] = -(r[row] * m[12] + r[4 + row] * m[13] + r[8 + row] * m[14]);
  }
  r[15] = 1.0;
  return r;
}

inline Vec3 Point(const Matrix& m, const Vec3& p) {
  Vec3 r;
  for (int row = 0; row < 3; ++row) {
    r[row] = m[row] * p[0] + m[4 + row] * p[1] + m[8 + row] * p[2] + m[12 + row];
  }
  return r;
}

// Mᵀ·v: a direction carried back from eye into object space (up to M's scale).
inline Vec3 Transposed(const Matrix& m, const Vec3& v) {
  Vec3 r;
  for (int j = 0; j < 3; ++j) r[j] = m[4 * j] * v[0] + m[4 * j + 1] * v[1] + m[4 * j + 2] * v[2];
  return r;
}

// A material block from GL colours.
inline void LoadMaterial(VO_MaterialBlock& block, const RefMaterial& m) {
  for (int k = 0; k < 3; ++k) {
    block.ambient[k + 1] = static_cast<float>(m.ambient[k] * 256.0);
    block.diffuse[k + 1] = static_cast<float>(m.diffuse[k] * 256.0);
    block.specular[k + 1] = static_cast<float>(m.specular[k] * 256.0);
    block.emission[k + 1] = static_cast<float>(m.emission[k] * 256.0);
  }
  block.ambient[0] = static_cast<float>(m.ambient[3] * 256.0);
  block.diffuse[0] = static_cast<float>(m.diffuse[3] * 256.0);
  block.specular[0] = static_cast<float>(m.specular[3] * 256.0);
  block.emission[0] = static_cast<float>(m.emission[3] * 256.0);
  block.shininess = static_cast<float>(m.shininess);
  block.specularThreshold = VO_SpecularThreshold(block.shininess);
}

inline void Put(float* to, const Vec3& v) {
  for (int j = 0; j < 3; ++j) to[j] = static_cast<float>(v[j]);
}

inline void PutArgb(float* to, const Vec3& rgb) {
  to[0] = 1.0f;
  Put(to + 1, rgb);
}

// Object positions and unit normals drawn under every set-up: facing the lights, at an angle
// and (the fourth) mostly away from them.
struct SampleVertex {
  Vec3 p, n;
};

inline const SampleVertex kSampleVertices[] = {
    {{0.1, 0.2, -0.3}, {0.0, 0.0, 1.0}},
    {{0.5, -0.4, 0.2}, Unit({0.3, 0.4, 0.87})},
    {{-0.6, 0.3, 0.1}, Unit({-0.5, 0.2, 0.84})},
    {{0.2, 0.1, 0.0}, Unit({0.2, -0.9, 0.3})},
    {{0.0, 0.0, 0.0}, Unit({0.15, 0.25, 1.0})},
};

class LightStageWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    vo_liveState = VO_StateBlock{};
    VO_BuildRsqrtTable();
    for (VO_Vertex& v : vo_liveState.vertexSlots) VO_InitVertex(&v);
    vo_liveState.currentVertex = &vo_liveState.vertexSlots[0];
    std::fill_n(vo_liveState.powerTableFront, VO_POWER_TABLE_ENTRIES, VO_POWER_NOT_COMPUTED);
    std::fill_n(vo_liveState.powerTableBack, VO_POWER_TABLE_ENTRIES, VO_POWER_NOT_COMPUTED);
    vo_liveState.stateFlags = VO_SF_LIGHTING;
    for (uint32_t i = 0; i < VO_LIGHTS; ++i) VO_InitLightDefaults(&vo_liveState, i);
    UseModelview(Modelview::IDENTITY);
  }

  // The modelview and the lighting space's eye point and infinite viewer.
  void UseModelview(Modelview kind) {
    VO_StateBlock& s = vo_liveState;
    modelview_ = ModelviewOf(kind);
    inverse_ = AffineInverse(modelview_);
    for (int i = 0; i < 16; ++i) {
      s.modelviewMatrix[i] = static_cast<float>(modelview_[i]);
      s.inverseModelview[i] = static_cast<float>(inverse_[i]);
    }
    objectSpace_ = kind != Modelview::NONUNIFORM;
    const float scale = kind == Modelview::SIMILARITY ? 2.0f : 1.0f;
    s.modelviewScale = objectSpace_ ? scale : 0.0f;
    if (objectSpace_) {
      Put(s.lighting.eyePoint, {inverse_[12], inverse_[13], inverse_[14]});
      viewer_ = Unit({modelview_[2], modelview_[6], modelview_[10]});
    } else {
      Put(s.lighting.eyePoint, {0, 0, 0});
      viewer_ = {0, 0, 1};
    }
    Put(s.lighting.viewer, viewer_);
  }

  // Light i from its GL values in eye space, carried into lighting space; its ambient is
  // folded into the scene colour when `folded`.
  void LoadLight(uint32_t i, const RefLight& l, bool folded) {
    VO_Light& light = vo_liveState.lights[i];
    light.enabled = 1;
    PutArgb(light.ambient, l.ambient);
    PutArgb(light.diffuse, l.diffuse);
    PutArgb(light.specular, l.specular);
    light.diffuseLuminance =
        static_cast<float>(0.30 * l.diffuse[0] + 0.59 * l.diffuse[1] + 0.11 * l.diffuse[2]);
    light.specularLuminance =
        static_cast<float>(0.30 * l.specular[0] + 0.59 * l.specular[1] + 0.11 * l.specular[2]);
    for (int j = 0; j < 4; ++j) light.position[j] = static_cast<float>(l.position[j]);
    const Vec3 xyz{l.position[0], l.position[1], l.position[2]};
    Vec3 toLight;
    if (l.position[3] == 0.0) {
      toLight = Unit(objectSpace_ ? Transposed(modelview_, xyz) : xyz);
    } else {
      toLight = objectSpace_ ? Point(inverse_, xyz) : xyz;
    }
    Put(light.lightVector, toLight);
    const Vec3 spot =
        Unit(objectSpace_ ? Transposed(modelview_, l.spotDirection) : l.spotDirection);
    Put(light.spotVector, spot);
    light.spotExponent = static_cast<float>(l.spotExponent);
    light.spotCutoff = static_cast<float>(l.spotCutoff);
    light.spotCosCutoff =
        static_cast<float>(std::cos(l.spotCutoff * 3.14159265358979323846 / 180.0));
    Put(light.attenuation, l.attenuation);
    double spotFactor = 1.0;
    if (l.spotCutoff != 180.0) {
      const double c = -Dot(toLight, spot);
      spotFactor = c > light.spotCosCutoff ? std::pow(c, l.spotExponent) : 0.0;
    }
    light.spotFactor = static_cast<float>(spotFactor);
    Put(light.halfVector, Unit(Add(toLight, viewer_)));
    if (folded) {
      for (int k = 0; k < 3; ++k) {
        vo_liveState.lighting.foldedAmbient[k] += static_cast<float>(l.ambient[k] * spotFactor);
      }
    }
  }

  // Lights 0, 1, ... of the scene linked into the chain in order; ambients folded for the
  // lights that `folded` names.
  void LoadScene(const RefScene& scene, const std::vector<bool>& folded) {
    VO_StateBlock& s = vo_liveState;
    PutArgb(s.lightModelAmbient, scene.modelAmbient);
    s.lighting.localViewer = scene.localViewer ? 1 : 0;
    s.lighting.firstLight = scene.lights.empty() ? VO_LIGHT_LIST_END : 0;
    for (uint32_t i = 0; i < scene.lights.size(); ++i) {
      LoadLight(i, scene.lights[i], i < folded.size() && folded[i]);
      s.lights[i].link = i + 1 < scene.lights.size() ? i + 1 : VO_LIGHT_LIST_END;
    }
  }

  // The vertex at object position p with object normal n, both faces' materials.
  static void LoadVertex(const Vec3& p, const Vec3& n) {
    VO_Vertex& v = *vo_liveState.currentVertex;
    Put(v.object, p);
    v.object[3] = 1.0f;
    Put(v.normal, n);
  }

  // Eye position and normal of the vertex, as the reference equation takes them.
  Vec3 EyePosition(const Vec3& p) const { return Point(modelview_, p); }
  Vec3 EyeNormal(const Vec3& n) const { return Transposed(inverse_, n); }

  // The plain chain: scene colour, normal stage, the per-light stages, the final stage.
  static void BuildChain(VO_VertexStage normal, const std::vector<VO_VertexStage>& lights,
                         VO_VertexStage final, VO_VertexStage specularFinal) {
    VO_StateBlock& s = vo_liveState;
    s.vertexStages[1] = VO_LightSceneColor;
    s.vertexStages[2] = normal;
    uint32_t position = 3;
    for (VO_VertexStage stage : lights) s.vertexStages[position++] = stage;
    s.vertexStages[position] = final;
    s.lighting.finalStageIndex = position;
    s.lighting.specularFinalStage = specularFinal;
    s.vertexStageCount = position + 1;
  }

  // Positions 1 .. count-1 of the plain chain: the vertex lit by the stages alone.
  static void RunChain() {
    VO_StateBlock& s = vo_liveState;
    s.stateFlags |= VO_SF_LIGHT_STALE;
    for (uint32_t i = 1; i < s.vertexStageCount; ++i) s.vertexStages[i]();
  }

  // R, G, B, A of the lit vertex in GL units.
  static std::array<double, 4> LitColor() {
    const float* c = vo_liveState.currentVertex->chip.color;
    return {c[1] / 256.0, c[2] / 256.0, c[3] / 256.0, c[0] / 256.0};
  }

  Matrix modelview_{};
  Matrix inverse_{};
  bool objectSpace_ = true;
  Vec3 viewer_{0, 0, 1};
};

inline void ExpectColorNear(const std::array<double, 4>& got, const std::array<double, 4>& want,
                            double tolerance) {
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(got[k], want[k], tolerance) << "component " << k;
}

}  // namespace lighting_test
