// The one-instance base: first instance registered and kept across scene loads, finding or making
// an instance on request, and refusing after the application quit.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "core/Singleton.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

namespace game {
namespace {

// Takes a small Singleton subclass through scene loads, destruction and application quit, and
// checks which instance is registered at each point. Scene "First" holds probes on objects A and
// B, and "Next" holds none, so loading one after the other shows what outlives its scene. The
// registration is shared by the whole process, so the fixture clears it before and after each
// test.
constexpr float kFrame = 1.0f / 60;

class Probe : public Singleton<Probe> {
 public:
  // This string begins the singleton's log lines and names the object that Instance() makes when
  // there is no probe.
  static const char* typeName() { return "Probe"; }
  std::unique_ptr<engine::Component> clone() const override {
    return std::make_unique<Probe>(*this);
  }
};

std::unique_ptr<engine::SceneSource> sceneOf(const std::vector<const char*>& probeObjects) {
  std::vector<std::function<void(engine::Scene&)>> units;
  units.reserve(probeObjects.size() + 1);
  // The units run in list order, so A is created before B and becomes the registered one. Each
  // lambda copies only the name pointer, which stays valid because the callers pass string
  // literals.
  for (const char* name : probeObjects)
    units.push_back([name](engine::Scene& s) { s.createObject(name).addComponent<Probe>(); });
  // Even sceneOf({}) gets this object, so "Next" is not an empty scene.
  units.push_back([](engine::Scene& s) { s.createObject("Floor"); });
  return std::make_unique<engine::FunctionSceneSource>(std::move(units));
}

class SingletonTest : public testing::Test {
 protected:
  void SetUp() override {
    Probe::resetForTests();
    rt.catalogue().add("First", [] { return sceneOf({"A", "B"}); });
    rt.catalogue().add("Next", [] { return sceneOf({}); });
    engine::Log::get().startCapture();
  }
  void TearDown() override {
    engine::Log::get().stopCapture();
    Probe::resetForTests();
  }
  // A failed ASSERT here leaves only this helper, not the calling test; the test is still marked
  // as failed.
  void load(const char* scene) {
    ASSERT_TRUE(rt.loadScene(scene));
    rt.runFrame(kFrame);
  }
  Probe* probeOn(const char* path) {
    engine::GameObject* o = rt.find(path);
    return o ? o->getComponent<Probe>() : nullptr;
  }

  engine::Runtime rt;
};

TEST_F(SingletonTest, FirstOfTwoInASceneIsRegisteredAndSurvivesTheNextLoad) {
  load("First");
  Probe* a = probeOn("A");
  // A handle, because B is destroyed with its scene: it can still be tested after the load, where
  // a raw pointer would dangle.
  engine::Handle<Probe> b = probeOn("B");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(Probe::Instance(), a);
  EXPECT_EQ(a->gameObject().scene(), &rt.persistentScene());

  load("Next");

  EXPECT_EQ(probeOn("A"), a);
  EXPECT_FALSE(b) << "the second instance goes with its scene";
  EXPECT_EQ(Probe::Instance(), a);
  EXPECT_EQ(rt.findObjectsOfType<Probe>().size(), 1u);
}

TEST_F(SingletonTest, InstanceFindsALiveOneWhenTheRegisteredObjectIsGone) {
  load("First");
  rt.destroy(rt.find("A"));
  rt.runFrame(kFrame);
  // Has to be checked before Instance() is called, since that call finds B and registers it.
  ASSERT_FALSE(Probe::HasInstance());
  EXPECT_TRUE(Probe::IsDestroyed());

  EXPECT_EQ(Probe::Instance(), probeOn("B"));
  EXPECT_TRUE(Probe::HasInstance());
}

TEST_F(SingletonTest, InstanceMakesAnObjectNamedAfterTheTypeWhenNoneExists) {
  ASSERT_FALSE(Probe::HasInstance());

  Probe* made = Probe::Instance();

  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject().name(), "Probe");
  EXPECT_EQ(Probe::Instance(), made);
  load("Next");
  EXPECT_EQ(Probe::Instance(), made) << "a made instance survives scene loads too";
  EXPECT_EQ(rt.findObjectsOfType<Probe>().size(), 1u);
}

TEST_F(SingletonTest, AfterQuitNothingIsHandedOut) {
  load("First");

  rt.applicationQuit();

  EXPECT_TRUE(engine::Log::get().contains(
      "Probe [Vux.Singleton] instance destroyed by the application quit event."));
  EXPECT_FALSE(Probe::HasInstance());
  // This call is what logs the "already destroyed" line, so it must come before the check for that
  // line. The last check then shows that the call made no object either.
  EXPECT_EQ(Probe::Instance(), nullptr);
  EXPECT_TRUE(engine::Log::get().contains(
      "Probe [Vux.Singleton] is already destroyed. Returning null. Please check HasInstance first "
      "before accessing instance in destructor."));
  EXPECT_EQ(rt.find("Probe"), nullptr) << "no object is made after the quit";
}

}  // namespace
}  // namespace game
