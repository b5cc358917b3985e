/*
 * Turns pointer events into reactions of two kinds: calls wired in content, sent to other objects,
 * and functions added from code. Click, press and release each run their wired calls first and
 * then their listeners. A press sets a flag that the release needs, while a click does not look at
 * it. The click sound comes before either kind of reaction. The registration at the end opens the
 * same data to the type registry and to scripts.
 */
#include "engine/ui/Button.h"

#include <any>

#include "engine/Runtime.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/reflect/Value.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/reflect/ScriptArgs.h"
#include "engine/ui/Text.h"

namespace engine {

// Ids come from one counter shared by the lists, so an id alone is enough for `removeListener`. An
// empty function is refused with 0, as calling it later would throw.
Button::ListenerId Button::add(std::vector<Listener>& list, std::function<void()> fn) {
  if (!fn) {
    log("Button '" + name() + "': empty listener ignored");
    return 0;
  }
  ListenerId id = use_->nextId++;
  list.push_back({id, std::move(fn)});
  return id;
}

// Stops at the first match. A listener removed while `call` is running still runs in that round,
// because `call` works on a copy.
bool Button::removeListener(ListenerId id) {
  for (auto* list : {&use_->clicks, &use_->presses, &use_->releases}) {
    auto it = std::find_if(list->begin(), list->end(), [id](auto& l) { return l.id == id; });
    if (it != list->end()) {
      list->erase(it);
      return true;
    }
  }
  return false;
}

// Clears before looking at `fn`, so an empty function still drops the old click listeners. Wired
// calls and the press and release lists stay.
Button::ListenerId Button::setListener(std::function<void()> fn) {
  use_->clicks.clear();
  return addListener(std::move(fn));
}

// Takes a copy on purpose: listeners may change the button's lists or destroy it while this runs.
void Button::call(std::vector<Listener> listeners) {  // NOLINT(performance-unnecessary-value-param)
  for (auto& l : listeners) l.fn();
}

void Button::runWired(const std::vector<ButtonCall>& calls) {
  if (calls.empty()) return;
  // Copies: a wired call may destroy this button or rewire it.
  std::vector<ButtonCall> wired = calls;
  // Fetched before the loop, which must not touch this button's members once a wired call may have
  // destroyed it.
  Runtime& rt = runtime();
  for (const ButtonCall& c : wired) {
    GameObject* target = c.target.get();
    if (!target) {
      log("Button: a call to '" + c.operation + "' has no target; skipped");
      continue;
    }
    // The one operation of the object itself: show or hide it (a panel switch wired in content).
    if (c.operation == kSetActive && c.argumentKind == "bool") {
      // Only a bool argument gets here; the same operation with another kind goes on below as an
      // ordinary message.
      target->setActive(c.boolArgument);
      continue;
    }
    // Stays empty for an unlisted kind, and the message then goes out with a null payload.
    // Otherwise it holds a `Value`, not the bare type: kind "int" with 3 gives `Value(3)`.
    std::any payload;
    if (c.argumentKind == "int")
      payload = Value(c.intArgument);
    else if (c.argumentKind == "float")
      payload = Value(c.floatArgument);
    else if (c.argumentKind == "string")
      payload = Value(c.stringArgument);
    else if (c.argumentKind == "bool")
      payload = Value(c.boolArgument);
    else if (c.argumentKind == "object")
      payload = Value(c.objectArgument.get());
    if (rt.sendMessage(*target, c.operation, payload.has_value() ? &payload : nullptr) == 0)
      log("Button: no behaviour on '" + target->path() + "' takes '" + c.operation + "'");
  }
}

void Button::playClick() {
  AudioClip* sound = clickSound.get();
  if (!sound) return;
  AudioSource* source = clickSource.get();
  if (!source) source = gameObject().getComponentInParent<AudioSource>();
  if (!source) {
    // The flag is not reset here, so repeated clicks log this once.
    if (!use_->warnedNoSource)
      log("Button '" + gameObject().path() + "': a click sound but no audio source to play it");
    use_->warnedNoSource = true;
    return;
  }
  source->playOneShot(*sound);
}

bool Button::click() {
  if (!takesPointer()) return false;
  // When `holdControl()` is true, `pointerPress` plays the sound instead, so a press followed by a
  // click sounds once.
  if (!holdControl()) playClick();
  runWired(onClickCalls);
  call(use_->clicks);
  return true;
}

bool Button::pointerPress() {
  if (!takesPointer()) return false;
  // Set before the reactions run, so a release made from inside one of them is accepted.
  use_->pressed = true;
  if (holdControl()) playClick();
  runWired(onPressCalls);
  call(use_->presses);
  return true;
}

// Does not ask `takesPointer()`: a button that stops taking the pointer while pressed still gets
// its release. The flag is cleared first, so a nested or second release returns false.
bool Button::pointerRelease() {
  if (!use_->pressed) return false;
  use_->pressed = false;
  runWired(onReleaseCalls);
  call(use_->releases);
  return true;
}

// Searches the children in order, each with its subtree; a text on the button's own object is not
// considered.
Text* Button::caption() const {
  if (!attached()) return nullptr;
  for (const auto& child : gameObject().children())
    if (Text* text = child->getComponentInChildren<Text>(true)) return text;
  return nullptr;
}

// `argumentKind` selects which argument field `runWired` reads; values in the others are ignored.
void ButtonCall::registerType(TypeBuilder<ButtonCall>& t) {
  t.field("target", &ButtonCall::target);
  t.field("operation", &ButtonCall::operation);
  t.field("argumentKind", &ButtonCall::argumentKind);
  t.field("intArgument", &ButtonCall::intArgument);
  t.field("floatArgument", &ButtonCall::floatArgument);
  t.field("stringArgument", &ButtonCall::stringArgument);
  t.field("boolArgument", &ButtonCall::boolArgument);
  t.field("objectArgument", &ButtonCall::objectArgument);
}

void Button::registerType(TypeBuilder<Button>& t) {
  t.field("onClickCalls", &Button::onClickCalls);
  t.field("onPressCalls", &Button::onPressCalls);
  t.field("onReleaseCalls", &Button::onReleaseCalls);
  t.field("clickSound", &Button::clickSound);
  t.field("clickSource", &Button::clickSource);
  t.base<Behaviour>();
  t.property("interactable", &Button::interactable, &Button::setInteractable);
  // The listener's id is dropped here, so `removeListener` cannot be used for it; `setListener`
  // still clears it.
  t.event(
      "onClick", +[](Button& b, Action a) { b.addListener(std::move(a)); });
  // What scenario scripts see: the caption's text.
  t.searchedFromObject(2);
  t.scripted(
      "interactable", [](Button& b) { return Value(b.interactable()); },
      [](Button& b, const Value& v) {
        bool on = false;
        Status s = ScriptArgs::toBool(v, on);
        // A value that does not convert leaves the button unchanged, and the script gets the
        // failed status.
        if (s.ok()) b.setInteractable(on);
        return s;
      });
  t.scripted(
      "caption",
      [](Button& b) {
        Text* caption = b.caption();
        // Without a caption, reading gives an empty `Value`, whereas writing reports an error.
        return caption ? Value(caption->text()) : Value();
      },
      [](Button& b, const Value& v) {
        std::string text;
        Status s = ScriptArgs::toText(v, text);
        if (!s.ok()) return s;
        Text* caption = b.caption();
        if (!caption) return ScriptArgs::unfit(": the button has no caption text");
        caption->setText(text);
        return Status{};
      });
  t.scriptedEnabled();
}

}  // namespace engine
