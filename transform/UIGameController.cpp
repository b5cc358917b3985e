/*
 * Gives other code one static handle to the engine readout, through which it can write or hide the
 * label.
 */
#include "transform/UIGameController.h"

#include "engine/GameObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

void UIGameController::onCreate() {
  // With several readouts, the one created last takes over the handle.
  runtime = this;
}

void UIGameController::ShowInfoPanel(bool isShow) {
  // Switches the label's own object, so a hidden label keeps its reference and can be shown again.
  if (engine::Text* view = EngineForceView.get())
    view->gameObject().setActive(!isShow);
  else
    steps_.logNotSet(*this, &UIGameController::EngineForceView);
}

void UIGameController::show(const std::string& text) {
  steps_.setText(*this, &UIGameController::EngineForceView, text, "the engine force is not shown");
}

void UIGameController::registerType(engine::TypeBuilder<UIGameController>& t) {
  t.field("EngineForceView", &UIGameController::EngineForceView);
  t.staticField("runtime", &UIGameController::runtime);
  t.published(&UIGameController::runtime);
  t.operation("ShowInfoPanel", &UIGameController::ShowInfoPanel);
}

}  // namespace game
