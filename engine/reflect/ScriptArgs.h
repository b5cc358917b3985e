#pragma once
// The checks of scripted fields (see `TypeInfo::scriptFields`): each takes a value a scenario
// script hands over and reports a mismatch as text that follows the field's name, with the
// offending value written after it by the caller ("takes a bool, got " then `5`).

#include <string>

#include "engine/Math.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/reflect/Value.h"

namespace engine {

/// Conversions of script values for scripted fields and operations.
class ScriptArgs {
 public:
  static Status toBool(const Value& v, bool& out);
  /// Ints count as numbers; infinities and NaN do not.
  static Status toFloat(const Value& v, float& out);
  static Status toInt(const Value& v, int& out);
  static Status toText(const Value& v, std::string& out);
  /// A 2D vector reads with z = 0.
  static Status toVector(const Value& v, Vec3& out);
  /// A name, or null for none (asset references written by name).
  static Status toNameOrEmpty(const Value& v, std::string& out);
  /// The failure of a write to a read-only scripted field.
  static Status readOnly();
  /// A failure because of the game's state, not the value.
  static Status unfit(std::string why);
  /// The name of an object, or null.
  static Value nameOrNull(const Object* o);
};

}  // namespace engine
