#pragma once
// The pseudo-fields that scenario scripts read and write on engine parts: scene objects
// (`active`, `name`, `position`, ...), the UI, audio, animator and renderer components, and
// assets (`name`, `mainTexture`). `ChainEval` asks here for engine parts before the type
// registry, so these names mean the same whatever the engine registers.
//
// The part table also names the component kinds that scripts may use with `:Type` and `Type`
// whatever the registry holds. A pseudo-field that an object lacks is looked up on its components
// in the order Text, Image, Button, Slider, Scrollbar, AudioSource, Rigidbody, Animator, Renderer.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/scenario/Evaluation.h"
#include "app/scenario/ScenarioScript.h"
#include "engine/GameObject.h"
#include "engine/animation/Animator.h"

namespace app {

/// An engine component kind that scripts name by class.
struct EnginePart {
  /// The class name scripts use.
  std::string_view name;
  /// True when a component is of this kind (derived kinds included).
  bool (*matches)(const engine::Component&);
  /// Its pseudo-fields (animator parameters are steps of their own).
  std::vector<std::string_view> fields;
  /// Searched, in table order, for a pseudo-field an object itself lacks.
  bool searched = false;
};

/// Reads and writes of engine parts by pseudo-field name.
class PseudoFields {
 public:
  /// The part table, lookup order first.
  static const std::vector<EnginePart>& parts();
  /// The part of that class name, or null.
  static const EnginePart* partNamed(std::string_view name);
  /// The part a component is (the first table entry that matches), or null for game classes.
  static const EnginePart* partOf(const engine::Component& component);
  /// True when `part` has the pseudo-field `field`.
  static bool partHas(const EnginePart& part, std::string_view field);
  /// True for the pseudo-fields of scene objects.
  static bool isObjectField(std::string_view field);
  /// True when the object or some part has a pseudo-field of that name.
  static bool isKnown(std::string_view field);
  /// The parts that have `field`, for messages ("Text, Image").
  static std::string partsWith(std::string_view field);

  /// An object pseudo-field (`field` must be one).
  static Expected<Target> readObject(engine::GameObject& object, std::string_view field);
  /// A part pseudo-field of `component` (which must be a part that has it).
  static Expected<Target> readPart(engine::Component& component, std::string_view field);
  /// `int:NAME`, `bool:NAME`, `float:NAME` or `tag:NAME` of an animator; `where` names it.
  static Expected<Target> readParameter(const engine::Animator& animator, const ChainStep& step,
                                        const std::string& where);
  /// An asset pseudo-field, or nothing when the asset has no such field.
  static std::optional<Target> readAsset(engine::Object& asset, std::string_view field);

  /// Writes an object pseudo-field (`field` must be one); `where` names the target.
  static std::optional<EvalError> writeObject(engine::GameObject& object, std::string_view field,
                                              const engine::Value& value, const std::string& where);
  /// Writes a part pseudo-field of `component` (which must be a part that has it).
  static std::optional<EvalError> writePart(engine::Component& component, std::string_view field,
                                            const engine::Value& value, const std::string& where);
  /// Writes an animator parameter.
  static std::optional<EvalError> writeParameter(engine::Animator& animator, const ChainStep& step,
                                                 const engine::Value& value,
                                                 const std::string& where);
  /// True when the asset has a writable pseudo-field `field`.
  static bool assetWritable(const engine::Object& asset, std::string_view field);
  /// Writes an asset pseudo-field (`assetWritable` must hold); assets are looked up by name in
  /// the current runtime's asset store.
  static std::optional<EvalError> writeAsset(engine::Object& asset, std::string_view field,
                                             const engine::Value& value, const std::string& where);
};

}  // namespace app
