#pragma once
// The typed builder that registration functions use, and the template parts of the codecs.
// Included by TypeRegistry.h; include that header, not this one.

#include <functional>
#include <tuple>
#include <utility>

#include "engine/GameObject.h"
#include "engine/reflect/ValueCodec.h"

namespace engine {

// ---------------------------------------------------------------- codec templates

template <class E>
Status Codec<E, std::enable_if_t<std::is_enum_v<E>>>::from(const Value& v, E& out) {
  int i = 0;
  Status s = Codec<int>::from(v, i);
  if (s.ok()) out = static_cast<E>(i);
  return s;
}

template <class T>
TypeDesc Codec<Handle<T>>::desc() {
  TypeDesc d;
  d.kind = Value::Kind::Ref;
  d.name = detail::registeredName(typeid(T));
  return d;
}

template <class T>
Status Codec<Handle<T>>::from(const Value& v, Handle<T>& out) {
  if (v.kind() == Value::Kind::Null || (v.kind() == Value::Kind::Ref && !v.asRef())) {
    out = {};
    return {};
  }
  if (v.kind() != Value::Kind::Ref)
    return Status::fail("expected a reference to " + desc().name + ", got " + kindName(v.kind()));
  Object* o = v.asRef();
  if (T* t = dynamic_cast<T*>(o)) {
    out = t;
    return {};
  }
  if constexpr (std::is_base_of_v<Component, T>) {
    if (auto* g = dynamic_cast<GameObject*>(o)) {
      if (T* c = g->getComponent<T>()) {
        out = c;
        return {};
      }
      return Status::fail("object " + g->path() + " has no " + desc().name);
    }
  }
  if constexpr (std::is_same_v<T, GameObject>) {
    if (auto* c = dynamic_cast<Component*>(o); c && c->attached()) {
      out = &c->gameObject();
      return {};
    }
  }
  return Status::fail("expected a reference to " + desc().name + ", got " + detail::describeRef(v));
}

template <class T>
TypeDesc Codec<T*, std::enable_if_t<std::is_base_of_v<Object, T>>>::desc() {
  return Codec<Handle<T>>::desc();
}

template <class T>
Status Codec<T*, std::enable_if_t<std::is_base_of_v<Object, T>>>::from(const Value& v, T*& out) {
  Handle<T> h;
  Status s = Codec<Handle<T>>::from(v, h);
  if (s.ok()) out = h.get();
  return s;
}

template <class E>
TypeDesc Codec<std::vector<E>>::desc() {
  TypeDesc d;
  d.kind = Value::Kind::Array;
  d.element = std::make_shared<TypeDesc>(Codec<E>::desc());
  return d;
}

template <class E>
Status Codec<std::vector<E>>::from(const Value& v, std::vector<E>& out) {
  if (v.kind() != Value::Kind::Array)
    return Status::fail("expected " + desc().describe() + ", got " + kindName(v.kind()));
  std::vector<E> fresh;
  fresh.reserve(v.asArray().size());
  for (std::size_t i = 0; i < v.asArray().size(); ++i) {
    E e{};
    Status s = Codec<E>::from(v.asArray()[i], e);
    if (!s.ok()) return Status::fail("element " + std::to_string(i) + ": " + s.error);
    fresh.push_back(std::move(e));
  }
  out = std::move(fresh);
  return {};
}

template <class R>
TypeDesc Codec<R, std::enable_if_t<detail::kIsRecord<R>>>::desc() {
  TypeDesc d;
  d.kind = Value::Kind::Record;
  d.name = detail::registeredName(typeid(R));
  return d;
}

// ---------------------------------------------------------------- builder

/// Fills the TypeInfo of class T; see TypeRegistry.h for an example.
/// ScriptArgs::toBool, for the builder's own scripted fields.
Status scriptBool(const Value& v, bool& out);

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  /// Fields and operations of registered base B are found through T too.
  template <class B>
  TypeBuilder& base() {
    static_assert(std::is_base_of_v<B, T>);
    info_.base = TypeRegistry::get().find(typeid(B));
    return *this;
  }

  /// A data member.
  template <class F>
  TypeBuilder& field(std::string name, F T::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.type = Codec<F>::desc();
    f.get = [member](void* self) { return Codec<F>::to(cast(self)->*member); };
    f.set = [member](void* self, const Value& v) { return Codec<F>::from(v, cast(self)->*member); };
    f.address = [member](const void* self) -> const void* {
      return &(cast(const_cast<void*>(self))->*member);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  /// A property read and written through member functions (the setter runs on content values
  /// too, so its checks hold for everything). Getter and setter types may differ (a getter that
  /// returns `Sprite*` with a setter that takes `Handle<Sprite>`).
  template <class F, class G>
  TypeBuilder& property(std::string name, F (T::*getter)() const, void (T::*setter)(G)) {
    using Out = std::decay_t<F>;
    using In = std::decay_t<G>;
    FieldInfo f;
    f.name = std::move(name);
    f.type = Codec<In>::desc();
    f.get = [getter](void* self) { return Codec<Out>::to((cast(self)->*getter)()); };
    f.set = [setter](void* self, const Value& v) {
      In value{};
      Status s = Codec<In>::from(v, value);
      if (s.ok()) (cast(self)->*setter)(std::move(value));
      return s;
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  /// A property read through a member function only.
  template <class F>
  TypeBuilder& readOnly(std::string name, F (T::*getter)() const) {
    using V = std::decay_t<F>;
    FieldInfo f;
    f.name = std::move(name);
    f.type = Codec<V>::desc();
    f.readOnly = true;
    f.get = [getter](void* self) { return Codec<V>::to((cast(self)->*getter)()); };
    f.set = [n = f.name](void*, const Value&) { return Status::fail("'" + n + "' is read-only"); };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  /// A static variable of the class.
  template <class F>
  TypeBuilder& staticField(std::string name, F* variable) {
    FieldInfo f;
    f.name = std::move(name);
    f.type = Codec<F>::desc();
    f.isStatic = true;
    f.get = [variable](void*) { return Codec<F>::to(*variable); };
    f.set = [variable](void*, const Value& v) { return Codec<F>::from(v, *variable); };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  /// A static property through free functions.
  template <class F, class G>
  TypeBuilder& staticProperty(std::string name, F (*getter)(), void (*setter)(G)) {
    using V = std::decay_t<F>;
    FieldInfo f;
    f.name = std::move(name);
    f.type = Codec<V>::desc();
    f.isStatic = true;
    f.get = [getter](void*) { return Codec<V>::to(getter()); };
    f.set = [setter](void*, const Value& v) {
      V value{};
      Status s = Codec<V>::from(v, value);
      if (s.ok()) setter(value);
      return s;
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  /// A named int constant of the class (the values of an enumeration), read-only.
  TypeBuilder& constant(std::string name, int value) {
    FieldInfo f;
    f.name = std::move(name);
    f.type = Codec<int>::desc();
    f.isStatic = true;
    f.readOnly = true;
    f.get = [value](void*) { return Value(value); };
    f.set = [n = f.name](void*, const Value&) { return Status::fail("'" + n + "' is a constant"); };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  /// A static property read through a free function only (`Singleton<T>::HasInstance`).
  template <class F>
  TypeBuilder& staticReadOnly(std::string name, F (*getter)()) {
    using V = std::decay_t<F>;
    FieldInfo f;
    f.name = std::move(name);
    f.type = Codec<V>::desc();
    f.isStatic = true;
    f.readOnly = true;
    f.get = [getter](void*) { return Codec<V>::to(getter()); };
    f.set = [n = f.name](void*, const Value&) { return Status::fail("'" + n + "' is read-only"); };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  /// The class publishes its one instance in this static handle (last one to publish wins).
  template <class U>
  TypeBuilder& published(Handle<U>* instance) {
    info_.instance = [instance]() -> void* {
      U* u = instance->get();
      if constexpr (std::is_base_of_v<Component, T>)
        return u ? static_cast<Component*>(static_cast<T*>(u)) : nullptr;
      else if constexpr (std::is_base_of_v<Object, T>)
        return u ? static_cast<Object*>(static_cast<T*>(u)) : nullptr;
      else
        return static_cast<T*>(u);
    };
    return *this;
  }

  /// A process-wide object that is not attached to any scene object.
  TypeBuilder& processWide(T& (*getter)()) {
    static_assert(!std::is_base_of_v<Component, T>);
    info_.instance = [getter]() -> void* {
      if constexpr (std::is_base_of_v<Object, T>)
        return static_cast<Object*>(&getter());
      else
        return &getter();
    };
    return *this;
  }

  /// A member operation (any number of arguments; buttons and animation events use the ones with
  /// zero or one).
  template <class R, class... A>
  TypeBuilder& operation(std::string name, R (T::*fn)(A...)) {
    return addOperation<R, A...>(std::move(name), false, [fn](void* self, A... args) -> R {
      return (cast(self)->*fn)(std::forward<A>(args)...);
    });
  }
  template <class R, class... A>
  TypeBuilder& operation(std::string name, R (T::*fn)(A...) const) {
    return addOperation<R, A...>(std::move(name), false, [fn](void* self, A... args) -> R {
      return (cast(self)->*fn)(std::forward<A>(args)...);
    });
  }
  /// A static operation of the class.
  template <class R, class... A>
  TypeBuilder& staticOperation(std::string name, R (*fn)(A...)) {
    return addOperation<R, A...>(std::move(name), true, [fn](void*, A... args) -> R {
      return fn(std::forward<A>(args)...);
    });
  }

  /// An event that actions can subscribe to: `add(self, action)` registers the action.
  TypeBuilder& event(std::string name, void (*add)(T&, Action)) {
    info_.events.push_back({std::move(name), [add](void* self, Action a) {
                              add(*cast(self), std::move(a));
                              return Status{};
                            }});
    return *this;
  }

  /// A scripted field (see `TypeInfo::scriptFields`): `get` reads it; `set`, when given, writes
  /// it and reports a failure as text that follows the field's name (see ScriptArgs.h); without
  /// `set` the field is read-only.
  TypeBuilder& scripted(std::string name, std::function<Value(T&)> get,
                        std::function<Status(T&, const Value&)> set = nullptr) {
    FieldInfo f;
    f.name = std::move(name);
    f.scripted = true;
    f.readOnly = !set;
    f.get = [get = std::move(get)](void* self) { return get(*cast(self)); };
    if (set)
      f.set = [set = std::move(set)](void* self, const Value& v) { return set(*cast(self), v); };
    else
      f.set = [](void*, const Value&) { return Status::fail(" is read-only"); };
    info_.scriptFields.push_back(std::move(f));
    return *this;
  }

  /// The last scripted field reads Euler angles in degrees.
  TypeBuilder& angles() {
    info_.scriptFields.back().angle = true;
    return *this;
  }

  /// The behaviour's `enabled` as a scripted field (a bool; "takes a bool, got ..." otherwise).
  TypeBuilder& scriptedEnabled() {
    static_assert(std::is_base_of_v<Behaviour, T>);
    return scripted(
        "enabled", [](T& b) { return Value(b.enabled()); },
        [](T& b, const Value& v) {
          bool on = false;
          Status s = scriptBool(v, on);
          if (s.ok()) b.setEnabled(on);
          return s;
        });
  }

  /// The class is searched from its object at `rank` (see `TypeInfo::searchRank`).
  TypeBuilder& searchedFromObject(int rank) {
    info_.searchRank = rank;
    return *this;
  }

  /// An operation that converts its own `arity` arguments and reports failures as text that
  /// follows the caller's name for it (see ScriptArgs.h).
  TypeBuilder& scriptOperation(std::string name, std::size_t arity,
                               std::function<Status(T&, std::span<const Value>, Value&)> fn) {
    OperationInfo op;
    op.name = std::move(name);
    op.params.resize(arity);
    op.call = [fn = std::move(fn), arity, n = op.name](void* self, std::span<const Value> args,
                                                       Value& result) -> Status {
      if (args.size() != arity)
        return Status::fail(": '" + n + "' takes " + std::to_string(arity) + " argument(s), got " +
                            std::to_string(args.size()));
      return fn(*cast(self), args, result);
    };
    info_.operations.push_back(std::move(op));
    return *this;
  }

  TypeInfo& info() { return info_; }

  /// `self` of a component class is its `Component*`, of another object class its `Object*`,
  /// of any other class its own pointer.
  static T* cast(void* self) {
    if constexpr (std::is_base_of_v<Component, T>)
      return static_cast<T*>(static_cast<Component*>(self));
    else if constexpr (std::is_base_of_v<Object, T>)
      return static_cast<T*>(static_cast<Object*>(self));
    else
      return static_cast<T*>(self);
  }

 private:
  template <class R, class... A, class F>
  TypeBuilder& addOperation(std::string name, bool isStatic, F invoke) {
    OperationInfo op;
    op.name = std::move(name);
    op.isStatic = isStatic;
    op.params = {Codec<std::decay_t<A>>::desc()...};
    if constexpr (!std::is_void_v<R>) op.result = Codec<std::decay_t<R>>::desc();
    op.call = [invoke, opName = op.name](void* self, std::span<const Value> args,
                                         Value& result) -> Status {
      if (args.size() != sizeof...(A))
        return Status::fail("'" + opName + "' takes " + std::to_string(sizeof...(A)) +
                            " argument(s), got " + std::to_string(args.size()));
      std::tuple<std::decay_t<A>...> values{};
      Status s = convertArgs<0, std::decay_t<A>...>(args, values);
      if (!s.ok()) return Status::fail("'" + opName + "' " + s.error);
      if constexpr (std::is_void_v<R>) {
        std::apply([&](auto&... v) { invoke(self, v...); }, values);
        result = Value();
      } else {
        result = std::apply(
            [&](auto&... v) { return Codec<std::decay_t<R>>::to(invoke(self, v...)); }, values);
      }
      return {};
    };
    if constexpr (sizeof...(A) == 1) {
      op.callWithPayload = [invoke](void* self, const std::any& payload) {
        using P = std::decay_t<std::tuple_element_t<0, std::tuple<A...>>>;
        const P* p = std::any_cast<P>(&payload);
        // A sender may lend its record instead of copying it into the payload.
        if (const auto* lent = std::any_cast<std::reference_wrapper<const P>>(&payload))
          p = &lent->get();
        if (!p) return false;
        P copy = *p;
        invoke(self, copy);
        return true;
      };
    }
    info_.operations.push_back(std::move(op));
    return *this;
  }

  template <std::size_t I, class... V>
  static Status convertArgs(std::span<const Value> args, std::tuple<V...>& out) {
    if constexpr (I == sizeof...(V)) {
      return {};
    } else {
      using E = std::tuple_element_t<I, std::tuple<V...>>;
      Status s = Codec<E>::from(args[I], std::get<I>(out));
      if (!s.ok()) return Status::fail("argument " + std::to_string(I + 1) + ": " + s.error);
      return convertArgs<I + 1, V...>(args, out);
    }
  }

  TypeInfo& info_;
};

// ---------------------------------------------------------------- registry templates

namespace detail {
/// `self` in the registry's convention (see `TypeBuilder::cast`).
template <class T>
const void* selfPointer(const T& self) {
  if constexpr (std::is_base_of_v<Component, T>)
    return static_cast<const Component*>(&self);
  else if constexpr (std::is_base_of_v<Object, T>)
    return static_cast<const Object*>(&self);
  else
    return &self;
}
}  // namespace detail

template <class T, class M>
std::string_view registeredFieldName(const T& self, const M& member) {
  const TypeRegistry& registry = TypeRegistry::get();
  const void* where = detail::selfPointer(self);
  // The most derived registered class first (a component's dynamic type), then the static one.
  const TypeInfo* types[] = {registry.find(std::type_index(typeid(self))),
                             registry.find(std::type_index(typeid(T)))};
  for (const TypeInfo* type : types)
    if (type)
      if (const FieldInfo* f = type->fieldAt(where, &member)) return f->name;
  return kUnregisteredField;
}

template <class T>
TypeInfo& TypeRegistry::add(std::string name, void (*fill)(TypeBuilder<T>&)) {
  TypeInfo& info = slot(std::move(name), typeid(T));
  if constexpr (std::is_base_of_v<Component, T>) {
    info.isComponent = true;
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
      info.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    if constexpr (std::is_copy_constructible_v<T> && !std::is_abstract_v<T>)
      info.copy = [](const Component& c) {
        return std::unique_ptr<Component>(std::make_unique<T>(static_cast<const T&>(c)));
      };
  }
  TypeBuilder<T> builder(info);
  if (fill) fill(builder);
  return info;
}

template <class T>
TypeInfo& TypeRegistry::addRecord(std::string name, void (*fill)(TypeBuilder<T>&)) {
  TypeInfo& info = slot(std::move(name), typeid(T));
  info.isRecord = true;
  info.defaultRecord = [] {
    T fresh{};
    return detail::recordTo(typeid(T), &fresh);
  };
  TypeBuilder<T> builder(info);
  if (fill) fill(builder);
  return info;
}

}  // namespace engine
