// The scenario driver's commands, one group per function; see ScenarioDriver.h.
#include <cmath>
#include <vector>

#include "app/scenario/Comparison.h"
#include "app/scenario/ScenarioDriver.h"
#include "app/scenario/ValueText.h"
#include "engine/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsDispatch.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/PlayerClick.h"

namespace app {

using engine::Value;
using Kind = engine::Value::Kind;

namespace {

// Relies on the variant holding nothing but an int, a float or a string: `std::get` throws for any
// other alternative, so a new type needs its own line here.
Value settingValue(const engine::SettingValue& v) {
  if (const int* i = std::get_if<int>(&v)) return Value(*i);
  if (const float* f = std::get_if<float>(&v)) return Value(*f);
  return Value(std::get<std::string>(v));
}

// Uses `describe`, so plain strings in failure messages look the same as script values do.
std::string quoted(const std::string& s) {
  return describe(Value(s));
}

}  // namespace

// ---------------------------------------------------------------- stored settings

ScenarioOutcome ScenarioDriver::settingCommand(const Command& c) {
  engine::Settings& settings = runtime_.settings();
  if (c.kind == CommandKind::SettingsClear) {
    settings.deleteAll();
    return ok();
  }
  // Handled before the value is evaluated, because this form uses only the setting's name. On
  // failure the stored value is shown.
  if (c.kind == CommandKind::ExpectSettingAbsent) {
    if (auto stored = settings.get(c.word))
      return fail(c, expectation(c), describe(settingValue(*stored)));
    return ok();
  }
  auto v = eval_.value(c.value);
  if (!v.ok()) return fromError(c, v.error());
  // Narrows the value to three kinds. Both the store step and the final string comparison below
  // depend on it.
  if (v->kind() != Kind::Int && v->kind() != Kind::Float && v->kind() != Kind::String)
    return error(c, "settings hold ints, floats and strings, not " + describe(*v));
  if (c.kind == CommandKind::Setting) {
    if (v->kind() == Kind::Int) settings.setInt(c.word, v->asInt());
    if (v->kind() == Kind::Float) settings.setFloat(c.word, v->asFloat());
    if (v->kind() == Kind::String) settings.setString(c.word, v->asString());
    return ok();
  }
  auto stored = settings.get(c.word);
  if (!stored) return fail(c, expectation(c), "absent");
  Value found = settingValue(*stored);
  // The kinds must match before the values are compared: a stored int 1 does not satisfy an
  // expected 1.0.
  bool same = found.kind() == v->kind();
  // Floats are equal when they differ by no more than `kNearNumber`; ints and strings must match
  // exactly.
  if (same && v->kind() == Kind::Float)
    same = std::fabs(found.asFloat() - v->asFloat()) <= kNearNumber;
  else if (same && v->kind() == Kind::Int)
    same = found.asInt() == v->asInt();
  else if (same)
    same = found.asString() == v->asString();
  if (!same) return fail(c, expectation(c), describe(found));
  return ok();
}

// ---------------------------------------------------------------- scenes

ScenarioOutcome ScenarioDriver::sceneCommand(const Command& c) {
  engine::SceneCatalogue& catalogue = runtime_.catalogue();
  switch (c.kind) {
    case CommandKind::Start:
      if (catalogue.size() == 0)
        return error(c, "the content catalogue has no scene at build index 0");
      return loadAndWait(c, 0);
    case CommandKind::Load: {
      int index = catalogue.indexOf(c.word);
      if (index < 0) return error(c, "no scene named '" + c.word + "' in the catalogue");
      return loadAndWait(c, index);
    }
    case CommandKind::LoadIndex: {
      auto n = integer(c.value);
      if (!n.ok()) return fromError(c, n.error());
      // Valid indices run from 0 to size - 1: with three scenes, 2 loads and 3 is an error. The
      // sign is tested before the cast, which would turn a negative index into a huge unsigned
      // number.
      if (*n < 0 || static_cast<std::size_t>(*n) >= catalogue.size())
        return error(c, "no scene at build index " + std::to_string(*n) + " (the catalogue has " +
                            std::to_string(catalogue.size()) + ")");
      return loadAndWait(c, *n);
    }
    case CommandKind::AwaitScene: {
      // An unknown name fails at once instead of using up the whole waiting time.
      if (catalogue.indexOf(c.word) < 0)
        return error(c, "no scene named '" + c.word + "' in the catalogue");
      auto s = number(c.value);
      if (!s.ok()) return fromError(c, s.error());
      if (*s <= 0) return error(c, "await takes a positive number of seconds");
      // Remembers the activation count at the start, so only a scene that becomes active during
      // the wait counts. Being in the named scene already does not satisfy the command, but
      // activating it again does.
      std::uint64_t seen = runtime_.sceneActivations();
      const double until = runtime_.realTime() + *s;
      while (runtime_.realTime() < until - 1e-6) {
        if (!frame()) return interrupted(c);
        if (runtime_.sceneActivations() == seen) continue;
        // The name is looked at once a frame, after the count has changed. If two scenes became
        // active within one frame, only the one active at its end would be seen.
        if (runtime_.activeScene().name() == c.word) return ok();
        // Some other scene became active: take the new count as the baseline and go on waiting
        // until the same deadline.
        seen = runtime_.sceneActivations();
      }
      return fail(c, "scene " + c.word + " within " + describeFloat(static_cast<float>(*s)) + " s",
                  quoted(runtime_.activeScene().name()) + " after " +
                      describeFloat(static_cast<float>(*s)) + " s");
    }
    case CommandKind::BackgroundLoad: {
      if (c.word == "normal") runtime_.setBackgroundLoadMode(engine::BackgroundLoadMode::Normal);
      if (c.word == "instant") runtime_.setBackgroundLoadMode(engine::BackgroundLoadMode::Instant);
      if (c.word == "step") {
        auto f = number(c.value);
        if (!f.ok()) return fromError(c, f.error());
        // The bounds are open at 0 and closed at 1: 0.25 and 1 are accepted, 0 and 1.5 are
        // refused.
        if (*f <= 0 || *f > 1) return error(c, "background-load step takes a fraction in (0, 1]");
        runtime_.setBackgroundLoadMode(engine::BackgroundLoadMode::Step, static_cast<float>(*f));
      }
      return ok();
    }
    default: {
      // An unknown name is an error, which sets a misspelling apart from an expectation that
      // failed. With an empty catalogue there is nothing to check against, so only the active
      // scene's name decides.
      if (catalogue.size() > 0 && catalogue.indexOf(c.word) < 0)
        return error(c, "no scene named '" + c.word + "' in the catalogue");
      const std::string& active = runtime_.activeScene().name();
      if (active != c.word) return fail(c, "scene " + c.word, quoted(active));
      return ok();
    }
  }
}

// ---------------------------------------------------------------- time

ScenarioOutcome ScenarioDriver::timeCommand(const Command& c) {
  switch (c.kind) {
    case CommandKind::Frames: {
      auto n = integer(c.value);
      if (!n.ok()) return fromError(c, n.error());
      if (*n < 0) return error(c, "frames takes a count of 0 or more");
      // A count of 0 runs no frame and succeeds. An interrupted frame ends the command early.
      for (int i = 0; i < *n; ++i)
        if (!frame()) return interrupted(c);
      return ok();
    }
    case CommandKind::Seconds: {
      auto s = number(c.value);
      if (!s.ok()) return fromError(c, s.error());
      if (*s < 0) return error(c, "seconds takes 0 or more");
      // The end is fixed once, from the real-time clock. With the clock at 2.0, `seconds 0.5` runs
      // frames until it reads at least 2.499999, and `seconds 0` runs none.
      const double until = runtime_.realTime() + *s;
      // A hair under the end counts as there: frame steps are floats.
      while (runtime_.realTime() < until - 1e-6)
        if (!frame()) return interrupted(c);
      return ok();
    }
    case CommandKind::FrameStep: {
      auto s = number(c.value);
      if (!s.ok()) return fromError(c, s.error());
      // Written as a negation so that NaN is refused too, since `> 0` is false for it.
      if (!(*s > 0)) return error(c, "frame-step takes a positive number of seconds");
      frameStep_ = static_cast<float>(*s);
      return ok();
    }
    default: {
      auto v = eval_.value(c.value);
      if (!v.ok()) return fromError(c, v.error(), expectation(c));
      // The last argument says whether to compare as angles; a time scale is a plain number.
      auto holds = compareValues(Value(runtime_.timeScale()), c.op, *v, false);
      if (!holds.ok()) return fromError(c, holds.error());
      if (!*holds) return fail(c, expectation(c), describe(Value(runtime_.timeScale())));
      return ok();
    }
  }
}

// ---------------------------------------------------------------- fields, operations, events

ScenarioOutcome ScenarioDriver::gameCommand(const Command& c) {
  bool expecting = c.kind == CommandKind::ExpectCall;
  switch (c.kind) {
    case CommandKind::Call:
    case CommandKind::ExpectCall: {
      auto target = eval_.chain(c.chain);
      // The expectation text goes along only for the expecting form; a plain call passes an empty
      // string.
      if (!target.ok())
        return fromError(c, target.error(), expecting ? expectation(c) : std::string());
      // Arguments are evaluated from left to right, and the first one that fails ends the command
      // before the operation is called.
      std::vector<Value> args;
      for (const Expr& a : c.args) {
        auto v = eval_.value(a);
        if (!v.ok()) return fromError(c, v.error());
        args.push_back(std::move(*v));
      }
      auto result = eval_.call(*target, c.member, args, c.chain.text);
      if (!result.ok()) return fromError(c, result.error());
      // A plain call drops the result. The expected value is evaluated after the call, so it sees
      // the effects of that call.
      if (!expecting) return ok();
      auto expected = eval_.value(c.value);
      if (!expected.ok()) return fromError(c, expected.error(), expectation(c));
      auto holds = compareValues(*result, c.op, *expected, false);
      if (!holds.ok()) return fromError(c, holds.error());
      if (!*holds) return fail(c, expectation(c), describe(*result));
      return ok();
    }
    case CommandKind::Set: {
      // The value comes first, so an expression that fails leaves the target unwritten.
      auto v = eval_.value(c.value);
      if (!v.ok()) return fromError(c, v.error());
      if (auto e = eval_.write(c.chain, *v)) return fromError(c, *e);
      return ok();
    }
    case CommandKind::Subscribe: {
      // Resolves everything but the last step, which names the event on that holder. The chain
      // must have at least one step, because `size() - 1` is unsigned and would wrap at zero.
      auto holder = eval_.chain(c.chain, c.chain.steps.size() - 1);
      if (!holder.ok()) return fromError(c, holder.error());
      auto action = eval_.value(c.value);
      if (!action.ok()) return fromError(c, action.error());
      if (action->kind() != Kind::Action)
        return error(
            c, "subscribe takes an action (&probe.NAME or &Target.op), not " + describe(*action));
      // Cuts the text at its last dot for use in messages: "Player.Health.died" becomes
      // "Player.Health".
      std::string holderText = c.chain.text.substr(0, c.chain.text.rfind('.'));
      if (auto e =
              eval_.subscribe(*holder, c.chain.steps.back().name, action->asAction(), holderText))
        return fromError(c, *e);
      return ok();
    }
    case CommandKind::Let: {
      auto v = eval_.value(c.value);
      if (!v.ok()) return fromError(c, v.error());
      // Setting a name again replaces its earlier value.
      variables_[c.word] = std::move(*v);
      return ok();
    }
    default: {
      auto cls = eval_.findClass(c.chain.name);
      if (!cls.ok()) return fromError(c, cls.error());
      if (!cls->isComponent()) return error(c, "count takes a component class, not " + cls->name);
      // Stores the number found now; the variable does not follow objects that are created or
      // destroyed later.
      variables_[c.word] = Value(eval_.count(*cls));
      return ok();
    }
  }
}

// ---------------------------------------------------------------- objects

ScenarioOutcome ScenarioDriver::objectCommand(const Command& c) {
  // Resolving the object comes first for all forms, so a chain that does not lead to an object
  // fails before anything changes.
  auto target = eval_.chain(c.chain);
  if (!target.ok()) return fromError(c, target.error());
  auto object = eval_.object(*target, c.chain.text);
  if (!object.ok()) return fromError(c, object.error());
  engine::GameObject& o = **object;
  switch (c.kind) {
    case CommandKind::Activate:
      o.setActive(true);
      return ok();
    case CommandKind::Deactivate:
      o.setActive(false);
      return ok();
    case CommandKind::Show:
      // An object shows only if all its ancestors are active too, so the walk goes from the object
      // up to the root. With an inactive root, an active child and an inactive target below it,
      // the target and then the root are switched on, and the child is left alone.
      for (engine::GameObject* g = &o; g; g = g->parent())
        if (!g->activeSelf()) g->setActive(true);
      return ok();
    case CommandKind::Clone: {
      engine::GameObject* copy = runtime_.instantiate(o);
      if (!copy) return error(c, "could not clone " + o.path());
      // The copy is renamed so that later lines can refer to it by the name given in the script.
      copy->setName(c.word);
      return ok();
    }
    case CommandKind::Destroy:
      runtime_.destroy(&o);
      return ok();
    default: {
      // Stays null unless the chain led to a Button itself. Passing that button on keeps the
      // script's choice, while a chain to an object leaves only the object to go by.
      engine::Button* button = nullptr;
      if (target->kind == Target::Kind::Value)
        button = dynamic_cast<engine::Button*>(target->value.asRef());
      // The click reports a refusal as a text and gives an empty result when it went through, so a
      // refused click is an error with its reason.
      if (auto refused = engine::clickAsPlayer(o, button))
        return error(c, "cannot click " + c.chain.text + ": " + *refused);
      return ok();
    }
  }
}

// ---------------------------------------------------------------- expectations

ScenarioOutcome ScenarioDriver::expectCommand(const Command& c) {
  const std::string expected = expectation(c);
  // Comes before the chain is resolved, because here `c.chain.name` is a class name and not a path
  // to an object.
  if (c.kind == CommandKind::ExpectCount) {
    auto cls = eval_.findClass(c.chain.name);
    if (!cls.ok()) return fromError(c, cls.error());
    if (!cls->isComponent()) return error(c, "count takes a component class, not " + cls->name);
    auto want = eval_.value(c.value);
    if (!want.ok()) return fromError(c, want.error(), expected);
    Value found(eval_.count(*cls));
    auto holds = compareValues(found, c.op, *want, false);
    if (!holds.ok()) return fromError(c, holds.error());
    if (!*holds) return fail(c, expected, describe(found));
    return ok();
  }
  auto target = eval_.chain(c.chain);
  if (!target.ok()) return fromError(c, target.error(), expected);
  if (c.kind == CommandKind::ExpectActive || c.kind == CommandKind::ExpectInactive) {
    auto object = eval_.object(*target, c.chain.text);
    if (!object.ok()) return fromError(c, object.error(), expected);
    // Tests the effective state: an object that is itself active under an inactive parent counts
    // as inactive.
    bool active = (*object)->activeInHierarchy();
    if (active != (c.kind == CommandKind::ExpectActive))
      return fail(c, expected, active ? "active" : "inactive");
    return ok();
  }
  auto found = eval_.valueOf(*target, c.chain.text);
  if (!found.ok()) return fromError(c, found.error(), expected);
  bool angle = target->angle;
  Expected<Value> want = Value();
  // A chain on the right is resolved to a `Target` here, since going straight through
  // `eval_.value` would lose its angle mark. One marked side is enough for the comparison to treat
  // both as angles, so a rotation can stand on either side.
  if (c.value.kind == Expr::Kind::Chain) {
    auto other = eval_.chain(c.value.chain);
    if (!other.ok()) return fromError(c, other.error(), expected);
    angle = angle || other->angle;
    want = eval_.valueOf(*other, c.value.chain.text);
  } else {
    want = eval_.value(c.value);
  }
  if (!want.ok()) return fromError(c, want.error(), expected);
  auto holds = compareValues(*found, c.op, *want, angle);
  if (!holds.ok()) return fromError(c, holds.error());
  if (!*holds) return fail(c, expected, describe(*found));
  return ok();
}

// ---------------------------------------------------------------- log

ScenarioOutcome ScenarioDriver::logCommand(const Command& c) {
  engine::Log& log = engine::Log::get();
  switch (c.kind) {
    case CommandKind::LogMark:
      log.mark();
      return ok();
    case CommandKind::ExpectLog:
      if (!log.contains(c.word))
        return fail(c, expectation(c), "no line containing it since the last mark");
      return ok();
    case CommandKind::ExpectNoLog:
      // Goes through the captured lines itself so that the failure can quote the first offending
      // line.
      for (const std::string& line : log.captured())
        if (line.find(c.word) != std::string::npos) return fail(c, expectation(c), quoted(line));
      return ok();
    default: {
      auto want = eval_.value(c.value);
      if (!want.ok()) return fromError(c, want.error());
      // The count is cast to int so that it compares as a script integer.
      Value found(static_cast<int>(log.count(c.word)));
      auto holds = compareValues(found, c.op, *want, false);
      if (!holds.ok()) return fromError(c, holds.error());
      if (!*holds) return fail(c, expectation(c), describe(found));
      return ok();
    }
  }
}

// ---------------------------------------------------------------- input

ScenarioOutcome ScenarioDriver::inputCommand(const Command& c) {
  // These calls only set input state. No frame runs here, so a script needs a later command that
  // runs frames for per-frame code to act on it.
  engine::Input& input = runtime_.input();
  switch (c.kind) {
    case CommandKind::Key:
      input.setKey(c.key, c.on);
      break;
    case CommandKind::VirtualTap:
      input.tapVirtual(c.word);
      break;
    case CommandKind::VirtualHold:
      input.setVirtual(c.word, c.on);
      break;
    case CommandKind::Touch:
      input.setTouch(c.word, c.on);
      break;
    default:
      input.setPointer(c.on);
      break;
  }
  return ok();
}

// ---------------------------------------------------------------- contacts

ScenarioOutcome ScenarioDriver::contactCommand(const Command& c) {
  auto target = eval_.chain(c.chain);
  if (!target.ok()) return fromError(c, target.error());
  auto object = eval_.object(*target, c.chain.text);
  if (!object.ok()) return fromError(c, object.error());
  // The other side: the collider of another object, or a stand-in carrying a tag. A bare name is
  // a class when one is registered by that name, else a tag.
  engine::Collider* other = nullptr;
  // A bare name carries both the chain and the word; a quoted tag has no chain, and a longer chain
  // has no word.
  bool bare = c.other && !c.word.empty();
  if (c.other && (!bare || eval_.findClass(c.word).ok())) {
    auto t = eval_.chain(*c.other);
    if (!t.ok()) return fromError(c, t.error());
    engine::Collider* named = nullptr;
    if (t->kind == Target::Kind::Value) named = dynamic_cast<engine::Collider*>(t->value.asRef());
    auto o = eval_.object(*t, c.other->text);
    if (!o.ok()) return fromError(c, o.error());
    // A collider named by the chain wins, which lets a script choose among several on one object.
    // Otherwise the object's `getComponent` decides.
    other = named ? named : (*o)->getComponent<engine::Collider>();
    if (!other) {
      const std::string& path = (*o)->path();
      // The path is added only when it differs from what the script wrote: "Crate" at World/Crate
      // gives "Crate (World/Crate) has no Collider".
      return error(c, (c.other->text == path ? path : c.other->text + " (" + path + ")") +
                          " has no Collider");
    }
  } else {
    other = &engine::Collider::makeStandIn(runtime_, c.word);
  }
  // Both kinds of contact are delivered to the object directly, without running a physics step;
  // `c.on` is passed through unchanged.
  if (c.kind == CommandKind::Trigger)
    engine::PhysicsDispatch::deliverTrigger(**object, *other, c.on);
  else
    engine::PhysicsDispatch::deliverCollision(**object, engine::Collision::with(*other), c.on);
  return ok();
}

// ---------------------------------------------------------------- application

ScenarioOutcome ScenarioDriver::appCommand(const Command& c) {
  // Pause and resume are the same runtime call with opposite flags.
  if (c.kind == CommandKind::AppPause) runtime_.applicationPause(true);
  if (c.kind == CommandKind::AppResume) runtime_.applicationPause(false);
  if (c.kind == CommandKind::AppQuit) runtime_.applicationQuit();
  return ok();
}

// ---------------------------------------------------------------- services

ScenarioOutcome ScenarioDriver::serviceCommand(const Command& c) {
  // The handler is looked up before the arguments are evaluated, so an unavailable service is
  // reported first, whatever its arguments are.
  const ScenarioServices::Handler* handler = services_.find(c.word);
  if (!handler) return error(c, "'" + c.word + "' is not available in this build");
  std::vector<Value> args;
  for (const Expr& a : c.args) {
    auto v = eval_.value(a);
    if (!v.ok()) return fromError(c, v.error());
    args.push_back(std::move(*v));
  }
  engine::Status s = (*handler)(runtime_, args);
  // A handler reports failure through its status; the service word is put in front so the message
  // shows which one refused.
  if (!s.ok()) return error(c, c.word + ": " + s.error);
  return ok();
}

}  // namespace app
