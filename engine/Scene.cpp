/*
 * Builds and searches the object tree of a scene, and keeps the ordered table from which scenes
 * are made. Ownership runs downwards: the scene holds its top-level objects and each object holds
 * its children, so callers get plain references and pointers. Positions in the table serve as
 * build indices.
 */
#include "engine/Scene.h"

#include "engine/Log.h"
#include "engine/Runtime.h"

namespace engine {

Scene::Scene(Runtime& runtime, std::string name, int buildIndex)
    : runtime_(&runtime), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() = default;

GameObject& Scene::createObject(std::string name, GameObject* parent) {
  std::unique_ptr<GameObject> owned(new GameObject(std::move(name), *this));
  GameObject& obj = *owned;
  if (parent) {
    obj.parent_ = parent;
    // The child takes its scene from the parent, not from the scene this was called on.
    obj.scene_ = parent->scene_;
    parent->children_.push_back(std::move(owned));
    obj.activeInHierarchy_ = obj.activeSelf_ && parent->activeInHierarchy_;
  } else {
    roots_.push_back(std::move(owned));
    // Children derive their state from the parent, so holding back the top level while staging
    // holds back what is created beneath it.
    obj.activeInHierarchy_ = obj.activeSelf_ && !staging_;
  }
  return obj;
}

GameObject* Scene::root(std::string_view name) const {
  for (auto& r : roots_)
    if (r->name() == name) return r.get();
  return nullptr;
}

GameObject* Scene::find(std::string_view path) const {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  if (path.empty()) return nullptr;
  auto slash = path.find('/');
  // For "/Root/Child" this looks up "Root" and leaves "Child" to that object's own search. Without
  // a slash the whole path is the name. Only the first root of that name is tried.
  GameObject* top = root(path.substr(0, slash));
  if (!top || slash == std::string_view::npos) return top;
  return top->find(path.substr(slash + 1));
}

namespace {
void walk(GameObject& o, const std::function<void(GameObject&)>& fn) {
  fn(o);
  // Index loop: `fn` may add children; it must not remove them (destruction is deferred).
  for (std::size_t i = 0; i < o.childCount(); ++i) walk(*o.child(i), fn);
}
}  // namespace

void Scene::forEachObject(const std::function<void(GameObject&)>& fn) const {
  // The size is read anew each round, so top-level objects that `fn` adds are visited too.
  for (std::size_t i = 0; i < roots_.size(); ++i) walk(*roots_[i], fn);
}

int SceneCatalogue::add(std::string name, Factory factory) {
  entries_.push_back({std::move(name), std::move(factory)});
  return static_cast<int>(entries_.size()) - 1;
}

int SceneCatalogue::indexOf(std::string_view name) const {
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].name == name) return static_cast<int>(i);
  return -1;
}

std::string SceneCatalogue::nameAt(int index) const {
  if (index < 0 || index >= static_cast<int>(entries_.size())) return {};
  return entries_[static_cast<std::size_t>(index)].name;
}

std::unique_ptr<SceneSource> SceneCatalogue::make(int index) const {
  if (index < 0 || index >= static_cast<int>(entries_.size())) return nullptr;
  return entries_[static_cast<std::size_t>(index)].factory();
}

}  // namespace engine
