/*
 * Holds the run-time descriptions of registered classes and the code that uses them. Codecs
 * convert between a Value and a C++ type, and TypeInfo lookups walk from a class towards its
 * bases. The registry owns one TypeInfo per C++ type and finds it by name or by type. On top of
 * that it delivers named messages to components and, after an object is cloned, redirects
 * references inside the copy; install() hooks both into the runtime.
 */
#include "engine/reflect/TypeRegistry.h"

#include <algorithm>
#include <unordered_map>

#include "engine/Log.h"
#include "engine/Runtime.h"

namespace engine {

// ---------------------------------------------------------------- descriptions

std::string TypeDesc::describe() const {
  // Arrays describe their element recursively, so a list of references to Sprite reads "array of
  // reference to Sprite". Without an element type the text falls back to "array of values".
  switch (kind) {
    case Value::Kind::Ref:
      return "reference to " + (name.empty() ? "object" : name);
    case Value::Kind::Array:
      return "array of " + (element ? element->describe() : "values");
    case Value::Kind::Record:
      return "record " + name;
    default:
      return kindName(kind);
  }
}

namespace {
TypeDesc simple(Value::Kind k) {
  TypeDesc d;
  d.kind = k;
  return d;
}
// Unlike the ScriptArgs failures, this text is complete in itself and already contains the
// offending value.
Status mismatch(const char* expected, const Value& v) {
  return Status::fail(std::string("expected ") + expected + ", got " + kindName(v.kind()) + " " +
                      v.describe());
}
}  // namespace

TypeDesc Codec<bool>::desc() {
  return simple(Value::Kind::Bool);
}
Status Codec<bool>::from(const Value& v, bool& out) {
  if (v.kind() != Value::Kind::Bool) return mismatch("bool", v);
  out = v.asBool();
  return {};
}
TypeDesc Codec<int>::desc() {
  return simple(Value::Kind::Int);
}
Status Codec<int>::from(const Value& v, int& out) {
  if (v.kind() != Value::Kind::Int) return mismatch("int", v);
  out = v.asInt();
  return {};
}
TypeDesc Codec<std::string_view>::desc() {
  return simple(Value::Kind::String);
}
Status Codec<std::string_view>::from(const Value& v, std::string_view& out) {
  if (v.kind() != Value::Kind::String) return mismatch("string", v);
  // The view does not own its characters, so it must not be used after the string behind the value
  // is gone. An operation that keeps the text has to copy it.
  out = v.asString();
  return {};
}
TypeDesc Codec<std::uint64_t>::desc() {
  return simple(Value::Kind::Int);
}
Status Codec<std::uint64_t>::from(const Value& v, std::uint64_t& out) {
  // Negative numbers are refused before the cast, which would turn -1 into 18446744073709551615.
  if (v.kind() != Value::Kind::Int || v.asInt() < 0) return mismatch("non-negative int", v);
  out = static_cast<std::uint64_t>(v.asInt());
  return {};
}
TypeDesc Codec<float>::desc() {
  return simple(Value::Kind::Float);
}
Status Codec<float>::from(const Value& v, float& out) {
  if (!v.isNumber()) return mismatch("float", v);
  out = v.asFloat();
  return {};
}
TypeDesc Codec<std::string>::desc() {
  return simple(Value::Kind::String);
}
Status Codec<std::string>::from(const Value& v, std::string& out) {
  if (v.kind() != Value::Kind::String) return mismatch("string", v);
  out = v.asString();
  return {};
}
TypeDesc Codec<Vec2>::desc() {
  return simple(Value::Kind::Vec2);
}
Status Codec<Vec2>::from(const Value& v, Vec2& out) {
  if (v.kind() != Value::Kind::Vec2) return mismatch("2-vector", v);
  out = v.asVec2();
  return {};
}
TypeDesc Codec<Vec3>::desc() {
  return simple(Value::Kind::Vec3);
}
Status Codec<Vec3>::from(const Value& v, Vec3& out) {
  // A 2D vector widens with z = 0, so (3, 4) becomes (3, 4, 0). The reverse does not hold: the
  // Vec2 codec refuses a 3D vector.
  if (v.kind() == Value::Kind::Vec2) {
    out = {v.asVec2().x, v.asVec2().y, 0};
    return {};
  }
  if (v.kind() != Value::Kind::Vec3) return mismatch("vector", v);
  out = v.asVec3();
  return {};
}
// A rotation is described as a vector because it is written as Euler angles, which from() turns
// into a quaternion.
TypeDesc Codec<Quat>::desc() {
  return simple(Value::Kind::Vec3);
}
Status Codec<Quat>::from(const Value& v, Quat& out) {
  Vec3 e;
  Status s = Codec<Vec3>::from(v, e);
  if (s.ok()) out = Quat::euler(e);
  return s;
}
TypeDesc Codec<Action>::desc() {
  return simple(Value::Kind::Action);
}
Status Codec<Action>::from(const Value& v, Action& out) {
  // Null is a valid value here and clears the action, while other kinds are a mismatch.
  if (v.kind() == Value::Kind::Null) {
    out = nullptr;
    return {};
  }
  if (v.kind() != Value::Kind::Action) return mismatch("action", v);
  out = v.asAction();
  return {};
}

namespace detail {

// The fallback names keep descriptions of these three classes right even when they are built
// before the class is registered. Callers store the returned copy, so registering a class later
// does not change descriptions already made.
std::string registeredName(std::type_index type) {
  if (const TypeInfo* t = TypeRegistry::get().find(type)) return t->name;
  if (type == std::type_index(typeid(GameObject))) return "GameObject";
  if (type == std::type_index(typeid(Component))) return "Component";
  if (type == std::type_index(typeid(Behaviour))) return "Behaviour";
  return "Object";
}

std::string describeRef(const Value& v) {
  Object* o = v.asRef();
  if (!o) return "null";
  if (auto* c = dynamic_cast<Component*>(o)) {
    // A component is named by its registered type and the path of its object. attached() is asked
    // first, because a component may have no object to take a path from.
    const TypeInfo* t = TypeRegistry::get().typeOf(*c);
    return (t ? t->name : std::string("component")) + " on " +
           (c->attached() ? c->gameObject().path() : std::string("nothing"));
  }
  if (auto* g = dynamic_cast<GameObject*>(o)) return "object " + g->path();
  if (const TypeInfo* t = TypeRegistry::get().find(std::type_index(typeid(*o))))
    return t->name + " '" + o->name() + "'";
  return "'" + o->name() + "'";
}

// Applies the entries in order to an existing object. Fields without an entry keep their value,
// and a repeated entry overwrites the earlier one. A failure stops the loop with the entries
// before it already written, so a caller that needs all or nothing should convert into a fresh
// object.
Status recordFrom(std::type_index type, const Value& v, void* self) {
  const TypeInfo* info = TypeRegistry::get().find(type);
  if (!info || !info->isRecord) return Status::fail("record type is not registered");
  if (v.kind() != Value::Kind::Record)
    return Status::fail("expected record " + info->name + ", got " + kindName(v.kind()));
  for (const RecordEntry& e : v.asRecord()) {
    const FieldInfo* f = info->field(e.name);
    if (!f) return Status::fail("record " + info->name + " has no field '" + e.name + "'");
    Status s = f->set(self, e.value);
    if (!s.ok()) return Status::fail(e.name + ": " + s.error);
  }
  return {};
}

// The getters take a plain void*, hence the const_cast. An unregistered type gives an empty
// record.
Value recordTo(std::type_index type, const void* self) {
  const TypeInfo* info = TypeRegistry::get().find(type);
  Value::Record entries;
  if (info)
    for (const FieldInfo& f : info->fields)
      entries.push_back({f.name, f.get(const_cast<void*>(self))});
  return Value::record(std::move(entries));
}

}  // namespace detail

// ---------------------------------------------------------------- type info

const FieldInfo* TypeInfo::field(std::string_view n) const {
  // The search runs from the class itself towards its bases, so a derived class can replace a
  // base's field by using the same name. Within one class the field registered first wins.
  for (const TypeInfo* t = this; t; t = t->base)
    for (const FieldInfo& f : t->fields)
      if (f.name == n) return &f;
  return nullptr;
}

const FieldInfo* TypeInfo::scripted(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const FieldInfo& f : t->scriptFields)
      if (f.name == n) return &f;
  return nullptr;
}

// Scripted fields take precedence along the whole chain: one in a base is found before a plain
// field of the same name in the derived class.
const FieldInfo* TypeInfo::scriptField(std::string_view n) const {
  if (const FieldInfo* f = scripted(n)) return f;
  return field(n);
}

const OperationInfo* TypeInfo::operation(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const OperationInfo& o : t->operations)
      if (o.name == n) return &o;
  return nullptr;
}

// Looks for the exact argument count in the class and all its bases before settling for the name
// alone. The fallback may return an operation with another count, so callers must check the
// parameters or let call() refuse them.
const OperationInfo* TypeInfo::operation(std::string_view n, std::size_t arity) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const OperationInfo& o : t->operations)
      if (o.name == n && o.params.size() == arity) return &o;
  return operation(n);
}

const EventInfo* TypeInfo::event(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const EventInfo& e : t->events)
      if (e.name == n) return &e;
  return nullptr;
}

// Comparing addresses is enough because slot() keeps a single TypeInfo per C++ type. A class
// counts as being itself.
bool TypeInfo::isA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

// Finds a field by where its data lies inside the object. Only entries made with
// TypeBuilder::field() have an address; properties and statics are passed over. self must follow
// the pointer convention of TypeBuilder::cast, or the computed addresses will not match.
const FieldInfo* TypeInfo::fieldAt(const void* self, const void* member) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const FieldInfo& f : t->fields)
      if (f.address && f.address(self) == member) return &f;
  return nullptr;
}

// ---------------------------------------------------------------- registry

TypeRegistry& TypeRegistry::get() {
  // Built on the first call, so registration code does not depend on the order in which static
  // objects are initialised.
  static TypeRegistry registry;
  return registry;
}

TypeInfo& TypeRegistry::slot(std::string name, std::type_index type) {
  // Registering a type again resets its TypeInfo in place, so base links and pointers from find()
  // stay valid, while pointers to its old fields do not. The old name is erased first, or it would
  // still lead here after a rename.
  if (auto it = byType_.find(type); it != byType_.end()) {
    TypeInfo& existing = *it->second;
    byName_.erase(existing.name);
    existing = TypeInfo{};
    existing.name = name;
    existing.type = type;
    byName_[name] = &existing;
    return existing;
  }
  auto info = std::make_unique<TypeInfo>();
  info->name = name;
  info->type = type;
  // Both maps hold this raw pointer while types_ owns the object. The heap allocation keeps its
  // address fixed as types_ grows.
  TypeInfo* raw = info.get();
  types_.push_back(std::move(info));
  byName_[std::move(name)] = raw;
  byType_[type] = raw;
  return *raw;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
  std::vector<const TypeInfo*> out;
  for (auto& t : types_) out.push_back(t.get());
  return out;
}

// Returns the first component, in the object's own order, whose type is the given one or derives
// from it. Components without a registered type are skipped.
Component* TypeRegistry::componentOf(const GameObject& object, const TypeInfo& type) {
  for (auto& c : object.components()) {
    const TypeInfo* t = get().typeOf(*c);
    if (t && t->isA(type)) return c.get();
  }
  return nullptr;
}

std::vector<const TypeInfo*> TypeRegistry::searchedFromObject() const {
  std::vector<const TypeInfo*> out;
  for (const auto& t : types_)
    if (t->searchRank >= 0) out.push_back(t.get());
  // The sort is stable, so classes of equal rank stay in the order in which they were first
  // registered. Classes with a negative rank do not take part.
  std::stable_sort(out.begin(), out.end(), [](const TypeInfo* a, const TypeInfo* b) {
    return a->searchRank < b->searchRank;
  });
  return out;
}

Component* TypeRegistry::searchedComponent(const GameObject& object, std::string_view field,
                                           const TypeInfo** type) const {
  for (const TypeInfo* t : searchedFromObject()) {
    // Only scripted fields count here. A class without the field is skipped even if the object has
    // such a component, so a class of a later rank can still answer.
    if (!t->scripted(field)) continue;
    if (Component* c = componentOf(object, *t)) {
      // This is the class that was searched for, which may be a base of the component's own class.
      if (type) *type = t;
      return c;
    }
  }
  return nullptr;
}

// Lists the class names in search order, separated by commas, as in "Slider, Image".
std::string TypeRegistry::searchedWith(std::string_view field) const {
  std::string out;
  for (const TypeInfo* t : searchedFromObject())
    if (t->scripted(field)) out += (out.empty() ? "" : ", ") + t->name;
  return out;
}

bool TypeRegistry::deliver(Component& receiver, std::string_view name,
                           const std::any* payload) const {
  const TypeInfo* t = typeOf(receiver);
  if (!t) return false;
  // An empty std::any counts as no payload, so it selects the version of the operation without
  // arguments.
  const bool carries = payload && payload->has_value();
  const OperationInfo* op = t->operation(name, carries ? 1 : 0);
  if (!op) return false;
  // The conversion to void* has to start from a Component*, because TypeBuilder::cast turns it
  // back into exactly that before going down to the class.
  void* self = &receiver;
  Value result;
  // Also reached when a payload was sent but the name exists only without parameters; the payload
  // is then ignored.
  if (op->params.empty()) {
    Status s = op->call(self, {}, result);
    return s.ok();
  }
  if (op->params.size() != 1) {
    log("message '" + std::string(name) + "': operation of " + t->name + " takes " +
        std::to_string(op->params.size()) + " arguments; messages carry at most one");
    return false;
  }
  if (!payload || !payload->has_value()) {
    log("message '" + std::string(name) + "' to " + t->name + " needs an argument");
    return false;
  }
  // The direct route hands over a payload whose type is exactly the parameter's, which also serves
  // types that have no branch below. When it does not match, the payload goes through a Value, so
  // an int 3 can still reach a float parameter.
  if (op->callWithPayload && op->callWithPayload(self, *payload)) return true;
  Value arg;
  if (const Value* v = std::any_cast<Value>(payload))
    arg = *v;
  else if (const int* i = std::any_cast<int>(payload))
    arg = *i;
  else if (const float* f = std::any_cast<float>(payload))
    arg = *f;
  else if (const bool* b = std::any_cast<bool>(payload))
    arg = *b;
  else if (const std::string* str = std::any_cast<std::string>(payload))
    arg = *str;
  else {
    log("message '" + std::string(name) + "' to " + t->name + ": argument of the wrong type");
    return false;
  }
  Value args[1] = {arg};
  Status s = op->call(self, args, result);
  if (!s.ok()) log("message '" + std::string(name) + "' to " + t->name + ": " + s.error);
  return s.ok();
}

namespace {
// Pairs each original object and component with its copy, going down the children by index.
void mapTrees(const GameObject& original, GameObject& copy,
              std::unordered_map<const Object*, Object*>& map) {
  map[&original] = &copy;
  const auto& oc = original.components();
  const auto& cc = copy.components();
  // Components that could not be copied are missing from the copy: match by type in order.
  std::size_t j = 0;
  for (std::size_t i = 0; i < oc.size() && j < cc.size(); ++i) {
    const Component& original = *oc[i];
    const Component& copy = *cc[j];
    // j moves on only after a match. With originals A, B, C and copies A, C, the walk pairs A,
    // passes over B because its type differs from C, and then pairs C.
    if (typeid(original) == typeid(copy)) map[oc[i].get()] = cc[j++].get();
  }
  for (std::size_t i = 0; i < original.childCount() && i < copy.childCount(); ++i)
    mapTrees(*original.child(i), *copy.child(i), map);
}

// Returns the value with references to mapped originals replaced, also inside nested arrays.
// References to objects outside the map come back as they were. changed is set on a replacement
// and never cleared, so the caller must start it at false.
Value remap(const Value& v, const std::unordered_map<const Object*, Object*>& map, bool& changed) {
  if (v.kind() == Value::Kind::Ref) {
    if (auto it = map.find(v.asRef()); it != map.end()) {
      changed = true;
      return Value(it->second);
    }
    return v;
  }
  if (v.kind() == Value::Kind::Array) {
    Value::Array out;
    for (const Value& e : v.asArray()) out.push_back(remap(e, map, changed));
    return Value::array(std::move(out));
  }
  return v;
}

void remapFields(GameObject& copy, const std::unordered_map<const Object*, Object*>& map) {
  for (auto& c : copy.components()) {
    const TypeInfo* t = TypeRegistry::get().typeOf(*c);
    // Following the base links covers the fields a component inherits, since each TypeInfo lists
    // just its own.
    for (; t; t = t->base)
      for (const FieldInfo& f : t->fields) {
        // Static fields belong to the class and not to this copy, and writing a read-only field
        // would only fail.
        if (f.isStatic || f.readOnly) continue;
        if (f.type.kind != Value::Kind::Ref && f.type.kind != Value::Kind::Array) continue;
        bool changed = false;
        Value v = remap(f.get(c.get()), map, changed);
        // Setters may run code of the component, so a field is written back only if a reference in
        // it was replaced.
        if (changed) f.set(c.get(), v);
      }
  }
  for (std::size_t i = 0; i < copy.childCount(); ++i) remapFields(*copy.child(i), map);
}
}  // namespace

void TypeRegistry::install(Runtime& runtime) const {
  // The router keeps a pointer to this registry, so the registry has to outlive its use by the
  // runtime.
  runtime.setMessageRouter([this](Behaviour& b, std::string_view name, const std::any* payload) {
    return deliver(b, name, payload);
  });
  runtime.setCloneHook([](const GameObject& original, GameObject& copy) {
    // References inside the copied hierarchy point at the copies, as a template expects.
    std::unordered_map<const Object*, Object*> map;
    // The map must be complete before fields are rewritten, because a component may refer to a
    // child or sibling that comes later in the tree.
    mapTrees(original, copy, map);
    remapFields(copy, map);
  });
}

}  // namespace engine
