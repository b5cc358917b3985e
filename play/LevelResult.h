#pragma once
// The read-out of a result panel of the gameplay scene (level complete, game over): when the panel
// opens it shows the cash earned in this level and the time that was left. The cash earned is the
// in-play cash counter (`ScoreManager.Score`) less the stored cash balance when the level started;
// the time left is the clock of the play mode: the level timer of the game manager in story mode,
// the transformation controller's death-match or helicopter-attack clock in those modes. A level
// without a clock (stunt mode, a story level without a time limit) leaves the time line empty;
// a clock that ran out reads 0:00.
//
// It sits on an object that is active from the level start (the panels themselves are inactive
// until they open, so a behaviour on them could not see the start), one per panel, and looks for
// the opening in its late frame tick, after the frame's triggers, timers and sequences have had
// their say. Content sets `panel`, `cashText` and `timeText`; a missing text is logged once and
// skipped.

#include <memory>
#include <string>

#include "core/SceneSteps.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/NotCopied.h"
#include "engine/Object.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Text.h"

namespace game {

/// Cash earned and time left, written into a result panel when it opens.
class LevelResult : public engine::Behaviour {
 public:
  /// Registers `panel`, `cashText`, `timeText` and the read-only `startCash`.
  static void registerType(engine::TypeBuilder<LevelResult>& t);

  /// Line of the cash earned, followed by the amount.
  static constexpr const char* kCashEarned = "Cash earned: ";
  /// Line of the time left, followed by M:SS.
  static constexpr const char* kTimeLeft = "Time left: ";

  /// A read-out whose references content sets.
  LevelResult() = default;
  /// Copies the references, not the level's state.
  LevelResult(const LevelResult& other) = default;
  /// The result panel whose opening writes the texts.
  engine::Handle<engine::GameObject> panel;
  /// Shows "Cash earned: N".
  engine::Handle<engine::Text> cashText;
  /// Shows "Time left: M:SS", or nothing without a clock.
  engine::Handle<engine::Text> timeText;

  /// The stored cash balance when the level started.
  int startCash() const { return run_->startCash; }
  /// The cash earned since the level started.
  int cashEarned() const;
  /// The time left on the play mode's clock as "M:SS" (0:00 once it ran out), or "" when the
  /// level has no clock.
  std::string timeLeft() const;

 protected:
  /// Remembers the cash balance and whether the story level has a timer.
  void onFirstFrame() override;
  /// Writes the texts on the frame the panel opens.
  void onLateFrame() override;

 private:
  void write();
  /// Writes one line of the panel; an unset label is logged once and skipped.
  void setText(engine::Handle<engine::Text> LevelResult::*label, const std::string& value);

  /// The level's state; a copy starts without it.
  struct Running {
    int startCash = 0;
    bool storyTimed = false;
    bool wasOpen = false;
  };
  engine::NotCopied<Running> run_;
  SceneSteps steps_{"LevelResult", {.onObject = true}};
};

}  // namespace game
