#include "transform/SiitingCar.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>

#include "core/Preferences.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/physics/Rigidbody.h"
#include "frontend/GunSelection.h"
#include "platform/car/CarController.h"
#include "play/GameManager.h"
#include "transform/DriveVehicle.h"

namespace game {

namespace {

constexpr float kCarWait = 1.5f;
constexpr float kBusWait = 3.2f;
constexpr float kHeliWait = 1.5f;
constexpr float kSpiderWait = 2.5f;
constexpr float kReverseWait = 1.5f;
constexpr float kFadeOutSeconds = 2.0f;
constexpr float kStreetCarFadeDelay = 0.5f;
/// Seconds added to the level-2 time limit on every entry into a street car.
constexpr float kStreetCarBonus = 200.0f;
/// Index of the level-2 entry in the game manager's per-level time limits.
constexpr std::size_t kLevelTwoLimit = 1;
constexpr int kStreetCarLevel = 2;

constexpr const char* kDeathMatchBriefing =
    "EVIL ROBOTS LANDED IN CITY USE YOUR CAR, BUS AND HELICOPTER TRANSFORMATION TO KILL THEM";
constexpr const char* kHeliAttackBriefing =
    "EVIT ROBOTS SURROUNDED IN WHOLE CITY USE YOUR ATTACH HELICOPTER AND KILL THEM ";

int minutesOf(float left) {
  return static_cast<int>(std::floor(left / 60.0f));
}

/// The remainder keeps the sign of `left` (fmod), as the clock's seconds do.
int secondsOf(float left) {
  return static_cast<int>(std::floor(std::fmod(left, 60.0f)));
}

std::string clockText(int minutes, int seconds) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%d:%02d", minutes, seconds);
  return buffer;
}

}  // namespace

SiitingCar::SiitingCar(const SiitingCar& other) = default;

// ---------------------------------------------------------------- start-up and clocks

void SiitingCar::onFirstFrame() {
  instance = this;
  deactivate(drvcanvas, "drvcanvas");
  switch (static_cast<PlayMode>(GunSelection::getGunIndex())) {
    case PlayMode::Story:
      showModes(true, false, false);
      if (Preferences::Instance().getLevel() == kStreetCarLevel) {
        deactivate(drvcam, "drvcam");
        deactivate(drvcanvas, "drvcanvas");
        deactivate(ecounter, "ecounter");
      }
      break;
    case PlayMode::DeathMatch:
      showModes(false, true, false);
      steps_.moveTo(characters, "characters", characterpoint, "characterpoint");
      setGameManagerText(true, kDeathMatchBriefing);
      deactivate(ecounter, "ecounter");
      deactivate(drvcam, "drvcam");
      break;
    case PlayMode::HelicopterAttack:
      deactivate(helitrans, "helitrans");
      showModes(false, false, true);
      setGameManagerText(true, kHeliAttackBriefing);
      steps_.moveTo(characters, "characters", characterpoint, "characterpoint");
      deactivate(ecounter, "ecounter");
      deactivate(RobotPlayer, "RobotPlayer");
      activate(touchpad, "touchpad");
      deactivate(tpscam, "tpscam");
      deactivate(walkcanvas, "walkcanvas");
      deactivate(CarTrans, "CarTrans");
      deactivate(bustrans, "bustrans");
      deactivate(SpiderTrans, "SpiderTrans");
      deactivate(robotbutton, "robotbutton");
      deactivate(spiderRun, "spiderRun");
      break;
    default:
      break;
  }
}

void SiitingCar::onFrame() {
  const int mode = GunSelection::getGunIndex();
  if (mode == static_cast<int>(PlayMode::DeathMatch))
    tickClock(m_leftTime, outcomes_.deathMatchDone, true);
  else if (mode == static_cast<int>(PlayMode::HelicopterAttack))
    tickClock(m_leftTimetwo, outcomes_.heliAttackDone, false);
}

void SiitingCar::tickClock(float& left, bool& fired, bool deathMatch) {
  if (!(left > 0)) return;
  left -= runtime().delta();
  Minutes = minutesOf(left);
  Seconds = secondsOf(left);
  if (left > 0) {
    if (engine::Text* label = m_text.get())
      label->setText(clockText(Minutes, Seconds));
    else
      steps_.logOnce("m_text", "'m_text' is not set; the clock is not shown");
  }
  if (Minutes != 0 || Seconds != 0 || fired) return;
  fired = true;
  if (GameManager* gm = gameManager()) {
    if (deathMatch)
      gm->LevelComplete();
    else
      gm->GameOver();
  }
  setGameManagerText(false, deathMatch ? kDeathMatchDone : kTimeIsOut);
}

int SiitingCar::GetLeftMinutes() const {
  return minutesOf(m_leftTime);
}
int SiitingCar::GetLeftSeconds() const {
  return secondsOf(m_leftTime);
}
int SiitingCar::MinutesTwo() const {
  return minutesOf(m_leftTimetwo);
}
int SiitingCar::GetLeftSecondstwo() const {
  return secondsOf(m_leftTimetwo);
}

// ---------------------------------------------------------------- transformations

void SiitingCar::RobotCar() {
  leaveStreetCar();
  isincar = true;
  isinbusstate = isinheli = isinSpiderstate = false;
  deactivate(SpiderTrans, "SpiderTrans");
  deactivate(CarTrans, "CarTrans");
  deactivate(helitrans, "helitrans");
  steps_.moveTo(RobotCarTransform, "RobotCarTransform", RobotPlayer, "RobotPlayer");
  steps_.moveTo(drvcar, "drvcar", RobotPlayer, "RobotPlayer");
  steps_.moveTo(ReverseRobotCarTransform, "ReverseRobotCarTransform", drvcar, "drvcar");
  steps_.moveTo(RobotPlayer, "RobotPlayer", ReverseRobotCarTransform, "ReverseRobotCarTransform");
  deactivate(RobotPlayer, "RobotPlayer");
  activate(RobotCarTransform, "RobotCarTransform");
  start(CarTransformation());
}

engine::Sequence SiitingCar::CarTransformation() {
  deactivate(walkcanvas, "walkcanvas");
  co_await engine::wait(kCarWait);
  activate(drvcar, "drvcar");
  activate(drvcam, "drvcam");
  activate(robotbutton, "robotbutton");
  deactivate(tpscam, "tpscam");
  deactivate(RobotCarTransform, "RobotCarTransform");
  activate(drvcanvas, "drvcanvas");
  deactivate(drvbus, "drvbus");
  deactivate(helicopter, "helicopter");
  deactivate(CarTrans, "CarTrans");
  deactivate(bustrans, "bustrans");
  deactivate(helitrans, "helitrans");
  deactivate(SpiderTrans, "SpiderTrans");
}

void SiitingCar::RobotBus() {
  leaveStreetCar();
  isinbusstate = true;
  isincar = isinheli = isinSpiderstate = false;
  steps_.moveTo(RobotBusTransform, "RobotBusTransform", RobotPlayer, "RobotPlayer");
  steps_.moveTo(bus, "bus", RobotBusTransform, "RobotBusTransform");
  steps_.moveTo(ReverseRobotBusTransform, "ReverseRobotBusTransform", bus, "bus");
  steps_.moveTo(RobotPlayer, "RobotPlayer", ReverseRobotBusTransform, "ReverseRobotBusTransform");
  deactivate(RobotPlayer, "RobotPlayer");
  activate(RobotBusTransform, "RobotBusTransform");
  fadeGameManagerImage(1, 0);
  activate(robotbutton, "robotbutton");
  start(BusTransformation());
}

engine::Sequence SiitingCar::BusTransformation() {
  co_await engine::wait(kBusWait);
  fadeGameManagerImage(0, kFadeOutSeconds);
  deactivate(bus, "bus");
  deactivate(helicopter, "helicopter");
  activate(drvbus, "drvbus");
  deactivate(RobotBusTransform, "RobotBusTransform");
  deactivate(tpscam, "tpscam");
  activate(drvcam, "drvcam");
  deactivate(walkcanvas, "walkcanvas");
  activate(drvcanvas, "drvcanvas");
  deactivate(CarTrans, "CarTrans");
  deactivate(bustrans, "bustrans");
  deactivate(helitrans, "helitrans");
  deactivate(SpiderTrans, "SpiderTrans");
}

void SiitingCar::RobotHeli() {
  leaveStreetCar();
  isinheli = true;
  isincar = isinbusstate = isinSpiderstate = false;
  deactivate(SpiderTrans, "SpiderTrans");
  deactivate(CarTrans, "CarTrans");
  deactivate(helitrans, "helitrans");
  deactivate(walkcanvas, "walkcanvas");
  deactivate(drvcanvas, "drvcanvas");
  deactivate(tpscam, "tpscam");
  steps_.moveTo(RobotHeliTransform, "RobotHeliTransform", RobotPlayer, "RobotPlayer");
  steps_.moveTo(helicopter, "helicopter", RobotHeliTransform, "RobotHeliTransform");
  steps_.moveTo(ReverseHeliTransform, "ReverseHeliTransform", helicopter, "helicopter");
  steps_.moveTo(RobotPlayer, "RobotPlayer", ReverseHeliTransform, "ReverseHeliTransform");
  deactivate(RobotPlayer, "RobotPlayer");
  activate(RobotHeliTransform, "RobotHeliTransform");
  start(HeliTransformation());
}

engine::Sequence SiitingCar::HeliTransformation() {
  co_await engine::wait(kHeliWait);
  deactivate(drvbus, "drvbus");
  deactivate(drvcar, "drvcar");
  activate(helicopter, "helicopter");
  activate(helicam, "helicam");
  deactivate(RobotHeliTransform, "RobotHeliTransform");
  deactivate(tpscam, "tpscam");
  deactivate(drvcam, "drvcam");
  activate(touchpad, "touchpad");
  deactivate(CarTrans, "CarTrans");
  deactivate(bustrans, "bustrans");
  deactivate(helitrans, "helitrans");
  deactivate(SpiderTrans, "SpiderTrans");
  activate(robotbutton, "robotbutton");
}

void SiitingCar::RobotSpider() {
  leaveStreetCar();
  isinSpiderstate = true;
  isincar = isinbusstate = isinheli = false;
  deactivate(tpscam, "tpscam");
  deactivate(ice, "ice");
  deactivate(crouch, "crouch");
  deactivate(SpiderTrans, "SpiderTrans");
  deactivate(CarTrans, "CarTrans");
  deactivate(helitrans, "helitrans");
  steps_.moveTo(RobotSpiderTransform, "RobotSpiderTransform", RobotPlayer, "RobotPlayer");
  steps_.moveTo(spider, "spider", RobotSpiderTransform, "RobotSpiderTransform");
  steps_.moveTo(ReverseRobotSpiderTransform, "ReverseRobotSpiderTransform", spider, "spider");
  steps_.moveTo(RobotPlayer, "RobotPlayer", ReverseRobotSpiderTransform,
                "ReverseRobotSpiderTransform");
  deactivate(RobotPlayer, "RobotPlayer");
  activate(RobotSpiderTransform, "RobotSpiderTransform");
  activate(robotbutton, "robotbutton");
  start(SpiderTransformation());
}

engine::Sequence SiitingCar::SpiderTransformation() {
  co_await engine::wait(kSpiderWait);
  deactivate(drvbus, "drvbus");
  deactivate(drvcar, "drvcar");
  activate(spider, "spider");
  deactivate(sprint, "sprint");
  deactivate(ice, "ice");
  deactivate(crouch, "crouch");
  activate(spiderRun, "spiderRun");
  activate(tpscam, "tpscam");
  deactivate(RobotSpiderTransform, "RobotSpiderTransform");
  deactivate(drvcam, "drvcam");
  deactivate(drvcanvas, "drvcanvas");
  deactivate(CarTrans, "CarTrans");
  deactivate(bustrans, "bustrans");
  deactivate(helitrans, "helitrans");
  deactivate(SpiderTrans, "SpiderTrans");
  deactivate(droneAI, "droneAI");
}

// ---------------------------------------------------------------- back to robot form

void SiitingCar::Robots() {
  leaveStreetCar();
  deactivate(tpscam, "tpscam");
  // Indexed, not a range: the return steps may reach content that edits the list.
  for (std::size_t i = 0; i < RobotsObjects.size(); ++i) {
    engine::GameObject* element = RobotsObjects[i].get();
    if (!element) {
      steps_.logOnce("RobotsObjects[" + std::to_string(i) + "]",
                     "'RobotsObjects' element " + std::to_string(i) + " is not set; it is skipped");
      continue;
    }
    if (element->activeInHierarchy()) returnAt(*element);
  }
}

void SiitingCar::returnAt(engine::GameObject& element) {
  const engine::Handle<engine::GameObject> at(&element);
  activate(tpscam, "tpscam");
  deactivate(drvcam, "drvcam");
  activate(walkcanvas, "walkcanvas");
  activate(CarTrans, "CarTrans");
  activate(bustrans, "bustrans");
  activate(helitrans, "helitrans");
  activate(SpiderTrans, "SpiderTrans");
  if (isinheli) {
    deactivate(walkcanvas, "walkcanvas");
    deactivate(drvcanvas, "drvcanvas");
    deactivate(CarTrans, "CarTrans");
    deactivate(helitrans, "helitrans");
    deactivate(SpiderTrans, "SpiderTrans");
    activate(ReverseHeliTransform, "ReverseHeliTransform");
    steps_.moveTo(ReverseHeliTransform, "ReverseHeliTransform", at, "RobotsObjects element");
    steps_.moveTo(RobotPlayer, "RobotPlayer", at, "RobotsObjects element");
    deactivate(helicopter, "helicopter");
    deactivate(robotbutton, "robotbutton");
    start(reverseheli());
  }
  if (isincar) {
    deactivate(walkcanvas, "walkcanvas");
    deactivate(drvcanvas, "drvcanvas");
    deactivate(CarTrans, "CarTrans");
    deactivate(helitrans, "helitrans");
    deactivate(SpiderTrans, "SpiderTrans");
    activate(ReverseRobotCarTransform, "ReverseRobotCarTransform");
    steps_.moveTo(ReverseRobotCarTransform, "ReverseRobotCarTransform", at,
                  "RobotsObjects element");
    steps_.moveTo(RobotPlayer, "RobotPlayer", at, "RobotsObjects element");
    deactivate(robotbutton, "robotbutton");
    start(reversecar());
  }
  if (isinbusstate) {
    fadeGameManagerImage(1, 0);
    activate(ReverseRobotBusTransform, "ReverseRobotBusTransform");
    steps_.moveTo(ReverseRobotBusTransform, "ReverseRobotBusTransform", at,
                  "RobotsObjects element");
    steps_.moveTo(RobotPlayer, "RobotPlayer", at, "RobotsObjects element");
    deactivate(robotbutton, "robotbutton");
    start(reverseBus());
  }
  if (isinSpiderstate) {
    deactivate(SpiderTrans, "SpiderTrans");
    deactivate(CarTrans, "CarTrans");
    deactivate(helitrans, "helitrans");
    activate(ReverseRobotSpiderTransform, "ReverseRobotSpiderTransform");
    // The spider's own points: child 2 for the effect, child 0 of child 0 for the robot. A
    // spider built without them keeps the effect or the robot where it is.
    engine::GameObject* effectPoint = element.childCount() > 2 ? element.child(2) : nullptr;
    engine::GameObject* body = element.childCount() > 0 ? element.child(0) : nullptr;
    engine::GameObject* seat = body && body->childCount() > 0 ? body->child(0) : nullptr;
    if (effectPoint)
      steps_.moveTo(ReverseRobotSpiderTransform, "ReverseRobotSpiderTransform", effectPoint,
                    "RobotsObjects element child 2");
    else
      steps_.logOnce(element.path() + "#2", "spider '" + element.path() +
                                                "' has no child 2; the reverse effect stays put");
    if (seat)
      steps_.moveTo(RobotPlayer, "RobotPlayer", seat, "RobotsObjects element child 0/0");
    else
      steps_.logOnce(element.path() + "#0/0",
                     "spider '" + element.path() +
                         "' has no child 0 of child 0; the robot comes back where it stands");
    deactivate(robotbutton, "robotbutton");
    start(reverseSpider());
  }
}

engine::Sequence SiitingCar::reverseheli() {
  co_await engine::wait(kReverseWait);
  deactivate(ReverseHeliTransform, "ReverseHeliTransform");
  deactivate(droneAI, "droneAI");
  deactivate(touchpad, "touchpad");
  activate(RobotPlayer, "RobotPlayer");
  fadeGameManagerImage(0, kFadeOutSeconds);
  isinheli = false;
  activate(walkcanvas, "walkcanvas");
  activate(CarTrans, "CarTrans");
  activate(helitrans, "helitrans");
  activate(SpiderTrans, "SpiderTrans");
}

engine::Sequence SiitingCar::reversecar() {
  deactivate(car, "car");
  co_await engine::wait(kReverseWait);
  deactivate(ReverseRobotCarTransform, "ReverseRobotCarTransform");
  activate(RobotPlayer, "RobotPlayer");
  fadeGameManagerImage(0, kFadeOutSeconds);
  isincar = false;
  activate(walkcanvas, "walkcanvas");
  activate(CarTrans, "CarTrans");
  activate(helitrans, "helitrans");
  activate(SpiderTrans, "SpiderTrans");
}

engine::Sequence SiitingCar::reverseBus() {
  deactivate(bus, "bus");
  co_await engine::wait(kReverseWait);
  deactivate(ReverseRobotBusTransform, "ReverseRobotBusTransform");
  deactivate(drvcanvas, "drvcanvas");
  activate(RobotPlayer, "RobotPlayer");
  fadeGameManagerImage(0, kFadeOutSeconds);
  isinbusstate = false;
}

engine::Sequence SiitingCar::reverseSpider() {
  deactivate(spider, "spider");
  co_await engine::wait(kReverseWait);
  activate(sprint, "sprint");
  activate(ice, "ice");
  activate(crouch, "crouch");
  activate(SpiderTrans, "SpiderTrans");
  activate(CarTrans, "CarTrans");
  activate(helitrans, "helitrans");
  deactivate(ReverseRobotSpiderTransform, "ReverseRobotSpiderTransform");
  deactivate(drvcanvas, "drvcanvas");
  activate(RobotPlayer, "RobotPlayer");
  fadeGameManagerImage(0, kFadeOutSeconds);
  isinSpiderstate = false;
}

// ---------------------------------------------------------------- street cars

engine::GameObject* SiitingCar::streetCar(const char* operation) {
  engine::GameObject* street = currentCar.get();
  if (!street)
    engine::log(std::string("SiitingCar: ") + operation +
                " without a street car ('currentCar' is empty: no car's entry trigger was "
                "entered, or the car is gone); nothing happens");
  return street;
}

platform::CarController* SiitingCar::carController(engine::GameObject& street) {
  auto* controller = street.getComponent<platform::CarController>();
  if (!controller)
    steps_.logOnce(street.path() + ":CarController",
                   "street car '" + street.path() + "' has no CarController; it is not driven");
  return controller;
}

void SiitingCar::setKinematic(engine::GameObject& street, bool kinematic) {
  if (auto* body = street.getComponent<engine::Rigidbody>())
    body->setKinematic(kinematic);
  else
    steps_.logOnce(
        street.path() + ":Rigidbody",
        "street car '" + street.path() + "' has no Rigidbody; its kinematic flag " + "is not set");
}

void SiitingCar::leaveStreetCar() {
  // Seated means the on-foot rig is hidden by `CarSitting`; nothing else hides it.
  engine::GameObject* rig = shooters.get();
  if (!rig || rig->activeSelf() || !currentCar) return;
  engine::log("SiitingCar: a form button pressed in a street car; getting out first");
  CarOut();
}

void SiitingCar::CarSitting() {
  engine::GameObject* street = streetCar("CarSitting");
  if (!street) return;
  steps_.followOnMinimap(runtime(), street);
  if (GameManager* gm = gameManager()) {
    if (gm->m_leftTime.size() > kLevelTwoLimit)
      gm->m_leftTime[kLevelTwoLimit] += kStreetCarBonus;
    else
      steps_.logOnce("GameManager.m_leftTime",
                     "the game manager's 'm_leftTime' has no level-2 entry; entering a street "
                     "car adds no time");
  }
  deactivate(shooters, "shooters");
  deactivate(walkcanvas, "walkcanvas");
  activate(drvcam, "drvcam");
  deactivate(tpscam, "tpscam");
  start(ImageFading());
  setKinematic(*street, false);
  DriveVehicle* trigger = DriveVehicle::Instance.get();
  if (trigger) {
    steps_.setActive(trigger->button, false, "DriveVehicle.button");
    steps_.setActive(trigger->Caroutbutton, true, "DriveVehicle.Caroutbutton");
  } else {
    steps_.logOnce("DriveVehicle.Instance",
                   "no DriveVehicle registered; the get-in and get-out buttons and the aiming "
                   "canvas are left as they are");
  }
  platform::CarController* controller = carController(*street);
  if (controller) controller->setEnabled(true);
  if (trigger) steps_.setActive(trigger->AimCanvas, false, "DriveVehicle.AimCanvas");
  if (!controller) return;
  if (platform::CarCamera* camera = steps_.carCamera(runtime(), drvcam.get()))
    camera->target = &controller->gameObject();
}

engine::Sequence SiitingCar::ImageFading() {
  steps_.fade(pnWait, "pnWait", 1, 0);
  activate(drvcanvas, "drvcanvas");
  co_await engine::wait(kStreetCarFadeDelay);
  steps_.fade(pnWait, "pnWait", 0, kFadeOutSeconds);
}

void SiitingCar::CarOut() {
  engine::GameObject* street = streetCar("CarOut");
  if (!street) return;
  if (engine::GameObject* robot = steps_.get(RobotPlayer, "RobotPlayer"))
    steps_.followOnMinimap(runtime(), robot);
  if (platform::CarController* controller = carController(*street)) controller->setEnabled(false);
  activate(shooters, "shooters");
  activate(walkcanvas, "walkcanvas");
  deactivate(drvcam, "drvcam");
  activate(tpscam, "tpscam");
  start(CarOutImageFading());
  setKinematic(*street, true);
  if (street->childCount() > 0)
    steps_.moveTo(RobotPlayer, "RobotPlayer", street->child(0), "currentCar child 0");
  else
    steps_.logOnce(street->path() + "#0", "street car '" + street->path() +
                                              "' has no child 0 (exit point); the robot stays");
}

engine::Sequence SiitingCar::CarOutImageFading() {
  steps_.fade(pnWait, "pnWait", 1, 0);
  deactivate(drvcanvas, "drvcanvas");
  co_await engine::wait(kStreetCarFadeDelay);
  steps_.fade(pnWait, "pnWait", 0, kFadeOutSeconds);
}

// ---------------------------------------------------------------- helpers

void SiitingCar::activate(const engine::Handle<engine::GameObject>& object,
                          std::string_view field) {
  steps_.setActive(object, true, field);
}

void SiitingCar::deactivate(const engine::Handle<engine::GameObject>& object,
                            std::string_view field) {
  steps_.setActive(object, false, field);
}

void SiitingCar::showModes(bool story, bool deathMatch, bool helicopterAttack) {
  const bool wanted[] = {story, deathMatch, helicopterAttack};
  for (std::size_t i = 0; i < 3; ++i) {
    const std::string field = "Modes[" + std::to_string(i) + "]";
    if (i < Modes.size())
      steps_.setActive(Modes[i], wanted[i], field);
    else
      steps_.logOnce(field, "'Modes' has no element " + std::to_string(i) + "; it is skipped");
  }
}

GameManager* SiitingCar::gameManager() {
  GameManager* gm = GameManager::instance.get();
  if (!gm)
    steps_.logOnce("GameManager.instance",
                   "no GameManager in the scene; its texts, fade image, time limit and level "
                   "outcomes are skipped");
  return gm;
}

void SiitingCar::fadeGameManagerImage(float alpha, float seconds) {
  if (GameManager* gm = gameManager())
    steps_.fade(gm->pnWait, "GameManager.pnWait", alpha, seconds);
}

void SiitingCar::setGameManagerText(bool briefing, const char* text) {
  GameManager* gm = gameManager();
  if (!gm) return;
  const engine::Handle<engine::Text>& label = briefing ? gm->gameMsgs : gm->conditiontext;
  if (engine::Text* t = label.get())
    t->setText(text);
  else
    steps_.logOnce(briefing ? "GameManager.gameMsgs" : "GameManager.conditiontext",
                   std::string("the game manager's '") + (briefing ? "gameMsgs" : "conditiontext") +
                       "' is not set; its text is " + "not written");
}

// ---------------------------------------------------------------- registration

void SiitingCar::registerType(engine::TypeBuilder<SiitingCar>& t) {
  t.staticField("instance", &SiitingCar::instance);
  t.published(&SiitingCar::instance);
  t.field("drvcam", &SiitingCar::drvcam);
  t.field("shooters", &SiitingCar::shooters);
  t.field("tpscam", &SiitingCar::tpscam);
  t.field("pnWait", &SiitingCar::pnWait);
  t.field("drvcanvas", &SiitingCar::drvcanvas);
  t.field("characters", &SiitingCar::characters);
  t.field("characterpoint", &SiitingCar::characterpoint);
  t.field("ecounter", &SiitingCar::ecounter);
  t.field("walkcanvas", &SiitingCar::walkcanvas);
  t.field("drvcar", &SiitingCar::drvcar);
  t.field("drvbus", &SiitingCar::drvbus);
  t.field("helicopter", &SiitingCar::helicopter);
  t.field("helicam", &SiitingCar::helicam);
  t.field("touchpad", &SiitingCar::touchpad);
  t.field("RobotPlayer", &SiitingCar::RobotPlayer);
  t.field("RobotCarTransform", &SiitingCar::RobotCarTransform);
  t.field("RobotBusTransform", &SiitingCar::RobotBusTransform);
  t.field("RobotSpiderTransform", &SiitingCar::RobotSpiderTransform);
  t.field("RobotHeliTransform", &SiitingCar::RobotHeliTransform);
  t.field("droneAI", &SiitingCar::droneAI);
  t.field("ReverseRobotCarTransform", &SiitingCar::ReverseRobotCarTransform);
  t.field("ReverseRobotBusTransform", &SiitingCar::ReverseRobotBusTransform);
  t.field("ReverseRobotSpiderTransform", &SiitingCar::ReverseRobotSpiderTransform);
  t.field("ReverseHeliTransform", &SiitingCar::ReverseHeliTransform);
  t.field("car", &SiitingCar::car);
  t.field("bus", &SiitingCar::bus);
  t.field("spider", &SiitingCar::spider);
  t.field("CarTrans", &SiitingCar::CarTrans);
  t.field("helitrans", &SiitingCar::helitrans);
  t.field("bustrans", &SiitingCar::bustrans);
  t.field("robotbutton", &SiitingCar::robotbutton);
  t.field("sprint", &SiitingCar::sprint);
  t.field("ice", &SiitingCar::ice);
  t.field("crouch", &SiitingCar::crouch);
  t.field("spiderRun", &SiitingCar::spiderRun);
  t.field("SpiderTrans", &SiitingCar::SpiderTrans);
  t.field("RobotsObjects", &SiitingCar::RobotsObjects);
  t.field("Modes", &SiitingCar::Modes);
  t.field("isinbusstate", &SiitingCar::isinbusstate);
  t.field("isincar", &SiitingCar::isincar);
  t.field("isinheli", &SiitingCar::isinheli);
  t.field("isinSpiderstate", &SiitingCar::isinSpiderstate);
  t.field("currentCar", &SiitingCar::currentCar);
  t.field("m_leftTime", &SiitingCar::m_leftTime);
  t.field("m_leftTimetwo", &SiitingCar::m_leftTimetwo);
  t.field("m_text", &SiitingCar::m_text);
  t.field("Minutes", &SiitingCar::Minutes);
  t.field("Seconds", &SiitingCar::Seconds);
  t.operation("RobotCar", &SiitingCar::RobotCar);
  t.operation("RobotBus", &SiitingCar::RobotBus);
  t.operation("RobotHeli", &SiitingCar::RobotHeli);
  t.operation("RobotSpider", &SiitingCar::RobotSpider);
  t.operation("Robots", &SiitingCar::Robots);
  t.operation("CarSitting", &SiitingCar::CarSitting);
  t.operation("CarOut", &SiitingCar::CarOut);
  t.operation("GetLeftMinutes", &SiitingCar::GetLeftMinutes);
  t.operation("GetLeftSeconds", &SiitingCar::GetLeftSeconds);
  t.operation("MinutesTwo", &SiitingCar::MinutesTwo);
  t.operation("GetLeftSecondstwo", &SiitingCar::GetLeftSecondstwo);
}

}  // namespace game
