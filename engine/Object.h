#pragma once
// Base of everything the runtime owns and hands out by handle: scene objects, components and
// assets. A `Handle<T>` is a non-owning reference that reads as empty once its object is gone, so
// code that keeps a reference across frames never dangles.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace engine {

class Object;

namespace detail {
/// Shared between an object and all handles to it; the object clears it when it dies.
struct HandleBlock {
  Object* object = nullptr;
};
}  // namespace detail

/// Something the runtime owns: it has a name and can be referred to by handle.
class Object {
 public:
  Object();
  explicit Object(std::string name);
  /// A copy is a new object: same name, its own identity.
  Object(const Object& other);
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  /// Unique for the life of the process; never reused.
  std::uint64_t id() const { return id_; }

 private:
  template <class T>
  friend class Handle;
  std::shared_ptr<detail::HandleBlock> block_;
  std::string name_;
  std::uint64_t id_;
};

/// Non-owning reference to an object of type T; empty once the object has been destroyed.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* object) {
    if (object) block_ = static_cast<Object*>(object)->block_;
  }
  template <class U>
  requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other) : Handle(other.get()) {}

  /// The object, or null once it is gone.
  T* get() const {
    if (!block_ || !block_->object) return nullptr;
    return static_cast<T*>(block_->object);
  }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  void reset() { block_.reset(); }

  /// Identity comparison; two empty handles are equal, a handle to a dead object equals null.
  friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }
  friend bool operator==(const Handle& a, const T* b) { return a.get() == b; }
  friend bool operator==(const Handle& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  std::shared_ptr<detail::HandleBlock> block_;
};

}  // namespace engine
