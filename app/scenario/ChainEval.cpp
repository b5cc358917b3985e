/*
 * Evaluates parsed chains and expressions against the running game and hands back either a result
 * or an error. `value` walks an expression tree and passes a chain it meets to `chain`, which
 * finds a start target and feeds the result of one step into the next; an index step calls back
 * into `value`, so the two recurse into each other. Failures come in two sorts: `stateError` where
 * the game at this moment lacks what was asked for, such as an object or an element, and
 * `scriptError` where the request itself does not fit, such as an unknown class. The text of the
 * chain walked so far travels along as `where`, so messages can name the place that failed.
 */
#include "app/scenario/ChainEval.h"

#include <climits>
#include <cmath>
#include <utility>
#include <vector>

#include "app/scenario/Probe.h"
#include "app/scenario/ValueText.h"

namespace app {

using engine::Value;
using Kind = engine::Value::Kind;

namespace {

// Taking `engine::Object*` makes a component or scene object pointer convert to that base before
// the Value is built from it.
Value ref(engine::Object* o) {
  return Value(o);
}

/// The text of one step, as messages write it after the chain so far.
std::string stepText(const ChainStep& s) {
  switch (s.kind) {
    case ChainStep::Kind::Field:
      return "." + s.name;
    case ChainStep::Kind::Index:
      return "[" + (s.index ? s.index->text : std::string()) + "]";
    case ChainStep::Kind::Child:
      // A name holding a character that chains use as syntax, or a space, is put in quotes, so the
      // message reads as one step: `Left Hand` gives `/"Left Hand"`, while `Hand` gives `/Hand`.
      return s.name.find_first_of(" /.:^[](),{}\"") == std::string::npos ? "/" + s.name
                                                                         : "/\"" + s.name + "\"";
    case ChainStep::Kind::ChildAt:
      return "/#" + std::to_string(s.at);
    case ChainStep::Kind::Component:
      return ":" + s.name;
    case ChainStep::Kind::ComponentInParent:
      return "^" + s.name;
    case ChainStep::Kind::Parameter:
      return "." + s.name + ":" + s.param;
  }
  return "";
}

// The chain's start as messages write it. A class with ordinal 2 and path `/Room` gives
// `Enemy#2@/Room`.
std::string startText(const Chain& c) {
  switch (c.start) {
    case Chain::Start::Variable:
      return "$" + c.name;
    case Chain::Start::Path:
      return c.path;
    case Chain::Start::Class: {
      std::string t = c.name;
      // A negative ordinal means none was given. Zero is a real ordinal and is printed, so
      // `Type#0` and `Type` stay distinct in messages.
      if (c.ordinal >= 0) t += "#" + std::to_string(c.ordinal);
      if (!c.path.empty()) t += "@" + c.path;
      return t;
    }
  }
  return "";
}

/// Components of `cls` in hierarchy order; active objects only, or all objects.
std::vector<engine::Component*> componentsInOrder(const engine::Runtime& rt, const ClassRef& cls,
                                                  bool activeOnly) {
  std::vector<engine::Component*> out;
  rt.forEachObject([&](engine::GameObject& o) {
    // This leaves the callback for one object and does not stop the walk, so the objects after it
    // are still visited.
    if (activeOnly && !o.activeInHierarchy()) return;
    for (const auto& c : o.components())
      if (cls.matches(*c)) out.push_back(c.get());
  });
  return out;
}

// Carries the field's `angle` flag into the target, from where index and vector steps pass it on
// to the parts they pick out. `self` must be in the pointer form the registry expects; see
// `selfOf`.
Expected<Target> read(const engine::FieldInfo& f, void* self) {
  return Target::of(f.get(self), f.angle);
}

// Tries the pairs from narrow to wide: two ints, two numbers, then vectors. A pair that fits none
// of them falls through to the error at the end. `text` is the whole expression, used in messages.
Expected<Value> arithmetic(char op, const Value& a, const Value& b, const std::string& text) {
  if (a.kind() == Kind::Int && b.kind() == Kind::Int) {
    // Works in `long long` so that the result of two ints can be formed first and checked against
    // the int range afterwards. 2147483647 + 1 becomes 2147483648 here and is then refused as an
    // overflow.
    long long x = a.asInt(), y = b.asInt(), r = 0;
    if (op == '/') {
      if (y == 0) return scriptError("division by zero in " + text);
      // Int division stays an int when it is exact and becomes a float otherwise: 6 / 2 gives 3, 7
      // / 2 gives 3.5. The quotient is taken in double because a large int would already lose
      // digits as a float.
      if (x % y != 0)
        return Value(static_cast<float>(static_cast<double>(x) / static_cast<double>(y)));
      r = x / y;
    } else {
      r = op == '+' ? x + y : op == '-' ? x - y : x * y;
    }
    // Also catches the one quotient that leaves the range: INT_MIN / -1 is 2147483648.
    if (r < INT_MIN || r > INT_MAX) return scriptError("int overflow in " + text);
    return Value(static_cast<int>(r));
  }
  // Reached when at least one side is not an int, so a mixed pair such as 1 + 0.5 is computed in
  // float.
  if (a.isNumber() && b.isNumber()) {
    float x = a.asFloat(), y = b.asFloat();
    if (op == '/' && y == 0) return scriptError("division by zero in " + text);
    return Value(op == '+' ? x + y : op == '-' ? x - y : op == '*' ? x * y : x / y);
  }
  auto isVec = [](const Value& v) { return v.kind() == Kind::Vec2 || v.kind() == Kind::Vec3; };
  // Widens a Vec2 with z = 0 so that the operations below need only one form; `shaped` drops that
  // z again when the result is to be flat.
  auto vec3 = [](const Value& v) {
    return v.kind() == Kind::Vec2 ? engine::Vec3{v.asVec2().x, v.asVec2().y, 0} : v.asVec3();
  };
  auto shaped = [&](engine::Vec3 r, bool flat) {
    return flat ? Value(engine::Vec2{r.x, r.y}) : Value(r);
  };
  // The result is flat only if both sides are. (1, 2) + (1, 1, 1) gives the Vec3 (2, 3, 1).
  if (isVec(a) && isVec(b) && (op == '+' || op == '-')) {
    bool flat = a.kind() == Kind::Vec2 && b.kind() == Kind::Vec2;
    return shaped(op == '+' ? vec3(a) + vec3(b) : vec3(a) - vec3(b), flat);
  }
  if (isVec(a) && b.isNumber() && (op == '*' || op == '/')) {
    if (op == '/' && b.asFloat() == 0) return scriptError("division by zero in " + text);
    // Division is done as one multiplication by the reciprocal, so the last bit can differ from
    // dividing each component. Zero has to be refused before this line.
    float s = op == '*' ? b.asFloat() : 1.0f / b.asFloat();
    return shaped(vec3(a) * s, a.kind() == Kind::Vec2);
  }
  // A number may stand on the left only for `*`. A number divided by a vector, or a vector times a
  // vector, ends in the error below.
  if (a.isNumber() && isVec(b) && op == '*')
    return shaped(vec3(b) * a.asFloat(), b.kind() == Kind::Vec2);
  return scriptError(std::string("cannot apply '") + op + "' to " + describe(a) + " and " +
                     describe(b) + " in " + text);
}

}  // namespace

// Goes by the registry's view of the component's class, so a component whose class is not
// registered matches nothing, and neither does a ClassRef without `info`.
bool ClassRef::matches(const engine::Component& component) const {
  if (!info) return false;
  const engine::TypeInfo* t = registry().typeOf(component);
  return t && t->isA(*info);
}

// A `void*` remembers no type, so it must be cast back to the very type it was made from.
// Components go in as `Component*`.
void* ChainEval::selfOf(engine::Component* c) {
  return static_cast<void*>(c);
}

// Scene objects go in as `Object*`, not `GameObject*`. Converting to a base can change the
// address, so the cast to the base has to come before the cast to `void*`.
void* ChainEval::selfOf(engine::GameObject* g) {
  return static_cast<void*>(static_cast<engine::Object*>(g));
}

const engine::FieldInfo* ChainEval::objectScripted(std::string_view name) {
  const engine::TypeInfo* t = registry().find(std::type_index(typeid(engine::GameObject)));
  return t ? t->scripted(name) : nullptr;
}

// Tells a name that would be valid on some other object from one that fits nowhere. Callers use
// the answer to choose between a state error and a script error.
bool ChainEval::isKnown(std::string_view name) {
  return objectScripted(name) || !registry().searchedWith(name).empty();
}

// `tag` can be read but has no write operation. A step name other than `tag`, `int` and `float` is
// treated as a bool parameter.
const char* ChainEval::parameterOperation(const ChainStep& step, bool write) {
  if (step.name == "tag") return write ? nullptr : "HasTag";
  if (step.name == "int") return write ? "SetInteger" : "GetInteger";
  if (step.name == "float") return write ? "SetFloat" : "GetFloat";
  return write ? "SetBool" : "GetBool";
}

// `unfit` decides the sort of error. When `valueFollows` is set, the message ends in an open
// phrase that the described value completes.
EvalError ChainEval::scriptedFailure(const engine::Status& s, const Value& v,
                                     const std::string& where) {
  std::string reason = where + s.error + (s.valueFollows ? describe(v) : "");
  return s.unfit ? stateError(std::move(reason)) : scriptError(std::move(reason));
}

// Reads the parameter through the operation registered for the Animator's class, with the
// parameter's name as the single argument: `.int:Speed` calls `GetInteger` with `Speed`.
Expected<Target> ChainEval::parameter(engine::Animator& a, const ChainStep& step,
                                      const std::string& where) const {
  const engine::TypeInfo* info = registry().typeOf(a);
  const engine::OperationInfo* op =
      info ? info->operation(parameterOperation(step, false), 1) : nullptr;
  if (!op) return scriptError(where + ": the Animator has no parameter operations");
  Value name(step.param), result;
  engine::Status s = op->call(selfOf(&a), std::span<const Value>(&name, 1), result);
  if (!s.ok()) return scriptedFailure(s, name, where);
  return Target::of(result);
}

// ---------------------------------------------------------------- classes and targets

Expected<ClassRef> ChainEval::findClass(std::string_view name) const {
  ClassRef cls;
  cls.name = std::string(name);
  cls.info = registry().find(name);
  // On success `info` is not null, which callers of this method may rely on.
  if (!cls.info) return scriptError("unknown class '" + cls.name + "'");
  return cls;
}

engine::Component* ChainEval::componentOn(const engine::GameObject& object, const ClassRef& cls) {
  for (const auto& c : object.components())
    if (cls.matches(*c)) return c.get();
  return nullptr;
}

// Counts objects, not components: an object with two matching components adds one here, though
// `Type#N` numbers both. Activity is not checked.
int ChainEval::count(const ClassRef& cls) const {
  int n = 0;
  runtime_.forEachObject([&](engine::GameObject& o) {
    if (componentOn(o, cls)) ++n;
  });
  return n;
}

// Resolves what stands before the first step. For a class the more specific forms come first: a
// component on a given object, then a numbered one, then the registered instance, then the first
// component found, and last the bare class.
Expected<Target> ChainEval::start(const Chain& ch) const {
  if (ch.start == Chain::Start::Variable) {
    auto it = variables_.find(ch.name);
    if (it == variables_.end()) return scriptError("unknown variable $" + ch.name);
    return Target::of(it->second);
  }
  if (ch.start == Chain::Start::Path) {
    engine::GameObject* o = runtime_.find(ch.path);
    if (!o) return stateError("no object at " + ch.path);
    return Target::of(ref(o));
  }
  auto cls = findClass(ch.name);
  if (!cls.ok()) return cls.error();
  // `#N` and `@/Path` pick among components on scene objects, so they make no sense for another
  // kind of class and are refused before any search.
  if ((!ch.path.empty() || ch.ordinal >= 0) && !cls->isComponent())
    return scriptError(ch.name + " is not a component class: " + startText(ch));
  if (!ch.path.empty()) {
    engine::GameObject* o = runtime_.find(ch.path);
    if (!o) return stateError("no object at " + ch.path);
    // With a path but no ordinal the first match is meant, the same as `#0`.
    std::size_t want = ch.ordinal < 0 ? 0 : static_cast<std::size_t>(ch.ordinal);
    std::size_t seen = 0;
    // `seen` grows only on a match, because `&&` skips the right side otherwise. For `#1` the
    // first match compares 0 with 1 and moves on, and the second compares 1 with 1 and is
    // returned. If the loop runs out, `seen` is the number of matches for the message.
    for (const auto& c : o->components())
      if (cls->matches(*c) && seen++ == want) return Target::of(ref(c.get()));
    return stateError("no " + startText(ch) + ": " + ch.path + " has " + std::to_string(seen) +
                      " " + ch.name);
  }
  if (ch.ordinal >= 0) {
    // Inactive objects are included, so switching an object off does not shift the numbers of the
    // others.
    auto all = componentsInOrder(runtime_, *cls, false);
    if (static_cast<std::size_t>(ch.ordinal) >= all.size())
      return stateError("no " + startText(ch) + ": there are " + std::to_string(all.size()) +
                        " live " + ch.name);
    return Target::of(ref(all[static_cast<std::size_t>(ch.ordinal)]));
  }
  // A class that registers an instance accessor is asked first. If the accessor returns null, the
  // search below still runs for component classes.
  if (cls->info && cls->info->instance) {
    if (void* p = cls->info->instance()) {
      // The accessor's pointer is taken back as `Component*`, so for component classes it must
      // have been made from that type.
      if (cls->info->isComponent) return Target::of(ref(static_cast<engine::Component*>(p)));
      // Such an instance is not handled as an `engine::Object` reference, so the target carries
      // the raw pointer together with the class needed to read its fields.
      Target t;
      t.kind = Target::Kind::Instance;
      t.type = cls->info;
      t.self = p;
      t.className = cls->name;
      return t;
    }
  }
  if (cls->isComponent()) {
    // An active object's component wins over an inactive one that comes earlier in the hierarchy;
    // inactive ones are considered only when no active one matches.
    auto active = componentsInOrder(runtime_, *cls, true);
    if (!active.empty()) return Target::of(ref(active.front()));
    auto all = componentsInOrder(runtime_, *cls, false);
    if (!all.empty()) return Target::of(ref(all.front()));
  }
  // Finding no instance is not yet an error: the next step may name a static field, and `valueOf`
  // turns a bare component class into null.
  Target t;
  t.kind = Target::Kind::Class;
  t.type = cls->info;
  t.className = cls->name;
  return t;
}

Expected<Target> ChainEval::chain(const Chain& ch) const {
  return chain(ch, ch.steps.size());
}

// Zero `steps` gives the start target alone, and a number beyond the chain's length is cut to that
// length.
Expected<Target> ChainEval::chain(const Chain& ch, std::size_t steps) const {
  auto t = start(ch);
  if (!t.ok()) return t;
  std::string where = startText(ch);
  for (std::size_t i = 0; i < steps && i < ch.steps.size(); ++i) {
    // `where` still lacks the current step here, so a message names the last place that was
    // reached: while `.x` of `$p.x` is evaluated, `where` is `$p`.
    t = step(*t, ch.steps[i], where);
    if (!t.ok()) return t;
    where += stepText(ch.steps[i]);
  }
  return t;
}

// Accepts a scene object or an attached component. What a script can fix by waiting, such as null
// or no live instance, is a state error; a value of the wrong kind is a script error.
Expected<engine::GameObject*> ChainEval::object(const Target& t, const std::string& text) const {
  if (t.kind == Target::Kind::Class) return stateError("no live " + t.className);
  if (t.kind == Target::Kind::Instance)
    return scriptError(text + " is the process-wide " + t.className + ", not a scene object");
  const Value& v = t.value;
  if (v.isNull()) return stateError(text + " is null");
  if (v.kind() == Kind::Ref) {
    engine::Object* o = v.asRef();
    if (auto* g = dynamic_cast<engine::GameObject*>(o)) return g;
    if (auto* c = dynamic_cast<engine::Component*>(o)) {
      // `gameObject()` is called only once `attached()` has confirmed that there is an object to
      // return.
      if (c->attached()) return &c->gameObject();
      return stateError(text + " is not attached to an object");
    }
  }
  return scriptError(text + " is " + describe(v) + ", not a scene object");
}

Expected<Value> ChainEval::valueOf(const Target& t, const std::string& text) const {
  switch (t.kind) {
    case Target::Kind::Value:
      return t.value;
    case Target::Kind::Class:
      // Only a component class reads as null without an instance. Another class has no meaning as
      // a value, so its bare name is refused.
      if (t.type && t.type->isComponent) return Value();
      return scriptError(text + ": " + t.className +
                         " has no instance to compare; name one of its static fields");
    case Target::Kind::Instance:
      return scriptError(text + " is the process-wide " + t.className +
                         "; compare one of its fields");
  }
  return Value();
}

// ---------------------------------------------------------------- steps

Expected<Target> ChainEval::step(const Target& t, const ChainStep& s,
                                 const std::string& where) const {
  switch (s.kind) {
    case ChainStep::Kind::Field:
      return field(t, s.name, where);
    case ChainStep::Kind::Index: {
      if (t.kind != Target::Kind::Value) return scriptError(where + " is not an array");
      if (t.value.isNull()) return stateError(where + " is null");
      if (t.value.kind() != Kind::Array)
        return scriptError(where + " is " + describe(t.value) + ", not an array");
      // The index expression is evaluated only after the target has proved to be an array, so a
      // problem with the target is reported first.
      auto i = index(*s.index, where);
      if (!i.ok()) return i.error();
      const auto& items = t.value.asArray();
      // The sign is tested before the cast, since a negative int would turn into a huge unsigned
      // number. With length 3 the valid indices are 0 to 2; -1 does not count from the end.
      if (*i < 0 || static_cast<std::size_t>(*i) >= items.size())
        return stateError(where + "[" + std::to_string(*i) + "] is out of range (length " +
                          std::to_string(items.size()) + ")");
      // An element of an angle field is still an angle, so the flag goes along.
      return Target::of(items[static_cast<std::size_t>(*i)], t.angle);
    }
    case ChainStep::Kind::Child:
    case ChainStep::Kind::ChildAt: {
      auto o = object(t, where);
      if (!o.ok()) return o.error();
      // A child is looked up by name or by position. The position is compared with `childCount()`
      // first, and both ways of failing end as null and share the check below.
      engine::GameObject* child = s.kind == ChainStep::Kind::Child
                                      ? (*o)->child(std::string_view(s.name))
                                      : (static_cast<std::size_t>(s.at) < (*o)->childCount()
                                             ? (*o)->child(static_cast<std::size_t>(s.at))
                                             : nullptr);
      if (!child) {
        if (s.kind == ChainStep::Kind::Child)
          return stateError("no child '" + s.name + "' under " + (*o)->path());
        return stateError("no child #" + std::to_string(s.at) + " under " + (*o)->path() +
                          " (it has " + std::to_string((*o)->childCount()) + ")");
      }
      return Target::of(ref(child));
    }
    case ChainStep::Kind::Component:
    case ChainStep::Kind::ComponentInParent: {
      // The class is checked before the object, so a misspelt class name is reported even when the
      // object is missing too.
      auto cls = findClass(s.name);
      if (!cls.ok()) return cls.error();
      if (!cls->isComponent()) return scriptError(s.name + " is not a component class");
      auto o = object(t, where);
      if (!o.ok()) return o.error();
      // Serves both step kinds. `:` looks at the object itself and breaks after one round; `^`
      // also starts at the object itself and then climbs until a parent has the component or there
      // is no parent left.
      for (engine::GameObject* g = *o; g; g = g->parent()) {
        if (engine::Component* c = componentOn(*g, *cls)) return Target::of(ref(c));
        if (s.kind == ChainStep::Kind::Component) break;
      }
      return stateError("no " + s.name + " on " + (*o)->path() +
                        (s.kind == ChainStep::Kind::ComponentInParent ? " or its parents" : ""));
    }
    case ChainStep::Kind::Parameter: {
      auto a = animator(t, where);
      if (!a.ok()) return a.error();
      return parameter(**a, s, where);
    }
  }
  return scriptError("bad step");
}

// Floats are refused rather than rounded. Because exact int division stays an int, `[4 / 2]` is
// index 2, while `[3 / 2]` is 1.5 and an error.
Expected<int> ChainEval::index(const Expr& e, const std::string& where) const {
  auto v = value(e);
  if (!v.ok()) return v.error();
  if (v->kind() != Kind::Int)
    return scriptError(where + "[" + e.text + "]: an index is an int, got " + describe(*v));
  return v->asInt();
}

// The target may be the Animator itself; otherwise the Animator is looked up on the object the
// target stands for, so naming a sibling component works as well.
Expected<engine::Animator*> ChainEval::animator(const Target& t, const std::string& where) const {
  if (t.kind == Target::Kind::Value && t.value.kind() == Kind::Ref)
    if (auto* a = dynamic_cast<engine::Animator*>(t.value.asRef())) return a;
  auto o = object(t, where);
  if (!o.ok()) return o.error();
  if (auto* a = (*o)->getComponent<engine::Animator>()) return a;
  return stateError("no Animator on " + (*o)->path());
}

Expected<Target> ChainEval::field(const Target& t, std::string_view name,
                                  const std::string& where) const {
  std::string n(name);
  if (t.kind == Target::Kind::Class) {
    const engine::FieldInfo* f = t.type ? t.type->field(name) : nullptr;
    // A static field needs no receiver, hence the null pointer. A field that is not static must
    // not be read this way.
    if (f && f->isStatic) return Target::of(f->get(nullptr));
    // The name would be valid if an instance existed, so the failure is the game's state and not
    // the script. The wide test is needed because a component also answers for its object's
    // fields, as `componentField` does.
    bool instanceField = f || (t.type && t.type->isComponent &&
                               (t.type->scripted(name) || isKnown(name) || name == "enabled"));
    if (instanceField) return stateError("no live " + t.className + " (for ." + n + ")");
    return scriptError(t.className + " has no field '" + n + "'");
  }
  if (t.kind == Target::Kind::Instance) {
    if (const engine::FieldInfo* f = t.type->scriptField(name)) return read(*f, t.self);
    return scriptError(t.className + " has no field '" + n + "'");
  }
  const Value& v = t.value;
  switch (v.kind()) {
    case Kind::Ref: {
      engine::Object* o = v.asRef();
      if (!o) return stateError(where + " is null");
      // Components are tried before scene objects because they add their own fields and `enabled`
      // in front of the object's.
      if (auto* c = dynamic_cast<engine::Component*>(o)) return componentField(*c, name, where);
      if (auto* g = dynamic_cast<engine::GameObject*>(o))
        return objectField(*g, name, where, nullptr);
      // A registered object that is neither a scene object nor a component (an asset, a
      // process-wide object, a background load) reads its scripted and registered fields.
      if (const engine::TypeInfo* info = registry().find(std::type_index(typeid(*o))))
        if (const engine::FieldInfo* f = info->scriptField(name))
          return read(*f, static_cast<void*>(o));
      return scriptError(describe(v) + " has no field '" + n + "'");
    }
    case Kind::Null:
      return stateError(where + " is null");
    case Kind::Vec2:
    case Kind::Vec3: {
      bool flat = v.kind() == Kind::Vec2;
      engine::Vec3 p = flat ? engine::Vec3{v.asVec2().x, v.asVec2().y, 0} : v.asVec3();
      if (name == "x") return Target::of(Value(p.x), t.angle);
      if (name == "y") return Target::of(Value(p.y), t.angle);
      // `p.z` exists for a Vec2 too, but only as the filler 0, so `.z` is refused there instead of
      // returning it.
      if (name == "z" && !flat) return Target::of(Value(p.z), t.angle);
      return scriptError(where + " is a vector: it has " + (flat ? ".x and .y" : ".x, .y and .z"));
    }
    case Kind::Array:
      if (name == "length") return Target::of(Value(static_cast<int>(v.asArray().size())));
      return scriptError(where + " is an array: it has .length and [N]");
    case Kind::Record:
      if (const Value* e = v.entry(name)) return Target::of(*e);
      return scriptError(where + " has no entry '" + n + "'");
    default:
      return scriptError(where + " is " + describe(v) + ", which has no field '" + n + "'");
  }
}

// Looks from near to far: the component's own scripted or registered fields, then `enabled`, then
// the fields of the object it sits on.
Expected<Target> ChainEval::componentField(engine::Component& c, std::string_view name,
                                           const std::string& where) const {
  if (const engine::TypeInfo* info = registry().typeOf(c))
    if (const engine::FieldInfo* f = info->scriptField(name)) return read(*f, selfOf(&c));
  // Comes after the registry lookup, so a field registered under the name `enabled` wins. For a
  // component that is not a behaviour the name goes on to the object.
  if (name == "enabled")
    if (engine::Behaviour* b = c.asBehaviour()) return Target::of(Value(b->enabled()));
  if (!c.attached()) return stateError(where + " is not attached to an object");
  // Passing the component lets the final error name its class instead of the object.
  return objectField(c.gameObject(), name, where, &c);
}

Expected<Target> ChainEval::objectField(engine::GameObject& g, std::string_view name,
                                        const std::string& where,
                                        const engine::Component* via) const {
  // A field of the scene object itself wins over one of the same name on its components.
  if (const engine::FieldInfo* f = objectScripted(name)) return read(*f, selfOf(&g));
  // The read below dereferences without checks, so it relies on `searchedComponent` returning only
  // a component whose registered class has `name` as a scripted field.
  if (engine::Component* c = registry().searchedComponent(g, name))
    return read(*registry().typeOf(*c)->scripted(name), selfOf(c));
  std::string n(name);
  // The object's own scripted fields were ruled out above, so a known name here belongs to some
  // searched class that this object does not carry. The path is added to the message only when
  // `where` does not already equal it.
  if (isKnown(name))
    return stateError((where == g.path() ? where : where + " (" + g.path() + ")") + " has no " +
                      registry().searchedWith(name) + " with ." + n);
  if (via) return scriptError(typeName(*via) + " has no field '" + n + "'");
  std::string what =
      where == g.path() ? "the object " + where : where + " is the object " + g.path() + ", which";
  return scriptError(what + " has no field '" + n +
                     "' (fields of behaviours are read through the behaviour: Type.field or "
                     ":Type.field)");
}

// ---------------------------------------------------------------- values

Expected<Value> ChainEval::value(const Expr& e) const {
  switch (e.kind) {
    case Expr::Kind::Literal:
      return e.literal;
    case Expr::Kind::Vector: {
      // A vector expression must have at most three items, the size of `c`. Two items make a Vec2;
      // otherwise the result is a Vec3.
      float c[3] = {0, 0, 0};
      for (std::size_t i = 0; i < e.items.size(); ++i) {
        auto v = value(e.items[i]);
        if (!v.ok()) return v;
        if (!v->isNumber())
          return scriptError("vector components are numbers: " + e.items[i].text + " is " +
                             describe(*v));
        c[i] = v->asFloat();
      }
      if (e.items.size() == 2) return Value(engine::Vec2{c[0], c[1]});
      return Value(engine::Vec3{c[0], c[1], c[2]});
    }
    case Expr::Kind::Array: {
      Value::Array items;
      for (const Expr& item : e.items) {
        // Items are evaluated in order and the first failure ends the whole array; no partial
        // result is returned.
        auto v = value(item);
        if (!v.ok()) return v;
        items.push_back(std::move(*v));
      }
      return Value::array(std::move(items));
    }
    case Expr::Kind::Record: {
      Value::Record entries;
      for (std::size_t i = 0; i < e.items.size(); ++i) {
        auto v = value(e.items[i]);
        if (!v.ok()) return v;
        // `keys` and `items` run in parallel, so `keys` must be at least as long. Entries keep
        // their written order, and a repeated key is stored again rather than merged.
        entries.push_back({e.keys[i], std::move(*v)});
      }
      return Value::record(std::move(entries));
    }
    case Expr::Kind::Chain: {
      auto t = chain(e.chain);
      if (!t.ok()) return t.error();
      return valueOf(*t, e.chain.text);
    }
    case Expr::Kind::Action:
      return action(e);
    case Expr::Kind::ProbeAction:
      return Value::action(Probe::get().action(e.name));
    case Expr::Kind::Binary: {
      // The left side is evaluated first and its error is the one reported; the right side is then
      // not evaluated at all.
      auto a = value(e.items[0]);
      if (!a.ok()) return a;
      auto b = value(e.items[1]);
      if (!b.ok()) return b;
      return arithmetic(e.op, *a, *b, e.text);
    }
    case Expr::Kind::Negate: {
      auto a = value(e.items[0]);
      if (!a.ok()) return a;
      if (a->kind() == Kind::Int) {
        // Negating INT_MIN would give 2147483648, which an int cannot hold, so it is refused
        // before the minus is applied.
        if (a->asInt() == INT_MIN) return scriptError("int overflow in " + e.text);
        return Value(-a->asInt());
      }
      if (a->kind() == Kind::Float) return Value(-a->asFloat());
      if (a->kind() == Kind::Vec2) return Value(engine::Vec2{-a->asVec2().x, -a->asVec2().y});
      if (a->kind() == Kind::Vec3) return Value(-a->asVec3());
      return scriptError("cannot negate " + describe(*a) + " in " + e.text);
    }
  }
  return Value();
}

}  // namespace app
