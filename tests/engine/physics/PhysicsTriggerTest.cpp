// Trigger and contact notifications: one enter and one exit per change of each collider pair,
// told to both sides with the other collider's own object and tag, and what leaving the world
// (deactivation, disabling, destruction) and changes made by hooks report.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsDispatch.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {
namespace {

/// Writes every physics notification of its object as "Receiver enter Other(Tag)".
class Listener : public Behaviour {
 public:
  // The journal is kept by address, so the vector has to outlive the listener; several listeners
  // can share one journal, which then mixes the lines of all receivers.
  explicit Listener(std::vector<std::string>& journal) : journal_(&journal) {}
  // The copy takes the journal pointer and the hook along, so a cloned listener writes to the same
  // journal as its source.
  std::unique_ptr<Component> clone() const override { return std::make_unique<Listener>(*this); }
  // Optional; an empty function is skipped. It runs after the enter line is written, so the line
  // stands even when the hook deactivates or destroys an object.
  std::function<void(Collider&)> onEnterDo;
  // A copy of the latest begin, overwritten by the next one. Its object, collider and body
  // pointers can be used only while those objects live.
  Collision lastBegin;

 protected:
  void onTriggerEnter(Collider& other) override {
    note("enter", other);
    if (onEnterDo) onEnterDo(other);
  }
  void onTriggerExit(Collider& other) override { note("exit", other); }
  void onCollisionEnter(const Collision& c) override {
    note("begin", *c.collider);
    lastBegin = c;
  }
  void onCollisionExit(const Collision& c) override { note("end", *c.collider); }

 private:
  // Name and tag are read at the moment of the call, from the collider's own object rather than
  // the one holding its body. A rename shows from the next line on, and an exit caused by
  // destruction needs the other side still readable here.
  void note(const char* what, Collider& other) {
    journal_->push_back(gameObject().name() + " " + what + " " + other.gameObject().name() + "(" +
                        other.tag() + ")");
  }
  std::vector<std::string>* journal_;
};

/// A runtime with a physics world, a journal and builders for the trigger cases.
class Sandbox {
 public:
  // Each frame lasts exactly one fixed delta. At the 0.02 s implied by 80 steps covering 8 m at 5
  // m/s, such a ball advances 0.1 m per step, which is the figure behind the step counts in the
  // cases.
  void steps(int n) {
    for (int i = 0; i < n; ++i) rt.runFrame(Runtime::kFixedDelta);
  }
  std::size_t count(const std::string& line) const {
    return static_cast<std::size_t>(std::count(journal.begin(), journal.end(), line));
  }

  /// A static trigger box "Zone" of 2 m at the origin.
  GameObject& zone() {
    auto& z = rt.createObject("Zone");
    z.setTag("Zone");
    // The faces lie at x = -1 and x = 1, so a ball of radius 0.25 overlaps while its centre is
    // between -1.25 and 1.25.
    z.addComponent<BoxCollider>().setSize({2, 2, 2});
    z.getComponent<BoxCollider>()->setTrigger(true);
    z.addComponent<Listener>(journal);
    return z;
  }
  /// A weightless ball "Ball" of radius 0.25 at `x`, moving along +X at `speed`.
  GameObject& ball(float x, float speed) {
    auto& b = rt.createObject("Ball");
    b.setTag("Player");
    b.transform().setPosition({x, 0, 0});
    auto& body = b.addComponent<Rigidbody>();
    // Without gravity the ball stays at y = 0 and its x follows from speed and step count alone.
    body.setUseGravity(false);
    body.setVelocity({speed, 0, 0});
    b.addComponent<SphereCollider>().setRadius(0.25f);
    b.addComponent<Listener>(journal);
    return b;
  }

  // Must be declared before the world, which is constructed from it and therefore has to be
  // destroyed first.
  Runtime rt;
  PhysicsWorld world{rt};
  std::vector<std::string> journal;
};

// One row of the parameterised test. The name becomes the test's suffix, so it must be unique and
// made of letters and digits.
struct TriggerCase {
  const char* name;
  /// Builds the scene (beyond the zone) and runs it; the journal is then compared.
  std::function<void(Sandbox&)> run;
  // Order does not matter, since both lists are sorted before comparing, but repeats do: a line
  // expected twice must be reported twice.
  std::vector<std::string> expected;
};

class TriggerChanges : public testing::TestWithParam<TriggerCase> {
 protected:
  Sandbox box;
};

// Sorting leaves the order in which the two sides are told open, while a missing, extra or doubled
// notification still fails the comparison.
TEST_P(TriggerChanges, ReportEachChangeOnceToBothSides) {
  box.zone();
  GetParam().run(box);
  auto sorted = [](std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
  };
  EXPECT_EQ(sorted(box.journal), sorted(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerChanges,
    testing::Values(
        TriggerCase{"PassThrough",
                    [](Sandbox& t) {
                      // The centre crosses -1.25 during step 18 and 1.25 during step 43, then ends
                      // at x = 5.
                      t.ball(-3, 5);
                      t.steps(80);  // 8 m: through and well out the other side
                    },
                    {"Zone enter Ball(Player)", "Ball enter Zone(Zone)", "Zone exit Ball(Player)",
                     "Ball exit Zone(Zone)"}},
        TriggerCase{"TwoCollidersOfOneObjectArePairsOfTheirOwn",
                    [](Sandbox& t) {
                      auto& b = t.ball(-3, 5);
                      // A second collider on the same body forms its own pair with the zone. Two
                      // pairs, two changes and two sides make the eight expected lines.
                      b.addComponent<SphereCollider>().setCenter({0, 0.5f, 0});
                      t.steps(80);
                    },
                    {"Zone enter Ball(Player)", "Zone enter Ball(Player)", "Ball enter Zone(Zone)",
                     "Ball enter Zone(Zone)", "Zone exit Ball(Player)", "Zone exit Ball(Player)",
                     "Ball exit Zone(Zone)", "Ball exit Zone(Zone)"}},
        TriggerCase{"TriggerOnChildReportsTheChild",
                    [](Sandbox& t) {
                      auto& robot = t.ball(-3, 5);
                      robot.setName("Robot");
                      // Moves the robot's own sphere 5 m down, clear of the zone, so that the hand
                      // alone can cause a notification.
                      robot.getComponent<SphereCollider>()->setCenter({0, -5, 0});
                      auto& hand = t.rt.createObject("Hand", &robot);
                      hand.setTag("Weapon");
                      // The hand has no body of its own and moves with the robot's. The zone is
                      // told of the hand, while both the hand and the robot that owns the body
                      // hear of the zone.
                      hand.addComponent<SphereCollider>().setTrigger(true);
                      hand.addComponent<Listener>(t.journal);
                      // Thirty steps bring the robot from -3 to 0, still inside, so no exit is
                      // expected.
                      t.steps(30);
                    },
                    {"Zone enter Hand(Weapon)", "Hand enter Zone(Zone)", "Robot enter Zone(Zone)"}},
        TriggerCase{"DeactivatedInsideReportsTheExit",
                    [](Sandbox& t) {
                      auto& b = t.ball(-1.5f, 5);
                      t.steps(12);  // inside
                      // After 12 steps the ball is at about -0.3. Stopping it there means that a
                      // later exit can come only from the deactivation.
                      b.getComponent<Rigidbody>()->setVelocity({});
                      t.steps(3);
                      // The zone hears the exit, but the ball does not, because an inactive object
                      // is not notified.
                      b.setActive(false);
                      t.steps(3);
                    },
                    {"Zone enter Ball(Player)", "Ball enter Zone(Zone)", "Zone exit Ball(Player)"}},
        TriggerCase{"DisabledColliderReportsTheExitToBothSides",
                    [](Sandbox& t) {
                      auto& b = t.ball(-1.5f, 5);
                      t.steps(12);  // inside
                      b.getComponent<Rigidbody>()->setVelocity({});
                      // Only the collider goes; the object stays active, so here the ball hears
                      // its own exit as well.
                      b.getComponent<SphereCollider>()->setEnabled(false);
                      t.steps(3);
                    },
                    {"Zone enter Ball(Player)", "Ball enter Zone(Zone)", "Zone exit Ball(Player)",
                     "Ball exit Zone(Zone)"}},
        TriggerCase{"DestroyedInsideReportsTheExitWithItsNameAndTag",
                    [](Sandbox& t) {
                      auto& b = t.ball(-1.5f, 5);
                      t.steps(12);  // inside
                      // The zone's exit line must still carry "Ball(Player)", so name and tag have
                      // to survive until the exit is delivered. The destroyed ball itself hears
                      // nothing.
                      t.rt.destroy(&b);
                      t.steps(3);
                    },
                    {"Zone enter Ball(Player)", "Ball enter Zone(Zone)", "Zone exit Ball(Player)"}},
        TriggerCase{"KinematicSwitchWhileTouchingReportsNothing",
                    [](Sandbox& t) {
                      auto& b = t.ball(-1.5f, 5);
                      t.steps(12);  // inside
                      auto* body = b.getComponent<Rigidbody>();
                      // Switching to kinematic and back must not count as leaving and entering.
                      // Even if the ball kept moving 0.1 m in each of the ten steps, it would
                      // reach only 0.7, still inside, so motion cannot cause an exit.
                      body->setKinematic(true);
                      t.steps(5);
                      body->setKinematic(false);
                      t.steps(5);
                    },
                    {"Zone enter Ball(Player)", "Ball enter Zone(Zone)"}},
        TriggerCase{"ReactivatedInsideEntersAgain",
                    [](Sandbox& t) {
                      auto& b = t.ball(-1.5f, 5);
                      t.steps(12);  // inside
                      b.getComponent<Rigidbody>()->setVelocity({});
                      // Being inactive ends the pair with an exit for the zone; activation at the
                      // same place then starts a new one, with an enter for both sides.
                      b.setActive(false);
                      t.steps(2);
                      b.setActive(true);
                      t.steps(2);
                    },
                    {"Zone enter Ball(Player)", "Ball enter Zone(Zone)", "Zone exit Ball(Player)",
                     "Zone enter Ball(Player)", "Ball enter Zone(Zone)"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsContacts, RestingContactBeginsOnceNamingTheChildColliderWithNormalTowardReceiver) {
  Sandbox t;
  auto& ground = t.rt.createObject("Ground");
  ground.setTag("Ground");
  ground.transform().setPosition({0, -0.5f, 0});
  // The ground's centre is at -0.5 and its height is 1, which puts its top at y = 0.
  ground.addComponent<BoxCollider>().setSize({20, 1, 20});
  auto& groundEars = ground.addComponent<Listener>(t.journal);
  auto& crate = t.rt.createObject("Crate");
  crate.transform().setPosition({0, 2, 0});
  crate.addComponent<Rigidbody>().setMass(5);
  // The crate has the body but no collider; it hears of contacts made by its child's box.
  auto& crateEars = crate.addComponent<Listener>(t.journal);
  auto& foot = t.rt.createObject("Foot", &crate);
  foot.setTag("Foot");
  // The foot's centre starts at y = 1.5. Resting on the ground it is at 0.5, which leaves the
  // crate at 1.
  foot.transform().setLocalPosition({0, -0.5f, 0});
  foot.addComponent<BoxCollider>();
  foot.addComponent<Listener>(t.journal);

  t.steps(150);  // falls, lands, settles and rests for two seconds

  std::vector<std::string> expected = {"Ground begin Foot(Foot)", "Foot begin Ground(Ground)",
                                       "Crate begin Ground(Ground)"};
  std::sort(t.journal.begin(), t.journal.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(t.journal, expected);
  // The normal points toward whoever is told: up for the crate, down for the ground, for one and
  // the same contact.
  EXPECT_NEAR(crateEars.lastBegin.normal.y, 1, 1e-3);
  EXPECT_NEAR(groundEars.lastBegin.normal.y, -1, 1e-3);
  EXPECT_NEAR(crateEars.lastBegin.point.y, 0, 0.05);
  EXPECT_EQ(crateEars.lastBegin.gameObject, &ground);
  // The object named is the one holding the collider, the foot, whereas the rigidbody is the
  // crate's.
  EXPECT_EQ(groundEars.lastBegin.gameObject, &foot);
  EXPECT_EQ(groundEars.lastBegin.rigidbody, crate.getComponent<Rigidbody>());
  // The velocity is that of the other side as seen by the receiver, hence negative for a falling
  // crate. A 1 m drop gives roughly 4.4 m/s under Earth gravity, well past the limit of 3.
  EXPECT_LT(groundEars.lastBegin.relativeVelocity.y, -3) << "the crate was falling onto it";
  EXPECT_NEAR(crate.transform().position().y, 1.0f, 0.05f) << "rests on its child's box";
}

TEST(PhysicsContacts, ChangesMadeByHooksTakeEffectAtTheNextStep) {
  Sandbox t;
  auto& z = t.zone();
  // The zone switches off whatever enters it, and asks for a second one to be destroyed.
  z.getComponent<Listener>()->onEnterDo = [&](Collider& other) {
    // Deactivation acts at once, so the ball never gets its own enter line. Destruction is only
    // requested, so the rock still hears its enter. The zone gets an exit for both.
    if (other.gameObject().name() == "Ball") other.gameObject().setActive(false);
    if (other.gameObject().name() == "Rock") t.rt.destroy(&other.gameObject());
  };
  auto& ball = t.ball(-1.5f, 5);
  auto& rock = t.ball(1.5f, -5);
  // The builder calls both balls "Ball", and the hook chooses by name, so the rename must come
  // before the first step.
  rock.setName("Rock");
  rock.setTag("Rock");
  // Both overlap the zone at the third step, 0.3 m in, which leaves seven steps for the exits to
  // arrive. The rock reference must not be used afterwards.
  t.steps(10);
  std::vector<std::string> expected = {"Zone enter Ball(Player)", "Zone enter Rock(Rock)",
                                       "Rock enter Zone(Zone)", "Zone exit Ball(Player)",
                                       "Zone exit Rock(Rock)"};
  std::sort(t.journal.begin(), t.journal.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(t.journal, expected);
  EXPECT_FALSE(ball.activeInHierarchy());
  EXPECT_EQ(t.rt.find("/Rock"), nullptr);
}

TEST(PhysicsContacts, StandInCollidersDeliverScriptedNotificationsWithoutAWorld) {
  Runtime rt;  // no physics world at all
  std::vector<std::string> journal;
  auto& player = rt.createObject("Player");
  player.addComponent<Listener>(journal);
  Collider& enemy = Collider::makeStandIn(rt, "Enemy");
  EXPECT_EQ(&Collider::makeStandIn(rt, "Enemy"), &enemy) << "one per tag";
  EXPECT_NE(&Collider::makeStandIn(rt, "Coin"), &enemy);

  // Delivery is immediate: no frame runs in this test, yet the journal is complete right after the
  // calls. The last argument selects enter or begin when true and exit when false.
  PhysicsDispatch::deliverTrigger(player, enemy, true);
  PhysicsDispatch::deliverCollision(player, Collision::with(enemy), true);
  PhysicsDispatch::deliverTrigger(player, enemy, false);
  EXPECT_EQ(journal,
            (std::vector<std::string>{"Player enter Enemy(Enemy)", "Player begin Enemy(Enemy)",
                                      "Player exit Enemy(Enemy)"}));
  EXPECT_FALSE(enemy.inWorld());
  EXPECT_EQ(rt.findObjectOfType<Collider>(), nullptr) << "stand-ins stay out of the live scene";
  player.setActive(false);
  PhysicsDispatch::deliverTrigger(player, enemy, true);
  EXPECT_EQ(journal.size(), 3u) << "inactive objects are not told";
}

TEST(PhysicsContacts, ObjectsKeptAcrossALoadKeepTheirBodiesAndHearTheOldSceneLeave) {
  Sandbox t;
  t.rt.catalogue().add("Yard", [&t] {
    return std::make_unique<FunctionSceneSource>(
        std::vector<std::function<void(Scene&)>>{[&t](Scene& s) {
          // Created through the scene, not the runtime, so that the zone belongs to "Yard" and
          // goes away when the next scene loads.
          auto& z = s.createObject("Zone");
          z.setTag("Zone");
          z.addComponent<BoxCollider>().setTrigger(true);
          z.addComponent<Listener>(t.journal);
        }});
  });
  t.rt.catalogue().add("Empty", [] {
    return std::make_unique<FunctionSceneSource>(std::vector<std::function<void(Scene&)>>{});
  });
  t.rt.loadScene("Yard");
  t.steps(1);
  // At rest in the middle of the zone, so the exit can come only from the zone leaving.
  auto& ball = t.ball(0, 0);
  t.rt.dontDestroyOnLoad(&ball);
  t.steps(2);
  t.rt.loadScene("Empty");
  t.steps(3);
  // No "Zone exit Ball" line: the zone goes with its scene, and the surviving ball alone is told.
  std::vector<std::string> expected = {"Zone enter Ball(Player)", "Ball enter Zone(Zone)",
                                       "Ball exit Zone(Zone)"};
  std::sort(t.journal.begin(), t.journal.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(t.journal, expected);
  auto* body = ball.getComponent<Rigidbody>();
  // Fatal on failure, because the motion check below means something only for a body that is still
  // simulated. Fifty steps at 2 m/s make the expected 2 m.
  ASSERT_TRUE(body->inWorld());
  body->setVelocity({0, 0, 2});
  t.steps(50);
  EXPECT_NEAR(ball.transform().position().z, 2, 0.05);
}

}  // namespace
}  // namespace engine
