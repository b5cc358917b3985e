/*
 * Shows one day of the calendar and forwards clicks on it. Collect only passes the day number up
 * to the DailyCalendar above; that calendar decides, calls show with the new state and, after a
 * successful claim, runClaimEvent. The event makes the calls configured on the tile first and then
 * runs the actions subscribed in code.
 */
#include "platform/calendar/DailyRewardTile.h"

#include <any>
#include <string>

#include "engine/Log.h"
#include "engine/Runtime.h"

namespace platform {

void DailyRewardTile::onCreate() {
  engine::Button* button = collectButton.get();
  if (!button) {
    engine::log("DailyRewardTile on '" + gameObject().path() +
                "': 'collectButton' is not set; the tile cannot be collected");
    return;
  }
  // The listener holds a handle instead of this, so a click on a button that outlives the tile
  // does nothing.
  button->addListener([self = engine::Handle<DailyRewardTile>(this)] {
    if (DailyRewardTile* tile = self.get()) tile->Collect();
  });
}

void DailyRewardTile::Collect() {
  // Looked up at each click, so the tile answers to whichever calendar is above it at that moment.
  DailyCalendar* calendar = gameObject().getComponentInParent<DailyCalendar>();
  if (!calendar) {
    engine::log("DailyRewardTile on '" + gameObject().path() +
                "': no DailyCalendar above the tile; nothing is collected");
    return;
  }
  calendar->collect(day);
}

void DailyRewardTile::show(DayState state, const DailyReward* reward) {
  state_ = state;
  if (engine::Text* text = dayText.get()) text->setText("Day " + std::to_string(day));
  // A null reward leaves the description text as it was.
  if (engine::Text* text = descriptionText.get(); text && reward)
    text->setText(reward->description);
  if (engine::Button* button = collectButton.get()) {
    // A locked tile stays clickable and carries the same caption as an available one; its click
    // reaches the calendar, which answers with onDayNotAvailable.
    button->setInteractable(state != DayState::Claimed);
    if (engine::Text* caption = button->caption())
      caption->setText(state == DayState::Claimed ? kClaimed : kClaim);
  }
  // The three states exclude each other, so of the picture and the two markers one is switched on
  // and the others off; unset ones are passed over.
  if (engine::GameObject* o = availablePicture.get()) o->setActive(state == DayState::Available);
  if (engine::GameObject* o = claimedMarker.get()) o->setActive(state == DayState::Claimed);
  if (engine::GameObject* o = lockedMarker.get()) o->setActive(state == DayState::Locked);
}

void DailyRewardTile::runClaimEvent() {
  // Copies: a call may rewire the tile or destroy it.
  const std::vector<engine::ButtonCall> calls = onClaimCalls;
  const std::vector<engine::Action> subscribers = *subscribers_;
  // Fetched before the loop, because a call may destroy the tile and runtime() could then no
  // longer be asked.
  engine::Runtime& rt = runtime();
  for (const engine::ButtonCall& c : calls) {
    // Resolved only when its turn comes, so a target destroyed by an earlier call is logged and
    // skipped.
    engine::GameObject* target = c.target.get();
    if (!target) {
      engine::log("DailyRewardTile: a claim call to '" + c.operation + "' has no target; skipped");
      continue;
    }
    // Switches the object itself instead of messaging its behaviours. With an argument kind other
    // than "bool", "SetActive" is sent as an ordinary message.
    if (c.operation == "SetActive" && c.argumentKind == "bool") {
      target->setActive(c.boolArgument);
      continue;
    }
    // Stays empty for a kind not listed here, and the message then goes out with a null payload.
    std::any payload;
    if (c.argumentKind == "int")
      payload = engine::Value(c.intArgument);
    else if (c.argumentKind == "float")
      payload = engine::Value(c.floatArgument);
    else if (c.argumentKind == "string")
      payload = engine::Value(c.stringArgument);
    else if (c.argumentKind == "bool")
      payload = engine::Value(c.boolArgument);
    // A result of 0 means that no behaviour took the message; it is logged and the remaining calls
    // still run.
    if (rt.sendMessage(*target, c.operation, payload.has_value() ? &payload : nullptr) == 0)
      engine::log("DailyRewardTile: no behaviour on '" + target->path() + "' takes '" +
                  c.operation + "'");
  }
  for (const engine::Action& action : subscribers)
    if (action) action();
}

void DailyRewardTile::registerType(engine::TypeBuilder<DailyRewardTile>& t) {
  t.field("day", &DailyRewardTile::day);
  t.field("dayText", &DailyRewardTile::dayText);
  t.field("descriptionText", &DailyRewardTile::descriptionText);
  t.field("collectButton", &DailyRewardTile::collectButton);
  t.field("availablePicture", &DailyRewardTile::availablePicture);
  t.field("claimedMarker", &DailyRewardTile::claimedMarker);
  t.field("lockedMarker", &DailyRewardTile::lockedMarker);
  t.field("onClaimCalls", &DailyRewardTile::onClaimCalls);
  t.readOnly("available", &DailyRewardTile::available);
  t.readOnly("claimed", &DailyRewardTile::claimed);
  t.operation("Collect", &DailyRewardTile::Collect);
  t.event("onClaimed", [](DailyRewardTile& tile, engine::Action action) {
    tile.subscribeClaimed(std::move(action));
  });
}

}  // namespace platform
