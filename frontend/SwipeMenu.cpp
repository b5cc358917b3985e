/*
 * Recomputes the snap positions each frame, takes the scroll position from the bar while the
 * pointer is held, then eases bar and item scales toward the selection. `scroll_pos` keeps its
 * last held value after release, so the target stays fixed while the bar moves.
 */
#include "frontend/SwipeMenu.h"

#include <cstddef>

#include "engine/Input.h"
#include "engine/Runtime.h"
#include "engine/ui/Scrollbar.h"

namespace game {

namespace {

float ease(float from, float to) {
  return from + (to - from) * SwipeMenu::kEase;
}

}  // namespace

void SwipeMenu::onFrame() {
  const std::size_t n = gameObject().childCount();
  // One item would make the `n - 1` below zero and divide by it.
  if (n < 2) {
    steps_.logOnce(":items", "fewer than two items; the list neither snaps nor scales");
    return;
  }
  engine::GameObject* barObject = steps_.get(*this, &SwipeMenu::ScrollBar);
  engine::Scrollbar* bar = barObject ? barObject->getComponent<engine::Scrollbar>() : nullptr;
  if (!bar) {
    if (barObject) steps_.logOnce("ScrollBar:Scrollbar", "'ScrollBar' has no Scrollbar");
    return;
  }
  // Five items give a step of 0.25 and a half of 0.125, so item 2 is selected between 0.375 and
  // 0.625.
  const float step = 1.0f / static_cast<float>(n - 1);
  const float half = step / 2;
  pos.resize(n);
  for (std::size_t i = 0; i < n; ++i) pos[i] = step * static_cast<float>(i);

  const bool held = runtime().input().pointerHeld();
  if (held) scroll_pos = bar->value();
  for (std::size_t i = 0; i < n; ++i) {
    // Both comparisons are strict: a position exactly midway selects neither neighbour.
    const bool selected = pos[i] - half < scroll_pos && scroll_pos < pos[i] + half;
    if (selected && !held) bar->setValue(ease(bar->value(), pos[i]));
    engine::Transform& item = gameObject().child(i)->transform();
    const engine::Vec3 scale = item.localScale();
    const float target = selected ? kSelectedScale : kOtherScale;
    item.setLocalScale({ease(scale.x, target), ease(scale.y, target), 0});
  }
}

void SwipeMenu::registerType(engine::TypeBuilder<SwipeMenu>& t) {
  t.field("ScrollBar", &SwipeMenu::ScrollBar);
  t.field("scroll_pos", &SwipeMenu::scroll_pos);
  t.field("pos", &SwipeMenu::pos);
}

}  // namespace game
