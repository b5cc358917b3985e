/*
 * Overwrites `_instance` without checking for an earlier holder, and registers it and the
 * references under their field names.
 */
#include "transform/Controllers.h"

namespace game {

void Controllers::onCreate() {
  _instance = this;
}

void Controllers::registerType(engine::TypeBuilder<Controllers>& t) {
  t.staticField("_instance", &Controllers::_instance);
  t.published(&Controllers::_instance);
  t.field("HeliGetOut", &Controllers::HeliGetOut);
  t.field("Controlls", &Controllers::Controlls);
}

}  // namespace game
