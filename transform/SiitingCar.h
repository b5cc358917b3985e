#pragma once
// The transformation controller of the gameplay scene. It switches the player between the robot
// on foot and its four vehicle forms (car, bus, helicopter, spider): a transformation plays its
// effect where the robot stands, waits for it, then swaps the active player object, camera and
// control canvas and shows the buttons of the new form; the robot button plays the matching
// reverse effect and brings the robot back. On its first frame it applies the play mode's
// start-up arrangement; each frame it runs the death-match and helicopter-attack clocks. It also
// seats the robot in a street car and takes it out again (`CarSitting`, `CarOut`). Buttons call
// the operations; missions, objectives and street cars reach it through `instance`.
//
// A reference left unset in content, or whose object is gone, skips only the step that uses it
// (one log line per field). `CarSitting` and `CarOut` without a current car log and do nothing;
// a spider without its return points keeps the effect or the robot where it is and still
// finishes the return. Its first frame runs after the game manager's (`executionOrder`).

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "core/SceneSteps.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Sequence.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Text.h"

namespace platform {
class CarController;
}

namespace game {

class GameManager;

/// Switches the player between robot and vehicle forms; runs the play-mode clocks.
class SiitingCar : public engine::Behaviour {
 public:
  /// Registers the fields, the published instance and the operations.
  static void registerType(engine::TypeBuilder<SiitingCar>& t);

  /// Death-match clock outcome text.
  static constexpr const char* kDeathMatchDone = "DEATH MATCH SUCCESSFULLY COMPLETED";
  /// Helicopter-attack clock outcome text.
  static constexpr const char* kTimeIsOut = "TIME IS OUT";

  /// A controller whose references content sets.
  SiitingCar() = default;
  /// Copies the configuration and the form flags, not the clocks' once-only state.
  SiitingCar(const SiitingCar& other);
  /// The registered controller; set on its first frame; empty once its object is gone.
  static inline engine::Handle<SiitingCar> instance;

  /// Car camera, used by the car and bus forms and street cars.
  engine::Handle<engine::GameObject> drvcam;
  /// The on-foot player rig; hidden while the robot sits in a street car.
  engine::Handle<engine::GameObject> shooters;
  /// Third-person camera of the robot and the spider.
  engine::Handle<engine::GameObject> tpscam;
  /// Street-car fade image (a full-screen image of its own).
  engine::Handle<engine::GameObject> pnWait;
  /// Driving controls canvas (car and bus).
  engine::Handle<engine::GameObject> drvcanvas;
  /// Root of the playable robots.
  engine::Handle<engine::GameObject> characters;
  /// Start point of `characters` in death match and helicopter attack.
  engine::Handle<engine::GameObject> characterpoint;
  /// Enemy-counter display.
  engine::Handle<engine::GameObject> ecounter;
  /// On-foot controls canvas.
  engine::Handle<engine::GameObject> walkcanvas;
  /// Drivable car.
  engine::Handle<engine::GameObject> drvcar;
  /// Drivable bus.
  engine::Handle<engine::GameObject> drvbus;
  /// Helicopter of the helicopter form.
  engine::Handle<engine::GameObject> helicopter;
  /// Helicopter camera.
  engine::Handle<engine::GameObject> helicam;
  /// Touch flight controls of the helicopter form.
  engine::Handle<engine::GameObject> touchpad;
  /// The robot on foot.
  engine::Handle<engine::GameObject> RobotPlayer;
  /// Transformation effect, robot to car.
  engine::Handle<engine::GameObject> RobotCarTransform;
  /// Transformation effect, robot to bus.
  engine::Handle<engine::GameObject> RobotBusTransform;
  /// Transformation effect, robot to spider.
  engine::Handle<engine::GameObject> RobotSpiderTransform;
  /// Transformation effect, robot to helicopter.
  engine::Handle<engine::GameObject> RobotHeliTransform;
  /// A drone; hidden when the spider form starts and when the helicopter form ends.
  engine::Handle<engine::GameObject> droneAI;
  /// Reverse effect, car to robot.
  engine::Handle<engine::GameObject> ReverseRobotCarTransform;
  /// Reverse effect, bus to robot.
  engine::Handle<engine::GameObject> ReverseRobotBusTransform;
  /// Reverse effect, spider to robot.
  engine::Handle<engine::GameObject> ReverseRobotSpiderTransform;
  /// Reverse effect, helicopter to robot.
  engine::Handle<engine::GameObject> ReverseHeliTransform;
  /// Hidden when the car reverse starts (content makes it the drivable car).
  engine::Handle<engine::GameObject> car;
  /// Placed at the robot by the bus transformation, hidden by its completion and the bus reverse.
  engine::Handle<engine::GameObject> bus;
  /// The spider of the spider form.
  engine::Handle<engine::GameObject> spider;
  /// Transformation button: car.
  engine::Handle<engine::GameObject> CarTrans;
  /// Transformation button: helicopter.
  engine::Handle<engine::GameObject> helitrans;
  /// Transformation button: bus.
  engine::Handle<engine::GameObject> bustrans;
  /// Robot button (back to robot form).
  engine::Handle<engine::GameObject> robotbutton;
  /// On-foot action button: sprint.
  engine::Handle<engine::GameObject> sprint;
  /// On-foot action button: ice.
  engine::Handle<engine::GameObject> ice;
  /// On-foot action button: crouch.
  engine::Handle<engine::GameObject> crouch;
  /// Spider-run button.
  engine::Handle<engine::GameObject> spiderRun;
  /// Transformation button: spider.
  engine::Handle<engine::GameObject> SpiderTrans;
  /// Vehicle objects the robot button inspects; the active one is where the robot comes back.
  std::vector<engine::Handle<engine::GameObject>> RobotsObjects;
  /// Content root per play mode: 0 story, 1 death match, 2 helicopter attack.
  std::vector<engine::Handle<engine::GameObject>> Modes;
  /// Form flag: bus.
  bool isinbusstate = false;
  /// Form flag: car.
  bool isincar = false;
  /// Form flag: helicopter.
  bool isinheli = false;
  /// Form flag: spider.
  bool isinSpiderstate = false;
  /// The street car last approached; written by the street-car entry trigger.
  engine::Handle<engine::GameObject> currentCar;
  /// Seconds left in a death match.
  float m_leftTime = 0;
  /// Seconds left in a helicopter attack.
  float m_leftTimetwo = 0;
  /// Countdown label of both clocks.
  engine::Handle<engine::Text> m_text;
  /// Last computed clock minutes.
  int Minutes = 0;
  /// Last computed clock seconds.
  int Seconds = 0;

  /// Robot to car.
  void RobotCar();
  /// Robot to bus.
  void RobotBus();
  /// Robot to helicopter.
  void RobotHeli();
  /// Robot to spider.
  void RobotSpider();
  /// Current vehicle form back to robot.
  void Robots();
  /// The robot gets into `currentCar`.
  void CarSitting();
  /// The robot gets out of `currentCar`.
  void CarOut();
  /// floor(`m_leftTime` / 60).
  int GetLeftMinutes() const;
  /// Whole seconds of `m_leftTime` beyond its minutes.
  int GetLeftSeconds() const;
  /// floor(`m_leftTimetwo` / 60).
  int MinutesTwo() const;
  /// Whole seconds of `m_leftTimetwo` beyond its minutes.
  int GetLeftSecondstwo() const;

  /// Runs after the game manager's first frame, so the play-mode briefing written here stays.
  int executionOrder() const override { return 1; }

 protected:
  /// Registers `instance` and applies the play mode's start-up arrangement.
  void onFirstFrame() override;
  /// Runs the countdown clocks.
  void onFrame() override;

 private:
  /// A scene-object field of this class.
  using Field = engine::Handle<engine::GameObject> SiitingCar::*;
  struct Step;
  struct Form;
  /// The forms, in the order the robot button tests their flags.
  enum class FormIndex { Heli, Car, Bus, Spider };
  static constexpr std::size_t kFormCount = 4;
  /// The table row of one form.
  static const Form& form(FormIndex index);
  /// Runs `steps` in order; `ClearFlag` clears the flag of `f`.
  void run(const Form& f, const std::vector<Step>& steps);
  /// The press of a transformation button: flags, placement, effect, then the completion.
  void transformTo(FormIndex index);
  /// The completion of a transformation: steps, the form's wait, the settled steps.
  engine::Sequence completion(const Form& f);
  /// The completion of a return: steps, the reverse wait, the steps after it.
  engine::Sequence reverseOf(const Form& f);
  /// The spider's return: effect and robot to the spider's own points.
  void returnAtSpiderPoints(engine::GameObject& element);

  engine::Sequence CarTransformation();
  engine::Sequence BusTransformation();
  engine::Sequence HeliTransformation();
  engine::Sequence SpiderTransformation();
  engine::Sequence reversecar();
  engine::Sequence reverseBus();
  engine::Sequence reverseheli();
  engine::Sequence reverseSpider();
  engine::Sequence ImageFading();
  engine::Sequence CarOutImageFading();

  /// The clocks' once-only outcomes; a copy starts with neither fired.
  struct Outcomes {
    Outcomes() = default;
    Outcomes(const Outcomes& /*other*/) {}
    Outcomes& operator=(const Outcomes&) = delete;
    bool deathMatchDone = false;
    bool heliAttackDone = false;
  };

  /// Shows or hides the object in `field` (logged once and skipped when unset).
  void activate(Field field);
  void deactivate(Field field);
  /// Moves the object in `what` to the one in `where`, or to `where` named `whereField`.
  void moveTo(Field what, Field where);
  void moveTo(Field what, const engine::Handle<engine::GameObject>& where,
              std::string_view whereField);
  /// Activates `Modes[0..2]` as given.
  void showModes(bool story, bool deathMatch, bool helicopterAttack);
  /// The game manager, or null (logged once).
  GameManager* gameManager();
  /// Cross-fades the game manager's fade image on unscaled time.
  void fadeGameManagerImage(float alpha, float seconds);
  /// Sets the game manager's `gameMsgs` or `conditiontext`.
  void setGameManagerText(bool briefing, const char* text);
  /// The return to robot form for one active element of `RobotsObjects`.
  void returnAt(engine::GameObject& element);
  /// One countdown step; `fired` keeps the outcome to once per level.
  void tickClock(float& left, bool& fired, bool deathMatch);
  /// Gets out of the street car first (as `CarOut`) when a form button is pressed while seated
  /// in one, so the robot is never left hidden.
  void leaveStreetCar();
  /// The street car for `CarSitting` / `CarOut`, or null after a log line.
  engine::GameObject* streetCar(const char* operation);
  /// The car controller of `car`, or null (logged once).
  platform::CarController* carController(engine::GameObject& car);
  /// Sets the kinematic flag of the rigid body of `car`; skipped (logged once) without one.
  void setKinematic(engine::GameObject& car, bool kinematic);

  SceneSteps steps_{"SiitingCar"};
  Outcomes outcomes_;
};

}  // namespace game
