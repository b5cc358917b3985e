#pragma once
// Conversions between C++ field and parameter types and `Value`, with the checks content files
// and scripts rely on ("expected float, got string"). One `Codec<T>` per supported type.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/GameObject.h"
#include "engine/reflect/Value.h"

namespace engine {

struct TypeDesc;
struct Status;
class TypeInfo;

namespace detail {
/// Registered name of a C++ type, or a readable fallback ("GameObject", "Object").
std::string registeredName(std::type_index type);
/// Converts a record value into a registered record type's fields (self is a T*).
Status recordFrom(std::type_index type, const Value& v, void* self);
Value recordTo(std::type_index type, const void* self);
std::string describeRef(const Value& v);
}  // namespace detail

template <class T, class Enable = void>
struct Codec;

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class E>
struct IsVector<std::vector<E>> : std::true_type {};
template <class T>
struct IsHandle : std::false_type {};
template <class E>
struct IsHandle<Handle<E>> : std::true_type {};
/// Plain structs that register their fields as a record.
template <class R>
inline constexpr bool kIsRecord =
    std::is_class_v<R>&& std::is_default_constructible_v<R> && !std::is_base_of_v<Object, R> &&
    !IsVector<R>::value && !IsHandle<R>::value && !std::is_same_v<R, std::string> &&
    !std::is_same_v<R, Vec2> && !std::is_same_v<R, Vec3> && !std::is_same_v<R, Quat> &&
    !std::is_same_v<R, Action>;
}  // namespace detail

template <>
struct Codec<bool> {
  static TypeDesc desc();
  static Value to(bool v) { return Value(v); }
  static Status from(const Value& v, bool& out);
};
template <>
struct Codec<int> {
  static TypeDesc desc();
  static Value to(int v) { return Value(v); }
  static Status from(const Value& v, int& out);
};
template <>
struct Codec<float> {
  static TypeDesc desc();
  static Value to(float v) { return Value(v); }
  static Status from(const Value& v, float& out);
};
template <>
struct Codec<std::string> {
  static TypeDesc desc();
  static Value to(const std::string& v) { return Value(v); }
  static Status from(const Value& v, std::string& out);
};
template <>
struct Codec<Vec2> {
  static TypeDesc desc();
  static Value to(Vec2 v) { return Value(v); }
  static Status from(const Value& v, Vec2& out);
};
template <>
struct Codec<Vec3> {
  static TypeDesc desc();
  static Value to(Vec3 v) { return Value(v); }
  static Status from(const Value& v, Vec3& out);
};
/// Rotations read and write as Euler angles in degrees.
template <>
struct Codec<Quat> {
  static TypeDesc desc();
  static Value to(Quat q) { return Value(q.eulerAngles()); }
  static Status from(const Value& v, Quat& out);
};
template <>
struct Codec<Action> {
  static TypeDesc desc();
  static Value to(const Action& a) { return Value::action(a); }
  static Status from(const Value& v, Action& out);
};

/// Enums are stored as their integer value.
template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static TypeDesc desc() { return Codec<int>::desc(); }
  static Value to(E e) { return Value(static_cast<int>(e)); }
  static Status from(const Value& v, E& out);
};

/// References to objects, components and assets.
template <class T>
struct Codec<Handle<T>> {
  static TypeDesc desc();
  static Value to(const Handle<T>& h) { return Value(static_cast<Object*>(h.get())); }
  static Status from(const Value& v, Handle<T>& out);
};

/// Raw pointers returned by getters read as references.
template <class T>
struct Codec<T*, std::enable_if_t<std::is_base_of_v<Object, T>>> {
  static TypeDesc desc();
  static Value to(T* p) { return Value(static_cast<Object*>(p)); }
  static Status from(const Value& v, T*& out);
};

/// Setters that take a view of a string (the view lives for the setter call only).
template <>
struct Codec<std::string_view> {
  static TypeDesc desc();
  static Value to(std::string_view v) { return Value(std::string(v)); }
  static Status from(const Value& v, std::string_view& out);
};

/// Counters (64-bit unsigned) read as ints, saturating.
template <>
struct Codec<std::uint64_t> {
  static TypeDesc desc();
  static Value to(std::uint64_t v) {
    return Value(v > 0x7fffffffu ? 0x7fffffff : static_cast<int>(v));
  }
  static Status from(const Value& v, std::uint64_t& out);
};

template <class E>
struct Codec<std::vector<E>> {
  static TypeDesc desc();
  static Value to(const std::vector<E>& items) {
    Value::Array out;
    out.reserve(items.size());
    for (const auto& e : items) out.push_back(Codec<E>::to(e));
    return Value::array(std::move(out));
  }
  static Status from(const Value& v, std::vector<E>& out);
};

/// Any other class type is a registered record (a plain struct with registered fields).
template <class R>
struct Codec<R, std::enable_if_t<detail::kIsRecord<R>>> {
  static TypeDesc desc();
  static Value to(const R& r) { return detail::recordTo(typeid(R), &r); }
  static Status from(const Value& v, R& out) {
    R fresh{};
    Status s = detail::recordFrom(typeid(R), v, &fresh);
    if (s.ok()) out = std::move(fresh);
    return s;
  }
};

}  // namespace engine
