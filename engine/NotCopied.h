#pragma once
// Members that copies leave behind, so the class holding them can default its copy constructor.

#include <utility>

namespace engine {

/// Holds a `T` that a copy starts afresh (`T{}`) and that copy-assignment leaves as it is.
template <class T>
class NotCopied {
 public:
  NotCopied() = default;
  NotCopied(const NotCopied& /*other*/) {}
  NotCopied& operator=(const NotCopied& /*other*/) { return *this; }

  T& operator*() { return value_; }
  const T& operator*() const { return value_; }
  T* operator->() { return &value_; }
  const T* operator->() const { return &value_; }

 private:
  T value_{};
};

/// A `T` used as the `T` itself (its members are the holder's own) that a copy starts afresh:
/// for a public list or handle that a clone must not share, such as listeners subscribed at run
/// time. Copy-assignment is left out; assigning a `T` replaces the value.
template <class T>
class FreshOnCopy : public T {
 public:
  FreshOnCopy() = default;
  // A copy starts from `T{}` by design, not from the other's value.
  FreshOnCopy(const FreshOnCopy& /*other*/) : T() {}  // NOLINT(bugprone-copy-constructor-init)
  FreshOnCopy& operator=(const FreshOnCopy&) = delete;
  FreshOnCopy& operator=(T value) {
    T::operator=(std::move(value));
    return *this;
  }
};

}  // namespace engine
