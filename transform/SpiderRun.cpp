/*
 * Two pointer operations set and clear a flag that each frame polls.
 */
#include "transform/SpiderRun.h"

#include "engine/Log.h"

namespace game {

void SpiderRun::pointerDown() {
  isRunning = true;
}

void SpiderRun::pointerUp() {
  // Nothing else here clears the flag, so without this call logging continues.
  isRunning = false;
}

void SpiderRun::onFrame() {
  if (isRunning) engine::log("running");
}

void SpiderRun::registerType(engine::TypeBuilder<SpiderRun>& t) {
  t.field("isRunning", &SpiderRun::isRunning);
  t.operation("pointerDown", &SpiderRun::pointerDown);
  t.operation("pointerUp", &SpiderRun::pointerUp);
}

}  // namespace game
