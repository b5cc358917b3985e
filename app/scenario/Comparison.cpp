/*
 * Decides whether a found value satisfies an operator and an expected value. compareValues splits
 * the operators into exact equality, `~=` with tolerances, and ordering; equality recurses through
 * arrays and records, while the other two accept only numbers or, for `~=`, vectors too. Only an
 * unsuitable expected value gives an error; an unsuitable found value gives an ordinary true or
 * false. Nothing is kept between calls.
 */
#include "app/scenario/Comparison.h"

#include <cmath>

#include "app/scenario/ValueText.h"
#include "engine/Component.h"
#include "engine/GameObject.h"

namespace app {

using engine::Value;
using Kind = engine::Value::Kind;

namespace {

/// A component stands for the object that carries it when compared with an object.
const engine::Object* identity(const engine::Object* o, bool asObject) {
  // Only an attached component is replaced by its object; a detached one, like null, stays as it
  // is.
  if (!asObject || !o) return o;
  if (auto* c = dynamic_cast<const engine::Component*>(o); c && c->attached())
    return &c->gameObject();
  return o;
}

bool isObject(const engine::Object* o) {
  return dynamic_cast<const engine::GameObject*>(o) != nullptr;
}

bool isVector(const Value& v) {
  return v.kind() == Kind::Vec2 || v.kind() == Kind::Vec3;
}

engine::Vec3 vec3(const Value& v) {
  // The missing z becomes 0, so a Vec2 (1, 2) equals a Vec3 (1, 2, 0).
  if (v.kind() == Kind::Vec2) return {v.asVec2().x, v.asVec2().y, 0};
  return v.asVec3();
}

bool equal(const Value& a, const Value& b) {
  if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
  if (a.isNumber() && b.isNumber()) {
    // Two ints are compared without conversion, because float cannot hold every int: 16777217
    // would round to 16777216 and seem equal to it.
    if (a.kind() == Kind::Int && b.kind() == Kind::Int) return a.asInt() == b.asInt();
    return static_cast<double>(a.asFloat()) == static_cast<double>(b.asFloat());
  }
  if (isVector(a) && isVector(b)) return vec3(a) == vec3(b);
  // Numbers and vectors of mixed kinds are settled above; from here on, differing kinds are
  // unequal.
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case Kind::Bool:
      return a.asBool() == b.asBool();
    case Kind::String:
      return a.asString() == b.asString();
    case Kind::Ref: {
      // True when exactly one side is an object. Two components are thus compared as themselves,
      // and differ even when one object carries both.
      bool asObject = isObject(a.asRef()) != isObject(b.asRef());
      return identity(a.asRef(), asObject) == identity(b.asRef(), asObject);
    }
    case Kind::Array: {
      const auto& x = a.asArray();
      const auto& y = b.asArray();
      if (x.size() != y.size()) return false;
      for (std::size_t i = 0; i < x.size(); ++i)
        if (!equal(x[i], y[i])) return false;
      return true;
    }
    case Kind::Record: {
      const auto& x = a.asRecord();
      const auto& y = b.asRecord();
      if (x.size() != y.size()) return false;
      // Entries are matched by name, so their order does not matter.
      for (const auto& e : x) {
        const Value* other = b.entry(e.name);
        if (!other || !equal(e.value, *other)) return false;
      }
      return true;
    }
    case Kind::Action:
      return &a.asAction() == &b.asAction();
    default:
      return false;
  }
}

bool near(float a, float b, float tolerance, bool angle) {
  // Angles use their own tolerance and ignore the one passed in.
  if (angle) return anglesNear(a, b, kNearAngle);
  return std::fabs(a - b) <= tolerance;
}

}  // namespace

bool anglesNear(float a, float b, float tolerance) {
  // fmod keeps the sign of the difference, so a negative result is shifted into 0..360. Both ends
  // are then tested: 359.995 against 0 gives d = 359.995, and 360 - d = 0.005 lies within 0.01.
  double d = std::fmod(static_cast<double>(a) - static_cast<double>(b), 360.0);
  if (d < 0) d += 360.0;
  return d <= tolerance || 360.0 - d <= tolerance;
}

Expected<bool> compareValues(const Value& found, CompareOp op, const Value& expected, bool angle) {
  switch (op) {
    case CompareOp::Equal:
      return equal(found, expected);
    case CompareOp::NotEqual:
      // A plain negation, so a found value of another kind satisfies `!=`.
      return !equal(found, expected);
    case CompareOp::Near: {
      if (expected.isNumber()) {
        if (!found.isNumber()) return false;
        return near(found.asFloat(), expected.asFloat(), kNearNumber, angle);
      }
      if (isVector(expected)) {
        if (!isVector(found)) return false;
        engine::Vec3 f = vec3(found), e = vec3(expected);
        return near(f.x, e.x, kNearVector, angle) && near(f.y, e.y, kNearVector, angle) &&
               near(f.z, e.z, kNearVector, angle);
      }
      return scriptError("~= compares numbers and vectors, not " + describe(expected));
    }
    default: {
      // The expected value is tested first, so a wrong script is reported whatever the game shows.
      if (!expected.isNumber())
        return scriptError(std::string(toString(op)) + " compares numbers, not " +
                           describe(expected));
      if (!found.isNumber()) return false;
      bool ints = found.kind() == Kind::Int && expected.kind() == Kind::Int;
      double f = ints ? found.asInt() : static_cast<double>(found.asFloat());
      double e = ints ? expected.asInt() : static_cast<double>(expected.asFloat());
      switch (op) {
        case CompareOp::Less:
          return f < e;
        case CompareOp::LessEqual:
          return f <= e;
        case CompareOp::Greater:
          return f > e;
        default:
          return f >= e;
      }
    }
  }
}

}  // namespace app
