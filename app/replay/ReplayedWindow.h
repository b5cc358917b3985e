#pragma once
// The window's input path without a window: hands recorded window events to the same input
// mapper and advert layer the window uses, in the same order, and runs a frame the way the
// window's loop does (the frame, then the advert layer, then letting go of what the player held
// when a full-screen advert came up). A recording replayed through it reaches the state the
// window reached. The player's minimising and restoring the window pause and resume the game as
// they do there.
// The window runs no frames while minimised, so a recording holds none for that time.

#include <SDL.h>

#include <functional>

#include "app/replay/Recording.h"
#include "app/window/AdvertOverlay.h"
#include "app/window/CanvasViewport.h"
#include "app/window/InputMapper.h"
#include "engine/ui/UiElements.h"

namespace engine {
class Runtime;
}

namespace app {

/// Recorded window events into a runtime.
class ReplayedWindow {
 public:
  /// Feeds `runtime`; pointer positions are measured in a window of the given size.
  ReplayedWindow(engine::Runtime& runtime, int windowWidth, int windowHeight);

  /// The SDL event a recorded event stands for.
  static SDL_Event toSdl(const RecordedEvent& e);
  /// The recorded form of an SDL event the window handles, or false for one it ignores.
  static bool fromSdl(const SDL_Event& sdl, RecordedEvent& out);

  /// Hands one event to the game as the window does. A click on an object becomes the mouse
  /// button's press and release at the centre of the object's UI element (nothing, logged, when
  /// it has none); `applied`, when given, hears every event as it reaches the game.
  void apply(const RecordedEvent& e,
             const std::function<void(const RecordedEvent&)>& applied = nullptr);
  /// Runs one frame of `step` seconds as the window does.
  void runFrame(float step);
  /// The window's work before the runtime's frame (`runFrame` is these two around it).
  void beginFrame();
  /// The window's work after the runtime's frame of `step`.
  void endFrame(float step);
  /// True while the window is minimised (the window runs no frames then).
  bool minimised() const { return minimised_; }

  /// The mapper (for tests that play through it).
  InputMapper& input() { return input_; }
  /// The window's placement of the canvas.
  const CanvasViewport& viewport() const { return viewport_; }

 private:
  engine::Runtime& runtime_;
  CanvasViewport viewport_;
  engine::UiElements ui_;
  InputMapper input_;
  AdvertOverlay adverts_;
  bool minimised_ = false;
  bool advertBefore_ = false;
};

}  // namespace app
