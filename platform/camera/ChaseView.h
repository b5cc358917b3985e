#pragma once
// How the car camera frames one vehicle: put it on a vehicle whose size needs a farther or
// higher chase view than the camera's own (a bus); the camera uses it while it follows that
// vehicle, and its own settings for every other.

#include <memory>

#include "engine/Component.h"
#include "engine/reflect/TypeRegistry.h"

namespace platform {

/// A vehicle's own chase distances for the car camera.
class ChaseView : public engine::Component {
 public:
  /// Registers `distance`, `height` and `lookHeight`.
  static void registerType(engine::TypeBuilder<ChaseView>& t);

  ChaseView() = default;
  /// Copies the distances.
  ChaseView(const ChaseView& other) = default;
  /// Distance behind the vehicle, metres.
  float distance = 6;
  /// Height above the vehicle's origin, metres.
  float height = 2.5f;
  /// Height above the vehicle's origin that the camera looks at, metres.
  float lookHeight = 1;
};

}  // namespace platform
