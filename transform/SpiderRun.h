#pragma once
// The hold state of the spider-run button: its press calls `pointerDown`, its release
// `pointerUp` (scene wiring). While held it writes one diagnostic line per frame; nothing else
// reads the state.

#include <memory>

#include "engine/Behaviour.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

/// Tracks whether the spider-run button is held.
class SpiderRun : public engine::Behaviour {
 public:
  /// Registers `isRunning` and the two pointer operations.
  static void registerType(engine::TypeBuilder<SpiderRun>& t);
  /// A button not held.
  SpiderRun() = default;
  /// Copies the hold state.
  SpiderRun(const SpiderRun& other) = default;
  /// True while the button is held.
  bool isRunning = false;

  /// The button is pressed.
  void pointerDown();
  /// The button is released.
  void pointerUp();

 protected:
  /// Logs "running" while held.
  void onFrame() override;
};

}  // namespace game
