/*
 * Keeps enemies coming: the first frame publishes the spawner and makes the first clone, and later
 * clones come from outside calls to Spawn. Each call stands alone and keeps no record of what it
 * made.
 */
#include "play/EnemiesSpawner.h"

#include <string>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"

namespace game {

void EnemiesSpawner::onFirstFrame() {
  instance = this;
  Spawn();
}

void EnemiesSpawner::Spawn() {
  // Must come before the draws, since an empty list has no valid index to draw.
  if (Spawnpoints.empty() || Enemies.empty()) {
    engine::log("EnemiesSpawner on '" + gameObject().path() +
                "': " + std::to_string(Spawnpoints.size()) + " spawn point(s) and " +
                std::to_string(Enemies.size()) + " enemy template(s); nothing is spawned");
    return;
  }
  // The result is used directly as an index, so this relies on range leaving out its upper bound:
  // 3 points give 0, 1 or 2.
  const int a = engine::Random::range(0, static_cast<int>(Spawnpoints.size()));
  const int b = engine::Random::range(0, static_cast<int>(Enemies.size()));
  engine::GameObject* point = Spawnpoints[static_cast<std::size_t>(a)].get();
  engine::GameObject* enemy = Enemies[static_cast<std::size_t>(b)].get();
  // An unset entry is not drawn again; the call ends without a clone, so gaps in either list cost
  // spawns.
  if (!point) {
    steps_.logEntryNotSet(*this, &EnemiesSpawner::Spawnpoints, static_cast<std::size_t>(a),
                          "nothing is spawned");
    return;
  }
  if (!enemy) {
    steps_.logEntryNotSet(*this, &EnemiesSpawner::Enemies, static_cast<std::size_t>(b),
                          "nothing is spawned");
    return;
  }
  engine::GameObject* clone =
      runtime().instantiate(*enemy, point->transform().position(), point->transform().rotation());
  if (clone) clone->setActive(true);
}

void EnemiesSpawner::registerType(engine::TypeBuilder<EnemiesSpawner>& t) {
  t.staticField("instance", &EnemiesSpawner::instance);
  t.published(&EnemiesSpawner::instance);
  t.field("Enemies", &EnemiesSpawner::Enemies);
  t.field("Spawnpoints", &EnemiesSpawner::Spawnpoints);
  t.operation("Spawn", &EnemiesSpawner::Spawn);
}

}  // namespace game
