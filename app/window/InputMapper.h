#pragma once
// Turns the window's keyboard and mouse into the game's input. The window app hands it every SDL
// input event; tests call the typed entry points directly.
//
//  - Keys: every SDL key with an engine key code sets that key held / released. The binding table
//    (`bindings()`, the one place to extend) adds game controls to some keys: a tap of a virtual
//    button on key down (the attack buttons "H", "U", "L", "K", "O" and the fire button "N"), or
//    a touch-controls button or key held while the key is (the fire buttons "Fire1" on left ctrl
//    and "Fire2" on left alt; the eight flight keys and the music key under their key names,
//    "Space", "C", "W", "S", "A", "D", "Q", "E", "M"). Key repeats are ignored.
//  - Button keys (`buttonKeys()`): a key press presses one on-screen button of the gameplay, the
//    first of its candidates that a player could press now, through `engine::clickAsPlayer` (so a
//    hidden or non-interactable button, or one under a panel that a click at its centre would land
//    on, is never pressed): the transformation buttons, the robot button, the street car's get-in /
//    get-out button, pause / resume, the horn and siren and the on-foot crouch. A candidate is a
//    field of a game behaviour that names the button's object (`SiitingCar.CarTrans`), or else
//    the first button the scene wired to an operation by a click or press call (`BtnPause`). A
//    held key (sprint) presses its button on key down and releases it on key up, then clicks it
//    if a player could still press it, as a finger lifted from the button does.
//  - Mouse: the left button is the primary pointer, its position in canvas units. A left press
//    on the UI element under the pointer that takes it (`engine::UiElements::pointerTargetAt`)
//    presses a button (`pointerPress`) or starts dragging a slider or scroll bar; releasing calls
//    `pointerRelease` and, when the pointer is still over that button, `click`. A press on a
//    panel that takes the pointer does nothing (it shields what is behind it). A left press not
//    over such an element holds "Fire1", a right press "Fire2", until released.
//  - Focus lost: everything is released (a pressed button without a click).

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>

#include <SDL.h>

#include "app/window/CanvasViewport.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiElements.h"

namespace engine {
class Runtime;
}

namespace app {

/// Maps window input events to the runtime's input state and UI buttons.
class InputMapper {
 public:
  /// Extra game controls carried by a key.
  struct KeyBinding {
    /// The key.
    engine::Key key;
    /// Virtual button tapped on key down, or null.
    const char* virtualButton;
    /// Touch-controls button or key held while the key is, or null.
    const char* touch;
  };
  /// A key that presses an on-screen button.
  struct ButtonKey {
    /// The key.
    engine::Key key;
    /// Its name in the help line.
    const char* keyName;
    /// What it does, for the help line.
    const char* action;
    /// The class whose published (or first live) behaviour names the buttons, or null.
    const char* owner;
    /// Fields of `owner` naming button objects, tried in order (null ends the list).
    std::array<const char*, 2> fields;
    /// Then: operations a scene-wired button calls, tried in order (null ends the list).
    std::array<const char*, 2> wired;
    /// Held: the button stays pressed while the key is down.
    bool held = false;
  };
  /// Mouse buttons, as SDL numbers them.
  enum class MouseButton {
    Left = SDL_BUTTON_LEFT,
    Middle = SDL_BUTTON_MIDDLE,
    Right = SDL_BUTTON_RIGHT
  };

  /// The binding table.
  static std::span<const KeyBinding> bindings();
  /// The keys that press on-screen buttons.
  static std::span<const ButtonKey> buttonKeys();
  /// The controls in one short line, for the window's help text.
  static std::string helpLine();
  /// The engine key of an SDL key, if it has one.
  static std::optional<engine::Key> engineKey(SDL_Keycode key);

  /// A mapper writing into `runtime`'s input.
  explicit InputMapper(engine::Runtime& runtime) : runtime_(runtime) {}

  /// Handles one SDL event; `ui` is collected on demand for mouse buttons. Returns whether it was
  /// an input event.
  bool handle(const SDL_Event& event, const CanvasViewport& viewport, engine::UiElements& ui);

  /// A key went down (`down`) or up.
  void key(SDL_Keycode key, bool down);
  /// The mouse moved to `canvas` (canvas units).
  void pointerMoved(engine::Vec2 canvas);
  /// A mouse button changed at `canvas`; `ui` must be collected for the current state.
  void pointerButton(MouseButton button, bool down, engine::Vec2 canvas,
                     const engine::UiElements& ui);
  /// Releases every key, button and drag (focus lost).
  void releaseAll();

  /// The last pointer position, canvas units.
  engine::Vec2 pointer() const { return pointer_; }

 private:
  void hold(const std::string& touch, bool down);
  /// Presses the first button of `binding` that a player could press now; true when one was.
  bool pressButton(const ButtonKey& binding);
  /// The first button of `binding` that a player could press now, or null.
  engine::Button* buttonFor(const ButtonKey& binding);
  /// Lets go of the button that held key `key` keeps pressed, clicking it when `click` is set and
  /// a player could still press it.
  void releaseHeld(engine::Key key, bool click);
  void drag(engine::Vec2 canvas);

  engine::Runtime& runtime_;
  engine::Vec2 pointer_;
  /// Keys this mapper holds down, so a repeated or unmatched event never counts twice.
  std::array<bool, engine::Input::kKeyCount> keyHeld_{};
  /// How many sources (keys, mouse buttons) hold each touch name.
  std::map<std::string, int, std::less<>> touchHolds_;
  bool leftFire_ = false, rightFire_ = false;
  engine::Handle<engine::Button> pressed_;
  /// Buttons held down by held keys.
  std::map<engine::Key, engine::Handle<engine::Button>> heldButtons_;
  engine::Handle<engine::Slider> slider_;
  engine::Handle<engine::Scrollbar> scrollbar_;
  engine::Vec2 dragPosition_, dragSize_;
  float grab_ = 0;
};

}  // namespace app
