#include "play/EnemyDestroyer.h"

#include "combat/vDestructibleCollider.h"
#include "engine/Log.h"
#include "engine/physics/Collider.h"
#include "play/DamageManager.h"

namespace game {

void EnemyDestroyer::onFirstFrame() {
  // A source set by content is kept when the object carries none.
  if (auto* source = gameObject().getComponent<engine::AudioSource>()) audioSource = source;
}

void EnemyDestroyer::onCollisionEnter(const engine::Collision& contact) {
  if (!contact.collider || contact.collider->tag() != "Enemy") return;
  const engine::GameObject& touched = contact.collider->gameObject();
  // A destructible prop's collider is tagged "Enemy" for the shooter's aim; it is not an enemy.
  if (vDestructibleCollider::isProp(touched)) return;
  if (DamageManager* enemy = DamageManager::touchedEnemy(touched))
    enemy->Dead();
  else
    engine::log("EnemyDestroyer: an enemy was hit but no enemy has started; nothing dies");
  engine::AudioSource* source = audioSource.get();
  engine::AudioClip* clip = impact.get();
  if (source && clip)
    source->playOneShot(*clip);
  else
    engine::log("EnemyDestroyer on '" + gameObject().path() +
                "': no 'impact' clip or audio source; no sound");
}

void EnemyDestroyer::registerType(engine::TypeBuilder<EnemyDestroyer>& t) {
  t.field("impact", &EnemyDestroyer::impact);
  t.field("audioSource", &EnemyDestroyer::audioSource);
}

}  // namespace game
