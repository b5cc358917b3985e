// Objectives and trigger zones in a gameplay scene built in code: which tags each objective
// reacts to and what it reports to the game manager, the repeated game over of a tag listed
// twice, the checkpoint's log and event, the finish marker, the car-delivery arrangement, the
// destination's fade timeline and the invisible waypoint, with references content may leave out.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/AdsManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsDispatch.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "platform/PlatformServices.h"
#include "platform/ads/AdvertSdk.h"
#include "play/CarDelievry.h"
#include "play/Checkpoint.h"
#include "play/CheckpointComplete.h"
#include "play/Destination.h"
#include "play/GameManager.h"
#include "play/GameOver.h"
#include "play/LevelComplete.h"
#include "play/MissionFailed.h"
#include "play/StuntsFinishing.h"
#include "play/Waypoint.h"
#include "tests/support/GameTest.h"
#include "transform/SiitingCar.h"

namespace game {
namespace {

// Builds small scenes in code, fires trigger zones by hand and checks how objective components
// change panels, logs, ad requests and scene objects. Most tests create objects, add components
// and set their fields, run a frame so that start-up code has happened, then call enter and check
// the immediate effects. Delayed effects are checked after run has advanced the time. The fixture
// adds the platform services to the base game test, and its panel pointers are filled in by
// addGameManager, so a test must call that before it reads them. Two parameterized fixtures reuse
// these helpers for tables of tags and expected results.
class ObjectivesTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    platform::resetPlatformServices();
    platform::attachPlatformServices(rt);
  }
  void TearDown() override {
    // Undoes the set-up in reverse: the platform services are reset while the base fixture is
    // still in place.
    platform::resetPlatformServices();
    GameTest::TearDown();
  }

  // The active state is applied before the caller adds components, so an object meant to start
  // hidden is already inactive when they arrive.
  engine::GameObject& object(const char* name, bool active = true) {
    engine::GameObject& o = rt.createObject(name);
    o.setActive(active);
    return o;
  }
  /// A game manager with the panels that completion and game over switch.
  void addGameManager() {
    hud = &object("GamePlay");
    // Both result panels start hidden, so finding one active later proves that the game manager
    // switched it on.
    complete = &object("LevelComplete", false);
    over = &object("GameOver", false);
    auto& gm = rt.createObject("GameManager").addComponent<GameManager>();
    gm.dailGamePlay = hud;
    gm.dialLevelComplete = complete;
    gm.dailGameOver = over;
  }
  /// A transformation controller whose own start-up stays out of the way, published.
  SiitingCar& addController() {
    auto& controller = rt.createObject("Controller").addComponent<SiitingCar>();
    controller.setEnabled(false);
    // Starts inactive so that the car delivery test can see it being switched on.
    controller.drvcam = &object("drvcam", false);
    SiitingCar::instance = &controller;
    return controller;
  }
  void enter(engine::GameObject& zone, const char* tag) {
    engine::PhysicsDispatch::deliverTrigger(zone, engine::Collider::makeStandIn(rt, tag), true);
  }

  engine::GameObject *hud = nullptr, *complete = nullptr, *over = nullptr;
};

// ---------------------------------------------------------------- which tags report what

enum class Report { Nothing, LevelComplete, GameOver };

// One table row: the function that puts an objective on the zone, the tag that enters, and the one
// report expected. A row with Report::Nothing requires both result panels to stay hidden.
struct ObjectiveCase {
  const char* name;
  void (*add)(engine::GameObject& zone);
  const char* tag;
  Report report;
};
// GoogleTest prints a parameter through this operator, so a failure shows the row's name instead
// of raw bytes.
std::ostream& operator<<(std::ostream& os, const ObjectiveCase& c) {
  return os << c.name;
}

void addLevelComplete(engine::GameObject& z) {
  z.addComponent<LevelComplete>();
}
void addCheckpointComplete(engine::GameObject& z) {
  z.addComponent<CheckpointComplete>();
}
void addStuntsFinishing(engine::GameObject& z) {
  z.addComponent<StuntsFinishing>();
}
void addCarDelievry(engine::GameObject& z) {
  z.addComponent<CarDelievry>();
}
void addMissionFailed(engine::GameObject& z) {
  z.addComponent<MissionFailed>();
}
void addGameOverForBoth(engine::GameObject& z) {
  z.addComponent<GameOver>().tags = {"Player", "Enemy"};
}
// Leaves the tag list as the component creates it. The matching row expects even the player to
// cause nothing.
void addGameOverWithoutTags(engine::GameObject& z) {
  z.addComponent<GameOver>();
}

class ObjectiveTagTest : public ObjectivesTest,
                         public testing::WithParamInterface<ObjectiveCase> {};

TEST_P(ObjectiveTagTest, ReportsOnlyForItsTags) {
  const ObjectiveCase& c = GetParam();
  addGameManager();
  engine::GameObject& zone = object("Zone");
  c.add(zone);
  // Lets the objective start before anything enters its zone.
  rt.runFrame(kFrame);

  enter(zone, c.tag);
  EXPECT_EQ(over->activeSelf(), c.report == Report::GameOver) << "game over shows at once";
  // Sets normal speed again so that the delay below elapses whatever the report did to the time
  // scale.
  rt.setTimeScale(1);
  // The extra 0.1 seconds carries the run past the 1-second delay. A game over row also goes
  // through this wait, which proves that the completion panel does not follow it.
  run(1.1f);
  EXPECT_EQ(complete->activeSelf(), c.report == Report::LevelComplete)
      << "level complete shows 1 second later";
}

// The lambda turns each row's name into part of the test name, so names must be unique and contain
// no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ObjectiveTagTest,
    testing::Values(
        ObjectiveCase{"LevelCompletePlayer", &addLevelComplete, "Player", Report::LevelComplete},
        ObjectiveCase{"LevelCompleteEnemy", &addLevelComplete, "Enemy", Report::Nothing},
        ObjectiveCase{"CheckpointCompletePlayer", &addCheckpointComplete, "Player",
                      Report::LevelComplete},
        ObjectiveCase{"CheckpointCompleteEnemy", &addCheckpointComplete, "Enemy", Report::Nothing},
        ObjectiveCase{"StuntsFinishingPlayer", &addStuntsFinishing, "Player",
                      Report::LevelComplete},
        ObjectiveCase{"StuntsFinishingEnemy", &addStuntsFinishing, "Enemy", Report::Nothing},
        ObjectiveCase{"CarDelievryPlayer", &addCarDelievry, "Player", Report::LevelComplete},
        ObjectiveCase{"CarDelievryEnemy", &addCarDelievry, "Enemy", Report::Nothing},
        ObjectiveCase{"MissionFailedPlayer", &addMissionFailed, "Player", Report::GameOver},
        ObjectiveCase{"MissionFailedEnemy", &addMissionFailed, "Enemy", Report::Nothing},
        ObjectiveCase{"GameOverPlayer", &addGameOverForBoth, "Player", Report::GameOver},
        ObjectiveCase{"GameOverEnemy", &addGameOverForBoth, "Enemy", Report::GameOver},
        ObjectiveCase{"GameOverUnlisted", &addGameOverForBoth, "Drone", Report::Nothing},
        ObjectiveCase{"GameOverEmptyListIsInert", &addGameOverWithoutTags, "Player",
                      Report::Nothing}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObjectivesTest, WithoutAGameManagerObjectivesOnlyLog) {
  int index = 0;
  // The list deduces a single element type, so every add function must keep the same signature.
  for (auto add : {&addLevelComplete, &addCheckpointComplete, &addStuntsFinishing, &addCarDelievry,
                   &addMissionFailed, &addGameOverForBoth}) {
    // Marks the log afresh for each objective, so that the message from the previous one cannot
    // satisfy this check.
    engine::Log::get().mark();
    engine::GameObject& zone = object("Zone");
    add(zone);
    rt.runFrame(kFrame);
    enter(zone, "Player");
    EXPECT_TRUE(engine::Log::get().contains("no game manager")) << "objective " << index++;
  }
}

TEST_F(ObjectivesTest, TagListedTwiceEndsTheGameTwice) {
  rt.createObject("Ads").addComponent<AdsManager>();
  addGameManager();
  engine::GameObject& zone = object("Zone");
  zone.addComponent<GameOver>().tags = {"Player", "Enemy", "Player"};
  run(0.1f);
  platform::AdvertSdk& sdk = platform::AdvertSdk::agent();
  // Taken after the start-up frames, so that requests made while the ads object starts are not
  // counted.
  const int before = sdk.interstitialRequests();

  enter(zone, "Player");
  // The player matches the first and third entries of the list, giving two game overs and two
  // interstitial requests. The enemy matches one entry, so the total then rises from 2 to 3.
  EXPECT_EQ(sdk.interstitialRequests() - before, 2);
  EXPECT_EQ(engine::Log::get().count("Game Over"), 2u);
  enter(zone, "Enemy");
  EXPECT_EQ(sdk.interstitialRequests() - before, 3);
}

// ---------------------------------------------------------------- checkpoint

struct CheckpointCase {
  const char* tag;
  bool subscribed;
  // Handler calls expected from one entry. It is 0 in the row without a subscriber, which checks
  // that the player can enter and be logged when nobody listens.
  int raised;
};
std::ostream& operator<<(std::ostream& os, const CheckpointCase& c) {
  return os << c.tag << (c.subscribed ? " subscribed" : "");
}

class CheckpointTest : public ObjectivesTest, public testing::WithParamInterface<CheckpointCase> {};

TEST_P(CheckpointTest, LogsEveryColliderAndRaisesOnlyForThePlayer) {
  const CheckpointCase& c = GetParam();
  engine::GameObject& zone = object("Checkpoint");
  auto& checkpoint = zone.addComponent<Checkpoint>();
  int raised = 0;
  if (c.subscribed) {
    // Finds the event by name through the type registry, so the test also depends on the event
    // being registered under exactly this name.
    const engine::EventInfo* event =
        engine::TypeRegistry::get().find("Checkpoint")->event("CheckpointActivated");
    ASSERT_NE(event, nullptr);
    // The handler holds a reference to the local counter, which works because the event is raised
    // inside enter, while the counter is still alive.
    ASSERT_TRUE(event->subscribe(&checkpoint, [&raised] { ++raised; }).ok());
  }
  rt.runFrame(kFrame);
  enter(zone, c.tag);
  EXPECT_EQ(engine::Log::get().count("Activate"), 1u);
  EXPECT_EQ(raised, c.raised);
}

INSTANTIATE_TEST_SUITE_P(Tags, CheckpointTest,
                         testing::Values(CheckpointCase{"Player", true, 1},
                                         CheckpointCase{"Enemy", true, 0},
                                         CheckpointCase{"Untagged", true, 0},
                                         CheckpointCase{"Player", false, 0}));

// ---------------------------------------------------------------- finish marker

TEST_F(ObjectivesTest, FinishMarkerStopsItsNearestAnimatorAndMeshInTheSameStep) {
  addGameManager();
  engine::GameObject& marker = object("Marker");
  auto& animator = marker.addComponent<engine::Animator>();
  auto& outerMesh = marker.addComponent<engine::MeshRenderer>();
  engine::GameObject& body = rt.createObject("Body", &marker);
  auto& mesh = body.addComponent<engine::MeshRenderer>();
  // The zone sits two levels down: Marker has the animator and a mesh, Body has a mesh, Zone has
  // neither. Going up from Zone, the nearest mesh is on Body and the nearest animator on Marker,
  // so the marker's own mesh must stay enabled.
  engine::GameObject& zone = rt.createObject("Zone", &body);
  zone.addComponent<LevelComplete>();
  rt.runFrame(kFrame);

  enter(zone, "Player");
  EXPECT_FALSE(animator.enabled());
  EXPECT_FALSE(mesh.enabled());
  EXPECT_TRUE(outerMesh.enabled()) << "only the nearest mesh renderer";
  // The visuals stop during the trigger call itself, while the completion panel still waits for
  // its delay.
  EXPECT_FALSE(complete->activeSelf());
  run(1.1f);
  EXPECT_TRUE(complete->activeSelf());
}

// ---------------------------------------------------------------- car delivery

TEST_F(ObjectivesTest, CarDeliveryStartsTheLevelInTheCar) {
  SiitingCar& controller = addController();
  auto& delivery = object("Delivery").addComponent<CarDelievry>();
  engine::GameObject& character = object("Characters");
  engine::GameObject& tpscam = object("tpscam");
  engine::GameObject& drv = object("drv", false);
  delivery.CharacterList = &character;
  delivery.tpscam = &tpscam;
  delivery.drv = &drv;
  // No collider enters here: the first frame alone must make the switch. Each object starts in the
  // opposite state to the one expected.
  rt.runFrame(kFrame);
  EXPECT_FALSE(character.activeSelf());
  EXPECT_FALSE(tpscam.activeSelf());
  EXPECT_TRUE(drv.activeSelf());
  // This camera belongs to the controller and is not among the delivery's fields, so it is reached
  // through the published instance.
  EXPECT_TRUE(controller.drvcam->activeSelf());
}

TEST_F(ObjectivesTest, CarDeliveryWithoutReferencesOnlyLogs) {
  object("Delivery").addComponent<CarDelievry>();
  rt.runFrame(kFrame);
  // Finding both messages shows that a missing reference does not stop the remaining start-up
  // steps.
  EXPECT_TRUE(engine::Log::get().contains("'CharacterList' is not set"));
  EXPECT_TRUE(engine::Log::get().contains("no transformation controller"));
}

// ---------------------------------------------------------------- destination

TEST_F(ObjectivesTest, DestinationCoversTheScreenThenClearsAndFreesTheCar) {
  addController();
  auto& destination = object("Destination").addComponent<Destination>();
  engine::GameObject& car = object("Car");
  auto& body = car.addComponent<engine::Rigidbody>();
  engine::GameObject& wait = object("pnWait");
  auto& image = wait.addComponent<engine::Image>();
  image.setAlpha(0);
  engine::GameObject& drv = object("drv");
  // A separate object from the controller's camera of the same name.
  engine::GameObject& drvcam = object("drvcam");
  destination.car = &car;
  destination.pnWait = &wait;
  destination.drv = &drv;
  destination.drvcam = &drvcam;
  rt.runFrame(kFrame);

  enter(destination.gameObject(), "Enemy");
  EXPECT_FALSE(body.isKinematic());
  EXPECT_EQ(image.alpha(), 0);

  enter(destination.gameObject(), "Player");
  EXPECT_TRUE(engine::Log::get().contains("Car Triggered"));
  EXPECT_TRUE(body.isKinematic());
  EXPECT_EQ(image.alpha(), 1) << "dark at once";
  // Checks either side of the half-second mark: at 0.45 seconds the screen is still dark and the
  // car held, at 0.55 the car is free and the fade has begun. With a 2-second fade starting at
  // 0.5, alpha is about 0.975 at 0.55 seconds, 0.475 at 1.55 and 0 by 2.65.
  run(0.45f);
  EXPECT_EQ(image.alpha(), 1);
  EXPECT_TRUE(body.isKinematic());
  EXPECT_TRUE(drv.activeSelf());
  run(0.1f);
  EXPECT_FALSE(drv.activeSelf());
  EXPECT_FALSE(drvcam.activeSelf());
  EXPECT_FALSE(body.isKinematic()) << "the car is free again";
  EXPECT_GT(image.alpha(), 0.9f);
  run(1.0f);
  EXPECT_NEAR(image.alpha(), 0.5f, 0.1f) << "halfway through the 2-second fade";
  run(1.1f);
  EXPECT_EQ(image.alpha(), 0);
  EXPECT_FALSE(destination.gameObject().isDestroying());
}

TEST_F(ObjectivesTest, DestinationFadeIgnoresTheTimeScale) {
  addController();
  auto& destination = object("Destination").addComponent<Destination>();
  engine::GameObject& wait = object("pnWait");
  auto& image = wait.addComponent<engine::Image>();
  destination.pnWait = &wait;
  rt.runFrame(kFrame);
  enter(destination.gameObject(), "Player");
  // Passes the dark hold at normal speed, so that only the fade runs while the time scale is zero.
  // The 2.1 seconds that follow are longer than the whole fade.
  run(0.6f);
  rt.setTimeScale(0);
  run(2.1f);
  EXPECT_EQ(image.alpha(), 0);
}

TEST_F(ObjectivesTest, DestinationWithoutReferencesOnlyLogs) {
  auto& destination = object("Destination").addComponent<Destination>();
  destination.pnWait = &object("pnWait without an image");
  rt.runFrame(kFrame);
  enter(destination.gameObject(), "Player");
  // Runs beyond the half-second switch, so that messages from that later step are logged too.
  run(1);
  for (const char* line : {"Car Triggered", "has no image", "has no rigid body",
                           "no transformation controller", "'drv' is not set"})
    EXPECT_TRUE(engine::Log::get().contains(line)) << line;
}

// ---------------------------------------------------------------- waypoint

TEST_F(ObjectivesTest, WaypointHidesItsOwnRendererOnly) {
  engine::GameObject& waypoint = object("Waypoint");
  auto& mesh = waypoint.addComponent<engine::MeshRenderer>();
  waypoint.addComponent<Waypoint>();
  engine::GameObject& child = rt.createObject("Arrow", &waypoint);
  auto& childMesh = child.addComponent<engine::MeshRenderer>();
  // Has no renderer to hide, and must still get through the frame.
  object("Bare waypoint").addComponent<Waypoint>();
  // Adding the component changes nothing yet; the renderer is hidden once the frame runs.
  EXPECT_TRUE(mesh.enabled());
  rt.runFrame(kFrame);
  EXPECT_FALSE(mesh.enabled());
  EXPECT_TRUE(childMesh.enabled());
}

}  // namespace
}  // namespace game
