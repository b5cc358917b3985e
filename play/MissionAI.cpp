/*
 * Prepares one mission when its level content comes alive. Creation publishes the mission,
 * enabling it writes the counter text, and the first frame switches on the controller's counter
 * object, then arranges the character and cameras by the mission value. The mission values are
 * also exposed to the type registry as constants, each with its own getter and a setter that
 * refuses writes.
 */
#include "play/MissionAI.h"

#include <string>

#include "core/Preferences.h"
#include "engine/Log.h"
#include "transform/SiitingCar.h"

namespace game {

namespace {

/// The value of a `Mission` constant, for the registered constants.
template <Mission M>
int missionValue() {
  return static_cast<int>(M);
}

/// Writes to a `Mission` constant are refused.
template <Mission M>
void refuseMissionWrite(int) {
  engine::log("Mission: the values are constants; the write to " +
              std::to_string(static_cast<int>(M)) + " is ignored");
}

// The mission is a template argument, so each constant gets its own pair of plain functions that
// need no stored state.
template <Mission M>
void addMissionConstant(engine::TypeBuilder<MissionType>& t, const char* name) {
  t.staticProperty(name, &missionValue<M>, &refuseMissionWrite<M>);
}

}  // namespace

void MissionAI::setControllerObject(const SiitingCar& controller,
                                    engine::Handle<engine::GameObject> SiitingCar::*field,
                                    bool active) {
  // The member pointer lets one helper serve different controller objects, and the same pointer
  // tells the log call which field was unset.
  if (engine::GameObject* o = (controller.*field).get())
    o->setActive(active);
  else
    steps_.logNotSetOn("the transformation controller's", controller, field, "skipped");
}

void MissionAI::onCreate() {
  // There is one handle for the class, so the mission created last is the one others reach.
  instance = this;
}

void MissionAI::onEnable() {
  // Written at each enabling, so the text picks up a counter that changed while this behaviour was
  // disabled.
  showCounter();
}

void MissionAI::showCounter() {
  if (engine::Text* text = EnemiesCounter.get()) text->setText(std::to_string(counter));
}

void MissionAI::onFirstFrame() {
  // Fetched once for the whole method; a missing controller is logged here, and the later steps
  // only test for null.
  SiitingCar* controller = SiitingCar::instance.get();
  if (controller)
    setControllerObject(*controller, &SiitingCar::ecounter, true);
  else
    engine::log("MissionAI on '" + gameObject().path() +
                "': no transformation controller is published; its objects are left as they are");

  if (mission == Mission::Mission10) {
    // The character stays where the scene placed it.
  } else if (mission == Mission::Mission11) {
    // The level is played in the car from the start.
    steps_.setActive(*this, &MissionAI::Characterlist, false, "the character is left as it is");
    if (controller) setControllerObject(*controller, &SiitingCar::tpscam, false);
    // Only the text component is disabled, so showCounter can still set its text without it being
    // drawn.
    if (engine::Text* text = EnemiesCounter.get()) text->setEnabled(false);
    if (controller) {
      setControllerObject(*controller, &SiitingCar::drvcam, true);
      setControllerObject(*controller, &SiitingCar::drvcanvas, true);
    }
  } else if (mission < Mission::Mission1 || mission > Mission::Mission9) {
    // Reached only for values outside 0 to 10, since 9 and 10 are handled by the branches above.
    engine::log("MissionAI: mission value " + std::to_string(static_cast<int>(mission)) +
                " is not a mission; the character is left where it is");
  } else {
    engine::GameObject* character = Characterlist.get();
    engine::GameObject* start = startingpoint.get();
    // Both objects are needed, and only the position is taken over, so the character keeps its own
    // rotation.
    if (character && start)
      character->transform().setPosition(start->transform().position());
    else
      steps_.logOnce("Characterlist|startingpoint",
                     "'" + std::string(SceneSteps::nameOf(*this, &MissionAI::Characterlist)) +
                         "' or '" +
                         std::string(SceneSteps::nameOf(*this, &MissionAI::startingpoint)) +
                         "' is not set; the character is not moved");
  }

  engine::log("******* Level NO : " + std::to_string(Preferences::Instance().getLevel()));
}

void MissionAI::registerType(engine::TypeBuilder<MissionAI>& t) {
  t.staticField("instance", &MissionAI::instance);
  t.published(&MissionAI::instance);
  t.field("EnemiesCounter", &MissionAI::EnemiesCounter);
  t.field("counter", &MissionAI::counter);
  t.field("startingpoint", &MissionAI::startingpoint);
  t.field("Characterlist", &MissionAI::Characterlist);
  t.field("mission", &MissionAI::mission);
}

void MissionType::registerType(engine::TypeBuilder<MissionType>& t) {
  // Template arguments must be known at compile time, hence one line per value. A value added to
  // the enum needs a line here and a place in the branches of onFirstFrame, which otherwise logs
  // it as not a mission.
  addMissionConstant<Mission::Mission1>(t, "Mission1");
  addMissionConstant<Mission::Mission2>(t, "Mission2");
  addMissionConstant<Mission::Mission3>(t, "Mission3");
  addMissionConstant<Mission::Mission4>(t, "Mission4");
  addMissionConstant<Mission::Mission5>(t, "Mission5");
  addMissionConstant<Mission::Mission6>(t, "Mission6");
  addMissionConstant<Mission::Mission7>(t, "Mission7");
  addMissionConstant<Mission::Mission8>(t, "Mission8");
  addMissionConstant<Mission::Mission9>(t, "Mission9");
  addMissionConstant<Mission::Mission10>(t, "Mission10");
  addMissionConstant<Mission::Mission11>(t, "Mission11");
}

}  // namespace game
