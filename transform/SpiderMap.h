#pragma once
// The minimap follower of the spider: the same behaviour as `Map`, registered under its own name
// so the spider's content names it.

#include <memory>

#include "engine/reflect/TypeRegistry.h"
#include "transform/Map.h"

namespace game {

/// Points the minimap at the spider when enabled.
class SpiderMap : public Map {
 public:
  /// Registers the class with `Map` as its base.
  static void registerType(engine::TypeBuilder<SpiderMap>& t);
  /// A follower.
  SpiderMap() = default;
  /// A follower for a clone.
  SpiderMap(const SpiderMap& other) = default;
};

}  // namespace game
