/*
 * Ties each core class's name to its own registerType function, so one call to registerCoreTypes
 * makes them all known to the type registry.
 */
#include "core/CoreTypes.h"

#include "core/AdsManager.h"
#include "core/GameConfiguration.h"
#include "core/MainMenuPopUp.h"
#include "core/Preferences.h"
#include "core/SoundController.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

void registerCoreTypes() {
  engine::TypeRegistry& r = engine::TypeRegistry::get();
  // The name comes from typeName(), so the registry and other users of that function share one
  // spelling.
  r.add<GameConfiguration>(GameConfiguration::typeName(), &GameConfiguration::registerType);
  r.add<Preferences>("Preferences", &Preferences::registerType);
  r.add<SoundController>("SoundController", &SoundController::registerType);
  r.add<MainMenuPopUp>("MainMenuPopUp", &MainMenuPopUp::registerType);
  engine::TypeRegistry::get().add<AdsManager>("AdsManager", &AdsManager::registerType);
}

}  // namespace game
