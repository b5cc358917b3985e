// The gameplay scene's mode-content switch: per play mode, which content it activates (never
// deactivating any), the story mode's car camera, and a missing mode entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Registration.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "frontend/ChooseGun.h"
#include "frontend/GunSelection.h"
#include "transform/SiitingCar.h"

namespace game {
namespace {

// Builds a small scene by hand with a panel holding the play mode, a car with its camera, and the
// mode contents, then runs one frame and compares which objects are active. ChooseGun is never
// handed the mode; it has to come from the GunSelection in the same runtime. The parameterised
// test walks a table of modes, and a separate test gives ChooseGun a list too short for its mode.
constexpr float kFrame = 1.0f / 60;

struct ModeCase {
  const char* name;
  int mode;
  std::vector<bool> active;  // Modes[0..2] afterwards, all starting inactive but Modes[2]
  bool carCameraOn;
};

class ChooseGunTest : public testing::TestWithParam<ModeCase> {
 protected:
  void SetUp() override {
    app::registerAllTypes();
    engine::Log::get().startCapture();
  }
  void TearDown() override { engine::Log::get().stopCapture(); }
  engine::Runtime rt;
};

TEST_P(ChooseGunTest, ActivatesTheChosenModesContentOnly) {
  const ModeCase& c = GetParam();
  // The field is written directly because SelectMode would also carry out the mode's menu step,
  // such as leaving for another scene.
  rt.createObject("ModePanel").addComponent<GunSelection>().GunIndex = c.mode;
  engine::GameObject& car = rt.createObject("Player");
  // The car stays inactive until drvcam is assigned, so the controller has its camera by the time
  // it first becomes active.
  car.setActive(false);
  auto& controller = car.addComponent<SiitingCar>();
  engine::GameObject& drvcam = rt.createObject("drvcam");
  controller.drvcam = &drvcam;
  car.setActive(true);
  auto& choose = rt.createObject("ChooseGun").addComponent<ChooseGun>();
  for (const char* name : {"LevelContent", "DeathMatch", "HeliAttack"}) {
    engine::GameObject& o = rt.createObject(name);
    // Starting this entry active is what tests the "never deactivating" rule: Story activates
    // Modes[0], and Modes[2] must still be active afterwards.
    o.setActive(std::string(name) == "HeliAttack");
    choose.Modes.emplace_back(&o);
  }
  rt.runFrame(kFrame);
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_EQ(choose.Modes[i]->activeSelf(), c.active[i]) << "Modes[" << i << "]";
  EXPECT_EQ(drvcam.activeSelf(), c.carCameraOn);
}

INSTANTIATE_TEST_SUITE_P(Modes, ChooseGunTest,
                         testing::Values(ModeCase{"None", 0, {false, false, true}, true},
                                         ModeCase{"Story", 1, {true, false, true}, false},
                                         ModeCase{"DeathMatch", 2, {false, true, true}, false},
                                         ModeCase{
                                             "HelicopterAttack", 3, {false, false, true}, true},
                                         ModeCase{"Stunts", 4, {false, false, true}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ChooseGunMissingTest, AMissingModeEntryIsSkippedWithOneLine) {
  app::registerAllTypes();
  engine::Log::get().startCapture();
  engine::Runtime rt;
  rt.createObject("ModePanel").addComponent<GunSelection>().GunIndex = 3;
  auto& choose = rt.createObject("ChooseGun").addComponent<ChooseGun>();
  choose.Modes.emplace_back(&rt.createObject("LevelContent"));
  rt.runFrame(kFrame);
  // Mode 3 maps to index 2 (mode minus one), while the list holds only index 0.
  EXPECT_EQ(engine::Log::get().count("ChooseGun: 'Modes[2]' is not set"), 1u);
  engine::Log::get().stopCapture();
}

}  // namespace
}  // namespace game
