// The scenario driver against a small game built in code: every command and expectation
// operator, the messages and exit codes of failed expectations (1) and of scripts that cannot
// run (2), service hooks, and the parts this build does not have yet.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Registration.h"
#include "app/scenario/Probe.h"
#include "app/scenario/ScenarioDriver.h"
#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace app {
namespace {

using engine::Value;

/// The record a test operation takes.
struct Hit {
  // Both defaults are relied on: an untouched lastHit has to equal `{Damage: 0, Owner: null}` in
  // the Comparisons table. Scripts write the record with these field names, as in `{Damage: 100,
  // Owner: /Robot}`.
  int Damage = 0;
  engine::Handle<engine::GameObject> Owner;
};

/// A game behaviour with fields of every kind, static members, operations, an event and
/// counters of the hooks and input it saw.
class Scorer : public engine::Behaviour {
 public:
  // Shared by all Scorers and overwritten in onCreate, so the last one to run that hook owns it.
  // The Fields script needs that to be the Scorer on /Game (`Scorer.instance == Scorer`), not the
  // one on the deactivated /Spare.
  static engine::Handle<Scorer> instance;
  // Sum over all Scorers, kept outside the Runtime. It outlives a test, which is why SetUp has to
  // zero it.
  static int Total;

  // Declaring the copy constructor below removes the implicit default constructor, so this one is
  // spelled out; `addComponent<Scorer>()` passes no arguments and needs it.
  Scorer() = default;
  Scorer(const Scorer&) = default;

  int score = 0;
  // Many Comparisons rows are built around 1.5: `==` is exact, so 1.50001 fails, while `~=`
  // accepts that difference of 0.00001 and rejects 1.5002, which is 0.0002 away.
  float speed = 1.5f;
  std::string label = "start";
  // The vector rows of Comparisons start from these values: `~=` accepts an x of 1.0005 and
  // rejects 1.002. Changing a component here breaks those rows and the Fields script.
  engine::Vec3 offset{1, 2, 3};
  engine::Quat turn;
  // The length and the values are both tested. Writing 25 to index 1 must give [10, 25, 30], and
  // index 7 must be refused with "out of range (length 3)".
  std::vector<int> levels{10, 20, 30};
  std::vector<std::string> tags{"Player"};
  engine::Handle<engine::GameObject> panel;
  engine::Handle<engine::Text> scoreText;
  Hit lastHit;
  // spaceFrames, jumpHeld, fireFrames and pointerFrames grow on each frame the input is held,
  // while jumps grows only on the frame it goes down. In the Input script a plain `virtual Jump`
  // followed by 2 frames counts one held frame, and `virtual hold Jump` adds 3 more, so jumpHeld
  // ends at 4 and jumps at 2.
  int frames = 0, spaceFrames = 0, jumps = 0, jumpHeld = 0, fireFrames = 0, pointerFrames = 0;
  int pauses = 0, resumes = 0, quits = 0;
  // Filled through the "onScored" event and run by AddScore in the order of subscription. Nothing
  // removes an entry, so an action subscribed twice runs twice per score.
  std::vector<engine::Action> onScored;
  // Holds an action between Later and RunLater, so that a script can destroy the action's target
  // in between.
  engine::Action later;

  // Updates the score, then the shown text, then runs the subscribers, so an action already sees
  // the new score and label. The null check matters for a Scorer without a text, such as the one
  // on /Spare. Calling it twice with 1 runs a subscribed probe twice, which is how the probe
  // script reaches `Probe.scored == 2`.
  void AddScore(int n) {
    score += n;
    Total += n;
    if (scoreText) scoreText->setText(std::to_string(score));
    for (auto& a : onScored) a();
  }
  // Takes three arguments so that it also serves as a bad action target: `&Scorer.Sum` is refused
  // because an action runs an operation without arguments.
  int Sum(int a, int b, int c) { return a + b + c; }
  std::string Greet(const std::string& who) { return "hi " + who; }
  void TakeHit(Hit h) { lastHit = std::move(h); }
  void Later(engine::Action a) { later = std::move(a); }
  // Does nothing until Later has stored an action. The action stays stored afterwards, so a second
  // call runs it again.
  void RunLater() {
    if (later) later();
  }
  // Puts the label in the line, so the log shows which Scorer spoke: "scorer: shout start" comes
  // from /Game and "scorer: shout spare" would come from /Spare. The log expectations match parts
  // of this text, so its wording is part of the tests.
  void Shout() { engine::log("scorer: shout " + label); }
  // Lets the game itself change the scene, unlike the script's own `load` command. This is what
  // `await scene` is tested against, as is GoAsync below with its background load.
  void GoTo(const std::string& scene) { runtime().loadScene(scene); }
  void GoAsync(const std::string& scene) { runtime().loadSceneAsync(scene); }
  void SetTimeScale(float s) { runtime().setTimeScale(s); }
  static void ResetTotal() { Total = 0; }

  // The strings here are the names scripts use, and they also appear in the expected error
  // messages. Renaming one means changing the scripts and the messages with it.
  static void registerType(engine::TypeBuilder<Scorer>& t) {
    t.base<engine::Behaviour>();
    t.field("score", &Scorer::score);
    t.field("speed", &Scorer::speed);
    t.field("label", &Scorer::label);
    t.field("offset", &Scorer::offset);
    t.field("turn", &Scorer::turn);
    t.field("levels", &Scorer::levels);
    t.field("tags", &Scorer::tags);
    t.field("panel", &Scorer::panel);
    t.field("scoreText", &Scorer::scoreText);
    t.field("lastHit", &Scorer::lastHit);
    // The first element fixes the type of the whole braced list as a pair of a C string and an int
    // member pointer, so the shorter `{...}` entries convert to it. A counter of another type
    // cannot join this list and needs its own t.field call.
    for (auto [name, member] : {std::pair{"frames", &Scorer::frames},
                                {"spaceFrames", &Scorer::spaceFrames},
                                {"jumps", &Scorer::jumps},
                                {"jumpHeld", &Scorer::jumpHeld},
                                {"fireFrames", &Scorer::fireFrames},
                                {"pointerFrames", &Scorer::pointerFrames},
                                {"pauses", &Scorer::pauses},
                                {"resumes", &Scorer::resumes},
                                {"quits", &Scorer::quits}})
      t.field(name, member);
    t.staticField("Total", &Scorer::Total);
    t.staticField("instance", &Scorer::instance);
    t.published(&Scorer::instance);
    t.operation("AddScore", &Scorer::AddScore);
    t.operation("Sum", &Scorer::Sum);
    t.operation("Greet", &Scorer::Greet);
    t.operation("TakeHit", &Scorer::TakeHit);
    t.operation("Later", &Scorer::Later);
    t.operation("RunLater", &Scorer::RunLater);
    t.operation("Shout", &Scorer::Shout);
    t.operation("GoTo", &Scorer::GoTo);
    t.operation("GoAsync", &Scorer::GoAsync);
    t.operation("SetTimeScale", &Scorer::SetTimeScale);
    // Registered as static, yet scripts call it through the class name just like a member
    // operation: `call Scorer.ResetTotal()`.
    t.staticOperation("ResetTotal", &Scorer::ResetTotal);
    // The event is registered as a function that adds a subscriber. The unary plus turns the
    // captureless lambda into a plain function pointer.
    t.event(
        "onScored", +[](Scorer& s, engine::Action a) { s.onScored.push_back(std::move(a)); });
  }

 protected:
  void onCreate() override { instance = this; }
  // Samples the input once per frame. getButtonDown reports the press and getButton the hold, so a
  // button held for 3 frames adds 1 to jumps and 3 to jumpHeld.
  void onFrame() override {
    ++frames;
    const engine::Input& in = runtime().input();
    if (in.getKey(engine::Key::Space)) ++spaceFrames;
    if (in.getButtonDown("Jump")) ++jumps;
    if (in.getButton("Jump")) ++jumpHeld;
    if (in.touchHeld("Fire1")) ++fireFrames;
    if (in.pointerHeld()) ++pointerFrames;
  }
  // The conditional yields the member itself, not a copy, so the increment lands in pauses when
  // paused is true and in resumes when it is false.
  void onApplicationPause(bool paused) override { ++(paused ? pauses : resumes); }
  void onApplicationQuit() override { ++quits; }
};

// Static members that are not inline need one definition outside the class.
engine::Handle<Scorer> Scorer::instance;
int Scorer::Total = 0;

/// A trigger volume that records the notifications it gets.
class Zone : public engine::Behaviour {
 public:
  // Trigger notifications go to enters and exits, collision ones to hits and parts. Keeping them
  // apart lets the Physics script show that each command reaches the hook meant for it.
  int enters = 0, exits = 0, hits = 0, parts = 0;
  std::string lastTag;
  engine::Handle<engine::GameObject> lastOther;

  static void registerType(engine::TypeBuilder<Zone>& t) {
    t.base<engine::Behaviour>();
    for (auto [name, member] : {std::pair{"enters", &Zone::enters},
                                {"exits", &Zone::exits},
                                {"hits", &Zone::hits},
                                {"parts", &Zone::parts}})
      t.field(name, member);
    t.field("lastTag", &Zone::lastTag);
    t.field("lastOther", &Zone::lastOther);
  }

 protected:
  // Keeps both the tag and the object. A script can name the other side by tag (`trigger enter
  // /Zone "Player"`) or by object (`trigger enter /Zone /Robot`), and the Physics script checks
  // lastTag after the first and lastOther after the second.
  void onTriggerEnter(engine::Collider& other) override {
    ++enters;
    lastTag = other.tag();
    lastOther = &other.gameObject();
  }
  // Updates the tag but leaves lastOther as the last enter or collision set it.
  void onTriggerExit(engine::Collider& other) override {
    ++exits;
    lastTag = other.tag();
  }
  // Reads the other side through contact.gameObject, which has to be set because its tag is read
  // directly. For `BoxCollider@/Robot` lastTag becomes "Player", the tag of /Robot.
  void onCollisionEnter(const engine::Collision& contact) override {
    ++hits;
    lastOther = contact.gameObject;
    lastTag = contact.gameObject->tag();
  }
  // Counts and nothing more, so after `collision end` lastTag and lastOther still describe the
  // earlier contact.
  void onCollisionExit(const engine::Collision&) override { ++parts; }
};

/// A process-wide object.
struct Bank {
  int coins = 0;
  void Deposit(int n) { coins += n; }
  // The function-local static is built on the first call and lives until the process ends. Coins
  // deposited in one test would therefore reach the next one if SetUp did not clear them.
  static Bank& get() {
    static Bank bank;
    return bank;
  }
  static void registerType(engine::TypeBuilder<Bank>& t) {
    // Hands over the accessor, so scripts reach the one Bank as `Bank.coins` without any scene
    // object. It is not a component, which is why `expect count Bank == 1` is an error and not a
    // failed expectation.
    t.processWide(&Bank::get);
    t.field("coins", &Bank::coins);
    t.operation("Deposit", &Bank::Deposit);
  }
};

/// A class with static members only.
struct Prefs {
  // Read and written as `Prefs.Level` although no Prefs object is ever made. Like the other
  // statics it is reset in SetUp.
  static int Level;
  static void registerType(engine::TypeBuilder<Prefs>& t) { t.staticField("Level", &Prefs::Level); }
};
int Prefs::Level = 0;

// GoogleTest builds a new fixture for each test, so the runtime, its assets and the driver start
// fresh. The static members, Bank, the type registry and the log belong to the process and carry
// over, so SetUp and TearDown have to deal with them.
class ScenarioDriverTest : public testing::Test {
 protected:
  // GoogleTest runs this once for each suite derived from the fixture, not once per process. In a
  // run of the whole file the registrations below are therefore repeated, and they have to
  // tolerate that.
  static void SetUpTestSuite() {
    registerAllTypes();
    auto& registry = engine::TypeRegistry::get();
    // The record goes in before Scorer, whose lastHit field and TakeHit operation use it. Its
    // registered name differs from the C++ name, but scripts don't need either: they write the
    // record as `{Damage: ..., Owner: ...}`.
    registry.addRecord<Hit>(
        "TestHit", +[](engine::TypeBuilder<Hit>& t) {
          t.field("Damage", &Hit::Damage);
          t.field("Owner", &Hit::Owner);
        });
    registry.add<Scorer>("Scorer", &Scorer::registerType);
    registry.add<Zone>("Zone", &Zone::registerType);
    registry.add<Bank>("Bank", &Bank::registerType);
    registry.add<Prefs>("Prefs", &Prefs::registerType);
  }

  void SetUp() override {
    // The log is shared by the process, so TearDown switches this back. The tests still read the
    // lines through `expect log`, which quiet mode must not prevent.
    engine::Log::get().setQuiet(true);
    engine::TypeRegistry::get().install(rt);
    // These three live outside the runtime. Without the reset, `expect Scorer.Total == 0` and
    // similar lines would depend on which tests ran before.
    Bank::get().coins = 0;
    Prefs::Level = 0;
    Scorer::Total = 0;
    auto& assets = rt.assets();
    // The asset store takes ownership and returns a reference, which the material, the sprite and
    // the scene builders below go on using. The names "Skin", "Body" and "Icon" are what scripts
    // compare, as in `/Canvas/Panel.sprite == "Icon"`.
    auto& skin = assets.add(std::make_unique<engine::Texture>("Skin"));
    auto& body = assets.add(std::make_unique<engine::Material>("Body"));
    body.setMainTexture(&skin);
    auto& icon = assets.add(std::make_unique<engine::Sprite>("Icon", &skin));
    auto& controller = assets.add(std::make_unique<engine::AnimatorController>("Robot"));
    // Parameters are reached from scripts by kind and name, as `/Robot.int:Speed` and
    // `/Robot.bool:Armed`. Speed is expected to start at 0.
    controller.addParameter("Speed", engine::AnimatorParamKind::Int);
    controller.addParameter("Armed", engine::AnimatorParamKind::Bool);
    // The one state gives `/Robot.state == "Idle"`, and its tag makes `/Robot.tag:Calm` true while
    // `/Robot.tag:Angry` is false.
    controller.addLayer("Base").addState({.name = "Idle", .tags = {"Calm"}});

    // The scene is built by two functions. They run long after SetUp has returned, but the
    // references they capture are bound to assets owned by rt, not to locals, so they stay valid
    // as long as the runtime keeps those assets.
    auto firstUnits = std::vector<std::function<void(engine::Scene&)>>{
        [&icon](engine::Scene& s) {
          auto& canvas = s.createObject("Canvas");
          // The order of creation under Canvas counts: Title comes first and is therefore
          // `/Canvas/#0`. With Panel, Play and Locked it makes up the `childCount == 4` that the
          // PseudoFields script expects.
          auto& title = s.createObject("Title", &canvas);
          title.addComponent<engine::Text>("Hello");
          auto& panel = s.createObject("Panel", &canvas);
          panel.addComponent<engine::Image>().setSprite(&icon);
          // Close is added below as a child of this inactive panel, so it is active itself but not
          // in the hierarchy. That difference is behind the Activation script and the refused
          // `click /Canvas/Panel/Close`.
          panel.setActive(false);
          s.createObject("Close", &panel).addComponent<engine::Button>();
          auto& play = s.createObject("Play", &canvas);
          play.addComponent<engine::Button>();
          // Title and this label are the two texts behind `count Text == 2`. The label also
          // supplies the caption "PLAY" of its parent button.
          s.createObject("Label", &play).addComponent<engine::Text>("PLAY");
          // A button that is active but not interactable, so a click on it is refused for that
          // reason alone.
          s.createObject("Locked", &canvas).addComponent<engine::Button>().setInteractable(false);
          auto& game = s.createObject("Game");
          // Created before the Scorer on /Spare, which makes it `Scorer#0` and the one meant by a
          // plain `Scorer`.
          auto& scorer = game.addComponent<Scorer>();
          scorer.panel = &panel;
          scorer.scoreText = title.getComponent<engine::Text>();
          // /Game carries both an AudioSource and a Slider, so short paths on it must find the
          // right component: `.volume` and `.plays` come from the first, `.value` and `.maxValue`
          // from the second.
          game.addComponent<engine::AudioSource>();
          game.addComponent<engine::Slider>();
          s.createObject("Bar").addComponent<engine::Scrollbar>().setValue(0.5f);
          auto& spare = s.createObject("Spare");
          // A second Scorer on an inactive object. It still counts as live: `Scorer#1` finds it,
          // and asking for `Scorer#5` reports "there are 2 live Scorer".
          spare.addComponent<Scorer>().label = "spare";
          spare.setActive(false);
        },
        [&body, &controller](engine::Scene& s) {
          auto& robot = s.createObject("Robot");
          robot.setTag("Player");
          robot.transform().setLocalPosition({1, 2, 3});
          // A turn of 90 degrees about y, used to test that angles compare modulo 360: `~=`
          // accepts 450 (90 + 360) and -270 (90 - 360), but not 90.02.
          robot.transform().setLocalEulerAngles({0, 90, 0});
          robot.addComponent<engine::Animator>(&controller);
          robot.addComponent<engine::MeshRenderer>().setSharedMaterial(&body);
          robot.addComponent<engine::Rigidbody>().setMass(2);
          robot.addComponent<engine::BoxCollider>();
          // Zone gets no collider of its own. The `trigger` and `collision` commands ask for one
          // on the other side, so /Robot works there while /Canvas is refused with "has no
          // Collider".
          s.createObject("Zone").addComponent<Zone>();
        }};
    // Added first, so this is build index 0, the scene `start` and `load-index 0` open. The
    // factory holds its own copy of the builders and makes a new source on every call, which lets
    // a script load the scene repeatedly.
    rt.catalogue().add("First", [firstUnits] {
      return std::make_unique<engine::FunctionSceneSource>(firstUnits);
    });
    // Has no Scorer, so after `load Second` a plain `Scorer` reads as null. As the second entry it
    // also explains "the catalogue has 2" in the error for `load-index 9`.
    rt.catalogue().add("Second", [] {
      return std::make_unique<engine::FunctionSceneSource>(
          std::vector<std::function<void(engine::Scene&)>>{[](engine::Scene& s) {
            s.createObject("Other").addComponent<engine::Text>("Second");
          }});
    });
  }

  void TearDown() override { engine::Log::get().setQuiet(false); }

  // The name given here is the prefix of every expected message, and ScriptErrors counts on its
  // length when it cuts out the column.
  ScenarioOutcome run(const std::string& text) { return driver.run(text, "t.scenario"); }

  // Declared before the driver, which is built on it. Members are destroyed in reverse order, so
  // the driver goes first.
  engine::Runtime rt;
  ScenarioDriver driver{rt};
};

// ---------------------------------------------------------------- commands that run

struct PassCase {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // characters GoogleTest accepts there: ASCII letters, digits and underscores.
  const char* name;
  const char* script;
};

class Commands : public ScenarioDriverTest, public testing::WithParamInterface<PassCase> {};

// One failing line fails the whole script, and r.message names that line. Exit code 0 means that
// every command ran and every expectation held.
TEST_P(Commands, RunAndTheirExpectationsHold) {
  ScenarioOutcome r = run(GetParam().script);
  EXPECT_EQ(r.exitCode, 0) << r.message;
}

// Each entry is a script of its own with a fresh runtime. The counts in them follow from the
// commands: in Time, 3 frames and then 2 seconds at a step of 0.25 give 3 + 8 = 11 frames, and
// `seconds 0` adds none. In CloneAndDestroy the count stays at 2 right after `destroy`, because
// the object goes away with the next frame.
INSTANTIATE_TEST_SUITE_P(ScenarioDriver, Commands,
                         testing::Values(PassCase{"Settings", R"(
settings clear
expect setting coins absent
setting coins 500
setting volume 0.5
setting name "Robo"
expect setting coins 500
expect setting volume 0.50005
expect setting name "Robo"
setting coins 650
expect setting coins 650
settings clear
expect setting name absent)"},
                                         PassCase{"Scenes", R"(
start
expect scene First
expect Scorer.frames == 0
load Second
expect scene Second
expect /Other.text == "Second"
expect Scorer == null
load-index 0
expect scene First
expect Scorer != null)"},
                                         PassCase{"AwaitTheGamesOwnLoads", R"(
start
call Scorer.GoTo("Second")
await scene Second within 1
start
background-load step 0.5
call Scorer.GoAsync("Second")
await scene Second within 1
start
background-load instant
call Scorer.GoAsync("First")
await scene First within 0.1)"},
                                         PassCase{"Time", R"(
start
frames 3
expect Scorer.frames == 3
frame-step 0.25
seconds 2
expect Scorer.frames == 11
seconds 0
expect Scorer.frames == 11
call Scorer.SetTimeScale(0.5)
expect time-scale ~= 0.5
expect time-scale < 1)"},
                                         PassCase{"Fields", R"(
start
expect Scorer.score == 0
set Scorer.score 5
expect Scorer.score == 5
set Scorer.levels[1] 25
expect Scorer.levels[1] == 25
expect Scorer.levels.length == 3
expect Scorer.levels == [10, 25, 30]
set Scorer.tags ["Player", "Enemy"]
expect Scorer.tags[1] == "Enemy"
set Scorer.offset (4, 5)
expect Scorer.offset == (4, 5, 0)
expect Scorer.offset.y == 5
set Scorer.turn (0, 45, 0)
expect Scorer.turn ~= (0, 45, 0)
set Scorer.Total 3
expect Scorer.Total == 3
set Prefs.Level 2
expect Prefs.Level == 2
set Bank.coins 9
expect Bank.coins == 9
expect Scorer.panel == /Canvas/Panel
expect Scorer.panel.active == false
expect Scorer.scoreText.text == "Hello"
expect Scorer.scoreText == /Canvas/Title
set Scorer.panel null
expect Scorer.panel == null
expect Scorer#1.label == "spare"
expect Scorer@/Spare.label == "spare"
expect Scorer#0 == Scorer
expect Scorer.instance == Scorer)"},
                                         PassCase{"Operations", R"(
start
call Scorer.AddScore(5)
expect Scorer.score == 5
expect /Canvas/Title.text == "5"
expect call Scorer.Sum(1, 2, 3) == 6
expect call Scorer.Greet("bot") == "hi bot"
expect call Scorer.AddScore(1) == null
call Scorer.TakeHit({Damage: 100, Owner: /Robot})
expect Scorer.lastHit.Damage == 100
expect Scorer.lastHit.Owner == /Robot
call Scorer.ResetTotal()
expect Scorer.Total == 0
call Bank.Deposit(4)
expect Bank.coins == 4
call Scorer.Later(&Scorer.Shout)
log mark
call Scorer.RunLater()
expect log "scorer: shout start")"},
                                         PassCase{"EventsAndProbes", R"(
start
subscribe Scorer.onScored &probe.scored
subscribe Button@/Canvas/Play.onClick &probe.clicked
expect Probe.scored == 0
call Scorer.AddScore(1)
call Scorer.AddScore(1)
expect Probe.scored == 2
click /Canvas/Play
expect Probe.clicked == 1
click Button@/Canvas/Play
expect Probe.clicked == 2)"},
                                         PassCase{"Variables", R"(
start
let s = Scorer.speed
set Scorer.score 4
let n = Scorer.score
set Scorer.score ($n * 2 + 1)
expect Scorer.score == 9
expect Scorer.score == ($n * 2 + 1)
set Scorer.speed ($s / 3)
expect Scorer.speed ~= 0.5
expect Scorer.speed == (3 / 2 - 1)
expect Scorer.score == (18 / 2)
let p = /Robot
expect $p.tag == "Player"
let v = (1, 2, 3)
expect /Robot.position == $v
expect /Robot.position ~= ($v * 2 - (1, 2, 3))
let c = count Text
expect count Text == $c
expect count Text == 2)"},
                                         PassCase{"PseudoFields", R"(
start
expect /Robot.name == "Robot"
expect /Robot.tag == "Player"
expect /Robot.layer == "Default"
expect /Robot.position == (1, 2, 3)
expect /Robot.rotation ~= (0, 90, 0)
expect /Robot.localRotation.y ~= 450
expect /Robot.rotation.y ~= -270
expect /Robot.localScale == (1, 1, 1)
expect /Canvas.childCount == 4
expect /Canvas/Title.parent == /Canvas
expect /Canvas.parent == null
expect /Canvas/#0 == /Canvas/Title
expect /Canvas/Title:Text.text == "Hello"
expect /Canvas/Play/Label^Button == /Canvas/Play
expect /Canvas/Play.caption == "PLAY"
expect /Canvas/Play.interactable == true
expect /Canvas/Locked.interactable == false
expect /Canvas/Panel.alpha == 1
expect /Canvas/Panel.fillAmount == 1
expect /Canvas/Panel.sprite == "Icon"
expect /Canvas/Panel/Close.activeInHierarchy == false
expect /Game.volume == 1
expect /Game.plays == 0
expect /Game.requests == 0
expect /Game.value == 0
expect /Game.maxValue == 1
expect /Bar.value == 0.5
expect /Robot.kind == "mesh"
expect MeshRenderer.kind == "mesh"
expect Renderer == MeshRenderer
expect /Robot.material.name == "Body"
expect /Robot.material.mainTexture == "Skin"
expect /Robot.materials.length == 1
expect /Robot.materials[0] == /Robot.material
expect /Robot.state == "Idle"
expect /Robot.tag:Calm == true
expect /Robot.tag:Angry == false
expect /Robot.int:Speed == 0
set /Robot.int:Speed 3
expect Animator.int:Speed == 3
set /Robot.bool:Armed true
expect /Robot.bool:Armed == true
expect /Robot.enabled == true
expect Scorer.name == "Game"
expect Scorer.enabled == true
set Scorer.enabled false
expect Scorer.enabled == false
set /Canvas/Title.text "Changed"
expect Text.text == "Changed"
set Scorer.scoreText.text "Again"
expect /Canvas/Title.text == "Again"
set /Canvas/Panel.alpha 0.25
expect /Canvas/Panel.alpha ~= 0.25
set /Game.value 0.75
expect Slider.value == 0.75
set /Robot.position (0, 0, 5)
expect /Robot.position.z == 5
set /Robot.tag "Enemy"
expect /Robot.tag == "Enemy"
set /Robot.active false
expect inactive /Robot)"},
                                         PassCase{"Activation", R"(
start
expect inactive /Canvas/Panel
activate /Canvas/Panel
expect active /Canvas/Panel/Close
deactivate /Canvas/Panel
expect inactive /Canvas/Panel/Close
expect /Canvas/Panel/Close.active == true
deactivate /Canvas
show /Canvas/Panel/Close
expect active /Canvas/Panel/Close
expect active /Canvas/Title
deactivate Scorer
expect inactive /Game
activate Scorer
expect active /Game)"},
                                         PassCase{"CloneAndDestroy", R"(
start
clone /Robot as Robot2
expect /Robot2.position == (1, 2, 3)
expect count Animator == 2
destroy /Robot2
expect count Animator == 2
frames 1
expect count Animator == 1
clone Scorer as Game2
expect count Scorer == 3
expect Scorer@/Game2.panel == /Canvas/Panel)"},
                                         PassCase{"Log", R"(
start
call Scorer.Shout()
expect log "scorer: shout start"
expect log-count "scorer: shout" == 1
log mark
expect no-log "scorer: shout"
expect log-count "scorer" == 0
call Scorer.Shout()
call Scorer.Shout()
expect log-count "scorer: shout" >= 2)"},
                                         PassCase{"Input", R"(
start
key down Space
frames 2
key up Space
frames 1
expect Scorer.spaceFrames == 2
virtual Jump
frames 2
expect Scorer.jumps == 1
virtual hold Jump
frames 3
virtual release Jump
frames 1
expect Scorer.jumps == 2
expect Scorer.jumpHeld == 4
touch down Fire1
frames 3
touch up Fire1
frames 1
expect Scorer.fireFrames == 3
pointer down
frames 1
pointer up
frames 1
expect Scorer.pointerFrames == 1)"},
                                         PassCase{"Physics", R"(
start
trigger enter /Zone "Player"
expect Zone.enters == 1
expect Zone.lastTag == "Player"
trigger exit Zone Enemy
expect Zone.exits == 1
expect Zone.lastTag == "Enemy"
trigger enter /Zone /Robot
expect Zone.enters == 2
expect Zone.lastOther == /Robot
collision begin /Zone BoxCollider@/Robot
expect Zone.hits == 1
expect Zone.lastTag == "Player"
collision end /Zone "Wall"
expect Zone.parts == 1
expect /Robot.mass == 2
expect /Robot.kinematic == false
expect Rigidbody.velocity == (0, 0, 0)
set /Robot.kinematic true
expect /Robot:Rigidbody.kinematic == true
set /Robot.mass 5
expect Rigidbody.mass == 5
expect Collider == BoxCollider
expect /Robot.enabled == true)"},
                                         PassCase{"Application", R"(
start
app pause
app resume
app quit
expect Scorer.pauses == 1
expect Scorer.resumes == 1
expect Scorer.quits == 1)"}),
                         [](const testing::TestParamInfo<PassCase>& info) {
                           return info.param.name;
                         });

// ---------------------------------------------------------------- comparisons

struct CompareCase {
  const char* expectation;
  bool holds;
};

class Comparisons : public ScenarioDriverTest, public testing::WithParamInterface<CompareCase> {};

// An expectation that does not hold must give 1, not 2, which is kept for scripts that cannot run.
// Comparing a string with a number by `==` is thus a plain mismatch: `Scorer.label == 0` has to
// end with 1.
TEST_P(Comparisons, HoldOrFailWithExitCode1) {
  ScenarioOutcome r = run(std::string("start\n") + GetParam().expectation);
  EXPECT_EQ(r.exitCode, GetParam().holds ? 0 : 1) << GetParam().expectation << ": " << r.message;
}

// The rows sit in pairs on both sides of a limit, so a changed tolerance shows up in at least one
// of them. A row marked false also proves that the driver did not treat the line as an error.
INSTANTIATE_TEST_SUITE_P(
    ScenarioDriver, Comparisons,
    testing::Values(CompareCase{"expect Scorer.score == 0", true},
                    CompareCase{"expect Scorer.score == 0.0", true},
                    CompareCase{"expect Scorer.score != 0", false},
                    CompareCase{"expect Scorer.speed == 1.5", true},
                    CompareCase{"expect Scorer.speed == 1.50001", false},
                    CompareCase{"expect Scorer.speed ~= 1.50001", true},
                    CompareCase{"expect Scorer.speed ~= 1.5002", false},
                    CompareCase{"expect Scorer.speed < 2", true},
                    CompareCase{"expect Scorer.speed < 1.5", false},
                    CompareCase{"expect Scorer.speed <= 1.5", true},
                    CompareCase{"expect Scorer.speed > 1.5", false},
                    CompareCase{"expect Scorer.speed >= 1.5", true},
                    CompareCase{"expect Scorer.label == \"start\"", true},
                    CompareCase{"expect Scorer.label == \"Start\"", false},
                    CompareCase{"expect Scorer.label != \"Start\"", true},
                    CompareCase{"expect Scorer.label == 0", false},
                    CompareCase{"expect Scorer.label < 3", false},
                    CompareCase{"expect Scorer.offset ~= (1.0005, 2, 3)", true},
                    CompareCase{"expect Scorer.offset ~= (1.002, 2, 3)", false},
                    CompareCase{"expect Scorer.offset == (1, 2)", false},
                    CompareCase{"expect /Robot.rotation ~= (360, 450, -360.005)", true},
                    CompareCase{"expect /Robot.rotation ~= (0, 90.02, 0)", false},
                    CompareCase{"expect Scorer.panel == /Canvas/Panel", true},
                    CompareCase{"expect Scorer.panel == /Canvas", false},
                    CompareCase{"expect Scorer.panel != null", true},
                    CompareCase{"expect Scorer == /Game", true},
                    CompareCase{"expect Scorer == /Robot", false},
                    CompareCase{"expect Scorer == Scorer#1", false},
                    CompareCase{"expect Scorer.tags == [\"Player\"]", true},
                    CompareCase{"expect Scorer.tags == [\"Player\", \"Enemy\"]", false},
                    CompareCase{"expect Scorer.lastHit == {Damage: 0, Owner: null}", true},
                    CompareCase{"expect /Canvas.active == true", true}));

// ---------------------------------------------------------------- failed expectations

struct FailCase {
  const char* script;
  // The whole text is compared, with the script name, the line, the expectation as written and the
  // value found. Blank lines count towards the line number, a trailing `#` comment is left out,
  // and a variable is followed by its value, as in `$v (3)`.
  const char* message;
};

class FailedExpectations : public ScenarioDriverTest,
                           public testing::WithParamInterface<FailCase> {};

TEST_P(FailedExpectations, SayWhatWasExpectedAndFound) {
  ScenarioOutcome r = run(GetParam().script);
  EXPECT_EQ(r.exitCode, 1) << r.message;
  EXPECT_EQ(r.message, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    ScenarioDriver, FailedExpectations,
    testing::Values(
        FailCase{"start\nexpect Scorer.score == 5",
                 "t.scenario:2: expected Scorer.score == 5 \u2014 found 0"},
        FailCase{"start\nexpect Scorer.speed == 1  # speed",
                 "t.scenario:2: expected Scorer.speed == 1 \u2014 found 1.5"},
        FailCase{"start\n\nexpect Scorer.label == \"x\"",
                 "t.scenario:3: expected Scorer.label == \"x\" \u2014 found \"start\""},
        FailCase{"let v = 3\nstart\nexpect Scorer.score == $v",
                 "t.scenario:3: expected Scorer.score == $v (3) \u2014 found 0"},
        FailCase{
            "start\nset Scorer.panel null\nexpect Scorer.panel.alpha == 1",
            "t.scenario:3: expected Scorer.panel.alpha == 1 \u2014 found Scorer.panel is null"},
        FailCase{
            "start\nexpect /Nowhere.active == true",
            "t.scenario:2: expected /Nowhere.active == true \u2014 found no object at /Nowhere"},
        FailCase{"start\nexpect Scorer#5.score == 1",
                 "t.scenario:2: expected Scorer#5.score == 1 \u2014 found no Scorer#5: there are 2 "
                 "live Scorer"},
        FailCase{"start\nexpect /Robot.alpha == 1",
                 "t.scenario:2: expected /Robot.alpha == 1 \u2014 found /Robot has no Image with "
                 ".alpha"},
        FailCase{"start\nexpect /Canvas.mass == 1",
                 "t.scenario:2: expected /Canvas.mass == 1 \u2014 found /Canvas has no Rigidbody "
                 "with .mass"},
        FailCase{"start\nexpect active /Canvas/Panel",
                 "t.scenario:2: expected active /Canvas/Panel \u2014 found inactive"},
        FailCase{"start\nexpect inactive /Canvas",
                 "t.scenario:2: expected inactive /Canvas \u2014 found active"},
        FailCase{"start\nexpect count Text > 2",
                 "t.scenario:2: expected count Text > 2 \u2014 found 2"},
        FailCase{"expect setting coins 5",
                 "t.scenario:1: expected setting coins 5 \u2014 found absent"},
        FailCase{"setting coins 5.0\nexpect setting coins 5",
                 "t.scenario:2: expected setting coins 5 \u2014 found 5.0"},
        FailCase{"setting coins 5\nexpect setting coins absent",
                 "t.scenario:2: expected setting coins absent \u2014 found 5"},
        FailCase{"start\nexpect scene Second",
                 "t.scenario:2: expected scene Second \u2014 found \"First\""},
        FailCase{"expect time-scale == 0",
                 "t.scenario:1: expected time-scale == 0 \u2014 found 1.0"},
        FailCase{"expect log \"never\"",
                 "t.scenario:1: expected log \"never\" \u2014 found no line containing it since "
                 "the last mark"},
        FailCase{"start\ncall Scorer.Shout()\nexpect no-log \"shout\"",
                 "t.scenario:3: expected no-log \"shout\" \u2014 found \"scorer: shout start\""},
        FailCase{"start\nexpect log-count \"shout\" == 1",
                 "t.scenario:2: expected log-count \"shout\" == 1 \u2014 found 0"},
        FailCase{"start\nexpect call Scorer.Sum(1, 1, 1) == 4",
                 "t.scenario:2: expected call Scorer.Sum(1, 1, 1) == 4 \u2014 found 3"},
        FailCase{"start\nawait scene Second within 0.5",
                 "t.scenario:2: expected scene Second within 0.5 s \u2014 found \"First\" after "
                 "0.5 s"},
        FailCase{"start\nexpect Scorer.tags == [\"A\"]",
                 "t.scenario:2: expected Scorer.tags == [\"A\"] \u2014 found [\"Player\"]"}));

// Runs a script first because read works on the state that run leaves behind: the score of 7 is
// read back, and (Scorer.score + 1) gives 8. Failures come back as a result with a reason; text
// left over after the value, such as `==`, is one of them.
TEST_F(ScenarioDriverTest, ReadGivesAValueAsAScriptWritesItOrWhyNot) {
  ASSERT_EQ(run("start\nset Scorer.score 7").exitCode, 0);
  auto score = driver.read("Scorer.score");
  ASSERT_TRUE(score.ok()) << score.error().reason;
  EXPECT_EQ(score->asInt(), 7);
  auto sum = driver.read("(Scorer.score + 1)");
  ASSERT_TRUE(sum.ok()) << sum.error().reason;
  EXPECT_EQ(sum->asInt(), 8);
  EXPECT_FALSE(driver.read("Nobody.score").ok());
  EXPECT_FALSE(driver.read("Scorer.score ==").ok()) << "not one value";
}

// The third line would set the score to 7. Finding 0 afterwards shows that nothing after the
// failed expectation was run.
TEST_F(ScenarioDriverTest, StopsAtTheFirstFailedExpectation) {
  ScenarioOutcome r = run("start\nexpect Scorer.score == 1\nset Scorer.score 7");
  EXPECT_EQ(r.exitCode, 1);
  ASSERT_TRUE(Scorer::instance);
  EXPECT_EQ(Scorer::instance->score, 0);
}

// ---------------------------------------------------------------- scripts that cannot run

struct ErrorCase {
  const char* script;
  const char* message;
};

class ScriptErrors : public ScenarioDriverTest, public testing::WithParamInterface<ErrorCase> {};

TEST_P(ScriptErrors, StopWithExitCode2AndAReason) {
  // Without the hook, the `ads` row gets the "not available in this build" answer. The driver
  // belongs to this test's fixture, so other tests are not affected.
  driver.services().remove("ads");
  ScenarioOutcome r = run(std::string("start\n") + GetParam().script);
  EXPECT_EQ(r.exitCode, 2) << GetParam().script << ": " << r.message;
  // Syntax errors also give the column ("t.scenario:2:7: "); running errors the line only.
  std::string message = r.message;
  // "t.scenario:2:" is 13 characters long, so a column would start at index 13. For
  // "t.scenario:2:7: text" the next colon is at 14 and only digits lie before it, so 2 characters
  // are erased from index 12, leaving "t.scenario:2: text". A running error has a space at 13, the
  // digit test stops there, and the message stays whole even when it contains later colons.
  if (const std::size_t colon = message.find(':', 13);
      message.rfind("t.scenario:2:", 0) == 0 && colon != std::string::npos &&
      message.find_first_not_of("0123456789", 13) == colon && colon > 13)
    message.erase(12, colon - 12);
  EXPECT_EQ(message, std::string("t.scenario:2: ") + GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    ScenarioDriver, ScriptErrors,
    testing::Values(
        ErrorCase{"fly away", "unknown command 'fly'"},
        ErrorCase{"expect Nobody.x == 1", "unknown class 'Nobody'"},
        ErrorCase{"expect /Robot:Nobody == null", "unknown class 'Nobody'"},
        ErrorCase{"expect Scorer.nope == 1", "Scorer has no field 'nope'"},
        ErrorCase{"expect Prefs.nope == 1", "Prefs has no field 'nope'"},
        ErrorCase{"expect /Robot.speed == 1",
                  "the object /Robot has no field 'speed' (fields of behaviours are read through "
                  "the behaviour: Type.field or :Type.field)"},
        ErrorCase{"expect Scorer.panel.speed == 1",
                  "Scorer.panel is the object /Canvas/Panel, which has no field 'speed' (fields of "
                  "behaviours are read through the behaviour: Type.field or :Type.field)"},
        ErrorCase{"expect $nope == 1", "unknown variable $nope"},
        ErrorCase{"expect Probe.unknown == 0", "Probe has no field 'unknown'"},
        ErrorCase{"call Scorer.Nope()", "Scorer has no operation 'Nope'"},
        ErrorCase{"call Scorer.AddScore()",
                  "Scorer.AddScore: 'AddScore' takes 1 argument(s), got 0"},
        ErrorCase{"call Scorer.AddScore(\"five\")",
                  "Scorer.AddScore: 'AddScore' argument 1: expected int, got string \"five\""},
        ErrorCase{"call /Game.AddScore(1)",
                  "/Game is an object; name the behaviour that has it (/Game:Type)"},
        ErrorCase{"call Scorer.Later(&Scorer.Sum)",
                  "&Scorer.Sum: 'Sum' takes 3 argument(s); an action runs an operation without "
                  "arguments"},
        ErrorCase{"set Scorer.score 1.5",
                  "bad value for Scorer.score: expected int, got float 1.5"},
        ErrorCase{"set Scorer.levels[7] 1", "Scorer.levels[7] is out of range (length 3)"},
        ErrorCase{"set /Robot.childCount 3", "/Robot.childCount is read-only"},
        ErrorCase{"set /Canvas/Title.text 5", "/Canvas/Title.text takes a string, got 5"},
        ErrorCase{"set Scorer.score (1 / 0)", "division by zero in (1 / 0)"},
        ErrorCase{"set Scorer.score (\"a\" + 1)", "cannot apply '+' to \"a\" and 1 in (\"a\" + 1)"},
        ErrorCase{"setting flag true", "settings hold ints, floats and strings, not true"},
        ErrorCase{"subscribe Scorer.onScored 5",
                  "subscribe takes an action (&probe.NAME or &Target.op), not 5"},
        ErrorCase{"subscribe Scorer.nope &probe.x", "Scorer has no event 'nope'"},
        ErrorCase{"expect Scorer.score < \"a\"", "< compares numbers, not \"a\""},
        ErrorCase{"expect Scorer.score ~= true", "~= compares numbers and vectors, not true"},
        ErrorCase{"expect count Bank == 1", "count takes a component class, not Bank"},
        ErrorCase{"click /Canvas/Locked",
                  "cannot click /Canvas/Locked: its Button is not interactable"},
        ErrorCase{"click /Canvas/Panel/Close",
                  "cannot click /Canvas/Panel/Close: /Canvas/Panel/Close is not active in the "
                  "hierarchy"},
        ErrorCase{"click /Canvas/Title", "cannot click /Canvas/Title: /Canvas/Title has no Button"},
        ErrorCase{"activate /Nowhere", "no object at /Nowhere"},
        ErrorCase{"frames -1", "frames takes a count of 0 or more"},
        ErrorCase{"frames (3 / 2)", "expected an int, got 1.5"},
        ErrorCase{"frame-step 0", "frame-step takes a positive number of seconds"},
        ErrorCase{"load Nowhere", "no scene named 'Nowhere' in the catalogue"},
        ErrorCase{"load-index 9", "no scene at build index 9 (the catalogue has 2)"},
        ErrorCase{"expect scene Nowhere", "no scene named 'Nowhere' in the catalogue"},
        ErrorCase{"ads interstitial ready", "'ads' is not available in this build"},
        ErrorCase{"clock set 5",
                  "expected a quoted time: clock set \"YYYY-MM-DDTHH:MM:SS\" or clock advance S"},
        ErrorCase{"trigger enter /Zone /Canvas", "/Canvas has no Collider"},
        ErrorCase{"collision begin /Zone Scorer", "Scorer (/Game) has no Collider"},
        ErrorCase{"trigger enter /Nowhere \"Enemy\"", "no object at /Nowhere"},
        ErrorCase{"collision end /Robot Nobody#1", "unknown class 'Nobody'"}));

// The driver checks the whole script before it runs a line. Each of the three scripts has its
// fault after `start` and `frames 5`, and the frame count of 0 at the end covers them all.
TEST_F(ScenarioDriverTest, ABadScriptOrAnUnknownClassRunsNothing) {
  ScenarioOutcome r = run("start\nframes 5\nexpect X.y = 1");
  EXPECT_EQ(r.exitCode, 2);
  // Column 12, counted from 1, is the single `=` in `expect X.y = 1`, so the syntax error is
  // reported ahead of the unknown class X on the same line.
  EXPECT_EQ(r.message.rfind("t.scenario:3:12: ", 0), 0u) << r.message;
  // The unknown class is hidden inside a record argument here, and inside a list index in the next
  // script, so the check has to look into nested values too.
  r = run("start\nframes 5\ncall Scorer.TakeHit({Damage: 1, Owner: /Robot^Scorrer})");
  EXPECT_EQ(r.message, "t.scenario:3: unknown class 'Scorrer'");
  r = run("start\nframes 5\ntrigger enter /Robot Enemy\nexpect Scorer.levels[Sorer.score] == 1");
  EXPECT_EQ(r.message, "t.scenario:4: unknown class 'Sorer'");
  EXPECT_EQ(rt.frameCount(), 0u);
}

TEST_F(ScenarioDriverTest, StartNeedsASceneAndALoadThatBuilds) {
  engine::Runtime empty;
  ScenarioDriver d(empty);
  EXPECT_EQ(d.run("start", "e").message,
            "e:1: the content catalogue has no scene at build index 0");
  rt.catalogue().add("Broken", [] { return std::unique_ptr<engine::SceneSource>(); });
  ScenarioOutcome r = run("start\nload Broken");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.message, "t.scenario:2: scene 'Broken' could not be loaded (see the log)");
}

// ---------------------------------------------------------------- hooks

TEST_F(ScenarioDriverTest, ServicesGetTheirArgumentsAndCanRefuse) {
  // Filled by both hooks, so it records the order of the calls as well as the arguments.
  std::vector<std::string> seen;
  // The hook receives what follows the command word. Bare words arrive as strings, and describe()
  // puts quotes around them, hence "\"not-ready\"" in the expected list.
  driver.services().add("ads", [&](engine::Runtime& runtime, std::span<const Value> args) {
    EXPECT_EQ(&runtime, &rt);
    for (const Value& v : args) seen.push_back(v.describe());
    return engine::Status{};
  });
  driver.services().add("random-seed", [&](engine::Runtime&, std::span<const Value> args) {
    seen.push_back(args[0].describe());
    // A failed status stops the script with exit code 2, and the driver puts the line and the
    // command's name before this reason. The argument was worked out beforehand: ($s + 1) with s =
    // 6 arrives as 7.
    return engine::Status::fail("seed " + args[0].describe() + " is reserved");
  });
  ScenarioOutcome r =
      run("let s = 6\nads interstitial not-ready\nads reward\nrandom-seed ($s + 1)");
  EXPECT_EQ(seen,
            (std::vector<std::string>{"\"interstitial\"", "\"not-ready\"", "\"reward\"", "7"}));
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.message, "t.scenario:4: random-seed: seed 7 is reserved");
}

TEST_F(ScenarioDriverTest, FramesGoThroughTheFrameRunnerAndStopOnRequest) {
  int frames = 0;
  bool stop = false;
  // With a runner set, the driver hands it the step and leaves running the frame to it, so the
  // lambda has to call rt.runFrame itself. `frames 2` gives 2 calls and `seconds 1` at a step of
  // 0.25 gives 4, which makes the 6 expected below.
  driver.setFrameRunner([&](float step) {
    ++frames;
    EXPECT_FLOAT_EQ(step, 0.25f);
    rt.runFrame(step);
  });
  driver.setStopCheck([&] { return stop; });
  EXPECT_EQ(run("frame-step 0.25\nframes 2\nseconds 1").exitCode, 0);
  EXPECT_EQ(frames, 6);
  // The stop check reads this variable by reference, so changing it is enough for the next run.
  // The count staying at 6 shows that the check comes before the frame.
  stop = true;
  ScenarioOutcome r = run("frames 1");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.message, "t.scenario:1: stopped by a signal before the script ended");
  EXPECT_EQ(frames, 6);
}

// Runs the same script twice on one driver. Had the probe kept its count, the second run would
// find 2 where it expects 1; had the variables or the step of 0.5 survived, the last two runs
// would know $x or advance the clock by 0.5 instead of 1/60.
TEST_F(ScenarioDriverTest, EachRunStartsWithFreshVariablesProbesAndFrameStep) {
  const char* script =
      "start\nsubscribe Scorer.onScored &probe.hit\ncall Scorer.AddScore(1)\n"
      "expect Probe.hit == 1\nlet x = 1\nframe-step 0.5";
  ASSERT_EQ(run(script).exitCode, 0);
  ScenarioOutcome again = run(script);
  EXPECT_EQ(again.exitCode, 0) << again.message;
  EXPECT_EQ(run("expect $x == 1").message, "t.scenario:1: unknown variable $x");
  double before = rt.unscaledTime();
  EXPECT_EQ(run("frames 1").exitCode, 0);
  EXPECT_NEAR(rt.unscaledTime() - before, 1.0 / 60, 1e-6);
}

// Keeper is a clone that survives, and its stored action points at the Scorer on /Game. The frame
// after `destroy` is needed because destruction takes effect with the next frame; after it
// RunLater must log that the target is gone, without calling Shout. The mark comes just before
// that call, so both log expectations look at its output alone.
TEST_F(ScenarioDriverTest, ActionsOfDestroyedTargetsDoNothing) {
  ScenarioOutcome r = run(R"(
start
call Scorer@/Game.Later(&Scorer@/Game.Shout)
clone Scorer as Keeper
call Scorer@/Keeper.Later(&Scorer@/Game.Shout)
destroy /Game
frames 1
log mark
call Scorer@/Keeper.RunLater()
expect log "its target is gone"
expect no-log "scorer: shout")");
  EXPECT_EQ(r.exitCode, 0) << r.message;
}

}  // namespace
}  // namespace app
