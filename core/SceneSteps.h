#pragma once
// The null-safe steps the game behaviours are made of: activate or deactivate an object named by
// a field, move one object to another, fade a field's image, write a field's text, reach the
// scene's minimap and car camera. A step whose object is unset or gone is skipped, and the first
// skip of each field (and consequence) logs one line naming the owner class and the field, so a
// scene with a missing reference keeps playing and says what is missing. Each behaviour holds one
// of these.
//
// The steps take the field by member pointer (`steps_.setActive(*this, &SiitingCar::drvcam,
// true)`), so its name comes from the class's registration: the owner's own fields read by their
// registered name ('drvcam'), another class's as "Class.field" ('SiitingCar.tpscam'). The older
// overloads that take the name as text beside the field stay for callers that build their own.

#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/NotCopied.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/camera/CarCamera.h"
#include "platform/minimap/Minimap.h"

namespace game {

/// Null-safe scene steps that log each missing reference once.
class SceneSteps {
 public:
  /// How the lines name the owner and the field.
  struct Wording {
    /// Lines of steps given the holder object begin "Owner on '/path': " instead of "Owner: ".
    bool onObject = false;
    /// The field's name in quotes ('Dialog') or bare (Dialog).
    bool quoted = true;
  };

  /// What an unset field's line says when the caller names no consequence.
  static constexpr std::string_view kSkipped = "the step that uses it is skipped";

  /// Steps whose log lines begin with `owner` (the registered class name).
  explicit SceneSteps(std::string owner) : owner_(std::move(owner)) {}
  SceneSteps(std::string owner, Wording wording) : owner_(std::move(owner)), wording_(wording) {}
  /// Copies the owner name and wording, not the record of what was logged.
  SceneSteps(const SceneSteps& other) = default;
  SceneSteps& operator=(const SceneSteps&) = delete;

  // ------------------------------------------------------------ by member pointer

  /// The registered name of `holder`'s member (see `engine::registeredFieldName`).
  template <class T, class M, class C>
  static std::string_view nameOf(const T& holder, M C::*member) {
    return engine::registeredFieldName(holder, member);
  }
  /// The field as the lines show it: its name for the owner's own class, else "Class.name".
  template <class T, class M, class C>
  std::string displayName(const T& holder, M C::*member) const {
    return display(registeredTypeName(holder), nameOf(holder, member));
  }

  /// The object in `holder.*field`, or null after logging (once) that it is not set.
  template <class T, class C>
  engine::GameObject* get(const T& holder, engine::Handle<engine::GameObject> C::*field,
                          std::string_view consequence = kSkipped) {
    if (engine::GameObject* o = (holder.*field).get()) return o;
    logNotSet(holder, field, consequence);
    return nullptr;
  }
  /// Sets the own active flag of the object in `holder.*field`; skipped when unset.
  template <class T, class C>
  void setActive(const T& holder, engine::Handle<engine::GameObject> C::*field, bool active,
                 std::string_view consequence = kSkipped) {
    if (engine::GameObject* o = get(holder, field, consequence)) o->setActive(active);
  }
  /// Sets the world position of `holder.*what` to that of `holder.*where`; rotations are kept.
  /// Skipped when either is unset.
  template <class T, class C1, class C2>
  void moveTo(const T& holder, engine::Handle<engine::GameObject> C1::*what,
              engine::Handle<engine::GameObject> C2::*where) {
    engine::GameObject* a = get(holder, what);
    engine::GameObject* b = get(holder, where);
    if (a && b) a->transform().setPosition(b->transform().position());
  }
  /// The image on the object in `holder.*field`, or null after logging once that it or its image
  /// is missing.
  template <class T, class C>
  engine::Image* image(const T& holder, engine::Handle<engine::GameObject> C::*field) {
    engine::GameObject* o = get(holder, field);
    return o ? imageOn(*o, displayName(holder, field)) : nullptr;
  }
  /// Cross-fades the image on the object in `holder.*field` on unscaled time; skipped when
  /// missing.
  template <class T, class C>
  void fade(const T& holder, engine::Handle<engine::GameObject> C::*field, float alpha,
            float seconds) {
    if (engine::Image* picture = image(holder, field))
      picture->crossFadeAlpha(alpha, seconds, true);
  }
  /// Writes `text` to the label in `holder.*field`; skipped (and logged once with `consequence`)
  /// when unset.
  template <class T, class C>
  void setText(const T& holder, engine::Handle<engine::Text> C::*field, std::string_view text,
               std::string_view consequence = kSkipped) {
    if (engine::Text* label = (holder.*field).get())
      label->setText(std::string(text));
    else
      logNotSet(holder, field, consequence);
  }
  /// Logs once "'field' is not set; " followed by `consequence`, naming `holder.*field`.
  template <class T, class M, class C>
  void logNotSet(const T& holder, M C::*field, std::string_view consequence = kSkipped) {
    notSet(componentOf(holder), displayName(holder, field), consequence);
  }
  /// Logs once "<whose> 'field' is not set; <consequence>" for a field of another object, named
  /// as its owner sees it ("the game manager's").
  template <class T, class M, class C>
  void logNotSetOn(std::string_view whose, const T& holder, M C::*field,
                   std::string_view consequence) {
    notSet(componentOf(holder), displayName(holder, field), consequence, nameOf(holder, field),
           whose);
  }
  /// Logs once "'field' <entry> <index> is not set; <consequence>" for one element of a list
  /// field ("'Levels' entry 0").
  template <class T, class E, class C>
  void logEntryNotSet(const T& holder, std::vector<E> C::*field, std::size_t index,
                      std::string_view consequence, std::string_view entry = "entry") {
    const std::string name = displayName(holder, field);
    const std::string named = wording_.quoted ? "'" + name + "'" : name;
    logOnce(componentOf(holder),
            name + "[" + std::to_string(index) + "]\n" + std::string(consequence),
            named + " " + std::string(entry) + " " + std::to_string(index) + " is not set; " +
                std::string(consequence));
  }
  /// Logs once the line for `what` missing from `owner`'s object (see `Wording::onObject`).
  void logNotSet(const engine::Component& owner, std::string_view what,
                 std::string_view consequence = kSkipped) {
    notSet(&owner, what, consequence);
  }

  // ------------------------------------------------------------ by name

  /// The object, or null after logging (once per field) that `field` is not set.
  engine::GameObject* get(const engine::Handle<engine::GameObject>& object, std::string_view field);
  /// Sets the object's own active flag; skipped when unset.
  void setActive(const engine::Handle<engine::GameObject>& object, bool active,
                 std::string_view field);
  /// Sets the world position of `what` to that of `where`; rotations are kept. Skipped when
  /// either is unset.
  void moveTo(const engine::Handle<engine::GameObject>& what, std::string_view whatField,
              const engine::Handle<engine::GameObject>& where, std::string_view whereField);
  /// The image on the object, or null after logging once that it or its image is missing.
  engine::Image* image(const engine::Handle<engine::GameObject>& object, std::string_view field);
  /// Cross-fades the image on the object on unscaled time; skipped when missing.
  void fade(const engine::Handle<engine::GameObject>& object, std::string_view field, float alpha,
            float seconds);
  /// Logs once per field and consequence "'field' is not set; " followed by `consequence`.
  void logNotSet(std::string_view field, std::string_view consequence = kSkipped);

  // ------------------------------------------------------------ the scene's singletons

  /// The scene's minimap (inactive ones count), or null after logging once.
  platform::Minimap* minimap(engine::Runtime& runtime);
  /// Points the scene's minimap at `target`; skipped without a minimap.
  void followOnMinimap(engine::Runtime& runtime, engine::GameObject* target);
  /// The car camera: the one on `drvcam` or below it, else the scene's first (inactive ones
  /// count); null after logging once.
  platform::CarCamera* carCamera(engine::Runtime& runtime, engine::GameObject* drvcam);
  /// Logs `what` once per key; later calls with the same key are silent.
  void logOnce(std::string_view key, std::string_view what);

 private:
  template <class T>
  static const engine::Component* componentOf(const T& holder) {
    if constexpr (std::is_base_of_v<engine::Component, T>)
      return &holder;
    else
      return nullptr;
  }
  /// The registered class name of `holder` (its most derived registered class), or empty.
  template <class T>
  static std::string_view registeredTypeName(const T& holder) {
    const engine::TypeRegistry& registry = engine::TypeRegistry::get();
    const engine::TypeInfo* type = registry.find(std::type_index(typeid(holder)));
    if (!type) type = registry.find(std::type_index(typeid(T)));
    return type ? std::string_view(type->name) : std::string_view();
  }
  std::string display(std::string_view typeName, std::string_view field) const;
  engine::Image* imageOn(engine::GameObject& object, std::string_view field);
  /// The once-only line for an unset `field`, keyed by the field and the consequence.
  /// `shown` is the name as the line shows it (default `field`), after `whose` when given.
  void notSet(const engine::Component* where, std::string_view field, std::string_view consequence,
              std::string_view shown = {}, std::string_view whose = {});
  void logOnce(const engine::Component* where, std::string_view key, std::string_view what);

  std::string owner_;
  Wording wording_;
  engine::NotCopied<std::set<std::string, std::less<>>> logged_;
};

}  // namespace game
