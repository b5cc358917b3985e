#pragma once
// Registers the front end's classes with the type registry, under the names content files and
// scenario scripts use. The application calls it at start-up after the core services' types;
// tests call it in their fixtures.

namespace game {

/// Registers SplashScreen, GunSelection, LevelSelection, CanvasMenu, DailyRewards, ChooseGun,
/// PlayerSelection, SwipeMenu and SoundToggle.
void registerFrontendTypes();

}  // namespace game
