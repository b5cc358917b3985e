// The forms' guns: the fire step's three inputs, the switch with wrap-around, the form in play
// taking the camera, the minimap and the fire buttons when it is enabled, and the buttons with
// no form in play.
#include <gtest/gtest.h>

#include "combat/WeaponButton.h"
#include "combat/WeaponControll.h"
#include "engine/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "platform/camera/ThirdPersonCamera.h"
#include "platform/minimap/Minimap.h"
#include "platform/weapons/WeaponLauncher.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

// Builds forms that each carry two guns, together with the camera and the minimap that a form
// takes over when it is enabled. Input goes through the touch and virtual buttons, and a frame
// then runs the form's own fire step, while WeaponButton calls fire at once through the static
// WeaponControll::instance. Results are read from the launch counts, the current launcher index
// and the two targets.
class WeaponControllTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The instance is static and outlives a test, so it is emptied before and after each one.
    // Otherwise a form of an earlier test could seem to be in play.
    WeaponControll::instance.reset();
    camera = &rt.createObject("Camera").addComponent<platform::ThirdPersonCamera>();
    minimap = &rt.createObject("Minimap").addComponent<platform::Minimap>();
  }
  void TearDown() override {
    WeaponControll::instance.reset();
    GameTest::TearDown();
  }

  /// A weapon of `count` ray launchers that may fire every call.
  platform::WeaponLauncher& gun(engine::GameObject& on, int count) {
    auto& w = on.addComponent<platform::WeaponLauncher>();
    for (int i = 0; i < count; ++i) {
      platform::Launcher l;
      l.isRay = true;
      // With no interval, two launches can fall in the same frame, which the case of "Fire1" held
      // with "N" pressed relies on.
      l.fireInterval = 0;
      l.ammo = 0;
      l.range = 1;
      w.launchers.push_back(l);
    }
    return w;
  }
  /// A form carrying two guns (3 and 2 launchers); inactive when `active` is false.
  WeaponControll& form(const char* name, bool active = true) {
    auto& o = rt.createObject(name);
    // Set before the component is added, so a form asked for as inactive is at no time active with
    // its component on it.
    o.setActive(active);
    auto& c = o.addComponent<WeaponControll>();
    c.weapon = &gun(rt.createObject("Gun", &o), 3);
    c.weapon1 = &gun(rt.createObject("Gun1", &o), 2);
    return c;
  }

  engine::PhysicsWorld world{rt};
  platform::ThirdPersonCamera* camera;
  platform::Minimap* minimap;
};

TEST_F(WeaponControllTest, TheFireStepLaunchesAndSwitchesFromItsInputs) {
  struct Case {
    const char* what;
    bool fire1, fire2, n, weaponSet;
    int launches, launches1, current;
  };
  const Case cases[] = {
      {"no input", false, false, false, true, 0, 0, 0},
      {"Fire1 fires both sets", true, false, false, true, 1, 1, 0},
      {"Fire1 without weapon fires weapon1", true, false, false, false, 0, 1, 0},
      {"N pressed fires both sets", false, false, true, true, 1, 1, 0},
      {"Fire1 held and N pressed fire twice", true, false, true, true, 2, 2, 0},
      {"Fire2 switches weapon only", false, true, false, true, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WeaponControll& guns = form("Robot");
    // Plain pointers are taken before the handle may be emptied, so the launches of the first gun
    // can still be read in the case that runs without it.
    platform::WeaponLauncher* w = guns.weapon.get();
    platform::WeaponLauncher* w1 = guns.weapon1.get();
    if (!c.weaponSet) guns.weapon.reset();
    // This frame gets the new form past its first frame before any input is given.
    rt.runFrame(kFrame);
    rt.input().setTouch("Fire1", c.fire1);
    rt.input().setTouch("Fire2", c.fire2);
    if (c.n) rt.input().tapVirtual("N");
    rt.runFrame(kFrame);
    rt.input().releaseAll();
    EXPECT_EQ(w->launches(), c.launches);
    EXPECT_EQ(w1->launches(), c.launches1);
    EXPECT_EQ(w->current, c.current);
    EXPECT_EQ(w1->current, 0) << "weapon1 never switches";
    // The form is removed and a frame run before the next case, so the next form's input does not
    // also reach this one.
    rt.destroy(&guns.gameObject());
    rt.runFrame(kFrame);
  }
}

TEST_F(WeaponControllTest, HoldingFire2SwitchesOncePerFrameAndWrapsAround) {
  WeaponControll& guns = form("Robot");
  rt.runFrame(kFrame);
  rt.input().setTouch("Fire2", true);
  // With three launchers the index goes from 0 to 1 and 2, wraps to 0 and goes on to 1, one step
  // per frame while the button stays down.
  const int expected[] = {1, 2, 0, 1};
  for (int current : expected) {
    rt.runFrame(kFrame);
    EXPECT_EQ(guns.weapon->current, current);
  }
}

TEST_F(WeaponControllTest, TheEnabledFormTakesCameraMinimapAndTheFireButtons) {
  WeaponControll& robot = form("Robot");
  WeaponControll& spider = form("Spider", false);
  auto& button = rt.createObject("FireButton").addComponent<WeaponButton>();
  rt.runFrame(kFrame);
  EXPECT_EQ(WeaponControll::instance.get(), &robot);
  EXPECT_EQ(camera->target.get(), &robot.gameObject());
  EXPECT_EQ(minimap->target.get(), &robot.gameObject());

  rt.input().setTouch("Fire1", true);
  rt.runFrame(kFrame);
  ASSERT_EQ(robot.weapon->launches(), 1) << "the frame's own fire step";
  // No frame runs from here on, so the changed targets come from the enabling itself, and each
  // further launch comes from a button call while "Fire1" is still held.
  robot.gameObject().setActive(false);
  spider.gameObject().setActive(true);
  EXPECT_EQ(camera->target.get(), &spider.gameObject());
  EXPECT_EQ(minimap->target.get(), &spider.gameObject());
  button.FireButton();
  EXPECT_EQ(spider.weapon->launches(), 1) << "the button fires the form in play";
  EXPECT_EQ(robot.weapon->launches(), 1);

  spider.gameObject().setActive(false);
  robot.gameObject().setActive(true);
  EXPECT_EQ(WeaponControll::instance.get(), &robot) << "returning republishes the earlier form";
  // Letting go fires as well while "Fire1" reads as held: the robot goes from 1 launch to 2 and
  // the hidden spider stays at 1.
  button.FireButtonUP();
  EXPECT_EQ(robot.weapon->launches(), 2);
  EXPECT_EQ(spider.weapon->launches(), 1);
}

TEST_F(WeaponControllTest, ButtonsWithNoFormInPlayOnlyWriteTheirLine) {
  auto& button = rt.createObject("FireButton").addComponent<WeaponButton>();
  rt.input().setTouch("Fire1", true);
  rt.runFrame(kFrame);
  button.FireButton();
  button.FireButtonUP();
  EXPECT_TRUE(engine::Log::get().contains("down"));
  EXPECT_TRUE(engine::Log::get().contains("up"));
  // Two button calls were made, but the notice about the missing form appears once.
  EXPECT_EQ(engine::Log::get().count("no WeaponControll is in play"), 1u);

  WeaponControll& hidden = form("Car", false);
  // Set by hand, because a form that was created inactive has not published itself.
  WeaponControll::instance = &hidden;
  button.FireButton();
  EXPECT_EQ(hidden.weapon->launches(), 0) << "a hidden form's guns do not fire";
}

TEST_F(WeaponControllTest, WithNoInputAPressOrReleaseLaunchesNothing) {
  WeaponControll& robot = form("Robot");
  auto& button = rt.createObject("FireButton").addComponent<WeaponButton>();
  rt.runFrame(kFrame);
  // The mark comes after the first frame, so the two captured lines belong to the button calls
  // alone.
  engine::Log::get().mark();
  button.FireButton();
  button.FireButtonUP();
  EXPECT_EQ(robot.weapon->launches() + robot.weapon1->launches(), 0);
  EXPECT_EQ(engine::Log::get().captured().size(), 2u) << "only \"down\" and \"up\"";
}

}  // namespace
}  // namespace game
