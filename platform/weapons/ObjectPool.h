#pragma once
// Object pool of the weapon launcher: keeps inactive clones of templates (projectiles, effects,
// enemies) for reuse instead of destroying and cloning them again. A template is poolable when it
// carries a `Poolable` marker. The launcher's shared pool is published in `main`; an object that
// carries its own pool hands itself back with `despawn`.
//
// Clones are new top-level objects of the active scene; the pool keeps handles to them, never
// pointers, so a clone destroyed elsewhere (a scene load) is simply forgotten. Only clones handed
// back with `despawn` are reused; a clone deactivated by other code stays out of the pool.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/NotCopied.h"
#include "engine/Object.h"
#include "engine/reflect/TypeRegistry.h"

namespace platform {

/// Reuses inactive clones of poolable templates.
class ObjectPool : public engine::Behaviour {
 public:
  /// Registers the pool, its published instance and its operations.
  static void registerType(engine::TypeBuilder<ObjectPool>& t);

  ObjectPool() = default;
  /// Copies the configuration, not the pooled clones.
  ObjectPool(const ObjectPool& other) = default;
  /// The launcher's shared pool: the first one created while none is alive; empty when none is.
  static inline engine::Handle<ObjectPool> main;

  /// True when `prefab` carries a `Poolable` marker.
  static bool isPoolable(const engine::GameObject& prefab);
  /// An active clone of `prefab` at `position` and `rotation`: a pooled one when one is free,
  /// otherwise a new clone remembered by this pool.
  engine::GameObject* spawn(const engine::GameObject& prefab, engine::Vec3 position,
                            engine::Quat rotation);
  /// Hands `object` back: it is deactivated and kept for reuse (a pool's own object included).
  void despawn(engine::GameObject& object);

  /// Clones kept by this pool (live ones, handed back or not).
  int pooledCount() const;
  /// Clones handed back and waiting for reuse.
  int freeCount() const;

  /// Hands `object` back to the pool that made it, else to `main` when it is poolable, else
  /// destroys it (at the end of the frame).
  static void release(engine::GameObject& object);
  /// Spawns `prefab` through `main` when it is poolable and a pool is alive, else clones it; the
  /// result is active. Null only when the clone could not be made.
  static engine::GameObject* spawnOrClone(const engine::GameObject& prefab, engine::Vec3 position,
                                          engine::Quat rotation);

 protected:
  /// Publishes this pool in `main` when none is published.
  void onCreate() override;

 private:
  struct Entry;
  /// The clones this pool keeps, in the order they joined it, with an index by object and, per
  /// template, the free ones ordered by when they joined (the earliest is reused first).
  struct Store {
    std::vector<std::shared_ptr<Entry>> entries;
    std::unordered_map<const engine::GameObject*, std::shared_ptr<Entry>> byObject;
    std::unordered_map<const engine::GameObject*, std::vector<std::shared_ptr<Entry>>> free;
    /// How many entries each template has: its free list is kept at least that long, so giving
    /// a clone back never grows it.
    std::unordered_map<const engine::GameObject*, std::size_t> made;
    std::uint64_t nextOrder = 0;
    /// Entries kept after the last sweep of clones destroyed elsewhere.
    std::size_t sweptSize = 0;
  };
  /// Keeps `entry` as free for its template.
  void markFree(const std::shared_ptr<Entry>& entry);
  /// Takes a new entry into the store (and room for it in its template's free list).
  void keep(std::shared_ptr<Entry> entry);
  /// Forgets clones destroyed elsewhere once the store has doubled since the last sweep.
  void sweep();
  /// The clones this pool made; a copy starts with none.
  engine::NotCopied<Store> store_;
};

}  // namespace platform
