// Street cars, helicopter boarding, minimap followers and the spider-run button in a scene built
// in code: two cars entered in turn, trigger contacts by tag, getting in and out with the time
// bonus and the fades, an entry without a car, and the registered names scripts use.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsDispatch.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/reflect/Value.h"
#include "tests/transform/TransformScene.h"
#include "transform/Controllers.h"
#include "transform/Helicpter.h"
#include "transform/SpiderRun.h"

namespace game {
namespace {

using engine::Vec3;

// Builds the shared scene with two parked street cars, then drives it through made-up trigger
// contacts, button clicks, direct calls and registered names. A contact chooses the controller's
// current car, getting in or out acts on that car, and the tests read the result from active
// objects, handles, log lines and the fade image. Fades and transformations need simulated time,
// so the checks on them follow a run of frames. The scene must have had its first frame before a
// test sets state of its own, because that frame hides the entry buttons and parks the cars.
class StreetCarTest : public testing_support::TransformScene {
 protected:
  /// The story-mode scene with two street cars, past its first frame.
  void buildWithCars() {
    build(static_cast<int>(PlayMode::Story));
    first = addStreetCar("FirstCar", {0, 0, 0});
    second = addStreetCar("SecondCar", {50, 0, 0});
    rt.runFrame(kFrame);
  }
  void contact(engine::GameObject& trigger, const char* tag, bool enter) {
    engine::PhysicsDispatch::deliverTrigger(trigger, engine::Collider::makeStandIn(rt, tag), enter);
  }
  // A failed ASSERT leaves only this helper, so the calling test carries on after a click that did
  // not register.
  void click(engine::GameObject* b) {
    ASSERT_TRUE(b->getComponent<engine::Button>()->click()) << b->name() << " did not click";
  }

  // Null until buildWithCars fills them; tests that call build directly must not use them.
  testing_support::StreetCar first{}, second{};
};

// The scene creates both buttons shown, so finding them hidden proves that the first frame hid
// them.
TEST_F(StreetCarTest, TriggersStartParkedWithBothButtonsHidden) {
  buildWithCars();
  for (const auto* s : {&first, &second}) {
    EXPECT_FALSE(s->controller()->enabled()) << s->car->name();
  }
  EXPECT_FALSE(getIn->activeSelf());
  EXPECT_FALSE(getOut->activeSelf());
}

TEST_F(StreetCarTest, SecondCarEnteredIsTheOneGotIntoAndOutOf) {
  buildWithCars();
  contact(*first.trigger, "Player", true);
  // No exit from the first trigger comes in between: the later contact simply replaces the current
  // car.
  contact(*second.trigger, "Player", true);
  EXPECT_TRUE(getIn->activeSelf());
  EXPECT_EQ(sc->currentCar.get(), second.car);
  EXPECT_TRUE(engine::Log::get().contains("CollisionName"));
  // Covers the transformation and on-foot buttons but not get-in and get-out, which do change on
  // entry.
  const std::string buttonsBefore = shownButtons();

  click(getIn);
  EXPECT_TRUE(second.controller()->enabled());
  EXPECT_FALSE(first.controller()->enabled());
  EXPECT_FALSE(second.body()->isKinematic());
  EXPECT_TRUE(first.body()->isKinematic());
  EXPECT_EQ(minimap->target.get(), second.car);
  EXPECT_EQ(carCamera->target.get(), second.car);
  EXPECT_FALSE(getIn->activeSelf());
  EXPECT_TRUE(getOut->activeSelf());
  EXPECT_FALSE(aim->activeSelf());
  // activeAmong joins the active names in argument order, so this one string also proves that the
  // shooters, walk canvas and third-person camera are off.
  EXPECT_EQ(activeAmong({shooters, sc->walkcanvas.get(), sc->tpscam.get(), sc->drvcam.get(),
                         sc->drvcanvas.get()}),
            "DrvCam DrvCanvas");
  EXPECT_EQ(flags(), "") << "a street car is no form";
  EXPECT_EQ(shownButtons(), buttonsBefore);
  EXPECT_FLOAT_EQ(streetWaitImage->alpha(), 1.0f) << "covered at once";
  run(0.45f);
  EXPECT_FLOAT_EQ(streetWaitImage->alpha(), 1.0f) << "still covered before 0.5 s";
  // 0.45 + 2.2 = 2.65 s in total, just past the 0.5 s hold plus the 2 s fade.
  run(2.2f);
  EXPECT_FLOAT_EQ(streetWaitImage->alpha(), 0.0f) << "cleared over the next 2 s";

  // The exit point is a child at local (2, 0, 0) of an unrotated car, so moving the car here puts
  // it at (72, 0, 10). The robot must land there and not at the spot where the car was entered.
  second.car->transform().setPosition({70, 0, 10});
  click(getOut);
  EXPECT_FALSE(second.controller()->enabled());
  EXPECT_TRUE(second.body()->isKinematic());
  EXPECT_EQ(minimap->target.get(), robot);
  EXPECT_EQ(activeAmong({shooters, sc->walkcanvas.get(), sc->tpscam.get(), sc->drvcam.get(),
                         sc->drvcanvas.get()}),
            "Shooters WalkCanvas TpsCam");
  EXPECT_LT(engine::distance(robot->transform().position(), {72, 0, 10}), 1e-4f)
      << "the robot stands at the car's exit point";
  EXPECT_FLOAT_EQ(streetWaitImage->alpha(), 1.0f);
  run(2.7f);
  EXPECT_FLOAT_EQ(streetWaitImage->alpha(), 0.0f);
}

// Only getting in pays: the limit reads 1100 after the first round trip and 1300 after the second,
// so CarOut adds nothing.
TEST_F(StreetCarTest, EveryEntryAddsToTheLevelTwoLimitWhateverTheLevel) {
  buildWithCars();  // level 1: the level-2 limit grows all the same
  contact(*first.trigger, "Player", true);
  for (int entry = 1; entry <= 2; ++entry) {
    sc->CarSitting();
    sc->CarOut();
    EXPECT_FLOAT_EQ(gm->m_leftTime[1], 900.0f + 200.0f * static_cast<float>(entry));
  }
  // Leaves index 0 only, so the entry has to check the size before adding its bonus to index 1.
  gm->m_leftTime.resize(1);
  sc->CarSitting();
  EXPECT_TRUE(engine::Log::get().contains("'m_leftTime' has no level-2 entry"));
  EXPECT_TRUE(first.controller()->enabled()) << "the rest of the entry still runs";
}

/// A collider touching an entry trigger.
struct ContactCase {
  const char* name;
  const char* tag;
  bool enter;
  /// Shown get-in button and driven car before the contact, and after it.
  bool buttonBefore, drivenBefore, buttonAfter, drivenAfter;
  // When false, the current car is expected to be null, since no earlier contact has set one.
  bool becomesCurrent;
};

// The rows for leaving start with the button shown, so a wrongly ignored or wrongly handled exit
// shows up as a difference. The traffic row keeps both states true to prove that another tag
// leaves a driven car running.
const ContactCase kContacts[] = {
    {"playerEnters", "Player", true, false, false, true, false, true},
    {"enemyEnters", "Enemy", true, false, false, false, false, false},
    {"playerLeavesDriving", "Player", false, true, true, false, false, false},
    {"playerLeavesOnFoot", "Player", false, true, false, false, false, false},
    {"trafficLeaves", "TrafficCar", false, true, true, true, true, false},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// ContactCase; failures then print the case name instead of raw bytes.
void PrintTo(const ContactCase& c, std::ostream* os) {
  *os << c.name;
}

class EntryContact : public StreetCarTest, public testing::WithParamInterface<ContactCase> {};

TEST_P(EntryContact, OnlyThePlayerTagCounts) {
  const ContactCase& c = GetParam();
  buildWithCars();
  // Set after buildWithCars, whose first frame would otherwise overwrite both states.
  getIn->setActive(c.buttonBefore);
  first.controller()->setEnabled(c.drivenBefore);
  contact(*first.trigger, c.tag, c.enter);
  EXPECT_EQ(getIn->activeSelf(), c.buttonAfter);
  EXPECT_EQ(first.controller()->enabled(), c.drivenAfter);
  EXPECT_EQ(sc->currentCar.get(), c.becomesCurrent ? first.car : nullptr);
}

INSTANTIATE_TEST_SUITE_P(Tags, EntryContact, testing::ValuesIn(kContacts),
                         [](const testing::TestParamInfo<ContactCase>& i) {
                           // The names become part of the test names, so each must be unique and
                           // use only letters and digits.
                           return std::string(i.param.name);
                         });

TEST_F(StreetCarTest, GettingInOrOutWithoutACarLogsAndChangesNothing) {
  buildWithCars();
  contact(*first.trigger, "Player", true);
  rt.destroy(first.car);
  rt.runFrame(kFrame);
  ASSERT_FALSE(sc->currentCar) << "the handle reads empty once the car is gone";
  // Taken after the car is gone, so the comparison isolates what the two calls do.
  const std::string before = activeAmong({shooters, sc->walkcanvas.get(), sc->tpscam.get(),
                                          sc->drvcam.get(), sc->drvcanvas.get(), getIn, getOut});
  sc->CarSitting();
  sc->CarOut();
  EXPECT_EQ(engine::Log::get().count("CarSitting without a street car"), 1u);
  EXPECT_EQ(engine::Log::get().count("CarOut without a street car"), 1u);
  EXPECT_EQ(activeAmong({shooters, sc->walkcanvas.get(), sc->tpscam.get(), sc->drvcam.get(),
                         sc->drvcanvas.get(), getIn, getOut}),
            before);
  EXPECT_FLOAT_EQ(gm->m_leftTime[1], 900.0f);
  EXPECT_FALSE(minimap->target);
  // No fade was started either.
  EXPECT_EQ(rt.runningSequences(), 0u);
}

TEST_F(StreetCarTest, HelicopterBoardingTakesOnlyThePlayer) {
  build(static_cast<int>(PlayMode::Story));
  rt.runFrame(kFrame);
  // The enemy goes first because the scene is not reset between passes: boarding hides the camera,
  // characters and canvas that the enemy pass expects to see.
  for (const char* tag : {"Enemy", "Player"}) {
    SCOPED_TRACE(tag);
    engine::GameObject& pad = rt.createObject("HeliPad");
    auto& boarding = pad.addComponent<Helicpter>();
    engine::GameObject* flight = &rt.createObject("FlightControls");
    flight->setActive(false);
    engine::GameObject* heli = &rt.createObject("StreetHelicopter");
    engine::GameObject* aiming = &rt.createObject("HeliAim");
    boarding.tpad2 = flight;
    boarding.AimCanvas = aiming;
    boarding.walkcanvas = sc->walkcanvas;
    boarding.Helicop = heli;
    contact(pad, tag, true);
    const bool boards = std::string(tag) == "Player";
    EXPECT_EQ(activeAmong({flight, aiming, sc->tpscam.get(), characters, sc->walkcanvas.get()}),
              boards ? "FlightControls" : "HeliAim TpsCam Characters WalkCanvas");
    EXPECT_EQ(minimap->target.get(), boards ? heli : nullptr);
  }
}

TEST_F(StreetCarTest, MapAndSpiderMapPointTheMinimapAtTheirVehicle) {
  build(static_cast<int>(PlayMode::Stunts));
  rt.runFrame(kFrame);
  const struct {
    const char* type;
    // A pointer to member lets one loop body reach a different vehicle handle in each case.
    engine::Handle<engine::GameObject> SiitingCar::*vehicle;
    const char* transformation;
  } cases[] = {{"Map", &SiitingCar::drvcar, "RobotCar"},
               {"SpiderMap", &SiitingCar::spider, "RobotSpider"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    // Created through the registry by name, as a script would, so the test needs neither
    // component's header.
    const engine::TypeInfo* info = engine::TypeRegistry::get().find(c.type);
    ASSERT_TRUE(info && info->create);
    (sc->*c.vehicle)->addComponent(info->create());
    // The component sits on an inactive vehicle and must not take the minimap until the
    // transformation activates it.
    EXPECT_NE(minimap->target.get(), (sc->*c.vehicle).get()) << "inactive vehicle";
    rt.sendMessage(*controllerObject, c.transformation);
    run(2.6f);
    EXPECT_EQ(minimap->target.get(), (sc->*c.vehicle).get());
    // Back to robot form, with time to finish, so the next case starts from the same state.
    sc->Robots();
    run(1.6f);
  }
}

TEST_F(StreetCarTest, SpiderRunLogsEveryFrameWhileHeld) {
  build(static_cast<int>(PlayMode::Stunts));
  // This local hides the fixture's run(seconds), which is why the test steps single frames.
  auto& run = sc->spiderRun->addComponent<SpiderRun>();
  sc->spiderRun->setActive(true);
  rt.runFrame(kFrame);
  auto& log = engine::Log::get();
  // Counts start from the mark, so three held frames give exactly three lines, and the second mark
  // below brings the count back to zero.
  log.mark();
  run.pointerDown();
  for (int i = 0; i < 3; ++i) rt.runFrame(kFrame);
  EXPECT_TRUE(run.isRunning);
  EXPECT_EQ(log.count("running"), 3u);
  run.pointerUp();
  log.mark();
  for (int i = 0; i < 3; ++i) rt.runFrame(kFrame);
  EXPECT_FALSE(run.isRunning);
  EXPECT_EQ(log.count("running"), 0u);
}

TEST_F(StreetCarTest, ScriptsReachThePublishedInstancesAndClockOperations) {
  buildWithCars();
  // No frame runs after this, so the instance has to be published as soon as the component is
  // added.
  auto& holder = rt.createObject("Controls").addComponent<Controllers>();
  engine::TypeRegistry& registry = engine::TypeRegistry::get();
  const struct {
    const char* type;
    const void* instance;
  } published[] = {{"SiitingCar", static_cast<engine::Component*>(sc)},
                   {"DriveVehicle", static_cast<engine::Component*>(second.entry)},
                   {"Controllers", static_cast<engine::Component*>(&holder)}};
  for (const auto& p : published) {
    const engine::TypeInfo* info = registry.find(p.type);
    ASSERT_TRUE(info && info->instance) << p.type;
    EXPECT_EQ(info->instance(), p.instance) << p.type << ": the last one to start is published";
  }
  sc->m_leftTime = 125;
  // Minutes round down, so -61 / 60 gives -2, while seconds keep the sign of the remainder, giving
  // -1. The positive clock splits 125 into 2 and 5.
  sc->m_leftTimetwo = -61;
  const struct {
    const char* operation;
    int result;
  } clocks[] = {
      {"GetLeftMinutes", 2}, {"GetLeftSeconds", 5}, {"MinutesTwo", -2}, {"GetLeftSecondstwo", -1}};
  const engine::TypeInfo* info = registry.find("SiitingCar");
  for (const auto& c : clocks) {
    const engine::OperationInfo* op = info->operation(c.operation);
    ASSERT_NE(op, nullptr) << c.operation;
    engine::Value result;
    // The target is passed as a Component pointer, the argument list is empty and the answer comes
    // back through result.
    ASSERT_TRUE(op->call(static_cast<engine::Component*>(sc), {}, result).ok());
    EXPECT_EQ(result.asInt(), c.result) << c.operation;
  }
  // Scripts look these fields up by spelling, so renaming one in the registration breaks them
  // without a compile error.
  for (const char* field : {"currentCar", "m_leftTimetwo", "RobotsObjects", "isinSpiderstate"})
    EXPECT_NE(info->field(field), nullptr) << field;
}

}  // namespace
}  // namespace game
