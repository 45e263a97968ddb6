// The reference side of the reference check: runs GL call scripts on Mesa's OSMesa and prints
// what they printed, one line each. A 64-bit program of its own (OSMesa is 64-bit here).
#include <GL/gl.h>
#include <GL/osmesa.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "script_runner.h"

namespace {

OSMesaContext context = nullptr;
std::vector<GLubyte> pixels(static_cast<size_t>(kReferenceWidth) * kReferenceHeight * 4);

// A fresh RGBA context with depth 24, stencil 8 and accumulation 16.
void FreshContext() {
  if (context != nullptr) OSMesaDestroyContext(context);
  context = OSMesaCreateContextExt(OSMESA_RGBA, 24, 8, 16, nullptr);
  if (context == nullptr ||
      !OSMesaMakeCurrent(context, pixels.data(), GL_UNSIGNED_BYTE, kReferenceWidth,
                         kReferenceHeight)) {
    std::fprintf(stderr, "no OSMesa context\n");
    std::exit(2);
  }
  glViewport(0, 0, kReferenceWidth, kReferenceHeight);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s SCRIPT\n", argv[0]);
    return 2;
  }
  setenv("GALLIUM_DRIVER", "softpipe", 1);  // the same answers on every machine
  std::ifstream script(argv[1]);
  if (!script) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 2;
  }
  for (const std::string& line : RunScript(script, FreshContext)) std::printf("%s\n", line.c_str());
  if (context != nullptr) OSMesaDestroyContext(context);
  return 0;
}
