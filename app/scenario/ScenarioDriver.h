#pragma once
// Runs a scenario script against a runtime, as a tester would: it loads scenes, runs frames,
// presses keys and buttons, reads and writes the game's registered fields, calls its operations
// and checks what the game shows. The `robots` executable makes one per `--scenario` run (with
// the headless runner's frame function); tests make one per case against a scene built in code.
//
// Outcome: exit code 0 when every expectation held; 1 at the first expectation that did not
// ("FILE:LINE: expected … — found …"); 2 for a script that cannot run (unknown command, class,
// field or operation, bad value, a click on a button a player could not press, a service not
// available in this build), with "FILE:LINE: reason". The run stops at the first
// failure.
//
// Chosen details:
//  - The driver captures the engine log from the start of the run; `log mark` moves the start.
//  - `start`, `load` and `load-index` ask for the scene as the game's synchronous loads do; a
//    load that has not happened at the end of the frame it was asked in could not be built
//    (bad content) and stops the script with exit code 2. Another scene activating first (the
//    game's own flow) is waited through, up to 30 s of unscaled time.
//  - `seconds S` runs frames until S seconds of unscaled time have passed (as the runtime counts
//    them, so a frame step above the runtime's maximum delta still gives S seconds).
//  - `show` activates the object and then each inactive parent, nearest first, so the hooks run
//    once, when the outermost one becomes active, in hierarchy order.
//  - Class names are checked before the script runs, so a misspelt class stops it at once
//    (a bare name after `trigger`/`collision` may be a tag and is not checked).
//  - `trigger` and `collision` deliver the notification to the live behaviours of the object the
//    chain reaches (through `PhysicsDispatch`, as a physics step would), with the other
//    object's collider or a stand-in collider carrying the tag; no collider is needed on the
//    target itself.
//  - The end of a script sends no application notifications; scripts that want them say
//    `app quit`.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/scenario/ChainEval.h"
#include "app/scenario/ScenarioScript.h"
#include "app/scenario/ScenarioServices.h"
#include "engine/Runtime.h"

namespace app {

/// How a scenario run ended.
struct ScenarioOutcome {
  /// 0 every expectation held, 1 an expectation failed, 2 the script cannot run.
  int exitCode = 0;
  /// "FILE:LINE: …" when the exit code is not 0.
  std::string message;
};

/// Executes scenario scripts against one runtime.
class ScenarioDriver {
 public:
  /// Frame step until a script says `frame-step`.
  static constexpr float kDefaultFrameStep = 1.0f / 60.0f;
  /// Longest wait of `start`, `load` and `load-index`, in seconds of unscaled time.
  static constexpr double kLoadTimeout = 30.0;

  /// Drives `runtime`, whose catalogue, settings and registry wiring the caller has set up.
  explicit ScenarioDriver(engine::Runtime& runtime);

  /// The handlers of service commands (`ads`, `iap`, `clock`, ...).
  ScenarioServices& services() { return services_; }
  /// Runs one frame of the given step; by default `Runtime::runFrame`. The headless runner
  /// installs its own, which also shows load progress.
  void setFrameRunner(std::function<void(float)> runFrame) { runFrame_ = std::move(runFrame); }
  /// Asked before every frame; when it answers true the run stops with exit code 2 (SIGINT).
  void setStopCheck(std::function<bool()> stop) { stop_ = std::move(stop); }

  /// Runs a parsed script (a script that did not parse gives its error with exit code 2).
  ScenarioOutcome run(const ScenarioScript& script);
  /// Parses and runs `text`; `file` names it in messages.
  ScenarioOutcome run(std::string_view text, std::string file);
  /// What a value as a script writes it (`ScoreManager.Score`, `count DamageManager` is not one)
  /// reads now, or why it cannot be read; runs no frame.
  Expected<engine::Value> read(std::string_view value);

 private:
  ScenarioOutcome execute(const Command& c);
  /// The first class name the script uses that no registry entry or engine part has, as an
  /// exit-code-2 outcome; checked before anything runs.
  std::optional<ScenarioOutcome> unknownClass(const ScenarioScript& script) const;
  std::optional<EvalError> unknownClass(const Chain& chain) const;
  std::optional<EvalError> unknownClass(const Expr& expr) const;

  // Command groups (ScenarioCommands.cpp).
  ScenarioOutcome settingCommand(const Command& c);
  ScenarioOutcome sceneCommand(const Command& c);
  ScenarioOutcome timeCommand(const Command& c);
  ScenarioOutcome gameCommand(const Command& c);
  ScenarioOutcome objectCommand(const Command& c);
  ScenarioOutcome expectCommand(const Command& c);
  ScenarioOutcome logCommand(const Command& c);
  ScenarioOutcome inputCommand(const Command& c);
  ScenarioOutcome contactCommand(const Command& c);
  ScenarioOutcome appCommand(const Command& c);
  ScenarioOutcome serviceCommand(const Command& c);

  // Frames.
  /// Runs one frame; false when the run was asked to stop.
  bool frame();
  /// Loads a scene by build index and waits until it is active.
  ScenarioOutcome loadAndWait(const Command& c, int index);

  // Results.
  ScenarioOutcome ok() const { return {}; }
  /// A failed expectation: "FILE:LINE: expected EXPECTED — found FOUND".
  ScenarioOutcome fail(const Command& c, const std::string& expected,
                       const std::string& found) const;
  /// A script that cannot run: "FILE:LINE: REASON".
  ScenarioOutcome error(const Command& c, const std::string& reason) const;
  /// An evaluation error: script faults stop with 2; state faults fail an expectation (with
  /// `expected`) or, outside expectations (`expected` empty), stop with 2.
  ScenarioOutcome fromError(const Command& c, const EvalError& e,
                            const std::string& expected = {}) const;
  ScenarioOutcome interrupted(const Command& c) const;
  /// The expectation as written after `expect`, with the values of variables and chains on its
  /// right-hand side.
  std::string expectation(const Command& c) const;

  // Values.
  Expected<double> number(const Expr& e) const;
  Expected<int> integer(const Expr& e) const;

  engine::Runtime& runtime_;
  ScenarioServices services_;
  std::function<void(float)> runFrame_;
  std::function<bool()> stop_;
  Variables variables_;
  ChainEval eval_;
  float frameStep_ = kDefaultFrameStep;
  std::string file_;
};

}  // namespace app
