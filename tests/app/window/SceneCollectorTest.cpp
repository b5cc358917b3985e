// What the 3D pass draws: live renderers only, at their full world placement, in the colour of
// their material and texture, translucent effects apart, and from the current camera.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/window/CollectHelpers.h"
#include "app/window/SceneCollector.h"
#include "engine/Assets.h"
#include "engine/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace app {
namespace {

using engine::Vec3;

// GoogleTest builds a new fixture for each test, so objects added to rt by one test cannot disturb
// the counts in another. Tests fill rt through the helpers, flatten it with collect(), and look
// only at the resulting SceneFrame.
class SceneCollectorTest : public testing::Test {
 protected:
  // Returns the component rather than its object; tests reach the object through gameObject() and
  // transform().
  engine::MeshRenderer& renderer(const char* name, engine::GameObject* parent = nullptr) {
    return rt.createObject(name, parent).addComponent<engine::MeshRenderer>();
  }
  // The runtime's assets own the material through the unique_ptr, so tests may hand its address to
  // renderers without keeping it alive themselves.
  engine::Material& material(const char* name, Vec3 colour) {
    auto& m = rt.assets().add(std::make_unique<engine::Material>(name));
    m.setColour(colour);
    return m;
  }
  // Starts from an empty frame each time, so a result cannot hold leftovers from an earlier call.
  // The last test covers a frame that is reused instead.
  SceneFrame collect() {
    SceneFrame f;
    SceneCollector::collect(rt, f);
    return f;
  }
  engine::Runtime rt;
};

// Four renderers exist and one survives: the others are switched off by their own flag, by their
// object, or by a parent.
TEST_F(SceneCollectorTest, OnlyEnabledRenderersOnObjectsActiveInTheHierarchyAreDrawn) {
  renderer("Shown");
  renderer("Disabled").setEnabled(false);
  auto& hidden = rt.createObject("HiddenParent");
  renderer("UnderHidden", &hidden);
  // The child's own active flag is never touched, so the collector has to take the ancestors into
  // account to leave it out.
  hidden.setActive(false);
  renderer("Inactive").gameObject().setActive(false);
  rt.createObject("NoRenderer");

  SceneFrame f = collect();
  EXPECT_EQ(f.opaque.size(), 1u);
  EXPECT_TRUE(f.translucent.empty());
}

// The roof's local (1, 1, 0) becomes (2, 2, 0) under the parent's scale, (0, 2, -2) after the 90
// degree yaw, which turns +X toward -Z, and (10, 2, -2) after the move.
TEST_F(SceneCollectorTest, WorldPlacementIncludesEveryParentsScaleRotationAndPosition) {
  auto& root = rt.createObject("Block");
  root.transform().setLocalPosition({10, 0, 0});
  root.transform().setLocalScale({2, 2, 2});
  root.transform().setLocalEulerAngles({0, 90, 0});
  auto& r = renderer("Roof", &root);
  r.setShape("sphere");
  r.transform().setLocalPosition({1, 1, 0});
  r.transform().setLocalScale({1, 3, 1});

  SceneFrame f = collect();
  ASSERT_EQ(f.opaque.size(), 1u);
  const DrawItem& item = f.opaque[0];
  EXPECT_EQ(item.shape, Shape::Sphere);
  Vec3 centre = item.model.transformPoint({});
  EXPECT_NEAR(centre.x, 10, 1e-4f);
  EXPECT_NEAR(centre.y, 2, 1e-4f);
  EXPECT_NEAR(centre.z, -2, 1e-4f);
  // Subtracting the centre removes the translation and leaves the scaled offset: 0.5 * 3 * 2 = 3.
  // The yaw is about Y, so it does not change this height.
  Vec3 top = item.model.transformPoint({0, 0.5f, 0}) - centre;
  EXPECT_NEAR(top.y, 3, 1e-4f) << "own scale 3 times the parent's 2, over half a unit";
}

TEST_F(SceneCollectorTest, ColourIsMaterialTimesTextureAndEffectsAreTranslucent) {
  auto& tex = rt.assets().add(std::make_unique<engine::Texture>("Skin"));
  tex.setColour({0.5f, 1, 1});
  auto& glass = rt.assets().add(std::make_unique<engine::Texture>("Glass"));
  glass.setAlpha(0.4f);
  auto& body = material("RobotBody", {1, 0.5f, 0.2f});
  body.setMainTexture(&tex);
  auto& ray = material("BlueRay", {0, 0, 1});
  ray.setMainTexture(&glass);
  // Unlike the ray, whose texture has alpha 0.4, this material gets no texture and no alpha, yet
  // is expected among the translucent items. Only its name and colour can put it there.
  auto& glow = material("FireGlowAdditive", {1, 0.6f, 0});

  renderer("Robot").setSharedMaterial(&body);
  renderer("Ray").setSharedMaterial(&ray);
  renderer("Flame").setSharedMaterial(&glow);
  renderer("Plain");

  SceneFrame f = collect();
  ASSERT_EQ(f.opaque.size(), 2u);
  ASSERT_EQ(f.translucent.size(), 2u);
  // Multiplied per channel: (1, 0.5, 0.2) times (0.5, 1, 1). The indices below also rely on each
  // list keeping creation order: Robot before Plain, Ray before Flame.
  EXPECT_EQ(f.opaque[0].colour, Vec3(0.5f, 0.5f, 0.2f));
  EXPECT_EQ(f.opaque[0].alpha, 1);
  EXPECT_EQ(f.opaque[1].colour, Vec3(0.75f, 0.75f, 0.75f)) << "no material: light grey";
  EXPECT_FLOAT_EQ(f.translucent[0].alpha, 0.4f);
  EXPECT_EQ(f.translucent[1].colour, Vec3(1, 0.6f, 0));
}

TEST_F(SceneCollectorTest, OwnMaterialCopiesAreWhatIsDrawn) {
  auto& paint = material("Paint", {1, 0, 0});
  auto& r = renderer("Car");
  r.setSharedMaterial(&paint);
  // The colour is set through the renderer's own material after the shared one was assigned, so
  // drawing the shared red would fail the check below.
  r.material()->setColour({0, 1, 0});
  SceneFrame f = collect();
  ASSERT_EQ(f.opaque.size(), 1u);
  EXPECT_EQ(f.opaque[0].colour, Vec3(0, 1, 0));
}

// The crate, which has no shape set, must not count as ground. Each collect() fills a new frame,
// so the change to true can come only from the plane.
TEST_F(SceneCollectorTest, APlaneCountsAsGroundSoNoDefaultGroundIsNeeded) {
  renderer("Crate");
  EXPECT_FALSE(collect().hasGround);
  renderer("Street").setShape("plane");
  EXPECT_TRUE(collect().hasGround);
}

TEST_F(SceneCollectorTest, ViewComesFromTheCurrentCameraOrDefaultsToLookingAtTheOrigin) {
  SceneFrame f = collect();
  EXPECT_FALSE(f.view.fromCamera);
  EXPECT_EQ(f.view.eye, SceneCollector::kDefaultEye);
  Vec3 origin = f.view.view.transformPoint({});
  EXPECT_NEAR(origin.x, 0, 1e-3f);
  EXPECT_NEAR(origin.y, 0, 1e-3f);
  // In eye space the camera looks along -Z, so a point in front of it has a negative z.
  EXPECT_LT(origin.z, 0) << "the origin is in front of the default view";

  auto& cam = rt.createObject("helicam").addComponent<engine::Camera>();
  cam.setFieldOfView(40);
  cam.transform().setPosition({0, 50, 0});
  // Must follow setPosition, because the direction is taken from where the camera stands. From 50
  // units up, the origin ends at eye-space z = -50.
  cam.transform().lookAt({0, 0, 0});
  f = collect();
  EXPECT_TRUE(f.view.fromCamera);
  EXPECT_EQ(f.view.eye, Vec3(0, 50, 0));
  EXPECT_EQ(f.view.fieldOfView, 40);
  EXPECT_NEAR(f.view.view.transformPoint({}).z, -50, 1e-3f);
}

TEST_F(SceneCollectorTest, CollectingInPartsGivesTheSameListsInTheSameOrder) {
  // Many top-level objects, so that the parts are spread over the helpers: nested children,
  // inactive subtrees, disabled renderers, translucent effects and a plane deep in one part.
  auto& glow = material("GlowAdditive", {1, 0.5f, 0});
  // The different divisors mix the cases: at i = 0 and i = 143 the root is both disabled and
  // inactive, while at i = 11 only the root's renderer is off and its child is still drawn. The
  // floor at 97 belongs to an active root, so the ground lies two levels down in one part.
  for (int i = 0; i < 150; ++i) {
    auto& root = renderer(("Root" + std::to_string(i)).c_str());
    root.transform().setPosition({static_cast<float>(i), 0, static_cast<float>(i % 7)});
    root.transform().setLocalScale({1, 1 + static_cast<float>(i % 3), 1});
    auto& child = renderer("Child", &root.gameObject());
    child.transform().setLocalPosition({0, 2, 0});
    child.transform().setLocalRotation(engine::Quat::euler(0, static_cast<float>(i) * 7, 0));
    if (i % 4 == 0) child.setSharedMaterial(&glow);
    if (i % 5 == 0) child.setShape("sphere");
    if (i % 11 == 0) root.setEnabled(false);
    if (i % 13 == 0) root.gameObject().setActive(false);
    if (i == 97) renderer("Floor", &child.gameObject()).setShape("plane");
  }
  // Compares floats exactly and by position, so both ways of collecting must do the same
  // arithmetic and join the parts in scene order. The size check comes first because the loop
  // indexes b by a's length.
  const auto same = [](const std::vector<DrawItem>& a, const std::vector<DrawItem>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (a[i].shape != b[i].shape || a[i].model.m != b[i].model.m ||
          !(a[i].colour == b[i].colour) || a[i].alpha != b[i].alpha)
        return false;
    return true;
  };
  // Zero helpers covers the case where the pool adds no workers. The scene is shared by the three
  // passes and each destroys twenty more roots, so 90 of the 150 are left at the end.
  for (int helpers : {0, 1, 3}) {
    SCOPED_TRACE(helpers);
    CollectHelpers pool(helpers);
    SceneCollector::Parts parts;
    SceneFrame parted;
    // Twice, the second time after objects went, so that kept storage is reused.
    for (int round = 0; round < 2; ++round) {
      if (round == 1) {
        // The pointers are gathered before the first destroy, so indices 2 to 21 are read from a
        // list that is not changing meanwhile.
        std::vector<engine::GameObject*> going;
        for (int i = 2; i < 22; ++i)
          going.push_back(rt.activeScene().roots()[static_cast<std::size_t>(i)].get());
        for (engine::GameObject* o : going) rt.destroy(o);
        rt.runFrame(0.02f);
      }
      // The reference is taken anew in each round from the same scene state that the parted
      // collect then sees.
      const SceneFrame whole = collect();
      // In the second round parted and parts still hold the larger first result. Items not cleared
      // from it would make the sizes differ.
      SceneCollector::collect(rt, parted, pool, parts);
      EXPECT_TRUE(same(parted.opaque, whole.opaque));
      EXPECT_TRUE(same(parted.translucent, whole.translucent));
      EXPECT_EQ(parted.hasGround, whole.hasGround);
      EXPECT_EQ(parted.view.eye, whole.view.eye);
      // Keeps the comparisons above from passing on empty or tiny lists. The limits must still
      // hold after the last pass has removed its roots.
      EXPECT_GT(whole.opaque.size(), 100u);
      EXPECT_GT(whole.translucent.size(), 10u);
    }
  }
}

}  // namespace
}  // namespace app
