/*
 * Builds the state machine asset and reports its problems. States and parameters are referred to
 * by name and resolved to indexes by linear search, where the first match wins and -1 means not
 * found. The add methods accept what they are given without validating it, and check() later walks
 * the finished controller and returns every problem it finds as text. conditionModeAllowed() is
 * shared by check() and AnimatorCondition::holds(), so a pairing reported as invalid is also one
 * that never passes.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace engine {

std::string_view toString(AnimatorParamKind kind) {
  switch (kind) {
    case AnimatorParamKind::Int:
      return "Int";
    case AnimatorParamKind::Float:
      return "Float";
    case AnimatorParamKind::Bool:
      return "Bool";
    case AnimatorParamKind::Trigger:
      return "Trigger";
  }
  // Reached only by a value outside the enumerators, since each named kind returns above.
  return "?";
}

std::string_view toString(AnimatorConditionMode mode) {
  switch (mode) {
    case AnimatorConditionMode::If:
      return "If";
    case AnimatorConditionMode::IfNot:
      return "IfNot";
    case AnimatorConditionMode::Greater:
      return "Greater";
    case AnimatorConditionMode::Less:
      return "Less";
    case AnimatorConditionMode::Equals:
      return "Equals";
    case AnimatorConditionMode::NotEqual:
      return "NotEqual";
  }
  return "?";
}

bool conditionModeAllowed(AnimatorParamKind kind, AnimatorConditionMode mode) {
  using M = AnimatorConditionMode;
  switch (kind) {
    case AnimatorParamKind::Bool:
      return mode == M::If || mode == M::IfNot;
    case AnimatorParamKind::Trigger:
      return mode == M::If;
    case AnimatorParamKind::Float:
      // Exact equality is left out for Float, so Equals on a Float parameter is reported by
      // check() and never holds.
      return mode == M::Greater || mode == M::Less;
    case AnimatorParamKind::Int:
      // Written as an exclusion: a mode added to the enum would be accepted for Int at once, while
      // the other kinds would refuse it until listed.
      return mode != M::If && mode != M::IfNot;
  }
  return false;
}

bool AnimatorState::hasTag(std::string_view tag) const {
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// The kind is tested first, so a Trigger with IfNot fails even while its value is 0. The float
// threshold is widened to double for the comparison: an Int of 3 passes Greater 2.5, but no Int
// passes Equals 2.5.
bool AnimatorCondition::holds(AnimatorParamKind kind, double value) const {
  if (!conditionModeAllowed(kind, mode)) return false;
  switch (mode) {
    case AnimatorConditionMode::If:
      return value != 0;
    case AnimatorConditionMode::IfNot:
      return value == 0;
    case AnimatorConditionMode::Greater:
      return value > threshold;
    case AnimatorConditionMode::Less:
      return value < threshold;
    case AnimatorConditionMode::Equals:
      return value == threshold;
    case AnimatorConditionMode::NotEqual:
      return value != threshold;
  }
  return false;
}

AnimatorState& AnimatorLayer::addState(AnimatorState state) {
  // The sort must be stable so that events sharing a time keep the order they were listed in: A at
  // 0.5, B at 0.2 and C at 0.5 become B, A, C. Events added later through the returned reference
  // are not sorted.
  std::stable_sort(
      state.events.begin(), state.events.end(),
      [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  return states.emplace_back(std::move(state));
}

AnimatorTransition& AnimatorLayer::addTransition(AnimatorTransition transition) {
  return transitions.emplace_back(std::move(transition));
}

// With duplicate names only the first state can be reached by name; checkStates() relies on this
// to spot the later ones.
int AnimatorLayer::findState(std::string_view stateName) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

int AnimatorLayer::defaultStateIndex() const {
  if (states.empty()) return -1;
  // An unset default skips the search, so it cannot match a state that has no name. With states
  // idle and run, a default of walk is not found and gives index 0; check() still reports it.
  const int found = defaultState.empty() ? -1 : findState(defaultState);
  return found < 0 ? 0 : found;
}

// The position in the list is the parameter's index, and animators keep their values in the same
// order, so the order of calls matters. A repeated name is stored too, but findParameter() will
// not return it.
AnimatorController& AnimatorController::addParameter(std::string name, AnimatorParamKind kind,
                                                     double defaultValue) {
  parameters_.push_back({std::move(name), kind, defaultValue});
  return *this;
}

AnimatorLayer& AnimatorController::addLayer(std::string name, float weight) {
  AnimatorLayer& added = layers_.emplace_back();
  added.name = std::move(name);
  added.weight = weight;
  return added;
}

int AnimatorController::findParameter(std::string_view paramName) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == paramName) return static_cast<int>(i);
  return -1;
}

namespace {

// Appends to errors and carries on after each fault, so one run lists them all. The prefix in
// where already ends with a space.
void checkStates(const AnimatorLayer& layer, const std::string& where,
                 std::vector<std::string>& errors) {
  if (layer.states.empty()) errors.push_back(where + "has no states");
  if (!layer.defaultState.empty() && layer.findState(layer.defaultState) < 0)
    errors.push_back(fmt::format("{}default state '{}' is unknown", where, layer.defaultState));
  for (std::size_t i = 0; i < layer.states.size(); ++i) {
    const AnimatorState& state = layer.states[i];
    const std::string at = fmt::format("{}state '{}' ", where, state.name);
    // The search returns the first state of that name, so only repeats differ from their own
    // index: in idle, run, idle the state at 2 finds 0 and is reported, while the one at 0 is not.
    if (layer.findState(state.name) != static_cast<int>(i))
      errors.push_back(at + "is declared more than once");
    // The negated comparison also catches NaN, which fails every ordering test; infinity needs the
    // separate check.
    if (!(state.length > 0) || !std::isfinite(state.length))
      errors.push_back(fmt::format("{}has clip length {} (must be positive)", at, state.length));
    if (!(state.speed >= 0)) errors.push_back(fmt::format("{}has speed {}", at, state.speed));
    // An event yields at most one message, a missing operation taking precedence over a bad time.
    // Both ends of the clip are allowed: in a 1 s clip, events at 0 and at 1 pass and one at 1.5
    // is reported.
    for (const AnimationEvent& event : state.events) {
      if (event.operation.empty())
        errors.push_back(
            fmt::format("{}has an event at {} s without an operation", at, event.time));
      else if (event.time < 0 || event.time > state.length)
        errors.push_back(fmt::format("{}has event '{}' at {} s, outside its {} s clip", at,
                                     event.operation, event.time, state.length));
    }
  }
}

// States are looked up in the layer, but parameters belong to the whole controller, so both are
// needed here.
void checkTransitions(const AnimatorController& controller, const AnimatorLayer& layer,
                      const std::string& where, std::vector<std::string>& errors) {
  for (const AnimatorTransition& t : layer.transitions) {
    const std::string at = fmt::format("{}transition {} -> {}: ", where,
                                       t.fromAnyState ? "any state" : "'" + t.from + "'", t.to);
    if (!t.fromAnyState && layer.findState(t.from) < 0)
      errors.push_back(fmt::format("{}unknown source state '{}'", at, t.from));
    if (layer.findState(t.to) < 0)
      errors.push_back(fmt::format("{}unknown target state '{}'", at, t.to));
    // Values above 1 are valid, as 2.5 means two and a half clip lengths. The value is not
    // examined when hasExitTime is off.
    if (t.hasExitTime && !(t.exitTime >= 0))
      errors.push_back(fmt::format("{}exit time {} is negative", at, t.exitTime));
    // Reported even when an exit time is set.
    if (t.fromAnyState && t.conditions.empty())
      errors.push_back(at + "an any-state transition needs a condition");
    for (const AnimatorCondition& c : t.conditions) {
      const int index = controller.findParameter(c.param);
      if (index < 0) {
        errors.push_back(fmt::format("{}unknown parameter '{}'", at, c.param));
        // There is no kind to look up at index -1; the remaining conditions are still checked.
        continue;
      }
      const AnimatorParamKind kind = controller.parameters()[index].kind;
      if (!conditionModeAllowed(kind, c.mode))
        errors.push_back(fmt::format("{}mode {} is not valid for {} parameter '{}'", at,
                                     toString(c.mode), toString(kind), c.param));
    }
  }
}

}  // namespace

// Messages come out with parameters first, then each layer's states and transitions. Prefixes are
// nested as the check descends, giving for example: controller 'car': layer 'base': state 'run' is
// declared more than once.
std::vector<std::string> AnimatorController::check() const {
  std::vector<std::string> errors;
  const std::string self = fmt::format("controller '{}': ", name());
  for (std::size_t i = 0; i < parameters_.size(); ++i)
    if (findParameter(parameters_[i].name) != static_cast<int>(i))
      errors.push_back(
          fmt::format("{}parameter '{}' is declared more than once", self, parameters_[i].name));
  if (layers_.empty()) errors.push_back(self + "has no layers");
  for (const AnimatorLayer& layer : layers_) {
    const std::string where = fmt::format("{}layer '{}': ", self, layer.name);
    checkStates(layer, where, errors);
    checkTransitions(*this, layer, where, errors);
  }
  return errors;
}

}  // namespace engine
