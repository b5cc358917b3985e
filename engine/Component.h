#pragma once
// A part attached to a scene object. Plain components (transform-like data, renderers' meshes)
// derive from this; anything with an enabled flag and lifecycle hooks derives from `Behaviour`.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Object.h"

namespace engine {

class GameObject;
class Transform;
class Runtime;
class Behaviour;
class ComponentIndex;

/// Something attached to one scene object, owned by it.
class Component : public Object {
 public:
  ~Component() override;

  /// The object this component is attached to (valid once attached).
  GameObject& gameObject() const { return *owner_; }
  /// False until the component has been added to an object.
  bool attached() const { return owner_ != nullptr; }
  Transform& transform() const;
  Runtime& runtime() const;
  const std::string& tag() const;

  /// The behaviour view of this component, or null for a plain component.
  virtual Behaviour* asBehaviour() { return nullptr; }

  /// A copy of this component for a clone of its object (the copy is not yet attached).
  /// The default copies through the type's registered copier; a type without one is left out
  /// of clones (and the clone logs it).
  virtual std::unique_ptr<Component> clone() const;

 protected:
  Component() = default;
  /// Copies configuration, not attachment: the copy belongs to no object until attached.
  Component(const Component& other) : Object(other) {}

 private:
  friend class GameObject;
  friend class Runtime;
  friend class ComponentIndex;
  GameObject* owner_ = nullptr;
  // The runtime's index of components by kind, while this one is in it (see ComponentIndex).
  ComponentIndex* index_ = nullptr;
  std::uint32_t allSlot_ = 0;
  std::uint64_t kinds_ = 0;
};

}  // namespace engine
