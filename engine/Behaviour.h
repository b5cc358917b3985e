#pragma once
// A component with an enabled flag and lifecycle hooks. The runtime owns the call order: it calls
// the protected hooks below; game code overrides the ones it needs.
//
// Hook contracts, in the order a behaviour sees them:
//  1. onCreate      once, the first time its object is active in the hierarchy (at load for
//                   active objects, else on first activation), whether or not it is enabled.
//  2. onEnable      right after onCreate if enabled, and every time it becomes enabled while its
//                   object is active in the hierarchy. onDisable is the reverse (also before
//                   onDestroy when it was enabled).
//  3. onFirstFrame  once, at the start of the first frame in which it is enabled, before its
//                   first onFrame.
//  4. onFrame, onLateFrame, onPhysicsTick   every frame / late in every frame / every fixed step,
//                   only while enabled and active in the hierarchy. Ticking is opt-in: a type that
//                   does not override a tick hook is never called for it again after its first
//                   call.
//  5. onTriggerEnter/Exit, onCollisionEnter/Exit   from the physics step.
//  6. onApplicationPause, onApplicationQuit, onDestroy (only if onCreate ran).
// Within one activation or load, hooks run in hierarchy order, parents before children;
// `executionOrder()` orders first-frame and tick calls between types (lower first; ties keep the
// order in which behaviours were enabled).

#include <cstdint>
#include <functional>

#include "engine/Component.h"
#include "engine/Sequence.h"

namespace engine {

class Collider;
struct Collision;

/// A component with an enabled flag, lifecycle hooks, timed sequences and delayed calls.
class Behaviour : public Component {
 public:
  ~Behaviour() override;

  Behaviour* asBehaviour() override { return this; }

  /// The own enabled flag.
  bool enabled() const { return enabled_; }
  /// Sets the enabled flag; runs onEnable/onDisable when that changes whether it is live.
  void setEnabled(bool enabled);
  /// Enabled and its object active in the hierarchy (its enable hook has run).
  bool isActiveAndEnabled() const { return live_; }

  /// Starts a timed sequence owned by this behaviour's object; it runs at once up to its first
  /// wait and ends with the object, or with this behaviour when it is removed alone.
  void start(Sequence sequence);
  /// Calls `fn` after `delay` seconds of scaled time, unless the object or this behaviour is gone
  /// by then.
  void invoke(std::function<void()> fn, float delay);

  /// Orders first-frame and tick calls between types; lower runs first. Default 0.
  virtual int executionOrder() const { return 0; }

 protected:
  Behaviour() = default;
  Behaviour(const Behaviour& other) : Component(other), enabled_(other.enabled_) {}

  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void onFirstFrame() {}
  virtual void onFrame();
  virtual void onLateFrame();
  virtual void onPhysicsTick();
  virtual void onTriggerEnter(Collider& /*other*/) {}
  virtual void onTriggerExit(Collider& /*other*/) {}
  virtual void onCollisionEnter(const Collision& /*contact*/) {}
  virtual void onCollisionExit(const Collision& /*contact*/) {}
  virtual void onApplicationPause(bool /*paused*/) {}
  virtual void onApplicationQuit() {}
  virtual void onDestroy() {}

 private:
  friend class Runtime;
  friend class GameObject;
  friend class TickList;
  friend class PhysicsDispatch;

  enum TickKind : std::uint8_t { kFrame = 0, kLateFrame = 1, kPhysics = 2, kTickKinds = 3 };

  bool enabled_ = true;
  bool created_ = false;
  bool live_ = false;
  bool started_ = false;
  bool destroyed_ = false;
  bool startQueued_ = false;
  /// Tick kinds this behaviour still takes (cleared when a default hook runs).
  std::uint8_t ticks_ = 0b111;
  int order_ = 0;
  std::uint64_t enableSeq_ = 0;
  std::int32_t tickIndex_[kTickKinds] = {-1, -1, -1};
};

}  // namespace engine
