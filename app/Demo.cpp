/*
 * Drives a runtime through one fixed short game and prints what comes of it. run() calls one
 * method per step; a step acts through press(), script() or a click on a wired button, then lets
 * frames pass with waitUntil() or play(), which run them through step(), where adverts are closed.
 * script() and press() answer with a reason on failure and with nothing on success, so a result
 * that tests true means it failed. Once the game time is used up, waits run no more frames and the
 * later steps soon return, though result() keeps a wait of its own.
 */
#include "app/Demo.h"

#include <cmath>
#include <utility>

#include "engine/Random.h"
#include "engine/ui/PlayerClick.h"
#include "platform/ads/AdvertSdk.h"

namespace app {

namespace {

constexpr float kStep = 1.0f / 60.0f;
/// Game time the first scene and the splash take before the menu (3 s + 1 s) and some slack.
constexpr double kBootSeconds = 8;
/// Longest wait for the gameplay scene once a level was chosen (interstitial, "Loading").
constexpr double kLevelLoadSeconds = 8;
/// How long the menu's own flow may take to leave the menu once a level was chosen.
constexpr double kMenuFlowSeconds = 1.5;
/// Game time kept back from the fight for the result panel (the game manager's delay).
constexpr double kResultSeconds = 3;
/// Longest wait for a transformation or its reverse (the bus takes 3.2 s).
constexpr double kTransformSeconds = 4;
/// How long the robot holds the fire button at one enemy before the demo gives up on it.
constexpr double kFireSeconds = 6;

}  // namespace

Demo::Demo(engine::Runtime& runtime, std::FILE* out)
    : runtime_(runtime),
      out_(out),
      driver_(runtime),
      runFrame_([&runtime](float step) { runtime.runFrame(step); }) {}

void Demo::setFrameRunner(std::function<void(float)> runFrame) {
  runFrame_ = std::move(runFrame);
  // The member is passed on, since the parameter has been moved from; the driver then runs its
  // frames the same way as the demo runs its own.
  driver_.setFrameRunner(runFrame_);
}

void Demo::setStopCheck(std::function<bool()> stop) {
  stop_ = std::move(stop);
  driver_.setStopCheck(stop_);
}

void Demo::say(const std::string& line) {
  std::fprintf(out_, "demo: %s\n", line.c_str());
  std::fflush(out_);
}

std::optional<Demo::Why> Demo::script(const std::string& text) {
  ScenarioOutcome o = driver_.run(text, "demo");
  if (o.exitCode == 0) return std::nullopt;
  // "demo:LINE: reason": the reason is what a reader needs.
  std::string why = o.message;
  // The colon after "demo" is followed by the line number, so the first ": " is the one after that
  // number: "demo:2: no button" becomes "no button".
  if (auto at = why.find(": "); why.starts_with("demo:") && at != std::string::npos)
    why = why.substr(at + 2);
  return why;
}

std::optional<Demo::Why> Demo::press(const std::string& chain) {
  auto v = driver_.read(chain);
  if (!v.ok()) return v.error().reason;
  // A chain may name the button, its game object or another component on the object; each is
  // brought down to the game object to click. In the last two cases button stays null.
  engine::Object* ref = v->asRef();
  auto* button = dynamic_cast<engine::Button*>(ref);
  auto* object = button ? &button->gameObject() : dynamic_cast<engine::GameObject*>(ref);
  if (!object) {
    if (auto* component = dynamic_cast<engine::Component*>(ref)) object = &component->gameObject();
  }
  if (!object) return chain + " names no object";
  return engine::clickAsPlayer(*object, button);
}

std::optional<engine::Value> Demo::read(const std::string& chain) {
  auto v = driver_.read(chain);
  if (!v.ok()) return std::nullopt;
  return *v;
}

std::optional<int> Demo::readInt(const std::string& chain) {
  auto v = read(chain);
  if (!v || !v->isNumber()) return std::nullopt;
  if (v->kind() == engine::Value::Kind::Int) return v->asInt();
  return static_cast<int>(std::lround(v->asFloat()));
}

// A chain that cannot be read counts as false, so !holds(...) is also true for something that is
// not there.
bool Demo::holds(const std::string& chain) {
  auto v = read(chain);
  if (!v) return false;
  if (v->kind() == engine::Value::Kind::Bool) return v->asBool();
  if (auto* o = dynamic_cast<engine::GameObject*>(v->asRef())) return o->activeInHierarchy();
  return false;
}

double Demo::timeLeft() const {
  return kGameSeconds - (runtime_.realTime() - start_);
}

bool Demo::outOfTime() {
  // The stop check is asked before the clock, so a signal is the reason given even when the time
  // is used up as well.
  const bool stopped = stop_ && stop_();
  if (!stopped && timeLeft() > 0) return false;
  if (!outOfTimeSaid_)
    say(stopped ? "stopped by a signal"
                : "the demo's " + std::to_string(static_cast<int>(kGameSeconds)) +
                      " s of game time are used up");
  outOfTimeSaid_ = true;
  return true;
}

bool Demo::waitUntil(const std::function<bool()>& done, double seconds) {
  const double until = runtime_.realTime() + seconds;
  // The condition is asked before the clock, so one that already holds succeeds without a frame,
  // even with no time left, and one met in the last frame still counts. It is asked once before
  // each frame, which fight() uses to keep aiming.
  while (!done()) {
    if (runtime_.realTime() >= until - 1e-6 || outOfTime()) return false;
    step();
  }
  return true;
}

void Demo::faceEnemy(engine::Object* enemy) {
  auto* component = dynamic_cast<engine::Component*>(enemy);
  auto robot = read("SiitingCar.RobotPlayer");
  auto* player = robot ? dynamic_cast<engine::GameObject*>(robot->asRef()) : nullptr;
  if (!component || !player) return;
  engine::Vec3 at = component->gameObject().transform().position();
  engine::Transform& body = player->transform();
  // Turn about the vertical only, as the turn keys do.
  at.y = body.position().y;
  // With the two positions almost the same there is no direction to look in, so the robot keeps
  // its heading.
  if (engine::distance(at, body.position()) > 0.01f) body.lookAt(at);
}

void Demo::step() {
  runFrame_(kStep);
  platform::AdvertSdk& ads = platform::AdvertSdk::agent();
  const platform::AdvertKind kind = ads.onScreen().kind;
  if (kind == platform::AdvertKind::None) {
    // Back to zero as soon as no advert is up, so a later one gets its full time. At 1/60 s a
    // frame, kAdvertSeconds is reached on the 60th frame in a row that shows one.
    advertShownFor_ = 0;
    return;
  }
  advertShownFor_ += kStep;
  if (advertShownFor_ < kAdvertSeconds) return;
  advertShownFor_ = 0;
  if (kind == platform::AdvertKind::Interstitial) {
    ads.closeInterstitial();
    say("an advert was shown; closed");
  } else {
    ads.completeRewarded();
    say("a rewarded video was shown; watched to its end");
  }
}

void Demo::play(double seconds) {
  // The condition never holds, so this ends only by the clock or by outOfTime(), and the false it
  // returns means nothing here.
  waitUntil([] { return false; }, seconds);
}

int Demo::run() {
  start_ = runtime_.realTime();
  // Seeded before boot(), so that what the game draws while its first scenes load is the same in
  // each demo too.
  engine::Random::seed(kSeed);
  if (!boot()) return 1;
  chooseStoryMode();
  if (!enterLevel()) return 1;
  readBriefing();
  walk();
  transformToCarAndBack();
  fight();
  result();
  say("done after " + std::to_string(static_cast<int>(runtime_.realTime() - start_)) +
      " s of game time");
  runtime_.applicationQuit();
  return 0;
}

bool Demo::boot() {
  say("boot");
  if (auto why = script("start")) {
    say("the game does not start: " + *why);
    return false;
  }
  if (!waitUntil([this] { return runtime_.activeScene().name() == "MainMenu"; }, kBootSeconds)) {
    say("the main menu did not open (the active scene is '" + runtime_.activeScene().name() + "')");
    return false;
  }
  say("main menu");
  return true;
}

void Demo::openModePanel() {
  // The main menu's Play opens the garage; its continue button opens the mode panel.
  if (engine::Button* playButton = engine::findWiredButton(runtime_, "BtnPlay")) {
    engine::clickAsPlayer(playButton->gameObject(), playButton);
    say("play pressed");
  }
  play(0.25);
  if (press("CanvasMenu.characterselection/Continue")) return;
  say("robot chosen");
  play(0.25);
}

void Demo::chooseStoryMode() {
  play(0.5);
  openModePanel();
  if (engine::Button* story = engine::findWiredButton(runtime_, "SelectMode", 1)) {
    engine::clickAsPlayer(story->gameObject(), story);
    // The condition itself makes the call: with no button found for SelectMode with 1, the method
    // is called directly, and this branch is entered only when that fails.
    say("story mode chosen");
  } else if (auto why = script("call GunSelection.SelectMode(1)")) {
    say("the story mode button is not available (" + *why + "); going on without a play mode");
    // The level selection is left out then; enterLevel() sees no scene change and loads level 1
    // itself.
    return;
  } else {
    say("the story mode button is not available; story mode chosen through the mode panel");
  }
  play(0.25);
  // The story level selection: level 1, then its play button once the objective is shown.
  if (press("LevelSelection.Levels[0]")) return;
  say("level 1 chosen");
  play(0.5);
  if (auto objective = read("LevelSelection.Missions.text");
      objective && objective->kind() == engine::Value::Kind::String)
    say("objective: " + objective->asString());
  // The objective's OK enables the play button.
  if (engine::Button* ok = engine::findWiredButton(runtime_, "Ok", std::nullopt))
    engine::clickAsPlayer(ok->gameObject(), ok);
  play(0.25);
  // A failure is not reported here, since enterLevel() notices that no scene follows and says so.
  if (!press("LevelSelection.play")) say("level 1 started");
}

bool Demo::enterLevel() {
  auto inGameplay = [this] { return runtime_.activeScene().name() == "GamePlayRobots"; };
  // The level selection's own flow: an interstitial, then "Loading" half a second later.
  const std::uint64_t seen = runtime_.sceneActivations();
  if (!waitUntil([&] { return runtime_.sceneActivations() != seen; }, kMenuFlowSeconds)) {
    say("the level selection is not available; starting level 1 as it does");
    if (auto why = script("set Preferences.Level 1\nload Loading")) {
      say("the level does not load: " + *why);
      return false;
    }
  }
  if (!waitUntil(inGameplay, kLevelLoadSeconds)) {
    say("the gameplay scene did not open (the active scene is '" + runtime_.activeScene().name() +
        "')");
    return false;
  }
  play(0.1);
  std::optional<int> level = readInt("Preferences.Level");
  // script() returns nothing when the expectation held, so the ! turns that into true.
  bool story = !script("expect call GunSelection.getGunIndex() == 1");
  say(std::string(story ? "story mode" : "play mode not chosen") + ", level " +
      (level ? std::to_string(*level) : std::string("unknown")));
  return true;
}

void Demo::readBriefing() {
  play(0.5);
  engine::Button* ok = engine::findWiredButton(runtime_, "HideMsnBriefingNow");
  if (!ok) return;
  auto text = read("GameManager.gameMsgs.text");
  if (text && text->kind() == engine::Value::Kind::String && !text->asString().empty())
    say("mission: " + text->asString());
  engine::clickAsPlayer(ok->gameObject(), ok);
}

void Demo::walk() {
  if (outOfTime()) return;
  auto before = read("SiitingCar.RobotPlayer.position");
  if (!before || before->kind() != engine::Value::Kind::Vec3) return;
  // As a player: W walks the robot forward.
  script("key down W");
  play(1.0);
  // Released before anything returns: a key left down would carry on into the later steps.
  script("key up W");
  auto after = read("SiitingCar.RobotPlayer.position");
  if (!after || after->kind() != engine::Value::Kind::Vec3) return;
  const float metres = (after->asVec3() - before->asVec3()).length();
  if (metres > 0.5f)
    say("the robot walks " + std::to_string(static_cast<int>(std::lround(metres))) + " m");
  else
    say("the robot does not walk");
}

void Demo::transformToCarAndBack() {
  if (outOfTime()) return;
  if (auto controller = read("SiitingCar"); !controller || controller->isNull()) {
    say("the transformation is not available (no transformation controller in this scene)");
    return;
  }
  if (auto why = press("SiitingCar.CarTrans")) {
    say("the car transformation is not available (" + *why + ")");
    return;
  }
  say("the robot transforms");
  auto inCar = [this] { return holds("SiitingCar.isincar") && holds("SiitingCar.drvcar"); };
  if (!waitUntil(inCar, kTransformSeconds)) {
    // After a wait cut short by the time limit or a signal, outOfTime() has said why, so the game
    // is not blamed for it.
    if (!outOfTime()) say("the car did not appear");
    return;
  }
  say("the robot turns into a car");
  // Drive off: the car controller reads the arrow keys.
  script("key down UpArrow");
  play(1.0);
  script("key up UpArrow");
  if (auto speed = read("SiitingCar.drvcar:CarController.speed"); speed && speed->isNumber())
    say(std::fabs(speed->asFloat()) > 0.1f ? "the car drives off" : "the car does not move");
  if (auto why = press("SiitingCar.robotbutton")) {
    say("the robot button is not available (" + *why + ")");
    return;
  }
  // holds() is false for an unreadable flag as well, so the robot itself must be active before the
  // change back counts.
  auto onFoot = [this] { return !holds("SiitingCar.isincar") && holds("SiitingCar.RobotPlayer"); };
  if (waitUntil(onFoot, kTransformSeconds))
    say("the car turns back into the robot");
  else if (!outOfTime())
    say("the robot did not come back");
}

void Demo::fight() {
  if (outOfTime()) return;
  auto enemies = [this] { return holds("DamageManager.activeInHierarchy"); };
  // Tells two cases apart: a chain that cannot be read means there is nothing to fight in this
  // build, while a readable one may still have no active enemy, which the wait below finds out.
  if (!read("DamageManager")) {
    say("the fight is not available (enemies are not part of this build)");
    return;
  }
  if (!waitUntil(enemies, 1.0)) {
    if (!outOfTime()) say("the fight is not available (no enemy in this level)");
    return;
  }
  for (int defeated = 0; defeated < kMaxEnemies; ++defeated) {
    // Checked before each enemy, not while firing: a fight begun with 4 s left may still use them
    // all.
    if (timeLeft() < kResultSeconds) {
      say("no time left for more enemies");
      return;
    }
    if (!waitUntil(enemies, 2.0)) {
      if (!outOfTime()) say("no enemy in sight");
      return;
    }
    const int cashBefore = readInt("ScoreManager.Score").value_or(0);
    auto name = read("DamageManager.name");
    say("an enemy appears" + (name && name->kind() == engine::Value::Kind::String
                                  ? " (" + name->asString() + ")"
                                  : std::string()));
    auto target = read("DamageManager");
    // The handle fixes this one enemy for the whole exchange, since reading DamageManager again
    // could give another; get() turns null once the object is destroyed.
    engine::Handle<engine::Object> enemy(target ? target->asRef() : nullptr);
    // A changed score counts as well as a missing object, so a beaten enemy is noticed even while
    // its object is still there.
    auto gone = [&] { return !enemy.get() || readInt("ScoreManager.Score") != cashBefore; };
    // As a player: turn to face it and hold the fire button, keeping it in sight as it moves.
    say("the robot opens fire");
    script("touch down Fire1");
    auto aimedAndGone = [&] {
      if (gone()) return true;
      faceEnemy(enemy.get());
      return false;
    };
    waitUntil(aimedAndGone, kFireSeconds);
    script("touch up Fire1");
    // One more frame lets the game see the release, and a hit that lands in it still counts in
    // gone().
    step();
    if (!gone()) {
      if (!outOfTime()) say("the enemy does not go down");
      return;
    }
    say("enemy defeated, cash " + std::to_string(readInt("ScoreManager.Score").value_or(0)));
    std::optional<int> left = readInt("MissionAI.counter");
    // Without a counter the loop goes on until no enemy shows up, one does not go down, the time
    // runs short or kMaxEnemies is reached.
    if (!left) continue;
    if (*left <= 0) return;
    say(std::to_string(*left) + (*left == 1 ? " enemy" : " enemies") + " to go");
    if (outOfTime()) return;
  }
}

void Demo::result() {
  if (auto manager = read("GameManager"); !manager || manager->isNull()) {
    say("no result (no game manager in this scene)");
    return;
  }
  // The wait below asks the stop check itself and leaves outOfTime() out, so the panel gets its
  // full kResultSeconds even when the fight has used up the game time.
  auto ended = [this] {
    return holds("GameManager.dialLevelComplete") || holds("GameManager.dailGameOver");
  };
  // The completion panel follows the last enemy after the game manager's own delay; the fight
  // left this much time for it.
  const double until = runtime_.realTime() + kResultSeconds;
  while (!ended() && runtime_.realTime() < until && !(stop_ && stop_())) step();
  const int cash = readInt("ScoreManager.Score").value_or(0);
  if (holds("GameManager.dialLevelComplete")) {
    say("level complete, cash " + std::to_string(cash));
  } else if (holds("GameManager.dailGameOver")) {
    say("game over, cash " + std::to_string(cash));
  } else {
    std::optional<int> left = readInt("MissionAI.counter");
    say("the level is still on" +
        (left ? " (" + std::to_string(*left) + (*left == 1 ? " enemy" : " enemies") + " to go)"
              : std::string()) +
        ", cash " + std::to_string(cash));
  }
}

}  // namespace app
