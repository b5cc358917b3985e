#pragma once
// The game's table of stored-entry names, the first-run defaults and the static helpers through
// which every other part of the game reads and writes prefixed entries ("kov_" + name). One
// instance lives on a front-end scene object; the first one created survives all later scene
// loads and, on a fresh install, writes the first-run defaults. The helpers work with or
// without an instance.

#include <memory>
#include <string>

#include "core/Singleton.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

/// Stored-entry names, first-run initialisation and the prefixed-entry helpers.
class GameConfiguration : public Singleton<GameConfiguration> {
 public:
  /// Registers the key names, the helpers and the singleton statics.
  static void registerType(engine::TypeBuilder<GameConfiguration>& t);
  /// The registered class name (names objects made by `Instance` and tags its log lines).
  static const char* typeName() { return "GameConfiguration"; }

  /// A configuration with nothing to set.
  GameConfiguration() = default;
  /// Copies configuration (there is none beyond the base).
  GameConfiguration(const GameConfiguration& other) = default;
  // --- entry names (without the prefix) ---
  /// Declared; nothing reads or writes it.
  static inline std::string gameSelectedlevel = "levelSlctd";
  /// Declared; nothing reads or writes it.
  static inline std::string gameMode = "modeSlctd";
  /// Declared; nothing reads or writes it.
  static inline std::string carKey = "carKey";
  /// Robot ownership entries: this name followed by the robot index.
  static inline std::string characterKey = "character";
  /// Index of the robot the player plays with.
  static inline std::string characterSelected = "charSelected";
  /// Declared; nothing reads or writes it.
  static inline std::string GunsSelected = "GunsSelected";
  /// Prefix of every prefixed entry.
  static inline std::string gameName = "kov";
  /// The cash balance.
  static inline std::string gameCashKey = "Cashmoor";
  /// Declared; nothing reads or writes it.
  static inline std::string gameSoundKey = "sound";
  /// Music and sound: 0 on, non-zero off.
  static inline std::string gameMusicKey = "music";
  /// Declared; nothing reads or writes it.
  static inline std::string gameSensitivityKey = "sens";
  /// Same text as the plain cash-pack counter "CashPack1".
  static inline std::string gameCashPack1 = "CashPack1";
  /// Same text as the plain cash-pack counter "CashPack2".
  static inline std::string gameCashPack2 = "CashPack2";
  /// Same text as the plain cash-pack counter "CashPack3".
  static inline std::string gameCashPack3 = "CashPack3";
  /// Same text as the plain cash-pack counter "CashPack4".
  static inline std::string gameCashPack4 = "CashPack4";

  // --- prefixed-entry helpers (the key is the entry's name without the prefix) ---
  /// The prefixed int entry; 0 when absent.
  static int GetIntegerPrefsValue(const std::string& key);
  /// The prefixed int entry; 0 when absent (same as `GetIntegerPrefsValue`).
  static int GetIntegerGameKeyValue(const std::string& key);
  /// Writes the prefixed int entry.
  static void SetIntegerPrefsValue(const std::string& key, int value);
  /// Writes the prefixed int entry (same as `SetIntegerPrefsValue`).
  static void SetIntegerGameKeyValue(const std::string& key, int value);
  /// The prefixed string entry; "null" when absent.
  static std::string GetStringPrefsValue(const std::string& key);
  /// Writes the prefixed string entry.
  static void SetStringPrefsValue(const std::string& key, const std::string& value);
  /// Adds `delta` (credit, or debit when negative) to the prefixed int entry, then clamps the
  /// result at 0 so a balance never goes negative.
  static void SetVariableIntegerGameKeyValue(const std::string& keyName, int delta);
  /// Writes the plain cash-pack counters 2, 3, 4, 5 and logs "All values are reset".
  static void SetCashPack();
  /// Writes the default sensitivity and marks robot 0 owned.
  static void SetDefault();
  /// Does nothing; button sounds are bound to it by the daily-reward dialogs.
  static void PlayButtonSound();

 protected:
  /// Registers the instance, then writes the first-run defaults on a fresh install.
  void onCreate() override;
};

}  // namespace game
