/*
 * Ties each front-end class to the name by which content files and scenario scripts find it. Each
 * entry also hands over the class's registerType, which describes its fields and operations. A C++
 * class can be renamed freely, but changing a string breaks the content that uses it.
 */
#include "frontend/FrontendTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "frontend/CanvasMenu.h"
#include "frontend/ChooseGun.h"
#include "frontend/DailyRewards.h"
#include "frontend/GunSelection.h"
#include "frontend/LevelSelection.h"
#include "frontend/PlayerSelection.h"
#include "frontend/SoundToggle.h"
#include "frontend/SplashScreen.h"
#include "frontend/SwipeMenu.h"

namespace game {

void registerFrontendTypes() {
  engine::TypeRegistry& r = engine::TypeRegistry::get();
  r.add<SplashScreen>("SplashScreen", &SplashScreen::registerType);
  // The name and the C++ type differ here: PlayModeValues stands in for the enum and registers its
  // values as constants.
  r.add<PlayModeValues>("PlayMode", &PlayModeValues::registerType);
  r.add<GunSelection>("GunSelection", &GunSelection::registerType);
  r.add<LevelSelection>("LevelSelection", &LevelSelection::registerType);
  r.add<CanvasMenu>("CanvasMenu", &CanvasMenu::registerType);
  r.add<DailyRewards>("DailyRewards", &DailyRewards::registerType);
  r.add<ChooseGun>("ChooseGun", &ChooseGun::registerType);
  r.add<PlayerSelection>("PlayerSelection", &PlayerSelection::registerType);
  r.add<SwipeMenu>("SwipeMenu", &SwipeMenu::registerType);
  r.add<SoundToggle>("SoundToggle", &SoundToggle::registerType);
}

}  // namespace game
