// The content loader: a fixture folder with every field kind, nested objects, prefab instances
// with overrides and references across top-level objects, built and activated through the
// runtime; the checks that refuse bad files with their messages; loads spread over frames; and
// prefabs instantiated by code into a live scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/ContentFile.h"
#include "engine/content/ContentLibrary.h"
#include "engine/reflect/EngineTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// A plain record without a Behaviour base. It serves as a nested field of ContentProbe, and as a
// class name that must be refused where a component is expected.
struct ContentHit {
  int Damage = 0;
  float Force = 0;
  Handle<GameObject> Source;
  static void registerType(TypeBuilder<ContentHit>& t) {
    // The string is the key used in content files, matched as written: "Dmg" is refused as an
    // unknown field of this record.
    t.field("Damage", &ContentHit::Damage);
    t.field("Force", &ContentHit::Force);
    t.field("Source", &ContentHit::Source);
  }
};

// The target of typed component references: a handle to it is written as an object path, and the
// object found there must carry this component.
class ContentGun : public Behaviour {
 public:
  int damage = 0;
  static void registerType(TypeBuilder<ContentGun>& t) { t.field("damage", &ContentGun::damage); }
};

/// A behaviour with a field of every kind; it notes what its fields held when it was created.
class ContentProbe : public Behaviour {
 public:
  // Counts runs of onCreate, not constructed probes, so staged or inactive objects add nothing. It
  // is shared by all probes, and the fixture sets it back to 0 before each test.
  static inline int created = 0;

  bool flag = false;
  int count = 0;
  float speed = 0;
  std::string label;
  Vec3 offset;
  Vec2 size;
  Handle<GameObject> panel;
  Handle<ContentGun> gun;
  Handle<Material> skin;
  std::vector<int> times;
  std::vector<Handle<GameObject>> points;
  ContentHit hit;
  // Stays empty until onCreate runs, which lets a test tell an object that was never activated
  // from one whose fields were empty.
  std::string seenAtCreate;

  int level() const { return level_; }
  void setLevel(int v) { level_ = v; }
  // Computed from two other values and without a setter, so it can only be registered as
  // read-only; a file that gives "total" is refused.
  int total() const { return count + level_; }

  static void registerType(TypeBuilder<ContentProbe>& t) {
    t.field("flag", &ContentProbe::flag);
    t.field("count", &ContentProbe::count);
    t.field("speed", &ContentProbe::speed);
    t.field("label", &ContentProbe::label);
    t.field("offset", &ContentProbe::offset);
    t.field("size", &ContentProbe::size);
    t.field("panel", &ContentProbe::panel);
    t.field("gun", &ContentProbe::gun);
    t.field("skin", &ContentProbe::skin);
    t.field("times", &ContentProbe::times);
    t.field("points", &ContentProbe::points);
    t.field("hit", &ContentProbe::hit);
    // Goes through the getter and setter instead of a member pointer, since level_ is private. In
    // a file it is written like a plain field.
    t.property("Level", &ContentProbe::level, &ContentProbe::setLevel);
    t.readOnly("total", &ContentProbe::total);
  }

 protected:
  // Writes down count and the panel's path as they are at this moment. With count 3 and a resolved
  // panel the note reads "3 /Player/Panel"; a reference filled in after the hook would leave
  // "none" here for good.
  void onCreate() override {
    ++created;
    seenAtCreate = std::to_string(count) + " " + (panel ? panel->path() : std::string("none"));
  }

 private:
  int level_ = 0;
};

// ROBOTS_SOURCE_DIR has to be defined as a string for the build; the fixture folder is found from
// there and not from the working directory.
std::string fixtureDir() {
  return std::string(ROBOTS_SOURCE_DIR) + "/tests/fixtures/content-loader";
}

// Ends each error with a newline, so a search for a one-line message cannot match across the end
// of one error and the start of the next.
std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

struct ContentLoaderTest : testing::Test {
  // Google Test builds a new fixture for each test, so these registrations run again under the
  // same names in one process, and the registry has to accept that.
  ContentLoaderTest() {
    TypeRegistry& reg = TypeRegistry::get();
    // Asset classes and referenced classes first: a field's type records their names.
    registerEngineTypes();
    reg.addRecord<ContentHit>("ContentHit", &ContentHit::registerType);
    reg.add<ContentGun>("ContentGun", &ContentGun::registerType);
    reg.add<ContentProbe>("ContentProbe", &ContentProbe::registerType);
    ContentProbe::created = 0;
    // The captured lines are what the contains() checks in the tests search. The log is shared by
    // the whole process, so the destructor undoes both settings.
    Log::get().startCapture();
    Log::get().setQuiet(true);
  }
  ~ContentLoaderTest() override {
    Log::get().setQuiet(false);
    Log::get().stopCapture();
  }
};

TEST_F(ContentLoaderTest, FixtureSceneBuildsEveryFieldKindAndActivates) {
  Runtime rt;
  // Given the runtime's asset store, the library fills that one instead of a store of its own; the
  // test later compares the two addresses. The library therefore has to be created after the
  // runtime.
  ContentLibrary lib(rt.assets());
  ASSERT_TRUE(lib.open(fixtureDir())) << joined(lib.errors());
  // The runtime looks scenes up in its own catalogue, by index or name, so the library's has to be
  // assigned before anything is loaded.
  rt.catalogue() = lib.catalogue();
  ASSERT_EQ(rt.catalogue().size(), 2u);
  ASSERT_TRUE(rt.loadScene(0));
  // One frame runs between the request and the first look at the active scene.
  rt.runFrame(1 / 60.f);
  Scene& scene = rt.activeScene();
  ASSERT_EQ(scene.name(), "Arena");
  ASSERT_EQ(scene.roots().size(), 5u);

  GameObject* hud = scene.find("/Hud");
  GameObject* player = scene.find("/Player");
  // Asserted rather than expected, because both pointers are dereferenced below.
  ASSERT_TRUE(hud && player);
  auto* probe = hud->getComponent<ContentProbe>();
  ASSERT_NE(probe, nullptr);
  EXPECT_TRUE(probe->flag);
  EXPECT_EQ(probe->count, 3);
  EXPECT_FLOAT_EQ(probe->speed, 2.5f);
  EXPECT_EQ(probe->label, "Hello");
  EXPECT_EQ(probe->offset, (Vec3{1, 2, 3}));
  EXPECT_EQ(probe->size, (Vec2{4, 5}));
  EXPECT_EQ(probe->level(), 4);
  // References to a later top-level object, to a component on it, and relative ones.
  EXPECT_EQ(probe->panel.get(), scene.find("/Player/Panel"));
  // The handle is typed, so the object path in the file ends up as the ContentGun on that object
  // and not as the object itself.
  EXPECT_EQ(probe->gun.get(), player->getComponent<ContentGun>());
  ASSERT_EQ(probe->points.size(), 3u);
  EXPECT_EQ(probe->points[0].get(), player);
  EXPECT_EQ(probe->points[1].get(), scene.find("/Hud/Canvas/Wait"));
  // A null element keeps its place in the array: the size stays 3, and the entries after a null
  // would not shift.
  EXPECT_EQ(probe->points[2].get(), nullptr);
  EXPECT_EQ(probe->times, (std::vector<int>{30, 45, 60}));
  EXPECT_EQ(probe->hit.Damage, 10);
  EXPECT_FLOAT_EQ(probe->hit.Force, 1.5f);
  EXPECT_EQ(probe->hit.Source.get(), player);
  // Assets come from the library's store, with their own references resolved.
  Material* body = lib.assets().find<Material>("RobotBody");
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(probe->skin.get(), body);
  EXPECT_EQ(&lib.assets(), &rt.assets());
  // Assets refer to each other by name in the files; here the names have become the same pointers
  // that the store hands out.
  EXPECT_EQ(body->mainTexture(), lib.assets().find<Texture>("Skin1"));
  EXPECT_EQ(body->colour(), (Vec3{0.2f, 0.4f, 0.6f}));
  EXPECT_FLOAT_EQ(lib.assets().find<Texture>("Skin1")->alpha(), 0.8f);
  EXPECT_EQ(lib.assets().find<Sprite>("Icon")->texture(), lib.assets().find<Texture>("Skin1"));
  EXPECT_FLOAT_EQ(lib.assets().find<AudioClip>("Horn")->length(), 1.2f);
  auto* anim = lib.assets().find<AnimatorController>("RobotAnim");
  ASSERT_NE(anim, nullptr);
  ASSERT_EQ(anim->layers().size(), 1u);
  EXPECT_EQ(anim->layers()[0].states.size(), 2u);
  EXPECT_TRUE(anim->check().empty());
  // Every field, references included, was set before the first hook ran.
  EXPECT_EQ(probe->seenAtCreate, "3 /Player/Panel");

  // Placement, nesting, tags, layers and flags.
  GameObject* wait = scene.find("/Hud/Canvas/Wait");
  ASSERT_NE(wait, nullptr);
  EXPECT_FALSE(wait->activeSelf());
  EXPECT_EQ(wait->transform().localPosition(), (Vec3{0, 1, 0}));
  EXPECT_EQ(scene.find("/Hud/Canvas")->layer(), Layers::nameToLayer("UI"));
  EXPECT_EQ(player->tag(), "Player");
  EXPECT_EQ(player->transform().localPosition(), (Vec3{1, 2, 3}));
  // The angle is compared with a tolerance, unlike the positions and the scale, which must come
  // back exactly as written.
  EXPECT_NEAR(player->transform().localEulerAngles().y, 90, 1e-3);
  EXPECT_EQ(player->transform().localScale(), (Vec3{2, 2, 2}));
  EXPECT_EQ(player->getComponent<ContentGun>()->damage, 7);
  auto* disabled = player->getComponent<ContentProbe>();
  EXPECT_FALSE(disabled->enabled());
  EXPECT_EQ(disabled->panel.get(), hud);  // a reference back to an earlier top-level object

  // Prefab instances: renamed, placed, overridden, references pointing inside each instance.
  GameObject* enemy1 = scene.find("/Enemy1");
  GameObject* enemy2 = scene.find("/Enemy2");
  ASSERT_TRUE(enemy1 && enemy2);
  EXPECT_EQ(enemy1->tag(), "Enemy");
  EXPECT_EQ(enemy1->layer(), Layers::nameToLayer("Robot"));
  EXPECT_EQ(enemy1->transform().localPosition(), (Vec3{10, 0, 0}));
  EXPECT_EQ(enemy2->transform().localPosition(), (Vec3{0, 0, 5}));
  // The same path in two instances of one prefab holds 12 and 5: a value set for one instance must
  // not reach the prefab or its other instances.
  EXPECT_EQ(scene.find("/Enemy1/Body/Gun")->getComponent<ContentGun>()->damage, 12);
  EXPECT_EQ(scene.find("/Enemy2/Body/Gun")->getComponent<ContentGun>()->damage, 5);
  auto* enemyProbe = enemy1->getComponent<ContentProbe>();
  EXPECT_EQ(enemyProbe->gun.get(), scene.find("/Enemy1/Body/Gun")->getComponent<ContentGun>());
  // The path starts with the instance's new name, so renaming and the inner reference were both
  // done before the hook.
  EXPECT_EQ(enemyProbe->seenAtCreate, "1 /Enemy1/Body");
  EXPECT_FALSE(enemy2->activeSelf());
  EXPECT_TRUE(enemy2->getComponent<ContentProbe>()->seenAtCreate.empty());  // never activated
  // The probe on the inactive /Enemy2 is not among the three, as its empty note shows.
  EXPECT_EQ(ContentProbe::created, 3);

  // Engine components through their own registrations.
  GameObject* play = scene.find("/Canvas/Play");
  ASSERT_NE(play, nullptr);
  EXPECT_FALSE(play->getComponent<Button>()->interactable());
  EXPECT_EQ(play->getComponent<Image>()->sprite(), lib.assets().find<Sprite>("Icon"));
  EXPECT_EQ(scene.find("/Canvas/Play/Caption")->getComponent<Text>()->text(), "Play");
}

TEST_F(ContentLoaderTest, BackgroundLoadSpreadsUnitsHoldsAtPointNineThenActivates) {
  // Here the library has its own asset store. It is declared before the runtime and so destroyed
  // after it, which keeps the assets alive while scene objects still refer to them.
  ContentLibrary lib;
  ASSERT_TRUE(lib.open(fixtureDir())) << joined(lib.errors());
  Runtime rt;
  rt.catalogue() = lib.catalogue();
  rt.setBackgroundLoadMode(BackgroundLoadMode::Normal);
  auto load = rt.loadSceneAsync("Menu");
  ASSERT_FALSE(load->failed());
  // Must be called before the frames run, or the scene would become active as soon as its last
  // unit is done.
  load->setAllowActivation(false);
  // Four top-level objects and the reference unit: one unit per frame.
  std::vector<float> progress;
  // Five units share the 0.9, so each frame adds 0.18: 0.18 after the first and 0.9 after the
  // fifth. Frames six and seven have nothing left to build and show that the load waits there.
  for (int i = 0; i < 7; ++i) {
    rt.runFrame(1 / 60.f);
    progress.push_back(load->progress());
  }
  EXPECT_NEAR(progress[0], 0.9f / 5, 1e-5);
  for (std::size_t i = 1; i < 5; ++i) EXPECT_GT(progress[i], progress[i - 1]);
  EXPECT_FLOAT_EQ(progress[4], 0.9f);
  EXPECT_FLOAT_EQ(progress[6], 0.9f);
  EXPECT_FALSE(load->isDone());
  // The scene that was active stays so while the finished load is held back.
  EXPECT_NE(rt.activeScene().name(), "Menu");
  EXPECT_EQ(ContentProbe::created, 0);  // staged objects run no hooks

  load->setAllowActivation(true);
  // A single frame after the permission is enough to activate the scene and run its hooks.
  rt.runFrame(1 / 60.f);
  EXPECT_TRUE(load->isDone());
  ASSERT_EQ(rt.activeScene().name(), "Menu");
  EXPECT_EQ(ContentProbe::created, 3);
  auto* title = rt.activeScene().find("/Title")->getComponent<ContentProbe>();
  // Count was left at its default 0, while the panel already points into another top-level object.
  EXPECT_EQ(title->seenAtCreate, "0 /Buttons/Play");
  EXPECT_EQ(rt.activeScene().find("/Backdrop")->getComponent<ContentProbe>()->panel.get(),
            rt.activeScene().find("/Title"));
}

TEST_F(ContentLoaderTest, PrefabsInstantiateIntoALiveSceneWithFieldsSetBeforeHooks) {
  ContentLibrary lib;
  ASSERT_TRUE(lib.open(fixtureDir())) << joined(lib.errors());
  EXPECT_EQ(lib.prefabNames(), std::vector<std::string>{"EnemyRobot"});
  Runtime rt;
  Scene& scene = rt.activeScene();
  GameObject& holder = rt.createObject("Spawn");
  // With a parent and a placement given, these replace the prefab's own position; the second call
  // gives neither and lands on the prefab's {0, 0, 5}.
  GameObject* a = lib.instantiatePrefab("EnemyRobot", scene, &holder, {3, 0, 0}, Quat{});
  GameObject* b = lib.instantiatePrefab("EnemyRobot", scene);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->parent(), &holder);
  EXPECT_EQ(a->transform().localPosition(), (Vec3{3, 0, 0}));
  EXPECT_EQ(b->transform().localPosition(), (Vec3{0, 0, 5}));
  EXPECT_TRUE(a->activeInHierarchy());
  // No frame runs in this test, so the hooks of both instances ran inside instantiatePrefab, with
  // the fields and the parent already set: the noted path begins with /Spawn.
  EXPECT_EQ(ContentProbe::created, 2);
  EXPECT_EQ(a->getComponent<ContentProbe>()->seenAtCreate, "1 /Spawn/EnemyRobot/Body");
  EXPECT_EQ(b->getComponent<ContentProbe>()->gun.get(),
            b->find("Body/Gun")->getComponent<ContentGun>());

  // An unknown name is no exception: the call returns null and the reason goes to the log.
  EXPECT_EQ(lib.instantiatePrefab("NoSuchRobot", scene), nullptr);
  EXPECT_TRUE(Log::get().contains("no prefab named 'NoSuchRobot'"));
  Runtime other;
  // The parent belongs to the first runtime's scene and the target scene to another, so the call
  // is refused with null instead of linking objects across the two.
  EXPECT_EQ(lib.instantiatePrefab("EnemyRobot", other.activeScene(), &holder), nullptr);
}

// ---------------------------------------------------------------- refusals

const char* kGoodPrefab = R"({"name": "Robot", "children": [{"name": "Body", "children": [
    {"name": "Gun", "components": [{"type": "ContentGun"}]}]}]})";
// Valid content laid beside each bad case. The unknown asset case asks for a material called
// "Nope" while "Steel" exists, so the lookup fails on the name and not on an empty store.
const char* kGoodAssets = R"({"materials": [{"name": "Steel"}]})";

// Opens the given number of objects inside each other, then closes them in turn. nested(2) gives
// {"objects": [{"name": "N", "children": [{"name": "N", "children": []}]}]}. The JSON itself is
// well formed, so nested(70) is refused only for passing the limit of 64 levels.
std::string nested(int levels) {
  std::string text = R"({"objects": [)";
  for (int i = 0; i < levels; ++i) text += R"({"name": "N", "children": [)";
  for (int i = 0; i < levels; ++i) text += "]}";
  return text + "]}";
}

struct BadCase {
  const char* title;
  // Only the files special to the case; the loop adds the scene list, a good prefab and a good
  // asset file. An empty set thus means that the list names a scene without a file.
  ContentFiles files;
  // A part of the expected error text, not the whole of it; other errors may stand beside it.
  const char* message;
};

// Runs each bad set of files through a fresh library. The load must report failure, name the place
// and the reason, and leave the scene impossible to build.
TEST_F(ContentLoaderTest, BadFilesAreRefusedWholeWithWhereAndWhy) {
  const std::string scene = "scenes/Bad.json";
  auto withScene = [&](std::string text) { return ContentFiles{{scene, std::move(text)}}; };
  // Puts the given fields on a ContentProbe at /A. The second object, /Other, has no components,
  // which makes it a target for references that find an object but lack the wanted class.
  auto probe = [&](const std::string& fields) {
    return withScene(R"({"objects": [{"name": "A", "components": [{"type": "ContentProbe",
        "fields": )" +
                     fields + "}]}, {\"name\": \"Other\"}]}");
  };
  // Lines and columns count from 1. In the malformed case the second line is two spaces and
  // {"name": "A",, so the first comma is in column 15 and the second, which breaks the syntax, in
  // column 16. The range cases use 4294967296, which is 2 to the power 32 and too large for a
  // 32-bit int, and 1e300, far above the largest float of about 3.4e38.
  const BadCase cases[] = {
      {"malformed JSON", withScene("{\"objects\": [\n  {\"name\": \"A\",, }]}"),
       "fix/scenes/Bad.json: line 2, column 16: malformed JSON"},
      {"not a scene", withScene("[]"), "a scene file is an object"},
      {"unknown key", withScene(R"({"objects": [{"name": "A", "colour": 1}]})"),
       "/A: unknown key 'colour' in an object"},
      {"the object's line",
       withScene("{\"objects\": [\n  {\"name\": \"Fine\"},\n  {\"name\": \"A\", \"colour\": 1}]}"),
       "fix/scenes/Bad.json: line 3: /A: unknown key 'colour'"},
      {"no name", withScene(R"({"objects": [{"active": true}]})"), "/[0]: object has no name"},
      {"unknown class",
       withScene(R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})"),
       "/A: unknown class 'Nope'"},
      {"not a component",
       withScene(R"({"objects": [{"name": "A", "components": [{"type": "ContentHit"}]}]})"),
       "/A: class 'ContentHit' is not a component"},
      {"unknown field", probe(R"({"nope": 1})"), "/A: ContentProbe: unknown field 'nope'"},
      {"read-only field", probe(R"({"total": 1})"), "field 'total' is read-only"},
      {"wrong kind, full message",
       withScene(R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [
           {"type": "ContentProbe", "fields": {"flag": "yes"}}]}]}]})"),
       "fix/scenes/Bad.json: line 1: /A/B: ContentProbe: field 'flag': expected bool, got string "
       "\"yes\""},
      {"engine component",
       withScene(R"({"objects": [{"name": "Canvas", "children": [{"name": "Play", "components": [
           {"type": "Button", "fields": {"interactable": "yes"}}]}]}]})"),
       "fix/scenes/Bad.json: line 1: /Canvas/Play: Button: field 'interactable': expected bool, "
       "got "
       "string \"yes\""},
      {"float for int", probe(R"({"count": 1.5})"), "field 'count': expected int, got float 1.5"},
      {"int out of range", probe(R"({"count": 4294967296})"), "out of range for int"},
      {"float out of range", probe(R"({"speed": 1e300})"), "out of range for float"},
      {"short vector", probe(R"({"offset": [1, 2]})"), "field 'offset': expected [x, y, z]"},
      {"array element", probe(R"({"times": [1, "x"]})"),
       "field 'times': element 1: expected int, got string \"x\""},
      {"record field", probe(R"({"hit": {"Dmg": 1}})"), "record ContentHit has no field 'Dmg'"},
      {"reference to nothing", probe(R"({"panel": {"ref": "/Nowhere"}})"),
       "field 'panel': no object at '/Nowhere'"},
      {"relative reference to nothing", probe(R"({"points": [{"ref": "Child"}]})"),
       "field 'points': element 0: no object at 'Child' (from /A)"},
      {"reference lacking the component", probe(R"({"gun": {"ref": "/Other"}})"),
       "field 'gun': object /Other has no ContentGun"},
      {"reference inside a record", probe(R"({"hit": {"Source": {"ref": "/Gone"}}})"),
       "field 'hit': Source: no object at '/Gone'"},
      {"unknown asset", probe(R"({"skin": {"asset": "Nope"}})"),
       "field 'skin': no Material named 'Nope'"},
      {"object given for an asset", probe(R"({"skin": {"ref": "/Other"}})"),
       "field 'skin': expected reference to Material ({\"asset\": name} or null), got an object "
       "reference"},
      {"duplicate siblings",
       withScene(R"({"objects": [{"name": "A", "children": [{"name": "B"}, {"name": "B"}]}]})"),
       "/A/B: two siblings named 'B' (object paths must be unique)"},
      {"duplicate top-level objects", withScene(R"({"objects": [{"name": "A"}, {"name": "A"}]})"),
       "/A: two siblings named 'A'"},
      {"unknown layer", withScene(R"({"objects": [{"name": "A", "layer": "Nope"}]})"),
       "/A: layer: no layer named 'Nope'"},
      {"too deep", withScene(nested(70)), "objects nested deeper than 64 levels"},
      {"missing prefab", withScene(R"({"objects": [{"prefab": "Nope"}]})"),
       "/Nope: no prefab named 'Nope'"},
      {"prefab including itself",
       {{scene, R"({"objects": [{"prefab": "Loop"}]})"},
        {"prefabs/Loop.json",
         R"({"name": "Loop", "children": [{"prefab": "Loop", "name": "Inner"}]})"}},
       "fix/prefabs/Loop.json: line 1: /Loop/Inner: prefab 'Loop' includes itself (Loop -> Loop)"},
      {"prefabs including each other",
       {{scene, R"({"objects": [{"prefab": "Ping"}]})"},
        {"prefabs/Ping.json", R"({"name": "Ping", "children": [{"prefab": "Pong"}]})"},
        {"prefabs/Pong.json", R"({"name": "Pong", "children": [{"prefab": "Ping"}]})"}},
       "prefab 'Ping' includes itself (Ping -> Pong -> Ping)"},
      {"bad prefab used",
       {{scene, R"({"objects": [{"prefab": "Broken"}]})"},
        {"prefabs/Broken.json", R"({"name": "Broken", "colour": 1})"}},
       "fix/scenes/Bad.json: /Broken: prefab 'Broken' has errors (see fix/prefabs/Broken.json)"},
      {"override path", withScene(R"({"objects": [{"prefab": "Robot", "overrides": [
           {"path": "Body/Nope", "component": "ContentGun", "field": "damage", "value": 1}]}]})"),
       "/Robot: override: no object 'Body/Nope' in the prefab instance"},
      {"override outside the instance", withScene(R"({"objects": [{"name": "X"}, {"prefab": "Robot",
           "overrides": [{"path": "../X", "component": "ContentGun", "field": "damage", "value": 1}]}]})"),
       "override: no object '../X' in the prefab instance"},
      {"override kind", withScene(R"({"objects": [{"prefab": "Robot", "name": "E", "overrides": [
           {"path": "Body/Gun", "component": "ContentGun", "field": "damage", "value": "x"}]}]})"),
       "/E/Body/Gun: ContentGun: override: field 'damage': expected int, got string \"x\""},
      {"missing scene file", {}, "fix/scenes/Bad.json: missing (scenes.json lists 'Bad')"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.title);
    // A copy, since the cases are const and the shared files are added to it. No case brings a
    // file under one of these three names.
    ContentFiles files = c.files;
    files.emplace("scenes.json", R"({"scenes": ["Bad"]})");
    files.emplace("prefabs/Robot.json", kGoodPrefab);
    files.emplace("assets/base.json", kGoodAssets);
    ContentLibrary lib;
    // The second argument is the label put before each path in the messages, hence
    // "fix/scenes/Bad.json".
    EXPECT_FALSE(lib.load(files, "fix"));
    EXPECT_NE(joined(lib.errors()).find(c.message), std::string::npos) << joined(lib.errors());
    // A refused scene keeps its entry in the catalogue, so index 0 is valid and yields null
    // instead of a half-built scene.
    EXPECT_EQ(lib.catalogue().size(), 1u);
    EXPECT_EQ(lib.catalogue().make(0), nullptr);  // refused whole: nothing to build
  }
}

TEST_F(ContentLoaderTest, ARefusedSceneKeepsTheCurrentOneAndAllErrorsAreListed) {
  std::string many = R"({"objects": [{"name": "A", "components": [{"type": "ContentProbe",
      "fields": {)";
  // Writes thirty unknown fields, "f0": 1, "f1": 1 and so on, with no comma before the first. Each
  // is an error of its own, enough to pass the limit on errors shown per file.
  for (int i = 0; i < 30; ++i)
    many += (i ? ", " : "") + std::string("\"f") + std::to_string(i) + "\": 1";
  many += "}}]}]}";
  ContentFiles files = {
      {"scenes.json", R"({"scenes": ["Good", "Three", "Many"]})"},
      {"scenes/Good.json", R"({"objects": [{"name": "Keep"}]})"},
      {"scenes/Three.json", R"({"objects": [{"name": "Fine"}, {"name": "A", "tag": 3,
          "components": [{"type": "Nope"}], "children": [{"name": "B", "active": "no"}]}]})"},
      {"scenes/Many.json", many},
  };
  ContentLibrary lib;
  EXPECT_FALSE(lib.load(files, "fix"));
  auto countIn = [&](const std::string& label) {
    std::size_t n = 0;
    // rfind with position 0 can only match at the start, so this is a prefix test, and its bool
    // adds 1 or 0 to the count.
    for (const std::string& e : lib.errors()) n += e.rfind(label, 0) == 0;
    return n;
  };
  // The three are the numeric tag and the unknown class on /A, and the string given for "active"
  // on its child: reading goes on after an error instead of stopping at the first.
  EXPECT_EQ(countIn("fix/scenes/Three.json: "), 3u) << joined(lib.errors());
  // The extra line is the closing note that more problems are not shown.
  EXPECT_EQ(countIn("fix/scenes/Many.json: "), ContentFile::kMaxErrors + 1);
  EXPECT_NE(joined(lib.errors()).find("more problems not shown"), std::string::npos);
  EXPECT_TRUE(Log::get().contains("fix/scenes/Three.json: line 1: /A: unknown class 'Nope'"));

  Runtime rt;
  rt.catalogue() = lib.catalogue();
  rt.loadScene("Good");
  rt.runFrame(1 / 60.f);
  ASSERT_EQ(rt.activeScene().name(), "Good");
  // The refused scene is in the catalogue but cannot be made. The request must leave the running
  // scene and its objects untouched, and must not build the valid object /Fine from the refused
  // file.
  rt.loadScene("Three");
  rt.runFrame(1 / 60.f);
  EXPECT_EQ(rt.activeScene().name(), "Good");
  EXPECT_NE(rt.activeScene().find("/Keep"), nullptr);
  EXPECT_EQ(rt.activeScene().find("/Fine"), nullptr);
  // The caller gets a load object marked as failed at once, not a null pointer, so it can be asked
  // without a frame in between.
  EXPECT_TRUE(rt.loadSceneAsync("Many")->failed());
}

TEST_F(ContentLoaderTest, BadAssetFilesAddNothingAndNamesCarryAcrossFiles) {
  struct Case {
    const char* title;
    const char* text;
    const char* message;
  };
  // Each text declares the texture T2. Except in the colour case, where T2 itself is at fault,
  // that entry is valid, so its absence afterwards shows that one error drops the whole file.
  const Case cases[] = {
      {"unknown texture", R"({"textures": [{"name": "T2"}],
          "materials": [{"name": "M", "mainTexture": "Nope"}]})",
       "fix/assets/b.json: materials[0] 'M': no texture named 'Nope'"},
      {"duplicate name", R"({"textures": [{"name": "T2"}, {"name": "T"}]})",
       "texture 'T': declared again (first in fix/assets/a.json)"},
      {"bad colour", R"({"textures": [{"name": "T2", "color": [2, 0, 0]}]})",
       "textures[0] 'T2': color: expected [r, g, b] or [r, g, b, a] with numbers 0..1"},
      {"unknown key", R"({"textures": [{"name": "T2"}], "meshes": []})", "unknown key 'meshes'"},
      {"negative length",
       R"({"textures": [{"name": "T2"}], "audioClips": [{"name": "A", "length": -1}]})",
       "audioClips[0] 'A': length: -1 is out of range"},
      {"controller check", R"({"textures": [{"name": "T2"}], "animatorControllers": [{"name": "C",
          "layers": [{"name": "Base", "states": [{"name": "Idle"}],
                      "transitions": [{"from": "Idle", "to": "Run"}]}]}]})",
       "animatorControllers[0] 'C': controller 'C': layer 'Base': transition 'Idle' -> Run: "
       "unknown target state 'Run'"},
      {"condition mode", R"({"textures": [{"name": "T2"}], "animatorControllers": [{"name": "C",
          "layers": [{"name": "Base", "states": [{"name": "Idle"}],
                      "transitions": [{"from": "Idle", "to": "Idle",
                                       "conditions": [{"param": "p", "mode": "Sometimes"}]}]}]}]})",
       "mode: unknown mode 'Sometimes'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    ContentFiles files = {
        {"scenes.json", R"({"scenes": []})"},
        {"assets/a.json", R"({"textures": [{"name": "T"}]})"},
        {"assets/b.json", c.text},
        // Uses a texture of another file, and is refused with the file it depends on.
        {"assets/c.json", R"({"sprites": [{"name": "S", "texture": "T2"}]})"},
    };
    ContentLibrary lib;
    EXPECT_FALSE(lib.load(files, "fix"));
    EXPECT_NE(joined(lib.errors()).find(c.message), std::string::npos) << joined(lib.errors());
    // load() returns false, yet the good file's texture is there: the refusal works file by file
    // and does not empty the store.
    EXPECT_NE(lib.assets().find<Texture>("T"), nullptr);
    EXPECT_EQ(lib.assets().find<Texture>("T2"), nullptr);
    EXPECT_EQ(lib.assets().find<Sprite>("S"), nullptr);
    // The dependent file gets an error of its own, so a single fault in b.json is reported in both
    // places.
    EXPECT_NE(joined(lib.errors()).find("fix/assets/c.json: sprites[0] 'S': no texture named 'T2'"),
              std::string::npos);
  }
}

}  // namespace
}  // namespace engine
