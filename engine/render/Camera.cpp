/*
 * Keeps the process-wide list of live cameras and the checked lens settings of each one. Enabling
 * a camera stamps it from a rising counter and lists it, disabling or destroying it takes it off,
 * and the current camera is the listed one with the highest stamp.
 */
#include "engine/render/Camera.h"

#include "engine/reflect/TypeRegistry.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Log.h"

namespace engine {

namespace {
// Live cameras of the process, each removed when it stops being live or is destroyed, so the
// list never holds a dangling pointer.
std::vector<Camera*>& liveCameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}
std::uint64_t nextLiveStamp = 0;
}  // namespace

Camera::~Camera() {
  leave();
}

// Null when no camera is live. If A is enabled, then B, then A again, their stamps are 3 and 2, so
// A wins.
Camera* Camera::current() {
  Camera* best = nullptr;
  for (Camera* c : liveCameras())
    if (!best || *c->liveSince_ > *best->liveSince_) best = c;
  return best;
}

void Camera::onEnable() {
  // Leaving first keeps a camera from being listed twice when it is enabled again without a
  // disable.
  leave();
  *liveSince_ = ++nextLiveStamp;
  liveCameras().push_back(this);
}

void Camera::onDisable() {
  leave();
}

// Does nothing for a camera that isn't listed, so destruction after a disable is harmless.
void Camera::leave() {
  auto& cameras = liveCameras();
  cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

void Camera::setFieldOfView(float degrees) {
  // NaN needs its own test because `std::clamp` would hand it back unchanged.
  if (std::isnan(degrees)) {
    log("Camera '" + name() + "': field of view that is not a number ignored");
    return;
  }
  float clamped = std::clamp(degrees, 1.0f, 179.0f);
  if (clamped != degrees)
    log("Camera '" + name() + "': field of view " + std::to_string(degrees) + " clamped to " +
        std::to_string(clamped));
  fieldOfView_ = clamped;
}

void Camera::setNearClipPlane(float distance) {
  // The negated comparison also rejects NaN, for which `distance > 0` is false.
  if (!(distance > 0) || !std::isfinite(distance)) {
    log("Camera '" + name() + "': near clip plane must be a positive number; kept " +
        std::to_string(near_));
    return;
  }
  near_ = distance;
}

void Camera::setFarClipPlane(float distance) {
  if (std::isnan(distance)) {
    log("Camera '" + name() + "': far clip plane that is not a number ignored");
    return;
  }
  far_ = distance;
}

// Keeps the far plane beyond the near one without altering the stored value, so the two can be set
// in either order: near 10 and far 5 give about 10.011.
float Camera::effectiveFar() const {
  return std::max(far_, near_ * 1.001f + 0.001f);
}

void Camera::registerType(TypeBuilder<Camera>& t) {
  t.base<Behaviour>();
  t.property("fieldOfView", &Camera::fieldOfView, &Camera::setFieldOfView);
  t.property("nearClipPlane", &Camera::nearClipPlane, &Camera::setNearClipPlane);
  t.property("farClipPlane", &Camera::farClipPlane, &Camera::setFarClipPlane);
}

}  // namespace engine
