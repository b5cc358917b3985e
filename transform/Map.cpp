/*
 * Retargets the minimap on enabling, unless the object's hierarchy is inactive.
 */
#include "transform/Map.h"

namespace game {

void Map::onEnable() {
  if (gameObject().activeInHierarchy()) steps_.followOnMinimap(runtime(), &gameObject());
}

void Map::registerType(engine::TypeBuilder<Map>& /*t*/) {}

}  // namespace game
