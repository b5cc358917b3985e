// The effects package: a moving effect flies, reports each collider once through its hook and
// ends itself; a ray-cast effect places impacts and stretches its beam; a force sphere pushes
// the bodies inside it once per tick after its hook. Hooks run at the points they name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/EngineTypes.h"
#include "platform/PlatformTypes.h"
#include "platform/effects/EffectGrowth.h"
#include "platform/effects/ForceSphereEffect.h"
#include "platform/effects/MovingEffect.h"
#include "platform/effects/RaycastCollisionEffect.h"

namespace platform {
namespace {

// Runs moving, ray-cast, force sphere and growing effects for a counted number of frames and
// checks what they report and change. The first three call static hooks, which the fixture points
// at one shared list of strings; the order of that list is what the tests compare. As hooks and
// list outlive a test, the constructor clears the list and the destructor removes the hooks. The
// frame length sets the arithmetic: speed 50 makes 1 m per frame.
constexpr float kFrame = 0.02f;

/// What the hooks saw, in order.
std::vector<std::string> seen;

class EffectsPackage : public testing::Test {
 protected:
  EffectsPackage() {
    engine::registerEngineTypes();
    engine::registerPhysicsTypes();
    registerPlatformTypes();
    seen.clear();
    MovingEffect::hooks = {
        [](MovingEffect&) { seen.emplace_back("move"); },
        [](MovingEffect&, engine::Collider& c) { seen.push_back("hit " + c.gameObject().name()); }};
    RaycastCollisionEffect::hooks = {[](RaycastCollisionEffect&) { seen.emplace_back("cast"); }};
    ForceSphereEffect::hooks = {[](ForceSphereEffect&, engine::Collider& c) {
      seen.push_back("push " + c.gameObject().name());
    }};
  }
  // The hooks are static, so without this they would stay set for whatever test runs next in the
  // process.
  ~EffectsPackage() override {
    MovingEffect::hooks = {};
    RaycastCollisionEffect::hooks = {};
    ForceSphereEffect::hooks = {};
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) rt.runFrame(kFrame);
  }
  /// A unit box at `position`, with a weightless body when `mass` > 0.
  engine::GameObject& box(const char* name, engine::Vec3 position, float mass = 1) {
    auto& o = rt.createObject(name);
    o.transform().setPosition(position);
    // A mass of 0 leaves out the body, which makes the box a fixed collider such as a wall.
    if (mass > 0) {
      auto& body = o.addComponent<engine::Rigidbody>();
      body.setMass(mass);
      body.setUseGravity(false);
    }
    o.addComponent<engine::BoxCollider>();
    return o;
  }
  /// An inactive template counted by its clones' name.
  engine::GameObject& impactTemplate() {
    auto& t = rt.createObject("Impact");
    t.setActive(false);
    return t;
  }
  // Relies on clones being named after their template with "(Clone)" added; the comparison adds 1
  // or 0 per object.
  int clonesOf(const std::string& name) {
    int n = 0;
    rt.forEachObject([&](engine::GameObject& o) { n += o.name() == name + "(Clone)"; });
    return n;
  }

  engine::Runtime rt;
  engine::PhysicsWorld world{rt};
};

TEST_F(EffectsPackage, AMovingEffectReportsEachColliderOnceAndEndsItselfAtItsDistance) {
  auto& beam = rt.createObject("Beam");
  auto& head = rt.createObject("Head", &beam);
  auto& effect = beam.addComponent<MovingEffect>();
  effect.speed = 50;  // 1 m per frame
  effect.maxDistance = 10;
  // With a projectile set, the head travels and the beam object stays where it is.
  effect.projectile = &head;
  effect.impactEffect = &impactTemplate();
  box("Enemy", {0, 0, 5});
  box("Wall", {0, 0, 8}, 0);
  box("Player", {0, 0, 2}).setTag("Player");
  frames(1);
  EXPECT_EQ(seen.front(), "move");
  // Makes twelve frames in all for ten moves, so the two spare ones would reveal an effect that
  // did not stop.
  frames(11);
  // Near faces are half a metre before the centres: Enemy's at 4.5, Wall's at 7.5. Their reports
  // follow the fourth and the seventh move.
  EXPECT_EQ(seen, (std::vector<std::string>{"move", "move", "move", "move", "hit Enemy", "move",
                                            "move", "move", "hit Wall", "move", "move", "move"}))
      << "each collider once; the player's own robot passed; 10 moves of 1 m, then it stops";
  EXPECT_EQ(effect.hits(), 2);
  EXPECT_EQ(clonesOf("Impact"), 2);
  EXPECT_FALSE(beam.activeSelf()) << "it ends itself";

  // Activated again it starts from the start and reports the same colliders afresh.
  seen.clear();
  beam.setActive(true);
  // Checked before any frame runs, so the activation itself puts the head back.
  EXPECT_FLOAT_EQ(head.transform().localPosition().z, 0);
  frames(5);
  // Five moves reach Enemy but not Wall. The count is 1 and not 3, so it too starts again with the
  // activation.
  EXPECT_EQ(effect.hits(), 1);
}

TEST_F(EffectsPackage, AMovingEffectStandsStillWhilePausedAndStopsAtAHitWhenTold) {
  auto& bolt = rt.createObject("Bolt");
  auto& effect = bolt.addComponent<MovingEffect>();
  effect.speed = 50;
  effect.stopOnHit = true;
  box("Enemy", {0, 0, 3});
  rt.setTimeScale(0);
  // At time scale 0 frames still run, but neither the hook nor the movement may happen.
  frames(5);
  EXPECT_TRUE(seen.empty());
  EXPECT_FLOAT_EQ(bolt.transform().position().z, 0);
  rt.setTimeScale(1);
  frames(5);
  EXPECT_EQ(seen.back(), "hit Enemy");
  EXPECT_FALSE(bolt.activeSelf());
  // Enemy's near face is at 2.5, so a bolt that stops on it cannot have gone 4 m.
  EXPECT_LT(effect.travelled(), 4);
}

TEST_F(EffectsPackage, ARaycastEffectCastsWhenEnabledAndEveryFrameOnlyWhenContinuous) {
  box("Target", {0, 0, 6}, 0);
  box("Player", {0, 0, 1}).setTag("Player");
  auto& ray = rt.createObject("Ray");
  auto& beam = rt.createObject("BeamBox", &ray);
  // Inactive while it is set up, so the cast made on enabling sees the beam and the impact
  // template.
  ray.setActive(false);
  auto& effect = ray.addComponent<RaycastCollisionEffect>();
  effect.beam = &beam;
  effect.impactEffect = &impactTemplate();
  frames(1);  // the target joins the world
  ray.setActive(true);
  frames(3);
  EXPECT_EQ(seen, (std::vector<std::string>{"cast"}));
  // The target's centre is at 6 and the box is 1 deep, so its face is at 6 - 0.5 = 5.5.
  EXPECT_NEAR(effect.hitDistance(), 5.5f, 1e-3f) << "through the player, to the target's face";
  EXPECT_NEAR(beam.transform().localScale().z, 5.5f, 1e-3f);
  EXPECT_EQ(clonesOf("Impact"), 1);

  ray.setActive(false);
  effect.continuous = true;
  ray.setActive(true);
  frames(3);
  // One entry is left from the first activation, then one for enabling and three for the frames: 1
  // + 1 + 3 = 5. The hit count below is 4, because it restarts on activation.
  EXPECT_EQ(seen.size(), 5u) << "the enabling cast and one per frame";
  EXPECT_EQ(clonesOf("Impact"), 1) << "continuous casts move the impact already placed";
  EXPECT_EQ(effect.hits(), 4);
}

TEST_F(EffectsPackage, AForceSpherePushesEachBodyInsideOncePerTickAfterItsHook) {
  auto& near = box("Near", {2, 0, 0});
  // A second collider under the same body: the hook sees both, but the body must be pushed once.
  auto& wing = rt.createObject("NearWing", &near);
  wing.addComponent<engine::BoxCollider>();
  auto& still = box("Still", {-2, 0, 0});
  still.getComponent<engine::Rigidbody>()->setKinematic(true);
  box("Far", {9, 0, 0});
  box("Wall", {0, 0, 2}, 0);
  auto& sphere = rt.createObject("Blast").addComponent<ForceSphereEffect>();
  sphere.radius = 4;
  sphere.force = 100;
  sphere.upwards = 0;
  sphere.duration = 0.05f;
  frames(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"push Near", "push NearWing", "push Still"}))
      << "colliders with a body only; the wall and the far box are left out";
  EXPECT_EQ(sphere.pushes(), 1) << "one push per body; the kinematic one is not pushed";
  frames(5);
  // With a duration of 0.05 and frames of 0.02, pushes at 0, 0.02 and 0.04 fit and the next at
  // 0.06 does not, which makes 3.
  EXPECT_EQ(sphere.pushes(), 3) << "it stops pushing after its duration";
  EXPECT_GT(near.getComponent<engine::Rigidbody>()->velocity().x, 0);
  EXPECT_FLOAT_EQ(still.transform().position().x, -2);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST_F(EffectsPackage, AGrowingShapeSwellsFromItsStartScaleOnEveryActivation) {
  auto& burst = rt.createObject("Burst");
  burst.setActive(false);
  burst.transform().setLocalScale({2, 0.1f, 2});
  auto& grow = burst.addComponent<EffectGrowth>();
  grow.startScale = 0.5f;
  grow.endScale = 3;
  grow.seconds = 0.1f;
  burst.setActive(true);
  // Both scales are factors on the shape's own scale: 2 * 0.5 = 1 at the start, 2 * 3 = 6 and 0.1
  // * 3 = 0.3 at the end.
  EXPECT_NEAR(burst.transform().localScale().x, 1, 1e-4f);
  // Ten frames are 0.2 seconds, twice the growth time, so the scale must also stop at its end
  // value.
  frames(10);
  EXPECT_NEAR(burst.transform().localScale().x, 6, 1e-4f);
  EXPECT_NEAR(burst.transform().localScale().y, 0.3f, 1e-4f) << "its shape is kept";
  burst.setActive(false);
  burst.setActive(true);
  // The factor applies to the original scale of 2; taken from the grown 6 it would give 3.
  EXPECT_NEAR(burst.transform().localScale().x, 1, 1e-4f) << "again from the start";
}

}  // namespace
}  // namespace platform
