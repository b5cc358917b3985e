#include "platform/weapons/ObjectPool.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/weapons/Poolable.h"

namespace platform {

struct ObjectPool::Entry {
  engine::Handle<engine::GameObject> prefab;
  engine::Handle<engine::GameObject> object;
  bool free = false;
  /// When the entry joined the pool: of a template's free clones, the earliest is reused.
  std::uint64_t order = 0;
};

namespace {
bool gone(const engine::Handle<engine::GameObject>& object) {
  return !object || object->isDestroying();
}
// A template's free list is a heap whose top is the entry that joined first.
constexpr auto kLater = [](const auto& a, const auto& b) { return a->order > b->order; };
}  // namespace

bool ObjectPool::isPoolable(const engine::GameObject& prefab) {
  return prefab.getComponent<Poolable>() != nullptr;
}

void ObjectPool::markFree(const std::shared_ptr<Entry>& entry) {
  if (entry->free) return;
  entry->free = true;
  // An entry without a template is never reused, so it joins no free list.
  const engine::GameObject* prefab = entry->prefab.get();
  if (!prefab) return;
  auto& list = store_->free[prefab];
  list.push_back(entry);
  std::push_heap(list.begin(), list.end(), kLater);
}

void ObjectPool::keep(std::shared_ptr<Entry> entry) {
  Store& s = *store_;
  if (const engine::GameObject* prefab = entry->prefab.get()) {
    const std::size_t count = ++s.made[prefab];
    auto& list = s.free[prefab];
    if (list.capacity() < count) list.reserve(std::max(count, 2 * list.capacity()));
  }
  s.entries.push_back(entry);
  engine::GameObject* object = entry->object.get();
  s.byObject.insert_or_assign(object, std::move(entry));
}

void ObjectPool::sweep() {
  Store& s = *store_;
  if (s.entries.size() < 2 * s.sweptSize + 64) return;
  std::erase_if(s.entries, [](const std::shared_ptr<Entry>& e) { return gone(e->object); });
  std::erase_if(s.byObject, [](const auto& kv) { return gone(kv.second->object); });
  s.made.clear();
  for (const auto& e : s.entries)
    if (const engine::GameObject* prefab = e->prefab.get()) ++s.made[prefab];
  for (auto it = s.free.begin(); it != s.free.end();) {
    std::erase_if(it->second, [](const std::shared_ptr<Entry>& e) { return gone(e->object); });
    std::make_heap(it->second.begin(), it->second.end(), kLater);
    // A template with clones left keeps its list (and its room) for when they come back.
    it = it->second.empty() && !s.made.contains(it->first) ? s.free.erase(it) : std::next(it);
  }
  s.sweptSize = s.entries.size();
}

engine::GameObject* ObjectPool::spawn(const engine::GameObject& prefab, engine::Vec3 position,
                                      engine::Quat rotation) {
  Store& s = *store_;
  // The earliest free clone of this template; clones destroyed elsewhere are dropped on the way.
  if (auto found = s.free.find(&prefab); found != s.free.end()) {
    auto& list = found->second;
    while (!list.empty()) {
      std::pop_heap(list.begin(), list.end(), kLater);
      std::shared_ptr<Entry> e = std::move(list.back());
      list.pop_back();
      if (!e->free || gone(e->object) || e->prefab.get() != &prefab) continue;
      engine::GameObject& object = *e->object;
      e->free = false;
      object.transform().setPosition(position);
      object.transform().setRotation(rotation);
      object.setActive(true);
      return &object;
    }
  }
  if (!attached()) {
    engine::log("ObjectPool: spawn of " + prefab.name() + " on a pool that is on no object");
    return nullptr;
  }
  engine::GameObject* object = runtime().instantiate(prefab, position, rotation);
  if (!object) return nullptr;
  sweep();
  auto entry = std::make_shared<Entry>();
  entry->prefab = const_cast<engine::GameObject*>(&prefab);
  entry->object = object;
  entry->order = s.nextOrder++;
  keep(std::move(entry));
  if (auto* marker = object->getComponent<Poolable>()) {
    marker->owner_->pool = this;
    marker->owner_->prefab = const_cast<engine::GameObject*>(&prefab);
  }
  // Templates are usually kept inactive; their clones go live here.
  object->setActive(true);
  return object;
}

void ObjectPool::despawn(engine::GameObject& object) {
  Store& s = *store_;
  auto found = s.byObject.find(&object);
  // An entry for an object destroyed elsewhere whose memory now holds `object` is not its entry.
  if (found == s.byObject.end() || found->second->object.get() != &object) {
    // An object this pool did not make (its own object, a scene-placed enemy) is kept too; it is
    // reused for the template its marker names, if any.
    sweep();
    auto entry = std::make_shared<Entry>();
    entry->object = &object;
    if (auto* marker = object.getComponent<Poolable>()) entry->prefab = marker->owner_->prefab;
    entry->order = s.nextOrder++;
    keep(std::move(entry));
    found = s.byObject.find(&object);
  }
  markFree(found->second);
  object.setActive(false);
}

int ObjectPool::pooledCount() const {
  return static_cast<int>(std::count_if(
      store_->entries.begin(), store_->entries.end(),
      [](const std::shared_ptr<Entry>& e) { return e->object && !e->object->isDestroying(); }));
}

int ObjectPool::freeCount() const {
  return static_cast<int>(std::count_if(store_->entries.begin(), store_->entries.end(),
                                        [](const std::shared_ptr<Entry>& e) {
                                          return e->free && e->object && !e->object->isDestroying();
                                        }));
}

void ObjectPool::release(engine::GameObject& object) {
  auto* marker = object.getComponent<Poolable>();
  if (marker && marker->pool()) {
    marker->pool()->despawn(object);
  } else if (marker && main) {
    main->despawn(object);
  } else {
    object.runtime().destroy(&object);
  }
}

engine::GameObject* ObjectPool::spawnOrClone(const engine::GameObject& prefab,
                                             engine::Vec3 position, engine::Quat rotation) {
  if (main && isPoolable(prefab)) return main->spawn(prefab, position, rotation);
  engine::Runtime* rt = engine::Runtime::current();
  if (!rt) return nullptr;
  engine::GameObject* object = rt->instantiate(prefab, position, rotation);
  if (object) object->setActive(true);
  return object;
}

void ObjectPool::onCreate() {
  if (!main) main = this;
}

void ObjectPool::registerType(engine::TypeBuilder<ObjectPool>& t) {
  t.published(&ObjectPool::main);
  t.readOnly("pooledCount", &ObjectPool::pooledCount);
  t.readOnly("freeCount", &ObjectPool::freeCount);
}

}  // namespace platform
