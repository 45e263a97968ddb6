// Small pieces the lighting stages and the fused lighting routines share: three-component
// vector arithmetic on the float words of the records and the scene-colour formula.
#pragma once

#include "geometry/lighting.h"
#include "state_block.h"

inline float VO_Dot3(const float* a, const float* b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// baseColor R, G, B = (light-model ambient + folded ambient) x material ambient + emission;
// the material colours are A, R, G, B, the ambient sums unscaled.
inline void VO_StoreSceneColor(const VO_MaterialBlock& m) {
  VO_StateBlock& s = vo_liveState;
  for (int k = 1; k < 4; ++k) {
    s.lighting.baseColor[k] =
        (s.lightModelAmbient[k] + s.lighting.foldedAmbient[k - 1]) * m.ambient[k] + m.emission[k];
  }
}
