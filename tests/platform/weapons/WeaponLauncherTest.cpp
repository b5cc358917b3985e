// The weapon launcher's pacing with explicit frames: fire interval, magazine and reload, each
// launcher keeping its own state, switching with wrap-around, firing from a held input, and the
// shot sound of each shot fired.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/reflect/EngineTypes.h"
#include "platform/weapons/WeaponLauncher.h"
#include "platform/weapons/WeaponTypes.h"

namespace platform {
namespace {

/// A ray launcher: with no physics world its shots hit nothing, so only pacing is seen.
Launcher gun(float interval, int ammo, float reload) {
  // The four arguments set the pacing and the other fields keep their defaults. An `ammo` of 0
  // stands for unlimited rounds, as the cases below rely on.
  Launcher l;
  l.isRay = true;
  l.fireInterval = interval;
  l.ammo = ammo;
  l.reloadTime = reload;
  return l;
}

/// Calls Launch once per frame of `dt`; 'x' where a shot was fired, '.' where not.
std::string pattern(engine::Runtime& rt, WeaponLauncher& w, float dt, int frames) {
  std::string out;
  // The frame runs before the call, so character n shows what Launch answers after n frames. Time
  // moves on by `dt` between two calls and not otherwise.
  for (int i = 0; i < frames; ++i) {
    rt.runFrame(dt);
    out += w.Launch() ? 'x' : '.';
  }
  return out;
}

TEST(WeaponLauncher, PacesShotsByIntervalMagazineAndReload) {
  struct Case {
    const char* name;
    Launcher launcher;
    float dt;
    std::string expected;
  };
  // Frames are counted from 1. A magazine of 3 empties on frame 3, and a 0.2 s reload at 0.05 s
  // per frame frees the weapon on frame 7. When interval and reload are both 0.1 s they run side
  // by side: one after the other would push the third shot from frame 5 to frame 7. The 0.25 s
  // interval counts from the actual shot: the one at 0.4 s puts the next at 0.65 s, so frame 7,
  // with no credit for the earlier overshoot.
  const std::vector<Case> cases = {
      {"interval, unlimited rounds", gun(0.1f, 0, 1), 0.05f, "x.x.x.x."},
      {"magazine of 3, reload 0.2 s", gun(0, 3, 0.2f), 0.05f, "xxx...xxx...x"},
      {"interval and reload end together", gun(0.1f, 2, 0.1f), 0.05f, "x.x.x.x.x"},
      {"interval longer than the frame", gun(0.25f, 0, 0), 0.1f, "x..x..x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Runtime rt;
    auto& w = rt.createObject("Gun").addComponent<WeaponLauncher>();
    w.launchers = {c.launcher};
    // The length of the expected string also sets how many frames are run, so a case is extended
    // by lengthening its string.
    EXPECT_EQ(pattern(rt, w, c.dt, static_cast<int>(c.expected.size())), c.expected);
    EXPECT_EQ(w.launches(),
              static_cast<int>(std::count(c.expected.begin(), c.expected.end(), 'x')));
  }
}

TEST(WeaponLauncher, EveryShotFiredIsHeardOnceAndRefusedLaunchesAreNot) {
  engine::Runtime rt;
  engine::AudioClip bang("Gunshot", 0.25f);
  auto& go = rt.createObject("Gun");
  auto& own = go.addComponent<engine::AudioSource>();
  auto& w = go.addComponent<WeaponLauncher>();
  w.launchers = {gun(0.1f, 0, 1)};
  w.shotSound = &bang;
  // Six calls give three shots, so a sound played for a refused call would raise the play count
  // above 3.
  EXPECT_EQ(pattern(rt, w, 0.05f, 6), "x.x.x.");
  EXPECT_EQ(own.plays(), 3u) << "unset source: the one on the weapon's object";
  EXPECT_EQ(own.lastPlayedClip(), &bang);

  auto& speaker = rt.createObject("Speaker").addComponent<engine::AudioSource>();
  w.audioSource = &speaker;
  // The last shot fell on frame 5 and frame 6 was refused, so the interval is over again on the
  // first of these two frames.
  EXPECT_EQ(pattern(rt, w, 0.05f, 2), "x.");
  EXPECT_EQ(speaker.plays(), 1u);
  // Still 3: once a source is set, it replaces the one on the weapon's object instead of playing
  // beside it.
  EXPECT_EQ(own.plays(), 3u);
}

TEST(WeaponLauncher, EachLauncherKeepsItsMagazineAndSwitchingWrapsAround) {
  engine::Runtime rt;
  auto& w = rt.createObject("Gun").addComponent<WeaponLauncher>();
  w.launchers = {gun(0, 1, 1), gun(0, 0, 0), gun(0, 0, 0)};
  rt.runFrame(0.1f);
  EXPECT_TRUE(w.Launch());
  // Firing the last round starts the reload within the same call, with no further Launch or frame
  // needed.
  EXPECT_TRUE(w.reloading());
  EXPECT_EQ(w.ammoLeft(), 0);
  EXPECT_FALSE(w.Launch());

  w.Switch();
  EXPECT_EQ(w.current, 1);
  EXPECT_TRUE(w.Launch()) << "another launcher is not held up by the first one's reload";
  // An unlimited launcher reports -1, which keeps it apart from an empty magazine at 0.
  EXPECT_EQ(w.ammoLeft(), -1);
  w.NextLauncher();
  EXPECT_EQ(w.current, 2);
  w.Switch();
  EXPECT_EQ(w.current, 0);
  // No frame has run since the first shot, so its one-second reload has not moved, whatever was
  // switched in between.
  EXPECT_FALSE(w.Launch()) << "the first launcher is still reloading";
  // Four frames of 0.25 s add up to exactly the 1 s reload, without rounding in the sum.
  for (int i = 0; i < 4; ++i) rt.runFrame(0.25f);
  EXPECT_FALSE(w.reloading());
  EXPECT_EQ(w.ammoLeft(), 1);
  EXPECT_TRUE(w.Launch());
  // The count belongs to the weapon: two shots from the first launcher and one from the second,
  // with refused calls left out.
  EXPECT_EQ(w.launches(), 3);

  // An index set out of range by content: Launch refuses with one log line, Switch recovers.
  engine::Log::get().startCapture();
  w.current = 7;
  EXPECT_FALSE(w.Launch());
  EXPECT_FALSE(w.Launch());
  EXPECT_TRUE(engine::Log::get().contains("out of range"));
  engine::Log::get().stopCapture();
  w.Switch();
  EXPECT_EQ(w.current, 0);

  auto& empty = rt.createObject("Empty").addComponent<WeaponLauncher>();
  // With no launchers there is nothing to wrap around, so the index has to stay at 0.
  empty.Switch();
  EXPECT_EQ(empty.current, 0);
  EXPECT_FALSE(empty.Launch());
}

TEST(WeaponLauncher, FiresItselfWhileItsInputIsHeld) {
  enum class Device { Virtual, Touch, Key };
  struct Case {
    const char* input;
    Device device;
  };
  const std::vector<Case> cases = {
      {"Fire1", Device::Virtual}, {"Fire2", Device::Touch}, {"F", Device::Key}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    engine::Runtime rt;
    auto& w = rt.createObject("Gun").addComponent<WeaponLauncher>();
    w.launchers = {gun(0, 0, 0)};
    w.fireInput = c.input;
    auto hold = [&](bool held) {
      // The same `fireInput` field takes a virtual button, a touch control or a key name, so the
      // device decides which input call holds it down.
      switch (c.device) {
        case Device::Virtual:
          rt.input().setVirtual(c.input, held);
          break;
        case Device::Touch:
          rt.input().setTouch(c.input, held);
          break;
        case Device::Key:
          rt.input().setKey(engine::Key::F, held);
          break;
      }
    };
    rt.runFrame(0.1f);
    EXPECT_EQ(w.launches(), 0);
    hold(true);
    // Launch is not called here. With no interval and unlimited rounds, the weapon's own update
    // fires once per frame, so three frames give three shots.
    for (int i = 0; i < 3; ++i) rt.runFrame(0.1f);
    EXPECT_EQ(w.launches(), 3);
    hold(false);
    rt.runFrame(0.1f);
    EXPECT_EQ(w.launches(), 3);
  }
}

TEST(WeaponLauncher, AClonedWeaponFiresItsOwnCopyOfAnInnerTemplate) {
  // Clones copy through the registered copiers.
  engine::registerEngineTypes();
  registerWeaponTypes();
  engine::Runtime rt;
  auto& shared = rt.createObject("SharedBullet");
  auto& enemy = rt.createObject("Enemy");
  auto& ammo = rt.createObject("Ammo", &enemy);
  // Created first, this sibling makes Bullet the second child of Ammo, so a copy that picked the
  // first child would be noticed.
  rt.createObject("Spare", &ammo);
  auto& inner = rt.createObject("Bullet", &ammo);
  auto& arm = rt.createObject("Arm", &enemy);
  auto& w = arm.addComponent<WeaponLauncher>();
  Launcher own, outside;
  own.projectile = &inner;
  outside.projectile = &shared;
  w.launchers = {own, outside};
  enemy.setActive(false);

  engine::GameObject* clone = rt.instantiate(enemy, {}, {});
  clone->setActive(true);
  auto* copy = clone->find("Arm")->getComponent<WeaponLauncher>();
  // A reference to an object inside the cloned tree is moved to its counterpart in the clone. One
  // that points outside the tree, like the shared bullet below, is kept as it is.
  EXPECT_EQ(copy->launchers[0].projectile.get(), clone->find("Ammo/Bullet"));
  EXPECT_EQ(copy->launchers[1].projectile.get(), &shared);
  EXPECT_EQ(w.launchers[0].projectile.get(), &inner) << "the template keeps its own";
}

}  // namespace
}  // namespace platform
