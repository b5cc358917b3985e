/*
 * Turns press and release calls into one held state, reported to the input layer only when it
 * changes. Disabling and destroying release too.
 */
#include "transform/TouchKeyButton.h"

#include "engine/Runtime.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

void TouchKeyButton::set(bool held) {
  // A repeated state stops here, so a disable followed by a destroy releases once.
  if (held == held_ || (key == engine::Key::None && touchName.empty())) return;
  held_ = held;
  // The name is worked out anew on each call, so `key` and `touchName` must not change during a
  // press.
  runtime().input().setTouch(touchName.empty() ? engine::keyName(key) : touchName, held);
}

void TouchKeyButton::pointerDown() {
  set(true);
}

void TouchKeyButton::pointerUp() {
  set(false);
}

void TouchKeyButton::onDisable() {
  set(false);
}

void TouchKeyButton::onDestroy() {
  set(false);
}

void TouchKeyButton::registerType(engine::TypeBuilder<TouchKeyButton>& t) {
  t.field("key", &TouchKeyButton::key);
  t.field("touchName", &TouchKeyButton::touchName);
  t.readOnly("held", &TouchKeyButton::held);
  t.operation("pointerDown", &TouchKeyButton::pointerDown);
  t.operation("pointerUp", &TouchKeyButton::pointerUp);
}

}  // namespace game
