/*
 * Sets the scene up for the chosen play mode, runs that mode's countdown, and switches the player
 * between the robot, four vehicle forms and street cars. A form button leads to `transformTo`,
 * which reads the form's row in a static table, raises its flag, places the objects and starts a
 * coroutine that settles the vehicle after a wait. `Robots` goes back through the same row, whose
 * reverse coroutine clears the flag. Street cars use `CarSitting` and `CarOut` on `currentCar`
 * instead, and changing form or returning to the robot gets the player out of one first.
 */
#include "transform/SiitingCar.h"

#include <cstddef>
#include <iterator>
#include <string>

#include "core/LevelClock.h"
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

using S = SiitingCar;

// These waits separate a form's effect from its settled vehicle and are copied into the table
// rows; `kReverseWait` serves all four forms on the way back.
constexpr float kCarWait = 1.5f;
constexpr float kBusWait = 3.2f;
constexpr float kHeliWait = 1.5f;
constexpr float kSpiderWait = 2.5f;
constexpr float kReverseWait = 1.5f;
// Shared by the game manager's fade image and the street-car image, so a change alters both.
constexpr float kFadeOutSeconds = 2.0f;
constexpr float kStreetCarFadeDelay = 0.5f;
/// Seconds added to the level-2 time limit on every entry into a street car.
constexpr float kStreetCarBonus = 200.0f;
/// Index of the level-2 entry in the game manager's per-level time limits.
constexpr std::size_t kLevelTwoLimit = 1;
// This is a level number as `Preferences` reports it, while `kLevelTwoLimit` is the zero-based
// position of the same level in a list.
constexpr int kStreetCarLevel = 2;

constexpr const char* kDeathMatchBriefing =
    "EVIL ROBOTS LANDED IN CITY USE YOUR CAR, BUS AND HELICOPTER TRANSFORMATION TO KILL THEM";
constexpr const char* kHeliAttackBriefing =
    "EVIT ROBOTS SURROUNDED IN WHOLE CITY USE YOUR ATTACH HELICOPTER AND KILL THEM ";

}  // namespace

SiitingCar::SiitingCar(const SiitingCar& other) = default;

// ---------------------------------------------------------------- start-up and clocks

void SiitingCar::onFirstFrame() {
  // Each controller that starts replaces the one before it here.
  instance = this;
  deactivate(&S::drvcanvas);
  // The play mode travels in the gun index. A value outside the three modes takes the default
  // branch, so nothing beyond the driving canvas is changed.
  switch (static_cast<PlayMode>(GunSelection::getGunIndex())) {
    case PlayMode::Story:
      showModes(true, false, false);
      // On other story levels the driving camera and `ecounter` keep the state content gave them.
      if (Preferences::Instance().getLevel() == kStreetCarLevel) {
        deactivate(&S::drvcam);
        deactivate(&S::drvcanvas);
        deactivate(&S::ecounter);
      }
      break;
    case PlayMode::DeathMatch:
      showModes(false, true, false);
      moveTo(&S::characters, &S::characterpoint);
      setGameManagerText(true, kDeathMatchBriefing);
      deactivate(&S::ecounter);
      deactivate(&S::drvcam);
      break;
    // This mode is played without the robot: the robot, its camera, its canvas and the form
    // buttons are hidden, and the touch pad is shown in their place.
    case PlayMode::HelicopterAttack:
      deactivate(&S::helitrans);
      showModes(false, false, true);
      setGameManagerText(true, kHeliAttackBriefing);
      moveTo(&S::characters, &S::characterpoint);
      deactivate(&S::ecounter);
      deactivate(&S::RobotPlayer);
      activate(&S::touchpad);
      deactivate(&S::tpscam);
      deactivate(&S::walkcanvas);
      deactivate(&S::CarTrans);
      deactivate(&S::bustrans);
      deactivate(&S::SpiderTrans);
      deactivate(&S::robotbutton);
      deactivate(&S::spiderRun);
      break;
    default:
      break;
  }
}

void SiitingCar::onFrame() {
  // Read again every frame, so the clock that runs follows the current mode. Story mode has no
  // countdown here.
  const int mode = GunSelection::getGunIndex();
  if (mode == static_cast<int>(PlayMode::DeathMatch))
    tickClock(m_leftTime, outcomes_.deathMatchDone, true);
  else if (mode == static_cast<int>(PlayMode::HelicopterAttack))
    tickClock(m_leftTimetwo, outcomes_.heliAttackDone, false);
}

// Takes the clock and its done flag by reference so that both timed modes share the logic. Running
// out wins the death match and loses the helicopter attack.
void SiitingCar::tickClock(float& left, bool& fired, bool deathMatch) {
  // Written as a negation so that NaN stops here too. A clock that starts at 0 or below never
  // ticks and so brings no outcome.
  if (!(left > 0)) return;
  left -= runtime().delta();
  const LevelClock shown = LevelClock::of(left);
  Minutes = shown.minutes;
  Seconds = shown.seconds;
  // The label is written only while time remains, so it keeps its last positive reading after the
  // clock runs out.
  if (left > 0) steps_.setText(*this, &S::m_text, shown.text(), "the clock is not shown");
  // The outcome hangs on the whole minutes and seconds both reading 0, not on `left` itself.
  // Several frames can read 0:00, and `fired` limits the outcome to the first of them.
  if (Minutes != 0 || Seconds != 0 || fired) return;
  // Set before the game manager is called, so the outcome counts as given even when there is no
  // manager to receive it.
  fired = true;
  if (GameManager* gm = gameManager()) {
    if (deathMatch)
      gm->LevelComplete();
    else
      gm->GameOver();
  }
  setGameManagerText(false, deathMatch ? kDeathMatchDone : kTimeIsOut);
}

// These getters work from the remaining time, not from `Minutes` and `Seconds`, which hold
// whichever clock ticked last. They are therefore right before the first tick and for the clock
// that is not running.
int SiitingCar::GetLeftMinutes() const {
  return LevelClock::of(m_leftTime).minutes;
}
int SiitingCar::GetLeftSeconds() const {
  return LevelClock::of(m_leftTime).seconds;
}
int SiitingCar::MinutesTwo() const {
  return LevelClock::of(m_leftTimetwo).minutes;
}
int SiitingCar::GetLeftSecondstwo() const {
  return LevelClock::of(m_leftTimetwo).seconds;
}

// ---------------------------------------------------------------- the four forms

/// One show, hide or other step of a form's script.
struct SiitingCar::Step {
  // The kinds fall in two groups: `Show` and `Hide` act on the step's `field`, while the others
  // act on the game manager's image or the form's flag and leave `field` null.
  enum class Kind {
    Show,
    Hide,
    /// The game manager's fade image made opaque at once.
    CoverScreen,
    /// The game manager's fade image faded out.
    UncoverScreen,
    /// The form's own flag cleared.
    ClearFlag,
  };
  Kind kind;
  Field field = nullptr;
};

/// One vehicle form: its flag, the objects it places, and its steps from the press to the
/// settled vehicle and from the robot button back to the robot, each list in the order it runs.
struct SiitingCar::Form {
  // A member pointer, as are the other references in a row, so one table serves every controller
  // and `this` supplies the object.
  bool SiitingCar::*flag;
  /// The transformation effect, placed at the robot.
  Field effect;
  /// The vehicle placed at `placedAt`; the reverse effect goes to the vehicle, the robot to it.
  Field vehicle;
  // Usually the effect, which has just been put at the robot; the car names the robot directly.
  // Either way the vehicle ends up where the robot stood.
  Field placedAt;
  Field reverseEffect;
  /// After the flags are set, before the placement.
  std::vector<Step> beforePlacing;
  /// After the robot is hidden and the effect shown, before the completion starts.
  std::vector<Step> afterEffect;
  // Names the form's own wrapper, such as `HeliTransformation`, which looks up the same row again
  // and passes it to `completion`.
  engine::Sequence (SiitingCar::*completion)();
  std::vector<Step> beforeWait;
  float wait;
  std::vector<Step> settled;
  /// At the robot button, after the robot-form buttons are shown, before the reverse effect.
  std::vector<Step> returning;
  /// The spider comes back at points of its own (see `returnAtSpiderPoints`); the others at
  /// the vehicle.
  bool ownReturnPoints = false;
  /// After the reverse effect and robot are placed, before the robot button is hidden.
  std::vector<Step> returned;
  // The counterpart for the way back, such as `reverseheli`, which passes the row to `reverseOf`.
  engine::Sequence (SiitingCar::*reverse)();
  std::vector<Step> reverseBeforeWait;
  std::vector<Step> reverseAfterWait;
};

// Builds the table on the first call and returns references into it afterwards. A row reads as a
// timeline: for the bus, the screen is covered and the robot button shown with the effect, then
// after 3.2 the drivable bus replaces `bus` and the cover fades over 2 seconds. Since steps run in
// list order, moving an entry changes what the player sees and when.
const SiitingCar::Form& SiitingCar::form(FormIndex index) {
  using Kind = Step::Kind;
  const auto show = [](S::Field f) { return Step{Kind::Show, f}; };
  const auto hide = [](S::Field f) { return Step{Kind::Hide, f}; };
  // These three steps have no object of their own, hence the null field.
  const Step cover{Kind::CoverScreen, nullptr};
  const Step uncover{Kind::UncoverScreen, nullptr};
  const Step clearFlag{Kind::ClearFlag, nullptr};
  // In the order the robot button tests the flags: helicopter, car, bus, spider.
  static const Form kForms[] = {
      {.flag = &S::isinheli,
       .effect = &S::RobotHeliTransform,
       .vehicle = &S::helicopter,
       .placedAt = &S::RobotHeliTransform,
       .reverseEffect = &S::ReverseHeliTransform,
       .beforePlacing = {hide(&S::SpiderTrans), hide(&S::CarTrans), hide(&S::helitrans),
                         hide(&S::walkcanvas), hide(&S::drvcanvas), hide(&S::tpscam)},
       .completion = &S::HeliTransformation,
       .wait = kHeliWait,
       .settled = {hide(&S::drvbus), hide(&S::drvcar), show(&S::helicopter), show(&S::helicam),
                   hide(&S::RobotHeliTransform), hide(&S::tpscam), hide(&S::drvcam),
                   show(&S::touchpad), hide(&S::CarTrans), hide(&S::bustrans), hide(&S::helitrans),
                   hide(&S::SpiderTrans), show(&S::robotbutton)},
       .returning = {hide(&S::walkcanvas), hide(&S::drvcanvas), hide(&S::CarTrans),
                     hide(&S::helitrans), hide(&S::SpiderTrans)},
       .returned = {hide(&S::helicopter)},
       .reverse = &S::reverseheli,
       .reverseAfterWait = {hide(&S::ReverseHeliTransform), hide(&S::droneAI), hide(&S::touchpad),
                            show(&S::RobotPlayer), uncover, clearFlag, show(&S::walkcanvas),
                            show(&S::CarTrans), show(&S::helitrans), show(&S::SpiderTrans)}},
      {.flag = &S::isincar,
       .effect = &S::RobotCarTransform,
       // The car is placed at the robot itself, not at the effect.
       .vehicle = &S::drvcar,
       .placedAt = &S::RobotPlayer,
       .reverseEffect = &S::ReverseRobotCarTransform,
       .beforePlacing = {hide(&S::SpiderTrans), hide(&S::CarTrans), hide(&S::helitrans)},
       .completion = &S::CarTransformation,
       .beforeWait = {hide(&S::walkcanvas)},
       .wait = kCarWait,
       .settled = {show(&S::drvcar), show(&S::drvcam), show(&S::robotbutton), hide(&S::tpscam),
                   hide(&S::RobotCarTransform), show(&S::drvcanvas), hide(&S::drvbus),
                   hide(&S::helicopter), hide(&S::CarTrans), hide(&S::bustrans),
                   hide(&S::helitrans), hide(&S::SpiderTrans)},
       .returning = {hide(&S::walkcanvas), hide(&S::drvcanvas), hide(&S::CarTrans),
                     hide(&S::helitrans), hide(&S::SpiderTrans)},
       .reverse = &S::reversecar,
       .reverseBeforeWait = {hide(&S::car)},
       .reverseAfterWait = {hide(&S::ReverseRobotCarTransform), show(&S::RobotPlayer), uncover,
                            clearFlag, show(&S::walkcanvas), show(&S::CarTrans),
                            show(&S::helitrans), show(&S::SpiderTrans)}},
      {.flag = &S::isinbusstate,
       .effect = &S::RobotBusTransform,
       .vehicle = &S::bus,
       .placedAt = &S::RobotBusTransform,
       .reverseEffect = &S::ReverseRobotBusTransform,
       .afterEffect = {cover, show(&S::robotbutton)},
       .completion = &S::BusTransformation,
       .wait = kBusWait,
       .settled = {uncover, hide(&S::bus), hide(&S::helicopter), show(&S::drvbus),
                   hide(&S::RobotBusTransform), hide(&S::tpscam), show(&S::drvcam),
                   hide(&S::walkcanvas), show(&S::drvcanvas), hide(&S::CarTrans),
                   hide(&S::bustrans), hide(&S::helitrans), hide(&S::SpiderTrans)},
       .returning = {cover},
       .reverse = &S::reverseBus,
       .reverseBeforeWait = {hide(&S::bus)},
       .reverseAfterWait = {hide(&S::ReverseRobotBusTransform), hide(&S::drvcanvas),
                            show(&S::RobotPlayer), uncover, clearFlag}},
      {.flag = &S::isinSpiderstate,
       .effect = &S::RobotSpiderTransform,
       .vehicle = &S::spider,
       .placedAt = &S::RobotSpiderTransform,
       .reverseEffect = &S::ReverseRobotSpiderTransform,
       .beforePlacing = {hide(&S::tpscam), hide(&S::ice), hide(&S::crouch), hide(&S::SpiderTrans),
                         hide(&S::CarTrans), hide(&S::helitrans)},
       .afterEffect = {show(&S::robotbutton)},
       .completion = &S::SpiderTransformation,
       .wait = kSpiderWait,
       .settled = {hide(&S::drvbus), hide(&S::drvcar), show(&S::spider), hide(&S::sprint),
                   hide(&S::ice), hide(&S::crouch), show(&S::spiderRun), show(&S::tpscam),
                   hide(&S::RobotSpiderTransform), hide(&S::drvcam), hide(&S::drvcanvas),
                   hide(&S::CarTrans), hide(&S::bustrans), hide(&S::helitrans),
                   hide(&S::SpiderTrans), hide(&S::droneAI)},
       .returning = {hide(&S::SpiderTrans), hide(&S::CarTrans), hide(&S::helitrans)},
       .ownReturnPoints = true,
       .reverse = &S::reverseSpider,
       .reverseBeforeWait = {hide(&S::spider)},
       .reverseAfterWait = {show(&S::sprint), show(&S::ice), show(&S::crouch),
                            show(&S::SpiderTrans), show(&S::CarTrans), show(&S::helitrans),
                            hide(&S::ReverseRobotSpiderTransform), hide(&S::drvcanvas),
                            show(&S::RobotPlayer), uncover, clearFlag}},
  };
  // This checks the number of rows, not their order. `index` is used directly as the position, so
  // the rows must also stand in the order of `FormIndex`.
  static_assert(std::size(kForms) == kFormCount);
  return kForms[static_cast<std::size_t>(index)];
}

// Carries out one list from a row, front to back. The form is passed along because clearing the
// flag needs to know which flag belongs to it.
void SiitingCar::run(const Form& f, const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    switch (step.kind) {
      case Step::Kind::Show:
        activate(step.field);
        break;
      case Step::Kind::Hide:
        deactivate(step.field);
        break;
      case Step::Kind::CoverScreen:
        // A fade lasting 0 seconds covers the screen at once; `UncoverScreen` takes 2 seconds to
        // clear it.
        fadeGameManagerImage(1, 0);
        break;
      case Step::Kind::UncoverScreen:
        fadeGameManagerImage(0, kFadeOutSeconds);
        break;
      case Step::Kind::ClearFlag:
        this->*f.flag = false;
        break;
    }
  }
}

// The path shared by the four form buttons, from the press to the start of the completion
// coroutine. What differs between forms comes from the row, so a new difference belongs in the
// table rather than in a branch here.
void SiitingCar::transformTo(FormIndex index) {
  const Form& f = form(index);
  // Must come first: getting out moves the robot to the car's exit point and shows the walking
  // canvas and camera. Done later, it would move the robot after the effect was placed and undo
  // the row's hiding steps.
  leaveStreetCar();
  for (std::size_t i = 0; i < kFormCount; ++i) {
    const Form& other = form(static_cast<FormIndex>(i));
    // Raises this form's flag and lowers the rest in one pass, so going from helicopter to bus
    // leaves only `isinbusstate` set. Rows are compared by address, which works because `form`
    // returns references into a single table.
    this->*other.flag = &other == &f;
  }
  run(f, f.beforePlacing);
  // The four moves form a chain, each using the place set by the one before. For the helicopter,
  // the effect goes to the robot, the helicopter to the effect, the reverse effect to the
  // helicopter and the robot to the reverse effect, so all of them share the robot's spot.
  // Reordering them would pick up positions left over from an earlier change.
  moveTo(f.effect, &S::RobotPlayer);
  moveTo(f.vehicle, f.placedAt);
  moveTo(f.reverseEffect, f.vehicle);
  moveTo(&S::RobotPlayer, f.reverseEffect);
  // The effect takes the robot's place on screen only after the placement has read the robot's
  // position.
  deactivate(&S::RobotPlayer);
  activate(f.effect);
  run(f, f.afterEffect);
  // The rest of the change happens in the coroutine, so this returns while the effect is still
  // playing.
  start((this->*f.completion)());
}

// Holds `f` by reference across the wait, which works because the rows are static. A `Form` built
// on the stack would be gone when the coroutine resumes.
engine::Sequence SiitingCar::completion(const Form& f) {
  run(f, f.beforeWait);
  co_await engine::wait(f.wait);
  run(f, f.settled);
}

// Same pattern for the way back, and the same need for a row that outlives the wait. The form's
// flag falls in the last list, so the form still counts as active until the wait is over.
engine::Sequence SiitingCar::reverseOf(const Form& f) {
  run(f, f.reverseBeforeWait);
  co_await engine::wait(kReverseWait);
  run(f, f.reverseAfterWait);
}

// The button methods differ only in the row they choose; `transformTo` does the work.
void SiitingCar::RobotCar() {
  transformTo(FormIndex::Car);
}
void SiitingCar::RobotBus() {
  transformTo(FormIndex::Bus);
}
void SiitingCar::RobotHeli() {
  transformTo(FormIndex::Heli);
}
void SiitingCar::RobotSpider() {
  transformTo(FormIndex::Spider);
}

// These wrappers exist as members without parameters because the table stores pointers of that
// shape.
engine::Sequence SiitingCar::CarTransformation() {
  return completion(form(FormIndex::Car));
}
engine::Sequence SiitingCar::BusTransformation() {
  return completion(form(FormIndex::Bus));
}
engine::Sequence SiitingCar::HeliTransformation() {
  return completion(form(FormIndex::Heli));
}
engine::Sequence SiitingCar::SpiderTransformation() {
  return completion(form(FormIndex::Spider));
}

// ---------------------------------------------------------------- back to robot form

void SiitingCar::Robots() {
  // Comes before the list is walked, so the robot is out of the street car and the walking rig is
  // back before any form is reversed.
  leaveStreetCar();
  deactivate(&S::tpscam);
  // Indexed, not a range: the return steps may reach content that edits the list.
  for (std::size_t i = 0; i < RobotsObjects.size(); ++i) {
    // The handle is resolved anew on each pass, so an entry whose object is gone is logged by its
    // index and skipped without ending the loop.
    engine::GameObject* element = RobotsObjects[i].get();
    if (!element) {
      steps_.logEntryNotSet(*this, &S::RobotsObjects, i, "it is skipped", "element");
      continue;
    }
    // An object that is active in the hierarchy marks where the robot comes back; inactive entries
    // are passed over.
    if (element->activeInHierarchy()) returnAt(*element);
  }
}

void SiitingCar::returnAt(engine::GameObject& element) {
  // Wraps the element because `moveTo` takes its destination as a handle.
  const engine::Handle<engine::GameObject> at(&element);
  // The walking view and form buttons are shown for every form, and the row's `returning` list
  // then hides what must wait. For the helicopter, `walkcanvas` is shown here, hidden again below
  // and shown for good after the reverse wait. With no flag set, what is shown here simply stays.
  activate(&S::tpscam);
  deactivate(&S::drvcam);
  activate(&S::walkcanvas);
  activate(&S::CarTrans);
  activate(&S::bustrans);
  activate(&S::helitrans);
  activate(&S::SpiderTrans);
  // Each flag is tested on its own, in the table's order; normally exactly one is set.
  for (std::size_t i = 0; i < kFormCount; ++i) {
    const Form& f = form(static_cast<FormIndex>(i));
    // `transformTo` leaves one flag raised, so one row normally matches. The flag is not lowered
    // here but by the reverse coroutine.
    if (!(this->*f.flag)) continue;
    // Must follow the shared block above, which would otherwise show again what this list hides.
    run(f, f.returning);
    activate(f.reverseEffect);
    if (f.ownReturnPoints) {
      returnAtSpiderPoints(element);
    } else {
      moveTo(f.reverseEffect, at, "RobotsObjects element");
      moveTo(&S::RobotPlayer, at, "RobotsObjects element");
    }
    run(f, f.returned);
    // Hidden while the reverse plays, during which the form's flag is still set; the next form
    // change shows it again.
    deactivate(&S::robotbutton);
    start((this->*f.reverse)());
  }
}

// Kept apart from the table: the spider's points are found in the element's children, with a
// log line of their own when one is missing, where the other forms just use the element.
void SiitingCar::returnAtSpiderPoints(engine::GameObject& element) {
  // The spider's own points: child 2 for the effect, child 0 of child 0 for the robot. A
  // spider built without them keeps the effect or the robot where it is.
  engine::GameObject* effectPoint = element.childCount() > 2 ? element.child(2) : nullptr;
  // The effect point and the robot's seat are looked up independently, so a spider that lacks one
  // still uses the other. Each count is checked before the child is asked for.
  engine::GameObject* body = element.childCount() > 0 ? element.child(0) : nullptr;
  engine::GameObject* seat = body && body->childCount() > 0 ? body->child(0) : nullptr;
  if (effectPoint)
    moveTo(&S::ReverseRobotSpiderTransform, effectPoint, "RobotsObjects element child 2");
  else
    steps_.logOnce(element.path() + "#2",
                   "spider '" + element.path() + "' has no child 2; the reverse effect stays put");
  if (seat)
    moveTo(&S::RobotPlayer, seat, "RobotsObjects element child 0/0");
  else
    steps_.logOnce(element.path() + "#0/0",
                   "spider '" + element.path() +
                       "' has no child 0 of child 0; the robot comes back where it stands");
}

engine::Sequence SiitingCar::reverseheli() {
  return reverseOf(form(FormIndex::Heli));
}
engine::Sequence SiitingCar::reversecar() {
  return reverseOf(form(FormIndex::Car));
}
engine::Sequence SiitingCar::reverseBus() {
  return reverseOf(form(FormIndex::Bus));
}
engine::Sequence SiitingCar::reverseSpider() {
  return reverseOf(form(FormIndex::Spider));
}

// ---------------------------------------------------------------- street cars

engine::GameObject* SiitingCar::streetCar(const char* operation) {
  // Gives the street car, or null after logging the operation's name. This goes to the plain log,
  // not through `logOnce`, so each such press leaves a line.
  engine::GameObject* street = currentCar.get();
  if (!street)
    engine::log(std::string("SiitingCar: ") + operation +
                " without a street car ('currentCar' is empty: no car's entry trigger was "
                "entered, or the car is gone); nothing happens");
  return street;
}

platform::CarController* SiitingCar::carController(engine::GameObject& street) {
  // Callers must cope with null: the car can still be entered and left, but it is not driven. The
  // path in the key gives each car its own log entry.
  auto* controller = street.getComponent<platform::CarController>();
  if (!controller)
    steps_.logOnce(street.path() + ":CarController",
                   "street car '" + street.path() + "' has no CarController; it is not driven");
  return controller;
}

void SiitingCar::setKinematic(engine::GameObject& street, bool kinematic) {
  // A kinematic body is not moved by forces, so the flag is cleared for driving and set again when
  // the player gets out.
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
  // `currentCar` stays set after getting out, so it cannot tell whether the player is seated; the
  // hidden rig does. `activeSelf` looks at the rig's own switch, so a rig that is hidden only
  // through its parent does not count as seated.
  if (!rig || rig->activeSelf() || !currentCar) return;
  engine::log("SiitingCar: a form button pressed in a street car; getting out first");
  CarOut();
}

// Moves the player from walking to driving: minimap and time bonus first, then cameras and
// canvases, then the car itself. Without a street car it returns before anything is changed.
void SiitingCar::CarSitting() {
  engine::GameObject* street = streetCar("CarSitting");
  if (!street) return;
  steps_.followOnMinimap(runtime(), street);
  if (GameManager* gm = gameManager()) {
    // The size is checked because the list belongs to the game manager and may be shorter than two
    // entries. The bonus is added on each entry, so getting in twice adds 400 seconds.
    if (gm->m_leftTime.size() > kLevelTwoLimit)
      gm->m_leftTime[kLevelTwoLimit] += kStreetCarBonus;
    else
      steps_.logOnce("GameManager.m_leftTime",
                     "the game manager's 'm_leftTime' has no level-2 entry; entering a street "
                     "car adds no time");
  }
  deactivate(&S::shooters);
  deactivate(&S::walkcanvas);
  activate(&S::drvcam);
  deactivate(&S::tpscam);
  // Covers the change of view, and shows the driving canvas as its own step behind the cover.
  start(ImageFading());
  setKinematic(*street, false);
  // Resolved once and used twice below, so the buttons and the aiming canvas are switched on the
  // same trigger.
  DriveVehicle* trigger = DriveVehicle::Instance.get();
  if (trigger) {
    steps_.setActive(*trigger, &DriveVehicle::button, false);
    steps_.setActive(*trigger, &DriveVehicle::Caroutbutton, true);
  } else {
    steps_.logOnce("DriveVehicle.Instance",
                   "no DriveVehicle registered; the get-in and get-out buttons and the aiming "
                   "canvas are left as they are");
  }
  platform::CarController* controller = carController(*street);
  if (controller) controller->setEnabled(true);
  if (trigger) steps_.setActive(*trigger, &DriveVehicle::AimCanvas, false);
  // A car without a controller gets this far with the get-out button already shown when a trigger
  // exists, so the player can still leave; only the camera target is skipped.
  if (!controller) return;
  if (platform::CarCamera* camera = steps_.carCamera(runtime(), drvcam.get()))
    camera->target = &controller->gameObject();
}

// Covers the screen at once, shows the driving canvas behind the cover, holds it for 0.5 and then
// clears it over 2 seconds. This uses the controller's own `pnWait`, not the game manager's image
// of the same name.
engine::Sequence SiitingCar::ImageFading() {
  steps_.fade(*this, &S::pnWait, 1, 0);
  activate(&S::drvcanvas);
  co_await engine::wait(kStreetCarFadeDelay);
  steps_.fade(*this, &S::pnWait, 0, kFadeOutSeconds);
}

// Reverses `CarSitting` step by step, except for the time bonus, which is kept. `leaveStreetCar`
// relies on the rig being shown again here, because `currentCar` is not cleared.
void SiitingCar::CarOut() {
  engine::GameObject* street = streetCar("CarOut");
  if (!street) return;
  if (engine::GameObject* robot = steps_.get(*this, &S::RobotPlayer))
    steps_.followOnMinimap(runtime(), robot);
  // The controller is switched off before the body becomes kinematic, so driving ends before the
  // car is parked.
  if (platform::CarController* controller = carController(*street)) controller->setEnabled(false);
  activate(&S::shooters);
  activate(&S::walkcanvas);
  deactivate(&S::drvcam);
  activate(&S::tpscam);
  start(CarOutImageFading());
  setKinematic(*street, true);
  // The car's first child serves as the exit point, so the order of children in content matters.
  // Without one, the robot appears where it was last placed.
  if (street->childCount() > 0)
    moveTo(&S::RobotPlayer, street->child(0), "currentCar child 0");
  else
    steps_.logOnce(street->path() + "#0", "street car '" + street->path() +
                                              "' has no child 0 (exit point); the robot stays");
}

// Matches `ImageFading` in timing, but hides the driving canvas behind the cover.
engine::Sequence SiitingCar::CarOutImageFading() {
  steps_.fade(*this, &S::pnWait, 1, 0);
  deactivate(&S::drvcanvas);
  co_await engine::wait(kStreetCarFadeDelay);
  steps_.fade(*this, &S::pnWait, 0, kFadeOutSeconds);
}

// ---------------------------------------------------------------- helpers

void SiitingCar::activate(Field field) {
  steps_.setActive(*this, field, true);
}

void SiitingCar::deactivate(Field field) {
  steps_.setActive(*this, field, false);
}

void SiitingCar::moveTo(Field what, Field where) {
  steps_.moveTo(*this, what, where);
}

// For destinations that are not fields of this class, such as a list element or a car's child;
// `whereField` gives the log a name for them.
void SiitingCar::moveTo(Field what, const engine::Handle<engine::GameObject>& where,
                        std::string_view whereField) {
  steps_.moveTo(this->*what, steps_.displayName(*this, what), where, whereField);
}

void SiitingCar::showModes(bool story, bool deathMatch, bool helicopterAttack) {
  // The order must match the `Modes` list in content: story, death match, helicopter attack. A
  // shorter list is allowed, and each absent position is logged under its own name, such as
  // `Modes[2]`.
  const bool wanted[] = {story, deathMatch, helicopterAttack};
  for (std::size_t i = 0; i < 3; ++i) {
    const std::string modes(SceneSteps::nameOf(*this, &S::Modes));
    const std::string field = modes + "[" + std::to_string(i) + "]";
    if (i < Modes.size())
      steps_.setActive(Modes[i], wanted[i], field);
    else
      steps_.logOnce(field,
                     "'" + modes + "' has no element " + std::to_string(i) + "; it is skipped");
  }
}

GameManager* SiitingCar::gameManager() {
  // Looked up on each call rather than kept, so a manager that appears later is picked up. Callers
  // test for null and skip only their own step.
  GameManager* gm = GameManager::instance.get();
  if (!gm)
    steps_.logOnce("GameManager.instance",
                   "no GameManager in the scene; its texts, fade image, time limit and level "
                   "outcomes are skipped");
  return gm;
}

void SiitingCar::fadeGameManagerImage(float alpha, float seconds) {
  // Fades the game manager's `pnWait`, which the form changes use, while street cars fade this
  // class's own.
  if (GameManager* gm = gameManager()) steps_.fade(*gm, &GameManager::pnWait, alpha, seconds);
}

void SiitingCar::setGameManagerText(bool briefing, const char* text) {
  GameManager* gm = gameManager();
  if (!gm) return;
  // Briefings and end results go to two different text fields; the member pointer selects one and
  // also names it in the log if it is unset.
  const auto field = briefing ? &GameManager::gameMsgs : &GameManager::conditiontext;
  if (engine::Text* t = (gm->*field).get()) {
    t->setText(text);
    return;
  }
  steps_.logNotSetOn("the game manager's", *gm, field, "its text is not written");
}

// ---------------------------------------------------------------- registration

void SiitingCar::registerType(engine::TypeBuilder<SiitingCar>& t) {
  // The strings are the names used from outside the code, so renaming a member must leave its
  // string as it is.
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
  // The four form flags are registered as plain fields, so a value set through them bypasses
  // `transformTo` and its rule of one raised flag.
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
  // The button actions and clock getters can be called by name; the coroutines are not registered,
  // as `transformTo`, `returnAt` and the street-car methods start them.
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
