/*
 * Registers `Map` as the base and adds no fields or operations.
 */
#include "transform/SpiderMap.h"

namespace game {

void SpiderMap::registerType(engine::TypeBuilder<SpiderMap>& t) {
  t.base<Map>();
}

}  // namespace game
