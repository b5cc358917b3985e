#pragma once
// Registers the core services' classes (stored settings, level progress, sound switch, generic
// dialog) with the type registry, under the names content files and scenario scripts use. The
// application calls it at start-up after the engine's types; tests call it in their fixtures.

namespace game {

/// Registers GameConfiguration, Preferences, SoundController and MainMenuPopUp.
void registerCoreTypes();

}  // namespace game
