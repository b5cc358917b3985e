#pragma once
// Follows how far a scene being built in the background has got, so the headless runner can show
// it on the terminal. It wraps the catalogue's factories: every source they make reports the
// units it builds here. The source made last is the load in progress while it lives (the
// runtime drops it when the scene activates, or when a load fails or is replaced); a
// synchronous load makes and drops its source within one frame, so it is never seen between
// frames. The line reads "Loading GamePlayRobots… 45%", counting as `SceneLoad::progress` does
// (building is the first 90%).

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "engine/Scene.h"

namespace app {

/// Progress of the scene being built, and the terminal line that shows it.
class LoadProgress {
 public:
  /// The load in progress.
  struct State {
    std::string scene;
    /// 0..0.9 while building; 0.9 when built and waiting for activation.
    float progress = 0;
  };

  LoadProgress();

  /// Wraps `factory` so that the sources it makes report their building here.
  engine::SceneCatalogue::Factory track(std::string scene, engine::SceneCatalogue::Factory factory);
  /// The load in progress, or nothing.
  std::optional<State> current() const;

  /// Rewrites the terminal line after a frame: the load's progress while one runs, "100%" and
  /// a new line when it has finished, just a new line when it was dropped unfinished.
  void show(std::FILE* terminal);
  /// The line for a state ("Loading GamePlayRobots… 45%").
  static std::string line(const State& state);

 private:
  struct Shared;
  class TrackedSource;

  std::shared_ptr<Shared> shared_;
  std::string shown_;
  std::string shownScene_;
};

}  // namespace app
