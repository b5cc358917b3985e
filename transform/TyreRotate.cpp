/*
 * Feeds two spinners a speed derived from one factor, every frame, so a changed `value` takes
 * effect on the next one.
 */
#include "transform/TyreRotate.h"

#include "engine/reflect/TypeRegistry.h"

namespace game {

void TyreRotate::onFrame() {
  // With the default 100 this asks for 8000 and the rear for 4000, both beyond the clamp; at 50
  // they ask for 4000 and 2000.
  if (HeliRotorController* r = MainRotorController.get())
    r->setRotarSpeed(static_cast<float>(value * 80));
  else
    steps_.logNotSet(*this, &TyreRotate::MainRotorController);
  if (HeliRotorController* r = SubRotorController.get())
    r->setRotarSpeed(static_cast<float>(value * 40));
  else
    steps_.logNotSet(*this, &TyreRotate::SubRotorController);
}

void TyreRotate::registerType(engine::TypeBuilder<TyreRotate>& t) {
  t.field("MainRotorController", &TyreRotate::MainRotorController);
  t.field("SubRotorController", &TyreRotate::SubRotorController);
  t.field("value", &TyreRotate::value);
}

}  // namespace game
