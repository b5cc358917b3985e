#pragma once
// An on-screen button of the touch controls that reports a key as held while it is pressed:
// its button's press call runs `pointerDown`, its release call `pointerUp`, and between the two
// the touch-controls layer holds `key` under its key name ("W", "Space"), as the window's
// keyboard does, so the helicopter's control panel reads it like the key. A button given a
// `touchName` ("Fire1") holds that touch-controls button instead, as the fire buttons do.
//
// Chosen semantics: a button that goes away while pressed (its canvas hidden, its object
// destroyed) lets go of its key, so no flight key stays stuck; a second press while held changes
// nothing.

#include <string>

#include "engine/Behaviour.h"
#include "engine/Input.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace game {

/// Touch-controls button that holds a key while pressed.
class TouchKeyButton : public engine::Behaviour {
 public:
  /// Registers `key`, `held` and the press operations.
  static void registerType(engine::TypeBuilder<TouchKeyButton>& t);
  TouchKeyButton() = default;
  /// Copies the key; the copy is not pressed.
  TouchKeyButton(const TouchKeyButton& other)
      : engine::Behaviour(other), key(other.key), touchName(other.touchName) {}

  /// The key reported while pressed.
  engine::Key key = engine::Key::None;
  /// The touch-controls button held while pressed instead of the key's name, when set.
  std::string touchName;

  /// The button was pressed: hold the key.
  void pointerDown();
  /// The button was released: let go of the key.
  void pointerUp();
  /// Whether this button holds its key now.
  bool held() const { return held_; }

 protected:
  void onDisable() override;
  void onDestroy() override;

 private:
  void set(bool held);
  bool held_ = false;
};

}  // namespace game
