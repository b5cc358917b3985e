/*
 * Gathers one frame's HUD data by walking the active objects of the active and persistent scenes,
 * then reading the player and the health from what the walk found. The walk must come first, since
 * both later steps use the minimap it picks up. Per-frame results are cleared on each read, while
 * the last health values and the enemies' highest health persist, so that a drop between two reads
 * can be told as a hit.
 */
#include "app/window/HudState.h"

#include <algorithm>
#include <cmath>

#include "engine/Runtime.h"
#include "platform/minimap/Minimap.h"
#include "platform/shooter/ShooterController.h"
#include "play/CarDelievry.h"
#include "play/CheckpointComplete.h"
#include "play/DamageManager.h"
#include "play/Destination.h"
#include "play/GameManager.h"
#include "play/LevelComplete.h"
#include "play/StuntsFinishing.h"
#include "transform/SiitingCar.h"

namespace app {

namespace {

// An empty handle counts as not shown, so a dialog that is not set does not keep the HUD out of
// play.
bool shown(const engine::Handle<engine::GameObject>& object) {
  const engine::GameObject* o = object.get();
  return o && o->activeInHierarchy();
}

bool isObjective(const engine::Component& b) {
  return dynamic_cast<const game::LevelComplete*>(&b) ||
         dynamic_cast<const game::CheckpointComplete*>(&b) ||
         dynamic_cast<const game::StuntsFinishing*>(&b) ||
         dynamic_cast<const game::CarDelievry*>(&b) || dynamic_cast<const game::Destination*>(&b);
}

/// The map shows about as far as the minimap camera would see from its height.
constexpr float kRangePerHeight = 0.75f, kShortestRange = 20, kLongestRange = 200;
/// Health changes smaller than this are not hits (float noise).
constexpr float kHitThreshold = 1e-3f;

}  // namespace

// Leaves the memory kept across frames alone. Positions and health values also keep their old
// contents, so callers must check the matching flag first.
void HudState::clear() {
  inPlay_ = hasPlayer_ = hasHealth_ = hasCarHealth_ = hit_ = false;
  enemies_.clear();
  objectives_.clear();
  minimap_ = nullptr;
}

void HudState::read(engine::Runtime& runtime) {
  clear();
  game::GameManager* gm = game::GameManager::instance.get();
  if (!gm) {
    // Another scene: forget the last controller so the next level does not count as a hit.
    controller_.reset();
    carLastKnown_ = false;
    tracked_.clear();
    return;
  }
  // The reading below goes on even when this is false, which keeps the health baselines current
  // behind a dialog.
  inPlay_ = shown(gm->dailGamePlay) && !shown(gm->msnPanel) && !shown(gm->dailPause) &&
            !shown(gm->pnSetting) && !shown(gm->dailGameOver) && !shown(gm->dialLevelComplete);

  for (engine::Scene* scene : {&runtime.activeScene(), &runtime.persistentScene()})
    for (const auto& root : scene->roots()) visit(*root);
  // Enemies gone (destroyed) no longer need their highest health.
  std::erase_if(tracked_, [](const Tracked& t) { return !t.enemy; });

  readPlayer();
  readHealth();
}

// Walks depth first; an inactive object ends the walk for its whole subtree.
void HudState::visit(engine::GameObject& object) {
  if (!object.activeInHierarchy()) return;
  auto classify = [](const engine::Component& c) {
    if (dynamic_cast<const game::DamageManager*>(&c)) return Kind::Enemy;
    if (isObjective(c)) return Kind::Objective;
    if (dynamic_cast<const platform::Minimap*>(&c)) return Kind::Minimap;
    return Kind::Other;
  };
  for (const auto& component : object.components()) {
    // The casts further down are unchecked and rely on this kind matching the component's type.
    const Kind kind = kinds_.of(*component, classify);
    if (kind == Kind::Other) continue;
    engine::Behaviour* b = component->asBehaviour();
    if (!b || !b->isActiveAndEnabled()) continue;
    if (kind == Kind::Enemy) {
      auto& enemy = static_cast<game::DamageManager&>(*b);
      // An enemy at zero HP is not listed, though its tracked entry stays until its handle
      // empties.
      if (enemy.HP > 0) enemies_.push_back({object.transform().position(), enemyHealth(enemy)});
    } else if (kind == Kind::Objective) {
      objectives_.push_back(object.transform().position());
    } else if (!minimap_) {
      minimap_ = static_cast<platform::Minimap*>(b);
    }
  }
  for (const auto& child : object.children()) visit(*child);
}

// Gives health as a share of the highest seen. With a starting health of 100, an enemy first read
// at 150 and later at 75 shows 75 / 150 = 0.5. The caller passes only enemies with HP above 0, so
// the divisor is positive.
float HudState::enemyHealth(game::DamageManager& enemy) {
  static const float kStartingHealth = static_cast<float>(game::DamageManager().HP);
  const float hp = static_cast<float>(enemy.HP);
  const std::uint64_t id = enemy.id();
  // Gives the existing entry or the place to insert a new one, which keeps the list sorted for the
  // next search.
  auto it = std::lower_bound(tracked_.begin(), tracked_.end(), id,
                             [](const Tracked& t, std::uint64_t key) { return t.id < key; });
  if (it == tracked_.end() || it->id != id)
    it = tracked_.insert(it, {id, engine::Handle<game::DamageManager>(&enemy), hp});
  it->highest = std::max({it->highest, hp, kStartingHealth});
  return std::clamp(hp / it->highest, 0.0f, 1.0f);
}

void HudState::readPlayer() {
  const game::SiitingCar* controller = game::SiitingCar::instance.get();
  const engine::GameObject* player = nullptr;
  if (minimap_) {
    player = minimap_->target.get();
    mapTurns_ = minimap_->rotateWithTarget;
    // A height of 60 gives 45; a height of 20 gives 15, raised to 20. Without a minimap the
    // previous range stays.
    mapRange_ = std::clamp(minimap_->height * kRangePerHeight, kShortestRange, kLongestRange);
  }
  if (!player && controller) player = controller->RobotPlayer.get();
  if (!player) return;
  hasPlayer_ = true;
  playerPosition_ = player->transform().position();
  const engine::Vec3 f = player->transform().forward();
  // Looking straight up or down leaves no ground direction, so the heading falls back to 0.
  playerHeading_ = f.x * f.x + f.z * f.z < 1e-8f ? 0 : std::atan2(f.x, f.z) * engine::kRadToDeg;
}

void HudState::readHealth() {
  const game::SiitingCar* forms = game::SiitingCar::instance.get();
  if (!forms) {
    controller_.reset();
    return;
  }
  // The spider stands in for the robot and takes its hits; every other form keeps the robot's.
  engine::GameObject* body = forms->RobotPlayer.get();
  if (forms->isinSpiderstate && shown(forms->spider)) body = forms->spider.get();
  platform::ShooterController* shooter =
      body ? body->getComponent<platform::ShooterController>() : nullptr;
  if (shooter) {
    static const float kStartingHealth = platform::ShooterController().health;
    // Compared before the handle is replaced. Switching from a robot at 100 to a spider at 60 only
    // sets a new baseline; a later drop from 60 to 50 is a hit.
    const bool same = controller_ == shooter;
    if (!same) {
      controller_ = shooter;
      highestHealth_ = kStartingHealth;
    }
    if (same && shooter->health < lastHealth_ - kHitThreshold) hit_ = true;
    highestHealth_ = std::max(highestHealth_, shooter->health);
    lastHealth_ = shooter->health;
    hasHealth_ = true;
    health_ = std::max(shooter->health, 0.0f);
    // Kept above 0 because the overlay divides by it.
    maxHealth_ = highestHealth_ > 0 ? highestHealth_ : 1;
  } else {
    controller_.reset();
  }

  // The car health belongs to whatever car the player drives.
  const game::GameManager* gm = game::GameManager::instance.get();
  const engine::GameObject* target = minimap_ ? minimap_->target.get() : nullptr;
  // Driving is judged by the minimap's target, so without a minimap no car health is shown.
  const bool driving = target && (target == forms->drvcar.get() || target == forms->drvbus.get() ||
                                  target == forms->currentCar.get());
  if (gm && driving && gm->totalHealth > 0) {
    hasCarHealth_ = true;
    carHealth_ = std::clamp(gm->currentHealth / gm->totalHealth, 0.0f, 1.0f);
    if (carLastKnown_ && gm->currentHealth < lastCarHealth_ - kHitThreshold) hit_ = true;
  }
  // Recorded on foot as well, so car damage taken before the player gets in is not reported as a
  // hit on entering.
  carLastKnown_ = gm != nullptr;
  if (gm) lastCarHealth_ = gm->currentHealth;
}

// The pointer refers into the objectives list and holds only until the next read. Squared
// distances are enough to compare, and on a tie the objective found first wins.
const engine::Vec3* HudState::goal() const {
  if (!hasPlayer_) return nullptr;
  const engine::Vec3* best = nullptr;
  float bestDistance = 0;
  for (const engine::Vec3& o : objectives_) {
    const float d = (o - playerPosition_).lengthSquared();
    if (!best || d < bestDistance) {
      best = &o;
      bestDistance = d;
    }
  }
  return best;
}

}  // namespace app
