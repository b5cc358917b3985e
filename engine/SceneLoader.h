#pragma once
// Scene loading for the runtime: the catalogue, loads asked for by name or build index, and the
// background load with its pacing and activation. `Runtime` owns one and forwards its scene API
// to it; the frame loop calls `endOfFrame` after the deferred destroys.
//
// A plain load builds the whole scene at the end of the frame it was asked in; the last request
// of a frame wins. A background load builds a staging scene (its objects run no hooks) over
// frames, at the pace of the `BackgroundLoadMode`, and hands it over at the end of the frame in
// which it is built and allowed to activate. A second background load replaces the first, which
// then reads as failed. Handing a scene over (old objects go with their hooks, the new scene's
// behaviours come alive) is the runtime's lifecycle work: `Runtime::replaceActiveScene`.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Object.h"
#include "engine/Scene.h"

namespace engine {

class Runtime;

/// How a background load spreads its work over frames.
enum class BackgroundLoadMode {
  /// One unit per frame, as a real loader paces itself.
  Normal,
  /// Everything is built in the first frame (progress reaches 0.9 at once).
  Instant,
  /// A fixed fraction of the whole per frame.
  Step,
};

/// A scene loading in the background: progress is real and stops at 0.9 until activation is
/// allowed; the scene becomes active at the end of the frame in which it is built and allowed.
/// A background scene load in progress (an object, so a handle to it reads empty once the last
/// holder lets it go).
class SceneLoad : public Object {
 public:
  /// 0..1; 0.9 once everything is built but activation is not yet allowed; 1 when active.
  float progress() const;
  bool isDone() const { return done_; }
  bool allowActivation() const { return allowActivation_; }
  void setAllowActivation(bool allow) { allowActivation_ = allow; }
  const std::string& sceneName() const { return sceneName_; }
  /// True when the load could not start (unknown scene, bad content) or was replaced by another.
  bool failed() const { return failed_; }

 private:
  friend class SceneLoader;
  std::string sceneName_;
  int buildIndex_ = -1;
  std::unique_ptr<SceneSource> source_;
  std::unique_ptr<Scene> staging_;
  std::size_t built_ = 0;
  std::size_t total_ = 0;
  double stepProgress_ = 0;
  bool allowActivation_ = true;
  bool done_ = false;
  bool failed_ = false;
};

/// The scene catalogue and the loads of one runtime.
class SceneLoader {
 public:
  /// A loader that builds scenes for `runtime` and hands them to it.
  explicit SceneLoader(Runtime& runtime) : runtime_(&runtime) {}
  SceneLoader(const SceneLoader&) = delete;
  SceneLoader& operator=(const SceneLoader&) = delete;

  /// The scenes in build order.
  SceneCatalogue& catalogue() { return catalogue_; }
  /// Asks for a scene by name; false (and a log line) when there is none.
  bool load(std::string_view name);
  /// Asks for a scene by build index; false (and a log line) when out of range.
  bool load(int buildIndex);
  /// Starts a background load; an unknown scene gives a handle that has failed.
  std::shared_ptr<SceneLoad> loadAsync(std::string_view name);
  /// Starts a background load by build index; out of range gives a handle that has failed.
  std::shared_ptr<SceneLoad> loadAsync(int buildIndex);
  /// Sets the pacing of background loads (`stepFraction` for `Step`; 0 or less reads as 0.1).
  void setMode(BackgroundLoadMode mode, float stepFraction);

  /// End of frame: a requested load is built and handed over, then the background load takes
  /// its frame's share and is handed over when built and allowed.
  void endOfFrame();
  /// Drops the background load's staging scene (the runtime shutting down).
  void abandon();

 private:
  std::shared_ptr<SceneLoad> startAsync(int buildIndex);
  void loadPending();
  void advanceBackgroundLoad();

  Runtime* runtime_;
  SceneCatalogue catalogue_;
  int pendingLoad_ = -1;
  std::shared_ptr<SceneLoad> backgroundLoad_;
  BackgroundLoadMode loadMode_ = BackgroundLoadMode::Normal;
  float loadStep_ = 0.1f;
};

}  // namespace engine
