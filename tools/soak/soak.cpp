// Soak: the whole stack for a while under mixed work, to be run from the sanitizer build.
// Threads take turns (the driver draws from one thread at a time): each opens its channel,
// makes windows and contexts (main and layer planes, lists shared), draws every begin mode
// through the immediate, lit, clipped, stippled and polygon-mode paths, reads pixels back,
// swaps, moves and resizes its windows, runs with board memory refused for a while, and
// deletes everything. At the end the driver's heap blocks, the DCs, the board's contexts,
// channels and texture memory must be back at their starting counts.
//
//   soak [seconds] [seed]      defaults 120 and 1
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "board/simulated_board.h"
#include "gdi.h"
#include "gl11_api.h"
#include "gl_loader.h"
#include "kernel32.h"

namespace {

// A snapshot of what is alive in the driver's heap, the DC list and the board. Two are compared,
// one from before the first turn and one from after the last; the defaulted equality takes in all
// five fields, so one leftover block in any of them fails the run.
struct Counts {
  uint32_t heapBlocks;
  int dcs;
  uint32_t boardContexts;
  size_t channels;
  size_t textureBlocks;

  static Counts Now() {
    const board::SimulatedBoard& b = board::SimulatedBoard::Instance();
    return {platform::heap::LiveBlocks(), platform::LiveDcCount(), b.liveContexts(),
            b.openChannels(), b.textureMemory().liveBlocks()};
  }
  bool operator==(const Counts&) const = default;
  void Print(const char* label) const {
    std::printf("  %-6s heap blocks %u, DCs %d, board contexts %u, channels %zu, texture blocks %zu\n",
                label, heapBlocks, dcs, boardContexts, channels, textureBlocks);
  }
};

// Work done over the whole run, for the report only; nothing here decides the result.
struct Tally {
  uint64_t threads = 0, windows = 0, contexts = 0, layerContexts = 0, shares = 0, frames = 0,
           primitives = 0, vertices = 0, moves = 0, reads = 0, swaps = 0, memoryRefusals = 0,
           textures = 0;
};

// Feeds its random choices from one generator, so the seed fixes the sequence of numbers while the
// clock in main decides how many turns draw on it.
class Soak {
 public:
  Soak(platform::GlDriver& driver, uint32_t seed) : driver_(driver), random_(seed) {}

  void Turn() {
    ++tally_.threads;
    driver_.RunOnThread([this] { ThreadBody(); });
    // Drops what the board recorded in this turn, so that the records do not pile up over a long
    // run.
    board::SimulatedBoard::Instance().ClearRecords();
  }
  const Tally& tally() const { return tally_; }

 private:
  // Uniform over 0 to n - 1; n must be at least 1, which is why callers check for an empty list
  // before picking from it.
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  // Reaches past 1 on both sides, so under an identity projection some vertices fall outside the
  // view volume and need clipping.
  float Unit() { return std::uniform_real_distribution<float>(-1.2f, 1.2f)(random_); }

  // The left edge falls in -50 to 349 and the top in -50 to 249, so windows may start off screen;
  // the added 1 keeps width and height from being zero.
  platform::Rect RandomRect() {
    const int32_t x = Pick(400) - 50, y = Pick(300) - 50;
    return {x, y, x + 1 + Pick(500), y + 1 + Pick(400)};
  }

  // One thread's life: create, share, draw, then delete all it made, so that nothing is owed when
  // the turn ends.
  void ThreadBody() {
    struct Window {
      platform::WindowDc dc;
      std::vector<DHGLRC> contexts;
    };
    std::vector<Window> windows(1 + Pick(3));
    for (Window& w : windows) {
      w.dc = platform::CreateWindowDC(1 + Pick(2), RandomRect());
      ++tally_.windows;
      for (int n = 1 + Pick(3); n > 0; --n) {
        const bool layer = Pick(4) == 0;
        const DHGLRC c = layer ? driver_.drv().DrvCreateLayerContext(w.dc.hdc, 1)
                               : driver_.drv().DrvCreateContext(w.dc.hdc);
        // A refused context is left out, so a window can end up with none; the sharing and frame
        // loops both allow for that.
        if (c == 0) continue;
        w.contexts.push_back(c);
        ++(layer ? tally_.layerContexts : tally_.contexts);
      }
    }
    // Lists are shared before any context has drawn, while none owns a texture yet. The first
    // window's first context is the source for the others.
    for (size_t i = 1; i < windows.size(); ++i) {
      if (!windows[i].contexts.empty() && !windows[0].contexts.empty() &&
          driver_.drv().DrvShareLists(windows[0].contexts[0], windows[i].contexts[0])) {
        ++tally_.shares;
      }
    }
    // Set only after the contexts exist, so the refusal strikes drawing and texture work in about
    // one turn in five.
    const bool refuseMemory = Pick(5) == 0;
    board::SimulatedBoard::Instance().SetBoardMemoryFull(refuseMemory);
    tally_.memoryRefusals += refuseMemory;
    for (int frame = 4 + Pick(8); frame > 0; --frame) {
      Window& w = windows[Pick(static_cast<int>(windows.size()))];
      if (w.contexts.empty()) continue;
      // A skipped frame still uses up one of the 4 to 11 rounds, but is not tallied.
      if (!driver_.MakeCurrent(w.dc.hdc, w.contexts[Pick(static_cast<int>(w.contexts.size()))])) continue;
      DrawFrame();
      ++tally_.frames;
      // Moving after the draw means that a following swap, and the window's next frame, meet a
      // rectangle other than the one drawn into.
      if (Pick(3) == 0) {
        platform::SetWindowRect(w.dc.hwnd, RandomRect());
        ++tally_.moves;
      }
      if (Pick(2) == 0) {
        driver_.drv().DrvSwapLayerBuffers(w.dc.hdc, 1);
        ++tally_.swaps;
      }
    }
    driver_.MakeCurrent(nullptr, 0);
    // The refusal is board-wide and outlives the thread; left on, it would reach the next turn's
    // context creation.
    board::SimulatedBoard::Instance().SetBoardMemoryFull(false);
    for (Window& w : windows) {
      for (DHGLRC c : w.contexts) driver_.drv().DrvDeleteContext(c);
      platform::DestroyWindowDC(w.dc.hwnd);
    }
  }

  void SetState() {
    const bool lit = Pick(2) == 0;
    (lit ? glEnable : glDisable)(GL_LIGHTING);
    (lit ? glEnable : glDisable)(GL_LIGHT0);
    (Pick(2) ? glEnable : glDisable)(GL_DEPTH_TEST);
    (Pick(3) == 0 ? glEnable : glDisable)(GL_LINE_STIPPLE);
    (Pick(3) == 0 ? glEnable : glDisable)(GL_CULL_FACE);
    (Pick(3) == 0 ? glEnable : glDisable)(GL_BLEND);
    (Pick(4) == 0 ? glEnable : glDisable)(GL_FOG);
    (Pick(4) == 0 ? glEnable : glDisable)(GL_CLIP_PLANE0);
    glLineStipple(1 + Pick(3), static_cast<GLushort>(random_()));
    glLineWidth(1.0f + Pick(3));
    glPointSize(1.0f + Pick(4));
    static constexpr GLenum kModes[] = {GL_FILL, GL_LINE, GL_POINT};
    glPolygonMode(GL_FRONT, kModes[Pick(3)]);
    glPolygonMode(GL_BACK, kModes[Pick(3)]);
    glShadeModel(Pick(2) ? GL_SMOOTH : GL_FLAT);
    glBlendFunc(GL_SRC_ALPHA, Pick(2) ? GL_ONE_MINUS_SRC_ALPHA : GL_DST_ALPHA);
    // GL carries the plane through the modelview matrix in force at this call, which is the one
    // left by the context's previous frame; the new rotation is loaded further down.
    const GLdouble plane[4] = {Unit(), Unit(), 0.0, 0.5};
    glClipPlane(GL_CLIP_PLANE0, plane);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (Pick(2)) {
      glFrustum(-1, 1, -1, 1, 1, 10);
      // Moves the scene between the frustum's planes at 1 and 10. Unrotated depths of -1.2 to 1.2
      // land at distances 1.8 to 4.2, but a corner turned towards the eye can come to about 3 -
      // 2.08 = 0.92, across the near plane.
      glTranslatef(0, 0, -3);
    }
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The fixed z of 1 keeps the axis from having zero length.
    glRotatef(static_cast<float>(Pick(360)), Unit(), Unit(), 1.0f);
  }

  void TouchTextures() {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    static uint32_t texels[32 * 32];
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 32, 32, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    // Only level 0 is loaded, and GL's default minifying filter wants mipmaps; without this the
    // texture would be incomplete and not applied.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    (Pick(2) ? glEnable : glDisable)(GL_TEXTURE_2D);
    // Half of the textures are left for context deletion to free, so the final count covers that
    // path too.
    if (Pick(2)) glDeleteTextures(1, &name);
    ++tally_.textures;
  }

  void DrawFrame() {
    glClearColor(Unit(), Unit(), Unit(), 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SetState();
    if (Pick(3) == 0) TouchTextures();
    for (int p = 1 + Pick(6); p > 0; --p) {
      glBegin(static_cast<GLenum>(Pick(10)));  // GL_POINTS .. GL_POLYGON
      // Zero to 39 vertices, so empty and unfinished primitives occur, such as triangles with 2
      // vertices.
      for (int v = Pick(40); v > 0; --v) {
        glColor4f(Unit(), Unit(), Unit(), Unit());
        glNormal3f(Unit(), Unit(), 1.0f);
        glTexCoord2f(Unit(), Unit());
        glVertex3f(Unit(), Unit(), Unit());
        ++tally_.vertices;
      }
      glEnd();
      ++tally_.primitives;
    }
    if (Pick(4) == 0) glRectf(Unit(), Unit(), Unit(), Unit());
    if (Pick(3) == 0) {
      static uint32_t pixels[64 * 64];
      // The largest read, 64 x 64 at 4 bytes a pixel, just fills the array. The corner may lie
      // outside a small window.
      glReadPixels(Pick(100), Pick(100), 1 + Pick(64), 1 + Pick(64), GL_RGBA, GL_UNSIGNED_BYTE, pixels);
      ++tally_.reads;
    }
    (Pick(2) ? glFlush : glFinish)();
  }

  platform::GlDriver& driver_;
  std::mt19937 random_;
  Tally tally_;
};

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 120.0;
  const uint32_t seed = argc > 2 ? static_cast<uint32_t>(std::atoi(argv[2])) : 1;
  board::StartBoard();
  board::SimulatedBoard::Instance().Reset();
  std::string error;
  auto driver = platform::GlDriver::Load(TARVEL_DRIVER_PATH, &error);
  if (driver == nullptr) {
    std::printf("the driver did not load: %s\n", error.c_str());
    return 1;
  }
  // Taken once the driver is loaded, so that what loading allocates belongs to the baseline; the
  // end count is likewise taken with the driver still loaded.
  const Counts start = Counts::Now();
  Soak soak(*driver, seed);
  const auto begin = std::chrono::steady_clock::now();
  // Read only between turns, so the last turn runs to its end and the soak may go past the time
  // asked for.
  auto elapsed = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  };
  while (elapsed() < seconds) soak.Turn();
  const Counts end = Counts::Now();

  const Tally& t = soak.tally();
  std::printf("soak: %.0f s, seed %u\n", elapsed(), seed);
  std::printf("  threads %llu, windows %llu, contexts %llu + %llu layer, shares %llu, frames %llu\n",
              (unsigned long long)t.threads, (unsigned long long)t.windows,
              (unsigned long long)t.contexts, (unsigned long long)t.layerContexts,
              (unsigned long long)t.shares, (unsigned long long)t.frames);
  std::printf("  primitives %llu, vertices %llu, moves %llu, pixel reads %llu, swaps %llu, "
              "texture uploads %llu, turns with board memory refused %llu\n",
              (unsigned long long)t.primitives, (unsigned long long)t.vertices,
              (unsigned long long)t.moves, (unsigned long long)t.reads,
              (unsigned long long)t.swaps, (unsigned long long)t.textures,
              (unsigned long long)t.memoryRefusals);
  start.Print("start");
  end.Print("end");
  const bool same = start == end;
  std::printf("%s\n", same ? "soak: everything returned" : "soak: counts differ");
  return same ? 0 : 1;
}
