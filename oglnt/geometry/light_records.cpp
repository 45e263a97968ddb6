/*
 * Sets a light's default parameters and evaluates specular and spot powers for the lighting code.
 * Specular powers come from a front and a back table in the live state, filled entry by entry on
 * demand and interpolated between neighbours. An entry keeps the shininess it was first computed
 * with, so a table must be reset before it serves another one. Spot exponents bypass the tables.
 */
#include <algorithm>
#include <cmath>
#include <iterator>

#include "float_convert.h"
#include "geometry/lighting.h"
#include "state_block.h"

namespace {

constexpr float kRed = 0.30f, kGreen = 0.59f, kBlue = 0.11f;  // luminance weights

float* PowerTable(uint32_t powerTable) {
  VO_StateBlock& s = vo_liveState;
  return powerTable == VO_POWER_TABLE_BACK ? s.powerTableBack : s.powerTableFront;
}

// Entry i of a power table, computed on its first use.
float PowerEntry(float* table, int32_t i, float shininess) {
  if (table[i] == VO_POWER_NOT_COMPUTED) {
    table[i] = std::pow(static_cast<float>(i) / 255.0f, shininess);
  }
  return table[i];
}

// Multiplies n times, so callers keep n below 16; n = 0 gives 1.
float PowerBySquaring(float x, int32_t n) {
  float result = 1.0f;
  for (int32_t k = 0; k < n; ++k) result *= x;
  return result;
}

}  // namespace

// Leaves `enabled` and the derived vectors untouched. The cutoff of 180 degrees and its cosine of
// -1 must stay a pair.
void VO_InitLightDefaults(VO_StateBlock* state, uint32_t index) {
  VO_Light& light = state->lights[index];
  const float colorLevel = index == 0 ? 1.0f : 0.0f;  // light 0 is white, the others black
  const float black[4] = {1.0f, 0.0f, 0.0f, 0.0f};    // A, R, G, B
  const float color[4] = {1.0f, colorLevel, colorLevel, colorLevel};
  const float position[4] = {0.0f, 0.0f, 1.0f, 0.0f};
  const float spotDirection[4] = {0.0f, 0.0f, -1.0f, 0.0f};
  const float attenuation[3] = {1.0f, 0.0f, 0.0f};
  std::copy(std::begin(black), std::end(black), light.ambient);
  std::copy(std::begin(color), std::end(color), light.diffuse);
  std::copy(std::begin(color), std::end(color), light.specular);
  light.diffuseLuminance = kRed * colorLevel + kGreen * colorLevel + kBlue * colorLevel;
  light.specularLuminance = light.diffuseLuminance;
  std::copy(std::begin(position), std::end(position), light.position);
  std::copy(std::begin(spotDirection), std::end(spotDirection), light.spotDirection);
  light.spotExponent = 0.0f;
  light.spotCutoff = 180.0f;
  light.spotCosCutoff = -1.0f;
  std::copy(std::begin(attenuation), std::end(attenuation), light.attenuation);
  light.link = VO_LIGHT_LIST_END;
}

void VO_ResetPowerTable(uint32_t powerTable) {
  std::fill_n(PowerTable(powerTable), VO_POWER_TABLE_ENTRIES, VO_POWER_NOT_COMPUTED);
}

// The cosine at which the power has dropped to roughly 1/512. Shininess 128 takes 589832 off the
// bits of 1.0, giving about 0.965. Zero returns early to avoid the division.
float VO_SpecularThreshold(float shininess) {
  if (shininess == 0.0f) return 0.0f;
  // 75498546 is the bit pattern of 1.0 less that of about 1/512: dividing the logarithm read
  // from the bit pattern by the shininess takes the shininess-th root.
  const int32_t t = VO_TruncateToInt(-75498546.0 / shininess);
  return std::bit_cast<float>(0x3F800000u + static_cast<uint32_t>(t));
}

// Whole exponents from 0 to 255 are split by sixteen: 50 becomes x^2 times (x^16)^3. Others, NaN
// included, go to std::pow.
float VO_PowerForLighting(float x, float exponent) {
  const float n = std::nearbyint(exponent);
  if (n != exponent || !(n >= 0.0f && n < 256.0f)) return std::pow(x, exponent);
  const int32_t count = static_cast<int32_t>(n);
  if (count < 16) return PowerBySquaring(x, count);
  float x16 = x * x;
  x16 *= x16;
  x16 *= x16;
  x16 *= x16;
  return PowerBySquaring(x, count % 16) * PowerBySquaring(x16, count / 16);
}

float VO_SpecularPower(float x, const VO_MaterialBlock* material) {
  if (x > 1.0f) return std::pow(x, material->shininess);
  // A NaN or negative cosine (from a degenerate normal) stays inside the table.
  const int32_t rounded = VO_TruncateToInt(std::nearbyint(x * 255.0f - 0.5f));
  // Entry i + 1 is read too, so i stops one short of the last entry. x = 0.5 gives i = 127 and
  // blends entries 127 and 128.
  const int32_t i = std::clamp<int32_t>(rounded, 0, VO_POWER_TABLE_ENTRIES - 2);
  float* table = PowerTable(material->powerTable);
  const float e0 = PowerEntry(table, i, material->shininess);
  const float e1 = PowerEntry(table, i + 1, material->shininess);
  return e0 + (e1 - e0) * (x - static_cast<float>(i) / 255.0f) * 256.0f;
}
