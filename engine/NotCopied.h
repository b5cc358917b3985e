#pragma once
// A member that copies leave behind, so the class holding it can default its copy constructor.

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

}  // namespace engine
