/*
 * Registers a vehicle's own chase distances by name with the engine's type registry.
 */
#include "platform/camera/ChaseView.h"

namespace platform {

void ChaseView::registerType(engine::TypeBuilder<ChaseView>& t) {
  t.field("distance", &ChaseView::distance);
  t.field("height", &ChaseView::height);
  t.field("lookHeight", &ChaseView::lookHeight);
}

}  // namespace platform
