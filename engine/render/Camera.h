#pragma once
// A view into the scene for the window front end: field of view and clip planes. The game
// switches views (on foot, car, helicopter) by activating the object that carries the camera, so
// `Camera::current()` is the live camera (enabled, on an object active in the hierarchy) that
// became live last; when that one goes, the one live before it takes over again. The front end
// reads the camera's world position and rotation from its transform; headless runs keep the data.

#include <cstdint>
#include <memory>

#include "engine/Behaviour.h"
#include "engine/NotCopied.h"

namespace engine {

template <class T>
class TypeBuilder;

/// A perspective camera; the most recently enabled live one is the view drawn.
class Camera : public Behaviour {
 public:
  /// Registers this class's fields with the type registry.
  static void registerType(TypeBuilder<Camera>& t);
  /// Vertical field of view when none is set, degrees.
  static constexpr float kDefaultFieldOfView = 60;
  /// Near clip plane when none is set, world units.
  static constexpr float kDefaultNear = 0.3f;
  /// Far clip plane when none is set, world units.
  static constexpr float kDefaultFar = 1000;

  /// A camera with the default field of view and clip planes.
  Camera() = default;
  /// Copies field of view and clip planes; the copy is not live until its object is.
  Camera(const Camera& other) = default;
  /// Leaves the list of live cameras.
  ~Camera() override;
  /// The live camera that became live last, or null when none is live.
  static Camera* current();

  /// Vertical field of view in degrees.
  float fieldOfView() const { return fieldOfView_; }
  /// Sets the field of view; outside 1..179 degrees or not a number is logged and clamped
  /// (not a number keeps the old value).
  void setFieldOfView(float degrees);
  /// Distance of the near clip plane.
  float nearClipPlane() const { return near_; }
  /// Sets the near plane; not a positive number is logged and ignored.
  void setNearClipPlane(float distance);
  /// Distance of the far clip plane.
  float farClipPlane() const { return far_; }
  /// Sets the far plane; not a number is logged and ignored.
  void setFarClipPlane(float distance);
  /// The far plane used for drawing: at least a little beyond the near plane.
  float effectiveFar() const;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  void leave();

  float fieldOfView_ = kDefaultFieldOfView;
  float near_ = kDefaultNear;
  float far_ = kDefaultFar;
  /// Stamp of the last time it became live; a copy has never been live.
  NotCopied<std::uint64_t> liveSince_;
};

}  // namespace engine
