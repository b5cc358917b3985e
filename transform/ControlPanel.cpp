/*
 * Polls the flight keys on each physics tick and hands the held ones to the subscribers.
 * `onCreate` fills `keyCodes` from the key fields, `heldKeys` tests each entry through `nameOf`
 * and `held`, and `raiseKeyPressed` delivers the list to behaviours first and to actions after
 * them. The position of a key in `keyCodes` is its meaning, whichever key is bound there.
 */
#include "transform/ControlPanel.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

void ControlPanel::onCreate() {
  // The order must match `PressedKeyCode`, because `heldKeys` casts the index straight to it. The
  // table is a copy: changing `SpeedUp` later has no effect on polling until entry 0 changes too.
  keyCodes = {SpeedUp, SpeedDown, Forward, Back, Left, Right, TurnLeft, TurnRight};
}

bool ControlPanel::held(engine::Key key, const std::string& name) const {
  const engine::Input& input = runtime().input();
  return input.getKey(key) || input.touchHeld(name);
}

const std::string& ControlPanel::nameOf(std::size_t index, engine::Key key) const {
  // Key names are kept beside the codes they were made from; a changed code renames its entry.
  auto& names = *names_;
  if (names.size() <= index) names.resize(index + 1);
  if (names[index].key != key || names[index].name.empty())
    names[index] = {key, engine::keyName(key)};
  return names[index].name;
}

const std::vector<PressedKeyCode>& ControlPanel::heldKeys() const {
  std::vector<PressedKeyCode>& keys = *held_;
  keys.clear();
  // `keyCodes` is a registered field and can have any length. Taking the smaller count keeps the
  // index inside the table and clear of the name slot used by the music key.
  const std::size_t count = std::min(keyCodes.size(), static_cast<std::size_t>(kFlightKeyCount));
  for (std::size_t i = 0; i < count; ++i)
    if (held(keyCodes[i], nameOf(i, keyCodes[i]))) keys.push_back(static_cast<PressedKeyCode>(i));
  return keys;
}

void ControlPanel::onPhysicsTick() {
  if (subscriberCount() > 0) raiseKeyPressed(heldKeys());
  // The flight keys use name slots 0 to `kFlightKeyCount` - 1, so the music key takes the next
  // one.
  if (!held(MusicOffOn, nameOf(kFlightKeyCount, MusicOffOn))) return;
  engine::AudioSource* music = MusicSound.get();
  if (!music) {
    steps_.logNotSet(*this, &ControlPanel::MusicSound, "the music key does nothing");
    return;
  }
  // Volume 1 marks the music as already on, so a key held over several ticks starts it once
  // instead of calling `play` on each tick.
  if (music->volume() != 1.0f) {
    music->setVolume(1);
    music->play();
  }
}

void ControlPanel::subscribe(engine::Behaviour& owner, KeyHandler handler) {
  // Removing the earlier entry first also moves an owner that subscribes again to the end of the
  // calling order.
  unsubscribe(owner);
  subscribers_->push_back({engine::Handle<engine::Behaviour>(&owner), std::move(handler)});
}

void ControlPanel::unsubscribe(const engine::Behaviour& owner) {
  std::erase_if(*subscribers_, [&](const Subscriber& s) { return s.owner.get() == &owner; });
}

void ControlPanel::subscribeAction(engine::Action action) {
  if (action) actions_->push_back(std::move(action));
}

int ControlPanel::subscriberCount() const {
  int live = 0;
  for (const Subscriber& s : *subscribers_)
    if (s.owner.get()) ++live;
  return live + static_cast<int>(actions_->size());
}

void ControlPanel::raiseKeyPressed(const std::vector<PressedKeyCode>& keys) {
  std::erase_if(*subscribers_, [](const Subscriber& s) { return !s.owner.get(); });
  // A handler may subscribe or unsubscribe: walk a copy (the kept one; a raise from inside a
  // handler takes one of its own).
  std::vector<Subscriber> nested;
  std::vector<Subscriber>& now = raising_->empty() ? *raising_ : nested;
  now.assign(subscribers_->begin(), subscribers_->end());
  for (const Subscriber& s : now) {
    // Looked up again for each entry, since an earlier handler in this walk may have destroyed or
    // disabled this owner.
    engine::Behaviour* owner = s.owner.get();
    if (owner && owner->isActiveAndEnabled()) s.handler(keys);
  }
  // An empty buffer is the sign that no raise is walking it; left filled, it would push every
  // later raise onto a fresh `nested` vector.
  now.clear();
  const std::vector<engine::Action> actions = *actions_;
  for (const engine::Action& a : actions) a();
}

void ControlPanel::registerType(engine::TypeBuilder<ControlPanel>& t) {
  t.field("MusicSound", &ControlPanel::MusicSound);
  t.field("SpeedUp", &ControlPanel::SpeedUp);
  t.field("SpeedDown", &ControlPanel::SpeedDown);
  t.field("Forward", &ControlPanel::Forward);
  t.field("Back", &ControlPanel::Back);
  t.field("Left", &ControlPanel::Left);
  t.field("Right", &ControlPanel::Right);
  t.field("TurnLeft", &ControlPanel::TurnLeft);
  t.field("TurnRight", &ControlPanel::TurnRight);
  t.field("MusicOffOn", &ControlPanel::MusicOffOn);
  t.field("keyCodes", &ControlPanel::keyCodes);
  t.readOnly("subscriberCount", &ControlPanel::subscriberCount);
  t.event(
      "KeyPressed", +[](ControlPanel& p, engine::Action a) { p.subscribeAction(std::move(a)); });
}

}  // namespace game
