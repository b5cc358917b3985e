/*
 * Swaps visibility between two content-set panels through `steps_`; `registerType` exposes both
 * handles and the operation by name so that content can bind them.
 */
#include "frontend/PlayerSelection.h"

namespace game {

void PlayerSelection::PressPlayer(int /*levelNo*/) {
  steps_.setActive(*this, &PlayerSelection::dailPlayerSelection, false);
  steps_.setActive(*this, &PlayerSelection::loading, true);
}

void PlayerSelection::registerType(engine::TypeBuilder<PlayerSelection>& t) {
  t.field("dailPlayerSelection", &PlayerSelection::dailPlayerSelection);
  t.field("loading", &PlayerSelection::loading);
  t.operation("PressPlayer", &PlayerSelection::PressPlayer);
}

}  // namespace game
