/*
 * Fills the process-wide type registry, tying each name to the function that describes the type's
 * members, and leaves three groups of types to their own modules. Content and scripts find a type
 * by the string given here, so changing a string breaks them while renaming the C++ class does
 * not.
 */
#include "platform/PlatformTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "platform/ads/AdvertSdk.h"
#include "platform/application/Application.h"
#include "platform/calendar/DailyCalendar.h"
#include "platform/calendar/DailyRewardTile.h"
#include "platform/car/CarController.h"
#include "platform/destructibles/DestructibleTypes.h"
#include "platform/effects/EffectTypes.h"
#include "platform/purchasing/Purchasing.h"
#include "platform/shooter/ShooterTypes.h"
#include "platform/touch/VirtualButtonTap.h"

namespace platform {

void registerPlatformTypes() {
  auto& registry = engine::TypeRegistry::get();
  // AdvertSdk::registerType hands over its agent accessor, so "Ads" means the one existing object.
  registry.add<AdvertSdk>("Ads", &AdvertSdk::registerType);
  registry.add<Purchasing>("Store", &Purchasing::registerType);
  registry.add<Application>("Application", &Application::registerType);
  // The only type this function itself adds as a record; the others it names go in through add.
  registry.addRecord<DailyReward>("DailyReward", &DailyReward::registerType);
  registry.add<DailyCalendar>("DailyCalendar", &DailyCalendar::registerType);
  registry.add<DailyRewardTile>("DailyRewardTile", &DailyRewardTile::registerType);
  registry.add<CarController>("CarController", &CarController::registerType);
  registerShooterTypes();
  registerEffectTypes();
  registry.add<VirtualButtonTap>("VirtualButtonTap", &VirtualButtonTap::registerType);
  registerDestructibleTypes();
}

}  // namespace platform
