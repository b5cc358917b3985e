#pragma once
// The type registry: every behaviour, engine component and process-wide game object registers
// its class name, its fields and its operations under the names the game uses. It is the one way
// content files set fields, buttons and animation events call operations, named messages find
// their receivers, and scenario scripts read, write and call.
//
// Registration is one short function per class, next to the class:
//
//   void GameManager::registerType(TypeBuilder<GameManager>& t) {
//     t.base<Behaviour>();
//     t.field("dailPause", &GameManager::dailPause);
//     t.field("m_leftTime", &GameManager::m_leftTime);
//     t.staticField("instance", &GameManager::instance);
//     t.published(&GameManager::instance);
//     t.operation("BtnPause", &GameManager::BtnPause);
//   }
//   registry.add<GameManager>("GameManager", &GameManager::registerType);
//
// Scenario scripts see a class's scripted fields (`t.scripted(...)`, see `TypeInfo::scriptFields`)
// before its registered fields: the state as a tester names it (a sprite by name, rotations in
// degrees). A name a scene object lacks is looked up on its components of the classes registered
// with `t.searchedFromObject(rank)`, lowest rank first.
//
// Field types understood (see ValueCodec.h): bool, int, float, std::string, Vec2, Vec3, enums
// (as int), Handle<T> to objects, components and assets, std::vector of these, registered
// records (plain structs), and Action (callbacks).

#include <any>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"
#include "engine/reflect/Value.h"

namespace engine {

class TypeInfo;
class TypeRegistry;

/// What a field or parameter holds, for checks and messages.
struct TypeDesc {
  Value::Kind kind = Value::Kind::Null;
  /// For references: the registered class or asset type ("Text", "GameObject", "Material").
  /// For records: the record name. For arrays: the element's description.
  std::string name;
  std::shared_ptr<TypeDesc> element;
  /// "int", "float", "array of Text", ... for messages.
  std::string describe() const;
};

/// Result of a registry access that can fail: empty error means success.
struct Status {
  std::string error;
  /// Scripted fields: the failure is the game's state (nothing there to take the value), not the
  /// value itself.
  bool unfit = false;
  /// Scripted fields: the message continues with the offending value, in the caller's notation
  /// ("takes a bool, got " and then the value).
  bool valueFollows = false;
  bool ok() const { return error.empty(); }
  static Status fail(std::string why) { return {std::move(why)}; }
};

/// A registered field (or property, or static field).
struct FieldInfo {
  std::string name;
  TypeDesc type;
  bool isStatic = false;
  bool readOnly = false;
  /// Reads Euler angles in degrees (scripts compare them modulo 360).
  bool angle = false;
  /// A scripted field (see `TypeInfo::scriptFields`): its setter's failures follow its name.
  bool scripted = false;
  std::function<Value(void* self)> get;
  std::function<Status(void* self, const Value& v)> set;
  /// Data members (`TypeBuilder::field`): the member's address in `self`, so a member can be
  /// named from the object and the member (see `registeredFieldName`); null for the others.
  std::function<const void*(const void* self)> address;
};

/// A registered operation.
struct OperationInfo {
  std::string name;
  std::vector<TypeDesc> params;
  TypeDesc result;
  bool isStatic = false;
  std::function<Status(void* self, std::span<const Value> args, Value& result)> call;
  /// Called with a C++ payload when a named message carries one of the parameter's own type.
  std::function<bool(void* self, const std::any& payload)> callWithPayload;
};

/// A registered event that actions can subscribe to.
struct EventInfo {
  std::string name;
  std::function<Status(void* self, Action action)> subscribe;
};

/// The registered description of one class.
class TypeInfo {
 public:
  std::string name;
  std::type_index type = typeid(void);
  const TypeInfo* base = nullptr;
  bool isComponent = false;
  bool isRecord = false;
  /// Makes a fresh component of this class (components only).
  std::function<std::unique_ptr<Component>()> create;
  /// Copies a component of this class (for clones).
  std::function<std::unique_ptr<Component>(const Component&)> copy;
  /// The published instance (behaviours) or the process-wide object (plain types); may be null.
  std::function<void*()> instance;
  /// Makes a default record value (records only), and converts records.
  std::function<Value()> defaultRecord;

  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;
  std::vector<EventInfo> events;
  /// The fields scenario scripts see before `fields`: the state as a tester names it (assets by
  /// name, rotations in Euler degrees, a button's caption). Setters of scripted fields report
  /// failures as text that follows the field's name ("takes a bool, got ", "is read-only").
  std::vector<FieldInfo> scriptFields;
  /// Component classes searched from their object: a scripted field that a scene object lacks is
  /// looked up on its components of these classes, lowest rank first. -1 when not searched.
  int searchRank = -1;

  /// Looks up by name here, then in the bases.
  const FieldInfo* field(std::string_view name) const;
  /// A scripted field here or in the bases, or null.
  const FieldInfo* scripted(std::string_view name) const;
  /// What a script reads or writes under `name`: a scripted field, else a registered field.
  const FieldInfo* scriptField(std::string_view name) const;
  const OperationInfo* operation(std::string_view name) const;
  /// An operation may be registered several times under one name with different argument
  /// counts (overloads): the one taking `arity` arguments, else the first of that name (whose
  /// call then reports the count it wants).
  const OperationInfo* operation(std::string_view name, std::size_t arity) const;
  const EventInfo* event(std::string_view name) const;
  /// True when this is `other` or derives from it.
  bool isA(const TypeInfo& other) const;
  /// The data member registered here or in the bases that lives at `member` inside `self` (in the
  /// registry's convention for `self`, see `TypeBuilder::cast`), or null.
  const FieldInfo* fieldAt(const void* self, const void* member) const;
};

template <class T>
class TypeBuilder;

/// All registered classes of the process.
class TypeRegistry {
 public:
  /// The process's registry.
  static TypeRegistry& get();

  /// Registers class T under `name`, filled by `fill`. Registering a name twice replaces it.
  template <class T>
  TypeInfo& add(std::string name, void (*fill)(TypeBuilder<T>&) = nullptr);
  /// Registers a plain struct as a record type.
  template <class T>
  TypeInfo& addRecord(std::string name, void (*fill)(TypeBuilder<T>&));

  const TypeInfo* find(std::string_view name) const;
  const TypeInfo* find(std::type_index type) const;
  /// The most derived registered type of a component (walks nothing: exact dynamic type).
  const TypeInfo* typeOf(const Component& c) const { return find(std::type_index(typeid(c))); }
  std::vector<const TypeInfo*> all() const;

  /// Finds the component of registered type `type` on an object (first match, derived included).
  static Component* componentOf(const GameObject& object, const TypeInfo& type);
  /// The classes searched from their object (see `TypeInfo::searchRank`), lowest rank first.
  std::vector<const TypeInfo*> searchedFromObject() const;
  /// The first component of `object`, in rank order, whose class has the scripted field `field`
  /// (with its class in `type`), or null.
  Component* searchedComponent(const GameObject& object, std::string_view field,
                               const TypeInfo** type = nullptr) const;
  /// The searched classes that have the scripted field `field`, for messages ("Text, Image").
  std::string searchedWith(std::string_view field) const;

  /// Wires the runtime's message router and clone copier to this registry.
  void install(class Runtime& runtime) const;
  /// Calls operation `name` on a component with a message payload (null, a Value, or a C++
  /// value of the parameter's type). Returns false when the type has no such operation.
  bool deliver(Component& receiver, std::string_view name, const std::any* payload) const;

 private:
  TypeInfo& slot(std::string name, std::type_index type);
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::string, TypeInfo*> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
};

/// Shown for a member that no registration names.
inline constexpr std::string_view kUnregisteredField = "(unregistered field)";

/// The registered name of `member`, a data member of `self` (a component, another registered
/// object or a plain registered class), found by the object's registered type (its most derived
/// registered class, else `T`) and the member's place in it; `kUnregisteredField` when neither
/// names it.
template <class T, class M>
std::string_view registeredFieldName(const T& self, const M& member);
/// The same, with the member given as a member pointer (`&SiitingCar::drvcam`).
template <class T, class M, class C>
std::string_view registeredFieldName(const T& self, M C::*member) {
  static_assert(std::is_base_of_v<C, T>, "the member belongs to the object's class");
  return registeredFieldName(self, self.*member);
}

}  // namespace engine

#include "engine/reflect/TypeBuilder.h"
