#pragma once
// The camera switch of level four: the level opens on the scene camera `Maincamera`, and 4
// seconds (scaled) after this behaviour starts the transformation controller's car camera takes
// over. Content sets `Maincamera`.

#include <memory>

#include "core/SceneSteps.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

/// Switches from the scene camera to the car camera 4 seconds into level four.
class Levefour : public engine::Behaviour {
 public:
  /// Registers `Maincamera`.
  static void registerType(engine::TypeBuilder<Levefour>& t);

  /// Seconds of scaled time before the switch.
  static constexpr float kSwitchDelay = 4;

  /// A switch whose camera content sets.
  Levefour() = default;
  /// Copies the camera reference.
  Levefour(const Levefour& other) = default;
  /// The scene camera used at the start of level four.
  engine::Handle<engine::GameObject> Maincamera;

 protected:
  /// Starts the timed switch.
  void onFirstFrame() override;

 private:
  engine::Sequence switchCamera();

  SceneSteps steps_{"Levefour"};
};

}  // namespace game
