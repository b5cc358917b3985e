/*
 * Turns SDL key and mouse events into changes of the runtime's input state and into presses on UI
 * elements. handle() sorts an event into key(), pointerMoved() or pointerButton(), which consult
 * the constant tables or the UI element under the pointer. Keys and mouse buttons share the counts
 * in touchHolds_, so two sources can hold one touch control together. What a press started is
 * remembered in members such as pressed_, heldButtons_ and slider_, and the matching release reads
 * it back, so both must reach the same mapper. releaseAll() ends whatever is still held, without
 * clicking.
 */
#include "app/window/InputMapper.h"

#include <algorithm>

#include "engine/Runtime.h"
#include "engine/ui/PlayerClick.h"

namespace app {

namespace {

using engine::Key;

// Each row is key, virtual button to tap, touch name to hold. key() walks the whole table without
// stopping at a match, so a key may have several rows.
constexpr InputMapper::KeyBinding kBindings[] = {
    // Attack and fire virtual buttons: a tap per key press.
    {Key::H, "H", nullptr},
    {Key::U, "U", nullptr},
    {Key::L, "L", nullptr},
    {Key::K, "K", nullptr},
    {Key::O, "O", nullptr},
    {Key::N, "N", nullptr},
    // Touch-controls fire buttons.
    {Key::LeftControl, nullptr, "Fire1"},
    {Key::LeftAlt, nullptr, "Fire2"},
    // Touch-controls flight keys and the music key, held under their key names.
    {Key::Space, nullptr, "Space"},
    {Key::C, nullptr, "C"},
    {Key::W, nullptr, "W"},
    {Key::S, nullptr, "S"},
    {Key::A, nullptr, "A"},
    {Key::D, nullptr, "D"},
    {Key::Q, nullptr, "Q"},
    {Key::E, nullptr, "E"},
    {Key::M, nullptr, "M"},
};

// The gameplay's on-screen buttons. The helicopter is on G because H taps the "H" attack.
// Letters already taken above: H U L K O N, Space C W S A D Q E M.
constexpr InputMapper::ButtonKey kButtonKeys[] = {
    {Key::C, "C", "car", "SiitingCar", {"CarTrans"}, {"RobotCar"}},
    {Key::B, "B", "bus", "SiitingCar", {"bustrans"}, {"RobotBus"}},
    {Key::G, "G", "helicopter", "SiitingCar", {"helitrans"}, {"RobotHeli"}},
    {Key::X, "X", "spider", "SiitingCar", {"SpiderTrans"}, {"RobotSpider"}},
    {Key::R, "R", "robot", "SiitingCar", {"robotbutton"}, {"Robots"}},
    {Key::F,
     "F",
     "get in/out",
     "DriveVehicle",
     {"button", "Caroutbutton"},
     {"CarSitting", "CarOut"}},
    {Key::Escape, "Esc", "pause", nullptr, {}, {"BtnPause", "BtnResume"}},
    {Key::T, "T", "horn", nullptr, {}, {"HornPlay"}},
    {Key::Y, "Y", "siren", nullptr, {}, {"SirenPlay"}},
    {Key::LeftShift, "Shift", "sprint (hold)", "SiitingCar", {"sprint"}, {"StartSprint"}, true},
    {Key::V, "V", "crouch", "SiitingCar", {"crouch"}, {"ToggleCrouch"}},
};

struct NamedKey {
  SDL_Keycode sdl;
  Key key;
};

// Keys outside the character range and F1 to F12. Keypad Enter yields the Return code, so keyHeld_
// treats the two as one key.
constexpr NamedKey kNamedKeys[] = {
    {SDLK_UP, Key::UpArrow},        {SDLK_DOWN, Key::DownArrow},     {SDLK_LEFT, Key::LeftArrow},
    {SDLK_RIGHT, Key::RightArrow},  {SDLK_LSHIFT, Key::LeftShift},   {SDLK_RSHIFT, Key::RightShift},
    {SDLK_LCTRL, Key::LeftControl}, {SDLK_RCTRL, Key::RightControl}, {SDLK_LALT, Key::LeftAlt},
    {SDLK_RALT, Key::RightAlt},     {SDLK_INSERT, Key::Insert},      {SDLK_HOME, Key::Home},
    {SDLK_END, Key::End},           {SDLK_PAGEUP, Key::PageUp},      {SDLK_PAGEDOWN, Key::PageDown},
    {SDLK_KP_ENTER, Key::Return},
};

}  // namespace

std::span<const InputMapper::KeyBinding> InputMapper::bindings() {
  return kBindings;
}

std::span<const InputMapper::ButtonKey> InputMapper::buttonKeys() {
  return kButtonKeys;
}

std::string InputMapper::helpLine() {
  std::string line = "WASD/arrows move, drive or fly   Space/C engine   Q/E turn";
  for (const ButtonKey& b : kButtonKeys) line += std::string("   ") + b.keyName + " " + b.action;
  // The attack buttons name their keys in their captions; the fire buttons do not.
  line += "   Ctrl fire   Alt gun";
  line += "   mouse: buttons, fire";
  return line;
}

std::optional<Key> InputMapper::engineKey(SDL_Keycode key) {
  // SDL gives printable keys (and backspace, tab, return, escape, delete) their character code,
  // letters in lower case, which is also the engine's code.
  if ((key >= 32 && key <= 126) || key == SDLK_BACKSPACE || key == SDLK_TAB || key == SDLK_RETURN ||
      key == SDLK_ESCAPE || key == SDLK_DELETE)
    return static_cast<Key>(key);
  // Both enumerations number the function keys consecutively, so the offset carries over: F3 is
  // SDLK_F1 + 2 and becomes Key::F1 + 2.
  if (key >= SDLK_F1 && key <= SDLK_F12)
    return static_cast<Key>(static_cast<int>(Key::F1) + (key - SDLK_F1));
  for (const NamedKey& k : kNamedKeys)
    if (k.sdl == key) return k.key;
  return std::nullopt;
}

bool InputMapper::handle(const SDL_Event& event, const CanvasViewport& viewport,
                         engine::UiElements& ui) {
  auto canvasAt = [&](int x, int y) {
    return viewport.toCanvas({static_cast<float>(x), static_cast<float>(y)});
  };
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (!event.key.repeat) key(event.key.keysym.sym, event.type == SDL_KEYDOWN);
      return true;
    case SDL_MOUSEMOTION:
      pointerMoved(canvasAt(event.motion.x, event.motion.y));
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Collected just before use, since pointerButton() hit-tests against this list; motion
      // events skip the cost because dragging needs only the stored rectangle.
      ui.collect(runtime_);
      pointerButton(static_cast<MouseButton>(event.button.button),
                    event.type == SDL_MOUSEBUTTONDOWN, canvasAt(event.button.x, event.button.y),
                    ui);
      return true;
    default:
      return false;
  }
}

void InputMapper::key(SDL_Keycode sdlKey, bool down) {
  std::optional<Key> k = engineKey(sdlKey);
  if (!k) return;
  auto index = static_cast<std::size_t>(*k);
  // Lets only real changes through. A release whose press was never seen, or was already undone by
  // releaseAll(), stops here, which keeps the counts in hold() paired. The bounds test must come
  // first, as it guards the array access.
  if (index >= keyHeld_.size() || keyHeld_[index] == down) return;
  keyHeld_[index] = down;
  engine::Input& input = runtime_.input();
  input.setKey(*k, down);
  for (const KeyBinding& b : kBindings) {
    if (b.key != *k) continue;
    if (b.virtualButton && down) input.tapVirtual(b.virtualButton);
    if (b.touch) hold(b.touch, down);
  }
  // Touch names were released in the loop above; what remains is the on-screen button this key may
  // be holding down.
  if (!down) {
    releaseHeld(*k, true);
    return;
  }
  for (const ButtonKey& b : kButtonKeys)
    if (b.key == *k && pressButton(b)) return;
}

bool InputMapper::pressButton(const ButtonKey& binding) {
  engine::Button* button = buttonFor(binding);
  if (!button) return false;
  // A click that goes through yields a false value from clickAsPlayer, hence the negation: true
  // here means the button was clicked.
  if (!binding.held) return !engine::clickAsPlayer(button->gameObject(), button);
  if (!button->pointerPress()) return false;
  // Recorded only after the press was accepted, so a refused press leaves nothing for
  // releaseHeld() to find.
  heldButtons_[binding.key] = button;
  return true;
}

// Owner fields are tried before wired operations. For F that means DriveVehicle's "button", then
// "Caroutbutton", then a button wired to CarSitting, then CarOut. The UI is collected afresh so
// that pressability is judged on the present state.
engine::Button* InputMapper::buttonFor(const ButtonKey& binding) {
  engine::UiElements ui;
  ui.collect(runtime_);
  if (binding.owner) {
    for (const char* field : binding.fields) {
      // A row that lists one name leaves the second array element null, which ends the search.
      if (!field) break;
      engine::GameObject* o = engine::fieldObject(runtime_, binding.owner, field);
      engine::Button* b = o ? o->getComponent<engine::Button>() : nullptr;
      if (b && !engine::whyNotPressable(*b, ui)) return b;
    }
  }
  for (const char* operation : binding.wired) {
    if (!operation) break;
    if (engine::Button* b = engine::findWiredButton(runtime_, operation)) return b;
  }
  return nullptr;
}

void InputMapper::releaseHeld(engine::Key key, bool click) {
  auto it = heldButtons_.find(key);
  if (it == heldButtons_.end()) return;
  engine::Button* b = it->second.get();
  // Erased before the button is touched, so the entry goes even when its handle has become null.
  // The loop in releaseAll() relies on this to finish.
  heldButtons_.erase(it);
  if (!b) return;
  b->pointerRelease();
  if (!click) return;
  engine::UiElements ui;
  // Collected after the release, because the button may have been hidden or covered while the key
  // was down.
  ui.collect(runtime_);
  if (!engine::whyNotPressable(*b, ui)) b->click();
}

void InputMapper::hold(const std::string& touch, bool down) {
  int& count = touchHolds_[touch];
  // Left ctrl and the left mouse button both hold "Fire1": with both down the count is 2, letting
  // go of one leaves 1 and the control stays on, and the second brings it to 0. The floor at 0
  // keeps a stray release from cancelling the next press.
  count = std::max(0, count + (down ? 1 : -1));
  runtime_.input().setTouch(touch, count > 0);
}

void InputMapper::pointerMoved(engine::Vec2 canvas) {
  pointer_ = canvas;
  runtime_.input().setPointerPosition(canvas);
  drag(canvas);
}

void InputMapper::pointerButton(MouseButton button, bool down, engine::Vec2 canvas,
                                const engine::UiElements& ui) {
  // Moving first gives an active drag its final position before a release below ends it.
  pointerMoved(canvas);
  engine::Input& input = runtime_.input();
  const engine::UiElement* target = ui.pointerTargetAt(canvas);
  if (button == MouseButton::Right) {
    // Only the press depends on what is under the pointer. The release tests rightFire_ alone, so
    // firing stops even if the pointer has since moved onto a button.
    if (down && !target && !rightFire_) {
      rightFire_ = true;
      hold("Fire2", true);
    } else if (!down && rightFire_) {
      rightFire_ = false;
      hold("Fire2", false);
    }
    return;
  }
  if (button != MouseButton::Left) return;

  if (down) {
    input.setPointer(true);
    if (!target) {
      if (!leftFire_) {
        leftFire_ = true;
        hold("Fire1", true);
      }
      return;
    }
    // The rectangle is kept from the moment of the press, and drag() measures against it until
    // release.
    dragPosition_ = target->position;
    dragSize_ = target->size;
    if (target->button) {
      if (target->button->pointerPress()) pressed_ = target->button;
    } else if (target->slider) {
      slider_ = target->slider;
      drag(canvas);
    } else if (target->scrollbar) {
      scrollbar_ = target->scrollbar;
      bool vertical = dragSize_.y > dragSize_.x;
      float length = vertical ? dragSize_.y : dragSize_.x;
      float handle = length * scrollbar_->size();
      float start = dragPosition_.x, at = canvas.x;
      if (vertical) start = dragPosition_.y, at = canvas.y;
      // With length 200, size 0.25 and value 0.5 the handle is 50 long and starts 75 along the
      // bar. A press at 85 gives a grab of 10 and leaves the value at 0.5; a press at 10 gives a
      // grab of 25.
      float handleStart = start + (length - handle) * scrollbar_->value();
      // Grabbing the handle keeps it under the pointer; a press beside it centres it there.
      grab_ = (at >= handleStart && at < handleStart + handle) ? at - handleStart : handle / 2;
      drag(canvas);
    }
    return;
  }

  input.setPointer(false);
  if (leftFire_) {
    leftFire_ = false;
    hold("Fire1", false);
  }
  slider_.reset();
  scrollbar_.reset();
  if (engine::Button* b = pressed_.get()) {
    // Cleared before the callbacks, while b keeps the pointer for the release and the click.
    pressed_.reset();
    b->pointerRelease();
    if (target && target->button == b) b->click();
  }
}

void InputMapper::drag(engine::Vec2 canvas) {
  if (engine::Slider* s = slider_.get()) {
    // On a slider 200 wide with range 10 to 20, a pointer 50 from the left gives t = 0.25 and the
    // value 12.5. A zero width gives the minimum instead of a division by zero.
    float t = dragSize_.x > 0 ? engine::clamp01((canvas.x - dragPosition_.x) / dragSize_.x) : 0;
    s->setValue(s->minValue() + (s->maxValue() - s->minValue()) * t);
  }
  if (engine::Scrollbar* s = scrollbar_.get()) {
    bool vertical = dragSize_.y > dragSize_.x;
    float length = vertical ? dragSize_.y : dragSize_.x;
    // The handle's start can move only over the length it does not fill. When the handle fills the
    // bar, travel is 0 and the value becomes 0.
    float travel = length * (1 - s->size());
    float at = (vertical ? canvas.y - dragPosition_.y : canvas.x - dragPosition_.x) - grab_;
    s->setValue(travel > 0 ? engine::clamp01(at / travel) : 0);
  }
}

void InputMapper::releaseAll() {
  while (!heldButtons_.empty()) releaseHeld(heldButtons_.begin()->first, false);
  runtime_.input().releaseAll();
  // The held flags and the touch counts must be cleared along with the runtime's input; a leftover
  // flag would make key() ignore the next press of that key.
  keyHeld_.fill(false);
  touchHolds_.clear();
  leftFire_ = rightFire_ = false;
  slider_.reset();
  scrollbar_.reset();
  if (engine::Button* b = pressed_.get()) {
    pressed_.reset();
    b->pointerRelease();
  }
}

}  // namespace app
