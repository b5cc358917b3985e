// The shooter placeholder's death report: once, to the display it names or the scene's one.
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/reflect/EngineTypes.h"
#include "platform/shooter/ShooterController.h"
#include "platform/shooter/ShooterTypes.h"

namespace platform {
namespace {

TEST(ShooterController, DiesOnceAndReportsToItsDisplay) {
  // Clones copy through the registered copiers.
  engine::registerEngineTypes();
  registerShooterTypes();
  engine::Runtime rt;
  auto& named = rt.createObject("NamedHud").addComponent<ShooterHud>();
  auto& sceneHud = rt.createObject("SceneHud").addComponent<ShooterHud>();
  int namedReports = 0, sceneReports = 0;
  named.addDeadListener([&] { ++namedReports; });
  sceneHud.addDeadListener([&] { ++sceneReports; });

  auto& player = rt.createObject("Player").addComponent<ShooterController>();
  player.hud = &sceneHud;
  player.die();
  player.die();
  EXPECT_TRUE(player.dead);
  EXPECT_EQ(sceneReports, 1);
  EXPECT_EQ(namedReports, 0);

  // Without a display of its own, the first one of the scene hears it.
  auto& other = rt.createObject("Other").addComponent<ShooterController>();
  other.die();
  EXPECT_EQ(namedReports, 1);

  // A clone is alive again and its display has no listeners of the original's.
  auto copy = other.clone();
  EXPECT_FALSE(static_cast<ShooterController&>(*copy).dead);
  EXPECT_TRUE(static_cast<ShooterHud&>(*named.clone()).onDead.empty());
}

}  // namespace
}  // namespace platform
