// Scenes: loading by name and index at the end of the frame, background loads, objects that
// survive loads, cloning, finding, handles and execution order.
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/NotCopied.h"
#include "engine/Runtime.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

constexpr float kStep = 1.0f / 60;

/// Counts its hooks; publishes itself like the game's one-instance behaviours.
class Marker : public Behaviour {
 public:
  // One slot shared by every Marker, LateMarker included, and by all tests in the program run;
  // each onCreate overwrites it. Being a handle, it reads empty once its Marker is gone, so
  // onDestroy does not have to clear it.
  static inline Handle<Marker> instance;
  int created = 0, firstFrames = 0, destroyed = 0;
  std::function<void()> onFrameDo;
  // The copy takes the counters and onFrameDo over as they stand. A clone's `created` therefore
  // goes on from its source's count: a template still at 0 gives a clone that reads 1.
  std::unique_ptr<Component> clone() const override { return std::make_unique<Marker>(*this); }

 protected:
  void onCreate() override {
    ++created;
    instance = this;
  }
  void onFirstFrame() override { ++firstFrames; }
  void onFrame() override {
    if (onFrameDo) onFrameDo();
  }
  void onDestroy() override { ++destroyed; }
};

/// A scene of `units` top-level objects named "<prefix>0".., each with a Marker.
SceneCatalogue::Factory sceneOf(const std::string& prefix, int units) {
  // Captured by value, because the catalogue keeps the factory and calls it long after sceneOf has
  // returned. Each call builds a new source, so a scene can be loaded more than once.
  return [prefix, units] {
    std::vector<std::function<void(Scene&)>> fns;
    fns.reserve(static_cast<std::size_t>(units));
    // One function per top-level object makes each of them a load unit of its own. The progress
    // figures of the background loads rest on this: ten objects, ten units.
    for (int i = 0; i < units; ++i)
      fns.push_back([prefix, i](Scene& s) {
        auto& root = s.createObject(prefix + std::to_string(i));
        root.addComponent<Marker>();
        s.createObject("Child", &root);
      });
    return std::make_unique<FunctionSceneSource>(std::move(fns));
  };
}

// The order of the add calls gives the build indexes: First 0, MainMenu 1, GamePlayRobots 2. The
// differing sizes of 1, 3 and 10 let a plain count of Markers tell which scene is live. googletest
// makes a new fixture, and so a new Runtime, for each test; Marker::instance and the log are
// static and carry over.
struct Fixture : testing::Test {
  Runtime rt;
  Fixture() {
    rt.catalogue().add("First", sceneOf("F", 1));
    rt.catalogue().add("MainMenu", sceneOf("M", 3));
    rt.catalogue().add("GamePlayRobots", sceneOf("G", 10));
  }
};

using SceneLoading = Fixture;

TEST_F(SceneLoading, LoadTakesEffectAtEndOfFrameAndRestOfFrameRuns) {
  // The request alone changes nothing yet: a frame has to run to its end before First is active
  // and F0 can be found.
  rt.loadScene(0);
  rt.runFrame(kStep);
  ASSERT_EQ(rt.activeScene().name(), "First");
  Handle<GameObject> old = rt.find("/F0");
  ASSERT_TRUE(old);

  std::string sceneSeenAfterRequest;
  // The lambda refers to a local of this test. That holds because the next runFrame calls it here,
  // and the load at the end of that frame takes the Marker away with its scene.
  old->getComponent<Marker>()->onFrameDo = [&] {
    rt.loadScene("MainMenu");
    sceneSeenAfterRequest = rt.activeScene().name();
  };
  rt.runFrame(kStep);
  EXPECT_EQ(sceneSeenAfterRequest, "First");
  EXPECT_EQ(rt.activeScene().name(), "MainMenu");
  EXPECT_EQ(rt.activeScene().buildIndex(), 1);
  EXPECT_FALSE(old);
  EXPECT_EQ(rt.activeScene().roots().size(), 3u);
  // Live at once, first frame still to come.
  Marker* m = rt.find("/M0")->getComponent<Marker>();
  EXPECT_EQ(m->created, 1);
  EXPECT_EQ(m->firstFrames, 0);
  rt.runFrame(kStep);
  EXPECT_EQ(m->firstFrames, 1);
}

TEST_F(SceneLoading, UnknownSceneIsRefusedAndLogged) {
  Log::get().startCapture();
  Log::get().setQuiet(true);
  EXPECT_FALSE(rt.loadScene("Nowhere"));
  EXPECT_FALSE(rt.loadScene(7));
  // The background form has no bool to return, so a refusal comes back as a load object that has
  // already failed; the caller must ask failed() instead of waiting for isDone().
  EXPECT_TRUE(rt.loadSceneAsync("Nowhere")->failed());
  EXPECT_TRUE(Log::get().contains("no scene named 'Nowhere'"));
  Log::get().setQuiet(false);
  Log::get().stopCapture();
}

TEST_F(SceneLoading, PublishedInstanceReadsEmptyOnceItsSceneIsGone) {
  rt.loadScene("First");
  rt.runFrame(kStep);
  ASSERT_TRUE(Marker::instance);
  rt.loadScene("GamePlayRobots");
  rt.runFrame(kStep);
  // Kept as a raw pointer to compare addresses after the next load. From then on its Marker is
  // destroyed and it must not be dereferenced.
  Marker* latest = Marker::instance.get();
  ASSERT_NE(latest, nullptr);
  EXPECT_EQ(latest->gameObject().name(), "G9");  // the last one to publish wins
  rt.loadScene("MainMenu");
  rt.runFrame(kStep);
  EXPECT_NE(Marker::instance.get(), latest);
  EXPECT_EQ(Marker::instance->gameObject().name(), "M2");
}

TEST_F(SceneLoading, SurvivorsKeepLivingAcrossLoads) {
  rt.loadScene("First");
  rt.runFrame(kStep);
  GameObject* keep = rt.find("/F0");
  rt.dontDestroyOnLoad(keep->child("Child"));  // moves the whole hierarchy
  Handle<GameObject> kept = keep;
  rt.loadScene("MainMenu");
  rt.runFrame(kStep);
  rt.loadScene("GamePlayRobots");
  rt.runFrame(kStep);
  ASSERT_TRUE(kept);
  // Still 1 and 0: surviving a load means staying the same live object, not being destroyed and
  // created again.
  EXPECT_EQ(kept->getComponent<Marker>()->created, 1);
  EXPECT_EQ(kept->getComponent<Marker>()->destroyed, 0);
  EXPECT_EQ(rt.find("/F0"), kept.get());
  // The kept F0 and G0 to G9 make 11; the three Markers of MainMenu went with their scene.
  EXPECT_EQ(rt.findObjectsOfType<Marker>().size(), 11u);
}

TEST_F(SceneLoading, BackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
  rt.loadScene("MainMenu");
  rt.runFrame(kStep);
  auto load = rt.loadSceneAsync("GamePlayRobots");
  load->setAllowActivation(false);
  std::vector<float> seen;
  // Ten units at one per frame take ten frames, so 15 frames leave five in which everything is
  // loaded and only the permission is lacking.
  for (int i = 0; i < 15; ++i) {
    rt.runFrame(kStep);
    seen.push_back(load->progress());
  }
  // Real progress: one unit of ten per frame, then held.
  EXPECT_FLOAT_EQ(seen[0], 0.09f);
  // Loading fills the first 0.9 of the progress: 5 of 10 units give 0.9 * 0.5 = 0.45. The last
  // tenth stands for activation.
  EXPECT_FLOAT_EQ(seen[4], 0.45f);
  for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
  EXPECT_FLOAT_EQ(seen.back(), 0.9f);
  EXPECT_FALSE(load->isDone());
  EXPECT_EQ(rt.activeScene().name(), "MainMenu");
  // The staged content is not live yet.
  EXPECT_EQ(rt.findObjectsOfType<Marker>(true).size(), 3u);

  load->setAllowActivation(true);
  // Giving permission does not activate the scene by itself; the switch, and the jump from 0.9 to
  // 1, come with the next frame.
  rt.runFrame(kStep);
  EXPECT_TRUE(load->isDone());
  EXPECT_FLOAT_EQ(load->progress(), 1.0f);
  EXPECT_EQ(rt.activeScene().name(), "GamePlayRobots");
  EXPECT_EQ(rt.findObjectsOfType<Marker>().size(), 10u);
}

// Each mode is measured after one frame of a ten-unit scene. Instant runs all units and reaches
// 0.9, Step with 0.5 runs half of them for 0.45, and Normal runs one for 0.09.
TEST_F(SceneLoading, BackgroundLoadModes) {
  struct Case {
    BackgroundLoadMode mode;
    float step;
    float afterOneFrame;
  };
  for (Case c :
       {Case{BackgroundLoadMode::Instant, 0, 0.9f}, Case{BackgroundLoadMode::Step, 0.5f, 0.45f},
        Case{BackgroundLoadMode::Normal, 0, 0.09f}}) {
    rt.setBackgroundLoadMode(c.mode, c.step);
    auto load = rt.loadSceneAsync("GamePlayRobots");
    // Without the hold, Instant could load and activate within the same frame, and its 0.9 would
    // never be seen.
    load->setAllowActivation(false);
    rt.runFrame(kStep);
    EXPECT_FLOAT_EQ(load->progress(), c.afterOneFrame);
    load->setAllowActivation(true);
    // Normal still has nine units to go here. The limit of 20 frames makes a load that never
    // completes fail the check below instead of hanging the test.
    for (int i = 0; i < 20 && !load->isDone(); ++i) rt.runFrame(kStep);
    EXPECT_TRUE(load->isDone());
  }
}

using Objects = Fixture;

TEST_F(Objects, CloneIsNewTopLevelObjectAtGivenPlacement) {
  auto& holder = rt.createObject("Effects");
  // Switched off before the Marker is added further down, so the template's onCreate has not run
  // by the time it is cloned.
  holder.setActive(false);
  auto& tmpl = rt.createObject("Blast", &holder);
  tmpl.addComponent<Marker>();
  rt.createObject("Spark", &tmpl).setTag("Enemy");

  GameObject* copy = rt.instantiate(tmpl, {1, 2, 3}, Quat::euler(0, 90, 0));
  ASSERT_NE(copy, nullptr);
  // The copy does not inherit the template's place under the inactive holder. Being at the top
  // level is what makes it active and lets its onCreate run.
  EXPECT_EQ(copy->parent(), nullptr);
  EXPECT_TRUE(copy->activeInHierarchy());
  EXPECT_NEAR(copy->transform().position().x, 1, 1e-5);
  EXPECT_NEAR(copy->transform().eulerAngles().y, 90, 1e-3);
  ASSERT_NE(copy->child("Spark"), nullptr);
  EXPECT_EQ(copy->child("Spark")->tag(), "Enemy");
  EXPECT_EQ(copy->getComponent<Marker>()->created, 1);
  EXPECT_EQ(tmpl.getComponent<Marker>()->created, 0);  // the template stays dormant
}

/// Configuration and a running count; registered, with no `clone()` of its own.
class Crate : public Component {
 public:
  int weight = 1;
  std::string label;
  std::vector<int> slots;
  Handle<GameObject> target;
  // Wrapped to keep it out of the copy: cloning a Crate that has 4 here gives one that starts at
  // 0.
  NotCopied<int> opened;
};

/// Neither registered nor cloning itself.
class Loose : public Component {};

TEST_F(Objects, RegisteredComponentsCloneThroughTheirCopierWithTheirFields) {
  // Crate has no clone() of its own, so registration is what makes it copyable, and it has to come
  // before instantiate. Loose gets neither, to bring about the refusal.
  TypeRegistry::get().add<Crate>("SceneTestCrate", nullptr);
  Log::get().startCapture();
  auto& tmpl = rt.createObject("Cargo");
  auto& crate = tmpl.addComponent<Crate>();
  crate.weight = 7;
  crate.label = "bolts";
  crate.slots = {3, 1};
  // Points at the template itself, to show that a handle into the cloned hierarchy is copied as it
  // is and not redirected to the clone.
  crate.target = &tmpl;
  *crate.opened = 4;
  tmpl.addComponent<Loose>();

  GameObject* copy = rt.instantiate(tmpl);
  // Read while the capture still runs but checked at the end: a failing ASSERT leaves the test at
  // once, and would otherwise leave the capture switched on for later tests.
  const bool leftOutLogged = Log::get().contains("cannot be copied; the clone goes without it");
  Log::get().stopCapture();
  ASSERT_NE(copy, nullptr);
  auto* cloned = copy->getComponent<Crate>();
  ASSERT_NE(cloned, nullptr);
  EXPECT_NE(cloned, &crate);
  EXPECT_EQ(&cloned->gameObject(), copy);
  EXPECT_EQ(cloned->weight, 7);
  EXPECT_EQ(cloned->label, "bolts");
  EXPECT_EQ(cloned->slots, (std::vector<int>{3, 1}));
  EXPECT_EQ(cloned->target.get(), &tmpl);
  EXPECT_EQ(*cloned->opened, 0);  // left behind by the copy
  EXPECT_EQ(*crate.opened, 4);
  // The unregistered one is left out, and the clone says so.
  EXPECT_EQ(copy->getComponent<Loose>(), nullptr);
  EXPECT_TRUE(leftOutLogged);
}

TEST_F(Objects, FindByPathTypeAndHierarchyOrder) {
  auto& a = rt.createObject("City");
  auto& b = rt.createObject("Block", &a);
  auto& c = rt.createObject("Shooter", &b);
  auto& hidden = rt.createObject("Hidden");
  hidden.setActive(false);
  // m1 is added before m2, so a search that followed the order of adding would give m1 as soon as
  // inactive objects count.
  auto& m1 = hidden.addComponent<Marker>();
  auto& m2 = c.addComponent<Marker>();
  EXPECT_EQ(rt.find("/City/Block/Shooter"), &c);
  // A path works with or without its leading slash; one that leads nowhere gives null.
  EXPECT_EQ(rt.find("City/Block"), &b);
  EXPECT_EQ(rt.find("/City/Nope"), nullptr);
  EXPECT_EQ(c.path(), "/City/Block/Shooter");
  EXPECT_EQ(rt.findObjectOfType<Marker>(), &m2);
  EXPECT_EQ(rt.findObjectOfType<Marker>(true), &m2);  // active ones first
  EXPECT_EQ(rt.findObjectsOfType<Marker>(true).size(), 2u);
  rt.destroy(&c);
  rt.runFrame(kStep);
  EXPECT_EQ(rt.findObjectOfType<Marker>(true), &m1);
}

/// A Marker of its own kind, so finds by the base kind see both.
class LateMarker : public Marker {
 public:
  std::unique_ptr<Component> clone() const override { return std::make_unique<LateMarker>(*this); }
};

/// What the finds by type must return: a walk of every loaded object in hierarchy order.
template <class T>
std::vector<T*> walked(const Runtime& rt, bool includeInactive) {
  std::vector<T*> active, inactive;
  rt.forEachObject([&](GameObject& o) {
    for (T* t : o.getComponents<T>()) (o.activeInHierarchy() ? active : inactive).push_back(t);
  });
  if (!includeInactive) return active;
  std::vector<T*> all;
  // With inactive objects included, the list keeps hierarchy order with both sorts mixed. Joining
  // the two lists above would put all active ones first, hence the second walk.
  rt.forEachObject([&](GameObject& o) {
    for (T* t : o.getComponents<T>()) all.push_back(t);
  });
  return all;
}

// Compares both finds with the plain walk, without and with inactive objects. Called after each
// batch of changes, in the middle of a frame too, since a find must match the hierarchy as it is
// at that moment.
template <class T>
void expectFindsAgree(const Runtime& rt, const char* when) {
  SCOPED_TRACE(when);
  for (bool inactive : {false, true}) {
    const auto expected = walked<T>(rt, inactive);
    EXPECT_EQ(rt.findObjectsOfType<T>(inactive), expected);
    T* first = nullptr;
    if (!expected.empty()) first = expected.front();
    // The single find differs from the front of the list: it prefers an active match even if an
    // inactive one comes earlier, and falls back to an inactive one only when there is no active
    // match.
    if (inactive && !walked<T>(rt, false).empty()) first = walked<T>(rt, false).front();
    EXPECT_EQ(rt.findObjectOfType<T>(inactive), first);
  }
}

TEST_F(Objects, FindsByTypeFollowTheHierarchyThroughEveryChange) {
  // A kind asked for before any of it exists, and one asked for only later.
  expectFindsAgree<Marker>(rt, "empty");
  auto& city = rt.createObject("City");
  for (int b = 0; b < 4; ++b) {
    auto& block = rt.createObject("Block", &city);
    for (int i = 0; i < 3; ++i) {
      auto& house = rt.createObject("House", &block);
      // Six of the twelve houses get a Marker and the four middle ones a LateMarker. In blocks 0
      // and 2 the middle house has both, as 0 + 1 and 2 + 1 are odd, so one object yields two
      // matches for the base kind.
      if ((b + i) % 2) house.addComponent<Marker>();
      if (i == 1) house.addComponent<LateMarker>();
    }
  }
  auto& hidden = rt.createObject("Hidden");
  hidden.addComponent<LateMarker>();
  hidden.setActive(false);
  expectFindsAgree<Marker>(rt, "built");
  expectFindsAgree<LateMarker>(rt, "kind made after its members");

  // Moved to the front, deactivated, reparented, destroyed, cloned, a component removed.
  city.child(3)->setSiblingIndex(0);
  // Indexes count from the new order, blocks 3, 0, 1, 2. So child(1) is block 0, and child(2) is
  // block 1, whose middle house carries a LateMarker alone.
  city.child(1)->setActive(false);
  city.child(2)->child(1)->setParent(&hidden);
  expectFindsAgree<Marker>(rt, "moved");
  rt.destroy(city.child(0));
  // The block destroyed on the line before keeps its place until the frame ends, so child(1) is
  // still block 0. That block is inactive, which is why the search has to include inactive
  // objects.
  rt.destroy(city.child(1)->getComponentInChildren<LateMarker>(true));
  auto* copy = rt.instantiate(city);
  copy->setSiblingIndex(0);
  expectFindsAgree<Marker>(rt, "destroys pending, clone placed first");
  rt.runFrame(kStep);
  expectFindsAgree<Marker>(rt, "after the frame");
  expectFindsAgree<LateMarker>(rt, "after the frame");

  // Survivors in the persistent scene come after the active scene; the rest go with a load.
  rt.dontDestroyOnLoad(&hidden);
  rt.loadScene("MainMenu");
  rt.runFrame(kStep);
  expectFindsAgree<Marker>(rt, "after a load");
  expectFindsAgree<LateMarker>(rt, "after a load");
  EXPECT_EQ(rt.findObjectsOfType<LateMarker>(true).size(), 2u);  // the hidden one and its move-in
}

TEST_F(Objects, HandleReadsEmptyOnlyAfterEndOfFrame) {
  auto& obj = rt.createObject("Car");
  Handle<GameObject> h = &obj;
  Handle<Marker> hm = &obj.addComponent<Marker>();
  // Until the end of the frame the object is only marked: handles still reach it, and
  // isDestroying() is the way to tell. Its components' handles go empty together with its own.
  rt.destroy(&obj);
  rt.destroy(&obj);  // twice is harmless
  EXPECT_TRUE(h);
  EXPECT_TRUE(h->isDestroying());
  rt.runFrame(kStep);
  EXPECT_FALSE(h);
  EXPECT_FALSE(hm);
  EXPECT_TRUE(h == nullptr);
}

TEST_F(Objects, ComponentDestroyRunsItsHooksOnly) {
  auto& obj = rt.createObject("Car");
  auto& m = obj.addComponent<Marker>();
  Handle<Marker> hm = &m;
  rt.destroy(&m);
  rt.runFrame(kStep);
  EXPECT_FALSE(hm);
  // Car itself lives on. Its transform is not held in this list, so removing the one Marker leaves
  // it empty.
  EXPECT_EQ(obj.components().size(), 0u);
}

class Early : public Behaviour {
 public:
  // Has to be set before the first frame runs, as the hooks use it without a check.
  std::vector<std::string>* journal = nullptr;

 protected:
  void onFirstFrame() override { journal->push_back("early-first"); }
  void onFrame() override { journal->push_back("early"); }
};
class Late : public Behaviour {
 public:
  std::vector<std::string>* journal = nullptr;
  int executionOrder() const override { return 100; }

 protected:
  void onFirstFrame() override { journal->push_back("late-first"); }
  void onFrame() override { journal->push_back("late"); }
};

TEST_F(Objects, ExecutionOrderBetweenTypes) {
  std::vector<std::string> journal;
  auto& o = rt.createObject("O");
  // Late is added first, so the order of adding alone would run it first; its 100 puts it after
  // Early's default. The journal also shows that both first-frame hooks run before either onFrame.
  o.addComponent<Late>().journal = &journal;
  o.addComponent<Early>().journal = &journal;
  rt.runFrame(kStep);
  EXPECT_EQ(journal, (std::vector<std::string>{"early-first", "late-first", "early", "late"}));
}

TEST_F(Objects, MessagesGoThroughTheRouterToEveryBehaviour) {
  auto& o = rt.createObject("Enemy");
  o.addComponent<Marker>();
  o.addComponent<Marker>();
  std::vector<std::string> calls;
  EXPECT_EQ(rt.sendMessage(o, "ApplyDamage"), 0);  // no router: nobody receives, no failure
  rt.setMessageRouter([&](Behaviour&, std::string_view name, const std::any* payload) {
    // The payload is optional, so it is tested for null first. any_cast throws on any type but
    // int, so a sender with a payload must wrap an int here.
    calls.push_back(std::string(name) +
                    (payload ? std::to_string(std::any_cast<int>(*payload)) : ""));
    return true;
  });
  std::any damage = 40;
  // The router is called once for each Marker on the object, and the result counts the two that
  // took the message.
  EXPECT_EQ(rt.sendMessage(o, "ApplyDamage", &damage), 2);
  EXPECT_EQ(calls, (std::vector<std::string>{"ApplyDamage40", "ApplyDamage40"}));
}

}  // namespace
}  // namespace engine
