#include "frontend/GunSelection.h"

#include <string>

#include "engine/Log.h"

namespace game {

void GunSelection::SelectMode(int gunIndex) {
  GunIndex = gunIndex;
  playMode_ = gunIndex;
  engine::log("GunSelection: play mode " + std::to_string(GunIndex) + " chosen");
  // The menu's action for each mode goes here, testing `GunIndex` in this order: 1 story level
  // selection, 2 "Loading" at once, 3 interstitial then "Loading", 4 the stunt level panel; any
  // other value only stays stored. This panel holds the choice only; the menu adds the actions.
}

int GunSelection::getGunIndex() {
  if (GunSelection* published = instance.get()) playMode_ = published->GunIndex;
  return playMode_;
}

void GunSelection::onCreate() {
  publish();
}

void GunSelection::onFirstFrame() {
  publish();
}

void GunSelection::onDestroy() {
  if (instance.get() == this) playMode_ = GunIndex;
}

void GunSelection::publish() {
  instance = this;
  playMode_ = GunIndex;
}

void GunSelection::registerType(engine::TypeBuilder<GunSelection>& t) {
  t.field("GunIndex", &GunSelection::GunIndex);
  t.field("StuntLevels", &GunSelection::StuntLevels);
  t.field("ModesButtons", &GunSelection::ModesButtons);
  t.staticField("instance", &GunSelection::instance);
  t.published(&GunSelection::instance);
  t.operation("SelectMode", &GunSelection::SelectMode);
  t.staticOperation("getGunIndex", &GunSelection::getGunIndex);
}

}  // namespace game
