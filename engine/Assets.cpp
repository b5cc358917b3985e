/*
 * Keeps each asset in an owning list and indexes it under its current name.
 */
#include "engine/Assets.h"

#include "engine/Log.h"

namespace engine {

void Assets::store(std::unique_ptr<Object> asset) {
  // Must precede the move below, which leaves `asset` null.
  byName_.emplace(asset->name(), asset.get());
  owned_.push_back(std::move(asset));
}

void Assets::logDuplicate(const std::string& name) {
  log("Assets: a second asset named '" + name +
      "' of the same type was added; lookups keep finding the first");
}

}  // namespace engine
