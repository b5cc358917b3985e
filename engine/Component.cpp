/*
 * Forwards transform, runtime and tag to the owning object, so a component must be attached before
 * they are called. Cloning uses the type's registered copier and yields null without one.
 */
#include "engine/Component.h"

#include "engine/ComponentIndex.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

Component::~Component() {
  // Null when the component was never indexed or the index was destroyed first.
  if (index_) index_->remove(*this);
}

Transform& Component::transform() const {
  return owner_->transform();
}

Runtime& Component::runtime() const {
  return owner_->runtime();
}

const std::string& Component::tag() const {
  return owner_->tag();
}

std::unique_ptr<Component> Component::clone() const {
  const TypeInfo* t = TypeRegistry::get().typeOf(*this);
  if (t && t->copy) return t->copy(*this);
  return nullptr;
}

}  // namespace engine
