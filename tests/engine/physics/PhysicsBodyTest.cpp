// Rigid bodies and queries: force modes, the body's own frame, kinematic bodies, transforms
// moved by code in both directions, compound shapes, determinism and ray casts.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {
namespace {

// A frame of just this length advances physics by one step. Fifty such frames are the "one second
// of steps" used below, so a step is 0.02 s.
constexpr float kDt = Runtime::kFixedDelta;

/// Calls `tick` on every physics tick (forces applied the way game code applies them).
class Pusher : public Behaviour {
 public:
  // May be empty; the pusher then does nothing, which is how cases without a continuous force use
  // it.
  std::function<void(Rigidbody&)> tick;

 protected:
  // The body is looked up on the same object at each tick and dereferenced unchecked, so a Pusher
  // may only sit on an object that has a Rigidbody.
  void onPhysicsTick() override {
    if (tick) tick(*gameObject().getComponent<Rigidbody>());
  }
};

class PhysicsBody : public testing::Test {
 protected:
  // One frame per step, so that code between two calls sees the state after an exact number of
  // steps.
  void steps(int n) {
    for (int i = 0; i < n; ++i) rt.runFrame(kDt);
  }
  /// A weightless unit sphere of `mass` at `position`.
  Rigidbody& floating(float mass, Vec3 position = {}) {
    auto& o = rt.createObject("Body");
    o.transform().setPosition(position);
    auto& body = o.addComponent<Rigidbody>();
    body.setMass(mass);
    // Without gravity and angular drag, the expected speeds can be worked out from the test's own
    // forces alone.
    body.setUseGravity(false);
    body.setAngularDrag(0);
    o.addComponent<SphereCollider>();
    return body;
  }
  // Has a collider but no Rigidbody, so it is static. The surface lies at y = 0, which the resting
  // heights and ray lengths below build on.
  GameObject& ground() {
    auto& g = rt.createObject("Ground");
    g.addComponent<MeshCollider>().setPlane({100, 100});
    return g;
  }

  Runtime rt;
  // Declared after the runtime because it is built from it; being destroyed first, it can still
  // reach the runtime when it goes.
  PhysicsWorld world{rt};
};

struct ForceCase {
  const char* name;
  bool kinematic;
  /// Applied once, before any step.
  std::function<void(Rigidbody&)> once;
  /// Applied every physics tick.
  std::function<void(Rigidbody&)> everyTick;
  /// Velocity right after `once`, and after one second of steps.
  Vec3 atOnce, afterOneSecond;
};

class ForceModes : public PhysicsBody, public testing::WithParamInterface<ForceCase> {};

// Checks the velocity twice on a 2 kg body: straight after the call, with no step between, and
// again after fifty steps. Impulses must show at once and then hold; continuous forces must start
// from zero and build up.
TEST_P(ForceModes, ChangeVelocityAsTheModeSays) {
  const ForceCase& c = GetParam();
  Rigidbody& body = floating(2);
  body.transform().setRotation(Quat::euler(0, 90, 0));  // local +Z is world +X
  steps(1);                                             // joins the world
  // Set only after the body has joined the world, so the switch acts on a live body.
  body.setKinematic(c.kinematic);
  Vec3 start = body.position();
  if (c.once) c.once(body);
  EXPECT_NEAR(body.velocity().x, c.atOnce.x, 1e-4);
  EXPECT_NEAR(body.velocity().z, c.atOnce.z, 1e-4);
  auto& pusher = body.gameObject().addComponent<Pusher>();
  // Null for the cases that act once; the added Pusher then changes nothing.
  pusher.tick = c.everyTick;
  steps(50);
  // The tolerance is smaller than the gain of a single tick: 10 N on 2 kg adds 5 * 0.02 = 0.1 m/s
  // per step, so one tick lost or applied twice would fail the test.
  EXPECT_NEAR(body.velocity().x, c.afterOneSecond.x, 0.02);
  EXPECT_NEAR(body.velocity().y, c.afterOneSecond.y, 0.02);
  EXPECT_NEAR(body.velocity().z, c.afterOneSecond.z, 0.02);
  if (c.kinematic) {
    EXPECT_EQ(body.position(), start) << "kinematic bodies ignore forces";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ForceModes,
    testing::Values(ForceCase{"ImpulseChangesMomentumAtOnce",
                              false,
                              [](Rigidbody& b) {
                                // 10 N s divided by 2 kg gives 5 m/s at once.
                                b.addForce({10, 0, 0}, ForceMode::Impulse);
                              },
                              nullptr,
                              {5, 0, 0},
                              {5, 0, 0}},
                    ForceCase{"VelocityChangeIgnoresMass",
                              false,
                              [](Rigidbody& b) {
                                // 3 m/s whatever the mass; dividing by the 2 kg would give 1.5.
                                b.addForce({0, 0, 3}, ForceMode::VelocityChange);
                              },
                              nullptr,
                              {0, 0, 3},
                              {0, 0, 3}},
                    ForceCase{"ContinuousForceIntegratesOverSteps",
                              false,
                              nullptr,
                              [](Rigidbody& b) {
                                // 10 N on 2 kg is 5 m/s², which makes 5 m/s after one second and
                                // still nothing right at the start.
                                b.addForce({10, 0, 0});
                              },
                              {},
                              {5, 0, 0}},
                    ForceCase{"AccelerationIgnoresMass",
                              false,
                              nullptr,
                              [](Rigidbody& b) {
                                // 3 m/s² for one second gives 3 m/s; if the mass entered, it would
                                // be 1.5.
                                b.addForce({0, 3, 0}, ForceMode::Acceleration);
                              },
                              {},
                              {0, 3, 0}},
                    ForceCase{"RelativeForceFollowsTheBodysRotation",
                              false,
                              nullptr,
                              [](Rigidbody& b) {
                                // The body is turned by 90 degrees about Y, so its own +Z is world
                                // +X, and the 5 m/s appear on x instead of z.
                                b.addRelativeForce({0, 0, 10});
                              },
                              {},
                              {5, 0, 0}},
                    ForceCase{"RelativeImpulseFollowsTheBodysRotation",
                              false,
                              [](Rigidbody& b) {
                                // 4 N s along local +Z, divided by 2 kg, comes out as 2 m/s along
                                // world +X.
                                b.addRelativeForce({0, 0, 4}, ForceMode::Impulse);
                              },
                              nullptr,
                              {2, 0, 0},
                              {2, 0, 0}},
                    ForceCase{"KinematicIgnoresImpulses",
                              true,
                              [](Rigidbody& b) {
                                // Three ways to give a body speed: by momentum, by velocity change
                                // and by setting it directly. All have to be dropped while it is
                                // kinematic, not stored for later.
                                b.addForce({10, 0, 0}, ForceMode::Impulse);
                                b.addForce({10, 0, 0}, ForceMode::VelocityChange);
                                b.setVelocity({1, 1, 1});
                              },
                              nullptr,
                              {},
                              {}},
                    ForceCase{"KinematicIgnoresContinuousForces",
                              true,
                              nullptr,
                              [](Rigidbody& b) {
                                // One force in world axes, one in the body's own axes and a
                                // torque, repeated on each tick; neither velocity nor position may
                                // change.
                                b.addForce({10, 0, 0});
                                b.addRelativeForce({0, 0, 10}, ForceMode::Acceleration);
                                b.addTorque({0, 10, 0});
                              },
                              {},
                              {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsBody, TorqueFollowsTheInertiaAndTheBodysFrame) {
  // A solid sphere: I = 2/5 m r² = 0.2 for 2 kg and r = 0.5.
  Rigidbody& body = floating(2);
  steps(1);
  // An angular impulse of 1 divided by the inertia 0.2 gives 5 rad/s.
  body.addTorque({0, 1, 0}, ForceMode::Impulse);
  EXPECT_NEAR(body.angularVelocity().y, 5, 1e-3);
  // Cleared so that the 5 rad/s do not enter the next check.
  body.setAngularVelocity({});
  body.transform().setRotation(Quat::euler(90, 0, 0));  // local +Z is world -Y
  // Inertia plays no part in this mode. The body's own +Z points to world -Y, so 2 rad/s about it
  // read as -2 about world Y.
  body.addRelativeTorque({0, 0, 2}, ForceMode::VelocityChange);
  EXPECT_NEAR(body.angularVelocity().y, -2, 1e-3);
}

TEST_F(PhysicsBody, FallsUnderGravityAndAGravityFreeBodyDoesNot) {
  Rigidbody& falling = floating(1, {0, 10, 0});
  falling.setUseGravity(true);
  Rigidbody& floats = floating(1, {5, 10, 0});
  steps(50);
  EXPECT_NEAR(falling.velocity().y, -9.81f, 0.02f);
  // The exact fall is 0.5 * 9.81 = 4.905 m. Fifty separate steps that update the speed first come
  // to 9.81 * 0.02² * 1275, about 5.00 m, and the tolerance leaves room for that.
  EXPECT_NEAR(falling.position().y, 10 - 0.5f * 9.81f, 0.15f);
  // Compared exactly: with no force on it, the body must not drift by even a rounding error.
  EXPECT_EQ(floats.position().y, 10);
}

TEST_F(PhysicsBody, BecomingKinematicStopsTheBodyWhichThenFollowsItsTransformAndPushes) {
  ground();
  Rigidbody& mover = floating(1, {0, 0.5f, 0});
  mover.setVelocity({3, 0, 0});
  steps(5);
  mover.setKinematic(true);
  // Read before any further step, so the switch itself has to clear the 3 m/s.
  EXPECT_EQ(mover.velocity(), Vec3{});
  EXPECT_TRUE(mover.isKinematic());
  Vec3 held = mover.position();
  steps(10);
  EXPECT_EQ(mover.position(), held);

  // A crate in its way is pushed along when the kinematic body is moved by its transform.
  auto& crate = rt.createObject("Crate");
  crate.transform().setPosition({held.x + 1.2f, 0.5f, 0});
  crate.addComponent<Rigidbody>();
  crate.addComponent<BoxCollider>();
  // Lets the crate join the world and settle before its starting place is read.
  steps(5);
  float crateStart = crate.transform().position().x;
  for (int i = 0; i < 30; ++i) {
    // 0.05 m per step for thirty steps is 1.5 m in all, at 2.5 m/s. The target is taken from the
    // current position, so any push back from the crate would add up and show in the final place.
    mover.movePosition(mover.position() + Vec3{0.05f, 0, 0});
    steps(1);
  }
  EXPECT_GT(crate.transform().position().x, crateStart + 0.8f);
  EXPECT_NEAR(mover.position().x, held.x + 1.5f, 1e-4) << "not pushed back";

  mover.setKinematic(false);
  mover.setUseGravity(true);
  steps(1);
  // Applied after one step as a dynamic body. The tolerance of 0.3 covers a step of gravity, about
  // 9.81 * 0.02 = 0.2 m/s.
  mover.addForce({0, 4, 0}, ForceMode::VelocityChange);
  EXPECT_NEAR(mover.velocity().y, 4, 0.3) << "dynamic again";
}

TEST_F(PhysicsBody, TransformsMovedByCodeArePushedIntoTheWorld) {
  ground();
  // A static collider moved by code: a ball dropped where it now is lands on it.
  auto& shelf = rt.createObject("Shelf");
  shelf.addComponent<BoxCollider>().setSize({2, 0.2f, 2});
  // The shelf first joins the world at the origin, so the move that follows is a change the world
  // has to notice and not just a starting place.
  steps(1);
  shelf.transform().setPosition({10, 3, 0});
  Rigidbody& ball = floating(1, {10, 5, 0});
  ball.setUseGravity(true);
  steps(100);
  // The shelf is 0.2 thick and centred at y = 3, so its top is at 3.1; the ball's radius of 0.5
  // puts its centre at 3.6.
  EXPECT_NEAR(ball.position().y, 3.6f, 0.05f);
  // So is one whose parent moves, after steps in which nothing moved.
  auto& holder = rt.createObject("Holder");
  auto& sign = rt.createObject("Sign", &holder);
  sign.addComponent<BoxCollider>().setSize({1, 1, 1});
  steps(3);
  // The sign's top is at y = 0.5, 4.5 below the ray's start, and the ground is 5 below. A length
  // of 4.6 therefore hits the sign but can never reach the ground.
  EXPECT_TRUE(Physics::raycast({0, 5, 0}, {0, -1, 0}, 4.6f));
  // Only the parent moves. The child's local placement stays the same, so the collider must be
  // found through its place in the world.
  holder.transform().setPosition({0, 0, 40});
  steps(1);
  EXPECT_FALSE(Physics::raycast({0, 5, 0}, {0, -1, 0}, 4.6f));
  EXPECT_TRUE(Physics::raycast({0, 5, 40}, {0, -1, 0}, 4.6f));

  // A dynamic body teleported by its transform keeps its velocity from there.
  Rigidbody& drifter = floating(1, {-10, 5, 0});
  drifter.setVelocity({1, 0, 0});
  steps(5);
  // The body is moved in mid-flight: one second at 1 m/s from -20 must end at -19.
  drifter.transform().setPosition({-20, 5, 0});
  steps(50);
  EXPECT_NEAR(drifter.position().x, -19, 0.01);
  // Unlike the moves through a transform above, this one goes through the body and is queried with
  // no step between. The ray ends at y = 4, so it can only hit the sphere, whose top is at 5.5.
  drifter.setPosition({-30, 5, 0});
  EXPECT_TRUE(Physics::raycast({-30, 10, 0}, {0, -1, 0}, 6)) << "teleports are seen at once";
}

TEST_F(PhysicsBody, ChildCollidersFormOneCompoundThatFollowsTheirPlacement) {
  ground();
  auto& cart = rt.createObject("Cart");
  cart.transform().setPosition({0, 2, 0});
  cart.addComponent<Rigidbody>().setMass(10);
  // The wheels have colliders but no bodies of their own, so they become shapes of the cart's
  // body, offset 1 m to each side and 0.5 m down.
  for (float x : {-1.0f, 1.0f}) {
    auto& wheel = rt.createObject("Wheel", &cart);
    wheel.transform().setLocalPosition({x, -0.5f, 0});
    wheel.addComponent<SphereCollider>();
  }
  steps(100);
  // Rests on both spheres: origin 1 m above the ground, level.
  EXPECT_NEAR(cart.transform().position().y, 1, 0.02);
  EXPECT_LT(angleBetween(cart.transform().rotation(), Quat{}), 1);
  // One body for the cart; the ground and the wheels do not count.
  EXPECT_EQ(world.bodyCount(), 1u);

  // Lowering one child in code tilts the body.
  cart.child(0)->transform().setLocalPosition({-1, -1, 0});
  steps(100);
  // The wheel centres are 2 m apart and now differ by 0.5 m in height, a slope of about 14 degrees
  // once both touch the ground.
  EXPECT_GT(angleBetween(cart.transform().rotation(), Quat{}), 10);

  // Removing the body leaves its colliders static where they are.
  auto* body = cart.getComponent<Rigidbody>();
  // Disabling the component counts as removing the body: at the next step the world holds none,
  // while the wheels remain as static colliders that rays still find.
  body->setEnabled(false);
  steps(1);
  EXPECT_EQ(world.bodyCount(), 0u);
  Vec3 wheel = cart.child(1)->transform().position();
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast(wheel + Vec3{0, 5, 0}, {0, -1, 0}, 10, hit));
  // The hit names the child's own collider, not the cart, and has no rigid body to report.
  EXPECT_EQ(hit.collider, cart.child(1)->getComponent<Collider>());
  EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST_F(PhysicsBody, ReparentingMovesAColliderIntoAndOutOfABody) {
  auto& plank = rt.createObject("Plank");
  plank.transform().setPosition({0, 0, 5});
  auto& box = plank.addComponent<BoxCollider>();
  Rigidbody& carrier = floating(1);
  steps(1);
  // The plank was static up to here. Under the carrier it becomes part of that body while keeping
  // its place in the world at z = 5, where the ray looks for it.
  plank.setParent(&carrier.gameObject());
  carrier.setVelocity({2, 0, 0});
  steps(50);
  // 2 m/s for one second carries the plank 2 m along.
  EXPECT_NEAR(plank.transform().position().x, 2, 0.02);
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({2, 5, 5}, {0, -1, 0}, 10, hit));
  EXPECT_EQ(hit.collider, &box);
  EXPECT_EQ(hit.rigidbody, &carrier);

  plank.setParent(nullptr);
  // The carrier moves on for another second. The plank must stay at x = 2, which the same ray
  // checks, and no longer name the carrier.
  steps(50);
  ASSERT_TRUE(Physics::raycast({2, 5, 5}, {0, -1, 0}, 10, hit)) << "left behind, static";
  EXPECT_EQ(hit.collider, &box);
  EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST_F(PhysicsBody, TheSameInputsGiveTheSameMotion) {
  // Builds a whole simulation from nothing and returns its final state. The local runtime and
  // world hide the fixture's, so the two runs share neither objects nor contacts.
  auto run = [] {
    Runtime rt;
    PhysicsWorld world(rt);
    rt.createObject("Ground").addComponent<MeshCollider>().setBox({40, 1, 40});
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 12; ++i) {
      auto& o = rt.createObject("Crate");
      const auto f = static_cast<float>(i);
      // A leaning, twisted stack: crate 4, for example, starts at {0.3, 5.9, 0.8}, turned by 28
      // and 44 degrees. The crates collide in many places, so a small difference between the runs
      // would grow into a visible one.
      o.transform().setPosition({0.3f * static_cast<float>(i % 3), 1.5f + 1.1f * f, 0.2f * f});
      o.transform().setRotation(Quat::euler(7.0f * f, 11.0f * f, 0));
      bodies.push_back(&o.addComponent<Rigidbody>());
      o.addComponent<BoxCollider>();
    }
    for (int i = 0; i < 200; ++i) {
      // A change from outside in the middle of the run, at the same frame both times.
      if (i == 30) bodies[3]->addForce({50, 0, 0}, ForceMode::Impulse);
      rt.runFrame(kDt);
    }
    std::vector<float> out;
    for (auto* b : bodies) {
      Vec3 p = b->position();
      Quat q = b->rotation();
      // Seven numbers per crate, 84 in all, compared exactly: the runs have to agree to the last
      // bit, not just closely.
      out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return out;
  };
  EXPECT_EQ(run(), run());
}

TEST_F(PhysicsBody, BadSettingsAreLoggedAndKeepTheOldValue) {
  Log::get().startCapture();
  Rigidbody& body = floating(2);
  body.setMass(-1);
  auto& capsule = body.gameObject().addComponent<CapsuleCollider>();
  // The axis is 0, 1 or 2, so 5 is refused and the default of 1 stays.
  capsule.setDirection(5);
  auto& mesh = body.gameObject().addComponent<MeshCollider>();
  // Three indices for two vertices, so index 2 has no vertex. The message checked below is the one
  // about a mesh under a rigid body.
  mesh.setMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2});
  steps(1);
  EXPECT_EQ(body.mass(), 2);
  EXPECT_EQ(capsule.direction(), 1);
  EXPECT_TRUE(Log::get().contains("mass must be a finite number > 0"));
  EXPECT_TRUE(Log::get().contains("direction must be 0 (X), 1 (Y) or 2 (Z)"));
  EXPECT_TRUE(Log::get().contains("is under a rigid body and is left out"));
  Log::get().stopCapture();
  EXPECT_FALSE(mesh.inWorld());
  // The mesh is left out alone; the capsule on the same object still joins.
  EXPECT_TRUE(capsule.inWorld());
}

// ------------------------------------------------------------------ ray casts

struct RayCase {
  const char* name;
  // The direction need not have length 1: {0, 0, 2} is used for the gate and must still report a
  // distance of 6 in world units. A zero direction is a miss.
  Vec3 origin, direction;
  // From z = -5 the crate's front at z = 4 is 9 away: a limit of 100 finds it, a limit of 8.9 does
  // not.
  float maxDistance;
  // One bit per layer number. Clearing bit 9 hides both the gate and the crate, and the ray goes
  // on to the ball at z = 9.
  int layerMask;
  // When false, the ray passes through the gate at z = 1 and finds the crate at z = 4 behind it.
  bool hitTriggers;
  /// Name of the object hit ("" for a miss), and where.
  std::string hitObject;
  // The normal points out of the surface hit: a ray along -X meets the ball at {1, 1, 10} with the
  // normal {1, 0, 0}.
  Vec3 point, normal;
  float distance;
};

class Raycasts : public PhysicsBody, public testing::WithParamInterface<RayCase> {
 protected:
  // Lines up gate, crate, ghost and ball along +Z, so that the layer mask and the trigger flag
  // decide which one a ray meets first. No step runs before the ray is cast, so the query has to
  // see colliders that were only just added.
  void SetUp() override {
    Layers::setName(9, "Props");
    ground();
    place("Gate", {0, 1, 2}, 9, true);    // a trigger on the way
    place("Crate", {0, 1, 5}, 9, false);  // front face at z = 4
    auto& ball = rt.createObject("Ball");
    ball.transform().setPosition({0, 1, 10});
    ball.addComponent<SphereCollider>().setRadius(1);  // front at z = 9
    place("Ghost", {0, 1, 7}, 2, false);               // on "Ignore Raycast"
  }
  // Layer names are shared by the whole process and outlast the fixture, so the name given in
  // SetUp is taken back.
  void TearDown() override { Layers::setName(9, ""); }
  GameObject& place(const char* name, Vec3 at, int layer, bool trigger) {
    auto& o = rt.createObject(name);
    o.setLayer(layer);
    o.transform().setPosition(at);
    auto& box = o.addComponent<BoxCollider>();
    // A cube of side 2 has its faces 1 away from the centre: the crate at z = 5 spans 4 to 6 and
    // the ghost at z = 7 spans 6 to 8.
    box.setSize({2, 2, 2});
    box.setTrigger(trigger);
    return o;
  }
};

TEST_P(Raycasts, FindTheClosestAllowedCollider) {
  const RayCase& c = GetParam();
  RaycastHit hit;
  bool found =
      Physics::raycast(c.origin, c.direction, c.maxDistance, hit, c.layerMask, c.hitTriggers);
  // Asserted, because the checks further down dereference the collider, which is null after a
  // miss.
  ASSERT_EQ(found, !c.hitObject.empty());
  if (!found) {
    EXPECT_EQ(hit.collider, nullptr) << "a miss leaves the hit alone";
    return;
  }
  EXPECT_EQ(hit.collider->gameObject().name(), c.hitObject);
  EXPECT_NEAR(hit.distance, c.distance, 0.01);
  EXPECT_NEAR(distance(hit.point, c.point), 0, 0.01);
  EXPECT_NEAR(distance(hit.normal, c.normal), 0, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Cases, Raycasts,
                         testing::Values(RayCase{"SkipsTriggersAndIgnoredLayer",
                                                 {0, 1, -5},
                                                 {0, 0, 1},
                                                 100,
                                                 Physics::kDefaultRaycastLayers,
                                                 false,
                                                 "Crate",
                                                 {0, 1, 4},
                                                 {0, 0, -1},
                                                 9},
                                         RayCase{"TriggersWhenAsked",
                                                 {0, 1, -5},
                                                 {0, 0, 2},
                                                 100,
                                                 Physics::kDefaultRaycastLayers,
                                                 true,
                                                 "Gate",
                                                 {0, 1, 1},
                                                 {0, 0, -1},
                                                 6},
                                         RayCase{"LayerMaskLeavesOutTheCrate",
                                                 {0, 1, -5},
                                                 {0, 0, 1},
                                                 100,
                                                 Physics::kDefaultRaycastLayers & ~(1 << 9),
                                                 false,
                                                 "Ball",
                                                 {0, 1, 9},
                                                 {0, 0, -1},
                                                 14},
                                         RayCase{"DefaultLayersPassTheIgnoredOne",
                                                 {0, 1, 8.5f},
                                                 {0, 0, -1},
                                                 100,
                                                 Physics::kDefaultRaycastLayers,
                                                 false,
                                                 "Crate",
                                                 {0, 1, 6},
                                                 {0, 0, 1},
                                                 2.5f},
                                         RayCase{"AllLayersIncludeTheIgnoredOne",
                                                 {0, 1, 8.5f},
                                                 {0, 0, -1},
                                                 100,
                                                 Physics::kAllLayers,
                                                 false,
                                                 "Ghost",
                                                 {0, 1, 8},
                                                 {0, 0, 1},
                                                 0.5f},
                                         RayCase{"StraightDownToTheGround",
                                                 {3, 10, 3},
                                                 {0, -1, 0},
                                                 Physics::kInfinity,
                                                 Physics::kDefaultRaycastLayers,
                                                 false,
                                                 "Ground",
                                                 {3, 0, 3},
                                                 {0, 1, 0},
                                                 10},
                                         RayCase{"SphereNormalPointsOutward",
                                                 {5, 1, 10},
                                                 {-1, 0, 0},
                                                 100,
                                                 Physics::kDefaultRaycastLayers,
                                                 false,
                                                 "Ball",
                                                 {1, 1, 10},
                                                 {1, 0, 0},
                                                 4},
                                         RayCase{"TooShortMisses",
                                                 {0, 1, -5},
                                                 {0, 0, 1},
                                                 8.9f,
                                                 Physics::kDefaultRaycastLayers,
                                                 false,
                                                 "",
                                                 {},
                                                 {},
                                                 0},
                                         RayCase{"UpIntoTheSkyMisses",
                                                 {0, 1, -5},
                                                 {0, 1, 0},
                                                 100,
                                                 Physics::kAllLayers,
                                                 true,
                                                 "",
                                                 {},
                                                 {},
                                                 0},
                                         RayCase{"ZeroDirectionMisses",
                                                 {0, 1, -5},
                                                 {0, 0, 0},
                                                 100,
                                                 Physics::kAllLayers,
                                                 true,
                                                 "",
                                                 {},
                                                 {},
                                                 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsBody, LayerMasksByNameAndRaysWithoutAWorld) {
  Log::get().startCapture();
  // "Default" is layer 0 and "Ignore Raycast" layer 2, so the mask is 1 + 4 = 5. The unknown name
  // adds no bit and is only logged.
  EXPECT_EQ(Physics::layerMask({"Default", "Ignore Raycast", "NoSuchLayer"}), 0b101);
  EXPECT_TRUE(Log::get().contains("no layer named 'NoSuchLayer'"));
  Log::get().stopCapture();
  // The static queries go to the current runtime. Creating this one makes it current, so they find
  // no world although the fixture still has one, and must answer with a miss and zero gravity.
  Runtime bare;  // current, without a physics world
  RaycastHit hit;
  EXPECT_FALSE(Physics::raycast({}, {0, -1, 0}, 10, hit));
  EXPECT_EQ(Physics::gravity(), Vec3{});
}

// A clone of a moving body is a body of its own: it joins the world itself, starts at rest with
// the settings copied, and the original keeps its motion, also once the clone is gone.
TEST_F(PhysicsBody, AClonedBodyJoinsTheWorldOnItsOwnAtRest) {
  // Comes before the cloning; this is the one test here that clones an object.
  registerPhysicsTypes();
  Rigidbody& body = floating(3);
  steps(1);
  body.setVelocity({2, 0, 0});
  // Placed 10 m above the original, out of its way, so a collision cannot disturb either motion.
  GameObject* copy = rt.instantiate(body.gameObject(), {0, 10, 0}, Quat::identity());
  auto* cloned = copy->getComponent<Rigidbody>();
  ASSERT_NE(cloned, nullptr);
  EXPECT_FALSE(cloned->inWorld()) << "a copy joins at the next step, not through the original";
  // The original moves at 2 m/s at this moment; the copy takes over settings such as the mass, but
  // not the motion.
  EXPECT_EQ(cloned->velocity(), Vec3{});

  steps(5);
  EXPECT_TRUE(cloned->inWorld());
  EXPECT_FLOAT_EQ(cloned->mass(), 3);
  EXPECT_NEAR(cloned->velocity().x, 0, 1e-4);
  EXPECT_NEAR(cloned->position().x, 0, 1e-4);
  EXPECT_NEAR(body.velocity().x, 2, 1e-3);

  rt.destroy(copy);
  steps(2);
  EXPECT_TRUE(body.inWorld());
  EXPECT_NEAR(body.velocity().x, 2, 1e-3);
  // The velocity was set seven steps ago, five before the clone was destroyed and two after: 2 * 7
  // * 0.02 = 0.28 m.
  EXPECT_NEAR(body.position().x, 2 * 7 * kDt, 1e-3);
}

// The runtime holds its world: each runtime sees its own, a newer world replaces an older one,
// and a world that goes leaves its runtime reading null (bodies made after join nothing).
TEST(PhysicsWorldInstall, EachRuntimeReadsItsOwnWorldAndNullOnceItGoes) {
  Runtime rt;
  Runtime other;
  PhysicsWorld otherWorld{other};
  // Held by pointer so that the test can choose the moment at which each world goes.
  auto first = std::make_unique<PhysicsWorld>(rt);
  EXPECT_EQ(PhysicsWorld::of(rt), first.get());
  EXPECT_EQ(PhysicsWorld::of(other), &otherWorld);

  Log::get().startCapture();
  auto second = std::make_unique<PhysicsWorld>(rt);
  EXPECT_TRUE(Log::get().contains("the new one replaces the old"));
  Log::get().stopCapture();
  // The older world goes after it has been replaced, and must not clear the runtime's link to the
  // newer one.
  first.reset();
  EXPECT_EQ(PhysicsWorld::of(rt), second.get());
  EXPECT_EQ(rt.physics(), second.get());

  // With the current world gone the runtime reads null; it does not fall back to anything, and the
  // other runtime's world is unaffected.
  second.reset();
  EXPECT_EQ(PhysicsWorld::of(rt), nullptr);
  EXPECT_EQ(rt.physics(), nullptr);
  EXPECT_EQ(PhysicsWorld::of(other), &otherWorld);
  auto& body = rt.createObject("Body").addComponent<Rigidbody>();
  // The frame has to run without a world: the body stays outside and nothing fails.
  rt.runFrame(kDt);
  EXPECT_FALSE(body.inWorld());
}

}  // namespace
}  // namespace engine
