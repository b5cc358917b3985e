#pragma once
// The window every render benchmark draws into: SDL's offscreen driver at a fixed size, no audio,
// no frame cap, opened and warmed up (the first frames compile shaders and fill caches). A
// benchmark that cannot open it is skipped with the reason.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "app/window/WindowApp.h"
#include "engine/Runtime.h"

namespace bench {

/// An open, warmed-up offscreen window on `rt`, or null after skipping `state`. `eachWarmUp` runs
/// before each warm-up frame is drawn (a frame of play, for instance).
template <class F>
std::unique_ptr<app::WindowApp> openBenchWindow(benchmark::State& state, engine::Runtime& rt,
                                                int width, int height, F eachWarmUp) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  app::WindowOptions options;
  options.width = width;
  options.height = height;
  options.offscreen = true;
  options.audio = false;
  options.maxFps = 0;
  auto window = std::make_unique<app::WindowApp>(rt, options);
  if (!window->open()) {
    state.SkipWithError("no offscreen window (SDL offscreen driver, Mesa)");
    return nullptr;
  }
  for (int i = 0; i < 10; ++i) {
    eachWarmUp();
    window->renderFrame();
    window->finish();
    window->present();
  }
  return window;
}

}  // namespace bench
