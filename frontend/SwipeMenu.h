#pragma once
// A snap-scrolling list: its items are the direct children of its object, spread evenly over
// the scrollbar's 0..1. Every frame, while the pointer is held, the scroll position follows the
// scrollbar; once released the scrollbar eases a tenth of the way per frame toward the item
// that the scroll position selects, and that item grows toward (2, 2) while the others shrink
// toward (0.8, 0.8) (depth 0). The easing is per frame, so it follows the frame rate. A list of
// fewer than two items has no spacing, so it neither snaps nor scales (logged once).

#include <memory>
#include <vector>

#include "core/SceneSteps.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

/// Snap-scrolling list that enlarges the item under the scroll position.
class SwipeMenu : public engine::Behaviour {
 public:
  /// Registers the fields.
  static void registerType(engine::TypeBuilder<SwipeMenu>& t);

  /// Easing fraction per frame of the snap and of the scaling.
  static constexpr float kEase = 0.1f;
  /// Scale the selected item grows toward.
  static constexpr float kSelectedScale = 2.0f;
  /// Scale the other items shrink toward.
  static constexpr float kOtherScale = 0.8f;

  /// A list whose scrollbar content sets.
  SwipeMenu() = default;
  /// Copies the configuration.
  SwipeMenu(const SwipeMenu& other) = default;

  /// The object carrying the list's scrollbar (value 0..1).
  engine::Handle<engine::GameObject> ScrollBar;
  /// The scroll position that selects the current item.
  float scroll_pos = 0;
  /// Snap positions, one per item, rebuilt every frame.
  std::vector<float> pos;

 protected:
  /// Snaps and scales (see the header comment).
  void onFrame() override;

 private:
  SceneSteps steps_{"SwipeMenu"};
};

}  // namespace game
