#pragma once
// The gameplay content for benchmarks that play it: where the repository's content is, a runtime
// brought to story level 1 of it (as a player would, through the menu), and the level's enemy
// template.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/content/ContentLibrary.h"
#include "engine/physics/PhysicsWorld.h"

namespace bench {

/// `ROBOTS_CONTENT` if set, else the `content/` beside the build folder, else the content of the
/// checkout this program was built from, wherever its build folder is.
std::filesystem::path contentFolder();

/// A runtime with its physics world and content; the platform services go with it.
struct GameplayLevel {
  engine::Runtime rt;
  engine::PhysicsWorld physics{rt};
  std::unique_ptr<engine::ContentLibrary> content;
  GameplayLevel() = default;
  GameplayLevel(const GameplayLevel&) = delete;
  GameplayLevel& operator=(const GameplayLevel&) = delete;
  ~GameplayLevel();
};

/// A runtime at story level 1 of the content, its briefing closed; null with `error` said.
std::unique_ptr<GameplayLevel> reachLevelOne(std::string& error);

/// The level's enemy template (`EnemyRobot` under a `Templates` object) under `object`, or null.
const engine::GameObject* findEnemyTemplate(const engine::GameObject& object);

}  // namespace bench
