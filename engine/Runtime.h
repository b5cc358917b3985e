#pragma once
// The runtime: owns the scenes, the frame loop, time, the behaviours' lifecycle lists, the stored
// settings and the input state. Scene loading (`SceneLoader`) and timed sequences and delayed
// calls (`Scheduler`) live in rooms of their own that the runtime owns and forwards to. One runtime
// is current per process at a time (`Runtime::current()`); tests make a fresh one per case.
//
// One frame (`runFrame`):
//  1. input: held keys and buttons refreshed, pressed-this-frame flags set
//  2. time: unscaledDelta = frame step (clamped to maxDelta), delta = unscaledDelta * timeScale
//  3. onFirstFrame of behaviours enabled since the last frame
//  4. physics: delta accumulates; per fixed step of 0.02 s (at most kMaxPhysicsSteps a frame,
//     the rest of the backlog is dropped): onPhysicsTick, the physics step, its notifications.
//     With time scale 0 there are none.
//  5. onFrame
//  6. timed sequences and delayed calls that are due resume
//  7. animation tasks (state machines advance, their events call operations)
//  8. onLateFrame
//  9. frame tasks (UI cross-fades, tweens): scaled ones by delta, unscaled ones by unscaledDelta
// 10. end of frame: deferred destroys, then a requested scene load or activation, then changed
//     stored settings are handed to the settings writer.

#include <any>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/ComponentIndex.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/SceneLoader.h"
#include "engine/Scheduler.h"
#include "engine/Sequence.h"

namespace engine {

class Settings;
class Assets;

/// Work advanced once per frame outside behaviours (cross-fades, tweens, animators).
class FrameTask {
 public:
  virtual ~FrameTask() = default;
  /// `delta` is scaled game time, `unscaledDelta` real frame time, both for this frame.
  virtual void advance(float delta, float unscaledDelta) = 0;
  /// True for a task that keeps running while the runtime is suspended (the delivery of an
  /// outside service's notifications, whose own screen is what suspended the game).
  virtual bool runsWhileSuspended() const { return false; }
};

/// When a frame task runs within the frame.
enum class FramePhase { Animation, Late };

class PhysicsWorld;

/// The physics world seen from the frame loop (the physics module provides it).
class PhysicsStepper {
 public:
  virtual ~PhysicsStepper() = default;
  /// Advances the simulation by one fixed step and delivers its notifications.
  virtual void step(float fixedDelta) = 0;
  /// The physics world this stepper is, if it is one (asked on every ray cast: no type test and
  /// no call through the table).
  PhysicsWorld* asPhysicsWorld() const { return world_; }

 protected:
  /// Set by a physics world to itself.
  PhysicsWorld* world_ = nullptr;
};

/// The component runtime.
class Runtime {
 public:
  static constexpr float kFixedDelta = 0.02f;
  static constexpr int kMaxPhysicsSteps = 8;
  /// Slack when comparing a clock with a due time: accumulated float frame steps can land a hair
  /// short of a wait's end.
  static constexpr double kTimeEpsilon = 1e-5;

  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  /// The runtime of this process (the most recently made one still alive), or null.
  static Runtime* current() { return current_; }

  // --- time ---
  /// Scaled frame time of this frame (the fixed step inside physics ticks).
  float delta() const { return inPhysics_ ? kFixedDelta : delta_; }
  float unscaledDelta() const { return unscaledDelta_; }
  /// Scaled game time since the runtime started.
  double time() const { return time_; }
  double unscaledTime() const { return unscaledTime_; }
  /// Real seconds of every frame run, suspended ones included (what a driver outside the game
  /// measures its waits in; the game's own clocks stand still while suspended).
  double realTime() const { return realTime_; }
  float timeScale() const { return timeScale_; }
  void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  float maxDelta() const { return maxDelta_; }
  void setMaxDelta(float seconds) { maxDelta_ = seconds; }
  /// Frames run so far; the frame being run counts.
  std::uint64_t frameCount() const { return frameCount_; }

  /// Runs one frame of `unscaledStep` seconds (see the frame order above).
  void runFrame(float unscaledStep);

  // --- scenes ---
  SceneCatalogue& catalogue() { return loader_.catalogue(); }
  /// The scene loaded last (never null: an empty scene before the first load).
  Scene& activeScene() { return *active_; }
  /// Holds objects that survive scene loads.
  Scene& persistentScene() { return *persistent_; }
  /// Asks for a scene by name or build index; it replaces the active scene at the end of this
  /// frame. Returns false (and logs) when there is no such scene.
  bool loadScene(std::string_view name) { return loader_.load(name); }
  bool loadScene(int buildIndex) { return loader_.load(buildIndex); }
  /// Starts a background load; the returned handle reports progress. An unknown scene gives a
  /// handle that has failed.
  std::shared_ptr<SceneLoad> loadSceneAsync(std::string_view name) {
    return loader_.loadAsync(name);
  }
  std::shared_ptr<SceneLoad> loadSceneAsync(int buildIndex) {
    return loader_.loadAsync(buildIndex);
  }
  void setBackgroundLoadMode(BackgroundLoadMode mode, float stepFraction = 0.1f) {
    loader_.setMode(mode, stepFraction);
  }
  /// Times a scene became active through a load (tests and scripts wait on this).
  std::uint64_t sceneActivations() const { return sceneActivations_; }

  // --- objects ---
  /// Creates an object in the active scene (or under `parent`, in the parent's scene).
  GameObject& createObject(std::string name, GameObject* parent = nullptr);
  /// Copies `original` with its children and components as a new top-level object of the active
  /// scene at a world position and rotation; it is live at once if active.
  GameObject* instantiate(const GameObject& original, Vec3 position, Quat rotation);
  GameObject* instantiate(const GameObject& original);
  /// Called on every clone before it goes live, with the original (the type registry uses it to
  /// point references inside the copied hierarchy at the copies).
  using CloneHook = std::function<void(const GameObject& original, GameObject& copy)>;
  void setCloneHook(CloneHook hook) { cloneHook_ = std::move(hook); }
  /// Destroys an object with its children at the end of the frame (or after `delay` seconds of
  /// scaled time). Destroying twice is harmless.
  void destroy(GameObject* object, float delay = 0);
  /// Removes one component at the end of the frame.
  void destroy(Component* component);
  /// Moves a top-level object (or the root of its hierarchy) into the persistent scene.
  void dontDestroyOnLoad(GameObject* object);

  /// Every object of the loaded scenes in hierarchy order: active scene, then persistent.
  void forEachObject(const std::function<void(GameObject&)>& fn) const;
  /// Object by absolute path in the active scene, then the persistent one; or null.
  GameObject* find(std::string_view path) const;
  /// First live T (on an object active in the hierarchy) in hierarchy order; with
  /// `includeInactive`, inactive objects count too (after the active ones). The runtime keeps an
  /// index of its components by kind, so this looks only at the Ts there are.
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const {
    if (const auto* members = index_.members(ComponentIndex::kindId<T>(), &isA<T>))
      return dynamic_cast<T*>(firstInHierarchy(*members, includeInactive));
    T* found = nullptr;
    forEachObject([&](GameObject& o) {
      if (!found && o.activeInHierarchy()) found = o.getComponent<T>();
    });
    if (!found && includeInactive)
      forEachObject([&](GameObject& o) {
        if (!found) found = o.getComponent<T>();
      });
    return found;
  }
  /// Every live T in hierarchy order (on objects active in the hierarchy unless
  /// `includeInactive`).
  template <class T>
  std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    if (const auto* members = index_.members(ComponentIndex::kindId<T>(), &isA<T>)) {
      for (Component* c : inHierarchyOrder(*members, includeInactive))
        out.push_back(dynamic_cast<T*>(c));
      return out;
    }
    forEachObject([&](GameObject& o) {
      if (includeInactive || o.activeInHierarchy())
        for (T* t : o.getComponents<T>()) out.push_back(t);
    });
    return out;
  }
  /// The index of components by kind (GameObject adds to it; components leave it as they go).
  ComponentIndex& componentIndex() { return index_; }

  // --- messages ---
  /// Routes named operations on behaviours (the type registry installs it).
  using MessageRouter =
      std::function<bool(Behaviour& receiver, std::string_view name, const std::any* payload)>;
  void setMessageRouter(MessageRouter router) { router_ = std::move(router); }
  /// Calls the operation `name` on every behaviour of `object` that has one; no receiver is
  /// required. Returns how many received it.
  int sendMessage(GameObject& object, std::string_view name, const std::any* payload = nullptr);

  // --- sequences and delayed calls ---
  /// Starts `sequence` for `owner`; it runs at once up to its first wait.
  void startSequence(Behaviour& owner, Sequence sequence) {
    scheduler_.start(owner, std::move(sequence));
  }
  /// Calls `fn` after `delay` seconds of scaled time unless `owner` (if given) is gone by then.
  void invoke(GameObject* owner, std::function<void()> fn, float delay) {
    scheduler_.invoke(owner, std::move(fn), delay);
  }
  /// Top-level sequences still running (for tests).
  std::size_t runningSequences() const { return scheduler_.running(); }

  // --- frame tasks and physics ---
  void addFrameTask(FramePhase phase, FrameTask* task);
  void removeFrameTask(FrameTask* task);
  /// Installs the physics stepper (null: none). The stepper uninstalls itself when it goes, so the
  /// runtime never holds a dangling one.
  void setPhysics(PhysicsStepper* physics) { physics_ = physics; }
  /// The installed physics stepper, or null.
  PhysicsStepper* physics() const { return physics_; }

  // --- services ---
  Settings& settings() { return *settings_; }
  /// Replaces the stored settings (the command line picks a file; tests use in-memory ones).
  void setSettings(std::unique_ptr<Settings> settings);
  Input& input() { return input_; }
  /// Named assets (textures, materials, clips, controllers) for the life of the runtime.
  Assets& assets() { return *assets_; }
  /// Runs when the runtime shuts down, after its objects are destroyed and before its lists go
  /// (modules outside the engine that hold runtime state release it here).
  void addShutdownHook(std::function<void()> hook) { shutdownHooks_.push_back(std::move(hook)); }

  // --- application ---
  /// Tells every live behaviour, then saves the stored settings and waits for the disk.
  void applicationPause(bool paused);
  /// Suspends the game (true) or resumes it (false), as a phone pauses an application behind a
  /// full-screen advert: the application-pause hooks run with the new state, and while suspended
  /// a frame runs only the frame tasks that run while suspended (with no game time) and its end;
  /// input, game time, physics, ticks, sequences and animation stand still. Repeating the current
  /// state does nothing.
  void suspend(bool suspended);
  /// True while suspended.
  bool suspended() const { return suspended_; }
  void applicationQuit();
  /// Set by the game's quit request; the executable leaves its loop when it sees it.
  bool quitRequested() const { return quitRequested_; }
  void requestQuit() { quitRequested_ = true; }

  /// Counts lifecycle-pass problems (hooks that exceeded the first-frame pass limit).
  std::uint64_t warnings() const { return warnings_; }

 private:
  friend class GameObject;
  friend class Behaviour;
  friend class SceneLoader;

  class TickList {
   public:
    void add(Behaviour* b, int kind);
    void remove(Behaviour* b, int kind);
    /// Drops empty slots and restores execution order; call only between dispatches.
    void tidy(int kind);
    std::vector<Behaviour*> items;
    bool holes = false;
    bool unsorted = false;
  };

  template <class T>
  static bool isA(const Component& c) {
    return dynamic_cast<const T*>(&c) != nullptr;
  }
  /// Of `members`, the first on a loaded object in hierarchy order (active ones only unless
  /// `includeInactive`, and then active ones first), or null.
  Component* firstInHierarchy(const std::vector<Component*>& members, bool includeInactive) const;
  /// Of `members`, those on loaded objects (active ones only unless `includeInactive`), in
  /// hierarchy order.
  std::vector<Component*> inHierarchyOrder(const std::vector<Component*>& members,
                                           bool includeInactive) const;
  /// Where `c` stands in the hierarchy order of the loaded scenes: the scene (active 0,
  /// persistent 1) and the sibling index of each object from the root down, then the component's
  /// place on its object. False when its object is in no loaded scene.
  using HierarchyKey = std::pair<std::vector<std::size_t>, std::size_t>;
  bool hierarchyKey(const Component& c, HierarchyKey& key) const;
  /// Whether `object` is in the active or the persistent scene (not in one being loaded).
  bool inLoadedScene(const GameObject& object) const;

  // Lifecycle.
  void refresh(Behaviour& b);
  void activateTree(GameObject& root);
  void enlist(Behaviour& b);
  void delist(Behaviour& b);
  void optOut(Behaviour& b, int kind);
  void destroyNow(GameObject& object);
  void destroyComponentNow(Component& component);
  void callDestroyHooks(GameObject& object);
  void callDestroyHooks(Behaviour& b);
  std::unique_ptr<GameObject> copyTree(const GameObject& original, Scene& scene,
                                       GameObject* parent);
  /// Runs `hook` on every created behaviour of the objects active in the hierarchy (collected
  /// first, so hooks may change the scene), then saves the stored settings and waits for the disk.
  void tellApplication(const std::function<void(Behaviour&)>& hook);

  // Frame steps.
  /// A frame while suspended (see `suspend`).
  void runSuspendedFrame(float unscaledStep);
  void runFirstFrames();
  void runPhysics();
  void dispatch(int kind);
  void runFrameTasks(FramePhase phase);
  /// Deferred destroys, then (when `changeScenes`) a requested scene load and the background load,
  /// then the stored settings.
  void endOfFrame(bool changeScenes = true);
  /// Hands a built scene over (the loader calls this): every object not marked to survive goes
  /// with its hooks, then the new scene's objects join the hierarchy and come alive.
  void replaceActiveScene(std::unique_ptr<Scene> scene);
  void activateScene();

  // First, so that it outlives every object and scene (components leave it as they go).
  mutable ComponentIndex index_;
  std::unique_ptr<Assets> assets_;
  std::vector<std::function<void()>> shutdownHooks_;

  // Time.
  float timeScale_ = 1;
  float maxDelta_ = 0.25f;
  float delta_ = 0;
  float unscaledDelta_ = 0;
  double time_ = 0;
  double unscaledTime_ = 0;
  double realTime_ = 0;
  double physicsBacklog_ = 0;
  std::uint64_t frameCount_ = 0;
  bool inPhysics_ = false;

  // Scenes.
  SceneLoader loader_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::uint64_t sceneActivations_ = 0;

  // Lists of behaviours for calls that may nest (an enabled behaviour, or one that hears a
  // message, may enable more or send again): one per depth, each kept with its capacity, so a
  // steady frame makes none.
  class ScratchList;
  std::deque<std::vector<Handle<Behaviour>>> scratch_;
  std::size_t scratchDepth_ = 0;

  // Behaviours.
  TickList ticks_[3];
  std::vector<Handle<Behaviour>> startQueue_;
  std::vector<Handle<Behaviour>> startBatch_;
  std::uint64_t enableCounter_ = 0;

  // Deferred destruction.
  std::vector<Handle<GameObject>> destroyQueue_;
  std::vector<Handle<Component>> componentDestroyQueue_;

  // Sequences and delayed calls.
  Scheduler scheduler_;

  // Frame tasks.
  struct TaskSlot {
    FramePhase phase;
    FrameTask* task;
  };
  std::vector<TaskSlot> tasks_;
  bool taskHoles_ = false;

  PhysicsStepper* physics_ = nullptr;
  MessageRouter router_;
  static inline Runtime* current_ = nullptr;
  CloneHook cloneHook_;
  bool destroyedThisFrame_ = false;
  std::unique_ptr<Settings> settings_;
  Input input_;
  bool quitRequested_ = false;
  bool suspended_ = false;
  std::uint64_t warnings_ = 0;
  Runtime* previous_ = nullptr;
};

}  // namespace engine
