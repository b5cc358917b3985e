#pragma once
// The flight keys of a helicopter: each physics tick it asks the touch-controls layer (which the
// window's keyboard and on-screen flight buttons feed; a keyboard key held counts too) which of
// the eight flight keys are held and raises `KeyPressed` with them, in `PressedKeyCode` order,
// also when none is held. The music key turns the helicopter's music on.
//
// Chosen semantics: a subscriber is a behaviour. `KeyPressed` reaches it only while it is
// enabled and its object active in the hierarchy, so a hidden helicopter sharing the panel gains
// nothing from keys meant for the flown one; a destroyed subscriber is dropped at the next raise.
// Actions subscribed from scripts (no owner) hear every raise.

#include <functional>
#include <string>
#include <vector>

#include "core/SceneSteps.h"
#include "engine/Behaviour.h"
#include "engine/Input.h"
#include "engine/NotCopied.h"
#include "engine/Object.h"
#include "engine/audio/AudioSource.h"
#include "engine/reflect/Value.h"
#include "transform/PressedKeyCode.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

/// Flight key source of a helicopter.
class ControlPanel : public engine::Behaviour {
 public:
  /// What a subscriber of `KeyPressed` is handed: the held keys.
  using KeyHandler = std::function<void(const std::vector<PressedKeyCode>&)>;

  /// Registers the fields, `KeyPressed` and the operations.
  static void registerType(engine::TypeBuilder<ControlPanel>& t);
  ControlPanel() = default;
  /// Copies the keys and the music; subscribers are not copied.
  ControlPanel(const ControlPanel& other) = default;

  /// Music of the helicopter.
  engine::Handle<engine::AudioSource> MusicSound;
  /// Raise engine force.
  engine::Key SpeedUp = engine::Key::Space;
  /// Lower engine force.
  engine::Key SpeedDown = engine::Key::C;
  /// Stick forward.
  engine::Key Forward = engine::Key::W;
  /// Stick back.
  engine::Key Back = engine::Key::S;
  /// Stick left.
  engine::Key Left = engine::Key::A;
  /// Stick right.
  engine::Key Right = engine::Key::D;
  /// Yaw left.
  engine::Key TurnLeft = engine::Key::Q;
  /// Yaw right.
  engine::Key TurnRight = engine::Key::E;
  /// Music key.
  engine::Key MusicOffOn = engine::Key::M;
  /// The eight flight keys in `PressedKeyCode` order, built when the panel is created.
  std::vector<engine::Key> keyCodes;

  /// Adds `handler`, owned by `owner`, to `KeyPressed` (a second subscription of the same owner
  /// replaces the first).
  void subscribe(engine::Behaviour& owner, KeyHandler handler);
  /// Removes `owner`'s subscription, if any.
  void unsubscribe(const engine::Behaviour& owner);
  /// Adds a script action to `KeyPressed`.
  void subscribeAction(engine::Action action);
  /// Subscriptions still held (owners not yet found destroyed, and actions).
  int subscriberCount() const;
  /// Raises `KeyPressed` with `keys` for the live subscribers.
  void raiseKeyPressed(const std::vector<PressedKeyCode>& keys);
  /// The flight keys held now, in `PressedKeyCode` order (valid until the next call).
  const std::vector<PressedKeyCode>& heldKeys() const;

 protected:
  void onCreate() override;
  void onPhysicsTick() override;

 private:
  struct Subscriber {
    engine::Handle<engine::Behaviour> owner;
    KeyHandler handler;
  };
  struct KeyName {
    engine::Key key = engine::Key::None;
    std::string name;
  };
  /// Whether `key` (touch-controls name `name`) is held.
  bool held(engine::Key key, const std::string& name) const;
  /// The touch-controls name of `key`, entry `index` of the kept names (the flight keys, then the
  /// music key).
  const std::string& nameOf(std::size_t index, engine::Key key) const;

  engine::NotCopied<std::vector<Subscriber>> subscribers_;
  engine::NotCopied<std::vector<engine::Action>> actions_;
  mutable engine::NotCopied<std::vector<KeyName>> names_;
  /// The last `heldKeys` answer and the subscribers a raise walks, kept between ticks so a tick
  /// allocates nothing once warm.
  mutable engine::NotCopied<std::vector<PressedKeyCode>> held_;
  engine::NotCopied<std::vector<Subscriber>> raising_;
  SceneSteps steps_{"ControlPanel"};
};

}  // namespace game
