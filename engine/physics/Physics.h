#pragma once
// Queries on the physics world of the current runtime: ray casts with layer masks, layer masks
// by name, and gravity. Game behaviours call these (aiming, ground checks, camera obstacles);
// they answer from the world installed with `PhysicsWorld` and find nothing without one.
// Also declares the registration function of the physics classes.

#include <initializer_list>
#include <limits>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

class Collider;
class Rigidbody;

/// The closest hit of a ray.
struct RaycastHit {
  /// The collider hit.
  Collider* collider = nullptr;
  /// The body that collider belongs to, or null for a static collider.
  Rigidbody* rigidbody = nullptr;
  /// World point where the ray met the surface.
  Vec3 point{};
  /// Unit surface normal at the point, facing the ray's origin side.
  Vec3 normal{};
  /// Distance from the ray's origin to the point.
  float distance = 0;
};

/// Ray casts and settings of the current runtime's physics world.
class Physics {
 public:
  /// A mask with every layer.
  static constexpr int kAllLayers = -1;
  /// Every layer but "Ignore Raycast" (layer 2): what ray casts use unless told otherwise.
  static constexpr int kDefaultRaycastLayers = ~(1 << 2);
  /// No distance limit (rays are cut at 100 km).
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  /// The closest collider on a layer in `layerMask` along the ray; triggers only with
  /// `hitTriggers`. False (hit untouched) when nothing is hit, there is no physics world, or the
  /// direction is zero. Sees joins and leaves made since the last step, and poses as of the
  /// last step (bodies teleported with `Rigidbody::setPosition` at once).
  static bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                      int layerMask = kDefaultRaycastLayers, bool hitTriggers = false);
  /// Whether the ray hits anything on the layers of `layerMask`.
  static bool raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                      int layerMask = kDefaultRaycastLayers);

  /// Fills `out` (cleared first; its capacity is kept, so a caller that reuses it allocates
  /// nothing once warm) with the colliders on a layer in `layerMask` whose shapes overlap the
  /// sphere, each once, in a fixed order; triggers only with `hitTriggers`. Returns their number;
  /// 0 without a physics world or for a radius that is not positive. Sees poses as `raycast` does.
  static std::size_t overlapSphere(Vec3 center, float radius, std::vector<Collider*>& out,
                                   int layerMask = kAllLayers, bool hitTriggers = false);

  /// The mask of the named layers; unknown names are logged and left out.
  static int layerMask(std::initializer_list<std::string_view> names);

  /// World gravity (m/s²; (0, -9.81, 0) unless changed), or zero without a physics world.
  static Vec3 gravity();
  /// Changes world gravity for every body.
  static void setGravity(Vec3 gravity);
};

/// Registers Rigidbody and the collider classes with the type registry (after
/// `registerEngineTypes`, which registers their base `Behaviour`).
void registerPhysicsTypes();

}  // namespace engine
