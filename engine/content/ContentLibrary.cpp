/*
 * Turns JSON texts, from disk or from memory, into checked plans and a scene catalogue. `open`
 * only gathers the texts and hands them to `load`, which drops earlier results and runs
 * `loadFiles`. That goes through the catalogue and layer names, then assets, then prefabs, then
 * scenes, since later stages look names up in earlier ones. Prefab plans are made on demand and
 * kept in `prefabs_`, so a prefab placed by another is checked when first needed. `build` later
 * makes live objects from a finished prefab plan.
 */
#include "engine/content/ContentLibrary.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/content/ContentAssetLoader.h"
#include "engine/content/ContentBuilder.h"
#include "engine/content/ContentFile.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/ContentSceneSource.h"

namespace engine {

namespace {

/// Prefabs may place prefabs this many levels deep.
constexpr std::size_t kMaxPrefabNesting = 16;

/// The name in "<folder>/<name>.json" directly inside `folder`, or "" for any other path.
std::string nameIn(std::string_view path, std::string_view folder) {
  // The 6 is the slash plus the five characters of ".json"; `<=` also refuses an empty name and
  // keeps the indexing below in range. For "prefabs/Robot.json" the folder has 7 characters and
  // the path 18, so the name is the 18 - 7 - 6 = 5 characters from position 8: "Robot".
  if (path.size() <= folder.size() + 6 || path.substr(0, folder.size()) != folder ||
      path[folder.size()] != '/' || path.substr(path.size() - 5) != ".json")
    return {};
  std::string_view name = path.substr(folder.size() + 1, path.size() - folder.size() - 6);
  // A file in a subfolder, such as "prefabs/a/b.json", would give "a/b" and is refused here.
  if (name.find('/') != std::string_view::npos) return {};
  return std::string(name);
}

// Reads the bytes unchanged, with no line-ending translation. An empty file still counts as read
// and gives an empty text, so its problem shows up at parsing instead.
bool readText(const std::filesystem::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  out = text.str();
  return !in.bad();
}

/// A scene name must be usable as a file name in scenes/.
bool usableSceneName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\") == std::string::npos;
}

}  // namespace

// `plan` stays null until the state is `Checked`, and after that if the file has errors.
// `Checking` marks a prefab whose check is still running further up the call stack, which is how
// `prefabPlan` notices a cycle.
struct ContentLibrary::Prefab {
  enum class State { Unchecked, Checking, Checked };
  std::unique_ptr<ContentFile> file;
  State state = State::Unchecked;
  std::shared_ptr<const ContentPlan> plan;
};

// `ownAssets_` is declared before `assets_`, so it is already set when its pointer is taken;
// swapping the two members would break this.
ContentLibrary::ContentLibrary()
    : ownAssets_(std::make_unique<Assets>()), assets_(ownAssets_.get()) {}

// The store is borrowed here: `ownAssets_` stays null and the library never frees `assets`.
ContentLibrary::ContentLibrary(Assets& assets) : assets_(&assets) {}

// Defined here because destroying the map of `unique_ptr<Prefab>` needs the full `Prefab` type,
// which the header only declares.
ContentLibrary::~ContentLibrary() = default;

bool ContentLibrary::open(const std::string& dir) {
  namespace fs = std::filesystem;
  ContentFiles files;
  std::vector<std::string> unreadable;
  const fs::path root(dir);
  auto take = [&](const fs::path& path, const std::string& key) {
    std::string text;
    if (readText(path, text))
      files.emplace(key, std::move(text));
    else
      unreadable.push_back(fmt::format("{}/{}: cannot be read", dir, key));
  };
  std::error_code ec;
  // An absent scenes.json is passed over without a message; `loadFiles` reports it.
  if (fs::is_regular_file(root / "scenes.json", ec)) take(root / "scenes.json", "scenes.json");
  for (const char* folder : {"scenes", "prefabs", "assets"}) {
    // A folder that does not exist sets `ec`, so the loop does not run: each of the three folders
    // is optional.
    fs::directory_iterator it(root / folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
      const fs::path& p = it->path();
      std::error_code fileEc;
      if (p.extension() == ".json" && it->is_regular_file(fileEc))
        take(p, std::string(folder) + "/" + p.filename().string());
    }
    ec.clear();
  }
  bool ok = load(files, dir);
  if (!unreadable.empty()) {
    for (const std::string& e : unreadable) log(e);
    // Added only after `load`, which clears `errors_` at its start. They are logged separately
    // because `load` has already logged its own list.
    errors_.insert(errors_.begin(), unreadable.begin(), unreadable.end());
  }
  return ok && unreadable.empty();
}

bool ContentLibrary::load(const ContentFiles& files, const std::string& root) {
  catalogue_ = SceneCatalogue();
  prefabs_.clear();
  // An exception in the middle of a prefab check can leave names on the chain, which would look
  // like a cycle in the next load.
  prefabChain_.clear();
  errors_.clear();
  // An exception ends the loading early but becomes an ordinary error, so callers only have to
  // look at the result and `errors()`.
  try {
    loadFiles(files, root);
  } catch (const std::exception& e) {
    errors_.push_back(fmt::format("{}: content could not be loaded: {}", root, e.what()));
  }
  for (const std::string& e : errors_) log(e);
  return errors_.empty();
}

// The messages are copied because the `ContentFile` objects for the catalogue, assets and scenes
// are gone once `loadFiles` returns.
void ContentLibrary::report(const ContentFile& file) {
  errors_.insert(errors_.end(), file.errors().begin(), file.errors().end());
}

void ContentLibrary::loadFiles(const ContentFiles& files, const std::string& root) {
  // The catalogue and the layer names come first: everything else is checked against them.
  std::vector<std::string> scenes;
  auto catalogueText = files.find("scenes.json");
  if (catalogueText == files.end()) {
    // The scene list stays empty in this case, but assets and prefabs are still checked.
    errors_.push_back(root + "/scenes.json: missing; it lists the scenes in build order");
  } else {
    ContentFile file(root + "/scenes.json", catalogueText->second);
    const ContentJson& doc = file.json();
    // When the text is not JSON neither branch runs: the constructor has recorded the error and
    // `report` passes it on.
    if (file.parsed() && !doc.is_object()) {
      file.error("", "expected {\"scenes\": [names in build order]}, got " + describeJson(doc));
    } else if (file.parsed()) {
      for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "scenes" && it.key() != "layers")
          file.error("", fmt::format("unknown key '{}' (allowed: scenes, layers)", it.key()));
      auto list = doc.find("scenes");
      if (list == doc.end() || !list->is_array()) {
        file.error("scenes", "expected an array of scene names");
      } else {
        std::set<std::string, std::less<>> seen;
        for (const ContentJson& s : *list) {
          // The type test must come first, since `get<std::string>()` throws on any other JSON
          // type.
          if (!s.is_string() || !usableSceneName(s.get<std::string>())) {
            file.error("scenes",
                       "expected a scene name usable as a file name, got " + describeJson(s));
          } else if (!seen.insert(s.get<std::string>()).second) {
            file.error("scenes", fmt::format("'{}' is listed twice", s.get<std::string>()));
          } else {
            // The order of this list becomes the build order; a name listed twice keeps its first
            // place.
            scenes.push_back(s.get<std::string>());
          }
        }
      }
      auto layers = doc.find("layers");
      if (layers != doc.end() && !layers->is_object()) {
        file.error("layers",
                   "expected an object {\"8\": \"Robot\", ...}, got " + describeJson(*layers));
      } else if (layers != doc.end()) {
        for (auto it = layers->begin(); it != layers->end(); ++it) {
          const std::string& key = it.key();
          // Stays -1 unless the key is one or two digits, a limit that also keeps `std::stoi` from
          // throwing on a huge number. So "8" gives 8, while "x" and "100" stay at -1 and are
          // refused below, as is "0".
          int index = -1;
          if (!key.empty() && key.size() <= 2 &&
              key.find_first_not_of("0123456789") == std::string::npos)
            index = std::stoi(key);
          if (index < 1 || index >= Layers::kCount) {
            file.error("layers",
                       fmt::format("'{}' is not a layer index 1..{}", key, Layers::kCount - 1));
          } else if (!it->is_string() || it->get<std::string>().empty()) {
            file.error("layers",
                       fmt::format("layer {}: expected a name, got {}", key, describeJson(*it)));
          } else {
            // Takes effect at once, so the prefabs and scenes checked later can name this layer.
            Layers::setName(index, it->get<std::string>());
          }
        }
      }
    }
    report(file);
  }

  std::vector<std::unique_ptr<ContentFile>> assetFiles;
  for (const auto& [path, text] : files)
    if (!nameIn(path, "assets").empty())
      assetFiles.push_back(std::make_unique<ContentFile>(fmt::format("{}/{}", root, path), text));
  std::vector<ContentFile*> assetPointers;
  assetPointers.reserve(assetFiles.size());
  for (auto& f : assetFiles) assetPointers.push_back(f.get());
  ContentAssetLoader::load(assetPointers, *assets_);
  // Reported after the loader has run, so that problems it records in the files are included.
  for (auto& f : assetFiles) report(*f);

  // Every prefab is entered before the first is checked, so one can place another whose name sorts
  // after its own.
  for (const auto& [path, text] : files) {
    std::string name = nameIn(path, "prefabs");
    if (name.empty()) continue;
    auto prefab = std::make_unique<Prefab>();
    prefab->file = std::make_unique<ContentFile>(fmt::format("{}/{}", root, path), text);
    prefabs_.emplace(std::move(name), std::move(prefab));
  }
  for (auto& [name, prefab] : prefabs_) {
    std::string why;
    // `why` is dropped: the chain is empty here, so a null plan means the prefab's own file holds
    // the errors, and the next loop reports them.
    prefabPlan(name, why);
  }
  for (auto& [name, prefab] : prefabs_) report(*prefab->file);

  ContentLoader::Links links;
  links.assets = assets_;
  links.prefab = [this](std::string_view name, std::string& why) { return prefabPlan(name, why); };
  for (const std::string& name : scenes) {
    const std::string key = "scenes/" + name + ".json";
    auto text = files.find(key);
    std::shared_ptr<const ContentPlan> plan;
    if (text == files.end()) {
      errors_.push_back(fmt::format("{}/{}: missing (scenes.json lists '{}')", root, key, name));
    } else {
      ContentFile file(fmt::format("{}/{}", root, key), text->second);
      plan = ContentLoader::checkScene(file, links);
      report(file);
    }
    if (plan) {
      // The factory shares ownership of the plan, so copies of the catalogue still work after the
      // library is reloaded or destroyed.
      catalogue_.add(name, [plan] { return std::make_unique<ContentSceneSource>(plan); });
    } else {
      catalogue_.add(name, [name]() -> std::unique_ptr<SceneSource> {
        log("content: scene '" + name + "' has errors (listed at start-up); it is not loaded");
        return nullptr;
      });
    }
  }
}

// Gives the kept plan, or checks the prefab first. The check calls back into this function for
// each prefab placed inside, so it recurses along `prefabChain_`. On null, `why` holds a message
// for the file that asked.
std::shared_ptr<const ContentPlan> ContentLibrary::prefabPlan(std::string_view name,
                                                              std::string& why) {
  auto it = prefabs_.find(name);
  if (it == prefabs_.end()) {
    why = fmt::format("no prefab named '{}'", name);
    return nullptr;
  }
  Prefab& prefab = *it->second;
  switch (prefab.state) {
    case Prefab::State::Checking: {
      std::string chain;
      bool inCycle = false;
      // Names before the repeated one are not part of the loop and are left out. With A, B, C on
      // the chain and B asked for again, the message shows "B -> C -> B".
      for (const std::string& p : prefabChain_) {
        inCycle = inCycle || p == name;
        if (inCycle) chain += p + " -> ";
      }
      why = fmt::format("prefab '{}' includes itself ({}{})", name, chain, name);
      return nullptr;
    }
    case Prefab::State::Checked:
      if (!prefab.plan)
        why = fmt::format("prefab '{}' has errors (see {})", name, prefab.file->label());
      return prefab.plan;
    case Prefab::State::Unchecked:
      break;
  }
  // The prefab is refused before its state changes, so it stays `Unchecked` and can still be
  // checked by itself from `loadFiles`.
  if (prefabChain_.size() >= kMaxPrefabNesting) {
    why = fmt::format("prefabs placed inside prefabs more than {} levels deep", kMaxPrefabNesting);
    return nullptr;
  }
  // State and chain must be set before `checkPrefab`, because the nested calls read both.
  prefab.state = Prefab::State::Checking;
  prefabChain_.emplace_back(name);
  ContentLoader::Links links;
  links.assets = assets_;
  links.prefab = [this](std::string_view n, std::string& w) { return prefabPlan(n, w); };
  prefab.plan = ContentLoader::checkPrefab(*prefab.file, links);
  prefabChain_.pop_back();
  prefab.state = Prefab::State::Checked;
  if (!prefab.plan)
    why = fmt::format("prefab '{}' has errors (see {})", name, prefab.file->label());
  return prefab.plan;
}

std::vector<std::string> ContentLibrary::prefabNames() const {
  std::vector<std::string> out;
  for (const auto& [name, prefab] : prefabs_)
    if (prefab->plan) out.push_back(name);
  return out;
}

GameObject* ContentLibrary::instantiatePrefab(std::string_view name, Scene& scene,
                                              GameObject* parent, Vec3 position, Quat rotation) {
  return build(name, scene, parent, &position, &rotation);
}

GameObject* ContentLibrary::instantiatePrefab(std::string_view name, Scene& scene,
                                              GameObject* parent) {
  return build(name, scene, parent, nullptr, nullptr);
}

GameObject* ContentLibrary::build(std::string_view name, Scene& scene, GameObject* parent,
                                  const Vec3* position, const Quat* rotation) {
  auto it = prefabs_.find(name);
  if (it == prefabs_.end() || !it->second->plan) {
    log(fmt::format("content: instantiate: {} '{}'",
                    it == prefabs_.end() ? "no prefab named" : "errors in prefab", name));
    return nullptr;
  }
  // Tested before anything is built, so a refusal leaves the scene untouched.
  if (parent && parent->scene() != &scene) {
    log(fmt::format("content: instantiate '{}': the parent {} is not in scene '{}'", name,
                    parent->path(), scene.name()));
    return nullptr;
  }
  const std::shared_ptr<const ContentPlan>& plan = it->second->plan;
  ContentBuilder builder(plan);
  // A prefab file is read as a single object, so a plan without errors has exactly one root.
  const std::size_t root = plan->roots.front();
  GameObject& obj = builder.buildTree(root, scene, parent);
  // A null pointer keeps the placement from the prefab file. Placement and reference fields are
  // both settled before `activate`, so no hook sees a half-filled object.
  if (position) obj.transform().setLocalPosition(*position);
  if (rotation) obj.transform().setLocalRotation(*rotation);
  builder.setReferenceFields();
  builder.activate(root);
  return &obj;
}

}  // namespace engine
