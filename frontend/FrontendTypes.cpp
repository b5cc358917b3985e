#include "frontend/FrontendTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "frontend/GunSelection.h"
#include "frontend/LevelSelection.h"
#include "frontend/SplashScreen.h"

namespace game {

void registerFrontendTypes() {
  engine::TypeRegistry& r = engine::TypeRegistry::get();
  r.add<SplashScreen>("SplashScreen", &SplashScreen::registerType);
  r.add<PlayModeValues>("PlayMode", &PlayModeValues::registerType);
  r.add<GunSelection>("GunSelection", &GunSelection::registerType);
  r.add<LevelSelection>("LevelSelection", &LevelSelection::registerType);
}

}  // namespace game
