/*
 * Handles a pickup from contact to disappearance: the cash and the sound come at once, the hiding
 * through a sequence one frame later.
 */
#include "play/vCashPickup.h"

#include "core/GameConfiguration.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "play/ScoreManager.h"

namespace game {

void vCashPickup::onTriggerEnter(engine::Collider& other) {
  if (other.tag() != tagFilter) return;
  engine::log(GameConfiguration::gameCashKey);
  // Score is static, so no ScoreManager object has to be found; a default pickup turns 100 into
  // 125.
  ScoreManager::Score += Cashvalue;
  playChime();
  start(hideNextFrame());
}

void vCashPickup::playChime() {
  engine::AudioSource::playEffect(pickupSound.get(), audioSource, gameObject(), "vCashPickup");
}

engine::Sequence vCashPickup::hideNextFrame() {
  co_await engine::nextFrame();
  gameObject().setActive(false);
}

void vCashPickup::registerType(engine::TypeBuilder<vCashPickup>& t) {
  t.field("Cashvalue", &vCashPickup::Cashvalue);
  t.field("tagFilter", &vCashPickup::tagFilter);
  t.field("pickupSound", &vCashPickup::pickupSound);
  t.field("audioSource", &vCashPickup::audioSource);
}

}  // namespace game
