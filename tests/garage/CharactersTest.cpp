// The chosen robot in play: the stored selection (none, one, outside the lists) dresses the robot
// body, the shared texture and the spider's parts (a part with both renderers gets both); the
// camera and the minimap follow the robot each time it is enabled.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameConfiguration.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "garage/Characters.h"
#include "garage/SpiderMaterialHandler.h"
#include "platform/camera/ThirdPersonCamera.h"
#include "platform/minimap/Minimap.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

// Checks that Characters and SpiderMaterialHandler turn the same stored robot number into matching
// materials. The fixture owns the materials and textures, while makeRobot and makeSpider build the
// objects that refer to them. The robot stays inactive until a test activates it, which sets the
// camera and minimap targets at once; the dressing is checked after a frame has run.
constexpr int kRobots = 3;

// A stored value within the roster is used as it is; a missing one or one past the end must give
// robot 0.
struct ChosenCase {
  const char* name;
  int stored;  // -1: nothing stored
  int used;
};

// The TEST_F cases share this fixture but have no parameter, so they must not call GetParam().
class CharactersTest : public GameTest, public testing::WithParamInterface<ChosenCase> {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Both exist before the robot is enabled, and nothing in the tests hands them to it, so the
    // robot has to find them in the scene itself.
    camera = &rt.createObject("tpscam").addComponent<platform::ThirdPersonCamera>();
    map = &rt.createObject("Minimap").addComponent<platform::Minimap>();
    for (int r = 0; r < kRobots; ++r) {
      const std::string n = std::to_string(r);
      body.push_back(std::make_unique<engine::Material>("Body" + n));
      spider.push_back(std::make_unique<engine::Material>("Shell" + n));
      skin.push_back(std::make_unique<engine::Texture>("Paint" + n));
    }
  }
  /// The robot with `Characters`, inactive until `enter`.
  Characters& makeRobot() {
    robot = &rt.createObject("RobotPlayer");
    // Inactive before the component is added, so a test can still change the lists before anything
    // reads them.
    robot->setActive(false);
    auto& c = robot->addComponent<Characters>();
    c.Characterlist.emplace_back(robot);
    torso = &rt.createObject("Torso", robot);
    torso->addComponent<engine::SkinnedMeshRenderer>();
    c.chara = torso;
    for (int r = 0; r < kRobots; ++r) {
      c.NumMat.emplace_back(body[static_cast<std::size_t>(r)].get());
      c.Textures.emplace_back(skin[static_cast<std::size_t>(r)].get());
    }
    c.SText = &shared;
    return c;
  }
  SpiderMaterialHandler& makeSpider() {
    engine::GameObject& s = rt.createObject("RobotSpider");
    auto& h = s.addComponent<SpiderMaterialHandler>();
    rider = &rt.createObject("Rider", &s);
    rider->addComponent<engine::SkinnedMeshRenderer>();
    h.chara = rider;
    // The four parts cover each combination of renderers: Abdomen has a plain one, Legs a skinned
    // one, Both has the two and Bare has none.
    for (const char* part : {"Abdomen", "Legs", "Both", "Bare"}) {
      engine::GameObject& o = rt.createObject(part, &s);
      if (std::string(part) != "Legs" && std::string(part) != "Bare")
        o.addComponent<engine::MeshRenderer>();
      if (std::string(part) == "Legs" || std::string(part) == "Both")
        o.addComponent<engine::SkinnedMeshRenderer>();
      h.bodyParts.emplace_back(&o);
    }
    // An empty slot in the part list, which the handler must step over.
    h.bodyParts.emplace_back(nullptr);
    for (int r = 0; r < kRobots; ++r) {
      // The rider shares the robot's body materials, so it must match the torso; the spider's
      // parts use their own set.
      h.NumMatChar.emplace_back(body[static_cast<std::size_t>(r)].get());
      h.NumMatSpider.emplace_back(spider[static_cast<std::size_t>(r)].get());
    }
    return h;
  }
  // The path must name an existing part with the requested renderer, since neither lookup is
  // checked for null. The cast gives both branches the common base type.
  engine::Material* on(const char* path, bool skinned) const {
    engine::GameObject* o = rt.find(path);
    engine::Renderer* r =
        skinned ? static_cast<engine::Renderer*>(o->getComponent<engine::SkinnedMeshRenderer>())
                : o->getComponent<engine::MeshRenderer>();
    return r->sharedMaterial();
  }

  platform::ThirdPersonCamera* camera = nullptr;
  platform::Minimap* map = nullptr;
  engine::GameObject* robot = nullptr;
  engine::GameObject* torso = nullptr;
  engine::GameObject* rider = nullptr;
  std::vector<std::unique_ptr<engine::Material>> body, spider;
  std::vector<std::unique_ptr<engine::Texture>> skin;
  engine::Material shared{"RobotTrim"};
};

TEST_P(CharactersTest, TheStoredSelectionDressesTheRobotAndTheSpider) {
  const ChosenCase& c = GetParam();
  // For -1 nothing is written, so the case covers an absent key and not a stored negative number.
  if (c.stored >= 0)
    GameConfiguration::SetIntegerPrefsValue(GameConfiguration::characterSelected, c.stored);
  Characters& chosen = makeRobot();
  SpiderMaterialHandler& handler = makeSpider();
  robot->setActive(true);
  rt.runFrame(kFrame);
  const auto used = static_cast<std::size_t>(c.used);
  EXPECT_EQ(chosen.index, c.used);
  EXPECT_EQ(handler.index, c.used);
  EXPECT_EQ(torso->getComponent<engine::SkinnedMeshRenderer>()->sharedMaterial(), body[used].get());
  EXPECT_EQ(shared.mainTexture(), skin[used].get());
  EXPECT_EQ(rider->getComponent<engine::SkinnedMeshRenderer>()->sharedMaterial(), body[used].get());
  EXPECT_EQ(on("/RobotSpider/Abdomen", false), spider[used].get());
  EXPECT_EQ(on("/RobotSpider/Legs", true), spider[used].get());
  EXPECT_EQ(on("/RobotSpider/Both", false), spider[used].get());
  EXPECT_EQ(on("/RobotSpider/Both", true), spider[used].get());
  EXPECT_TRUE(engine::Log::get().contains("Characters: robot " + std::to_string(c.used)));
  // Compares both ways: 7 with three robots must log the line, while 2 and a fresh install must
  // not.
  EXPECT_EQ(engine::Log::get().contains("is not in 'NumMat'"), c.stored >= kRobots);
}

INSTANTIATE_TEST_SUITE_P(Selections, CharactersTest,
                         testing::Values(ChosenCase{"FreshInstall", -1, 0},
                                         ChosenCase{"Robot2", 2, 2},
                                         ChosenCase{"OutsideTheRoster", 7, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharactersTest, EnablingTheRobotPointsTheCameraAndMinimapAtIt) {
  Characters& chosen = makeRobot();
  EXPECT_EQ(camera->target.get(), nullptr) << "inactive: nothing set";
  // No frame runs before the checks, so the targets have to be set during activation itself.
  robot->setActive(true);
  EXPECT_EQ(Characters::_instance.get(), &chosen);
  EXPECT_EQ(camera->target.get(), robot);
  EXPECT_EQ(map->target.get(), robot);
  EXPECT_TRUE(engine::Log::get().contains("target name RobotPlayer"));
  engine::GameObject& car = rt.createObject("Car");
  // Both targets are moved to another object first; otherwise the checks after re-enabling would
  // pass without the robot doing anything.
  camera->target = &car;
  map->target = &car;
  chosen.setEnabled(false);
  chosen.setEnabled(true);
  EXPECT_EQ(camera->target.get(), robot);
  EXPECT_EQ(map->target.get(), robot);
  rt.destroy(robot);
  rt.runFrame(kFrame);
  EXPECT_EQ(Characters::_instance.get(), nullptr) << "a gone robot reads as empty";
}

TEST_F(CharactersTest, EmptyListsAndReferencesAreSkipped) {
  GameConfiguration::SetIntegerPrefsValue(GameConfiguration::characterSelected, 1);
  Characters& chosen = makeRobot();
  // Robot 1 is stored, but an empty material list has no entry for it, so the index falls back to
  // 0 and the one remaining texture is used.
  chosen.NumMat.clear();
  chosen.Textures.resize(1);
  chosen.Characterlist[0] = nullptr;
  SpiderMaterialHandler& handler = makeSpider();
  handler.chara = nullptr;
  handler.NumMatSpider.clear();
  robot->setActive(true);
  rt.runFrame(kFrame);
  EXPECT_EQ(chosen.index, 0);
  EXPECT_EQ(shared.mainTexture(), skin[0].get());
  // With no spider materials to assign, the renderer keeps the empty material it was created with.
  EXPECT_EQ(on("/RobotSpider/Abdomen", false), nullptr);
  EXPECT_TRUE(engine::Log::get().contains("is not in 'NumMatSpider'"));
}

}  // namespace
}  // namespace game
