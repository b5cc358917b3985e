/*
 * Starts a coroutine on the first frame that waits, then asks the runtime for the next scene.
 */
#include "frontend/SplashScreen.h"

#include "engine/Runtime.h"

namespace game {

void SplashScreen::onFirstFrame() {
  start(showMainMenu());
}

engine::Sequence SplashScreen::showMainMenu() {
  co_await engine::wait(1.0f);
  runtime().loadScene("MainMenu");
}

void SplashScreen::registerType(engine::TypeBuilder<SplashScreen>& /*t*/) {}

}  // namespace game
