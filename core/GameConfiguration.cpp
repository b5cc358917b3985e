/*
 * Reads and writes the game's stored entries for callers that need no instance. The helpers for
 * prefixed entries ask store() for the running runtime's settings and build their key with
 * prefixed(); with no runtime, reads return their default and writes do nothing. The first-run
 * marker, the sensitivity and the cash-pack counters bypass the prefix and use plain keys.
 * onCreate writes the defaults when the marker is not set yet.
 */
#include "core/GameConfiguration.h"

#include <climits>
#include <cstdint>
#include <string_view>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/settings/Settings.h"

namespace game {

namespace {

constexpr std::string_view kFirstRunKey = "firstt";
constexpr std::string_view kSensitivityKey = "sensi";
constexpr float kDefaultSensitivity = 1.7f;
constexpr std::string_view kMissingString = "null";

/// The stored settings of the running runtime, or null (logged) when none is running.
engine::Settings* store(std::string_view operation) {
  engine::Runtime* runtime = engine::Runtime::current();
  if (!runtime) {
    engine::log("GameConfiguration: " + std::string(operation) +
                " skipped: no runtime is running, so there are no stored settings");
    return nullptr;
  }
  return &runtime->settings();
}

std::string prefixed(const std::string& key) {
  // The entry Cashmoor becomes kov_Cashmoor. gameName is read on each call, so changing it points
  // the helpers at a different set of entries.
  return GameConfiguration::gameName + "_" + key;
}

}  // namespace

int GameConfiguration::GetIntegerPrefsValue(const std::string& key) {
  engine::Settings* s = store("GetIntegerPrefsValue");
  return s ? s->getInt(prefixed(key), 0) : 0;
}

int GameConfiguration::GetIntegerGameKeyValue(const std::string& key) {
  return GetIntegerPrefsValue(key);
}

void GameConfiguration::SetIntegerPrefsValue(const std::string& key, int value) {
  if (engine::Settings* s = store("SetIntegerPrefsValue")) s->setInt(prefixed(key), value);
}

void GameConfiguration::SetIntegerGameKeyValue(const std::string& key, int value) {
  SetIntegerPrefsValue(key, value);
}

std::string GameConfiguration::GetStringPrefsValue(const std::string& key) {
  engine::Settings* s = store("GetStringPrefsValue");
  // The text "null" stands for both an absent entry and an absent runtime, and a caller cannot
  // tell either from a stored "null".
  return s ? s->getString(prefixed(key), kMissingString) : std::string(kMissingString);
}

void GameConfiguration::SetStringPrefsValue(const std::string& key, const std::string& value) {
  if (engine::Settings* s = store("SetStringPrefsValue")) s->setString(prefixed(key), value);
}

void GameConfiguration::SetVariableIntegerGameKeyValue(const std::string& keyName, int delta) {
  engine::Settings* s = store("SetVariableIntegerGameKeyValue");
  if (!s) return;
  const std::string key = prefixed(keyName);
  const std::int64_t sum = static_cast<std::int64_t>(s->getInt(key, 0)) + delta;
  // The narrowed value is kept only when the sum fits an int; otherwise a branch below replaces
  // it. With 2147483600 stored and a delta of 100, the sum 2147483700 is written as 2147483647.
  int written = static_cast<int>(sum);
  if (sum > INT_MAX) {
    engine::log("GameConfiguration: " + key + " + " + std::to_string(delta) +
                " exceeds the largest storable value; kept at " + std::to_string(INT_MAX));
    written = INT_MAX;
  } else if (sum < INT_MIN) {
    written = INT_MIN;
  }
  s->setInt(key, written);
  // This is where a debit stops at zero: 100 with a delta of -150 is first written as -50, then
  // replaced by 0. A sum below INT_MIN also ends here as 0.
  if (s->getInt(key, 0) <= 0) s->setInt(key, 0);
}

void GameConfiguration::SetCashPack() {
  if (engine::Settings* s = store("SetCashPack")) {
    // These keys carry no prefix, so GetIntegerPrefsValue("CashPack1") reads kov_CashPack1, a
    // different entry.
    s->setInt("CashPack1", 2);
    s->setInt("CashPack2", 3);
    s->setInt("CashPack3", 4);
    s->setInt("CashPack4", 5);
  }
  engine::log("All values are reset");
}

void GameConfiguration::SetDefault() {
  if (engine::Settings* s = store("SetDefault")) s->setFloat(kSensitivityKey, kDefaultSensitivity);
  // The flag for robot 0 goes through the prefix and is stored as kov_character0, unlike the
  // sensitivity above.
  SetIntegerPrefsValue(characterKey + "0", 1);
}

void GameConfiguration::PlayButtonSound() {}

void GameConfiguration::onCreate() {
  Singleton<GameConfiguration>::onCreate();
  engine::Settings& s = runtime().settings();
  // Any non-zero marker ends the step here. Without this check each start would overwrite the
  // stored sensitivity and cash-pack counters with the defaults.
  if (s.getInt(kFirstRunKey, 0) != 0) return;
  s.setInt(kFirstRunKey, 1);
  SetDefault();
  SetCashPack();
}

void GameConfiguration::registerType(engine::TypeBuilder<GameConfiguration>& t) {
  registerSingleton(t);
  // The addresses passed here are those of the live strings, not of copies; prefixed() and
  // SetDefault read gameName and characterKey from the same storage.
  t.staticField("gameSelectedlevel", &gameSelectedlevel);
  t.staticField("gameMode", &gameMode);
  t.staticField("carKey", &carKey);
  t.staticField("characterKey", &characterKey);
  t.staticField("characterSelected", &characterSelected);
  t.staticField("GunsSelected", &GunsSelected);
  t.staticField("gameName", &gameName);
  t.staticField("gameCashKey", &gameCashKey);
  t.staticField("gameSoundKey", &gameSoundKey);
  t.staticField("gameMusicKey", &gameMusicKey);
  t.staticField("gameSensitivityKey", &gameSensitivityKey);
  t.staticField("gameCashPack1", &gameCashPack1);
  t.staticField("gameCashPack2", &gameCashPack2);
  t.staticField("gameCashPack3", &gameCashPack3);
  t.staticField("gameCashPack4", &gameCashPack4);
  t.staticOperation("GetIntegerPrefsValue", &GetIntegerPrefsValue);
  t.staticOperation("GetIntegerGameKeyValue", &GetIntegerGameKeyValue);
  t.staticOperation("SetIntegerPrefsValue", &SetIntegerPrefsValue);
  t.staticOperation("SetIntegerGameKeyValue", &SetIntegerGameKeyValue);
  t.staticOperation("GetStringPrefsValue", &GetStringPrefsValue);
  t.staticOperation("SetStringPrefsValue", &SetStringPrefsValue);
  t.staticOperation("SetVariableIntegerGameKeyValue", &SetVariableIntegerGameKeyValue);
  t.staticOperation("SetCashPack", &SetCashPack);
  t.staticOperation("SetDefault", &SetDefault);
  t.staticOperation("PlayButtonSound", &PlayButtonSound);
}

}  // namespace game
