#pragma once
// What the window's gameplay overlays (`HudOverlay`, `MinimapOverlay`) show, read from the game
// once per drawn frame: whether the in-play HUD is up with no dialog over it, where the player is
// and which way it faces, the player's health and whether it just went down, the live enemies
// with their health, and the active objectives.
//
// - In play: the game manager's HUD (`dailGamePlay`) is active in the hierarchy and none of its
//   dialogs is (briefing, pause, settings, game over, level complete). Outside the gameplay scene
//   there is no game manager and nothing is shown.
// - Player: the minimap's `target` (the game points it at whatever the player controls: robot,
//   vehicle form, street car), else the transformation controller's robot.
// - Health: the on-foot robot's `ShooterController`; in the spider form the spider's own
//   controller, which takes the hits while it stands in for the robot. Full health is the
//   highest value seen for that controller, and never below a new controller's starting health.
//   In a car, the bus or a street car the game manager's car health (`currentHealth` of
//   `totalHealth`) is shown as well.
// - Hit: health (robot or car) went down since the last read of the same controller.
// - Enemies: every live `DamageManager` with health left, with its health against the highest
//   seen for it (never below a new enemy's starting health).
// - Objectives: the live objective behaviours of the loaded content: level finishes, checkpoint
//   and stunt finishes, car-delivery zones and delivery destinations. Failure zones are not
//   places to go and are left out.
//
// Reading walks the active objects of the loaded scenes once, without allocating once the lists
// have grown: they keep their storage from frame to frame, each component type is classified
// once (`engine::KindCache`), and the enemies' highest health is kept sorted by object id.

#include <cstdint>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/KindCache.h"

namespace engine {
class Runtime;
}
namespace platform {
class ShooterController;
class Minimap;
}  // namespace platform
namespace game {
class DamageManager;
}

namespace app {

/// A live enemy as the overlays show it.
struct HudEnemy {
  /// World position of the enemy's object (its feet).
  engine::Vec3 position;
  /// Health left, 0..1.
  float health = 1;
};

/// The game state the gameplay overlays show in one frame.
class HudState {
 public:
  /// Re-reads everything from the runtime's loaded scenes.
  void read(engine::Runtime& runtime);

  /// True while the in-play HUD is up with no dialog over it.
  bool inPlay() const { return inPlay_; }
  /// True when there is a player to centre the map on and measure distances from.
  bool hasPlayer() const { return hasPlayer_; }
  /// World position of what the player controls.
  engine::Vec3 playerPosition() const { return playerPosition_; }
  /// Its heading on the ground plane, degrees (0 along +Z, 90 along +X).
  float playerHeading() const { return playerHeading_; }

  /// True when a player health is known.
  bool hasHealth() const { return hasHealth_; }
  /// Player health left, in points.
  float health() const { return health_; }
  /// Full player health, in points (above 0).
  float maxHealth() const { return maxHealth_; }
  /// True when the car health is shown (the player drives a car, the bus or a street car).
  bool hasCarHealth() const { return hasCarHealth_; }
  /// Car health left, 0..1.
  float carHealth() const { return carHealth_; }
  /// True when the player's health or the car's went down since the last read.
  bool hit() const { return hit_; }

  /// Live enemies with health left.
  const std::vector<HudEnemy>& enemies() const { return enemies_; }
  /// World positions of the active objectives.
  const std::vector<engine::Vec3>& objectives() const { return objectives_; }
  /// The objective nearest the player, or null when there is none (or no player).
  const engine::Vec3* goal() const;

  /// Metres from the map's centre to its edge (from the minimap camera's height).
  float mapRange() const { return mapRange_; }
  /// Whether the map turns with the player (heading up) or keeps +Z up.
  bool mapTurns() const { return mapTurns_; }

 private:
  struct Tracked {
    std::uint64_t id = 0;
    engine::Handle<game::DamageManager> enemy;
    float highest = 0;
  };
  /// What a component is to the overlays.
  enum class Kind : unsigned char { Other, Enemy, Objective, Minimap };
  void clear();
  void visit(engine::GameObject& object);
  void readPlayer();
  void readHealth();
  float enemyHealth(game::DamageManager& enemy);

  bool inPlay_ = false, hasPlayer_ = false, hasHealth_ = false, hasCarHealth_ = false;
  bool hit_ = false;
  engine::Vec3 playerPosition_;
  float playerHeading_ = 0;
  float health_ = 0, maxHealth_ = 1, carHealth_ = 1;
  float mapRange_ = 45;
  bool mapTurns_ = true;
  std::vector<HudEnemy> enemies_;
  std::vector<engine::Vec3> objectives_;
  // By object id, so an enemy's entry is found by a binary search.
  std::vector<Tracked> tracked_;
  engine::KindCache<Kind> kinds_;
  platform::Minimap* minimap_ = nullptr;

  // Across frames: the controller last read and its health, and the car health last read.
  engine::Handle<platform::ShooterController> controller_;
  float lastHealth_ = 0, highestHealth_ = 0;
  bool carLastKnown_ = false;
  float lastCarHealth_ = 0;
};

}  // namespace app
