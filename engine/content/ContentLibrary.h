#pragma once
// The game's content, loaded from a content folder at start-up: the scene catalogue in build
// order, the prefabs, and the assets. Every file is checked when the library opens, so bad
// content is reported at start-up (in `errors()` and the log) rather than when a scene loads; a
// scene whose file has errors stays in the catalogue (build indices keep their meaning) but its
// loads fail with a log line and the current scene stays. The executable opens one library and
// hands its catalogue to the runtime; tests and the fuzz target load in-memory files.
//
//   engine::ContentLibrary content(runtime.assets());
//   content.open("content");
//   runtime.catalogue() = content.catalogue();
//
// The format is described in content/FORMAT.md. Register every class content names before
// opening (`registerEngineTypes`, then the game's classes).

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Assets.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/content/ContentPlan.h"

namespace engine {

class ContentFile;
class GameObject;

/// Content files by path relative to the content folder: "scenes.json",
/// "scenes/MainMenu.json", "prefabs/EnemyRobot.json", "assets/robots.json".
using ContentFiles = std::map<std::string, std::string, std::less<>>;

/// The checked scenes, prefabs and assets of one content folder.
class ContentLibrary {
 public:
  /// A library that keeps its assets in a store of its own.
  ContentLibrary();
  /// A library that adds its assets to `assets`, which must outlive what is built from them.
  explicit ContentLibrary(Assets& assets);
  ~ContentLibrary();
  ContentLibrary(const ContentLibrary&) = delete;
  ContentLibrary& operator=(const ContentLibrary&) = delete;

  /// Reads and checks the content folder `dir`; true when no file has errors. Call once.
  bool open(const std::string& dir);
  /// The same from files in memory; messages name them `root`/path.
  bool load(const ContentFiles& files, const std::string& root = "content");

  /// Every problem found, "<file>: <object path>: <why>", at most a screenful per file.
  const std::vector<std::string>& errors() const { return errors_; }
  /// The scenes in build order; a factory makes a fresh source per load (null for a scene
  /// whose file has errors). Copy it into `Runtime::catalogue()`.
  const SceneCatalogue& catalogue() const { return catalogue_; }
  /// The store the library's assets were added to.
  Assets& assets() { return *assets_; }

  /// Names of the prefabs that checked without errors, sorted.
  std::vector<std::string> prefabNames() const;
  /// Builds prefab `name` under `parent` (null: top level of `scene`) at a local position and
  /// rotation; fields are set before any hook runs, and it goes live at once in a live scene.
  /// Unknown or broken prefabs are logged and give null.
  GameObject* instantiatePrefab(std::string_view name, Scene& scene, GameObject* parent,
                                Vec3 position, Quat rotation);
  /// The same at the placement the prefab file gives its root.
  GameObject* instantiatePrefab(std::string_view name, Scene& scene, GameObject* parent = nullptr);

 private:
  struct Prefab;
  void loadFiles(const ContentFiles& files, const std::string& root);
  std::shared_ptr<const ContentPlan> prefabPlan(std::string_view name, std::string& why);
  GameObject* build(std::string_view name, Scene& scene, GameObject* parent, const Vec3* position,
                    const Quat* rotation);
  void report(const ContentFile& file);

  std::unique_ptr<Assets> ownAssets_;
  Assets* assets_;
  SceneCatalogue catalogue_;
  std::map<std::string, std::unique_ptr<Prefab>, std::less<>> prefabs_;
  std::vector<std::string> prefabChain_;
  std::vector<std::string> errors_;
};

}  // namespace engine
