#pragma once
// A loaded scene: an ordered list of top-level objects. The runtime holds the active scene and a
// persistent scene for objects that survive scene loads. A scene is built from a `SceneSource`
// in units (top-level objects), so a background load can spread the work over frames.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"

namespace engine {

class Runtime;

/// The objects of one loaded scene.
class Scene {
 public:
  Scene(Runtime& runtime, std::string name, int buildIndex);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  /// Index in the scene catalogue; -1 for the persistent scene and scenes built by hand.
  int buildIndex() const { return buildIndex_; }
  Runtime& runtime() const { return *runtime_; }

  /// Creates an object, active by default, at the top level or under `parent` (which must belong
  /// to this scene). On an object that ends up active in the hierarchy, components added later
  /// run their hooks at once.
  GameObject& createObject(std::string name, GameObject* parent = nullptr);

  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  /// First top-level object of that name, or null.
  GameObject* root(std::string_view name) const;
  /// Object by absolute path "/Root/Child" (or "Root/Child"), or null.
  GameObject* find(std::string_view path) const;
  /// Calls `fn` on every object in hierarchy order (parents before children).
  void forEachObject(const std::function<void(GameObject&)>& fn) const;

 private:
  friend class GameObject;
  friend class Runtime;
  friend class SceneLoader;
  Runtime* runtime_;
  std::string name_;
  int buildIndex_;
  /// While a background load builds a scene, its objects stay out of the hierarchy's hooks.
  bool staging_ = false;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

/// Builds a scene's content in units, so loading can be spread over frames. A source has been
/// checked before it is handed to the runtime: building a unit cannot fail.
class SceneSource {
 public:
  virtual ~SceneSource() = default;
  /// How many units (usually top-level objects) the scene has.
  virtual std::size_t unitCount() const = 0;
  /// Builds unit `index` into `scene` (objects are not yet live: no hooks run).
  virtual void buildUnit(std::size_t index, Scene& scene) = 0;
};

/// A scene source from a list of functions, one per unit (scenes written in code, tests).
class FunctionSceneSource final : public SceneSource {
 public:
  explicit FunctionSceneSource(std::vector<std::function<void(Scene&)>> units)
      : units_(std::move(units)) {}
  std::size_t unitCount() const override { return units_.size(); }
  void buildUnit(std::size_t index, Scene& scene) override { units_[index](scene); }

 private:
  std::vector<std::function<void(Scene&)>> units_;
};

/// The scenes of the game in build order. Each entry makes a fresh source when loaded; a factory
/// that returns null (for example a content file that fails its checks) makes the load fail with
/// a log line and the current scene stays.
class SceneCatalogue {
 public:
  using Factory = std::function<std::unique_ptr<SceneSource>()>;
  /// Appends a scene; its build index is its position.
  int add(std::string name, Factory factory);
  std::size_t size() const { return entries_.size(); }
  /// Build index of a named scene, or -1.
  int indexOf(std::string_view name) const;
  /// Name at a build index ("" when out of range).
  std::string nameAt(int index) const;
  std::unique_ptr<SceneSource> make(int index) const;

 private:
  struct Entry {
    std::string name;
    Factory factory;
  };
  std::vector<Entry> entries_;
};

}  // namespace engine
