// Keys that press the gameplay's on-screen buttons: each presses its button only while a player
// could press it (shown, interactable, and not under a panel at its centre), falls through to
// its next candidate (get in, then get out; pause, then resume), and leaves the key's other
// controls (held flight keys, attack taps) as they were; the sprint key holds its button.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/window/InputMapper.h"
#include "engine/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "tests/support/GameTest.h"
#include "transform/DriveVehicle.h"
#include "transform/SiitingCar.h"

namespace app {
namespace {

class ButtonKeysTest : public game::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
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
    controller.crouch = button("crouch");
    auto& triggerObject = rt.createObject("Trigger");
    triggerObject.setActive(false);
    auto& trigger = triggerObject.addComponent<game::DriveVehicle>();
    trigger.button = button("GetIn");
    trigger.Caroutbutton = button("GetOut");
    wired("Pause", "BtnPause");
    wired("Resume", "BtnResume");
    wired("Horn", "HornPlay");
    wired("Siren", "SirenPlay");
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
      {SDLK_t, {}, {}, {"Horn"}},
      {SDLK_y, {}, {}, {"Siren"}},
      {SDLK_y, {"Siren"}, {}, {}},
      {SDLK_v, {}, {}, {"crouch"}},
      {SDLK_v, {"crouch"}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GetKeyName(c.key));
    for (const char* name : {"CarTrans", "bustrans", "helitrans", "SpiderTrans", "robotbutton",
                             "GetIn", "GetOut", "Pause", "Resume", "Horn", "Siren", "crouch"}) {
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

// The pause panel opened over the HUD: a key reaches only a button that a click at its centre
// would, and the panel's own buttons stay within reach.
TEST_F(ButtonKeysTest, AKeyPressesOnlyAButtonThatAClickAtItsCentreWouldReach) {
  object("CarTrans").addComponent<engine::RectLayout>(1100, 200, 150, 60);
  object("Pause").addComponent<engine::RectLayout>(20, 10, 140, 56);
  engine::GameObject& resume = object("Resume");
  resume.addComponent<engine::RectLayout>(540, 300, 200, 64);
  auto& dialogs = rt.createObject("Dialogs");
  dialogs.addComponent<engine::Canvas>(100);
  auto& panel = rt.createObject("PausePanel", &dialogs);
  panel.addComponent<engine::RectLayout>(0, 0, 1280, 720);
  panel.addComponent<engine::Image>().setRaycastTarget(true);
  resume.setParent(&panel);

  tap(SDLK_c);
  tap(SDLK_ESCAPE);
  EXPECT_EQ(clicks, std::vector<std::string>{"Resume"}) << "the HUD is under the pause panel";
  clicks.clear();
  panel.setActive(false);
  tap(SDLK_c);
  tap(SDLK_ESCAPE);
  EXPECT_EQ(clicks, (std::vector<std::string>{"CarTrans", "Pause"}));
}

// Left Shift holds the sprint button: pressed on key down, released (and clicked, as a lifted
// finger) on key up; found through its wired press call when no behaviour field names it; let go
// without a click when the window loses focus.
TEST_F(ButtonKeysTest, TheSprintKeyHoldsItsButtonWhileItIsDown) {
  engine::GameObject* sprint = button("Sprint");
  auto& b = *sprint->getComponent<engine::Button>();
  engine::ButtonCall start, stop;
  start.operation = "StartSprint";
  stop.operation = "StopSprint";
  b.onPressCalls.push_back(start);
  b.onReleaseCalls.push_back(stop);
  std::vector<std::string> heard;
  b.addPressListener([&] { heard.push_back("press"); });
  b.addReleaseListener([&] { heard.push_back("release"); });

  mapper.key(SDLK_LSHIFT, true);
  EXPECT_TRUE(b.isPressed());
  rt.runFrame(1.0f / 60);
  EXPECT_TRUE(rt.input().getKey(engine::Key::LeftShift)) << "the key itself is held too";
  EXPECT_TRUE(b.isPressed()) << "held over frames";
  mapper.key(SDLK_LSHIFT, false);
  EXPECT_FALSE(b.isPressed());
  EXPECT_EQ(heard, (std::vector<std::string>{"press", "release"}));
  EXPECT_EQ(clicks, std::vector<std::string>{"Sprint"});

  heard.clear();
  clicks.clear();
  mapper.key(SDLK_LSHIFT, true);
  mapper.releaseAll();
  mapper.key(SDLK_LSHIFT, false);
  EXPECT_FALSE(b.isPressed());
  EXPECT_EQ(heard, (std::vector<std::string>{"press", "release"}));
  EXPECT_TRUE(clicks.empty());

  sprint->setActive(false);
  mapper.key(SDLK_LSHIFT, true);
  mapper.key(SDLK_LSHIFT, false);
  EXPECT_EQ(heard.size(), 2u) << "a hidden sprint button is not pressed";
}

}  // namespace
}  // namespace app
