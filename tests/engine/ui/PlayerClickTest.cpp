// A press as a player: the scenario driver's `click` refuses a button that a panel or another
// control covers at its centre, with the reason, on a small scene built in code and on the
// game's own pause panel; the same button is pressed once the cover is gone or faded out.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/Registration.h"
#include "app/scenario/Probe.h"
#include "app/scenario/ScenarioDriver.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PlayerClick.h"
#include "engine/ui/RectLayout.h"

namespace app {
namespace {

class PlayerClickTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { registerAllTypes(); }

  void SetUp() override {
    engine::Log::get().setQuiet(true);
    engine::TypeRegistry::get().install(rt);
    // A HUD button, and after it a dialog root at order 10 whose panel (a raycast target) is
    // closed at the start and covers the HUD button's centre when open.
    rt.catalogue().add("Game", [] {
      return std::make_unique<engine::FunctionSceneSource>(
          std::vector<std::function<void(engine::Scene&)>>{[](engine::Scene& s) {
            auto& hud = s.createObject("Hud");
            auto& fire = s.createObject("Fire", &hud);
            fire.addComponent<engine::RectLayout>(100, 100, 200, 80);
            fire.addComponent<engine::Button>();
            auto& dialogs = s.createObject("Dialogs");
            dialogs.addComponent<engine::Canvas>(10);
            auto& panel = s.createObject("Panel", &dialogs);
            panel.addComponent<engine::RectLayout>(0, 0, 640, 720);
            panel.addComponent<engine::Image>().setRaycastTarget(true);
            panel.setActive(false);
            auto& close = s.createObject("Close", &panel);
            close.addComponent<engine::RectLayout>(400, 500, 200, 80);
            close.addComponent<engine::Button>();
          }});
    });
  }
  void TearDown() override { engine::Log::get().setQuiet(false); }

  ScenarioOutcome run(const std::string& text) { return driver.run(text, "t.scenario"); }

  engine::Runtime rt;
  ScenarioDriver driver{rt};
};

TEST_F(PlayerClickTest, AClickOnAButtonUnderAPanelStopsTheScriptWithTheReason) {
  const std::string prefix =
      "start\n"
      "subscribe Button@/Hud/Fire.onClick &probe.fired\n"
      "click /Hud/Fire\n"
      "activate /Dialogs/Panel\n"
      "click /Dialogs/Panel/Close\n";
  ScenarioOutcome covered = run(prefix + "click /Hud/Fire\n");
  EXPECT_EQ(covered.exitCode, 2);
  EXPECT_EQ(covered.message,
            "t.scenario:6: cannot click /Hud/Fire: /Hud/Fire is covered by /Dialogs/Panel, which "
            "takes a press at its centre");
  EXPECT_EQ(Probe::get().count("fired"), 1) << "only the click before the panel opened";

  // Faded out, the panel no longer takes the pointer; closed, it covers nothing.
  for (const char* uncover : {"set /Dialogs/Panel.alpha 0\n", "deactivate /Dialogs/Panel\n"}) {
    Probe::get().reset();
    ScenarioOutcome r = run(prefix + uncover + "click /Hud/Fire\nexpect Probe.fired == 2\n");
    EXPECT_EQ(r.exitCode, 0) << uncover << r.message;
  }
}

// ---------------------------------------------------------------- the button a field names

/// Names buttons by field, as the game's behaviours do; `instance` publishes one of them.
class ButtonHolder : public engine::Behaviour {
 public:
  engine::Handle<engine::GameObject> target;
  engine::Handle<engine::Button> button;
  static inline engine::Handle<ButtonHolder> instance;
  static void registerType(engine::TypeBuilder<ButtonHolder>& t) {
    t.base<engine::Behaviour>();
    t.field("target", &ButtonHolder::target);
    t.field("button", &ButtonHolder::button);
    t.published(&ButtonHolder::instance);
  }
};

TEST(FieldObject, ReadsTheNamedObjectThroughTheRegistry) {
  registerAllTypes();
  engine::TypeRegistry::get().add<ButtonHolder>("ButtonHolder", &ButtonHolder::registerType);
  engine::Runtime rt;
  auto& a = rt.createObject("A");
  auto& b = rt.createObject("B");
  auto& fire = rt.createObject("Fire");
  engine::Button& fireButton = fire.addComponent<engine::Button>();
  auto& first = a.addComponent<ButtonHolder>();
  auto& second = b.addComponent<ButtonHolder>();
  first.target = &a;
  second.target = &b;
  second.button = &fireButton;

  // Without a published instance, the first live holder; a component field names its object.
  EXPECT_EQ(engine::fieldObject(rt, "ButtonHolder", "target"), &a);
  a.setActive(false);
  EXPECT_EQ(engine::fieldObject(rt, "ButtonHolder", "target"), &b) << "active objects first";
  EXPECT_EQ(engine::fieldObject(rt, "ButtonHolder", "button"), &fire);
  ButtonHolder::instance = &first;
  EXPECT_EQ(engine::fieldObject(rt, "ButtonHolder", "target"), &a) << "the published instance wins";
  EXPECT_EQ(engine::fieldObject(rt, "ButtonHolder", "button"), nullptr) << "a null reference";
  EXPECT_EQ(engine::fieldObject(rt, "ButtonHolder", "nope"), nullptr);
  EXPECT_EQ(engine::fieldObject(rt, "NoSuchClass", "target"), nullptr);
  ButtonHolder::instance = {};
}

// ---------------------------------------------------------------- the game's own pause panel

namespace fs = std::filesystem;

struct ProcessRun {
  int exitCode = -1;
  std::string err;
};

ProcessRun runGameScenario(const std::string& script) {
  const fs::path dir = fs::temp_directory_path() / ("player-click-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path file = dir / "t.scenario";
  std::ofstream(file) << script;
  const std::string command = std::string(ROBOTS_BINARY) + " --headless --scenario " +
                              file.string() + " --content " + ROBOTS_SOURCE_DIR + "/content >" +
                              (dir / "out").string() + " 2>" + (dir / "err").string() +
                              " </dev/null";
  const int status = std::system(command.c_str());
  ProcessRun r;
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(dir / "err");
  std::stringstream s;
  s << in.rdbuf();
  r.err = s.str();
  fs::remove_all(dir);
  return r;
}

TEST(PlayerClickOnTheGame, PausedTheHudButtonsCannotBeClickedAndThePanelsOwnCan) {
  const std::string level =
      "start\n"
      "await scene MainMenu within 10\n"
      "call GunSelection.SelectMode(1)\n"
      "set Preferences.Level 1\n"
      "load GamePlayRobots\n"
      "frames 2\n"
      "ads interstitial not-ready\n"
      "click /Canvas/dailGamePlay/Pause\n";
  ProcessRun covered = runGameScenario(level + "click SiitingCar.CarTrans\n");
  EXPECT_EQ(covered.exitCode, 2) << covered.err;
  EXPECT_NE(covered.err.find(":9: cannot click SiitingCar.CarTrans: /FormButtons/CarTrans is "
                             "covered by /Canvas/dailPause, which takes a press at its centre"),
            std::string::npos)
      << covered.err;

  ProcessRun resumed = runGameScenario(level +
                                       "click /Canvas/dailPause/Resume\n"
                                       "expect time-scale == 1\n"
                                       "click SiitingCar.CarTrans\n"
                                       "expect SiitingCar.isincar == true\n");
  EXPECT_EQ(resumed.exitCode, 0) << resumed.err;
}

}  // namespace
}  // namespace app
