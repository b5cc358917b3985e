// Missions and enemies in a gameplay scene built in code: hits and the enemy death step, the
// story-mode mission counter, cash from deaths and pickups, the spawner's draws, the mission's
// start-up arrangement, the enemy destroyer and level four's camera switch, with the scene parts
// content may leave out.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/GameConfiguration.h"
#include "core/Preferences.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsDispatch.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "frontend/GunSelection.h"
#include "platform/weapons/DamagePack.h"
#include "platform/weapons/ObjectPool.h"
#include "platform/weapons/Poolable.h"
#include "play/DamageManager.h"
#include "play/EnemiesSpawner.h"
#include "play/EnemyDestroyer.h"
#include "play/GameManager.h"
#include "play/Levefour.h"
#include "play/MissionAI.h"
#include "play/ScoreManager.h"
#include "play/vCashPickup.h"
#include "tests/support/GameTest.h"
#include "transform/SiitingCar.h"

namespace game {
namespace {

/// Counts the "OnDead" notifications its object receives.
class DeathProbe : public engine::Behaviour {
 public:
  // Binds the name "OnDead" to the method, which lets the probe be notified by name rather than
  // through its C++ type.
  static void registerType(engine::TypeBuilder<DeathProbe>& t) {
    t.operation("OnDead", &DeathProbe::OnDead);
  }
  void OnDead() { ++notified; }
  int notified = 0;
};

class MissionsTest : public GameTest {
 protected:
  // The base set-up comes first because the steps after it work on the runtime. The probe type is
  // registered before a test can add one, and play starts in mode 1, the story mode, so a test for
  // another mode has to choose it again.
  void SetUp() override {
    GameTest::SetUp();
    engine::TypeRegistry::get().add<DeathProbe>("DeathProbe", &DeathProbe::registerType);
    choosePlayMode(1);
  }

  /// Chooses the play mode as the menu does.
  void choosePlayMode(int mode) {
    engine::GameObject& panel = rt.createObject("ModePanel");
    // The panel holds the choice; the menu's own actions for it are not part of play.
    panel.addComponent<GunSelection>().GunIndex = mode;
    // The tests depend on the mode long after this call, so the choice must outlast the panel that
    // made it.
    rt.destroy(&panel);
  }

  /// A game manager with the panels the completion and game-over sequences switch.
  GameManager& addGameManager() {
    hud = &rt.createObject("GamePlay");
    complete = &rt.createObject("LevelComplete");
    // Starts hidden, so that the panel becoming active is the sign that the completion sequence
    // has run.
    complete->setActive(false);
    gm = &rt.createObject("GameManager").addComponent<GameManager>();
    gm->dailGamePlay = hud;
    gm->dialLevelComplete = complete;
    return *gm;
  }
  /// A mission with a counter read-out, set up before it goes live as content does.
  MissionAI& addMission(int counter, Mission kind = Mission::Mission10,
                        engine::GameObject* character = nullptr,
                        engine::GameObject* start = nullptr) {
    engine::GameObject& object = rt.createObject("Mission");
    // Kept inactive while the fields are filled. The mission shows its counter when it is enabled,
    // so on an active object that would happen before the counter and its read-out are set.
    object.setActive(false);
    // The text starts empty, so any number a test reads there was written by the mission.
    counterText = &rt.createObject("EnemiesCounter").addComponent<engine::Text>("");
    auto& mission = object.addComponent<MissionAI>();
    mission.EnemiesCounter = counterText;
    mission.counter = counter;
    mission.mission = kind;
    mission.Characterlist = character;
    mission.startingpoint = start;
    object.setActive(true);
    return mission;
  }
  /// An inactive enemy template worth `score`.
  engine::GameObject& enemyTemplate(const char* name, int score) {
    engine::GameObject& t = rt.createObject(name);
    t.setTag("Enemy");
    t.addComponent<DamageManager>().Scorevalue = score;
    // Inactive before a frame runs, so the template neither starts as an enemy nor shows up in
    // liveEnemies().
    t.setActive(false);
    return t;
  }
  /// A spawner with one template and one spawn point.
  EnemiesSpawner& addSpawner(int score) {
    auto& spawner = rt.createObject("Spawner").addComponent<EnemiesSpawner>();
    // With one template and one spawn point the random draws have a single outcome, so tests using
    // this helper need no seed. Both lists must be filled before the next frame, because the
    // spawner makes its first enemy there.
    spawner.Enemies = {&enemyTemplate("EnemyRobot", score)};
    spawner.Spawnpoints = {&rt.createObject("SpawnPoint")};
    return spawner;
  }
  /// Live enemies (templates are inactive and do not count).
  std::size_t liveEnemies() const { return rt.findObjectsOfType<DamageManager>().size(); }
  /// The enemy that started last; runs a frame first so a fresh spawn has started.
  DamageManager& currentEnemy() {
    rt.runFrame(kFrame);
    EXPECT_TRUE(DamageManager::_instance);
    return *DamageManager::_instance;
  }

  // Owned by the fixture, so the clip outlives the test body in which a component points at it.
  engine::AudioClip impact{"impact"};
  // These pointers stay null until addGameManager() or addMission() fills them, so a test may read
  // only what it has added.
  engine::GameObject *hud = nullptr, *complete = nullptr;
  GameManager* gm = nullptr;
  engine::Text* counterText = nullptr;
};

// ---------------------------------------------------------------- hits

struct HitCase {
  const char* name;
  // A hit is judged by the health it finds: above 0 it subtracts and the enemy survives, otherwise
  // it kills and subtracts nothing. With hp 100 and hits {100, 1}, the first leaves 0 and the
  // second kills, so hpAfter is 0 and not -1.
  int hp;
  std::vector<int> hits;
  int hpAfter;
  bool dead;
};
// Makes a failing case print as its name; without it Google Test would print the raw bytes of the
// struct.
std::ostream& operator<<(std::ostream& os, const HitCase& c) {
  return os << c.name;
}

class HitTest : public MissionsTest, public testing::WithParamInterface<HitCase> {};

TEST_P(HitTest, ApplyDamageMessageEmptiesHealthAndTheNextHitKills) {
  const HitCase& c = GetParam();
  // In mode 2 a death leaves the mission counter alone, so these cases need no mission.
  choosePlayMode(2);
  engine::GameObject& shooter = rt.createObject("Shooter");
  engine::GameObject& enemy = rt.createObject("Enemy");
  auto& health = enemy.addComponent<DamageManager>();
  health.HP = c.hp;
  health.Scorevalue = 40;
  for (int damage : c.hits) {
    // The message carries its argument as std::any, so the pack must be stored as exactly
    // DamagePack for the receiver to get it back out. The expected result of 1 matches the one
    // component on the enemy that handles the message.
    const std::any pack = platform::DamagePack{damage, &shooter};
    EXPECT_EQ(rt.sendMessage(enemy, "ApplyDamage", &pack), 1);
  }
  EXPECT_EQ(health.HP, c.hpAfter);
  EXPECT_EQ(enemy.isDestroying(), c.dead);
  // Score is credited by the death alone: a surviving enemy leaves it at 0 however much damage it
  // took.
  EXPECT_EQ(ScoreManager::Score, c.dead ? 40 : 0);
  if (!c.dead) EXPECT_EQ(health.LatestHit.get(), &shooter);
}

// The rows fix the order of check and subtraction. In OverkillSurvivesBelowZero 150 is taken from
// 100, and the enemy lives on at -50 because the check saw 100. In NoHealthLeftDiesOnTheFirstHit
// the check sees 0, so the hit of 5 kills at once and health stays 0.
INSTANTIATE_TEST_SUITE_P(
    Hits, HitTest,
    testing::Values(HitCase{"HitForAllOfItSurvivesAtZero", 100, {100}, 0, false},
                    HitCase{"NextHitOfAnySizeKills", 100, {100, 1}, 0, true},
                    HitCase{"OverkillSurvivesBelowZero", 100, {150}, -50, false},
                    HitCase{"NoHealthLeftDiesOnTheFirstHit", 0, {5}, 0, true},
                    HitCase{"ZeroDamageHitsKeepHealth", 100, {0, 0}, 100, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MissionsTest, HitsTheEnemySurvivesAreHeardOnItsObjectOrWhereContentSays) {
  choosePlayMode(2);
  engine::AudioClip thud("Hit", 0.2f);
  engine::GameObject& enemy = rt.createObject("Enemy");
  auto& own = enemy.addComponent<engine::AudioSource>();
  auto& health = enemy.addComponent<DamageManager>();
  health.hitSound = &thud;
  // No audioSource is set yet, so the sound falls back to the source on the enemy's own object.
  // The null sender shows that a hit needs no shooter.
  health.ApplyDamage({60, nullptr});
  EXPECT_EQ(own.plays(), 1u);
  EXPECT_EQ(own.lastPlayedClip(), &thud);
  auto& speaker = rt.createObject("Speaker").addComponent<engine::AudioSource>();
  health.audioSource = &speaker;
  // The second 60 uses up the health but is still survived, so it is heard on the speaker. The hit
  // of 1 then kills and must add no play to either source.
  health.ApplyDamage({60, nullptr});
  health.ApplyDamage({1, nullptr});
  EXPECT_TRUE(enemy.isDestroying());
  EXPECT_EQ(speaker.plays(), 1u) << "the killing hit is heard through the death effect";
  EXPECT_EQ(own.plays(), 1u);
}

// ---------------------------------------------------------------- the death step

TEST_F(MissionsTest, DeathPlaysTheEffectRemovesTheEnemyAndNotifiesIt) {
  choosePlayMode(2);
  // A death asks the spawner for a replacement; without a spawner that step would only log a line.
  addSpawner(0);
  engine::GameObject& boom = rt.createObject("Boom");
  boom.setActive(false);
  engine::GameObject& enemy = rt.createObject("Enemy");
  enemy.transform().setPosition({1, 2, 3});
  auto& health = enemy.addComponent<DamageManager>();
  health.Effect = &boom;
  auto& probe = enemy.addComponent<DeathProbe>();

  health.Dead();
  EXPECT_TRUE(enemy.isDestroying());
  EXPECT_EQ(probe.notified, 1);
  std::vector<engine::GameObject*> played;
  // The played effect is a clone whose name begins with the template's name, so it is found by the
  // prefix "Boom" while the template itself is left out by address.
  rt.forEachObject([&](engine::GameObject& o) {
    if (&o != &boom && o.name().rfind("Boom", 0) == 0) played.push_back(&o);
  });
  ASSERT_EQ(played.size(), 1u);
  EXPECT_TRUE(played[0]->activeInHierarchy());
  EXPECT_EQ(played[0]->transform().position().x, 1);
  EXPECT_EQ(played[0]->transform().position().z, 3);
  EXPECT_FALSE(boom.activeSelf()) << "the template stays a template";
}

TEST_F(MissionsTest, DeathGoesThroughThePoolsWhereThereAreSome) {
  choosePlayMode(2);
  // Created before the enemy's pool, and the test checks that ObjectPool::main still points here
  // once the second pool exists. The effect is expected from this pool, so a change of main would
  // alter where it comes from.
  auto& launcherPool = rt.createObject("LauncherPool").addComponent<platform::ObjectPool>();
  engine::GameObject& boom = rt.createObject("Boom");
  boom.addComponent<platform::Poolable>();
  boom.setActive(false);
  engine::GameObject& enemy = rt.createObject("Enemy");
  // Has to be added before DamageManager, which looks for a pool on its own object when it is
  // created.
  auto& ownPool = enemy.addComponent<platform::ObjectPool>();
  auto& health = enemy.addComponent<DamageManager>();
  health.Effect = &boom;
  ASSERT_EQ(platform::ObjectPool::main.get(), &launcherPool);
  EXPECT_EQ(health.objPool.get(), &ownPool) << "found when the object is created";

  health.Dead();
  EXPECT_FALSE(enemy.activeSelf()) << "handed back to its own pool";
  EXPECT_FALSE(enemy.isDestroying());
  // One pooled object with none free means the effect was made for this death and is still out
  // playing.
  EXPECT_EQ(launcherPool.pooledCount(), 1) << "the poolable effect comes from the launcher's pool";
  EXPECT_EQ(launcherPool.freeCount(), 0);
}

// Follows four deaths through a counter of 3. Each death spawns the replacement that the next
// currentEnemy() call returns, so the counter reads 2, 1, 0 and then stays at 0 for the fourth,
// while the score still grows by 40 each time to 160.
TEST_F(MissionsTest, StoryCounterCountsDownToLevelCompleteAndThenStays) {
  addGameManager();
  MissionAI& mission = addMission(3);
  addSpawner(40);
  rt.runFrame(kFrame);
  ASSERT_EQ(liveEnemies(), 1u);

  for (const char* shown : {"2", "1"}) {
    currentEnemy().Dead();
    EXPECT_EQ(counterText->text(), shown);
  }
  // Longer than the 1-second completion delay, so a completion started too early by the first two
  // deaths would have shown by now.
  run(1.5f);
  EXPECT_FALSE(complete->activeSelf()) << "no completion before the counter reaches 0";

  currentEnemy().Dead();
  EXPECT_EQ(mission.counter, 0);
  EXPECT_EQ(counterText->text(), "0");
  // The two runs bracket the delay: at 0.9 seconds the panel must still be hidden, at 1.1 seconds
  // it must be showing.
  run(0.9f);
  EXPECT_FALSE(complete->activeSelf()) << "the panel comes 1 second after the last death";
  run(0.2f);
  EXPECT_TRUE(complete->activeSelf());

  // Hidden again by hand, since otherwise a second completion could not be told from the first.
  complete->setActive(false);
  currentEnemy().Dead();
  run(1.5f);
  EXPECT_EQ(mission.counter, 0);
  EXPECT_EQ(counterText->text(), "0");
  EXPECT_FALSE(complete->activeSelf()) << "a death after the goal completes nothing";
  EXPECT_EQ(ScoreManager::Score, 4 * 40);
  EXPECT_EQ(liveEnemies(), 1u) << "every death brings one replacement";
}

struct ModeCase {
  const char* name;
  int mode;
  // Each case starts with a counter of 3, so 2 means the death was counted and 3 means it was not.
  int counterAfter;
};
std::ostream& operator<<(std::ostream& os, const ModeCase& c) {
  return os << c.name;
}

class DeathByModeTest : public MissionsTest, public testing::WithParamInterface<ModeCase> {};

TEST_P(DeathByModeTest, EveryModeCreditsAndSpawnsOnlyStoryCounts) {
  const ModeCase& c = GetParam();
  choosePlayMode(c.mode);
  addGameManager();
  MissionAI& mission = addMission(3);
  addSpawner(40);
  DamageManager& first = currentEnemy();
  // A handle reads empty once its object is gone, which makes it safe to test after the frame. The
  // reference `first` must not be used by then.
  engine::Handle<engine::GameObject> dead = &first.gameObject();

  first.Dead();
  // Dead() only marks the enemy; the object is removed in the course of this frame, after which
  // the replacement is the one live enemy left.
  rt.runFrame(kFrame);
  EXPECT_FALSE(dead);
  ASSERT_EQ(liveEnemies(), 1u);
  EXPECT_NE(&rt.findObjectsOfType<DamageManager>()[0]->gameObject(), dead.get());
  EXPECT_EQ(ScoreManager::Score, 40);
  EXPECT_EQ(mission.counter, c.counterAfter);
  EXPECT_EQ(counterText->text(), std::to_string(c.counterAfter));
}

INSTANTIATE_TEST_SUITE_P(Modes, DeathByModeTest,
                         testing::Values(ModeCase{"Story", 1, 2}, ModeCase{"DeathMatch", 2, 3},
                                         ModeCase{"HelicopterAttack", 3, 3},
                                         ModeCase{"Stunts", 4, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// The enemy still exists between the two calls because removal waits for the frame, and Dead()
// does not check whether it has already run. Every step therefore happens twice: 2 * 40 = 80
// points, the counter goes from 3 to 1, the probe is notified twice and two replacements appear.
TEST_F(MissionsTest, SecondDeathInTheSameFrameRepeatsEveryStep) {
  addGameManager();
  MissionAI& mission = addMission(3);
  addSpawner(40);
  DamageManager& enemy = currentEnemy();
  auto& probe = enemy.gameObject().addComponent<DeathProbe>();

  enemy.Dead();
  enemy.Dead();
  EXPECT_EQ(ScoreManager::Score, 80);
  EXPECT_EQ(mission.counter, 1);
  EXPECT_EQ(probe.notified, 2);
  rt.runFrame(kFrame);
  EXPECT_EQ(liveEnemies(), 2u);
}

TEST_F(MissionsTest, CashFromADeathAndAPickupIsShownAndStoredOneFrameLater) {
  choosePlayMode(2);
  // Stored before the first frame, in which ScoreManager takes it over as the starting score.
  GameConfiguration::SetIntegerGameKeyValue(GameConfiguration::gameCashKey, 500);
  engine::GameObject& counter = rt.createObject("Cash");
  auto& readOut = counter.addComponent<engine::Text>("0");
  counter.addComponent<ScoreManager>();
  addSpawner(0);
  engine::GameObject& enemy = rt.createObject("Enemy");
  enemy.addComponent<DamageManager>().Scorevalue = 40;
  engine::GameObject& pickup = rt.createObject("Cash pickup");
  pickup.addComponent<vCashPickup>();
  rt.runFrame(kFrame);
  ASSERT_EQ(ScoreManager::Score, 500);

  // The enemy adds 40 and the pickup its default 25, so 500 becomes 565. Both arrive before the
  // next frame, and the stored value must still be 500 until that frame writes the sum.
  enemy.getComponent<DamageManager>()->Dead();
  engine::PhysicsDispatch::deliverTrigger(pickup, engine::Collider::makeStandIn(rt, "Player"),
                                          true);
  EXPECT_EQ(GameConfiguration::GetIntegerPrefsValue(GameConfiguration::gameCashKey), 500);
  rt.runFrame(kFrame);
  EXPECT_EQ(readOut.text(), "565");
  EXPECT_EQ(GameConfiguration::GetIntegerPrefsValue(GameConfiguration::gameCashKey), 565);
}

struct MissingCase {
  const char* name;
  int mode;
  // The three flags say which scene parts exist; `logged` is the text expected for the part left
  // out.
  bool spawner;
  bool mission;
  bool manager;
  const char* logged;
};
std::ostream& operator<<(std::ostream& os, const MissingCase& c) {
  return os << c.name;
}

class MissingPartTest : public MissionsTest, public testing::WithParamInterface<MissingCase> {};

TEST_P(MissingPartTest, DeathSkipsTheStepAndDoesTheRest) {
  const MissingCase& c = GetParam();
  choosePlayMode(c.mode);
  if (c.manager) addGameManager();
  // A counter of 1 makes the single death reach the goal, which is the step that needs the game
  // manager.
  MissionAI* mission = c.mission ? &addMission(1) : nullptr;
  if (c.spawner) addSpawner(0);
  engine::GameObject& enemy = rt.createObject("Enemy");
  enemy.addComponent<DamageManager>().Scorevalue = 40;
  rt.runFrame(kFrame);
  // With a spawner there are already two enemies here, the one made by hand and the one from the
  // spawner's first frame; without a spawner there is one.
  const std::size_t before = liveEnemies();

  enemy.getComponent<DamageManager>()->Dead();
  rt.runFrame(kFrame);
  EXPECT_TRUE(engine::Log::get().contains(c.logged));
  EXPECT_EQ(ScoreManager::Score, 40);
  // With a spawner the dead enemy is replaced and the count stays at 2; without one it drops from
  // 1 to 0. The subtraction therefore tells whether a replacement came, whatever the start.
  EXPECT_EQ(liveEnemies(), before - (c.spawner ? 0 : 1));
  if (mission) EXPECT_EQ(mission->counter, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Parts, MissingPartTest,
    testing::Values(
        MissingCase{"NoSpawnerInDeathMatch", 2, false, false, true, "no enemy spawner"},
        MissingCase{"NoSpawnerInStory", 1, false, true, true, "no enemy spawner"},
        MissingCase{"StoryWithoutMission", 1, true, false, true, "no mission is published"},
        MissingCase{"GoalWithoutGameManager", 1, true, true, false, "there is no game manager"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MissionsTest, ReferencesToGoneObjectsReadEmptyAndAreSkipped) {
  addGameManager();
  MissionAI& mission = addMission(3);
  EnemiesSpawner& spawner = addSpawner(40);
  engine::GameObject& boom = rt.createObject("Boom");
  engine::GameObject& enemy = rt.createObject("Enemy");
  auto& health = enemy.addComponent<DamageManager>();
  health.Effect = &boom;
  health.Scorevalue = 25;
  rt.runFrame(kFrame);
  // The mission, the effect and the spawn point are removed after everything has started, so these
  // are references that were valid and then went empty, not ones that were never set. The frame
  // that follows completes the removal.
  rt.destroy(&mission.gameObject());
  rt.destroy(&boom);
  rt.destroy(spawner.Spawnpoints[0].get());
  rt.runFrame(kFrame);
  ASSERT_FALSE(MissionAI::instance);
  ASSERT_FALSE(health.Effect);

  health.Dead();
  // The 25 belongs to the enemy made by hand; the spawner's template is worth 40, so crediting the
  // wrong enemy would show here.
  EXPECT_EQ(ScoreManager::Score, 25);
  EXPECT_TRUE(engine::Log::get().contains("'Spawnpoints' entry 0 is not set"));
  EXPECT_TRUE(engine::Log::get().contains("no mission is published"));
}

// Calls GameComplete() directly, so the wait is tested without a death or a mission counter.
TEST_F(MissionsTest, GameCompleteWaitsOneScaledSecond) {
  addGameManager();
  auto& health = rt.createObject("Enemy").addComponent<DamageManager>();
  rt.runFrame(kFrame);
  health.GameComplete();
  rt.setTimeScale(0);
  // Two seconds pass here at time scale 0. If they counted, the panel would be up before play
  // resumes.
  run(2);
  EXPECT_FALSE(complete->activeSelf()) << "the wait stands still while paused";
  rt.setTimeScale(1);
  run(0.9f);
  EXPECT_FALSE(complete->activeSelf());
  run(1.2f);
  EXPECT_TRUE(complete->activeSelf());
}

// ---------------------------------------------------------------- spawner

TEST_F(MissionsTest, SpawnDrawsThePointThenTheTemplate) {
  // No frame is run in this test, so the spawner's own first-frame spawn stays out and each
  // Spawn() call accounts for exactly one new enemy.
  auto& spawner = rt.createObject("Spawner").addComponent<EnemiesSpawner>();
  for (const char* name : {"EnemyA", "EnemyB", "EnemyC", "EnemyD", "EnemyE"})
    spawner.Enemies.push_back(&enemyTemplate(name, 0));
  for (int i = 0; i < 3; ++i) {
    engine::GameObject& point = rt.createObject("Point" + std::to_string(i));
    // The points stand at x = 10, 20 and 30 and are turned by 0, 30 and 60 degrees, so a clone's
    // position and angle both tell which point was drawn.
    point.transform().setPosition({10.0f * static_cast<float>(i + 1), 0, 0});
    point.transform().setRotation(engine::Quat::euler({0, 30.0f * static_cast<float>(i), 0}));
    spawner.Spawnpoints.push_back(&point);
  }
  for (std::uint32_t seed : {1u, 2u, 3u, 7u, 42u, 1234u}) {
    // The expected indices come from the same generator: seed, draw from 3 points and then from 5
    // templates, then seed again so that Spawn() meets the same sequence. If Spawn() drew in the
    // other order, or made an extra draw first, the indices would no longer match.
    engine::Random::seed(seed);
    const int a = engine::Random::range(0, 3);
    const int b = engine::Random::range(0, 5);
    engine::Random::seed(seed);
    const std::size_t before = liveEnemies();
    spawner.Spawn();
    std::vector<DamageManager*> live = rt.findObjectsOfType<DamageManager>();
    ASSERT_EQ(live.size(), before + 1) << "seed " << seed;
    // Relies on findObjectsOfType() listing the newest enemy last.
    engine::GameObject& clone = live.back()->gameObject();
    const engine::GameObject& point = *spawner.Spawnpoints[static_cast<std::size_t>(a)];
    EXPECT_EQ(clone.name().rfind(spawner.Enemies[static_cast<std::size_t>(b)]->name(), 0), 0u)
        << "seed " << seed << " drew template " << b << ", got " << clone.name();
    EXPECT_EQ(clone.transform().position().x, point.transform().position().x) << "seed " << seed;
    EXPECT_NEAR(clone.transform().eulerAngles().y, point.transform().eulerAngles().y, 1e-3);
    EXPECT_EQ(clone.parent(), nullptr);
  }
}

// Besides the published instance, this fixes the start-up count that other tests build on: one
// live enemy after the first frame.
TEST_F(MissionsTest, SpawnerPublishesItselfAndSpawnsOnItsFirstFrame) {
  EnemiesSpawner& spawner = addSpawner(0);
  rt.runFrame(kFrame);
  EXPECT_EQ(EnemiesSpawner::instance.get(), &spawner);
  EXPECT_EQ(liveEnemies(), 1u);
}

struct EmptySpawnerCase {
  const char* name;
  int points;
  int templates;
  // Fills the point list with null entries instead of objects, so the list has a length but
  // nothing to spawn at.
  bool unsetEntry;
};
std::ostream& operator<<(std::ostream& os, const EmptySpawnerCase& c) {
  return os << c.name;
}

class EmptySpawnerTest : public MissionsTest,
                         public testing::WithParamInterface<EmptySpawnerCase> {};

TEST_P(EmptySpawnerTest, LogsOneLineAndSpawnsNothing) {
  const EmptySpawnerCase& c = GetParam();
  auto& spawner = rt.createObject("Spawner").addComponent<EnemiesSpawner>();
  for (int i = 0; i < c.points; ++i)
    spawner.Spawnpoints.push_back(c.unsetEntry ? nullptr : &rt.createObject("Point"));
  for (int i = 0; i < c.templates; ++i) spawner.Enemies.push_back(&enemyTemplate("Enemy", 0));
  rt.runFrame(kFrame);
  EXPECT_EQ(liveEnemies(), 0u);
  // Both texts are expected once, so a failed spawn reports a single problem and stops. In the
  // case Neither both lists are empty, and still only one line may appear.
  EXPECT_EQ(engine::Log::get().count("EnemiesSpawner"), 1u);
  EXPECT_EQ(engine::Log::get().count("nothing is spawned"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Arrays, EmptySpawnerTest,
                         testing::Values(EmptySpawnerCase{"NoSpawnPoints", 0, 2, false},
                                         EmptySpawnerCase{"NoTemplates", 2, 0, false},
                                         EmptySpawnerCase{"Neither", 0, 0, false},
                                         EmptySpawnerCase{"UnsetSpawnPoint", 1, 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- mission set-up

struct ArrangementCase {
  const char* name;
  Mission mission;
  bool controller;
  // `moved` expects the character at the start point, and `inCar` expects it hidden with the car's
  // camera and canvas on. The rows show Mission1 and Mission9 moving, Mission10 staying where it
  // is and Mission11 starting in the car.
  bool moved;
  bool inCar;
};
std::ostream& operator<<(std::ostream& os, const ArrangementCase& c) {
  return os << c.name;
}

class ArrangementTest : public MissionsTest, public testing::WithParamInterface<ArrangementCase> {};

TEST_P(ArrangementTest, FirstFrameArrangesTheMission) {
  const ArrangementCase& c = GetParam();
  Preferences::Instance().setLevel(3);
  engine::GameObject& controllerObject = rt.createObject("Controller");
  auto& controller = controllerObject.addComponent<SiitingCar>();
  // Only the objects the mission switches: the controller's own start-up stays out of the way.
  controller.setEnabled(false);
  auto object = [&](const char* name, bool active) {
    engine::GameObject& o = rt.createObject(name);
    o.setActive(active);
    return &o;
  };
  // Start states are chosen so that a switch can be seen: ecounter must come on in every row that
  // has a controller, and the two cameras trade places only when the mission starts in the car.
  controller.ecounter = object("ecounter", false);
  controller.tpscam = object("tpscam", true);
  controller.drvcam = object("drvcam", false);
  controller.drvcanvas = object("drvcanvas", false);
  // Published by hand because the component is disabled. In the row without a controller the
  // component still exists but is not published, so the mission must find it through the instance
  // alone.
  if (c.controller) SiitingCar::instance = &controller;

  engine::GameObject* character = object("Characters", true);
  character->transform().setPosition({5, 0, 5});
  // The start point keeps its default rotation, so a character turned by 90 degrees shows whether
  // the move copies more than the position.
  character->transform().setRotation(engine::Quat::euler({0, 90, 0}));
  engine::GameObject* start = object("StartPoint", true);
  start->transform().setPosition({1, 2, 3});
  MissionAI& mission = addMission(4, c.mission, character, start);
  EXPECT_EQ(MissionAI::instance.get(), &mission) << "published when created";
  EXPECT_EQ(counterText->text(), "4") << "shown when enabled";
  rt.runFrame(kFrame);

  const engine::Vec3 at = character->transform().position();
  EXPECT_EQ(at.x, c.moved ? 1 : 5);
  EXPECT_EQ(at.y, c.moved ? 2 : 0);
  EXPECT_NEAR(character->transform().eulerAngles().y, 90, 1e-3) << "rotation unchanged";
  // In the car both the character and the counter read-out disappear, but the read-out is only
  // disabled and its text stays "4". This also holds for Mission11 without a controller: that part
  // does not depend on one.
  EXPECT_EQ(character->activeSelf(), !c.inCar);
  EXPECT_EQ(counterText->enabled(), !c.inCar);
  EXPECT_EQ(counterText->text(), "4");
  EXPECT_TRUE(engine::Log::get().contains("******* Level NO : 3"));
  if (c.controller) {
    EXPECT_TRUE(controller.ecounter->activeSelf());
    EXPECT_EQ(controller.tpscam->activeSelf(), !c.inCar);
    EXPECT_EQ(controller.drvcam->activeSelf(), c.inCar);
    EXPECT_EQ(controller.drvcanvas->activeSelf(), c.inCar);
  } else {
    EXPECT_TRUE(engine::Log::get().contains("no transformation controller is published"));
    EXPECT_FALSE(controller.ecounter->activeSelf());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Missions, ArrangementTest,
    testing::Values(ArrangementCase{"Mission1", Mission::Mission1, true, true, false},
                    ArrangementCase{"Mission9", Mission::Mission9, true, true, false},
                    ArrangementCase{"Mission10StaysPut", Mission::Mission10, true, false, false},
                    ArrangementCase{"Mission11InTheCar", Mission::Mission11, true, false, true},
                    ArrangementCase{"Mission11WithoutController", Mission::Mission11, false, false,
                                    true},
                    // A value outside the missions (bad content) leaves the character alone.
                    ArrangementCase{"NotAMission", static_cast<Mission>(42), true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Content refers to classes by these strings, spelling included, so renaming a class must not
// change its registered name.
TEST_F(MissionsTest, ContentCanMakeEveryClassByName) {
  for (const char* name :
       {"MissionAI", "EnemiesSpawner", "DamageManager", "EnemyDestroyer", "vCashPickup", "Levefour",
        "LevelComplete", "CheckpointComplete", "StuntsFinishing", "CarDelievry", "Destination",
        "MissionFailed", "GameOver", "Checkpoint", "Waypoint"}) {
    const engine::TypeInfo* type = engine::TypeRegistry::get().find(name);
    ASSERT_NE(type, nullptr) << name;
    ASSERT_TRUE(type->create) << name;
    std::unique_ptr<engine::Component> made = type->create();
    // Looks the new object up again by its real type, so a name registered for the wrong class
    // fails even though an object was made.
    EXPECT_EQ(engine::TypeRegistry::get().typeOf(*made), type) << name;
    EXPECT_NE(type->copy(*made), nullptr) << name;
  }
}

TEST_F(MissionsTest, MissionValuesAreRegisteredUnderTheirNames) {
  const engine::TypeInfo* type = engine::TypeRegistry::get().find("Mission");
  ASSERT_NE(type, nullptr);
  // The names count from 1 and the values from 0: Mission1 is 0 and Mission11 is 10. Inserting or
  // reordering a mission would shift the values behind the names.
  for (int i = 0; i <= 10; ++i) {
    const engine::FieldInfo* f = type->field("Mission" + std::to_string(i + 1));
    ASSERT_NE(f, nullptr) << i;
    EXPECT_EQ(f->get(nullptr).asInt(), i);
  }
  // The field has no owning object, which is why null is passed. Writing 5 must leave Mission1 at
  // 0 and add a log line rather than stop the program.
  const engine::FieldInfo* first = type->field("Mission1");
  (void)first->set(nullptr, engine::Value(5));
  EXPECT_EQ(first->get(nullptr).asInt(), 0) << "the values are constants";
  EXPECT_TRUE(engine::Log::get().contains("the values are constants"));
}

// ---------------------------------------------------------------- contact handlers

struct ContactCase {
  const char* name;
  const char* tag;
  // Whether a contact with this tag destroys the latest enemy; the score and the sound must follow
  // the same answer.
  bool kills;
};
std::ostream& operator<<(std::ostream& os, const ContactCase& c) {
  return os << c.name;
}

class EnemyDestroyerTest : public MissionsTest, public testing::WithParamInterface<ContactCase> {};

TEST_P(EnemyDestroyerTest, KillsTheLatestEnemyAndPlaysItsSound) {
  const ContactCase& c = GetParam();
  choosePlayMode(2);
  engine::GameObject& older = rt.createObject("OlderEnemy");
  older.addComponent<DamageManager>();
  // Lets the older enemy start a frame before the latest one, so the one that started last is
  // known. Starting both in one frame would leave the outcome to their start order.
  rt.runFrame(kFrame);
  engine::GameObject& latest = rt.createObject("LatestEnemy");
  latest.addComponent<DamageManager>().Scorevalue = 40;
  engine::GameObject& destroyer = rt.createObject("Destroyer");
  auto& source = destroyer.addComponent<engine::AudioSource>();
  destroyer.addComponent<EnemyDestroyer>().impact = &impact;
  rt.runFrame(kFrame);

  engine::PhysicsDispatch::deliverCollision(
      destroyer, engine::Collision::with(engine::Collider::makeStandIn(rt, c.tag)), true);
  // The collider that touches the destroyer only supplies the tag. The enemy that dies is the one
  // that started last, not the one that made the contact.
  EXPECT_EQ(latest.isDestroying(), c.kills);
  EXPECT_FALSE(older.isDestroying());
  EXPECT_EQ(ScoreManager::Score, c.kills ? 40 : 0);
  EXPECT_EQ(source.requests(), c.kills ? 1u : 0u);
  if (c.kills) EXPECT_EQ(source.lastPlayedClip(), &impact);
}

INSTANTIATE_TEST_SUITE_P(Tags, EnemyDestroyerTest,
                         testing::Values(ContactCase{"Enemy", "Enemy", true},
                                         ContactCase{"Player", "Player", false},
                                         ContactCase{"Untagged", "Untagged", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// No DamageManager exists in this test, and the destroyer has neither a clip nor an audio source.
// Two separate log lines are expected, so the missing enemy must not keep the sound step from
// being tried.
TEST_F(MissionsTest, EnemyDestroyerWithoutEnemyOrSoundOnlyLogs) {
  engine::GameObject& destroyer = rt.createObject("Destroyer");
  destroyer.addComponent<EnemyDestroyer>();
  rt.runFrame(kFrame);
  engine::PhysicsDispatch::deliverCollision(
      destroyer, engine::Collision::with(engine::Collider::makeStandIn(rt, "Enemy")), true);
  EXPECT_TRUE(engine::Log::get().contains("no enemy has started"));
  EXPECT_TRUE(engine::Log::get().contains("no sound"));
}

struct PickupCase {
  const char* name;
  // A null filter and a value of 0 mean "leave the component's default", so those rows test the
  // defaults themselves: the tag "Player" and 25 in cash.
  const char* filter;
  int value;
  const char* tag;
  bool taken;
};
std::ostream& operator<<(std::ostream& os, const PickupCase& c) {
  return os << c.name;
}

class PickupTest : public MissionsTest, public testing::WithParamInterface<PickupCase> {};

TEST_P(PickupTest, MatchingTagTakesTheCashAndHidesThePickupNextFrame) {
  const PickupCase& c = GetParam();
  engine::GameObject& object = rt.createObject("Pickup");
  auto& pickup = object.addComponent<vCashPickup>();
  if (c.filter) pickup.tagFilter = c.filter;
  if (c.value) pickup.Cashvalue = c.value;
  // The chime plays elsewhere: the pickup hides itself.
  engine::AudioClip chime("Pickup", 0.35f);
  auto& speaker = rt.createObject("Pickups").addComponent<engine::AudioSource>();
  pickup.pickupSound = &chime;
  pickup.audioSource = &speaker;
  ScoreManager::Score = 100;
  rt.runFrame(kFrame);

  engine::PhysicsDispatch::deliverTrigger(object, engine::Collider::makeStandIn(rt, c.tag), true);
  // Starting from 100, PlayerByDefault ends at 125 and OwnFilter at 110, while the ignored
  // contacts leave 100.
  EXPECT_EQ(ScoreManager::Score, 100 + (c.taken ? (c.value ? c.value : 25) : 0));
  EXPECT_EQ(engine::Log::get().contains("Cashmoor"), c.taken);
  EXPECT_EQ(speaker.plays(), c.taken ? 1u : 0u);
  EXPECT_TRUE(object.activeSelf()) << "hidden only on the next frame";
  // Hiding is a separate step from paying out: the score has already changed by now, and this
  // frame only switches the object off if the pickup was taken.
  rt.runFrame(kFrame);
  EXPECT_EQ(object.activeSelf(), !c.taken);
}

INSTANTIATE_TEST_SUITE_P(Tags, PickupTest,
                         testing::Values(PickupCase{"PlayerByDefault", nullptr, 0, "Player", true},
                                         PickupCase{"EnemyIgnored", nullptr, 0, "Enemy", false},
                                         PickupCase{"OwnFilter", "Robot", 10, "Robot", true},
                                         PickupCase{"OwnFilterIgnoresPlayer", "Robot", 10, "Player",
                                                    false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- level four

TEST_F(MissionsTest, LevelFourSwitchesToTheCarCameraAfterFourScaledSeconds) {
  // The controller is disabled and published by hand, so its own start-up cannot touch the car
  // camera and any change to it comes from Levefour.
  engine::GameObject& controllerObject = rt.createObject("Controller");
  auto& controller = controllerObject.addComponent<SiitingCar>();
  controller.setEnabled(false);
  controller.drvcam = &rt.createObject("drvcam");
  controller.drvcam->setActive(false);
  SiitingCar::instance = &controller;
  engine::GameObject& camera = rt.createObject("MainCamera");
  rt.createObject("Level4").addComponent<Levefour>().Maincamera = &camera;

  rt.runFrame(kFrame);
  // The first frame has started the wait. The five paused seconds are longer than the whole delay,
  // so counting them would switch the cameras early; afterwards 3.9 seconds fall just short of
  // four and another 0.2 pass it.
  rt.setTimeScale(0);
  run(5);
  rt.setTimeScale(1);
  run(3.9f);
  EXPECT_TRUE(camera.activeSelf());
  EXPECT_FALSE(controller.drvcam->activeSelf());
  run(0.2f);
  EXPECT_FALSE(camera.activeSelf());
  EXPECT_TRUE(controller.drvcam->activeSelf());
}

TEST_F(MissionsTest, LevelFourWithoutCameraOrControllerOnlyLogs) {
  rt.createObject("Level4").addComponent<Levefour>();
  // Past the four-second wait, so the switch has been tried. Both lines are expected, which means
  // a missing camera must not end the step before the controller is looked for.
  run(4.5f);
  EXPECT_TRUE(engine::Log::get().contains("'Maincamera' is not set"));
  EXPECT_TRUE(engine::Log::get().contains("the car camera stays off"));
}

}  // namespace
}  // namespace game
