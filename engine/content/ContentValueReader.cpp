/*
 * Turns the JSON of one field into a `PlanValue`, with the field's type description deciding which
 * JSON is accepted. `read` starts a recursion that goes down through arrays and record entries,
 * passes references to `readReference`, and on the way back folds containers that name no objects
 * into ready literals. Messages travel up through `why`, gaining an element index or entry name at
 * each level. References are looked up in a borrowed plan, so its objects and their components
 * must be in place before reading starts.
 */
#include "engine/content/ContentValueReader.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <map>

#include <fmt/format.h>

#include "engine/Assets.h"
#include "engine/content/ContentAssetLoader.h"
#include "engine/content/ContentLoader.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

namespace {

using Json = ContentJson;

// The result points into `object`, so it is good only while that JSON lives.
const Json* member(const Json& object, std::string_view key) {
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

std::string mismatch(std::string_view expected, const Json& got) {
  return fmt::format("expected {}, got {}", expected, describeJson(got));
}

/// What a reference field accepts, from the name its type description carries.
struct RefTarget {
  enum class Kind { Object, Component, AnyComponent, AnyBehaviour, Asset, Unsupported };
  Kind kind = Kind::Unsupported;
  const TypeInfo* type = nullptr;
};

// The general names are matched before the registry is asked, so fields of those types work even
// when no class is registered under the name.
RefTarget refTarget(const TypeDesc& desc) {
  using K = RefTarget::Kind;
  if (desc.name == "GameObject" || desc.name == "Object") return {K::Object, nullptr};
  if (desc.name == "Component") return {K::AnyComponent, nullptr};
  if (desc.name == "Behaviour") return {K::AnyBehaviour, nullptr};
  const TypeInfo* t = TypeRegistry::get().find(desc.name);
  if (!t) return {K::Unsupported, nullptr};
  if (t->isComponent) return {K::Component, t};
  if (ContentAssetLoader::isAssetType(t->type)) return {K::Asset, t};
  // Reached when the class is registered under a name other than the ones matched above.
  if (t->type == std::type_index(typeid(GameObject))) return {K::Object, nullptr};
  return {K::Unsupported, t};
}

// `j` must already be known to be a number. 1e39 is refused, while 0.1 passes and is rounded to a
// float.
bool toFloat(const Json& j, float& out, std::string& why) {
  double d = j.get<double>();
  // Converting a double beyond float's range is undefined: check first.
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
    why = fmt::format("number {} is out of range for float", j.dump());
    return false;
  }
  out = static_cast<float>(d);
  return true;
}

/// A value that names no objects becomes a ready literal.
void collapse(PlanValue& v) {
  // Folding works from the inside out: in [[1, 2], [3]] both inner arrays are literals before the
  // outer one is folded. One object reference keeps every container around it unfolded, because
  // its object does not exist yet.
  if (v.refersToObjects()) return;
  // An empty object list will do, since no object is named. This must run before the resets below,
  // as it reads the kind, items and names.
  v.literal = v.resolve({});
  v.kind = PlanValue::Kind::Literal;
  v.items.clear();
  v.names.clear();
}

bool fail(std::string& why, std::string text) {
  why = std::move(text);
  return false;
}

}  // namespace

// Both the plan and the store are borrowed and must outlive the reader.
ContentValueReader::ContentValueReader(const ContentPlan& plan, const Assets* assets)
    : plan_(plan), assets_(assets) {}

// Pass a fresh `out`: simple values set only `literal` and count on the default kind, while arrays
// and records append to `items`. After false it may be partly filled, so discard it.
bool ContentValueReader::read(const Json& json, const TypeDesc& type, std::size_t holder,
                              PlanValue& out, std::string& why) const {
  return readValue(json, type, holder, 0, out, why);
}

/// True when components of this class are behaviours (they have an enabled flag). Asked of a
/// scratch instance once per class: the registry does not record it.
bool ContentValueReader::isBehaviourType(const TypeInfo& type) {
  static std::map<std::type_index, bool> known;
  auto it = known.find(type.type);
  if (it != known.end()) return it->second;
  bool result = false;
  // A class without a create function counts as no behaviour, and that answer is remembered too.
  if (type.create) {
    std::unique_ptr<Component> scratch = type.create();
    result = scratch && scratch->asBehaviour() != nullptr;
  }
  known.emplace(type.type, result);
  return result;
}

/// A field of a component that content may set; null with `why` when it may not.
const FieldInfo* ContentValueReader::settableField(const TypeInfo& type, std::string_view name,
                                                   std::string& why) {
  const FieldInfo* f = type.field(name);
  if (!f) {
    why = fmt::format("unknown field '{}'", name);
    return nullptr;
  }
  if (f->isStatic) {
    why = fmt::format("field '{}' is static; content sets the fields of objects", name);
    return nullptr;
  }
  if (f->readOnly) {
    why = fmt::format("field '{}' is read-only", name);
    return nullptr;
  }
  return f;
}

bool ContentValueReader::readNumbers(const Json& j, std::size_t count, Value& out,
                                     std::string& why) {
  // This also bounds the writes into the three slots of `v` below.
  if (count != 2 && count != 3) return fail(why, "vectors have 2 or 3 numbers");
  const char* shape = count == 2 ? "[x, y]" : "[x, y, z]";
  if (!j.is_array() || j.size() != count) {
    why = mismatch(shape, j);
    return false;
  }
  float v[3] = {0, 0, 0};
  for (std::size_t i = 0; i < count; ++i) {
    // Whole numbers are as good as fractions, so [1, 2.5] makes a valid Vec2.
    if (!j[i].is_number()) {
      why = fmt::format("expected {}: element {} is {}", shape, i, describeJson(j[i]));
      return false;
    }
    if (!toFloat(j[i], v[i], why)) return false;
  }
  out = count == 2 ? Value(Vec2{v[0], v[1]}) : Value(Vec3{v[0], v[1], v[2]});
  return true;
}

bool ContentValueReader::readValue(const Json& j, const TypeDesc& desc, std::size_t holder,
                                   std::size_t depth, PlanValue& out, std::string& why) const {
  // The field value itself is depth 0 and each array or record adds one, so depth 32 is still read
  // and 33 refused. This bounds the recursion whatever the file nests.
  if (depth > ContentLoader::kMaxValueDepth) {
    why = fmt::format("value nested deeper than {} levels", ContentLoader::kMaxValueDepth);
    return false;
  }
  switch (desc.kind) {
    case Value::Kind::Bool:
      if (!j.is_boolean()) return fail(why, mismatch("bool", j));
      out.literal = Value(j.get<bool>());
      return true;
    case Value::Kind::Int: {
      if (!j.is_number_integer()) return fail(why, mismatch("int", j));
      // Unsigned numbers are compared as unsigned: 18446744073709551615 read as a signed 64-bit
      // number would typically turn into -1 and pass. 3000000000 fails against INT_MAX,
      // 2147483647.
      bool fits = j.is_number_unsigned()
                      ? j.get<std::uint64_t>() <= INT_MAX
                      : j.get<std::int64_t>() >= INT_MIN && j.get<std::int64_t>() <= INT_MAX;
      if (!fits) return fail(why, fmt::format("number {} is out of range for int", j.dump()));
      out.literal = Value(j.get<int>());
      return true;
    }
    case Value::Kind::Float: {
      if (!j.is_number()) return fail(why, mismatch("float", j));
      float f = 0;
      if (!toFloat(j, f, why)) return false;
      out.literal = Value(f);
      return true;
    }
    case Value::Kind::String:
      if (!j.is_string()) return fail(why, mismatch("string", j));
      out.literal = Value(j.get<std::string>());
      return true;
    case Value::Kind::Vec2:
      return readNumbers(j, 2, out.literal, why);
    case Value::Kind::Vec3:
      return readNumbers(j, 3, out.literal, why);
    case Value::Kind::Ref:
      return readReference(j, desc, holder, out, why);
    case Value::Kind::Array: {
      if (!desc.element) return fail(why, "this array field has no element type");
      if (!j.is_array()) return fail(why, mismatch(desc.describe(), j));
      out.kind = PlanValue::Kind::Array;
      std::size_t i = 0;
      for (const Json& e : j) {
        PlanValue item;
        if (!readValue(e, *desc.element, holder, depth + 1, item, why)) {
          // Nested failures read from the outside in, such as "element 2: element 0: expected int,
          // ...".
          why = fmt::format("element {}: {}", i, why);
          return false;
        }
        out.items.push_back(std::move(item));
        ++i;
      }
      // An empty array gets here with no items and becomes an empty array literal.
      collapse(out);
      return true;
    }
    case Value::Kind::Record: {
      const TypeInfo* record = TypeRegistry::get().find(desc.name);
      // The name may also belong to a component or asset class, which is no record.
      if (!record || !record->isRecord)
        return fail(why, fmt::format("record type '{}' is not registered", desc.name));
      if (!j.is_object()) return fail(why, mismatch("record " + desc.name, j));
      out.kind = PlanValue::Kind::Record;
      // Only the entries present are read; a field left out of the JSON is left out of the planned
      // record as well.
      for (auto it = j.begin(); it != j.end(); ++it) {
        const FieldInfo* f = record->field(it.key());
        if (!f || f->isStatic || f->readOnly)
          return fail(why, fmt::format("record {} has no field '{}'", desc.name, it.key()));
        PlanValue item;
        if (!readValue(*it, f->type, holder, depth + 1, item, why)) {
          why = fmt::format("{}: {}", it.key(), why);
          return false;
        }
        // Names and items grow together, because `resolve` pairs them by position.
        out.names.push_back(it.key());
        out.items.push_back(std::move(item));
      }
      collapse(out);
      return true;
    }
    case Value::Kind::Action:
      return fail(why, "actions are wired in code; content cannot set them");
    default:
      return fail(why, "fields of this type cannot be set from content");
  }
}

bool ContentValueReader::readReference(const Json& j, const TypeDesc& desc, std::size_t holder,
                                       PlanValue& out, std::string& why) const {
  using K = RefTarget::Kind;
  RefTarget target = refTarget(desc);
  // Tested before null, so a field of an unsupported type refuses even null.
  if (target.kind == K::Unsupported)
    return fail(why, fmt::format("references to '{}' cannot be set from content", desc.name));
  if (j.is_null()) {
    // Null stays a literal, so it does not keep an enclosing array or record from folding.
    out.literal = Value();
    return true;
  }
  const bool asset = target.kind == K::Asset;
  const char* form = asset ? "{\"asset\": name}" : "{\"ref\": path}";
  const Json* ref = j.is_object() ? member(j, "ref") : nullptr;
  const Json* assetName = j.is_object() ? member(j, "asset") : nullptr;
  // Exactly one key is allowed: {"ref": "A", "asset": "B"} is refused, and so is a "ref" with an
  // extra key beside it.
  if (!j.is_object() || j.size() != 1 || (!ref && !assetName))
    return fail(why, fmt::format("expected {} ({} or null), got {}", desc.describe(), form,
                                 describeJson(j)));
  // One of the two keys is present by now, and this makes it the one the field needs. Below,
  // `assetName` is therefore set for asset fields and `ref` for all others.
  if (asset != (assetName != nullptr))
    return fail(why, fmt::format("expected {} ({} or null), got {}", desc.describe(), form,
                                 asset ? "an object reference" : "an asset"));
  if (asset) {
    if (!assetName->is_string()) return fail(why, "asset: " + mismatch("a name", *assetName));
    const std::string name = assetName->get<std::string>();
    // Without a store, every asset name is reported as missing.
    Object* found = assets_ ? ContentAssetLoader::find(*assets_, target.type->type, name) : nullptr;
    if (!found) return fail(why, fmt::format("no {} named '{}'", desc.name, name));
    out.literal = Value(found);
    return true;
  }
  if (!ref->is_string()) return fail(why, "ref: " + mismatch("a path", *ref));
  const std::string path = ref->get<std::string>();
  // `findRelative` would take "" as the holder itself; content has to write "." for that.
  if (path.empty()) return fail(why, "ref: the path is empty");
  // With holder /Room/Door, "Handle" finds /Room/Door/Handle, "../Lamp" finds /Room/Lamp, and
  // "/Lamp" starts from the top level.
  std::size_t node =
      path.front() == '/' ? plan_.findAbsolute(path) : plan_.findRelative(holder, path);
  if (node == ContentPlan::kNotFound) {
    if (path.front() == '/') return fail(why, fmt::format("no object at '{}'", path));
    return fail(why, fmt::format("no object at '{}' (from {})", path, plan_.path(holder)));
  }
  const std::vector<ComponentPlan>& comps = plan_.nodes[node].components;
  auto has = [&](auto pred) { return std::any_of(comps.begin(), comps.end(), pred); };
  switch (target.kind) {
    case K::Component:
      // The test is `isA`, not equality, so a component of a derived class satisfies a field of
      // its base class.
      if (!has([&](const ComponentPlan& c) { return c.type->isA(*target.type); }))
        return fail(why, fmt::format("object {} has no {}", plan_.path(node), desc.name));
      break;
    case K::AnyComponent:
      if (comps.empty())
        return fail(why, fmt::format("object {} has no component", plan_.path(node)));
      break;
    case K::AnyBehaviour:
      if (!has([](const ComponentPlan& c) { return isBehaviourType(*c.type); }))
        return fail(why, fmt::format("object {} has no behaviour", plan_.path(node)));
      break;
    default:
      break;
  }
  // Only the object's index is kept, even for a component field: the checks above prove a match
  // exists but do not record which component it was, and `resolve` yields the object.
  out.kind = PlanValue::Kind::Object;
  out.node = node;
  return true;
}

}  // namespace engine
