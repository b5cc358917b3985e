#pragma once
// The small types the scenario driver's evaluation passes around: what a chain has reached
// (`Target`), why an evaluation failed (`EvalError`), and a value-or-error (`Expected`). Used by
// `ChainEval`, `Comparison` and the driver's commands.

#include <optional>
#include <string>
#include <utility>

#include "engine/reflect/TypeRegistry.h"
#include "engine/reflect/Value.h"

namespace app {

/// Why an evaluation failed: a fault of the script (unknown name, bad value: exit code 2), or a
/// game state the chain does not fit (no live object, a null reference, a missing child): inside
/// an expectation that is a failed expectation (exit code 1), elsewhere the script cannot go on.
enum class Fault { Script, State };

/// A failed evaluation with its reason.
struct EvalError {
  /// Whose fault it is.
  Fault fault = Fault::Script;
  /// What went wrong, for the message.
  std::string reason;
};

/// The process's type registry, through which every chain reads, writes and calls.
inline engine::TypeRegistry& registry() {
  return engine::TypeRegistry::get();
}

/// A script fault.
inline EvalError scriptError(std::string reason) {
  return {Fault::Script, std::move(reason)};
}
/// A state the chain does not fit.
inline EvalError stateError(std::string reason) {
  return {Fault::State, std::move(reason)};
}

/// A value of type T, or the error that prevented it.
template <class T>
class Expected {
 public:
  /// A value.
  Expected(T value) : value_(std::move(value)) {}
  /// An error.
  Expected(EvalError error) : error_(std::move(error)) {}

  /// True when there is a value.
  bool ok() const { return !error_.has_value(); }
  /// The value (only when `ok()`).
  T& operator*() { return value_; }
  /// The value (only when `ok()`).
  const T& operator*() const { return value_; }
  /// The value's members (only when `ok()`).
  T* operator->() { return &value_; }
  /// The value's members (only when `ok()`).
  const T* operator->() const { return &value_; }
  /// The error (only when not `ok()`).
  const EvalError& error() const { return *error_; }

 private:
  T value_{};
  std::optional<EvalError> error_;
};

/// What a chain has reached.
struct Target {
  enum class Kind {
    /// A value: numbers, strings, vectors, arrays, records, and references to scene objects,
    /// components and assets.
    Value,
    /// A registered process-wide object (not a scene object): `type` and `self`.
    Instance,
    /// A registered class without a live instance: only its static members can be reached.
    Class,
  };
  /// Which of the three it is.
  Kind kind = Kind::Value;
  /// Value: the value.
  engine::Value value;
  /// Instance and Class: the registered class.
  const engine::TypeInfo* type = nullptr;
  /// Instance: the object, as the registry's accessors take it.
  void* self = nullptr;
  /// Class: the class name as written (it may have no registered description).
  std::string className;
  /// The value holds Euler angles in degrees (rotations and their components): `~=` compares
  /// them modulo 360.
  bool angle = false;

  /// A value target.
  static Target of(engine::Value v, bool angle = false) {
    Target t;
    t.value = std::move(v);
    t.angle = angle;
    return t;
  }
};

}  // namespace app
