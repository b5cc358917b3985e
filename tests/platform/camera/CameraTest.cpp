// The followers: the car's chase camera, the on-foot camera and the minimap all end up at their
// spot relative to the target (and turn with it), ease rather than jump, and stay put without
// a target.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "platform/camera/CarCamera.h"
#include "platform/camera/ChaseView.h"
#include "platform/camera/ThirdPersonCamera.h"
#include "platform/minimap/Minimap.h"

namespace platform {
namespace {

using engine::Quat;
using engine::Vec3;

constexpr float kFrame = 1.0f / 60;

/// One follower kind: how to add it, and where it should sit for a target at the origin
/// facing +Z and for the same target turned to face +X.
struct FollowCase {
  const char* name;
  std::function<engine::Behaviour&(engine::GameObject& camera, engine::GameObject& target)> add;
  Vec3 facingZ, facingX;
  /// Where the camera should look (forward), facing +Z.
  Vec3 lookFacingZ;
};

class Followers : public testing::TestWithParam<FollowCase> {
 protected:
  void frames(int n) {
    for (int i = 0; i < n; ++i) rt.runFrame(kFrame);
  }
  engine::Runtime rt;
};

TEST_P(Followers, SettleAtTheirSpotTurnWithTheTargetAndEase) {
  auto& target = rt.createObject("Target");
  auto& camera = rt.createObject("Camera");
  camera.transform().setPosition({50, 50, 50});
  GetParam().add(camera, target);
  frames(2);
  EXPECT_LT(engine::distance(camera.transform().position(), GetParam().facingZ), 0.01f);
  EXPECT_LT(engine::distance(camera.transform().forward(), GetParam().lookFacingZ), 0.01f);

  target.transform().setRotation(Quat::euler(0, 90, 0));
  frames(1);
  float afterOne = engine::distance(camera.transform().position(), GetParam().facingX);
  frames(300);
  float settled = engine::distance(camera.transform().position(), GetParam().facingX);
  EXPECT_LT(settled, 0.01f);
  // The chase cameras ease toward the new spot; the minimap is pinned to its target.
  if (std::string(GetParam().name) != "Minimap") {
    EXPECT_GT(afterOne, 0.1f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Followers,
    testing::Values(
        FollowCase{"CarCamera",
                   [](engine::GameObject& c, engine::GameObject& t) -> engine::Behaviour& {
                     auto& cam = c.addComponent<CarCamera>();
                     cam.target = &t;
                     return cam;
                   },
                   {0, 2.5f, -6},
                   {-6, 2.5f, 0},
                   Vec3{0, -1.5f, 6}.normalized()},
        FollowCase{"ThirdPersonCamera",
                   [](engine::GameObject& c, engine::GameObject& t) -> engine::Behaviour& {
                     auto& cam = c.addComponent<ThirdPersonCamera>();
                     cam.target = &t;
                     cam.pitch = 0;
                     return cam;
                   },
                   {0, 1.6f, -4},
                   {-4, 1.6f, 0},
                   {0, 0, 1}},
        FollowCase{"Minimap",
                   [](engine::GameObject& c, engine::GameObject& t) -> engine::Behaviour& {
                     auto& map = c.addComponent<Minimap>();
                     map.target = &t;
                     return map;
                   },
                   {0, 60, 0},
                   {0, 60, 0},
                   {0, -1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Minimap, TurnsWithTheTargetAndCarriesTheMarker) {
  engine::Runtime rt;
  auto& player = rt.createObject("Player");
  player.transform().setPosition({10, 2, -4});
  player.transform().setRotation(Quat::euler(0, 90, 0));
  auto& marker = rt.createObject("Marker");
  auto& map = rt.createObject("MapCamera").addComponent<Minimap>();
  map.target = &player;
  map.marker = &marker;
  rt.runFrame(kFrame);
  EXPECT_NEAR(map.heading(), 90, 0.01);
  EXPECT_LT(engine::distance(marker.transform().position(), {10, 22, -4}), 1e-4f);
  EXPECT_LT(engine::distance(marker.transform().forward(), {1, 0, 0}), 1e-4f);
  // The top of the picture (the camera's up) points where the player faces.
  EXPECT_LT(engine::distance(map.transform().up(), {1, 0, 0}), 1e-4f);
  map.rotateWithTarget = false;
  rt.runFrame(kFrame);
  EXPECT_LT(engine::distance(map.transform().up(), {0, 0, 1}), 1e-4f);
}

TEST(FollowerTargets, WhenTheTargetIsGoneTheyStayPut) {
  engine::Runtime rt;
  auto& target = rt.createObject("Car");
  auto& a = rt.createObject("A");
  auto& b = rt.createObject("B");
  auto& c = rt.createObject("C");
  a.addComponent<CarCamera>().target = &target;
  b.addComponent<ThirdPersonCamera>().target = &target;
  c.addComponent<Minimap>().target = &target;
  rt.destroy(&target);
  rt.runFrame(kFrame);  // still followed in this frame; gone at its end
  for (auto* o : {&a, &b, &c}) o->transform().setPosition({1, 2, 3});
  rt.runFrame(kFrame);
  for (auto* o : {&a, &b, &c}) EXPECT_EQ(o->transform().position(), (Vec3{1, 2, 3}));
  EXPECT_FALSE(a.getComponent<CarCamera>()->target);
}

TEST(FollowerTargets, AHiddenTargetHandsOverToTheFirstActiveFallback) {
  // The robot hides while a vehicle form stands in for it; the cameras follow the form and come
  // back to the robot when it shows again.
  engine::Runtime rt;
  auto& robot = rt.createObject("Robot");
  auto& bus = rt.createObject("Bus");
  auto& spider = rt.createObject("Spider");
  bus.setActive(false);
  spider.transform().setPosition({30, 0, 0});
  auto& a = rt.createObject("A").addComponent<CarCamera>();
  auto& b = rt.createObject("B").addComponent<ThirdPersonCamera>();
  a.target = &robot;
  b.target = &robot;
  a.fallbackTargets = {&bus, &spider};
  b.fallbackTargets = {&bus, &spider};
  rt.runFrame(kFrame);
  EXPECT_EQ(a.followedTarget(), &robot);
  robot.setActive(false);
  EXPECT_EQ(a.followedTarget(), &spider);
  EXPECT_EQ(b.followedTarget(), &spider);
  rt.runFrame(kFrame);
  EXPECT_LT(engine::distance(b.transform().position(), b.desiredPosition()), 0.01f);
  EXPECT_GT(b.transform().position().x, 20);
  bus.setActive(true);
  EXPECT_EQ(a.followedTarget(), &bus);
  robot.setActive(true);
  EXPECT_EQ(a.followedTarget(), &robot);
  // Without any active candidate the (inactive) target itself stays the one followed.
  robot.setActive(false);
  bus.setActive(false);
  spider.setActive(false);
  EXPECT_EQ(a.followedTarget(), &robot);
}

TEST(CarCamera, AVehicleWithItsOwnChaseViewIsFramedByIt) {
  engine::Runtime rt;
  auto& car = rt.createObject("Car");
  auto& bus = rt.createObject("Bus");
  bus.transform().setPosition({20, 0, 0});
  auto& view = bus.addComponent<ChaseView>();
  view.distance = 14;
  view.height = 5;
  auto& camera = rt.createObject("Camera").addComponent<CarCamera>();
  camera.followRate = 0;
  camera.target = &car;
  rt.runFrame(kFrame);
  EXPECT_LT(engine::distance(camera.transform().position(), {0, 2.5f, -6}), 1e-3f);
  camera.target = &bus;
  rt.runFrame(kFrame);
  EXPECT_LT(engine::distance(camera.transform().position(), {20, 5, -14}), 1e-3f);
}

TEST(ThirdPersonCamera, ComesInFrontOfAWallBehindTheTarget) {
  engine::Runtime rt;
  engine::PhysicsWorld world(rt);
  auto& robot = rt.createObject("Robot");
  robot.addComponent<engine::BoxCollider>();  // its own collider is no obstacle
  auto& wall = rt.createObject("Wall");
  wall.transform().setPosition({0, 1.6f, -2.5f});
  wall.addComponent<engine::BoxCollider>().setSize({10, 10, 1});  // front face at z = -2
  auto& cam = rt.createObject("Camera").addComponent<ThirdPersonCamera>();
  cam.target = &robot;
  cam.pitch = 0;
  rt.runFrame(kFrame);
  EXPECT_NEAR(cam.transform().position().z, -1.8f, 0.01);
  cam.avoidObstacles = false;
  cam.snap();
  EXPECT_NEAR(cam.transform().position().z, -4, 0.01);
}

}  // namespace
}  // namespace platform
