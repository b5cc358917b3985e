#pragma once
// The splash scene's only behaviour: one second after the splash scene starts it moves on to the
// main menu "MainMenu". It has no fields; content puts it on an object of the splash scene.

#include <memory>

#include "engine/Behaviour.h"
#include "engine/Sequence.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

/// Loads "MainMenu" one second (scaled time) after its first frame.
class SplashScreen : public engine::Behaviour {
 public:
  /// Registers the class (it has no fields or operations).
  static void registerType(engine::TypeBuilder<SplashScreen>& t);

  /// A splash screen with nothing to set.
  SplashScreen() = default;
  /// Copies configuration (there is none).
  SplashScreen(const SplashScreen& other) = default;

 protected:
  /// Starts the wait for the main menu.
  void onFirstFrame() override;

 private:
  engine::Sequence showMainMenu();
};

}  // namespace game
