// The OpenGL 1.1 lighting equation in double precision, computed in eye space straight from
// the GL values of the lights and the material, for comparing the driver's lit colours with.
#pragma once

#include <array>
#include <cmath>
#include <vector>

namespace lighting_test {

using Vec3 = std::array<double, 3>;

inline double Dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline Vec3 Add(const Vec3& a, const Vec3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
inline Vec3 Sub(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline Vec3 Scale(const Vec3& a, double f) { return {a[0] * f, a[1] * f, a[2] * f}; }
inline Vec3 Unit(const Vec3& a) {
  const double length = std::sqrt(Dot(a, a));
  return length == 0.0 ? a : Scale(a, 1.0 / length);
}

// A light as glLight leaves it, in eye coordinates; colours R, G, B in 0..1.
struct RefLight {
  Vec3 ambient{0, 0, 0};
  Vec3 diffuse{1, 1, 1};
  Vec3 specular{1, 1, 1};
  std::array<double, 4> position{0, 0, 1, 0};
  Vec3 spotDirection{0, 0, -1};
  double spotExponent = 0.0;
  double spotCutoff = 180.0;
  Vec3 attenuation{1, 0, 0};
};

// Colours R, G, B, A in 0..1.
struct RefMaterial {
  std::array<double, 4> ambient{0.2, 0.2, 0.2, 1.0};
  std::array<double, 4> diffuse{0.8, 0.8, 0.8, 1.0};
  std::array<double, 4> specular{0, 0, 0, 1};
  std::array<double, 4> emission{0, 0, 0, 1};
  double shininess = 0.0;
};

struct RefScene {
  Vec3 modelAmbient{0.2, 0.2, 0.2};
  bool localViewer = false;
  std::vector<RefLight> lights;
};

// R, G, B, A of a vertex at eye position p with eye normal n (used as given: GL normalises
// only under GL_NORMALIZE). Lit colours are not clamped, as the driver leaves them.
inline std::array<double, 4> ReferenceColor(const RefScene& scene, const RefMaterial& m,
                                            const Vec3& p, const Vec3& n) {
  std::array<double, 4> c{};
  for (int k = 0; k < 3; ++k) c[k] = m.emission[k] + scene.modelAmbient[k] * m.ambient[k];
  c[3] = m.diffuse[3];
  const Vec3 toEye = scene.localViewer ? Unit(Scale(p, -1.0)) : Vec3{0, 0, 1};
  for (const RefLight& l : scene.lights) {
    Vec3 toLight;
    double attenuation = 1.0;
    if (l.position[3] == 0.0) {
      toLight = Unit({l.position[0], l.position[1], l.position[2]});
    } else {
      const Vec3 d = Sub({l.position[0], l.position[1], l.position[2]}, p);
      const double distance = std::sqrt(Dot(d, d));
      toLight = Scale(d, 1.0 / distance);
      attenuation = 1.0 / (l.attenuation[0] + l.attenuation[1] * distance +
                           l.attenuation[2] * distance * distance);
    }
    double spot = 1.0;
    if (l.spotCutoff != 180.0) {
      const double cosine = -Dot(toLight, Unit(l.spotDirection));
      const double cutoff = std::cos(l.spotCutoff * 3.14159265358979323846 / 180.0);
      spot = cosine >= cutoff ? std::pow(cosine, l.spotExponent) : 0.0;
    }
    const double f = attenuation * spot;
    const double nl = Dot(n, toLight);
    double diffuse = 0.0, specular = 0.0;
    if (nl > 0.0) {
      diffuse = nl;
      const double nh = Dot(n, Unit(Add(toLight, toEye)));
      specular = m.shininess == 0.0 ? 1.0 : (nh > 0.0 ? std::pow(nh, m.shininess) : 0.0);
    }
    for (int k = 0; k < 3; ++k) {
      c[k] += f * (l.ambient[k] * m.ambient[k] + diffuse * l.diffuse[k] * m.diffuse[k] +
                   specular * l.specular[k] * m.specular[k]);
    }
  }
  return c;
}

}  // namespace lighting_test
