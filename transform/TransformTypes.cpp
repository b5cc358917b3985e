#include "transform/TransformTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "transform/Controllers.h"
#include "transform/DriveVehicle.h"
#include "transform/Helicpter.h"
#include "transform/Map.h"
#include "transform/SiitingCar.h"
#include "transform/SpiderMap.h"
#include "transform/SpiderRun.h"

namespace game {

void registerTransformTypes() {
  engine::TypeRegistry& r = engine::TypeRegistry::get();
  r.add<SiitingCar>("SiitingCar", &SiitingCar::registerType);
  r.add<DriveVehicle>("DriveVehicle", &DriveVehicle::registerType);
  r.add<Helicpter>("Helicpter", &Helicpter::registerType);
  // Map before SpiderMap: SpiderMap names it as its base.
  r.add<Map>("Map", &Map::registerType);
  r.add<SpiderMap>("SpiderMap", &SpiderMap::registerType);
  r.add<SpiderRun>("SpiderRun", &SpiderRun::registerType);
  r.add<Controllers>("Controllers", &Controllers::registerType);
}

}  // namespace game
