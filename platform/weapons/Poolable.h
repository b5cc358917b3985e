#pragma once
// Marker that makes a template poolable: the weapon launcher and the game's death effects spawn
// such templates through `ObjectPool` instead of cloning them anew. On a pooled clone it also
// remembers the pool and the template it came from, so the clone can be handed back
// (`ObjectPool::release`). That memory is run-time state: a copy starts without it.

#include <memory>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/NotCopied.h"
#include "engine/Object.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace platform {

class ObjectPool;

/// Marks a template as poolable; on a pooled clone, names its pool and template.
class Poolable : public engine::Component {
 public:
  /// Registers the marker (it has no fields).
  static void registerType(engine::TypeBuilder<Poolable>& t);

  Poolable() = default;
  /// A copy is a plain marker: it belongs to no pool yet.
  Poolable(const Poolable& other) = default;
  /// The pool that made this clone; empty on a template or once the pool is gone.
  ObjectPool* pool() const;
  /// The template this clone was made from; empty on a template.
  engine::GameObject* prefab() const { return owner_->prefab.get(); }

 private:
  friend class ObjectPool;
  /// The pool and template this object was made for; a copy belongs to no pool.
  struct Owner {
    engine::Handle<ObjectPool> pool;
    engine::Handle<engine::GameObject> prefab;
  };
  engine::NotCopied<Owner> owner_;
};

}  // namespace platform
