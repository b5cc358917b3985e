#pragma once
// The null-safe steps the game behaviours are made of: activate or
// deactivate an object named by a field, move one object to another, find a field's image, reach
// the scene's minimap and car camera. A step whose object is unset or gone is skipped, and the
// first skip of each field logs one line naming the owner class and the field, so a scene with a
// missing reference keeps playing and says what is missing. Each behaviour holds one of these.

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "engine/GameObject.h"
#include "engine/NotCopied.h"
#include "engine/Object.h"
#include "engine/Runtime.h"
#include "engine/ui/Image.h"
#include "platform/camera/CarCamera.h"
#include "platform/minimap/Minimap.h"

namespace game {

/// Null-safe scene steps that log each missing reference once.
class SceneSteps {
 public:
  /// Steps whose log lines begin with `owner` (the class name).
  explicit SceneSteps(std::string owner) : owner_(std::move(owner)) {}
  /// Copies the owner name, not the record of what was logged.
  SceneSteps(const SceneSteps& other) = default;
  SceneSteps& operator=(const SceneSteps&) = delete;

  /// The object, or null after logging (once per field) that `field` is not set.
  engine::GameObject* get(const engine::Handle<engine::GameObject>& object, std::string_view field);
  /// Sets the object's own active flag; skipped when unset.
  void setActive(const engine::Handle<engine::GameObject>& object, bool active,
                 std::string_view field);
  /// Sets the world position of `what` to that of `where`; rotations are kept. Skipped when
  /// either is unset.
  void moveTo(const engine::Handle<engine::GameObject>& what, std::string_view whatField,
              const engine::Handle<engine::GameObject>& where, std::string_view whereField);
  /// The image on the object, or null after logging once that it or its image is missing.
  engine::Image* image(const engine::Handle<engine::GameObject>& object, std::string_view field);
  /// Cross-fades the image on the object on unscaled time; skipped when missing.
  void fade(const engine::Handle<engine::GameObject>& object, std::string_view field, float alpha,
            float seconds);
  /// The scene's minimap (inactive ones count), or null after logging once.
  platform::Minimap* minimap(engine::Runtime& runtime);
  /// Points the scene's minimap at `target`; skipped without a minimap.
  void followOnMinimap(engine::Runtime& runtime, engine::GameObject* target);
  /// The car camera: the one on `drvcam` or below it, else the scene's first (inactive ones
  /// count); null after logging once.
  platform::CarCamera* carCamera(engine::Runtime& runtime, engine::GameObject* drvcam);
  /// Logs once per field "'field' is not set; " followed by `consequence`.
  void logNotSet(std::string_view field,
                 std::string_view consequence = "the step that uses it is skipped");
  /// Logs `what` once per key; later calls with the same key are silent.
  void logOnce(std::string_view key, std::string_view what);

 private:
  std::string owner_;
  engine::NotCopied<std::set<std::string, std::less<>>> logged_;
};

}  // namespace game
