#pragma once
// Plays an `AnimatorController` on a scene object: holds this object's parameter values and the
// current state of each layer, advances them in the frame's animation phase and calls the
// states' animation events as named operations on the object. Game behaviours set parameters
// and ask for the current state; the runtime advances it while it is enabled and active.
//
// Chosen semantics: transitions are instant and at most one is taken per layer per frame (any-
// state transitions first, then the current state's own, first match wins); the time left over
// in the frame of a transition is not carried into the new state. Entering a state restarts its
// time at 0 and fires its events keyed at 0. A non-looping state holds its last frame at the end.
// Becoming disabled returns every layer to its default state; parameter values are kept.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/NotCopied.h"
#include "engine/Runtime.h"
#include "engine/animation/AnimatorController.h"

namespace engine {

template <class T>
class TypeBuilder;

/// Animation state machine player attached to a scene object.
class Animator : public Behaviour, private FrameTask {
 public:
  /// Registers this class's fields and operations with the type registry.
  static void registerType(TypeBuilder<Animator>& t);
  /// Loops of one state whose events fire in one frame at most; further loops stay silent.
  static constexpr int kMaxEventLoopsPerFrame = 16;

  Animator() = default;
  /// An animator that plays `controller` (an asset shared with other animators).
  explicit Animator(Handle<AnimatorController> controller);
  /// Copies the controller, parameter values and speed; the copy starts in the default states.
  Animator(const Animator& other) = default;
  ~Animator() override;

  /// Uses `controller` from now on: parameters take its defaults, layers their default states.
  /// Logs each problem `check()` finds; a faulty controller still plays as far as it can. The
  /// animator only reads it; a controller that goes away leaves the animator idle.
  void setController(Handle<AnimatorController> controller);
  /// The controller played, or null.
  AnimatorController* controller() const { return playback_.controller.get(); }

  // Parameters by name. An unknown name or a kind mismatch logs once per name and is ignored;
  // getters then return 0 / false.
  /// Sets an Int parameter.
  void setInteger(std::string_view name, int value);
  /// Value of an Int parameter.
  int getInteger(std::string_view name) const;
  /// Sets a Float parameter.
  void setFloat(std::string_view name, float value);
  /// Value of a Float parameter.
  float getFloat(std::string_view name) const;
  /// Sets a Bool (or Trigger) parameter.
  void setBool(std::string_view name, bool value);
  /// Value of a Bool parameter, or whether a Trigger is set.
  bool getBool(std::string_view name) const;
  /// Sets a Trigger; it stays set until a transition that tests it is taken.
  void setTrigger(std::string_view name);
  /// Clears a Trigger.
  void resetTrigger(std::string_view name);

  /// Playback speed multiplier for all layers.
  float speed() const { return speed_; }
  /// Sets the multiplier; negative values count as 0.
  void setSpeed(float speed) { speed_ = speed < 0 ? 0 : speed; }

  /// Number of layers of the controller (0 without one).
  int layerCount() const { return static_cast<int>(playback_.layers.size()); }
  /// Name of the current state of `layer`, or "" when there is none.
  const std::string& currentStateName(int layer = 0) const;
  /// True when the current state of `layer` carries `tag`.
  bool currentStateHasTag(int layer, std::string_view tag) const;
  /// Clip lengths played in the current state since it was entered (keeps counting past 1).
  float normalizedTime(int layer = 0) const;
  /// Always false: transitions are instant.
  bool isInTransition(int /*layer*/ = 0) const { return false; }
  /// Jumps to `stateName` on `layer` at time 0; its events keyed at 0 fire on the next advance.
  /// An unknown state or layer logs and changes nothing.
  void play(std::string_view stateName, int layer = 0);

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  struct LayerPlayback {
    int state = -1;
    /// Seconds of clip played since the state was entered.
    double time = 0;
    /// Entered but its events keyed at 0 have not fired yet.
    bool fresh = true;
    /// Stamp of the entry (unique per animator), so an event that moves the layer is noticed.
    std::uint64_t entry = 0;
  };
  /// The controller played and where each layer stands in it. A copy plays the same controller
  /// from its default states, as a freshly set controller does.
  struct Playback {
    Playback() = default;
    Playback(const Playback& other) : controller(other.controller) { reset(); }
    Playback& operator=(const Playback&) = delete;
    /// Every layer of the controller in its default state.
    void reset();
    /// Enters `state` on `layer` at time 0 with a new entry stamp.
    void enter(LayerPlayback& layer, int state);
    Handle<AnimatorController> controller;
    std::vector<LayerPlayback> layers;
    std::uint64_t entries = 0;
  };
  /// What the animator has done where it runs; a copy starts afresh.
  struct Session {
    /// The runtime its frame task is registered with, or null.
    Runtime* registeredWith = nullptr;
    /// Parameter names already warned about.
    std::set<std::string, std::less<>> warned;
  };
  /// What the rest of a frame may still do after events ran.
  enum class Flow { Continue, LayerMoved, Stop };

  void advance(float delta, float unscaledDelta) override;
  Flow advanceLayer(std::size_t index, double step, const Handle<Animator>& self);
  Flow fireEvents(std::size_t index, double from, double to, const Handle<Animator>& self);
  int pickTransition(const AnimatorLayer& layer, const LayerPlayback& playback) const;
  bool transitionPasses(const AnimatorTransition& t, const LayerPlayback& playback,
                        float length) const;
  void takeTransition(const AnimatorTransition& t);
  /// Whether the frame may go on after an event ran on a layer entered at `entry`.
  Flow afterEvent(std::size_t index, std::uint64_t entry,
                  const AnimatorController* controller) const;
  const AnimatorState* currentState(std::size_t index) const;
  /// Index of the parameter `name` if it has one of the allowed kinds; logs once otherwise.
  int param(std::string_view name, AnimatorParamKind kind, bool triggerToo) const;
  void warnOnce(std::string_view name, std::string_view problem) const;

  Playback playback_;
  /// Parameter values, indexed like the controller's parameters; Bool and Trigger are 0 or 1.
  std::vector<double> values_;
  float speed_ = 1;
  mutable NotCopied<Session> session_;
};

}  // namespace engine
