// The level progress: fresh-install values, loading on first access, every property write saving
// all four entries, script access, and Reset reaching the device.
#include <gtest/gtest.h>

#include <unistd.h>
#include <array>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "core/CoreTypes.h"
#include "core/Preferences.h"
#include "engine/Runtime.h"
#include "engine/reflect/EngineTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/reflect/Value.h"
#include "engine/settings/Settings.h"

namespace game {
namespace {

// Drives the Preferences object through its getters, setters, raw fields, script registration and
// Reset, and compares the results with what lies in the runtime's settings store. The object is
// process-wide while each test has its own runtime, so the fixture drops the object around every
// test. The first Instance() call afterwards loads from the current store, so a test that seeds
// entries has to write them before that call. This array fixes the order in which stored() reports
// the entries and in which WriteCase lists its expected values.
constexpr std::array<const char*, 4> kKeys = {"_sound", "_Level", "_LevelUnlock", "_score"};

class PreferencesTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::registerEngineTypes();
    registerCoreTypes();
    // Without this, an object left by an earlier test would keep its old values and the first
    // access here would not load.
    Preferences::resetForTests();
  }
  // Runs before the fixture's members are destroyed, so the object is dropped while `rt` still
  // exists.
  void TearDown() override { Preferences::resetForTests(); }

  engine::Settings& settings() { return rt.settings(); }
  /// The four stored entries in the order of `kKeys` (-1 for an absent one).
  std::array<int, 4> stored() {
    std::array<int, 4> out{};
    // The -1 keeps an absent entry apart from a stored 0, which getInt alone might not show.
    for (std::size_t i = 0; i < kKeys.size(); ++i)
      out[i] = settings().hasKey(kKeys[i]) ? settings().getInt(kKeys[i]) : -1;
    return out;
  }

  engine::Runtime rt;
};

TEST_F(PreferencesTest, FreshInstallReadsZeroNotTheInitialOnes) {
  Preferences& p = Preferences::Instance();
  EXPECT_EQ(p.getLevel(), 0);
  EXPECT_EQ(p.getUnlockLevel(), 0);
  EXPECT_EQ(p.getSound(), 0);
  EXPECT_EQ(p.getScore(), 0);
  // Repeated calls must give the same object, not a freshly loaded one.
  EXPECT_EQ(&Preferences::Instance(), &p);
}

TEST_F(PreferencesTest, FirstAccessLoadsStoredValues) {
  // Four different values, so that two keys swapped in the loading code would be noticed.
  settings().setInt("_sound", 2);
  settings().setInt("_Level", 4);
  settings().setInt("_LevelUnlock", 3);
  settings().setInt("_score", 9);

  Preferences& p = Preferences::Instance();

  EXPECT_EQ(p.getSound(), 2);
  EXPECT_EQ(p.getLevel(), 4);
  EXPECT_EQ(p.getUnlockLevel(), 3);
  EXPECT_EQ(p.getScore(), 9);
}

struct WriteCase {
  const char* name;
  // A member pointer lets one test body serve all four properties.
  void (Preferences::*setter)(int);
  std::array<int, 4> expected;  // _sound, _Level, _LevelUnlock, _score
};
void PrintTo(const WriteCase& c, std::ostream* os) {
  *os << c.name;
}

class PreferencesPropertyWrite : public PreferencesTest,
                                 public testing::WithParamInterface<WriteCase> {};

TEST_P(PreferencesPropertyWrite, SavesAllFourEntries) {
  Preferences& p = Preferences::Instance();
  // Assigned directly: not stored until some write saves them all.
  p._sound = 11;
  // The values differ from each other and from the 20 written below, so each stored number can be
  // traced to its field.
  p._Level = 12;
  p._LevelUnlock = 13;
  p._score = 14;
  // Neither the loading done by Instance() nor a direct assignment creates an entry.
  ASSERT_EQ(stored(), (std::array<int, 4>{-1, -1, -1, -1}));

  (p.*GetParam().setter)(20);

  // For setLevel the 20 replaces the 12 and gives {11, 20, 13, 14}; the other three numbers can
  // only have come from the raw fields.
  EXPECT_EQ(stored(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Properties, PreferencesPropertyWrite,
    testing::Values(WriteCase{"Sound", &Preferences::setSound, {20, 12, 13, 14}},
                    WriteCase{"Level", &Preferences::setLevel, {11, 20, 13, 14}},
                    WriteCase{"UnlockLevel", &Preferences::setUnlockLevel, {11, 12, 20, 14}},
                    WriteCase{"Score", &Preferences::setScore, {11, 12, 13, 20}}),
    [](const testing::TestParamInfo<WriteCase>& info) { return info.param.name; });

TEST_F(PreferencesTest, ScriptsReachTheProcessWideObject) {
  const engine::TypeInfo* type = engine::TypeRegistry::get().find("Preferences");
  ASSERT_NE(type, nullptr);
  ASSERT_TRUE(type->instance);
  void* self = type->instance();
  ASSERT_EQ(self, &Preferences::Instance());
  const engine::FieldInfo* level = type->field("Level");
  ASSERT_NE(level, nullptr);

  // Writing by name goes through the saving path too: the stored "_Level" checked below becomes 6
  // as well as the value in memory.
  ASSERT_TRUE(level->set(self, engine::Value(6)).ok());

  EXPECT_EQ(Preferences::Instance().getLevel(), 6);
  EXPECT_EQ(settings().getInt("_Level"), 6);
  EXPECT_EQ(settings().getInt("_LevelUnlock"), 0);
  EXPECT_EQ(level->get(self).asInt(), 6);
}

TEST_F(PreferencesTest, ResetDeletesEveryEntryAndReloads) {
  Preferences& p = Preferences::Instance();
  p.setLevel(5);
  p.setUnlockLevel(4);
  // These two keys are not among the four in `kKeys`; they show that Reset clears the whole store.
  settings().setInt("kov_Cashmoor", 300);
  settings().setInt("firstt", 1);

  p.Reset();

  EXPECT_EQ(p.getLevel(), 0);
  EXPECT_EQ(p.getUnlockLevel(), 0);
  EXPECT_FALSE(settings().hasKey("kov_Cashmoor"));
  EXPECT_FALSE(settings().hasKey("firstt"));
  EXPECT_FALSE(settings().hasKey("_Level"));
}

TEST(PreferencesOnDisk, ResetReachesTheFileAtOnce) {
  // The process id keeps test processes running at the same time out of each other's directory.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("robots-prefs-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  const std::string path = (dir / "settings.db").string();
  {
    engine::Runtime rt;
    // The file-backed store goes in before the object is dropped, so the next Instance() loads
    // from it and saves to it.
    rt.setSettings(std::make_unique<engine::Settings>(path));
    Preferences::resetForTests();
    Preferences::Instance().setLevel(7);
    // Level 7 has to reach the file before the reset; otherwise the missing key seen by the reader
    // would prove nothing.
    rt.runFrame(1.0f / 60);
    rt.settings().flush();

    Preferences::Instance().Reset();

    // A second reader of the file sees the reset although no frame has ended since.
    engine::Settings reader(path);
    EXPECT_FALSE(reader.hasKey("_Level"));
    Preferences::resetForTests();
  }
  // Both Settings objects on this path were destroyed at the end of the block, so neither can
  // write the file again after the removal.
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace game
