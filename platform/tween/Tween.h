#pragma once
// Animates a number over a duration and calls back at its end: loading bars, UI slides, timers.
// Game behaviours start tweens with `Tween::value` and keep the returned handle to cancel them.
//
// Contract:
//  - `onUpdate` is called once per frame in the runtime's late frame-task phase, starting with the
//    frame after the call, with the eased value; the last call passes exactly `to`, and then
//    `onComplete` runs exactly once. A duration of 0 finishes in that first frame.
//  - time is scaled game time (standing still while the time scale is 0) or, with `unscaled`,
//    real frame time.
//  - `cancel()` stops a tween silently (no more updates, no completion); so does the owner object
//    (`setOwner`) being gone. An owner that is inactive does not pause it.
//  - callbacks may start, cancel and query tweens, including their own.
//  - a handle is a plain id: copying it does not copy the tween, and dropping it does not stop
//    the tween. Use a handle only while its runtime lives.
// A running tween is one frame task of its runtime; finished tweens cost nothing.

#include <cstdint>
#include <functional>

#include "engine/Object.h"

namespace engine {
class GameObject;
class Runtime;
}  // namespace engine

namespace platform {

/// Handle to a running value tween; `Tween::value` starts one.
class Tween {
 public:
  /// How the value moves between its ends.
  enum class Ease { Linear, EaseInOut };

  /// Animates from `from` to `to` over `duration` seconds (negative or not a number: logged, 0).
  static Tween value(engine::Runtime& runtime, float from, float to, float duration,
                     std::function<void(float)> onUpdate, std::function<void()> onComplete = {},
                     bool unscaled = false);
  /// Cancels every tween of `runtime` (for shutting a runtime down or resetting a test).
  static void cancelAll(engine::Runtime& runtime);

  /// A handle to no tween.
  Tween() = default;

  /// Sets the easing (linear by default); no effect once the tween has ended.
  Tween& setEase(Ease ease);
  /// Ties the tween to `owner`: it stops silently once the owner is gone (an owner that is
  /// already gone stops it in its next frame). No effect once the tween has ended.
  Tween& setOwner(engine::Handle<engine::GameObject> owner);
  /// Stops the tween without completing it; harmless when it has ended.
  void cancel();
  /// True until the tween completes, is cancelled or loses its owner.
  bool isRunning() const;
  /// The tween's id (0 for a handle to no tween); never reused in a process.
  std::uint64_t id() const { return id_; }

 private:
  explicit Tween(std::uint64_t id) : id_(id) {}
  std::uint64_t id_ = 0;
};

}  // namespace platform
