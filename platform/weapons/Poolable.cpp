/*
 * Resolves the owning pool through its handle at each call and registers no fields.
 */
#include "platform/weapons/Poolable.h"

#include "engine/reflect/TypeRegistry.h"
#include "platform/weapons/ObjectPool.h"

namespace platform {

ObjectPool* Poolable::pool() const {
  return owner_->pool.get();
}

void Poolable::registerType(engine::TypeBuilder<Poolable>&) {}

}  // namespace platform
