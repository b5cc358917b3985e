#pragma once
// The one way a player's press of an on-screen button reaches the game: the scenario driver's
// `click`, the window's keyboard shortcuts and the built-in demo all go through `clickAsPlayer`,
// so a button that a player could not press (inactive, disabled, not interactable, or under a
// panel or another control that a press at its centre would land on) is refused the same way
// everywhere. `findWiredButton` finds a button by the operation the scene wired to it, for
// controls that no behaviour field names (the pause button, the mode buttons), and `fieldObject`
// the button object a behaviour's field names.

#include <optional>
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiElements.h"

namespace engine {

/// Presses, releases and clicks the button on `object` (`button` when given, else the object's
/// first `Button`), as a player's tap does. Returns why it could not be pressed, or nothing when
/// it clicked.
std::optional<std::string> clickAsPlayer(GameObject& object, Button* button = nullptr);

/// Why a player could not press `button` now (see `clickAsPlayer`), or nothing when they could;
/// `ui` must be collected for the current state.
std::optional<std::string> whyNotPressable(const Button& button, const UiElements& ui);

/// The scene object that field `field` of the behaviour of class `owner` names (its published
/// instance, else the first live one, as a script's `owner.field` reads it); null when the class,
/// the behaviour or the reference is missing.
GameObject* fieldObject(Runtime& runtime, std::string_view owner, std::string_view field);

/// True when `button` is active in the hierarchy, enabled and interactable (it may still be under
/// a panel: see `whyNotPressable`).
bool pressable(const Button& button);

/// The first button of the active scene, in hierarchy order, that a player could press now and
/// whose scene-wired click or press calls include `operation` (with `intArgument` when given);
/// or null.
Button* findWiredButton(Runtime& runtime, std::string_view operation,
                        std::optional<int> intArgument = std::nullopt);

}  // namespace engine
