#pragma once
// A scene object: name, tag, layer, own active flag, transform, ordered children and components.
// Objects are owned by their scene (roots) or by their parent (children); code elsewhere holds
// `Handle<GameObject>`. Create objects through `Scene::createObject` or `Runtime::createObject`,
// destroy them through `Runtime::destroy` (deferred to the end of the frame).
//
// Activation: an object is active in the hierarchy when it and all its parents are active.
// Changing that runs the lifecycle hooks of the affected behaviours at once, in hierarchy order,
// parents before children.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"

namespace engine {

class Scene;
class Runtime;

/// Names of the physics and rendering layers by index; index 0 is "Default".
class Layers {
 public:
  static constexpr int kCount = 32;
  /// Index of a named layer, or -1.
  static int nameToLayer(std::string_view name);
  /// Name of a layer index ("" for an unnamed one).
  static std::string layerToName(int layer);
  /// Names a layer (content does this at start-up).
  static void setName(int layer, std::string name);
};

/// An entity of a loaded scene.
class GameObject final : public Object {
 public:
  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }

  /// The object's own active flag.
  bool activeSelf() const { return activeSelf_; }
  /// True when this object and all its parents are active.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Sets the own active flag; runs enable/disable hooks of the behaviours this affects.
  void setActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene* scene() const { return scene_; }
  Runtime& runtime() const;

  /// Set once `Runtime::destroy` has been asked for; the object goes at the end of the frame.
  bool isDestroying() const { return destroying_; }

  // --- hierarchy ---
  GameObject* parent() const { return parent_; }
  std::size_t childCount() const { return children_.size(); }
  GameObject* child(std::size_t index) const;
  /// First direct child of that name, or null.
  GameObject* child(std::string_view name) const;
  /// Descendant by a relative path "a/b/c" (an empty path is this object), or null.
  GameObject* find(std::string_view relativePath) const;
  /// Position among the parent's children (or the scene's roots).
  std::size_t siblingIndex() const;
  void setSiblingIndex(std::size_t index);
  /// Moves this object under `parent` (null: to the top level of its scene). With
  /// `keepWorld`, the world position, rotation and scale are kept.
  void setParent(GameObject* parent, bool keepWorld = true);
  /// How many times any object anywhere was given a new parent: equal counts mean no object
  /// changed parents in between.
  static std::uint64_t parentChanges();
  /// Absolute path "/Root/Child/Name".
  std::string path() const;
  /// True when `other` is this object or one of its descendants.
  bool isSelfOrDescendant(const GameObject* other) const;

  // --- components ---
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  /// Attaches a component; on an object active in the hierarchy its hooks run at once.
  Component& addComponent(std::unique_ptr<Component> component);
  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    addComponent(std::unique_ptr<Component>(std::move(owned)));
    return ref;
  }
  /// First component of type T on this object, or null.
  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  /// First T on this object or a descendant, depth first; inactive ones only when asked.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (auto& c : children_)
      if (auto* t = c->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto& c : children_) c->getComponentsInChildren<T>(out, includeInactive);
  }
  /// First T on this object or one of its parents.
  template <class T>
  T* getComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (auto* t = o->getComponent<T>()) return t;
    return nullptr;
  }

  /// Children in order (owned).
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }

 private:
  friend class Scene;
  friend class Runtime;
  GameObject(std::string name, Scene& scene);

  void refreshHierarchy(bool parentActive);
  void setSceneRecursive(Scene* scene);
  std::unique_ptr<GameObject> detach();
  std::vector<std::unique_ptr<GameObject>>& siblings();
  void collectBehaviours(std::vector<Handle<Behaviour>>& out);

  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroying_ = false;
  Transform transform_;
  Scene* scene_;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
