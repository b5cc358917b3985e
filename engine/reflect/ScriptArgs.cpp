/*
 * Converts values handed over by scripts into plain C++ values, or explains why they do not fit.
 * The converters write their output only on success, so a caller's default survives a mismatch.
 */
#include "engine/reflect/ScriptArgs.h"

#include <cmath>
#include <utility>

namespace engine {

namespace {
// The text starts with a space because the field's name goes before it, and valueFollows has the
// value put after it: "active", then " takes a bool, got ", then 5.
Status wanted(const char* what) {
  Status s = Status::fail(std::string(" takes ") + what + ", got ");
  s.valueFollows = true;
  return s;
}
}  // namespace

Status ScriptArgs::toBool(const Value& v, bool& out) {
  if (v.kind() != Value::Kind::Bool) return wanted("a bool");
  out = v.asBool();
  return {};
}

Status ScriptArgs::toFloat(const Value& v, float& out) {
  if (!v.isNumber() || !std::isfinite(v.asFloat())) return wanted("a number");
  out = v.asFloat();
  return {};
}

Status ScriptArgs::toInt(const Value& v, int& out) {
  if (v.kind() != Value::Kind::Int) return wanted("an int");
  out = v.asInt();
  return {};
}

Status ScriptArgs::toText(const Value& v, std::string& out) {
  if (v.kind() != Value::Kind::String) return wanted("a string");
  out = v.asString();
  return {};
}

Status ScriptArgs::toVector(const Value& v, Vec3& out) {
  if (v.kind() == Value::Kind::Vec3) {
    out = v.asVec3();
    return {};
  }
  if (v.kind() == Value::Kind::Vec2) {
    out = Vec3{v.asVec2().x, v.asVec2().y, 0};
    return {};
  }
  return wanted("a vector");
}

Status ScriptArgs::toNameOrEmpty(const Value& v, std::string& out) {
  if (v.isNull()) {
    out.clear();
    return {};
  }
  return toText(v, out);
}

Status ScriptArgs::readOnly() {
  return Status::fail(" is read-only");
}

Status ScriptArgs::unfit(std::string why) {
  Status s = Status::fail(std::move(why));
  s.unfit = true;
  return s;
}

// A free function because TypeBuilder.h only declares it: ScriptArgs.h includes TypeRegistry.h, so
// the builder cannot include ScriptArgs.h in turn.
Status scriptBool(const Value& v, bool& out) {
  return ScriptArgs::toBool(v, out);
}

Value ScriptArgs::nameOrNull(const Object* o) {
  return o ? Value(o->name()) : Value();
}

}  // namespace engine
