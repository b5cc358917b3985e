/*
 * Plays the layered states of a controller: each frame it moves every layer's time on, sends the
 * events passed, then takes at most one transition per layer. `values_` runs parallel to the
 * controller's parameter list, and `playback_` holds each layer's state, time and entry number.
 * Events call out to other code, which may disable, destroy or redirect this animator in the
 * middle of a frame, so `fireEvents` checks after each message and reports through `Flow` whether
 * the layer or the whole animator must stop. Scripts reach the parameters through operations that
 * return an error status where the plain accessors only log.
 */
#include "engine/animation/Animator.h"

#include "engine/reflect/TypeRegistry.h"

#include <algorithm>
#include <any>
#include <cmath>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/reflect/ScriptArgs.h"

namespace engine {

namespace {

// `currentStateName` returns a reference, so its "no state" answer needs a string that outlives
// the call.
const std::string kNoState;

// An argument of `std::monostate` becomes an empty `any`, which `fireEvents` sends as a null
// payload; other alternatives keep their own type.
std::any payloadOf(const AnimationEventArgument& argument) {
  return std::visit(
      [](const auto& value) -> std::any {
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::monostate>)
          return {};
        else
          return value;
      },
      argument);
}

}  // namespace

Animator::Animator(Handle<AnimatorController> controller) {
  setController(std::move(controller));
}

Animator::~Animator() {
  // The frame task was registered with a bare `this`, so it must be gone before the object is.
  if (session_->registeredWith) session_->registeredWith->removeFrameTask(this);
}

// Restarts everything: parameters return to the new controller's defaults and each layer enters
// its default state. Without a controller there are no values and no layers.
void Animator::setController(Handle<AnimatorController> controller) {
  playback_.controller = std::move(controller);
  values_.clear();
  if (playback_.controller) {
    // Problems are only logged; the controller is used all the same.
    for (const std::string& problem : playback_.controller->check()) log("Animator: " + problem);
    for (const AnimatorParameter& p : playback_.controller->parameters())
      values_.push_back(p.defaultValue);
  }
  playback_.reset();
}

void Animator::Playback::reset() {
  layers.assign(controller ? controller->layers().size() : 0, LayerPlayback{});
  for (std::size_t i = 0; i < layers.size(); ++i)
    enter(layers[i], controller->layers()[i].defaultStateIndex());
}

// Also used to restart the state a layer is already in. `entries` is shared by the layers and
// keeps counting through a reset, so a changed `entry` reveals a new start even when the state
// index is the same. `fresh` leaves the events at time 0 to the next `advanceLayer`.
void Animator::Playback::enter(LayerPlayback& layer, int state) {
  layer.state = state;
  layer.time = 0;
  layer.fresh = true;
  layer.entry = ++entries;
}

void Animator::onEnable() {
  // Remembered so that removal goes to the same runtime that was registered with.
  session_->registeredWith = &runtime();
  session_->registeredWith->addFrameTask(FramePhase::Animation, this);
}

void Animator::onDisable() {
  if (session_->registeredWith) session_->registeredWith->removeFrameTask(this);
  session_->registeredWith = nullptr;
  // Enabling again therefore starts from the default states, while the parameter values are kept.
  playback_.reset();
}

// --- parameters ---

void Animator::warnOnce(std::string_view name, std::string_view problem) const {
  // One message per parameter name: after an unknown-name warning, a later wrong-kind warning for
  // the same name stays silent.
  if (!session_->warned.emplace(name).second) return;
  log(fmt::format("Animator (controller '{}'): parameter '{}' {}",
                  playback_.controller ? playback_.controller->name() : std::string("none"), name,
                  problem));
}

// Common gate of the getters and setters: gives the index into `values_`, or -1 after a warning,
// on which setters do nothing and getters return 0 or false.
int Animator::param(std::string_view name, AnimatorParamKind kind, bool triggerToo) const {
  const int index = playback_.controller ? playback_.controller->findParameter(name) : -1;
  if (index < 0 || static_cast<std::size_t>(index) >= values_.size()) {
    warnOnce(name, "is unknown; ignored");
    return -1;
  }
  const AnimatorParamKind actual = playback_.controller->parameters()[index].kind;
  if (actual == kind || (triggerToo && actual == AnimatorParamKind::Trigger)) return index;
  warnOnce(name, fmt::format("is {}, used as {}; ignored", toString(actual), toString(kind)));
  return -1;
}

void Animator::setInteger(std::string_view name, int value) {
  if (const int i = param(name, AnimatorParamKind::Int, false); i >= 0) values_[i] = value;
}

int Animator::getInteger(std::string_view name) const {
  const int i = param(name, AnimatorParamKind::Int, false);
  return i < 0 ? 0 : static_cast<int>(values_[i]);
}

void Animator::setFloat(std::string_view name, float value) {
  if (const int i = param(name, AnimatorParamKind::Float, false); i >= 0) values_[i] = value;
}

float Animator::getFloat(std::string_view name) const {
  const int i = param(name, AnimatorParamKind::Float, false);
  return i < 0 ? 0.0f : static_cast<float>(values_[i]);
}

void Animator::setBool(std::string_view name, bool value) {
  // Passing true lets a trigger be written, and in `getBool` read, like a bool; both are stored as
  // 0 or 1.
  if (const int i = param(name, AnimatorParamKind::Bool, true); i >= 0) values_[i] = value ? 1 : 0;
}

bool Animator::getBool(std::string_view name) const {
  const int i = param(name, AnimatorParamKind::Bool, true);
  return i >= 0 && values_[i] != 0;
}

void Animator::setTrigger(std::string_view name) {
  // The 1 stays across frames until a taken transition that has this trigger among its conditions
  // clears it, or it is reset by a call.
  if (const int i = param(name, AnimatorParamKind::Trigger, false); i >= 0) values_[i] = 1;
}

void Animator::resetTrigger(std::string_view name) {
  if (const int i = param(name, AnimatorParamKind::Trigger, false); i >= 0) values_[i] = 0;
}

// --- state queries ---

const AnimatorState* Animator::currentState(std::size_t index) const {
  if (!playback_.controller || index >= playback_.layers.size() ||
      index >= playback_.controller->layers().size())
    return nullptr;
  const std::vector<AnimatorState>& states = playback_.controller->layers()[index].states;
  const int state = playback_.layers[index].state;
  return state >= 0 && static_cast<std::size_t>(state) < states.size() ? &states[state] : nullptr;
}

const std::string& Animator::currentStateName(int layer) const {
  // A negative layer must be caught before it turns into a huge unsigned index.
  const AnimatorState* state = layer < 0 ? nullptr : currentState(layer);
  return state ? state->name : kNoState;
}

bool Animator::currentStateHasTag(int layer, std::string_view tag) const {
  const AnimatorState* state = layer < 0 ? nullptr : currentState(layer);
  return state && state->hasTag(tag);
}

float Animator::normalizedTime(int layer) const {
  const AnimatorState* state = layer < 0 ? nullptr : currentState(layer);
  // Time is not wrapped at the length: 5 seconds into a 2 second state reads 2.5. The negated test
  // also turns away a NaN length.
  if (!state || !(state->length > 0)) return 0;
  return static_cast<float>(playback_.layers[layer].time / state->length);
}

void Animator::play(std::string_view stateName, int layer) {
  if (!playback_.controller || layer < 0 ||
      static_cast<std::size_t>(layer) >= playback_.layers.size() ||
      static_cast<std::size_t>(layer) >= playback_.controller->layers().size()) {
    log(fmt::format("Animator: play('{}'): no layer {}", stateName, layer));
    return;
  }
  const int state = playback_.controller->layers()[layer].findState(stateName);
  if (state < 0) {
    log(fmt::format("Animator (controller '{}'): play: no state '{}' on layer {}",
                    playback_.controller->name(), stateName, layer));
    return;
  }
  // Takes effect at once and starts from time 0, even if the layer is already in that state.
  // Events at time 0 wait for the next advance.
  playback_.enter(playback_.layers[layer], state);
}

// --- advancing ---

Animator::Flow Animator::afterEvent(std::size_t index, std::uint64_t entry,
                                    const AnimatorController* controller) const {
  // Decides what a message left behind: a disabled or dying animator, or a swapped controller,
  // ends the frame for all layers; a new entry number ends it for this layer only.
  if (!isActiveAndEnabled() || gameObject().isDestroying()) return Flow::Stop;
  if (playback_.controller.get() != controller) return Flow::Stop;
  return playback_.layers[index].entry == entry ? Flow::Continue : Flow::LayerMoved;
}

void Animator::advance(float delta, float /*unscaledDelta*/) {
  const double step = static_cast<double>(delta) * speed_;
  // A step of zero, below zero or NaN does nothing at all, so with speed 0 neither events nor
  // transitions happen.
  if (!playback_.controller || !(step > 0)) return;
  // Lets `fireEvents` notice that a message destroyed this animator, without touching its members.
  const Handle<Animator> self(this);
  const std::size_t count =
      std::min(playback_.layers.size(), playback_.controller->layers().size());
  for (std::size_t i = 0; i < count; ++i)
    if (advanceLayer(i, step, self) == Flow::Stop) return;
}

Animator::Flow Animator::advanceLayer(std::size_t index, double step,
                                      const Handle<Animator>& self) {
  const AnimatorState* state = currentState(index);
  if (!state) return Flow::Continue;
  if (playback_.layers[index].fresh) {
    // Cleared before the events go out, so that a `play` called by a receiver can set it again for
    // the new state.
    playback_.layers[index].fresh = false;
    // The interval excludes its start, so -1 is passed to make events at time 0 count.
    if (Flow flow = fireEvents(index, -1, 0, self); flow != Flow::Continue) return flow;
  }
  const double from = playback_.layers[index].time;
  // `Continue` above means the same entry and controller, so `state` is still the layer's state. A
  // negative state speed holds the time still.
  playback_.layers[index].time += step * std::max(state->speed, 0.0f);
  // Events go before transitions, so a trigger set by a receiver can already be acted on below in
  // this frame.
  if (Flow flow = fireEvents(index, from, playback_.layers[index].time, self);
      flow != Flow::Continue)
    return flow;

  const AnimatorLayer& layer = playback_.controller->layers()[index];
  const int pick = pickTransition(layer, playback_.layers[index]);
  if (pick < 0) return Flow::Continue;
  const AnimatorTransition& t = layer.transitions[pick];
  // Triggers are used up before the new state's first events, so one set again by those receivers
  // is not lost.
  takeTransition(t);
  playback_.enter(playback_.layers[index], layer.findState(t.to));
  // The events at time 0 are sent right here; leaving the flag set would send them twice.
  playback_.layers[index].fresh = false;
  return fireEvents(index, -1, 0, self);
}

// Never mind the number of passes: sends the events whose time lies after `from` and up to `to`.
Animator::Flow Animator::fireEvents(std::size_t index, double from, double to,
                                    const Handle<Animator>& self) {
  const AnimatorState* state = currentState(index);
  if (!state || state->events.empty() || !(state->length > 0)) return Flow::Continue;
  const AnimatorController* controller = playback_.controller.get();
  const std::uint64_t entry = playback_.layers[index].entry;
  const double length = state->length;
  // A non-looping clip holds its last frame, so its events live in the first pass only.
  const auto firstLoop = static_cast<std::int64_t>(std::max(0.0, std::floor(from / length)));
  const auto lastLoop = state->loop ? static_cast<std::int64_t>(std::floor(to / length)) : 0;
  // At most `kMaxEventLoopsPerFrame` passes are handled; events in later passes are dropped, since
  // the next frame starts from `to`.
  const std::int64_t stopLoop = std::min(lastLoop, firstLoop + kMaxEventLoopsPerFrame - 1);
  for (std::int64_t loop = firstLoop; loop <= stopLoop; ++loop) {
    for (const AnimationEvent& event : state->events) {
      // With length 2 and an event at 0.5, going from 1.8 to 4.6 checks 0.5, 2.5 and 4.5 and sends
      // the last two. An event time beyond the length counts as the end.
      const double at =
          static_cast<double>(loop) * length + std::clamp<double>(event.time, 0, length);
      if (at <= from || at > to) continue;
      const std::any payload = payloadOf(event.argument);
      runtime().sendMessage(gameObject(), event.operation,
                            payload.has_value() ? &payload : nullptr);
      // Must come first: `afterEvent` reads members, which are gone if the animator is.
      if (!self) return Flow::Stop;
      if (Flow flow = afterEvent(index, entry, controller); flow != Flow::Continue) return flow;
    }
  }
  return Flow::Continue;
}

// Any-state transitions are tried before those of the current state, each group in list order, and
// the first that passes wins. The caller has made sure that `playback.state` is a valid index.
int Animator::pickTransition(const AnimatorLayer& layer, const LayerPlayback& playback) const {
  const AnimatorState& state = layer.states[playback.state];
  for (const bool fromAny : {true, false}) {
    for (std::size_t i = 0; i < layer.transitions.size(); ++i) {
      const AnimatorTransition& t = layer.transitions[i];
      if (t.fromAnyState != fromAny) continue;
      const int target = layer.findState(t.to);
      // An any-state transition to the current state would restart it again and again, so it needs
      // `canTransitionToSelf`.
      const bool applies =
          fromAny ? target != playback.state || t.canTransitionToSelf : t.from == state.name;
      if (target >= 0 && applies && transitionPasses(t, playback, state.length))
        return static_cast<int>(i);
    }
  }
  return -1;
}

bool Animator::transitionPasses(const AnimatorTransition& t, const LayerPlayback& playback,
                                float length) const {
  // Measured from entry over all loops: 3 seconds into a 2 second state is 1.5, which passes an
  // exit time of 0.75. A state without length never passes one.
  if (t.hasExitTime && (!(length > 0) || playback.time / length < t.exitTime)) return false;
  for (const AnimatorCondition& c : t.conditions) {
    const int index = playback_.controller->findParameter(c.param);
    if (index < 0 || static_cast<std::size_t>(index) >= values_.size()) return false;
    if (!c.holds(playback_.controller->parameters()[index].kind, values_[index])) return false;
  }
  // Conditions must all hold; with none and no exit time, the transition passes at once.
  return true;
}

// Clears only the triggers this transition tests; others stay set for later.
void Animator::takeTransition(const AnimatorTransition& t) {
  for (const AnimatorCondition& c : t.conditions) {
    const int index = playback_.controller->findParameter(c.param);
    if (index >= 0 && static_cast<std::size_t>(index) < values_.size() &&
        playback_.controller->parameters()[index].kind == AnimatorParamKind::Trigger)
      values_[index] = 0;
  }
}

namespace {

/// The parameter `name` names, checked against the controller for kind `kind` ("int", "float",
/// or "bool", which triggers fit too).
Status checkedParameter(const Animator& a, const Value& name, std::string_view kind,
                        std::string& out) {
  // Searches the list itself instead of calling `param`, so the script gets an error status rather
  // than a one-time log line. `out` holds the name even when a later check fails.
  Status s = ScriptArgs::toText(name, out);
  if (!s.ok()) return s;
  const AnimatorController* controller = a.controller();
  if (!controller) return ScriptArgs::unfit(" has no controller");
  for (const AnimatorParameter& p : controller->parameters()) {
    if (p.name != out) continue;
    using K = AnimatorParamKind;
    bool fits = kind == "int"     ? p.kind == K::Int
                : kind == "float" ? p.kind == K::Float
                                  : p.kind == K::Bool || p.kind == K::Trigger;
    if (!fits)
      return ScriptArgs::unfit(": parameter '" + p.name + "' is " + std::string(toString(p.kind)) +
                               ", not " + std::string(kind));
    return {};
  }
  return ScriptArgs::unfit(" has no parameter '" + out + "'");
}

Status readParameter(const Animator& a, const Value& name, std::string_view kind, Value& result) {
  std::string n;
  Status s = checkedParameter(a, name, kind, n);
  // `result` is written only after the check, so a script does not get a fallback 0 for a bad
  // name.
  if (!s.ok()) return s;
  if (kind == "int")
    result = Value(a.getInteger(n));
  else if (kind == "float")
    result = Value(a.getFloat(n));
  else
    result = Value(a.getBool(n));
  return {};
}

}  // namespace

void Animator::registerType(TypeBuilder<Animator>& t) {
  t.base<Behaviour>();
  t.property("controller", &Animator::controller, &Animator::setController);
  t.property("speed", &Animator::speed, &Animator::setSpeed);
  t.operation("SetTrigger", &Animator::setTrigger);
  t.operation("Play", &Animator::play);
  // What scenario scripts see: the state of layer 0, and the parameters through checked
  // operations (`int:NAME`, `float:NAME`, `bool:NAME`, `tag:NAME` steps call them).
  t.searchedFromObject(7);
  t.scriptedEnabled();
  t.scripted("state", [](Animator& a) { return Value(a.currentStateName(0)); });
  t.scriptOperation("HasTag", 1, [](Animator& a, std::span<const Value> args, Value& result) {
    std::string tag;
    Status s = ScriptArgs::toText(args[0], tag);
    if (s.ok()) result = Value(a.currentStateHasTag(0, tag));
    return s;
  });
  t.scriptOperation("GetInteger", 1, [](Animator& a, std::span<const Value> args, Value& result) {
    return readParameter(a, args[0], "int", result);
  });
  t.scriptOperation("GetFloat", 1, [](Animator& a, std::span<const Value> args, Value& result) {
    return readParameter(a, args[0], "float", result);
  });
  t.scriptOperation("GetBool", 1, [](Animator& a, std::span<const Value> args, Value& result) {
    return readParameter(a, args[0], "bool", result);
  });
  // Name, kind and value are all checked before the write; on an error the parameter keeps its
  // value.
  t.scriptOperation("SetInteger", 2, [](Animator& a, std::span<const Value> args, Value&) {
    std::string name;
    Status s = checkedParameter(a, args[0], "int", name);
    int i = 0;
    if (s.ok()) s = ScriptArgs::toInt(args[1], i);
    if (s.ok()) a.setInteger(name, i);
    return s;
  });
  t.scriptOperation("SetFloat", 2, [](Animator& a, std::span<const Value> args, Value&) {
    std::string name;
    Status s = checkedParameter(a, args[0], "float", name);
    float f = 0;
    if (s.ok()) s = ScriptArgs::toFloat(args[1], f);
    if (s.ok()) a.setFloat(name, f);
    return s;
  });
  t.scriptOperation("SetBool", 2, [](Animator& a, std::span<const Value> args, Value&) {
    std::string name;
    // The kind "bool" accepts triggers too, so scripts can set or clear one here.
    Status s = checkedParameter(a, args[0], "bool", name);
    bool on = false;
    if (s.ok()) s = ScriptArgs::toBool(args[1], on);
    if (s.ok()) a.setBool(name, on);
    return s;
  });
}

}  // namespace engine
