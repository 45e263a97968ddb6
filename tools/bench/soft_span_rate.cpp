// Software span rate without emission: a full-window pair of triangles scan-converted by each
// span routine of the driver's code (the textured ones with every minification filter of a
// 256 x 256 RGBA texture), the span hooks replaced by a counter, so the figures are those of
// scan conversion and texturing alone; soft_fragment_rate measures the same pairs through the
// entry points with every fragment sent to the chip. Prints fragments per second; the best of
// five repetitions counts.
//
//   soft_span_rate [width height [frames]]   default 1280 1024 4
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "oglnt/context.h"
#include "oglnt/current_context.h"
#include "oglnt/device.h"
#include "oglnt/texture_image.h"
#include "oglnt/soft/span_flush.h"
#include "oglnt/soft/texturing.h"
#include "oglnt/soft/triangles.h"
#include "oglnt/state_block.h"
#include "oglnt/texture_objects.h"

namespace {

constexpr int kRepetitions = 5;
constexpr int32_t kLog2 = 8;
using Clock = std::chrono::steady_clock;
using Routine = void (*)(VO_Vertex*, VO_Vertex*, VO_Vertex*);

int64_t vo_counted = 0;

VO_Vertex Corner(float x, float y, float z, float s, float t) {
  VO_Vertex v{};
  v.swWindow[0] = x;
  v.swWindow[1] = y;
  v.swWindow[2] = z;
  for (float& c : v.rasterColor) c = 200.0f;
  v.swTexCoord[0] = std::bit_cast<uint32_t>(s);
  v.swTexCoord[1] = std::bit_cast<uint32_t>(t);
  v.swTexCoord[2] = std::bit_cast<uint32_t>(512.0f);  // LOD 2.0
  v.swFog = 255.0f;
  return v;
}

struct Case {
  const char* name;
  Routine routine;
  GLenum filter;  // 0: untextured
};

}  // namespace

int main(int argc, char** argv) {
  const long width = argc > 2 ? std::strtol(argv[1], nullptr, 10) : 1280;
  const long height = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 1024;
  const long frames = argc > 3 ? std::strtol(argv[3], nullptr, 10) : 4;
  if (width <= 0 || height <= 0 || frames <= 0 || width > 8192 || height > 8192) {
    std::fprintf(stderr, "usage: soft_span_rate [width height [frames]]\n");
    return 2;
  }
  VO_Device device{};
  device.window = {0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)};
  VO_Context context{};
  context.device = &device;
  vo_currentContext = &context;
  vo_liveState.beginMode = GL_TRIANGLES;
  vo_liveState.texEnv.mode = GL_MODULATE;
  vo_liveState.rasterFlags |= VO_RF_32BIT_TEXELS;
  vo_swSpanHook = [] { vo_counted += vo_swSpan.count; };
  vo_swSpanZHook = vo_swSpanHook;

  // Texels in no particular order: the rate does not depend on what they hold.
  VO_Texture texture{};
  texture.log2Largest = kLog2;
  std::vector<std::vector<uint32_t>> blocks(kLog2 + 1);
  std::vector<VO_TextureImage> images(kLog2 + 1);
  for (int32_t level = 0; level <= kLog2; ++level) {
    const int32_t side = 1 << (kLog2 - level);
    blocks[level].assign(static_cast<size_t>(side) * side, 0);
    for (size_t i = 0; i < blocks[level].size(); ++i) blocks[level][i] = static_cast<uint32_t>(i * 2654435761u);
    VO_TextureImage& image = images[level];
    image.tiledTexels = blocks[level].data();
    image.tiledSize = static_cast<int32_t>(blocks[level].size() * 4);
    image.width = image.height = side;
    image.log2Width = image.log2Height = kLog2 - level;
    image.components = 4;
    image.internalFormat = 4;
    texture.levels[level].image = &image;
  }
  VO_TexParams params{};
  params.wrapS = params.wrapT = GL_REPEAT;
  VO_SwSetTexture(&texture, &params);

  const Case cases[] = {
      {"smooth", VO_SwTriangleSmooth, 0},
      {"smooth depth", VO_SwTriangleSmoothDepth, 0},
      {"perspective", VO_SwTrianglePersp, 0},
      {"textured nearest", VO_SwTriangleTextured, GL_NEAREST},
      {"textured linear", VO_SwTriangleTextured, GL_LINEAR},
      {"textured lin-mip-lin", VO_SwTriangleTextured, GL_LINEAR_MIPMAP_LINEAR},
      {"tex persp nearest", VO_SwTriangleTexturedPersp, GL_NEAREST},
      {"tex persp linear", VO_SwTriangleTexturedPersp, GL_LINEAR},
      {"tex persp lin-mip-lin", VO_SwTriangleTexturedPersp, GL_LINEAR_MIPMAP_LINEAR},
  };
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  std::printf("%ld x %ld, a triangle pair a frame, %ld frames a repetition, best of %d; no emission\n",
              width, height, frames, kRepetitions);
  std::printf("%-24s %12s %14s\n", "span routine", "fragments", "Mfragments/s");
  for (const Case& c : cases) {
    params.minFilter = c.filter;
    double best = 0.0;
    int64_t perFrame = 0;
    for (int repetition = 0; repetition < kRepetitions; ++repetition) {
      vo_counted = 0;
      const Clock::time_point start = Clock::now();
      for (long f = 0; f < frames; ++f) {
        VO_Vertex a = Corner(0, 0, 0.25f, 0, 0), b = Corner(w, 0, 0.5f, 4, 0),
                  d = Corner(w, h, 0.75f, 4, 4), e = Corner(0, h, 0.5f, 0, 4);
        VO_Vertex a2 = a, d2 = d;
        c.routine(&a, &b, &d);
        c.routine(&a2, &d2, &e);
      }
      const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
      if (repetition == 0 || seconds < best) best = seconds;
      perFrame = vo_counted / frames;
    }
    std::printf("%-24s %12lld %14.2f\n", c.name, static_cast<long long>(perFrame),
                static_cast<double>(perFrame) * frames / best / 1e6);
  }
  vo_currentContext = nullptr;
  return 0;
}
