// Trigger pairs where nothing moved skip Bullet's narrow phase: what triggers report (enter and
// exit, at which step) is what the full test at every step reports, and a trigger lying still on
// the ground costs no narrow-phase test per step.
#include "engine/physics/SettledTriggerPairs.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {
namespace {

/// Writes each trigger notification of its object as "step: Receiver enter Other".
class Journal : public Behaviour {
 public:
  Journal(std::vector<std::string>& lines, const int& step) : lines_(&lines), step_(&step) {}
  std::unique_ptr<Component> clone() const override { return std::make_unique<Journal>(*this); }

 protected:
  void onTriggerEnter(Collider& other) override { note("enter", other); }
  void onTriggerExit(Collider& other) override { note("exit", other); }

 private:
  void note(const char* what, Collider& other) {
    lines_->push_back(std::to_string(*step_) + ": " + gameObject().name() + " " + what + " " +
                      other.gameObject().name());
  }
  std::vector<std::string>* lines_;
  const int* step_;
};

/// A runtime with a physics world, the ground (a static box whose top is at y = 0) and a journal.
struct Field {
  Field() {
    auto& ground = rt.createObject("Ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<BoxCollider>().setSize({40, 1, 40});
  }
  /// Runs `n` fixed steps, calling `each` (if set) before each one.
  void steps(int n, const std::function<void(int)>& each = {}) {
    for (int i = 0; i < n; ++i) {
      ++step;
      if (each) each(step);
      rt.runFrame(Runtime::kFixedDelta);
    }
  }
  /// A kinematic body at `at` with a trigger box of 1 m that reports to the journal.
  GameObject& sensor(const char* name, Vec3 at) {
    auto& o = rt.createObject(name);
    o.transform().setPosition(at);
    o.addComponent<Rigidbody>().setKinematic(true);
    o.addComponent<BoxCollider>().setTrigger(true);
    o.addComponent<Journal>(lines, step);
    return o;
  }

  Runtime rt;
  PhysicsWorld world{rt};
  std::vector<std::string> lines;
  int step = 0;
};

TEST(SettledTriggerPairs, ATriggerLyingOnTheGroundEntersOnceAndCostsNoTestPerStep) {
  Field f;
  GameObject& crate = f.sensor("Crate", {0, 0.4f, 0});  // sunk 0.1 m into the ground
  f.steps(5);
  const long long before = physicsworld::SettledTriggerPairs::skipped();
  f.steps(100);
  EXPECT_GE(physicsworld::SettledTriggerPairs::skipped() - before, 100);
  EXPECT_EQ(f.lines, (std::vector<std::string>{"1: Crate enter Ground"}));

  // Lifted clear by code, then put back: each move is seen at the next step.
  crate.transform().setPosition({0, 3, 0});
  f.steps(3);
  crate.transform().setPosition({0, 0.4f, 0});
  f.steps(3);
  EXPECT_EQ(f.lines, (std::vector<std::string>{"1: Crate enter Ground", "106: Crate exit Ground",
                                               "109: Crate enter Ground"}));
}

TEST(SettledTriggerPairs, BodiesEnteringAndLeavingATriggerReportAtTheSameSteps) {
  Field f;
  auto& zone = f.rt.createObject("Zone");
  zone.transform().setPosition({0, 1, 0});
  auto& box = zone.addComponent<BoxCollider>();
  box.setSize({2, 2, 2});
  box.setTrigger(true);
  zone.addComponent<Journal>(f.lines, f.step);

  // An enemy-like walker (a kinematic capsule above its feet) moved by code through the zone,
  // resting inside for a while on the way; and a ball thrown through it.
  auto& walker = f.rt.createObject("Walker");
  walker.transform().setPosition({-4, 0, 0});
  walker.addComponent<Rigidbody>().setKinematic(true);
  auto& capsule = walker.addComponent<CapsuleCollider>();
  capsule.setRadius(0.5f);
  capsule.setHeight(2);
  capsule.setCenter({0, 1, 0});
  auto& ball = f.rt.createObject("Ball");
  ball.transform().setPosition({0, 1, -6});
  auto& body = ball.addComponent<Rigidbody>();
  body.setUseGravity(false);
  ball.addComponent<SphereCollider>().setRadius(0.25f);

  long long skippedAt50 = 0, skippedAt80 = 0;
  f.steps(160, [&](int step) {
    if (step < 40 || step > 80) walker.transform().translate({0.1f, 0, 0}, Space::World);
    if (step == 5) body.setVelocity({0, 0, 10});
    if (step == 50) skippedAt50 = physicsworld::SettledTriggerPairs::skipped();
    if (step == 80) skippedAt80 = physicsworld::SettledTriggerPairs::skipped();
  });
  // The steps of the full test at every step.
  EXPECT_EQ(f.lines, (std::vector<std::string>{"26: Zone enter Walker", "29: Zone enter Ball",
                                               "43: Zone exit Ball", "97: Zone exit Walker"}));
  // Resting inside, the walker's pair was not tested again.
  EXPECT_GE(skippedAt80 - skippedAt50, 30);
}

}  // namespace
}  // namespace engine
