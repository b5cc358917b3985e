/*
 * Plays a one-shot sound when a tagged object enters the trigger, and reports whichever of the
 * source or clip is not set.
 */
#include "combat/SpiderDamage.h"

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace game {

void SpiderDamage::onTriggerEnter(engine::Collider& other) {
  const engine::GameObject& touched = other.gameObject();
  if (!touched.compareTag("nilo")) return;
  engine::log("SpiderDamage: hit " + touched.name());
  engine::AudioSource* source = audioSource.get();
  engine::AudioClip* clip = impact.get();
  // The source is tested first, so with both unset only audioSource is reported for that contact.
  if (!source)
    steps_.logNotSet(*this, &SpiderDamage::audioSource, "the impact is silent");
  else if (!clip)
    steps_.logNotSet(*this, &SpiderDamage::impact, "the impact is silent");
  else
    source->playOneShot(*clip);
}

void SpiderDamage::registerType(engine::TypeBuilder<SpiderDamage>& t) {
  t.field("impact", &SpiderDamage::impact);
  t.field("audioSource", &SpiderDamage::audioSource);
}

}  // namespace game
