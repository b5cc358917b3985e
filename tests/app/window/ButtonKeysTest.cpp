// Keys that press the gameplay's on-screen buttons: each presses its button only while a player
// could press it, falls through to its next candidate (get in, then get out; pause, then
// resume), and leaves the key's other controls (held flight keys, attack taps) as they were.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Registration.h"
#include "app/window/InputMapper.h"
#include "engine/Button.h"
#include "engine/Runtime.h"
#include "engine/TypeRegistry.h"
#include "transform/DriveVehicle.h"
#include "transform/SiitingCar.h"

namespace app {
namespace {

class ButtonKeysTest : public testing::Test {
 protected:
  void SetUp() override {
    registerAllTypes();
    engine::TypeRegistry::get().install(rt);
    // The behaviours sit on inactive objects: only their fields are read, none of their hooks
    // run (their start-up would rearrange the buttons).
    auto& controllerObject = rt.createObject("Controller");
    controllerObject.setActive(false);
    auto& controller = controllerObject.addComponent<game::SiitingCar>();
    controller.CarTrans = button("CarTrans");
    controller.bustrans = button("bustrans");
    controller.helitrans = button("helitrans");
    controller.SpiderTrans = button("SpiderTrans");
    controller.robotbutton = button("robotbutton");
    auto& triggerObject = rt.createObject("Trigger");
    triggerObject.setActive(false);
    auto& trigger = triggerObject.addComponent<game::DriveVehicle>();
    trigger.button = button("GetIn");
    trigger.Caroutbutton = button("GetOut");
    wired("Pause", "BtnPause");
    wired("Resume", "BtnResume");
  }

  engine::GameObject* button(const std::string& name) {
    auto& o = rt.createObject(name);
    o.addComponent<engine::Button>().addListener([this, name] { clicks.push_back(name); });
    return &o;
  }
  void wired(const std::string& name, const char* operation) {
    engine::GameObject* o = button(name);
    engine::ButtonCall call;
    call.operation = operation;
    o->getComponent<engine::Button>()->onClickCalls.push_back(call);
  }
  engine::GameObject& object(const std::string& name) {
    for (const auto& root : rt.activeScene().roots())
      if (root->name() == name) return *root;
    throw std::runtime_error("no object " + name);
  }
  void tap(SDL_Keycode key) {
    mapper.key(key, true);
    mapper.key(key, false);
  }

  engine::Runtime rt;
  InputMapper mapper{rt};
  std::vector<std::string> clicks;
};

TEST_F(ButtonKeysTest, EachKeyPressesItsButtonOnlyWhileAPlayerCould) {
  struct Case {
    SDL_Keycode key;
    std::vector<std::string> hidden;
    std::vector<std::string> notInteractable;
    std::vector<std::string> clicked;
  };
  const Case cases[] = {
      {SDLK_c, {}, {}, {"CarTrans"}},
      {SDLK_b, {}, {}, {"bustrans"}},
      {SDLK_g, {}, {}, {"helitrans"}},
      {SDLK_x, {}, {}, {"SpiderTrans"}},
      {SDLK_r, {}, {}, {"robotbutton"}},
      {SDLK_c, {"CarTrans"}, {}, {}},
      {SDLK_c, {}, {"CarTrans"}, {}},
      {SDLK_f, {}, {}, {"GetIn"}},
      {SDLK_f, {"GetIn"}, {}, {"GetOut"}},
      {SDLK_f, {"GetIn", "GetOut"}, {}, {}},
      {SDLK_ESCAPE, {}, {}, {"Pause"}},
      {SDLK_ESCAPE, {"Pause"}, {}, {"Resume"}},
      {SDLK_ESCAPE, {}, {"Pause"}, {"Resume"}},
      // H taps the "H" attack; the helicopter is on G.
      {SDLK_h, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GetKeyName(c.key));
    for (const char* name : {"CarTrans", "bustrans", "helitrans", "SpiderTrans", "robotbutton",
                             "GetIn", "GetOut", "Pause", "Resume"}) {
      engine::GameObject& o = object(name);
      o.setActive(std::find(c.hidden.begin(), c.hidden.end(), name) == c.hidden.end());
      o.getComponent<engine::Button>()->setInteractable(std::find(c.notInteractable.begin(),
                                                                  c.notInteractable.end(),
                                                                  name) == c.notInteractable.end());
    }
    clicks.clear();
    tap(c.key);
    EXPECT_EQ(clicks, c.clicked);
  }
}

TEST_F(ButtonKeysTest, AKeyWithAButtonKeepsItsOtherControlsAndRepeatsPressNothing) {
  mapper.key(SDLK_c, true);
  rt.runFrame(1.0f / 60);
  EXPECT_EQ(clicks, std::vector<std::string>{"CarTrans"});
  EXPECT_TRUE(rt.input().touchHeld("C")) << "C is still the helicopter's flight key";
  mapper.key(SDLK_c, true);
  EXPECT_EQ(clicks.size(), 1u) << "a key already down presses nothing more";
  mapper.key(SDLK_c, false);
  rt.runFrame(1.0f / 60);
  EXPECT_FALSE(rt.input().touchHeld("C"));
  EXPECT_EQ(clicks.size(), 1u) << "releasing the key presses nothing";
}

}  // namespace
}  // namespace app
