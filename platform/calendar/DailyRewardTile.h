#pragma once
// One day tile of the daily-reward calendar: it shows "Day " and its day number, the day's reward
// description, and its state (available: the collect button interactable with "CLAIM" and the
// available picture; claimed: the claimed marker, the button not interactable with "CLAIMED";
// not yet available: the locked marker, the button still interactable so a tap can say so).
// Its collect button is wired by the tile itself when it is created and runs the calendar's
// collect action for its day; after a claim of its day the tile runs its claim event (the calls
// wired in content, then subscribed actions). The calendar is the nearest `DailyCalendar` above it.

#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/NotCopied.h"
#include "engine/Object.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/reflect/Value.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "platform/calendar/DailyCalendar.h"

namespace platform {

/// A day tile of the calendar panel.
class DailyRewardTile : public engine::Behaviour {
 public:
  /// Registers the fields, `Collect` and the `claimed` event.
  static void registerType(engine::TypeBuilder<DailyRewardTile>& t);

  /// Caption of an available (and a not yet available) tile's button.
  static constexpr const char* kClaim = "CLAIM";
  /// Caption of a claimed tile's button.
  static constexpr const char* kClaimed = "CLAIMED";

  /// A tile whose references content sets.
  DailyRewardTile() = default;
  /// Copies the configuration, not the subscribers or the wiring.
  DailyRewardTile(const DailyRewardTile& other) = default;

  /// The tile's day, 1..7.
  int day = 0;
  /// Shows "Day " followed by `day`.
  engine::Handle<engine::Text> dayText;
  /// Shows the day's reward description.
  engine::Handle<engine::Text> descriptionText;
  /// The collect button; its caption is "CLAIM" or "CLAIMED".
  engine::Handle<engine::Button> collectButton;
  /// Shown while the day is available.
  engine::Handle<engine::GameObject> availablePicture;
  /// Shown once the day is claimed.
  engine::Handle<engine::GameObject> claimedMarker;
  /// Shown while the day is neither available nor claimed.
  engine::Handle<engine::GameObject> lockedMarker;
  /// The claim event wired in content: calls run after this tile's day is claimed.
  std::vector<engine::ButtonCall> onClaimCalls;

  /// The collect action: the calendar claims this day when it is available, else says it is not.
  void Collect();
  /// The state shown last.
  DayState state() const { return state_; }
  /// True while the tile shows its day available.
  bool available() const { return state_ == DayState::Available; }
  /// True while the tile shows its day claimed.
  bool claimed() const { return state_ == DayState::Claimed; }
  /// Shows the tile in `state` with `reward` (may be null).
  void show(DayState state, const DailyReward* reward);
  /// Runs the claim event.
  void runClaimEvent();
  /// Adds an action run after each claim of this tile's day.
  void subscribeClaimed(engine::Action action) { subscribers_->push_back(std::move(action)); }

 protected:
  /// Wires the collect button to `Collect`.
  void onCreate() override;

 private:
  DayState state_ = DayState::Locked;
  engine::NotCopied<std::vector<engine::Action>> subscribers_;
};

}  // namespace platform
