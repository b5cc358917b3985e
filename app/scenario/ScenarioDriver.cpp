/*
 * Carries out a parsed scenario command by command and turns the result into an exit code and a
 * message. `run` turns away a script that did not parse or that names an unknown class, resets the
 * per-run state, then sends each command through `execute` to the handler of its group and stops
 * at the first nonzero outcome. `fail` and `error` build their messages from `file_` and the
 * command's line, so `run` sets `file_` before either can be called. Values come from `eval_`,
 * which is built on the runtime and `variables_`.
 */
#include "app/scenario/ScenarioDriver.h"

#include <utility>

#include "app/scenario/Probe.h"
#include "app/scenario/ValueText.h"
#include "engine/Log.h"

namespace app {

// `variables_` is declared ahead of `eval_` in the class, so it is already constructed when it is
// passed here; keep that order. The default frame function holds the runtime by reference, so the
// runtime must outlive the driver.
ScenarioDriver::ScenarioDriver(engine::Runtime& runtime)
    : runtime_(runtime),
      runFrame_([&runtime](float step) { runtime.runFrame(step); }),
      eval_(runtime, variables_) {
  registerScenarioServices(services_);
}

ScenarioOutcome ScenarioDriver::run(std::string_view text, std::string file) {
  return run(ScenarioScript::parse(text, std::move(file)));
}

// Wraps the text as the right-hand side of a `let`, so `ScoreManager.Score` is parsed as `let
// value = ScoreManager.Score`, with the grammar of a script line. Just the parsed value is
// evaluated; the command does not go through `execute`, so no variable called `value` is stored.
Expected<engine::Value> ScenarioDriver::read(std::string_view value) {
  ScenarioScript script = ScenarioScript::parse("let value = " + std::string(value), "read");
  if (!script.ok() || script.size() != 1) return scriptError(script.error());
  return eval_.value(script.command(0).value);
}

ScenarioOutcome ScenarioDriver::run(const ScenarioScript& script) {
  if (!script.ok()) return {2, script.error()};
  file_ = script.file();
  // Checked while only `file_` has changed: a misspelt class returns with the variables, frame
  // step, probes and log capture as they were.
  if (auto unknown = unknownClass(script)) return *unknown;
  // A second script on the same driver must not inherit variables or a frame step from the first.
  // The runtime is not reset here, so its state carries over between runs.
  variables_.clear();
  frameStep_ = kDefaultFrameStep;
  Probe& probe = Probe::get();
  for (const std::string& name : script.probes()) probe.declare(name);
  probe.reset();
  engine::Log::get().startCapture();
  for (std::size_t i = 0; i < script.size(); ++i) {
    ScenarioOutcome r = execute(script.command(i));
    if (r.exitCode != 0) return r;
  }
  return ok();
}

// The return after the switch is reached only when `kind` matches none of the labels, so a new
// command kind needs a label here or its scripts stop with exit code 2.
ScenarioOutcome ScenarioDriver::execute(const Command& c) {
  switch (c.kind) {
    case CommandKind::SettingsClear:
    case CommandKind::Setting:
    case CommandKind::ExpectSetting:
    case CommandKind::ExpectSettingAbsent:
      return settingCommand(c);
    case CommandKind::Start:
    case CommandKind::Load:
    case CommandKind::LoadIndex:
    case CommandKind::AwaitScene:
    case CommandKind::BackgroundLoad:
    case CommandKind::ExpectScene:
      return sceneCommand(c);
    case CommandKind::Frames:
    case CommandKind::Seconds:
    case CommandKind::FrameStep:
    case CommandKind::ExpectTimeScale:
      return timeCommand(c);
    case CommandKind::Call:
    case CommandKind::ExpectCall:
    case CommandKind::Set:
    case CommandKind::Subscribe:
    case CommandKind::Let:
    case CommandKind::LetCount:
      return gameCommand(c);
    case CommandKind::Activate:
    case CommandKind::Deactivate:
    case CommandKind::Show:
    case CommandKind::Clone:
    case CommandKind::Destroy:
    case CommandKind::Click:
      return objectCommand(c);
    case CommandKind::Expect:
    case CommandKind::ExpectActive:
    case CommandKind::ExpectInactive:
    case CommandKind::ExpectCount:
      return expectCommand(c);
    case CommandKind::LogMark:
    case CommandKind::ExpectLog:
    case CommandKind::ExpectNoLog:
    case CommandKind::ExpectLogCount:
      return logCommand(c);
    case CommandKind::Key:
    case CommandKind::VirtualTap:
    case CommandKind::VirtualHold:
    case CommandKind::Touch:
    case CommandKind::Pointer:
      return inputCommand(c);
    case CommandKind::Trigger:
    case CommandKind::Collision:
      return contactCommand(c);
    case CommandKind::AppPause:
    case CommandKind::AppResume:
    case CommandKind::AppQuit:
      return appCommand(c);
    case CommandKind::Service:
      return serviceCommand(c);
  }
  return error(c, "unknown command");
}

// Each command is searched in the order chain, other object, value, arguments. The `!e` tests keep
// the first error found, so the message gives the line of the earliest command with a bad class.
std::optional<ScenarioOutcome> ScenarioDriver::unknownClass(const ScenarioScript& script) const {
  for (std::size_t i = 0; i < script.size(); ++i) {
    const Command c = script.command(i);
    std::optional<EvalError> e = unknownClass(c.chain);
    if (!e && c.other && c.word.empty()) e = unknownClass(*c.other);
    if (!e) e = unknownClass(c.value);
    for (const Expr& a : c.args)
      if (!e) e = unknownClass(a);
    if (e) return error(c, e->reason);
  }
  return std::nullopt;
}

// Classes can appear at the start of a chain and in its component steps. An index is an expression
// of its own, so the check goes on through the `Expr` overload, which comes back here for a chain
// inside it.
std::optional<EvalError> ScenarioDriver::unknownClass(const Chain& chain) const {
  if (chain.start == Chain::Start::Class && !chain.name.empty()) {
    auto cls = eval_.findClass(chain.name);
    if (!cls.ok()) return cls.error();
  }
  for (const ChainStep& s : chain.steps) {
    if (s.kind == ChainStep::Kind::Component || s.kind == ChainStep::Kind::ComponentInParent) {
      auto cls = eval_.findClass(s.name);
      if (!cls.ok()) return cls.error();
    }
    if (s.index)
      if (auto e = unknownClass(*s.index)) return e;
  }
  return std::nullopt;
}

// `chain` is looked at just for the two kinds tested here, while `items` is followed for every
// kind, so nested expressions are reached at any depth.
std::optional<EvalError> ScenarioDriver::unknownClass(const Expr& expr) const {
  if (expr.kind == Expr::Kind::Chain || expr.kind == Expr::Kind::Action)
    if (auto e = unknownClass(expr.chain)) return e;
  for (const Expr& item : expr.items)
    if (auto e = unknownClass(item)) return e;
  return std::nullopt;
}

// ---------------------------------------------------------------- frames

bool ScenarioDriver::frame() {
  // `stop_` stays empty until `setStopCheck` is called, and calling an empty `std::function`
  // throws, so it is tested first.
  if (stop_ && stop_()) return false;
  runFrame_(frameStep_);
  return true;
}

ScenarioOutcome ScenarioDriver::loadAndWait(const Command& c, int index) {
  const std::string name = runtime_.catalogue().nameAt(index);
  // Read before the request, so that an activation from then on shows as a change. With 4
  // activations so far, another scene may make it 5 in the first frame: its index differs, `seen`
  // becomes 5 and the wait goes on. When the requested scene makes it 6, the load is done.
  std::uint64_t seen = runtime_.sceneActivations();
  if (!runtime_.loadScene(index))
    return error(c, "no scene at build index " + std::to_string(index));
  const double until = runtime_.realTime() + kLoadTimeout;
  for (bool first = true;; first = false) {
    if (!frame()) return interrupted(c);
    if (runtime_.sceneActivations() != seen) {
      if (runtime_.activeScene().buildIndex() == index) return ok();
      seen = runtime_.sceneActivations();
    } else if (first) {
      return error(c, "scene '" + name + "' could not be loaded (see the log)");
    }
    // Tested after the frame, so a scene that activates in the very frame that crosses the
    // deadline still counts. The message spells out 30 s and has to change together with
    // `kLoadTimeout`.
    if (runtime_.realTime() >= until)
      return fail(c, "scene " + name + " active within 30 s",
                  "\"" + runtime_.activeScene().name() + "\"");
  }
}

// ---------------------------------------------------------------- results

ScenarioOutcome ScenarioDriver::fail(const Command& c, const std::string& expected,
                                     const std::string& found) const {
  return {1, file_ + ":" + std::to_string(c.line) + ": expected " + expected + " \u2014 found " +
                 found};
}

ScenarioOutcome ScenarioDriver::error(const Command& c, const std::string& reason) const {
  return {2, file_ + ":" + std::to_string(c.line) + ": " + reason};
}

ScenarioOutcome ScenarioDriver::fromError(const Command& c, const EvalError& e,
                                          const std::string& expected) const {
  if (e.fault == Fault::State && !expected.empty()) return fail(c, expected, e.reason);
  return error(c, e.reason);
}

ScenarioOutcome ScenarioDriver::interrupted(const Command& c) const {
  return error(c, "stopped by a signal before the script ended");
}

// Drops the first word of the command and the blanks after it: `expect A == B` gives `A == B`. A
// command of one word is kept whole.
std::string ScenarioDriver::expectation(const Command& c) const {
  std::string_view text = c.text;
  std::size_t at = text.find_first_of(" \t");
  std::string out(at == std::string_view::npos ? text : text.substr(at));
  out.erase(0, out.find_first_not_of(" \t"));
  bool computed = c.value.kind == Expr::Kind::Chain || c.value.kind == Expr::Kind::Binary ||
                  c.value.kind == Expr::Kind::Negate;
  if (computed && (c.kind == CommandKind::Expect || c.kind == CommandKind::ExpectCall)) {
    // Evaluated now, when the message is built. If that fails, the text goes out without a value,
    // so the original failure is still the one reported.
    auto v = eval_.value(c.value);
    if (v.ok()) out += " (" + describe(*v) + ")";
  }
  return out;
}

// ---------------------------------------------------------------- values

Expected<double> ScenarioDriver::number(const Expr& e) const {
  auto v = eval_.value(e);
  if (!v.ok()) return v.error();
  if (!v->isNumber()) return scriptError("expected a number, got " + describe(*v));
  return static_cast<double>(v->asFloat());
}

Expected<int> ScenarioDriver::integer(const Expr& e) const {
  auto v = eval_.value(e);
  if (!v.ok()) return v.error();
  // Stricter than `number`: the kind must be exactly `Int`, so a float such as 2.0 is refused, not
  // rounded.
  if (v->kind() != engine::Value::Kind::Int)
    return scriptError("expected an int, got " + describe(*v));
  return v->asInt();
}

}  // namespace app
