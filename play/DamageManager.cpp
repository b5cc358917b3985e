/*
 * Carries an enemy from its hits to its death. ApplyDamage wears HP down and, once it is used up,
 * hands over to Dead, which contact handlers also reach through touchedEnemy. Dead then drives the
 * rest of the game in turn: the score, the spawner and, in story mode, the mission, whose last
 * count completes the level. Spawner, mission and game manager are looked up at each use, so none
 * of them has to exist when the enemy is created.
 */
#include "play/DamageManager.h"

#include <string>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "frontend/GunSelection.h"
#include "play/EnemiesSpawner.h"
#include "play/GameManager.h"
#include "play/MissionAI.h"
#include "play/ScoreManager.h"

namespace game {

void DamageManager::onCreate() {
  objPool = gameObject().getComponent<platform::ObjectPool>();
}

void DamageManager::onFirstFrame() {
  _instance = this;
}

// HP is tested before the subtraction, so the hit that empties it does not kill: with HP 100 and
// hits of 60, HP goes to 40, then -20, and the third hit runs Dead without touching HP or
// LatestHit.
void DamageManager::ApplyDamage(const platform::DamagePack& pack) {
  if (HP > 0) {
    HP -= pack.Damage;
    LatestHit = pack.Owner;
    playHit();
    return;
  }
  Dead();
}

DamageManager* DamageManager::touchedEnemy(const engine::GameObject& touched) {
  if (auto* own = touched.getComponentInParent<DamageManager>()) return own;
  return _instance.get();
}

void DamageManager::playHit() {
  engine::AudioSource::playEffect(hitSound.get(), audioSource, gameObject(), "DamageManager");
}

void DamageManager::Dead() {
  // Comes first because the effect takes its position and rotation from the enemy, which the next
  // step hands to its pool or destroys.
  playEffect();

  engine::GameObject& enemy = gameObject();
  if (platform::ObjectPool* pool = objPool.get())
    pool->despawn(enemy);
  else
    runtime().destroy(&enemy);

  runtime().sendMessage(enemy, "OnDead");

  ScoreManager::Score += Scorevalue;

  if (EnemiesSpawner* spawner = EnemiesSpawner::instance.get())
    spawner->Spawn();
  else
    engine::log("DamageManager: no enemy spawner in the scene; no replacement is spawned");

  if (GunSelection::getGunIndex() == static_cast<int>(PlayMode::Story)) countMissionDown();
}

void DamageManager::playEffect() {
  engine::GameObject* effect = Effect.get();
  if (!effect) return;
  const engine::Transform& at = gameObject().transform();
  platform::ObjectPool* pool = platform::ObjectPool::main.get();
  engine::GameObject* played = nullptr;
  if (pool && platform::ObjectPool::isPoolable(*effect))
    played = pool->spawn(*effect, at.position(), at.rotation());
  else
    played = runtime().instantiate(*effect, at.position(), at.rotation());
  // Effect templates are kept inactive; the played copy must run.
  if (played) played->setActive(true);
}

void DamageManager::countMissionDown() {
  MissionAI* mission = MissionAI::instance.get();
  if (!mission) {
    engine::log("DamageManager: story mode but no mission is published; nothing is counted");
    return;
  }
  // A counter already at 0 stops here, so later kills cannot complete the level again: 2 goes to
  // 1, then to 0 with LevelComplete, and the next kill changes nothing.
  if (mission->counter < 1) return;
  --mission->counter;
  mission->showCounter();
  if (mission->counter != 0) return;
  if (GameManager* manager = GameManager::instance.get())
    manager->LevelComplete();
  else
    engine::log("DamageManager: the mission is done but there is no game manager");
}

void DamageManager::GameComplete() {
  start(completeAfterDelay());
}

engine::Sequence DamageManager::completeAfterDelay() {
  co_await engine::wait(1);
  // Looked up after the wait, so the call goes to the manager published by then.
  if (GameManager* manager = GameManager::instance.get())
    manager->LevelComplete();
  else
    engine::log("DamageManager: no game manager; the level is not completed");
}

void DamageManager::registerType(engine::TypeBuilder<DamageManager>& t) {
  t.staticField("_instance", &DamageManager::_instance);
  t.published(&DamageManager::_instance);
  t.field("HP", &DamageManager::HP);
  t.field("Scorevalue", &DamageManager::Scorevalue);
  t.field("Effect", &DamageManager::Effect);
  t.field("LatestHit", &DamageManager::LatestHit);
  t.field("objPool", &DamageManager::objPool);
  t.field("hitSound", &DamageManager::hitSound);
  t.field("audioSource", &DamageManager::audioSource);
  t.operation("ApplyDamage", &DamageManager::ApplyDamage);
  t.operation("Dead", &DamageManager::Dead);
  t.operation("GameComplete", &DamageManager::GameComplete);
}

}  // namespace game
