// World and local placement through parent chains: points, rotations and scales, the setters
// that take world values, rotate/rotateAround/lookAt, and re-parenting.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "tests/engine/MathExpect.h"

namespace engine {
namespace {

using test::expectNear;
using test::kTol;

// The do/while makes this a single statement, so it can follow an `if` without braces, as it does
// further down, and it ends the trace with the check. The trace carries the text of the checked
// expression, which expectNear, being a function, cannot know.
#define EXPECT_PLACE_NEAR(actual, expected) \
  do {                                      \
    SCOPED_TRACE(#actual);                  \
    expectNear(actual, expected);           \
  } while (0)

std::string str(Vec3 v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

// A at (10, 0, 0) turned 90 degrees right, scale 2; B one unit ahead of A, rolled 90 degrees,
// scale (1, 3, 1); C one unit right of B, pitched 90 degrees, scale (1, 1, 0.5). Expected world
// values below are worked out by hand, one level at a time.
class TransformChain : public ::testing::Test {
 protected:
  TransformChain() {
    a.transform().setLocalPosition({10, 0, 0});
    a.transform().setLocalEulerAngles({0, 90, 0});
    a.transform().setLocalScale({2, 2, 2});
    b.transform().setLocalPosition({0, 0, 1});
    b.transform().setLocalEulerAngles({0, 0, 90});
    b.transform().setLocalScale({1, 3, 1});
    c.transform().setLocalPosition({1, 0, 0});
    c.transform().setLocalEulerAngles({90, 0, 0});
    c.transform().setLocalScale({1, 1, 0.5f});
  }

  // The order of these four matters: members are initialised as declared, so the runtime must come
  // before the objects it creates and each parent before its child. All exist by the time the
  // constructor body places them.
  Runtime rt;
  GameObject& a = rt.createObject("A");
  GameObject& b = rt.createObject("B", &a);
  GameObject& c = rt.createObject("C", &b);
};

TEST_F(TransformChain, WorldValuesComposeEveryLevel) {
  const Transform& t = c.transform();
  // B's offset (0, 0, 1) is doubled by A's scale to (0, 0, 2), turned right to (2, 0, 0), then
  // moved by (10, 0, 0).
  EXPECT_PLACE_NEAR(b.transform().position(), Vec3(12, 0, 0));
  // C's offset (1, 0, 0) is unchanged by B's scale, rolled to (0, 1, 0) and moved to (0, 1, 1). A
  // doubles that to (0, 2, 2), turns it to (2, 2, 0) and moves it to (12, 2, 0).
  EXPECT_PLACE_NEAR(t.position(), Vec3(12, 2, 0));
  // C's pitch turns forward to (0, -1, 0), B's roll turns that to (1, 0, 0), and A's yaw to (0, 0,
  // -1).
  EXPECT_PLACE_NEAR(t.forward(), Vec3(0, 0, -1));
  EXPECT_PLACE_NEAR(t.up(), Vec3(1, 0, 0));
  EXPECT_PLACE_NEAR(t.right(), Vec3(0, 1, 0));
  // The scales are multiplied axis by axis with the rotations left out: 2 * 1 * 1, 2 * 3 * 1 and 2
  // * 1 * 0.5.
  EXPECT_PLACE_NEAR(t.lossyScale(), Vec3(2, 6, 1));
  // Scale, then rotation, then offset at each level, innermost first.
  EXPECT_PLACE_NEAR(t.transformPoint({0, 0, 1}), Vec3(12, 2, -3));
  // A direction takes the rotations alone, without scale or offset, so this equals forward() and
  // keeps its length of 1.
  EXPECT_PLACE_NEAR(t.transformDirection({0, 0, 1}), Vec3(0, 0, -1));
  // Local values are what was set.
  EXPECT_PLACE_NEAR(t.localPosition(), Vec3(1, 0, 0));
  EXPECT_PLACE_NEAR(t.localRotation(), Quat::euler(90, 0, 0));
  EXPECT_PLACE_NEAR(t.localScale(), Vec3(1, 1, 0.5f));
}

// The world stamp tells a reader whether anything above or at an object changed, and the kept
// world values follow every such change.
TEST_F(TransformChain, AChangeAboveGivesEverythingBelowANewStampAndFreshWorldValues) {
  const Transform& t = c.transform();
  // Read once before any change, so that world values are already kept and a stale one would show
  // up in the cases below.
  EXPECT_PLACE_NEAR(t.position(), Vec3(12, 2, 0));
  struct Case {
    const char* what;
    std::function<void()> change;
    bool moves;
  };
  const Case cases[] = {
      {"same local position",
       [&] {
         a.transform().setLocalPosition({10, 0, 0});
       },
       false},
      {"same local scale",
       [&] {
         b.transform().setLocalScale({1, 3, 1});
       },
       false},
      {"a sibling's move",
       [&] {
         // D hangs under A beside B. It is not above C, so C's stamp must stay as it is.
         rt.createObject("D", &a).transform().setLocalPosition({1, 1, 1});
       },
       false},
      {"top moved",
       [&] {
         a.transform().setLocalPosition({20, 0, 0});
       },
       true},
      {"middle turned",
       [&] {
         b.transform().setLocalEulerAngles({0, 0, 0});
       },
       true},
      {"middle scaled",
       [&] {
         b.transform().setLocalScale({1, 1, 1});
       },
       true},
      {"own world position",
       [&] {
         c.transform().setPosition({0, 5, 0});
       },
       true},
      {"new parent", [&] { c.setParent(&a, false); }, true},
  };
  // The cases build on one another, each starting from where the last one left the chain, so their
  // order matters. The two that set an unchanged value must come before those that change it, or
  // they would become real moves.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const std::uint64_t before = t.worldStamp();
    const Vec3 was = t.position();
    k.change();
    EXPECT_EQ(t.worldStamp() != before, k.moves);
    // What a reader computing from scratch would get.
    const Vec3 fresh = c.parent()->transform().transformPoint(t.localPosition());
    EXPECT_PLACE_NEAR(t.position(), fresh);
    if (!k.moves) EXPECT_PLACE_NEAR(t.position(), was);
  }
}

TEST_F(TransformChain, InverseTransformPointUndoesTransformPoint) {
  for (Vec3 p : {Vec3{0, 0, 0}, Vec3{1, 2, 3}, Vec3{-4, 0.5f, 7}, Vec3{0, -10, 0}}) {
    SCOPED_TRACE("point " + str(p));
    for (GameObject* o : {&a, &b, &c}) {
      // Both orders are checked at every level. They can hold only because no scale in the chain
      // is zero: a zero would flatten an axis, and its value could not be recovered.
      expectNear(o->transform().inverseTransformPoint(o->transform().transformPoint(p)), p);
      expectNear(o->transform().transformPoint(o->transform().inverseTransformPoint(p)), p);
    }
  }
  // Undoing A gives (2, 2, -3), turned back (3, 2, 2), halved (1.5, 1, 1). Undoing B gives (1.5,
  // 1, 0), rolled back (1, -1.5, 0), divided by its scale (1, -0.5, 0). Undoing C gives (0, -0.5,
  // 0), pitched back (0, 0, 0.5), divided by 0.5 (0, 0, 1).
  EXPECT_PLACE_NEAR(c.transform().inverseTransformPoint({12, 2, -3}), Vec3(0, 0, 1));
  EXPECT_PLACE_NEAR(c.transform().inverseTransformDirection({0, 0, -1}), Vec3(0, 0, 1));
}

TEST_F(TransformChain, WorldSettersUnderRotatedScaledParentsStoreTheMatchingLocalValues) {
  Transform& child = rt.createObject("Child", &a).transform();
  child.setPosition({12, 0, 0});
  EXPECT_PLACE_NEAR(child.localPosition(), Vec3(0, 0, 1));
  // Less A's position this is (0, 4, -2); turned back by 90 degrees it is (2, 4, 0), and halved
  // (1, 2, 0).
  child.setPosition({10, 4, -2});
  EXPECT_PLACE_NEAR(child.localPosition(), Vec3(1, 2, 0));
  EXPECT_PLACE_NEAR(child.position(), Vec3(10, 4, -2));

  // To face along the world axes under a parent turned 90 degrees right, the child has to store a
  // turn of 90 degrees left.
  child.setRotation(Quat::identity());
  EXPECT_PLACE_NEAR(child.localRotation(), Quat::euler(0, -90, 0));
  EXPECT_PLACE_NEAR(child.forward(), Vec3::forward());
  child.setEulerAngles({0, 90, 0});
  EXPECT_PLACE_NEAR(child.localRotation(), Quat::identity());

  // Deeper, under a non-uniform scale and a roll: what is set is what is read back.
  Transform& t = c.transform();
  for (Vec3 p : {Vec3{0, 0, 0}, Vec3{3, -1, 2}, Vec3{12, 2, 0}}) {
    SCOPED_TRACE("position " + str(p));
    t.setPosition(p);
    expectNear(t.position(), p);
  }
  for (Vec3 e : {Vec3{0, 0, 0}, Vec3{10, 20, 30}, Vec3{-45, 170, 5}}) {
    SCOPED_TRACE("rotation " + str(e));
    t.setRotation(Quat::euler(e));
    // B's uneven scale must not leak into the rotation, whatever the angles.
    expectNear(t.rotation(), Quat::euler(e));
  }
}

TEST(TransformRotate, SelfUsesOwnAxesWorldUsesWorldAxes) {
  struct Case {
    const char* name;
    bool underTurnedParent;  // parent turned 90 degrees right; the object itself not turned
    Space space;
    bool eulerForm;
    Vec3 forward;
    Vec3 up;
  };
  // The object faces +X either way (by its own turn or its parent's); it then turns 90 degrees
  // about X: its own X (world -Z) pitches it down, world X rolls its up toward +Z.
  const Case cases[] = {
      {"self, axis", false, Space::Self, false, {0, -1, 0}, {1, 0, 0}},
      {"self, euler", false, Space::Self, true, {0, -1, 0}, {1, 0, 0}},
      {"world, axis", false, Space::World, false, {1, 0, 0}, {0, 0, 1}},
      {"world, euler", false, Space::World, true, {1, 0, 0}, {0, 0, 1}},
      {"child self, axis", true, Space::Self, false, {0, -1, 0}, {1, 0, 0}},
      {"child self, euler", true, Space::Self, true, {0, -1, 0}, {1, 0, 0}},
      {"child world, axis", true, Space::World, false, {1, 0, 0}, {0, 0, 1}},
      {"child world, euler", true, Space::World, true, {1, 0, 0}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Runtime rt;
    auto& parent = rt.createObject("Parent");
    parent.transform().setLocalScale({2, 2, 2});
    auto& obj = rt.createObject("Obj", &parent);
    // Both ways the object starts out facing world +X, so the same expected values serve. What
    // differs is where the turn is stored: when it sits in the parent, a world rotation has to be
    // converted into the parent's space first.
    if (c.underTurnedParent) {
      parent.transform().setLocalEulerAngles({0, 90, 0});
    } else {
      obj.transform().setLocalEulerAngles({0, 90, 0});
    }
    // Euler (90, 0, 0) and 90 degrees about the right axis are the same turn, so both forms must
    // end alike.
    if (c.eulerForm) {
      obj.transform().rotate(Vec3{90, 0, 0}, c.space);
    } else {
      obj.transform().rotate(Vec3::right(), 90, c.space);
    }
    expectNear(obj.transform().forward(), c.forward);
    expectNear(obj.transform().up(), c.up);
  }
}

TEST(TransformTranslate, SelfMovesAlongOwnAxesWorldAlongWorldAxes) {
  struct Case {
    Space space;
    Vec3 offset;
    Vec3 position;
  };
  // Under a parent turned 90 degrees right, so the object's forward is world +X.
  const Case cases[] = {
      {Space::Self, {0, 0, 1}, {6, 0, 0}},
      {Space::Self, {1, 2, 0}, {5, 2, -1}},
      {Space::World, {0, 0, 1}, {5, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(str(c.offset) + (c.space == Space::Self ? " self" : " world"));
    Runtime rt;
    auto& parent = rt.createObject("Parent");
    parent.transform().setLocalEulerAngles({0, 90, 0});
    auto& obj = rt.createObject("Obj", &parent);
    obj.transform().setPosition({5, 0, 0});
    // For Self with (1, 2, 0), one step along the object's right is world -Z and two steps go up:
    // (5, 0, 0) becomes (5, 2, -1).
    obj.transform().translate(c.offset, c.space);
    expectNear(obj.transform().position(), c.position);
  }
}

TEST(TransformRotate, RotateAroundMovesAndTurnsAboutAWorldPoint) {
  for (bool underParent : {false, true}) {
    SCOPED_TRACE(underParent ? "under a turned, scaled parent" : "at the top level");
    Runtime rt;
    auto& parent = rt.createObject("Parent");
    parent.transform().setLocalPosition({-3, 1, 2});
    parent.transform().setLocalEulerAngles({0, 45, 0});
    parent.transform().setLocalScale({2, 2, 2});
    auto& obj = underParent ? rt.createObject("Obj", &parent) : rt.createObject("Obj");
    Transform& t = obj.transform();
    // Placed with the world setters, so the start is the same with or without the parent and one
    // set of expected values serves both runs.
    t.setPosition({2, 0, 0});
    t.setRotation(Quat::identity());

    // The offset from the pivot is (1, 0, 0). A quarter turn about up makes it (0, 0, -1), which
    // puts the object at (1, 0, -1), and its rotation turns by the same amount.
    t.rotateAround({1, 0, 0}, Vec3::up(), 90);
    expectNear(t.position(), {1, 0, -1});
    expectNear(t.forward(), Vec3::right());
    // The length of the axis does not matter: (0, 3, 0) serves as plain up, and the opposite angle
    // brings back the start.
    t.rotateAround({1, 0, 0}, {0, 3, 0}, -90);
    expectNear(t.position(), {2, 0, 0});
    expectNear(t.rotation(), Quat::identity());
  }
}

TEST(TransformLookAt, ForwardPointsAtTheTarget) {
  struct Case {
    Vec3 target;
    Vec3 up;
    Vec3 forward;
    Vec3 upAfter;
  };
  const Case cases[] = {
      {{1, 1, 5}, Vec3::up(), {0, 0, 1}, {0, 1, 0}},
      {{4, 1, 1}, Vec3::up(), {1, 0, 0}, {0, 1, 0}},
      {{1, 1, -9}, Vec3::up(), {0, 0, -1}, {0, 1, 0}},
      {{1, 1, 5}, Vec3::right(), {0, 0, 1}, {1, 0, 0}},
      {{4, 5, 1}, Vec3::up(), {0.6f, 0.8f, 0}, {-0.8f, 0.6f, 0}},
  };
  for (bool underParent : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(underParent ? "child, " : "") + "target " + str(c.target));
      Runtime rt;
      auto& parent = rt.createObject("Parent");
      parent.transform().setLocalEulerAngles({30, 60, 10});
      parent.transform().setLocalScale({2, 2, 2});
      auto& obj = underParent ? rt.createObject("Obj", &parent) : rt.createObject("Obj");
      obj.transform().setPosition({1, 1, 1});
      // For the target (4, 5, 1) the direction is (3, 4, 0), at length 1 (0.6, 0.8, 0). The given
      // up less its part along that, (0, 1, 0) - 0.8 * (0.6, 0.8, 0) = (-0.48, 0.36, 0), has
      // length 0.6 and becomes (-0.8, 0.6, 0).
      obj.transform().lookAt(c.target, c.up);
      expectNear(obj.transform().forward(), c.forward);
      expectNear(obj.transform().up(), c.upAfter);
      expectNear(obj.transform().position(), {1, 1, 1});
    }
  }
}

TEST(TransformLookAt, OwnPositionOrStraightUpKeepsAProperRotation) {
  Runtime rt;
  Transform& t = rt.createObject("Obj").transform();
  t.setPosition({1, 1, 1});
  t.setEulerAngles({10, 20, 30});
  // Looking at its own position gives no direction to turn to, so the present rotation stays. The
  // start is deliberately not identity, as a reset would otherwise go unnoticed.
  t.lookAt({1, 1, 1});
  EXPECT_PLACE_NEAR(t.rotation(), Quat::euler(10, 20, 30));

  // Straight above, the direction runs along the default up and leaves the roll open. The checks
  // therefore ask only for an up of length 1 at right angles to forward, not for a particular one.
  t.lookAt({1, 9, 1});
  EXPECT_PLACE_NEAR(t.forward(), Vec3::up());
  EXPECT_NEAR(dot(t.up(), t.forward()), 0, kTol);
  EXPECT_NEAR(t.up().length(), 1, kTol);
}

TEST(TransformSetParent, KeepWorldKeepsPlacementOtherwiseLocalValuesStay) {
  struct Case {
    bool keepWorld;
    Vec3 position, localPosition;
    Quat rotation, localRotation;
    Vec3 lossyScale, localScale;
  };
  // New parent: at (10, 0, 0), turned 90 degrees right, scale 2.
  const Case cases[] = {
      {true,
       {1, 2, 3},
       {-1.5f, 1, -4.5f},
       Quat::euler(0, 30, 0),
       Quat::euler(0, -60, 0),
       {1, 1, 1},
       {0.5f, 0.5f, 0.5f}},
      {false,
       {16, 4, -2},
       {1, 2, 3},
       Quat::euler(0, 120, 0),
       Quat::euler(0, 30, 0),
       {2, 2, 2},
       {1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keepWorld ? "keepWorld" : "keep local");
    Runtime rt;
    auto& parent = rt.createObject("Parent");
    parent.transform().setLocalPosition({10, 0, 0});
    parent.transform().setLocalEulerAngles({0, 90, 0});
    parent.transform().setLocalScale({2, 2, 2});
    auto& obj = rt.createObject("Obj");
    Transform& t = obj.transform();
    t.setLocalPosition({1, 2, 3});
    t.setLocalEulerAngles({0, 30, 0});

    // With keepWorld, (1, 2, 3) less the parent's position is (-9, 2, 3), turned back (-3, 2, -9)
    // and halved (-1.5, 1, -4.5); the yaw becomes 30 - 90 = -60. Without it, (1, 2, 3) is doubled
    // to (2, 4, 6), turned to (6, 4, -2) and moved to (16, 4, -2), with a yaw of 30 + 90 = 120.
    obj.setParent(&parent, c.keepWorld);
    ASSERT_EQ(obj.parent(), &parent);
    EXPECT_EQ(parent.childCount(), 1u);
    EXPECT_PLACE_NEAR(t.position(), c.position);
    EXPECT_PLACE_NEAR(t.localPosition(), c.localPosition);
    EXPECT_PLACE_NEAR(t.rotation(), c.rotation);
    EXPECT_PLACE_NEAR(t.localRotation(), c.localRotation);
    EXPECT_PLACE_NEAR(t.lossyScale(), c.lossyScale);
    EXPECT_PLACE_NEAR(t.localScale(), c.localScale);

    // Back to the top level, keeping the world placement it has now.
    obj.setParent(nullptr, true);
    EXPECT_EQ(obj.parent(), nullptr);
    EXPECT_EQ(parent.childCount(), 0u);
    // At the top level local and world values are the same, so the kept placement shows in the
    // local ones. In the second case that is the place it had under the parent, (16, 4, -2), not
    // the (1, 2, 3) it began with.
    EXPECT_PLACE_NEAR(t.localPosition(), c.position);
    EXPECT_PLACE_NEAR(t.localRotation(), c.rotation);
    EXPECT_PLACE_NEAR(t.localScale(), c.lossyScale);
  }
}

}  // namespace
}  // namespace engine
