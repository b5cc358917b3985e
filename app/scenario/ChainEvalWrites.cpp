// ChainEval's writes, operations, events and actions; see ChainEval.h.
#include <utility>

#include "app/scenario/ChainEval.h"
#include "app/scenario/ValueText.h"
#include "engine/Log.h"
#include "engine/reflect/ScriptArgs.h"

namespace app {

using engine::Value;
using Kind = engine::Value::Kind;

// Common end of writes that reach a registered field. A read-only field is refused before its
// setter runs; otherwise the setter judges the value, and its failure becomes the error. Failures
// of scripted fields go through scriptedFailure, others become a script fault carrying the
// setter's reason. An empty optional means the write succeeded.
std::optional<EvalError> ChainEval::setRegistered(const engine::FieldInfo& f, void* self,
                                                  const Value& v, const std::string& where) {
  if (f.readOnly) return scriptError(where + " is read-only");
  engine::Status s = f.set(self, v);
  if (s.ok()) return std::nullopt;
  if (f.scripted) return scriptedFailure(s, v, where);
  return scriptError("bad value for " + where + ": " + s.error);
}

namespace {}  // namespace

// ---------------------------------------------------------------- writes

std::optional<EvalError> ChainEval::write(const Chain& ch, const Value& v) const {
  // The last step decides how to write, and the steps before it only lead to the holder. A chain
  // without steps is refused first, which also keeps the back() below valid.
  std::size_t n = ch.steps.size();
  if (n == 0) return scriptError("set writes a field: set CHAIN.field VALUE");
  const ChainStep& last = ch.steps.back();
  const std::string& where = ch.text;
  if (last.kind == ChainStep::Kind::Field) {
    auto holder = chain(ch, n - 1);
    if (!holder.ok()) return holder.error();
    return writeField(*holder, last.name, v, where);
  }
  // An animator parameter has no field to set, so the write becomes a call of a two-argument
  // operation on the animator: parameter name first, new value second.
  if (last.kind == ChainStep::Kind::Parameter) {
    auto holder = chain(ch, n - 1);
    if (!holder.ok()) return holder.error();
    auto a = animator(*holder, where);
    if (!a.ok()) return a.error();
    const char* opName = parameterOperation(last, true);
    const engine::TypeInfo* info = registry().typeOf(**a);
    // An unnamed operation, an unregistered type and a missing two-argument overload all end as a
    // null op and are reported alike as read-only.
    const engine::OperationInfo* op = opName && info ? info->operation(opName, 2) : nullptr;
    if (!op) return scriptError(where + " is read-only");
    Value args[2] = {Value(last.param), v};
    Value result;
    engine::Status s = op->call(selfOf(*a), args, result);
    if (!s.ok()) return scriptedFailure(s, v, where);
    return std::nullopt;
  }
  // The `n < 2` test must stay ahead of the lookup: n is unsigned, so with one step `n - 2` would
  // wrap to a huge index.
  if (last.kind != ChainStep::Kind::Index || n < 2 ||
      ch.steps[n - 2].kind != ChainStep::Kind::Field)
    return scriptError(
        "set writes a field or an element of an array field: set CHAIN.field VALUE "
        "or set CHAIN.field[N] VALUE");
  // An element is written by reading the whole array, changing one item and writing the array
  // back. The holder therefore lies two steps before the end: with steps `items` and `[2]`, n is 2
  // and chain(ch, 0) gives what carries `items`.
  auto holder = chain(ch, n - 2);
  if (!holder.ok()) return holder.error();
  const std::string& fieldName = ch.steps[n - 2].name;
  std::string arrayText = where.substr(0, where.rfind('['));
  auto array = field(*holder, fieldName, arrayText);
  if (!array.ok()) return array.error();
  if (array->kind != Target::Kind::Value || array->value.kind() != Kind::Array)
    return scriptError(arrayText + " is not an array field");
  auto i = index(*last.index, arrayText);
  if (!i.ok()) return i.error();
  // Declared by value on purpose: the edit below touches a copy, so the field changes only if
  // writeField accepts the new array.
  Value::Array items = array->value.asArray();
  // With length 3 the indexes 0 to 2 pass, while 3 and -1 are state faults, because the length
  // belongs to the running game and not to the script.
  if (*i < 0 || static_cast<std::size_t>(*i) >= items.size())
    return stateError(where + " is out of range (length " + std::to_string(items.size()) + ")");
  items[static_cast<std::size_t>(*i)] = v;
  // Going through writeField keeps the read-only test and the setter's own checks in force for
  // element writes too.
  return writeField(*holder, fieldName, Value::array(std::move(items)), where);
}

// Picks the way to write from what the holder is: a class, a registered instance, or a value that
// refers to a component, an object or an asset. Other values, such as a vector or a record, are
// refused, since changing them here would alter only the evaluated value.
std::optional<EvalError> ChainEval::writeField(const Target& t, std::string_view name,
                                               const Value& v, const std::string& where) const {
  std::string n(name);
  if (t.kind == Target::Kind::Class) {
    const engine::FieldInfo* f = t.type ? t.type->field(name) : nullptr;
    // A static field needs no object, hence the null self.
    if (f && f->isStatic) return setRegistered(*f, nullptr, v, where);
    // The fault depends on the name: an instance field or a name known elsewhere lacks only a live
    // object, which is a state fault, whereas an unknown name is a mistake in the script.
    if (f || isKnown(name)) return stateError("no live " + t.className);
    return scriptError(t.className + " has no field '" + n + "'");
  }
  if (t.kind == Target::Kind::Instance) {
    if (const engine::FieldInfo* f = t.type->scriptField(name))
      return setRegistered(*f, t.self, v, where);
    return scriptError(t.className + " has no field '" + n + "'");
  }
  // Tested before the kind, so that a null holder is reported as a state fault and never reaches
  // the casts below.
  if (t.value.isNull()) return stateError("cannot set " + where + ": what holds it is null");
  if (t.value.kind() == Kind::Ref) {
    engine::Object* o = t.value.asRef();
    if (auto* c = dynamic_cast<engine::Component*>(o))
      return writeComponentField(*c, name, v, where);
    if (auto* g = dynamic_cast<engine::GameObject*>(o))
      return writeObjectField(*g, name, v, where, nullptr);
    // Assets take only their writable scripted fields (a material's texture by name).
    if (const engine::TypeInfo* info = registry().find(std::type_index(typeid(*o))))
      if (const engine::FieldInfo* f = info->scripted(name); f && !f->readOnly)
        return setRegistered(*f, static_cast<void*>(o), v, where);
    return scriptError(where + " cannot be set");
  }
  return scriptError(where +
                     ": only fields of objects, components and classes can be set (set "
                     "the whole field instead)");
}

// Looks for the name in the component's own script fields first, then as a behaviour's `enabled`,
// and last on the object that carries the component. A name found on the component therefore hides
// the same name on the object.
std::optional<EvalError> ChainEval::writeComponentField(engine::Component& c, std::string_view name,
                                                        const Value& v,
                                                        const std::string& where) const {
  if (const engine::TypeInfo* info = registry().typeOf(c))
    if (const engine::FieldInfo* f = info->scriptField(name))
      return setRegistered(*f, selfOf(&c), v, where);
  // A behaviour whose registration names no base still has its own `enabled`.
  if (engine::Behaviour* b = c.asBehaviour(); b && name == "enabled") {
    // The value is converted before anything is changed, so a value that is no bool leaves the
    // behaviour as it was.
    bool on = false;
    engine::Status s = engine::ScriptArgs::toBool(v, on);
    if (!s.ok()) return scriptedFailure(s, v, where);
    b->setEnabled(on);
    return std::nullopt;
  }
  // Must precede gameObject(), which is called only on an attached component.
  if (!c.attached()) return stateError(where + ": the component is not attached to an object");
  return writeObjectField(c.gameObject(), name, v, where, &c);
}

// Tries the object's own scripted fields, then a component of the object that the registry finds
// by field name. `via` is the component the write came through, or null, and affects only the
// wording of the last error.
std::optional<EvalError> ChainEval::writeObjectField(engine::GameObject& g, std::string_view name,
                                                     const Value& v, const std::string& where,
                                                     const engine::Component* via) const {
  if (const engine::FieldInfo* f = objectScripted(name))
    return setRegistered(*f, selfOf(&g), v, where);
  // The unchecked dereferences rely on searchedComponent returning a component whose type is
  // registered and has `name` as a scripted field.
  if (engine::Component* c = registry().searchedComponent(g, name))
    return setRegistered(*registry().typeOf(*c)->scripted(name), selfOf(c), v, where);
  std::string n(name);
  // A known name means the object merely lacks the right component, a state fault. The path is
  // added in brackets only when `where` is not already that path.
  if (isKnown(name))
    return stateError((where == g.path() ? where : where + " (" + g.path() + ")") + " has no " +
                      registry().searchedWith(name) + " with ." + n);
  if (via) return scriptError(typeName(*via) + " has no field '" + n + "'");
  return scriptError(where + ": the object " + g.path() + " has no field '" + n +
                     "' (fields of behaviours are set through the behaviour)");
}

// ---------------------------------------------------------------- operations and events

Expected<ChainEval::Receiver> ChainEval::receiver(const Target& t, const std::string& text) const {
  // Reduces a target to what call, subscribe and action share: type information, the object
  // pointer and a name for messages. Those callers use `info` without a null test, so a path that
  // cannot supply it has to return an error.
  Receiver r;
  if (t.kind == Target::Kind::Class) {
    if (!t.type) return stateError("no live " + t.className);
    r.info = t.type;
    // Tells the callers that no instance exists: call and action then accept static operations
    // only, and subscribe refuses.
    r.classOnly = true;
    r.className = t.className;
    return r;
  }
  if (t.kind == Target::Kind::Instance) {
    r.info = t.type;
    r.self = t.self;
    r.className = t.className;
    return r;
  }
  if (t.value.isNull()) return stateError(text + " is null");
  if (t.value.kind() == Kind::Ref) {
    engine::Object* o = t.value.asRef();
    if (auto* c = dynamic_cast<engine::Component*>(o)) {
      r.info = registry().typeOf(*c);
      if (!r.info)
        return scriptError(text + " is a " + typeName(*c) +
                           ", which has no registered "
                           "operations or events");
      r.self = selfOf(c);
      // Kept beside the raw pointer because an action may run long after this lookup; the handle
      // lets it find out whether the component still exists.
      r.component = engine::Handle<engine::Object>(o);
      r.className = r.info->name;
      return r;
    }
    if (dynamic_cast<engine::GameObject*>(o))
      return scriptError(text + " is an object; name the behaviour that has it (" + text +
                         ":Type)");
  }
  return scriptError(text + " is " + describe(t.value) + ", which has no operations or events");
}

Expected<Value> ChainEval::call(const Target& t, std::string_view op, std::span<const Value> args,
                                const std::string& text) const {
  auto r = receiver(t, text);
  if (!r.ok()) return r.error();
  // The lookup comes before the classOnly test, so a misspelt operation is a script fault even
  // while no instance is live.
  const engine::OperationInfo* info = r->info->operation(op, args.size());
  if (!info) return scriptError(r->className + " has no operation '" + std::string(op) + "'");
  if (r->classOnly && !info->isStatic)
    return stateError("no live " + r->className + " to run " + std::string(op));
  Value result;
  engine::Status s = info->call(r->self, args, result);
  if (!s.ok()) return scriptError(text + "." + std::string(op) + ": " + s.error);
  return result;
}

std::optional<EvalError> ChainEval::subscribe(const Target& t, std::string_view event,
                                              engine::Action action,
                                              const std::string& text) const {
  auto r = receiver(t, text);
  if (!r.ok()) return r.error();
  const engine::EventInfo* info = r->info->event(event);
  if (!info) return scriptError(r->className + " has no event '" + std::string(event) + "'");
  // Events have no static form here, so a class without a live instance cannot be subscribed to,
  // even though the event itself was found.
  if (r->classOnly) return stateError("no live " + r->className + " to subscribe to");
  engine::Status s = info->subscribe(r->self, std::move(action));
  if (!s.ok()) return scriptError(text + "." + std::string(event) + ": " + s.error);
  return std::nullopt;
}

// Resolves the target and checks the operation now, so that mistakes surface at the script's line
// and not when the action eventually fires. The returned value wraps a callable that repeats only
// the checks that can change later.
Expected<Value> ChainEval::action(const Expr& e) const {
  auto t = chain(e.chain);
  if (!t.ok()) return t.error();
  std::string label = "&" + e.chain.text + "." + e.name;
  auto r = receiver(*t, e.chain.text);
  if (!r.ok()) return r.error();
  const engine::OperationInfo* op = r->info->operation(e.name, 0);
  if (!op) return scriptError(r->className + " has no operation '" + e.name + "'");
  // A lookup with zero arguments can still return an operation that declares parameters, so the
  // parameter list is tested separately.
  if (!op->params.empty())
    return scriptError(label + ": '" + e.name + "' takes " + std::to_string(op->params.size()) +
                       " argument(s); an action runs an operation without arguments");
  if (r->classOnly && !op->isStatic) return stateError("no live " + r->className + " for " + label);
  const engine::TypeInfo* info = r->info;
  // Remembered now because an empty handle is ambiguous later: it could mean a component that has
  // gone or a target that never was one.
  bool viaComponent = static_cast<bool>(r->component);
  // The name and label are captured as copies, since the expression and the local receiver need
  // not outlive this call.
  return Value::action(
      [info, self = r->self, component = r->component, viaComponent, name = e.name, label] {
        void* receiver = self;
        // The pointer is taken anew from the handle at each run, and the captured `self` is not
        // used for components. A dead handle ends in a log line and no call.
        if (viaComponent) {
          auto* c = dynamic_cast<engine::Component*>(component.get());
          if (!c) {
            engine::log("scenario action " + label + ": its target is gone; nothing runs");
            return;
          }
          receiver = selfOf(c);
        }
        const engine::OperationInfo* op = info->operation(name, 0);
        if (!op) return;
        Value result;
        engine::Status s = op->call(receiver, {}, result);
        // No command is waiting for a result when the action runs, so a failure can only be
        // logged.
        if (!s.ok()) engine::log("scenario action " + label + ": " + s.error);
      });
}

}  // namespace app
