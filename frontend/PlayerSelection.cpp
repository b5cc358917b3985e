#include "frontend/PlayerSelection.h"

namespace game {

void PlayerSelection::PressPlayer(int /*levelNo*/) {
  steps_.setActive(dailPlayerSelection, false, "dailPlayerSelection");
  steps_.setActive(loading, true, "loading");
}

void PlayerSelection::registerType(engine::TypeBuilder<PlayerSelection>& t) {
  t.field("dailPlayerSelection", &PlayerSelection::dailPlayerSelection);
  t.field("loading", &PlayerSelection::loading);
  t.operation("PressPlayer", &PlayerSelection::PressPlayer);
}

}  // namespace game
