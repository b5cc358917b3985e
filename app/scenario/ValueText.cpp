/*
 * Turns an engine value into message text by switching on its kind, recursing into arrays and
 * records so nested values follow the same rules at every depth. Floats, alone or inside vectors,
 * go through describeFloat. References become a scene path or a class name looked up in the type
 * registry, and kinds without a case here use the value's own describe().
 */
#include "app/scenario/ValueText.h"

#include <cmath>
#include <typeindex>

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace app {

std::string describeFloat(float f) {
  std::string s = fmt::format("{}", f);
  // A bare "650" becomes "650.0", while "0.5" and "1e+20" already hold a point or an exponent.
  // Infinity and NaN stay as they are, since ".0" would make no sense on them.
  if (std::isfinite(f) && s.find_first_of(".e") == std::string::npos) s += ".0";
  return s;
}

std::string typeName(const engine::Component& component) {
  if (const engine::TypeInfo* t = engine::TypeRegistry::get().typeOf(component)) return t->name;
  return "component";
}

std::string typeName(const engine::Object& object) {
  if (auto* c = dynamic_cast<const engine::Component*>(&object)) return typeName(*c);
  if (dynamic_cast<const engine::GameObject*>(&object)) return "GameObject";
  // typeid on a reference to a polymorphic object gives its runtime class, so the lookup is by the
  // derived type, not by Object.
  if (const engine::TypeInfo* t = engine::TypeRegistry::get().find(std::type_index(typeid(object))))
    return t->name;
  return "object";
}

std::string describe(const engine::Value& value) {
  using Kind = engine::Value::Kind;
  switch (value.kind()) {
    case Kind::Float:
      return describeFloat(value.asFloat());
    case Kind::Vec2:
      return "(" + describeFloat(value.asVec2().x) + ", " + describeFloat(value.asVec2().y) + ")";
    case Kind::Vec3:
      return "(" + describeFloat(value.asVec3().x) + ", " + describeFloat(value.asVec3().y) + ", " +
             describeFloat(value.asVec3().z) + ")";
    case Kind::Ref: {
      engine::Object* o = value.asRef();
      if (!o) return "null";
      if (auto* g = dynamic_cast<engine::GameObject*>(o)) return g->path();
      // An unattached component is written as "on nothing", and gameObject() is not called for it.
      if (auto* c = dynamic_cast<engine::Component*>(o))
        return typeName(*c) + " on " + (c->attached() ? c->gameObject().path() : "nothing");
      return typeName(*o) + " '" + o->name() + "'";
    }
    case Kind::Array: {
      std::string out = "[";
      const auto& items = value.asArray();
      // Index 0 gets no separator, so an empty array gives "[]" and two floats give "[1.0, 2.0]".
      for (std::size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + describe(items[i]);
      return out + "]";
    }
    case Kind::Record: {
      std::string out = "{";
      const auto& entries = value.asRecord();
      for (std::size_t i = 0; i < entries.size(); ++i)
        out += (i ? ", " : "") + entries[i].name + ": " + describe(entries[i].value);
      return out + "}";
    }
    default:
      return value.describe();
  }
}

}  // namespace app
