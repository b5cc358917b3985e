#pragma once
// A dynamically typed value: what content files, scenario scripts, buttons and animation events
// hand to registered fields and operations, and what reading a field gives back.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

struct Value;

/// One named entry of a record value.
struct RecordEntry;

/// A callback value (an action: a button's listener, an operation's callback argument).
using Action = std::function<void()>;

/// A value of one of the kinds fields and operations take.
struct Value {
  enum class Kind { Null, Bool, Int, Float, String, Vec2, Vec3, Ref, Array, Record, Action };
  using Array = std::vector<Value>;
  using Record = std::vector<RecordEntry>;

  std::variant<std::monostate, bool, int, float, std::string, Vec2, Vec3, Handle<Object>,
               std::shared_ptr<Array>, std::shared_ptr<Record>, std::shared_ptr<engine::Action>>
      data;

  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool b) : data(b) {}
  Value(int i) : data(i) {}
  Value(float f) : data(f) {}
  Value(double d) : data(static_cast<float>(d)) {}
  Value(const char* s) : data(std::string(s)) {}
  Value(std::string s) : data(std::move(s)) {}
  Value(Vec2 v) : data(v) {}
  Value(Vec3 v) : data(v) {}
  Value(Object* o) : data(Handle<Object>(o)) {}
  Value(Handle<Object> h) : data(std::move(h)) {}
  static Value array(Array items) { return fromArray(std::make_shared<Array>(std::move(items))); }
  static Value record(Record entries);
  static Value action(engine::Action fn) {
    Value v;
    v.data = std::make_shared<engine::Action>(std::move(fn));
    return v;
  }

  Kind kind() const { return static_cast<Kind>(data.index()); }
  bool isNull() const { return kind() == Kind::Null || (kind() == Kind::Ref && !asRef()); }
  bool isNumber() const { return kind() == Kind::Int || kind() == Kind::Float; }

  bool asBool() const { return std::get<bool>(data); }
  int asInt() const { return std::get<int>(data); }
  /// Ints read as floats too.
  float asFloat() const {
    return kind() == Kind::Int ? static_cast<float>(std::get<int>(data)) : std::get<float>(data);
  }
  const std::string& asString() const { return std::get<std::string>(data); }
  Vec2 asVec2() const { return std::get<Vec2>(data); }
  Vec3 asVec3() const { return std::get<Vec3>(data); }
  Object* asRef() const {
    return kind() == Kind::Ref ? std::get<Handle<Object>>(data).get() : nullptr;
  }
  const Array& asArray() const { return *std::get<std::shared_ptr<Array>>(data); }
  const Record& asRecord() const { return *std::get<std::shared_ptr<Record>>(data); }
  const engine::Action& asAction() const {
    return *std::get<std::shared_ptr<engine::Action>>(data);
  }
  /// A record entry by name, or null.
  const Value* entry(std::string_view name) const;

  /// Human-readable form for messages: 12, 1.5, "text", (1, 2, 3), [..], {..}, null, /Path.
  std::string describe() const;

 private:
  static Value fromArray(std::shared_ptr<Array> a) {
    Value v;
    v.data = std::move(a);
    return v;
  }
};

struct RecordEntry {
  std::string name;
  Value value;
};

/// Name of a value kind as messages say it ("int", "vector", "reference", ...).
const char* kindName(Value::Kind kind);

}  // namespace engine
