/*
 * Mirrors four ints between memory and the settings of whichever runtime is current. Getters read
 * only the fields; each setter changes one field and writes all four entries, so a value assigned
 * directly to another field is stored with it. The store is looked up again for every load, save
 * and reset, and without a runtime the step is logged and the fields stay as they are.
 */
#include "core/Preferences.h"

#include <string>
#include <string_view>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/settings/Settings.h"

namespace game {

namespace {

// These strings are the names of the stored entries: after a change to one, `Load` would look
// under the new name and read 0 until something is saved there.
constexpr std::string_view kSoundKey = "_sound";
constexpr std::string_view kLevelKey = "_Level";
constexpr std::string_view kLevelUnlockKey = "_LevelUnlock";
constexpr std::string_view kScoreKey = "_score";

/// The stored settings of the running runtime, or null (logged) when none is running.
engine::Settings* store(std::string_view operation) {
  engine::Runtime* runtime = engine::Runtime::current();
  if (!runtime) {
    engine::log("Preferences: " + std::string(operation) +
                " skipped: no runtime is running, so there are no stored settings");
    return nullptr;
  }
  return &runtime->settings();
}

}  // namespace

Preferences::Preferences() {
  Load();
}

Preferences& Preferences::Instance() {
  if (!_instance) _instance.reset(new Preferences());
  return *_instance;
}

void Preferences::resetForTests() {
  _instance.reset();
}

void Preferences::setLevel(int value) {
  _Level = value;
  Save();
}

void Preferences::setUnlockLevel(int value) {
  _LevelUnlock = value;
  Save();
}

void Preferences::setSound(int value) {
  _sound = value;
  Save();
}

void Preferences::setScore(int value) {
  _score = value;
  Save();
}

// An absent entry overwrites its field with 0, whatever it held; without a store the fields are
// left untouched.
void Preferences::Load() {
  engine::Settings* s = store("Load");
  if (!s) return;
  _sound = s->getInt(kSoundKey, 0);
  _Level = s->getInt(kLevelKey, 0);
  _LevelUnlock = s->getInt(kLevelUnlockKey, 0);
  _score = s->getInt(kScoreKey, 0);
}

void Preferences::Save() {
  engine::Settings* s = store("Save");
  if (!s) return;
  s->setInt(kSoundKey, _sound);
  s->setInt(kLevelKey, _Level);
  s->setInt(kLevelUnlockKey, _LevelUnlock);
  s->setInt(kScoreKey, _score);
}

void Preferences::Reset() {
  if (engine::Settings* s = store("Reset")) {
    s->deleteAll();
    s->flush();
  }
  // Deleting the entries does not touch the fields, so this load is what brings all four to 0.
  Load();
}

void Preferences::registerType(engine::TypeBuilder<Preferences>& t) {
  t.processWide(&Preferences::Instance);
  t.staticReadOnly("_instance", &Preferences::madeInstance);
  t.property("Level", &Preferences::getLevel, &Preferences::setLevel);
  t.property("UnlockLevel", &Preferences::getUnlockLevel, &Preferences::setUnlockLevel);
  t.property("Sound", &Preferences::getSound, &Preferences::setSound);
  t.property("Score", &Preferences::getScore, &Preferences::setScore);
  t.field("_sound", &Preferences::_sound);
  t.field("_Level", &Preferences::_Level);
  t.field("_LevelUnlock", &Preferences::_LevelUnlock);
  t.field("_score", &Preferences::_score);
  t.operation("Load", &Preferences::Load);
  t.operation("Save", &Preferences::Save);
  t.operation("Reset", &Preferences::Reset);
}

}  // namespace game
