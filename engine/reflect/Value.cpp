/*
 * Builds record values, looks up their entries and turns values into text for messages. The text
 * form switches on the kind, which is the index of the variant's active alternative, and recurses
 * through arrays and records, so nested content prints in full.
 */
#include "engine/reflect/Value.h"

#include <fmt/format.h>

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace engine {

Value Value::record(Record entries) {
  Value v;
  v.data = std::make_shared<Record>(std::move(entries));
  return v;
}

// A linear scan in which the first of duplicate names wins. The kind test comes first because
// `asRecord` throws on another kind. The pointer leads into the record's own storage, so it lasts
// only while that record lives unchanged.
const Value* Value::entry(std::string_view name) const {
  if (kind() != Kind::Record) return nullptr;
  for (const auto& e : asRecord())
    if (e.name == name) return &e.value;
  return nullptr;
}

const char* kindName(Value::Kind kind) {
  switch (kind) {
    case Value::Kind::Null:
      return "null";
    case Value::Kind::Bool:
      return "bool";
    case Value::Kind::Int:
      return "int";
    case Value::Kind::Float:
      return "float";
    case Value::Kind::String:
      return "string";
    case Value::Kind::Vec2:
      return "2-vector";
    case Value::Kind::Vec3:
      return "vector";
    case Value::Kind::Ref:
      return "reference";
    case Value::Kind::Array:
      return "array";
    case Value::Kind::Record:
      return "record";
    case Value::Kind::Action:
      return "action";
  }
  // Reached when no enumerator matches, as with a variant left valueless by an exception.
  return "?";
}

namespace {
std::string number(float f) {
  std::string s = fmt::format("{}", f);
  return s;
}
}  // namespace

// Quotes and backslashes in strings gain a backslash, so a"b prints as "a\"b"; line breaks pass
// through unchanged.
std::string Value::describe() const {
  switch (kind()) {
    case Kind::Null:
      return "null";
    case Kind::Bool:
      return asBool() ? "true" : "false";
    case Kind::Int:
      return std::to_string(asInt());
    case Kind::Float:
      return number(std::get<float>(data));
    case Kind::String: {
      std::string out = "\"";
      for (char c : asString()) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
      }
      return out + "\"";
    }
    case Kind::Vec2:
      return fmt::format("({}, {})", number(asVec2().x), number(asVec2().y));
    case Kind::Vec3:
      return fmt::format("({}, {}, {})", number(asVec3().x), number(asVec3().y),
                         number(asVec3().z));
    case Kind::Ref: {
      Object* o = asRef();
      if (!o) return "null";
      if (auto* g = dynamic_cast<GameObject*>(o)) return g->path();
      // An unattached component has no object path to show, so it falls through to its bare name.
      if (auto* c = dynamic_cast<Component*>(o); c && c->attached())
        return c->gameObject().path() + " (" + c->name() + ")";
      return o->name();
    }
    case Kind::Array: {
      std::string out = "[";
      const auto& a = asArray();
      // The separator precedes every item but the first: 1, 2 gives [1, 2], and an empty array
      // gives [].
      for (std::size_t i = 0; i < a.size(); ++i) out += (i ? ", " : "") + a[i].describe();
      return out + "]";
    }
    case Kind::Record: {
      std::string out = "{";
      const auto& r = asRecord();
      for (std::size_t i = 0; i < r.size(); ++i)
        out += (i ? ", " : "") + r[i].name + ": " + r[i].value.describe();
      return out + "}";
    }
    case Kind::Action:
      return "action";
  }
  return "?";
}

}  // namespace engine
