// First-run defaults and their single write, prefixed-entry helpers, and the credit/debit clamp
// of the cash balance.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <ostream>
#include <string>

#include "core/GameConfiguration.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/reflect/Value.h"
#include "engine/settings/Settings.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

// Logged when the defaults are written, so counting it tells how often that happened.
constexpr const char* kResetLine = "All values are reset";

class GameConfigurationTest : public GameTest {
 protected:
  // The defaults are written while the component is being added, so tests can check the settings
  // right after this call without running a frame.
  GameConfiguration& addConfiguration(const char* objectName = "Config") {
    return rt.createObject(objectName).addComponent<GameConfiguration>();
  }
  engine::Settings& settings() { return rt.settings(); }
};

TEST_F(GameConfigurationTest, FreshInstallWritesFirstRunDefaultsOnce) {
  addConfiguration();

  // The stored keys are spelled out as literals, so a changed key name, which would cut players
  // off from their saved values, makes this test fail.
  EXPECT_EQ(settings().getInt("firstt"), 1);
  EXPECT_FLOAT_EQ(settings().getFloat("sensi"), 1.7f);
  EXPECT_EQ(settings().getInt("kov_character0"), 1);
  EXPECT_EQ(settings().getInt("CashPack1"), 2);
  EXPECT_EQ(settings().getInt("CashPack2"), 3);
  EXPECT_EQ(settings().getInt("CashPack3"), 4);
  EXPECT_EQ(settings().getInt("CashPack4"), 5);
  EXPECT_EQ(engine::Log::get().count(kResetLine), 1u);
  // The balance is not part of the defaults.
  EXPECT_FALSE(settings().hasKey("kov_Cashmoor"));
  // A balance that was never stored reads as 0 and is not created by reading.
  EXPECT_EQ(GameConfiguration::GetIntegerGameKeyValue(GameConfiguration::gameCashKey), 0);
}

TEST_F(GameConfigurationTest, LaterStartRewritesNothing) {
  // An earlier run wrote the defaults, then spent a pack and lost the other entries.
  settings().setInt("firstt", 1);
  // The "firstt" entry alone decides whether defaults are written. A pack count of 0 is a valid
  // value, and entries missing beside the marker are not filled in again.
  settings().setInt("CashPack1", 0);

  addConfiguration();

  EXPECT_EQ(settings().getInt("CashPack1"), 0);
  EXPECT_FALSE(settings().hasKey("CashPack2"));
  EXPECT_FALSE(settings().hasKey("sensi"));
  EXPECT_FALSE(settings().hasKey("kov_character0"));
  EXPECT_FALSE(engine::Log::get().contains(kResetLine));
}

TEST_F(GameConfigurationTest, SecondConfigurationInALaterSceneRewritesNothing) {
  rt.catalogue().add("Menu", [] {
    return std::make_unique<engine::FunctionSceneSource>(
        std::vector<std::function<void(engine::Scene&)>>{[](engine::Scene& scene) {
          scene.createObject("Config").addComponent<GameConfiguration>();
        }});
  });
  GameConfiguration& first = addConfiguration();
  // Moves one entry away from its default of 3, so a second write of the defaults would show as 3
  // instead of 1.
  settings().setInt("CashPack2", 1);

  ASSERT_TRUE(rt.loadScene("Menu"));
  rt.runFrame(1.0f / 60);

  EXPECT_EQ(settings().getInt("CashPack2"), 1);
  EXPECT_EQ(engine::Log::get().count(kResetLine), 1u);
  // The first configuration stays published, although the new scene brought one of its own.
  EXPECT_EQ(GameConfiguration::Instance(), &first);
}

struct BalanceCase {
  const char* name;
  // Empty means that the balance entry has never been written.
  std::optional<int> stored;
  int delta;
  int expected;
};
void PrintTo(const BalanceCase& c, std::ostream* os) {
  *os << c.name;
}

class GameConfigurationCredit : public GameConfigurationTest,
                                public testing::WithParamInterface<BalanceCase> {};

TEST_P(GameConfigurationCredit, AddsThenClampsAtZero) {
  const BalanceCase& c = GetParam();
  if (c.stored) settings().setInt("kov_Cashmoor", *c.stored);

  GameConfiguration::SetVariableIntegerGameKeyValue(GameConfiguration::gameCashKey, c.delta);

  // Checked apart from the value, because a missing entry may read as 0 too, and several cases
  // expect a 0 that was really written.
  ASSERT_TRUE(settings().hasKey("kov_Cashmoor"));
  EXPECT_EQ(settings().getInt("kov_Cashmoor"), c.expected);
}

// DebitBeyondBalance gives 100 - 250 = -150 and is raised to 0. INT_MAX - 1 plus 10 stops at
// INT_MAX, and INT_MIN minus 1 ends at 0. The last two sums do not fit an int, so the overflow has
// to be dealt with before the clamp at zero.
INSTANTIATE_TEST_SUITE_P(
    Cash, GameConfigurationCredit,
    testing::Values(BalanceCase{"DebitBeyondBalance", 100, -250, 0},
                    BalanceCase{"DebitWholeBalance", 100, -100, 0},
                    BalanceCase{"Debit", 100, -40, 60}, BalanceCase{"Credit", 100, 50, 150},
                    BalanceCase{"ZeroCreditOnFreshInstallIsWritten", std::nullopt, 0, 0},
                    BalanceCase{"DebitOnFreshInstall", std::nullopt, -5, 0},
                    BalanceCase{"CreditSaturatesInsteadOfWrapping", INT_MAX - 1, 10, INT_MAX},
                    BalanceCase{"DebitFromMostNegative", INT_MIN, -1, 0}),
    [](const testing::TestParamInfo<BalanceCase>& info) { return info.param.name; });

TEST_F(GameConfigurationTest, HelpersUseThePrefixedKey) {
  GameConfiguration::SetIntegerPrefsValue("a", 7);
  GameConfiguration::SetIntegerGameKeyValue("b", 8);
  GameConfiguration::SetStringPrefsValue("c", "text");

  EXPECT_EQ(settings().getInt("kov_a"), 7);
  EXPECT_EQ(settings().getInt("kov_b"), 8);
  EXPECT_EQ(settings().getString("kov_c"), "text");
  // Each value is read through the other family of helpers than the one that wrote it: "a" was
  // stored as a prefs value and "b" as a game key, and both share one prefix.
  EXPECT_EQ(GameConfiguration::GetIntegerGameKeyValue("a"), 7);
  EXPECT_EQ(GameConfiguration::GetIntegerPrefsValue("b"), 8);
  EXPECT_EQ(GameConfiguration::GetStringPrefsValue("c"), "text");
  // Plain keys of the same names are not prefixed entries.
  settings().setInt("d", 3);
  // The helper looks for "kov_d", which does not exist, and so returns 0 rather than the 3 stored
  // under "d".
  EXPECT_EQ(GameConfiguration::GetIntegerPrefsValue("d"), 0);
}

TEST_F(GameConfigurationTest, MissingStringReadsNull) {
  // A missing string reads as the four-letter text "null", not as an empty string, so callers have
  // to compare against that text.
  EXPECT_EQ(GameConfiguration::GetStringPrefsValue("neverWritten"), "null");
}

TEST_F(GameConfigurationTest, HelpersAreReachableByTheirRegisteredNames) {
  const engine::TypeInfo* type = engine::TypeRegistry::get().find("GameConfiguration");
  ASSERT_NE(type, nullptr);
  const engine::OperationInfo* credit = type->operation("SetVariableIntegerGameKeyValue");
  const engine::OperationInfo* read = type->operation("GetStringPrefsValue");
  const engine::FieldInfo* cashKey = type->field("gameCashKey");
  ASSERT_TRUE(credit && read && cashKey);

  engine::Value result;
  // The key and the helpers are static members, so the field is read and the operations are called
  // with a null object. The key passes through the registry unprefixed; the helper adds "kov_"
  // itself.
  const engine::Value creditArgs[] = {cashKey->get(nullptr), engine::Value(25)};
  ASSERT_TRUE(credit->call(nullptr, creditArgs, result).ok());
  EXPECT_EQ(settings().getInt("kov_Cashmoor"), 25);

  const engine::Value readArgs[] = {engine::Value(std::string("absent"))};
  ASSERT_TRUE(read->call(nullptr, readArgs, result).ok());
  EXPECT_EQ(result.asString(), "null");
}

TEST(GameConfigurationWithoutRuntime, HelpersLogAndReadDefaults) {
  // A precondition: this test uses no fixture, because a fixture's runtime would make the helpers
  // store real values.
  ASSERT_EQ(engine::Runtime::current(), nullptr);
  engine::Log::get().startCapture();

  // Without a runtime there is nowhere to store the 10, so the call is logged and dropped, and the
  // read below still gives 0.
  GameConfiguration::SetVariableIntegerGameKeyValue("Cashmoor", 10);
  EXPECT_EQ(GameConfiguration::GetIntegerPrefsValue("Cashmoor"), 0);
  EXPECT_EQ(GameConfiguration::GetStringPrefsValue("name"), "null");

  EXPECT_TRUE(engine::Log::get().contains("no runtime is running"));
  engine::Log::get().stopCapture();
}

}  // namespace
}  // namespace game
