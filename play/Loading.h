#pragma once
// The behaviour of the bridge scene "Loading": it loads the next scene (the gameplay scene) in the
// background behind a progress bar and lets it replace "Loading" once the bar is full. The bar
// creeps towards the load's progress in 1.5-second steps (a 1-second fill, then half a second)
// and always ends with a 1-second fill to full. Content sets `sceneToLoad` and `fillImag`.

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "core/SceneSteps.h"
#include "engine/Behaviour.h"
#include "engine/NotCopied.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Image.h"

namespace game {

/// Background load of the next scene behind a progress bar.
class Loading : public engine::Behaviour {
 public:
  /// Registers `sceneToLoad`, `fillImag` and `async` (read-only).
  static void registerType(engine::TypeBuilder<Loading>& t);

  /// Fill time of one bar step, and of the final fill to full.
  static constexpr float kFillSeconds = 1.0f;
  /// Pause between the end of one bar step and the next reading of the progress.
  static constexpr float kStepPause = 0.5f;
  /// Progress at which a load is built and waits for activation.
  static constexpr float kBuiltProgress = 0.9f;

  /// A bridge to the default scene name.
  Loading() = default;
  /// Copies the scene name and the bar, not a running load.
  Loading(const Loading& other) = default;

  /// A background load that a copy of the bridge does not share: a copy starts without one.
  using RunningLoad = engine::FreshOnCopy<std::shared_ptr<engine::SceneLoad>>;

  /// The scene loaded in the background.
  std::string sceneToLoad = "GamePlay";
  /// The progress bar (its fill amount, 0..1).
  engine::Handle<engine::Image> fillImag;
  /// The background load, once started; activation is held back until the bar is full.
  RunningLoad async;
  /// The background load for read-back (`Loading.async.progress`), or null before it starts.
  engine::SceneLoad* asyncLoad() const { return async.get(); }

 protected:
  /// Sets the time scale to 1, starts the background load and the first bar step.
  void onFirstFrame() override;

 private:
  /// Reads the progress and fills the bar towards it, or to full once the load is built.
  void progressStep();
  /// Animates the bar from its current fill to `target` over `kFillSeconds`, then runs `then`.
  void fillTo(float target, std::function<void()> then);

  SceneSteps steps_{"Loading"};
};

}  // namespace game
