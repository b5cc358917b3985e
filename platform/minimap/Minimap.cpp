/*
 * Places the map camera above its target and an optional marker between them, each turned by the
 * yaw that heading() derives from the target's forward vector.
 */
#include "platform/minimap/Minimap.h"

#include <cmath>

namespace platform {

using engine::Quat;
using engine::Vec3;

float Minimap::heading() const {
  if (!target) return 0;
  Vec3 f = target->transform().forward();
  // A target facing straight up or down has no direction on the ground, so its heading falls back
  // to 0.
  if (f.x * f.x + f.z * f.z < 1e-8f) return 0;
  // Taking x before z measures from +Z: (1, 0, 1) gives 45 and (-1, 0, 0) gives -90.
  return std::atan2(f.x, f.z) * engine::kRadToDeg;
}

void Minimap::follow() {
  if (!target) return;
  Vec3 at = target->transform().position();
  float yaw = heading();
  transform().setPosition(at + Vec3::up() * height);
  // Pitch 90 looks straight down; the yaw turns the picture with the target.
  transform().setRotation(Quat::euler(90, rotateWithTarget ? yaw : 0, 0));
  // A marker that is this same object would overwrite the camera pose just set, so it is skipped.
  if (marker && marker.get() != &gameObject()) {
    marker->transform().setPosition(at + Vec3::up() * markerHeight);
    marker->transform().setRotation(Quat::euler(0, yaw, 0));
  }
}

void Minimap::registerType(engine::TypeBuilder<Minimap>& t) {
  t.base<engine::Behaviour>();
  t.field("target", &Minimap::target);
  t.field("marker", &Minimap::marker);
  t.field("height", &Minimap::height);
  t.field("markerHeight", &Minimap::markerHeight);
  t.field("rotateWithTarget", &Minimap::rotateWithTarget);
  t.operation("follow", &Minimap::follow);
}

}  // namespace platform
