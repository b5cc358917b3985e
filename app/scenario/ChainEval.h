#pragma once
// Evaluates the chains and values of scenario scripts against the running game: finds targets
// (`Type`, `Type#N`, `Type@/Path`, `/Path`, `$NAME`), walks fields, elements, children and
// components, reads and writes registered and scripted fields, calls registered operations
// and subscribes to registered events, and computes arithmetic. Used by `ScenarioDriver` for
// every command; it never runs frames. Reads are in ChainEval.cpp; writes, operations, events
// and actions in ChainEvalWrites.cpp.
//
// Chosen details:
//  - Every name goes to the type registry: a class's scripted fields (see
//    `TypeInfo::scriptFields`: the state as a tester names it, assets by name, rotations in
//    degrees) win over its registered fields of the same name. A name a scene object lacks is
//    looked up on its components of the classes searched from their object, in their rank
//    order. Reading never changes the game (a renderer's `material` shows what it draws and
//    makes no copy).
//  - A class without a live instance still reaches its static fields and operations; as a
//    value it reads as null, so `expect GameManager == null` says there is none.
//  - `Type#N@/Path` is the N-th component of that class on the object.

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/scenario/Evaluation.h"
#include "app/scenario/ScenarioScript.h"
#include "engine/Runtime.h"
#include "engine/animation/Animator.h"

namespace app {

/// A class named in a script: a registered class.
struct ClassRef {
  /// The name as written.
  std::string name;
  /// The registered class.
  const engine::TypeInfo* info = nullptr;
  /// True when `component` is of this class (derived classes included).
  bool matches(const engine::Component& component) const;
  /// True for component classes (behaviours and engine components).
  bool isComponent() const { return info && info->isComponent; }
};

/// The variables of a running script, by name.
using Variables = std::map<std::string, engine::Value, std::less<>>;

/// Evaluates chains and values against one runtime.
class ChainEval {
 public:
  /// Evaluates against `runtime`, reading `$NAME` from `variables`.
  ChainEval(engine::Runtime& runtime, const Variables& variables)
      : runtime_(runtime), variables_(variables) {}

  /// The class of that name, or a script error when neither the registry nor the engine knows it.
  Expected<ClassRef> findClass(std::string_view name) const;
  /// What the whole chain reaches.
  Expected<Target> chain(const Chain& chain) const;
  /// What the chain's target and its first `steps` steps reach.
  Expected<Target> chain(const Chain& chain, std::size_t steps) const;
  /// The value an expression stands for.
  Expected<engine::Value> value(const Expr& expr) const;
  /// A target as a value (`text` names it in messages).
  Expected<engine::Value> valueOf(const Target& target, const std::string& text) const;
  /// The scene object a target stands for (a component stands for its object).
  Expected<engine::GameObject*> object(const Target& target, const std::string& text) const;

  /// Writes `value` through a chain that ends in a field, an element or an animator parameter.
  std::optional<EvalError> write(const Chain& chain, const engine::Value& value) const;
  /// Runs the registered operation `op` on a target with arguments; returns its result (null
  /// for operations without one).
  Expected<engine::Value> call(const Target& target, std::string_view op,
                               std::span<const engine::Value> args, const std::string& text) const;
  /// Adds `action` as a subscriber of the registered event `event` of a target.
  std::optional<EvalError> subscribe(const Target& target, std::string_view event,
                                     engine::Action action, const std::string& text) const;
  /// Live objects of the loaded scenes that carry a component of `cls`.
  int count(const ClassRef& cls) const;
  /// The first component of `cls` on `object`, or null.
  static engine::Component* componentOn(const engine::GameObject& object, const ClassRef& cls);

 private:
  /// The registered class and receiver an operation or event of a target runs on.
  struct Receiver {
    const engine::TypeInfo* info = nullptr;
    void* self = nullptr;
    /// Set for a component receiver, so a stored action can tell when it is gone.
    engine::Handle<engine::Object> component;
    /// A class without a live instance: only static members.
    bool classOnly = false;
    std::string className;
  };

  /// How the registry's accessors take a component or a scene object.
  static void* selfOf(engine::Component* c);
  static void* selfOf(engine::GameObject* g);
  /// A scripted field of scene objects themselves, or null.
  static const engine::FieldInfo* objectScripted(std::string_view name);
  /// True when scene objects or some class searched from its object have that scripted field.
  static bool isKnown(std::string_view name);
  /// The Animator operation a parameter step reads (or writes) through; null for none.
  static const char* parameterOperation(const ChainStep& step, bool write);
  /// A scripted field's or operation's failure, named after `where`.
  static EvalError scriptedFailure(const engine::Status& s, const engine::Value& v,
                                   const std::string& where);
  /// Writes a registered or scripted field, with the checks and messages of its kind.
  static std::optional<EvalError> setRegistered(const engine::FieldInfo& f, void* self,
                                                const engine::Value& v, const std::string& where);
  Expected<Target> parameter(engine::Animator& animator, const ChainStep& step,
                             const std::string& where) const;
  Expected<Target> start(const Chain& chain) const;
  Expected<Target> step(const Target& target, const ChainStep& step,
                        const std::string& where) const;
  Expected<Target> field(const Target& target, std::string_view name,
                         const std::string& where) const;
  Expected<Target> componentField(engine::Component& component, std::string_view name,
                                  const std::string& where) const;
  Expected<Target> objectField(engine::GameObject& object, std::string_view name,
                               const std::string& where, const engine::Component* via) const;
  Expected<engine::Animator*> animator(const Target& target, const std::string& where) const;
  std::optional<EvalError> writeField(const Target& holder, std::string_view name,
                                      const engine::Value& value, const std::string& where) const;
  std::optional<EvalError> writeComponentField(engine::Component& component, std::string_view name,
                                               const engine::Value& value,
                                               const std::string& where) const;
  std::optional<EvalError> writeObjectField(engine::GameObject& object, std::string_view name,
                                            const engine::Value& value, const std::string& where,
                                            const engine::Component* via) const;
  Expected<Receiver> receiver(const Target& target, const std::string& text) const;
  Expected<engine::Value> action(const Expr& expr) const;
  Expected<int> index(const Expr& expr, const std::string& where) const;

  engine::Runtime& runtime_;
  const Variables& variables_;
};

}  // namespace app
