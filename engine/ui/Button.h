#pragma once
// A clickable UI element. Game behaviours add click, press and release listeners; the window
// front end and the scenario driver call `click()`, `pointerPress()` and `pointerRelease()` when
// the player uses it.
//
// A button takes the pointer only while it is active and enabled and interactable. Listeners run
// in the order they were added; each event calls the listeners present when it started, so a
// listener may add or remove listeners (itself included) or destroy the button's object. A
// release is delivered after a press even if the button became non-interactable meanwhile, so a
// held control never sticks; disabling the button forgets a press without calling anyone.
//
// `clickSound`, when set, is played once on `clickSource` (unset: the nearest audio source on the
// button's object or its parents) each time the button is used: when a press is taken for a hold
// control (a button with press calls or press listeners), else when it clicks.
// Listeners are wiring, not configuration: a clone of the object starts without any. An empty
// function is logged and not added (its id is 0, which names no listener).

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <string>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/NotCopied.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace engine {

template <class T>
class TypeBuilder;

class Text;

/// A call wired to a button in the scene: the named operation on the behaviours of `target`,
/// with the argument `argumentKind` names ("" none, "int", "float", "string", "bool", "object");
/// "SetActive" with a bool argument shows or hides `target` itself.
struct ButtonCall {
  Handle<GameObject> target;
  std::string operation;
  std::string argumentKind;
  int intArgument = 0;
  float floatArgument = 0;
  std::string stringArgument;
  bool boolArgument = false;
  Handle<GameObject> objectArgument;
  /// Registers the record's fields.
  static void registerType(TypeBuilder<ButtonCall>& t);
};

/// A UI button with click, press and release listeners.
class Button : public Behaviour {
 public:
  /// Registers this class's fields and operations with the type registry.
  static void registerType(TypeBuilder<Button>& t);
  /// Identifies a listener for removal; unique across a button's three lists.
  using ListenerId = std::uint64_t;

  /// An interactable button without listeners.
  Button() = default;
  /// Copies the interactable flag, the scene-wired calls and the click sound; listeners are not
  /// copied.
  Button(const Button& other) = default;

  /// The wired operation that sets the target object's own active flag (with a bool argument)
  /// instead of reaching its behaviours.
  static constexpr const char* kSetActive = "SetActive";
  /// Calls wired in the scene; a click runs them, in order, before the listeners.
  std::vector<ButtonCall> onClickCalls;
  /// Calls wired in the scene that a taken press runs, before the press listeners.
  std::vector<ButtonCall> onPressCalls;
  /// Calls wired in the scene that the release of a press runs, before the release listeners.
  std::vector<ButtonCall> onReleaseCalls;
  /// Played once each time the button is used; unset: the button is silent.
  Handle<AudioClip> clickSound;
  /// Where `clickSound` plays; unset: the nearest audio source on this object or its parents.
  Handle<AudioSource> clickSource;
  /// Whether the player can use the button.
  bool interactable() const { return interactable_; }
  /// Sets whether the player can use the button.
  void setInteractable(bool interactable) { interactable_ = interactable; }

  /// Adds a click listener after the existing ones.
  ListenerId addListener(std::function<void()> fn) { return add(use_->clicks, std::move(fn)); }
  /// Removes a click, press or release listener; false when no listener has that id.
  bool removeListener(ListenerId id);
  /// Removes every click listener.
  void removeAllListeners() { use_->clicks.clear(); }
  /// Replaces every click listener with `fn`.
  ListenerId setListener(std::function<void()> fn);
  /// Adds a press listener.
  ListenerId addPressListener(std::function<void()> fn) {
    return add(use_->presses, std::move(fn));
  }
  /// Adds a release listener.
  ListenerId addReleaseListener(std::function<void()> fn) {
    return add(use_->releases, std::move(fn));
  }
  /// How many click listeners there are.
  std::size_t listenerCount() const { return use_->clicks.size(); }

  /// Clicks as the player does: calls the click listeners if the button takes the pointer.
  /// Returns whether it clicked.
  bool click();
  /// The pointer went down on the button; returns whether the press was taken.
  bool pointerPress();
  /// The pointer went up after a press; returns whether a press was released.
  bool pointerRelease();
  /// True between a taken press and its release.
  bool isPressed() const { return use_->pressed; }

  /// The label: the `Text` of the first child, depth first and inactive ones included, that has
  /// one; or null.
  Text* caption() const;

 protected:
  void onDisable() override { use_->pressed = false; }

 private:
  struct Listener {
    ListenerId id;
    std::function<void()> fn;
  };
  ListenerId add(std::vector<Listener>& list, std::function<void()> fn);
  bool takesPointer() const { return isActiveAndEnabled() && interactable_; }
  static void call(std::vector<Listener> listeners);
  void runWired(const std::vector<ButtonCall>& calls);
  bool holdControl() const { return !onPressCalls.empty() || !use_->presses.empty(); }
  void playClick();

  /// What the button's use leaves behind; a copy starts unpressed, unwarned and without
  /// listeners.
  struct Use {
    bool pressed = false;
    bool warnedNoSource = false;
    ListenerId nextId = 1;
    std::vector<Listener> clicks;
    std::vector<Listener> presses;
    std::vector<Listener> releases;
  };

  bool interactable_ = true;
  NotCopied<Use> use_;
};

}  // namespace engine
