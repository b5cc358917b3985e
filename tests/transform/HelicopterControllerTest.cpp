// The helicopter flight controller with its control panel and engine readout, in a runtime built
// in code: the engine keys and what follows the engine force, the lift's fall with height, the
// stick's range and drift, ground contact (counted) blocking the stick, key events reaching only
// a live controller, and unset references skipped with one line each.
#include "transform/HelicopterController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsDispatch.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "platform/minimap/Minimap.h"
#include "tests/support/GameTest.h"
#include "transform/ControlPanel.h"
#include "transform/HeliRotorController.h"
#include "transform/UIGameController.h"

namespace game {
namespace {

using engine::GameObject;
using Key = PressedKeyCode;

// Flies a helicopter by holding touch keys by name and running frames exactly one fixed step long.
// Held keys go from the input to the control panel, which reports them each tick to its
// subscribers; the controller turns them into engine force and stick deflection, and the force in
// turn sets the sound's pitch, the rotor speeds and the readout. Tests that hold keys run one tick
// first, so that start-up is over and the controller is subscribed. Tests that write the force or
// call `OnKeyPressed` themselves need no tick.
constexpr float kStep = engine::Runtime::kFixedDelta;

class Helicopter : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    map = &rt.createObject("Minimap").addComponent<platform::Minimap>();
    GameObject& readoutObject = rt.createObject("Readout");
    // Unlike the panel, the minimap and the readout are never handed to the helicopter in `make`;
    // the tests still expect it to reach both.
    readout = &readoutObject.addComponent<UIGameController>();
    GameObject& label = rt.createObject("EngineForceView", &readoutObject);
    readout->EngineForceView = &label.addComponent<engine::Text>("");
    panel = &rt.createObject("ControlPanel").addComponent<ControlPanel>();
    heli = make("Helicopter");
  }

  /// A helicopter with body, rotors and sound, wired to the shared panel.
  HelicopterController* make(const char* name) {
    GameObject& o = rt.createObject(name);
    auto& body = o.addComponent<engine::Rigidbody>();
    body.setMass(2000);
    o.addComponent<engine::BoxCollider>();
    auto& c = o.addComponent<HelicopterController>();
    c.HelicopterModel = &body;
    c.HelicopterSound = &o.addComponent<engine::AudioSource>();
    c.ControlPanel = panel;
    c.MainRotorController = &rt.createObject("Main", &o).addComponent<HeliRotorController>();
    c.SubRotorController = &rt.createObject("Tail", &o).addComponent<HeliRotorController>();
    return &c;
  }

  /// Runs `n` frames of one physics step each.
  void ticks(int n) {
    // With a frame as long as the fixed step, a tick count is also the number of key reports:
    // `ticks(30)` with a key held applies it 30 times.
    for (int i = 0; i < n; ++i) rt.runFrame(kStep);
  }
  // A key stays down over later ticks until it is released with `held` false.
  void hold(const char* key, bool held = true) { rt.input().setTouch(key, held); }

  // Declared after the base class's `rt`, so it is destroyed before the runtime it refers to.
  engine::PhysicsWorld world{rt};
  platform::Minimap* map = nullptr;
  UIGameController* readout = nullptr;
  ControlPanel* panel = nullptr;
  HelicopterController* heli = nullptr;
};

TEST_F(Helicopter, SpeedUpKeyRaisesEngineAndWhatFollowsIt) {
  ticks(1);
  hold("Space");
  // Thirty reports add 0.1 each and give a force of 3. Pitch is force / 40, the main rotor turns
  // at 80 times the force (240) and the tail rotor at 40 times (120).
  ticks(30);
  EXPECT_NEAR(heli->EngineForce(), 3.0f, 1e-4f);
  EXPECT_NEAR(heli->HelicopterSound->pitch(), 3.0f / 40, 1e-5f);
  EXPECT_NEAR(heli->MainRotorController->RotarSpeed(), 240, 1e-2f);
  EXPECT_NEAR(heli->SubRotorController->RotarSpeed(), 120, 1e-2f);
  // 30 additions of 0.1 land a hair under 3, which the readout truncates.
  const std::string& shown = readout->EngineForceView->text();
  EXPECT_TRUE(shown == "Engine value [ 3 ] " || shown == "Engine value [ 2 ] ") << shown;
  EXPECT_EQ(map->target.get(), &heli->gameObject());
  // The count stays at 1 after 31 ticks, so the map is given its target once and not on each tick.
  EXPECT_EQ(engine::Log::get().count("player in map"), 1u);
}

TEST_F(Helicopter, EngineForceWrites) {
  struct Case {
    float force;
    const char* readout;
    float pitch;
    float mainRotor;
  };
  // The force is kept as written while its followers have limits of their own. For 2.35 the main
  // rotor gets 2.35 * 80 = 188 and the readout drops the fraction; for 100 the pitch would be 2.5
  // and the rotor 8000, which are held to 1.2 and 3000.
  const Case cases[] = {
      {2.35f, "Engine value [ 2 ] ", 2.35f / 40, 188},
      {0.9f, "Engine value [ 0 ] ", 0.9f / 40, 72},
      {100, "Engine value [ 100 ] ", 1.2f, 3000},  // no upper bound; pitch and rotor clamp
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.force);
    heli->setEngineForce(c.force);
    EXPECT_EQ(heli->EngineForce(), c.force);
    EXPECT_EQ(readout->EngineForceView->text(), c.readout);
    EXPECT_NEAR(heli->HelicopterSound->pitch(), c.pitch, 1e-5f);
    EXPECT_NEAR(heli->MainRotorController->RotarSpeed(), c.mainRotor, 1e-2f);
  }
}

TEST_F(Helicopter, SpeedDownNeverGoesNegative) {
  // One report of the key takes off 0.12, as the step from 1 to 0.88 below shows, so from 0.05 an
  // unchecked subtraction would give -0.07.
  heli->setEngineForce(0.05f);
  heli->OnKeyPressed({Key::SpeedDownPressed});
  EXPECT_EQ(heli->EngineForce(), 0);
  heli->OnKeyPressed({Key::SpeedDownPressed});
  EXPECT_EQ(heli->EngineForce(), 0);
  heli->setEngineForce(1);
  heli->OnKeyPressed({Key::SpeedDownPressed});
  EXPECT_NEAR(heli->EngineForce(), 0.88f, 1e-6f);
}

TEST_F(Helicopter, LiftFallsLinearlyToNothingAtEffectiveHeight) {
  heli->setEngineForce(50);
  struct Case {
    float height;
    float lift;
  };
  // The lift is the force times (1 - height / 100), with the height held between 0 and 100. At 25
  // that is 50 * 0.75 = 37.5; below the ground it stays at the full 50, and above 100 it stays 0
  // instead of pulling down.
  const Case cases[] = {{-5, 50}, {0, 50}, {25, 37.5f}, {50, 25}, {100, 0}, {250, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    EXPECT_NEAR(heli->liftPerMass(c.height), c.lift, 1e-4f);
  }
}

TEST_F(Helicopter, StickReachesFullDeflectionInOneSecondAndNoFurther) {
  ticks(1);
  // Start-up leaves the craft marked as on the ground, which blocks the stick, so the mark is
  // cleared after the first tick.
  heli->IsOnGround = false;
  hold("W");
  // Each tick moves the stick by `kStep`, 0.02, so 25 ticks reach 0.5 and 50 reach the limit of 1.
  ticks(25);
  EXPECT_NEAR(heli->hMove.y, 0.5f, 1e-4f);
  ticks(25);
  EXPECT_NEAR(heli->hMove.y, 1.0f, 1e-4f);
  ticks(10);
  EXPECT_EQ(heli->hMove.y, 1.0f);
  // Back wins over forward when both are held (later keys override earlier ones).
  hold("S");
  ticks(1);
  EXPECT_NEAR(heli->hMove.y, 1.0f - kStep, 1e-4f);
  // Released, the stick drifts back by one step a tick and then hovers within a step of 0.
  hold("W", false);
  hold("S", false);
  // From 0.98 the way back takes 49 ticks. The remaining ones check that the stick stays near the
  // middle and does not run on to the other side.
  ticks(60);
  EXPECT_LE(std::fabs(heli->hMove.y), kStep + 1e-4f);
}

TEST_F(Helicopter, GroundContactsBlockTheStickUntilTheLastEnds) {
  ticks(1);
  GameObject& wall = rt.createObject("Wall");
  auto& wallCollider = wall.addComponent<engine::BoxCollider>();
  GameObject& roof = rt.createObject("Roof");
  auto& roofCollider = roof.addComponent<engine::BoxCollider>();
  GameObject& self = heli->gameObject();
  // Contacts are delivered by hand, true for a beginning and false for an end. Two beginnings and
  // one end leave one contact open; a plain flag would already have been cleared by the wall's
  // end.
  engine::PhysicsDispatch::deliverCollision(self, engine::Collision::with(wallCollider), true);
  engine::PhysicsDispatch::deliverCollision(self, engine::Collision::with(roofCollider), true);
  engine::PhysicsDispatch::deliverCollision(self, engine::Collision::with(wallCollider), false);
  EXPECT_TRUE(heli->IsOnGround);
  hold("W");
  hold("Space");
  ticks(5);
  EXPECT_EQ(heli->hMove.y, 0);  // the stick is blocked, the engine is not
  EXPECT_NEAR(heli->EngineForce(), 0.5f, 1e-4f);
  engine::PhysicsDispatch::deliverCollision(self, engine::Collision::with(roofCollider), false);
  EXPECT_FALSE(heli->IsOnGround);
  ticks(5);
  // W has been held all along, but only the 5 ticks since the last contact ended count: 5 * 0.02 =
  // 0.1.
  EXPECT_NEAR(heli->hMove.y, 5 * kStep, 1e-4f);
  // An extra end (a contact that began before the craft did) never makes the count negative.
  engine::PhysicsDispatch::deliverCollision(self, engine::Collision::with(roofCollider), false);
  // A count of -1 would be brought only to 0 by the next beginning, and the craft would then touch
  // the wall without being on the ground.
  EXPECT_EQ(heli->contacts(), 0);
  engine::PhysicsDispatch::deliverCollision(self, engine::Collision::with(wallCollider), true);
  EXPECT_TRUE(heli->IsOnGround);
}

TEST_F(Helicopter, StartsFiveUnitsUpAndOnTheGround) {
  GameObject& o = heli->gameObject();
  EXPECT_EQ(o.transform().position().y, 0);
  ticks(1);
  // The craft is raised during its first tick, not when it is created. The tolerance leaves room
  // for movement in that tick's physics step.
  EXPECT_NEAR(o.transform().position().y, 5, 0.05f);
  EXPECT_TRUE(heli->IsOnGround);
  EXPECT_EQ(HelicopterController::_instance.get(), heli);
}

TEST_F(Helicopter, KeysReachOnlyALiveControllerAndDestroyedOnesAreDropped) {
  HelicopterController* hidden = make("HiddenHelicopter");
  HelicopterController* parked = make("ParkedHelicopter");
  ticks(1);
  EXPECT_EQ(panel->subscriberCount(), 3);
  // Two ways of not being live are covered: a hidden object and a disabled component on a visible
  // one.
  hidden->gameObject().setActive(false);
  parked->setEnabled(false);
  hold("Space");
  ticks(10);
  EXPECT_NEAR(heli->EngineForce(), 1.0f, 1e-4f);
  EXPECT_EQ(hidden->EngineForce(), 0);
  EXPECT_EQ(parked->EngineForce(), 0);
  rt.destroy(&hidden->gameObject());
  ticks(2);
  // The two left are the flying helicopter and the parked one: disabling a controller keeps its
  // subscription, destroying it ends it.
  EXPECT_EQ(panel->subscriberCount(), 2);
}

TEST_F(Helicopter, UnsetReferencesAreSkippedWithOneLineEach) {
  GameObject& o = rt.createObject("Bare");
  auto& bare = o.addComponent<HelicopterController>();
  bare.isDrone = true;
  // Several ticks, two writes of the force and a key press meet the same unset references again
  // and again, which gives a repeated line every chance to appear.
  ticks(3);
  bare.setEngineForce(1);
  bare.setEngineForce(2);
  bare.OnKeyPressed({Key::TurnLeftPressed});
  engine::Log& log = engine::Log::get();
  for (const char* field : {"'ControlPanel' is not set", "'HelicopterModel' is not set",
                            "'MainRotorController' is not set", "'SubRotorController' is not set",
                            "'MainRotorController1' is not set", "'SubRotorController1' is not set",
                            "'HelicopterSound' is not set"}) {
    SCOPED_TRACE(field);
    EXPECT_EQ(log.count(field), 1u);
  }
  EXPECT_EQ(bare.EngineForce(), 2);
}

TEST_F(Helicopter, ReadoutShowsAndHides) {
  GameObject& label = readout->EngineForceView->gameObject();
  // The argument works against the label: true hides the engine readout and false shows it.
  readout->ShowInfoPanel(true);
  EXPECT_FALSE(label.activeSelf());
  readout->ShowInfoPanel(false);
  EXPECT_TRUE(label.activeSelf());
  EXPECT_EQ(UIGameController::runtime.get(), readout);
}

TEST_F(Helicopter, PanelReportsHeldKeysInOrderEveryTick) {
  int raised = 0;
  std::vector<Key> last;
  GameObject& listener = rt.createObject("Listener");
  auto& owner = listener.addComponent<HeliRotorController>();
  ticks(1);
  // The callback holds references to locals of this test, so no tick may run once the test body
  // has ended.
  panel->subscribe(owner, [&](const std::vector<Key>& keys) {
    ++raised;
    last = keys;
  });
  hold("E");
  hold("Space");
  rt.input().setKey(engine::Key::A, true);  // a keyboard key held counts too
  ticks(2);
  EXPECT_EQ(raised, 2);
  // The order is the panel's own and not that of pressing: E was held first but its code comes
  // last.
  EXPECT_EQ(last, (std::vector<Key>{Key::SpeedUpPressed, Key::LeftPressed, Key::TurnRightPressed}));
  hold("E", false);
  hold("Space", false);
  rt.input().setKey(engine::Key::A, false);
  // A tick with nothing held still raises a report with an empty list, so a listener can tell that
  // the keys were let go.
  ticks(1);
  EXPECT_EQ(raised, 3);
  EXPECT_TRUE(last.empty());
}

TEST_F(Helicopter, MusicKeyStartsTheMusicOnce) {
  auto& music = rt.createObject("Music").addComponent<engine::AudioSource>();
  music.setVolume(0);
  panel->MusicSound = &music;
  ticks(1);
  hold("M");
  // The key is down for three ticks, yet a single play request is expected.
  ticks(3);
  EXPECT_EQ(music.volume(), 1);
  EXPECT_EQ(music.requests(), 1u);
}

}  // namespace
}  // namespace game
