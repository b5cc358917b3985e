/*
 * Implements the scene tree: each object owns its children and components, while root objects are
 * owned by their scene. Moving an object transfers that ownership between sibling lists and then
 * brings scene, pose and active state into line. Activity is cached per object as its own flag
 * combined with its parent's, and the runtime is told only when the combined result changes. The
 * layer name table, shared by the whole process, is kept here too.
 */
#include "engine/GameObject.h"

#include <algorithm>
#include <array>
#include <atomic>

#include "engine/Behaviour.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

namespace engine {

namespace {
// Built on first use. Slot 3 and those from 6 on start out unnamed.
std::array<std::string, Layers::kCount>& layerNames() {
  static std::array<std::string, Layers::kCount> names = [] {
    std::array<std::string, Layers::kCount> n{};
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}
}  // namespace

int Layers::nameToLayer(std::string_view name) {
  auto& names = layerNames();
  // Unnamed slots are skipped, so an empty name gives -1 rather than the first free layer.
  for (int i = 0; i < kCount; ++i)
    if (!names[static_cast<std::size_t>(i)].empty() && names[static_cast<std::size_t>(i)] == name)
      return i;
  return -1;
}

std::string Layers::layerToName(int layer) {
  if (layer < 0 || layer >= kCount) return {};
  return layerNames()[static_cast<std::size_t>(layer)];
}

void Layers::setName(int layer, std::string name) {
  if (layer < 0 || layer >= kCount) return;
  layerNames()[static_cast<std::size_t>(layer)] = std::move(name);
}

GameObject::GameObject(std::string name, Scene& scene)
    : Object(std::move(name)), transform_(*this), scene_(&scene) {}

GameObject::~GameObject() {
  // Children first, then components, so a component never outlives what it was attached to.
  children_.clear();
  components_.clear();
}

Runtime& GameObject::runtime() const {
  return scene_->runtime();
}

GameObject* GameObject::child(std::size_t index) const {
  return index < children_.size() ? children_[index].get() : nullptr;
}

GameObject* GameObject::child(std::string_view name) const {
  for (auto& c : children_)
    if (c->name() == name) return c.get();
  return nullptr;
}

// Walks down one name at a time from this object. Empty parts are ignored, so "a//b" equals "a/b"
// and an empty path returns this object. Only the first child of a given name is followed: if a
// second "a" holds "b", "a/b" still gives null.
GameObject* GameObject::find(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    if (!part.empty()) {
      at = at->child(part);
      if (!at) return nullptr;
    }
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<GameObject*>(at);
}

std::vector<std::unique_ptr<GameObject>>& GameObject::siblings() {
  return parent_ ? parent_->children_ : scene_->roots_;
}

std::size_t GameObject::siblingIndex() const {
  auto& list = const_cast<GameObject*>(this)->siblings();
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return i;
  return 0;
}

void GameObject::setSiblingIndex(std::size_t index) {
  auto& list = siblings();
  std::size_t from = siblingIndex();
  // Clamps to the last place. The index counts positions after the removal: moving A to 2 in [A,
  // B, C, D] gives [B, C, A, D].
  index = std::min(index, list.size() - 1);
  if (from == index) return;
  auto owned = std::move(list[from]);
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(owned));
}

// Hands ownership to the caller and leaves parent_ and scene_ as they were; setParent updates
// them.
std::unique_ptr<GameObject> GameObject::detach() {
  auto& list = siblings();
  // From the back: teardown and scene replacement destroy the last root first.
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (it->get() == this) {
      auto owned = std::move(*it);
      // A reverse iterator's base lies one element further on, so stepping once more makes it
      // point at the emptied slot.
      list.erase(std::next(it).base());
      return owned;
    }
  }
  return nullptr;
}

bool GameObject::isSelfOrDescendant(const GameObject* other) const {
  for (const GameObject* o = other; o; o = o->parent_)
    if (o == this) return true;
  return false;
}

void GameObject::setSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (auto& c : children_) c->setSceneRecursive(scene);
}

namespace {
std::atomic<std::uint64_t> parentChangeCount{0};
}  // namespace

std::uint64_t GameObject::parentChanges() {
  return parentChangeCount.load(std::memory_order_relaxed);
}

// A null parent makes the object a root of its current scene. Moving it under itself or a
// descendant is refused, since the tree would then own itself in a loop.
void GameObject::setParent(GameObject* parent, bool keepWorld) {
  if (parent == parent_) return;
  if (parent && isSelfOrDescendant(parent)) {
    log("setParent: '" + path() + "' cannot become a child of its own descendant '" +
        parent->path() + "'");
    return;
  }
  // The world pose must be read before the move, while it still follows from the old parent.
  Vec3 pos = transform_.position();
  Quat rot = transform_.rotation();
  Vec3 lossy = transform_.lossyScale();
  auto owned = detach();
  if (!owned) return;
  parent_ = parent;
  // Goes up once per completed move, in any scene, so comparing two readings shows whether some
  // parent has changed.
  parentChangeCount.fetch_add(1, std::memory_order_relaxed);
  transform_.moved();
  if (parent) {
    if (parent->scene_ != scene_) setSceneRecursive(parent->scene_);
    parent->children_.push_back(std::move(owned));
  } else {
    scene_->roots_.push_back(std::move(owned));
  }
  if (keepWorld) {
    transform_.setPosition(pos);
    transform_.setRotation(rot);
    Vec3 parentScale = parent ? parent->transform_.lossyScale() : Vec3::one();
    // World scale 6 under a parent of scale 2 becomes local scale 3; on an axis where the parent's
    // scale is 0, the world value is kept.
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    transform_.setLocalScale(
        {div(lossy.x, parentScale.x), div(lossy.y, parentScale.y), div(lossy.z, parentScale.z)});
  }
  // Roots of a staging scene count as having an inactive parent, so nothing in it becomes active
  // yet.
  bool parentActive = parent ? parent->activeInHierarchy_ : !scene_->staging_;
  if ((activeSelf_ && parentActive) != activeInHierarchy_) {
    refreshHierarchy(parentActive);
    runtime().activateTree(*this);
  }
}

std::string GameObject::path() const {
  std::string out;
  for (const GameObject* o = this; o; o = o->parent_) out.insert(0, "/" + o->name());
  return out;
}

// Updates the flags of the whole subtree before the callers notify the runtime, so hooks see a
// consistent state.
void GameObject::refreshHierarchy(bool parentActive) {
  activeInHierarchy_ = activeSelf_ && parentActive;
  for (auto& c : children_) c->refreshHierarchy(activeInHierarchy_);
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  bool parentActive = parent_ ? parent_->activeInHierarchy_ : !scene_->staging_;
  // Under an inactive parent only the own flag changes; it takes effect once the parent becomes
  // active.
  if ((activeSelf_ && parentActive) == activeInHierarchy_) return;
  refreshHierarchy(parentActive);
  runtime().activateTree(*this);
}

// Takes ownership; the component must not be null. An unnamed one receives the object's name.
Component& GameObject::addComponent(std::unique_ptr<Component> component) {
  Component& ref = *component;
  component->owner_ = this;
  if (component->name().empty()) component->setName(name());
  components_.push_back(std::move(component));
  // Indexed before the refresh, so that a creation hook run there can already find this component
  // by type.
  runtime().componentIndex().add(ref);
  if (Behaviour* b = ref.asBehaviour(); b && activeInHierarchy_) runtime().refresh(*b);
  return ref;
}

// Gathers parents before children. Handles are used so that a behaviour destroyed before its turn
// reads as empty instead of dangling.
void GameObject::collectBehaviours(std::vector<Handle<Behaviour>>& out) {
  for (auto& c : components_)
    if (Behaviour* b = c->asBehaviour()) out.emplace_back(b);
  for (auto& c : children_) c->collectBehaviours(out);
}

}  // namespace engine
