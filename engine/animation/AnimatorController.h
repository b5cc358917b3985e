#pragma once
// The animation state machine asset: typed parameters and layers of states joined by
// transitions. Code and the content loader build it through the small builder below; every
// `Animator` that uses it shares it read-only. Build it fully before handing it to an animator:
// animators take the parameter list when they are given the controller.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/Object.h"

namespace engine {

/// The type of an animator parameter.
enum class AnimatorParamKind { Int, Float, Bool, Trigger };

/// How a transition condition compares its parameter with the threshold.
/// Bool: If, IfNot. Trigger: If. Int: Greater, Less, Equals, NotEqual. Float: Greater, Less.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

/// Display name of a parameter kind ("Int", ...).
std::string_view toString(AnimatorParamKind kind);
/// Display name of a condition mode ("If", ...).
std::string_view toString(AnimatorConditionMode mode);
/// True when `mode` may be used on a parameter of `kind`.
bool conditionModeAllowed(AnimatorParamKind kind, AnimatorConditionMode mode);

/// A named parameter with its default; Bool and Trigger defaults are 0 or 1.
struct AnimatorParameter {
  std::string name;
  AnimatorParamKind kind = AnimatorParamKind::Int;
  double defaultValue = 0;
};

/// The optional argument of an animation event.
using AnimationEventArgument = std::variant<std::monostate, int, float, std::string>;

/// A call of a named operation on the animated object, keyed at `time` seconds into the clip.
struct AnimationEvent {
  float time = 0;
  std::string operation;
  AnimationEventArgument argument;
};

/// One state of a layer: a clip of `length` seconds played at `speed`.
struct AnimatorState {
  std::string name;
  std::vector<std::string> tags;
  float length = 1;
  float speed = 1;
  bool loop = false;
  /// Fired in listed order within one pass of the clip (`addState` sorts them by time).
  std::vector<AnimationEvent> events;

  /// True when the state carries `tag`.
  bool hasTag(std::string_view tag) const;
};

/// One test of a transition: `param` compared with `threshold` by `mode`.
struct AnimatorCondition {
  std::string param;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0;

  /// Whether a parameter of `kind` holding `value` passes; false for a mode the kind does not
  /// allow. Int values compare numerically with the threshold.
  bool holds(AnimatorParamKind kind, double value) const;
};

/// A move from one state (or from any state) to another once all conditions hold.
struct AnimatorTransition {
  /// The source state; ignored when `fromAnyState`.
  std::string from;
  bool fromAnyState = false;
  std::string to;
  std::vector<AnimatorCondition> conditions;
  /// When set, the transition waits until the state has played `exitTime` clip lengths.
  bool hasExitTime = false;
  float exitTime = 1;
  /// Accepted for content; transitions are instant.
  float duration = 0;
  /// Lets an any-state transition restart the state it would leave.
  bool canTransitionToSelf = false;
};

/// A layer: its states, the state it starts in and its transitions in priority order.
struct AnimatorLayer {
  std::string name;
  float weight = 1;
  /// Empty means the first state.
  std::string defaultState;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;

  /// Appends a state, its events sorted by time; returns it (valid until the next add).
  AnimatorState& addState(AnimatorState state);
  /// Appends a transition; earlier transitions win over later ones.
  AnimatorTransition& addTransition(AnimatorTransition transition);
  /// Index of the state of that name, or -1.
  int findState(std::string_view stateName) const;
  /// Index of the default state (the first state when it is unset or unknown), or -1.
  int defaultStateIndex() const;
};

/// A shared animation state machine asset.
class AnimatorController : public Object {
 public:
  AnimatorController() = default;
  explicit AnimatorController(std::string name) : Object(std::move(name)) {}

  /// Declares a parameter; returns the controller for chaining.
  AnimatorController& addParameter(std::string name, AnimatorParamKind kind,
                                   double defaultValue = 0);
  /// Appends a layer; returns it (valid until the next `addLayer`).
  AnimatorLayer& addLayer(std::string name, float weight = 1);

  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
  const std::vector<AnimatorLayer>& layers() const { return layers_; }
  /// A layer to edit while building, or null when there is no such layer.
  AnimatorLayer* layer(std::size_t index) {
    return index < layers_.size() ? &layers_[index] : nullptr;
  }
  /// Index of the parameter of that name, or -1.
  int findParameter(std::string_view paramName) const;

  /// Every problem of the controller as one readable line each; empty when it is sound.
  std::vector<std::string> check() const;

 private:
  std::vector<AnimatorParameter> parameters_;
  std::vector<AnimatorLayer> layers_;
};

}  // namespace engine
