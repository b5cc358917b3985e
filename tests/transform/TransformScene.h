#pragma once
// A gameplay scene built in code for the transformation and vehicle tests: the game manager with
// its fade image and texts, the transformation controller with every object it names (buttons
// carry `engine::Button` wired to its operations, as the scene wires them), the minimap, the car
// camera on `drvcam`, and street cars with entry triggers on request. The robot form's initial
// state is the scene's: transformation and on-foot buttons shown, robot and spider-run buttons
// hidden, robot, third-person camera and on-foot canvas active, vehicles and effects inactive.

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/Preferences.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/GunSelection.h"
#include "platform/camera/CarCamera.h"
#include "platform/car/CarController.h"
#include "platform/minimap/Minimap.h"
#include "play/GameManager.h"
#include "tests/support/GameTest.h"
#include "transform/DriveVehicle.h"
#include "transform/SiitingCar.h"

namespace game::testing_support {

/// The condition line as the scene leaves it before any outcome.
constexpr const char* kReason = "reason from the scene";

/// A street car with its entry trigger.
struct StreetCar {
  engine::GameObject* car;
  engine::GameObject* exit;
  engine::GameObject* trigger;
  DriveVehicle* entry;
  platform::CarController* controller() const {
    return car->getComponent<platform::CarController>();
  }
  engine::Rigidbody* body() const { return car->getComponent<engine::Rigidbody>(); }
};

class TransformScene : public GameTest {
 protected:
  engine::GameObject* object(const char* name, bool active = true,
                             engine::GameObject* parent = nullptr) {
    engine::GameObject& o = rt.createObject(name, parent);
    o.setActive(active);
    return &o;
  }
  /// A UI button whose click calls `operation` on the controller (none for "").
  engine::GameObject* button(const char* name, bool active, const char* operation) {
    engine::GameObject* o = object(name, active);
    auto& b = o->addComponent<engine::Button>();
    if (*operation) b.onClickCalls.push_back({controllerObject, operation});
    return o;
  }
  engine::Text* text(const char* name, const char* initial) {
    return &rt.createObject(name).addComponent<engine::Text>(initial);
  }

  /// Chooses the play mode as the menu does: a mode panel takes the choice and goes.
  void choosePlayMode(int mode) {
    engine::GameObject& panel = rt.createObject("ModePanel");
    panel.addComponent<GunSelection>().SelectMode(mode);
    rt.destroy(&panel);
  }

  /// The scene for `mode` and `level`; no frame has run. `withManager` false leaves the game
  /// manager out.
  void build(int mode, int level = 1, bool withManager = true) {
    Preferences::Instance().setLevel(level);
    choosePlayMode(mode);
    if (withManager) {
      gm = &rt.createObject("GameManager").addComponent<GameManager>();
      gmWait = object("GmWait");
      gmWaitImage = &gmWait->addComponent<engine::Image>();
      gm->pnWait = gmWait;
      gm->gameMsgs = briefing = text("Briefing", "");
      gm->conditiontext = condition = text("Condition", kReason);
      gm->dailGamePlay = object("Hud");
      gm->dialLevelComplete = levelComplete = object("LevelComplete", false);
      gm->dailGameOver = gameOver = object("GameOver", false);
      gm->Msg = {"level one briefing", "level two briefing"};
      gm->m_leftTime = {900, 900};
    }
    controllerObject = object("Transform");
    sc = &controllerObject->addComponent<SiitingCar>();

    sc->RobotPlayer = robot = object("Robot");
    robot->transform().setPosition({10, 0, 5});
    sc->characters = characters = object("Characters");
    sc->characterpoint = characterPoint = object("CharacterPoint");
    characterPoint->transform().setPosition({-40, 2, 60});
    sc->shooters = shooters = object("Shooters");
    sc->tpscam = object("TpsCam");
    sc->drvcam = object("DrvCam", false);
    carCamera = &sc->drvcam->addComponent<platform::CarCamera>();
    sc->helicam = object("HeliCam", false);
    sc->walkcanvas = object("WalkCanvas");
    sc->drvcanvas = object("DrvCanvas");
    sc->touchpad = object("Touchpad", false);
    sc->ecounter = object("EnemyCounter");
    sc->droneAI = object("Drone");
    sc->drvcar = sc->car = object("Car", false);
    sc->drvbus = sc->bus = object("Bus", false);
    sc->helicopter = object("Helicopter", false);
    sc->spider = object("Spider", false);
    engine::GameObject* body = object("Body", true, sc->spider.get());
    body->transform().setLocalPosition({0, 1, 0});
    object("Seat", true, body)->transform().setLocalPosition({0, 0.5f, 0});
    object("Leg", true, sc->spider.get());
    object("EffectPoint", true, sc->spider.get())->transform().setLocalPosition({2, 0, 0});
    sc->RobotCarTransform = object("RobotCarTransform", false);
    sc->RobotBusTransform = object("RobotBusTransform", false);
    sc->RobotHeliTransform = object("RobotHeliTransform", false);
    sc->RobotSpiderTransform = object("RobotSpiderTransform", false);
    sc->ReverseRobotCarTransform = object("ReverseRobotCarTransform", false);
    sc->ReverseRobotBusTransform = object("ReverseRobotBusTransform", false);
    sc->ReverseHeliTransform = object("ReverseHeliTransform", false);
    sc->ReverseRobotSpiderTransform = object("ReverseRobotSpiderTransform", false);
    sc->CarTrans = button("CarTrans", true, "RobotCar");
    sc->bustrans = button("bustrans", true, "RobotBus");
    sc->helitrans = button("helitrans", true, "RobotHeli");
    sc->SpiderTrans = button("SpiderTrans", true, "RobotSpider");
    sc->robotbutton = button("robotbutton", false, "Robots");
    sc->sprint = button("sprint", true, "");
    sc->ice = button("ice", true, "");
    sc->crouch = button("crouch", true, "");
    sc->spiderRun = button("spiderRun", false, "");
    sc->RobotsObjects = {sc->drvcar, sc->drvbus, sc->helicopter, sc->spider};
    sc->Modes = {object("StoryContent"), object("DeathMatchContent"), object("HeliAttackContent")};
    sc->m_text = clock = text("Clock", "ready");
    sc->pnWait = streetWait = object("StreetWait");
    streetWaitImage = &streetWait->addComponent<engine::Image>();
    streetWaitImage->setAlpha(0);
    minimap = &rt.createObject("MinimapCamera").addComponent<platform::Minimap>();
  }

  /// Adds a street car at `at` with its entry trigger; all triggers share the get-in and
  /// get-out buttons and the aiming canvas.
  StreetCar addStreetCar(const char* name, engine::Vec3 at) {
    if (!getIn) {
      getIn = button("GetIn", true, "CarSitting");
      getOut = button("GetOut", true, "CarOut");
      aim = object("AimCanvas");
    }
    StreetCar s;
    s.car = object(name);
    s.car->transform().setPosition(at);
    s.car->addComponent<engine::Rigidbody>().setKinematic(true);
    s.car->addComponent<platform::CarController>();
    s.exit = object("Exit", true, s.car);
    s.exit->transform().setLocalPosition({2, 0, 0});
    s.trigger = object((std::string(name) + "Trigger").c_str());
    s.entry = &s.trigger->addComponent<DriveVehicle>();
    s.entry->car = s.car;
    s.entry->button = getIn;
    s.entry->Caroutbutton = getOut;
    s.entry->AimCanvas = aim;
    return s;
  }

  /// Names of the shown buttons, in a fixed order.
  std::string shownButtons() const {
    return activeAmong({sc->CarTrans.get(), sc->bustrans.get(), sc->helitrans.get(),
                        sc->SpiderTrans.get(), sc->robotbutton.get(), sc->sprint.get(),
                        sc->ice.get(), sc->crouch.get(), sc->spiderRun.get()});
  }
  /// Names of the active player objects, cameras, canvases and effects, in a fixed order.
  std::string activeObjects() const {
    return activeAmong({sc->RobotPlayer.get(),
                        sc->drvcar.get(),
                        sc->drvbus.get(),
                        sc->helicopter.get(),
                        sc->spider.get(),
                        sc->tpscam.get(),
                        sc->drvcam.get(),
                        sc->helicam.get(),
                        sc->walkcanvas.get(),
                        sc->drvcanvas.get(),
                        sc->touchpad.get(),
                        sc->RobotCarTransform.get(),
                        sc->RobotBusTransform.get(),
                        sc->RobotHeliTransform.get(),
                        sc->RobotSpiderTransform.get(),
                        sc->ReverseRobotCarTransform.get(),
                        sc->ReverseRobotBusTransform.get(),
                        sc->ReverseHeliTransform.get(),
                        sc->ReverseRobotSpiderTransform.get(),
                        sc->droneAI.get()});
  }
  /// The form flags set, as "car bus heli spider" in that order.
  std::string flags() const {
    std::string out;
    auto add = [&out](bool on, const char* name) {
      if (!on) return;
      if (!out.empty()) out += ' ';
      out += name;
    };
    add(sc->isincar, "car");
    add(sc->isinbusstate, "bus");
    add(sc->isinheli, "heli");
    add(sc->isinSpiderstate, "spider");
    return out;
  }
  static std::string activeAmong(std::initializer_list<engine::GameObject*> objects) {
    std::string out;
    for (engine::GameObject* o : objects) {
      if (!o || !o->activeInHierarchy()) continue;
      if (!out.empty()) out += ' ';
      out += o->name();
    }
    return out;
  }

  GameManager* gm = nullptr;
  engine::GameObject* gmWait = nullptr;
  engine::Image* gmWaitImage = nullptr;
  engine::Text* briefing = nullptr;
  engine::Text* condition = nullptr;
  engine::GameObject* levelComplete = nullptr;
  engine::GameObject* gameOver = nullptr;
  engine::GameObject* controllerObject = nullptr;
  SiitingCar* sc = nullptr;
  engine::GameObject* robot = nullptr;
  engine::GameObject* characters = nullptr;
  engine::GameObject* characterPoint = nullptr;
  engine::GameObject* shooters = nullptr;
  engine::Text* clock = nullptr;
  engine::GameObject* streetWait = nullptr;
  engine::Image* streetWaitImage = nullptr;
  platform::CarCamera* carCamera = nullptr;
  platform::Minimap* minimap = nullptr;
  engine::GameObject* getIn = nullptr;
  engine::GameObject* getOut = nullptr;
  engine::GameObject* aim = nullptr;
};

}  // namespace game::testing_support
