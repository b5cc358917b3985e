/*
 * Writes the cash earned and the time left into a result panel. The first frame records the
 * starting cash and whether the story level is timed; each late frame then compares the panel's
 * visibility with that of the frame before, and a change to open triggers one write, which reads
 * the clock of the current play mode.
 */
#include "play/LevelResult.h"

#include <cstdio>

#include "core/GameConfiguration.h"
#include "core/Preferences.h"
#include "frontend/GunSelection.h"
#include "play/GameManager.h"
#include "play/ScoreManager.h"
#include "transform/SiitingCar.h"

namespace game {

namespace {

/// "M:SS"; a clock past its end (negative parts) reads 0:00.
std::string clockText(int minutes, int seconds) {
  // One negative part clears both: -1 and 30 give 0:00, while 2 and 5 give 2:05.
  if (minutes < 0 || seconds < 0) minutes = seconds = 0;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%d:%02d", minutes, seconds);
  return buffer;
}

/// The story level's entry of the level timer, or null when it has none.
const float* storyClock(const GameManager& gm) {
  const int level = Preferences::Instance().getLevel();
  // With 3 entries, levels 1 to 3 use indices 0 to 2 and other levels have no clock.
  if (level < 1 || static_cast<std::size_t>(level) > gm.m_leftTime.size()) return nullptr;
  return &gm.m_leftTime[static_cast<std::size_t>(level - 1)];
}

}  // namespace

void LevelResult::onFirstFrame() {
  run_->startCash = GameConfiguration::GetIntegerPrefsValue(GameConfiguration::gameCashKey);
  const GameManager* gm = GameManager::instance.get();
  const float* clock = gm ? storyClock(*gm) : nullptr;
  // Decided at the start because the entry counts down in play: later, 0 or less could mean an
  // expired clock as well as an untimed level.
  run_->storyTimed = clock && *clock > 0;
}

void LevelResult::onLateFrame() {
  const engine::GameObject* p = panel.get();
  const bool open = p && p->activeInHierarchy();
  // The texts are not refreshed while the panel stays open; closing and reopening it writes them
  // again.
  if (open && !run_->wasOpen) write();
  run_->wasOpen = open;
}

int LevelResult::cashEarned() const {
  // A starting balance of 500 and a counter of 650 give 150; a counter below the starting balance
  // gives a negative amount.
  return ScoreManager::Score - run_->startCash;
}

std::string LevelResult::timeLeft() const {
  switch (static_cast<PlayMode>(GunSelection::getGunIndex())) {
    case PlayMode::Story: {
      GameManager* gm = GameManager::instance.get();
      if (!run_->storyTimed || !gm) return "";
      return clockText(gm->GetLeftMinutes(), gm->GetLeftSeconds());
    }
    case PlayMode::DeathMatch:
      if (const SiitingCar* clocks = SiitingCar::instance.get())
        return clockText(clocks->GetLeftMinutes(), clocks->GetLeftSeconds());
      return "";
    case PlayMode::HelicopterAttack:
      if (const SiitingCar* clocks = SiitingCar::instance.get())
        return clockText(clocks->MinutesTwo(), clocks->GetLeftSecondstwo());
      return "";
    default:
      return "";
  }
}

void LevelResult::write() {
  setText(&LevelResult::cashText, kCashEarned + std::to_string(cashEarned()));
  const std::string left = timeLeft();
  // Without a time the prefix is dropped too, so the line is cleared instead of showing a bare
  // label.
  setText(&LevelResult::timeText, left.empty() ? left : kTimeLeft + left);
}

void LevelResult::setText(engine::Handle<engine::Text> LevelResult::*label,
                          const std::string& value) {
  steps_.setText(*this, label, value, "that line of the result panel is not shown");
}

void LevelResult::registerType(engine::TypeBuilder<LevelResult>& t) {
  t.field("panel", &LevelResult::panel);
  t.field("cashText", &LevelResult::cashText);
  t.field("timeText", &LevelResult::timeText);
  t.readOnly("startCash", &LevelResult::startCash);
}

}  // namespace game
