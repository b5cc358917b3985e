#include "platform/weapons/ObjectPool.h"

#include <algorithm>
#include <string>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/weapons/Poolable.h"

namespace platform {

struct ObjectPool::Entry {
  engine::Handle<engine::GameObject> prefab;
  engine::Handle<engine::GameObject> object;
  bool free = false;
};

bool ObjectPool::isPoolable(const engine::GameObject& prefab) {
  return prefab.getComponent<Poolable>() != nullptr;
}

engine::GameObject* ObjectPool::spawn(const engine::GameObject& prefab, engine::Vec3 position,
                                      engine::Quat rotation) {
  // Forget clones destroyed elsewhere before looking for a free one.
  std::erase_if(*entries_, [](const std::shared_ptr<Entry>& e) {
    return !e->object || e->object->isDestroying();
  });
  for (const auto& e : *entries_) {
    if (!e->free || e->prefab.get() != &prefab) continue;
    engine::GameObject& object = *e->object;
    e->free = false;
    object.transform().setPosition(position);
    object.transform().setRotation(rotation);
    object.setActive(true);
    return &object;
  }
  if (!attached()) {
    engine::log("ObjectPool: spawn of " + prefab.name() + " on a pool that is on no object");
    return nullptr;
  }
  engine::GameObject* object = runtime().instantiate(prefab, position, rotation);
  if (!object) return nullptr;
  auto entry = std::make_shared<Entry>();
  entry->prefab = const_cast<engine::GameObject*>(&prefab);
  entry->object = object;
  entries_->push_back(std::move(entry));
  if (auto* marker = object->getComponent<Poolable>()) {
    marker->owner_->pool = this;
    marker->owner_->prefab = const_cast<engine::GameObject*>(&prefab);
  }
  // Templates are usually kept inactive; their clones go live here.
  object->setActive(true);
  return object;
}

void ObjectPool::despawn(engine::GameObject& object) {
  auto it = std::find_if(entries_->begin(), entries_->end(), [&](const std::shared_ptr<Entry>& e) {
    return e->object.get() == &object;
  });
  if (it == entries_->end()) {
    // An object this pool did not make (its own object, a scene-placed enemy) is kept too; it is
    // reused for the template its marker names, if any.
    auto entry = std::make_shared<Entry>();
    entry->object = &object;
    if (auto* marker = object.getComponent<Poolable>()) entry->prefab = marker->owner_->prefab;
    entries_->push_back(entry);
    it = entries_->end() - 1;
  }
  (*it)->free = true;
  object.setActive(false);
}

int ObjectPool::pooledCount() const {
  return static_cast<int>(std::count_if(
      entries_->begin(), entries_->end(),
      [](const std::shared_ptr<Entry>& e) { return e->object && !e->object->isDestroying(); }));
}

int ObjectPool::freeCount() const {
  return static_cast<int>(
      std::count_if(entries_->begin(), entries_->end(), [](const std::shared_ptr<Entry>& e) {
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
