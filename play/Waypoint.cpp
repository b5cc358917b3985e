/*
 * Looks up the object's renderer once, on the first frame, and disables it if found.
 */
#include "play/Waypoint.h"

#include "engine/GameObject.h"
#include "engine/render/Renderer.h"

namespace game {

void Waypoint::onFirstFrame() {
  if (auto* renderer = gameObject().getComponent<engine::Renderer>()) renderer->setEnabled(false);
}

void Waypoint::registerType(engine::TypeBuilder<Waypoint>& /*t*/) {}

}  // namespace game
