// The `robots` executable: starts the runtime and runs it headless for a short while.
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/Log.h"
#include "engine/Runtime.h"

int main(int argc, char** argv) {
  double seconds = 3.0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
      seconds = std::stod(argv[++i]);
    } else if (std::strcmp(argv[i], "--headless") == 0) {
      // Headless is the only mode so far.
    } else if (std::strcmp(argv[i], "--help") == 0) {
      std::puts("usage: robots [--headless] [--seconds S]");
      return 0;
    } else {
      std::fprintf(stderr, "robots: unknown argument '%s' (see --help)\n", argv[i]);
      return 2;
    }
  }
  engine::Runtime runtime;
  engine::log("robots: running headless for " + std::to_string(seconds) + " s");
  constexpr float kStep = 1.0f / 60.0f;
  while (runtime.unscaledTime() < seconds && !runtime.quitRequested()) runtime.runFrame(kStep);
  runtime.applicationQuit();
  engine::log("robots: done after " + std::to_string(runtime.frameCount()) + " frames");
  return 0;
}
