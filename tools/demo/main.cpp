// The demo: runs each section of the stack on the simulated board and prints what crossed.
#include <cstdio>

#include "demo.h"
#include "pictures.h"

int main() {
  int failures = 0;
  for (const DemoSection& section : DemoSections()) {
    std::printf("== %s\n", section.title);
    if (section.run() != 0) {
      std::printf("!! %s failed\n", section.title);
      ++failures;
    }
    std::printf("\n");
  }
  std::printf("Pictures of the frames: %s\n", PictureFolder());
  return failures == 0 ? 0 : 1;
}
