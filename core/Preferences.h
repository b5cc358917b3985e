#pragma once
// The level progress (`Level`, `UnlockLevel`) and two further ints, held in one process-wide
// object that is not attached to any scene object. It loads itself from the stored settings on
// first access and saves all four entries on every property write. Level selection, the game
// manager, missions and the transformation controller read and write it through `Instance()`;
// scenario scripts reach it as `Preferences`.

#include <memory>

#include "engine/Object.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

/// Process-wide level progress backed by the plain entries "_Level", "_LevelUnlock", "_sound"
/// and "_score".
class Preferences : public engine::Object {
 public:
  /// Registers the properties, fields, operations and the process-wide object.
  static void registerType(engine::TypeBuilder<Preferences>& t);

  /// The one object, made and loaded on first access.
  static Preferences& Instance();
  /// Drops the one object, so the next access loads from the current runtime's stored settings.
  static void resetForTests();

  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  /// The 1-based level being played or just chosen; 0 before any choice.
  int getLevel() const { return _Level; }
  /// Sets `Level`, then saves all four entries.
  void setLevel(int value);
  /// Levels open beyond the first (0 opens level 1 only).
  int getUnlockLevel() const { return _LevelUnlock; }
  /// Sets `UnlockLevel`, then saves all four entries.
  void setUnlockLevel(int value);
  /// Kept and saved with the others.
  int getSound() const { return _sound; }
  /// Sets `Sound`, then saves all four entries.
  void setSound(int value);
  /// Kept and saved with the others.
  int getScore() const { return _score; }
  /// Sets `Score`, then saves all four entries.
  void setScore(int value);

  /// Reads the four entries into the fields, each 0 when absent.
  void Load();
  /// Writes all four fields to their entries, whichever changed.
  void Save();
  /// Deletes every stored entry of the application, flushes the store to the device, then loads.
  void Reset();

  /// Stored as "_sound"; callers that assign it directly call `Save()` themselves.
  int _sound = 1;
  /// Stored as "_Level".
  int _Level = 1;
  /// Stored as "_LevelUnlock".
  int _LevelUnlock = 1;
  /// Stored as "_score".
  int _score = 0;

 private:
  /// Loads at once, so the initial 1s never show: a fresh install reads 0.
  Preferences();
  /// The one object if it was made, for read-back (`Preferences._instance`); makes nothing.
  static Preferences* madeInstance() { return _instance.get(); }

  static inline std::unique_ptr<Preferences> _instance;
};

}  // namespace game
