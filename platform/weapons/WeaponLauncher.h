#pragma once
// A weapon: a set of launchers (`Launcher` records) of which one is current. `Launch` fires the
// current one when its interval has passed, it has rounds and it is not reloading, so callers
// (the game's gun code, enemies, drones) may call it every frame; an empty magazine starts its
// reload by itself. Each launcher keeps its own rounds and reload while another is current.
//
// A shot leaves the muzzle (`muzzle`, else the weapon's object) along its forward direction, or
// toward `aimTarget` when one is set. A projectile launcher spawns its template through
// `ObjectPool::main` when the template is poolable, else clones it, and hands the projectile its
// damage, owner, speed and range. A ray launcher casts a ray and sends "ApplyDamage" with a
// `DamagePack` to what it hits. Hits on the owner (`owner`, else the weapon's object) and its
// children are passed through.
//
// Every shot fired plays `shotSound` once on `audioSource` (unset: the audio source on the
// weapon's own object), so the player's gun, enemies and drones sound as they fire.
//
// `fireInput`, when set, names a virtual button, touch-controls button or key (engine key name)
// held to fire: the weapon then calls `Launch` itself each frame while it is held.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/reflect/TypeRegistry.h"
#include "platform/weapons/Launcher.h"

namespace platform {

/// A set of launchers with the current one fired by `Launch`.
class WeaponLauncher : public engine::Behaviour {
 public:
  /// Registers the fields, read-only counters and the operations `Launch`, `Switch`,
  /// `NextLauncher`.
  static void registerType(engine::TypeBuilder<WeaponLauncher>& t);

  /// The launchers of this weapon.
  std::vector<Launcher> launchers;
  /// Index of the current launcher.
  int current = 0;
  /// Where shots leave from, facing where they go; unset: the weapon's own object.
  engine::Handle<engine::GameObject> muzzle;
  /// Credited as the hits' `Owner` and never hit; unset: the weapon's own object.
  engine::Handle<engine::GameObject> owner;
  /// When set, shots go from the muzzle toward this object instead of along the muzzle's
  /// forward direction.
  engine::Handle<engine::GameObject> aimTarget;
  /// Virtual button, touch-controls button or key name held to fire; empty: fired by code only.
  std::string fireInput;
  /// Played once on every shot; unset: shots are silent.
  engine::Handle<engine::AudioClip> shotSound;
  /// Where `shotSound` plays; unset: the audio source on the weapon's own object.
  engine::Handle<engine::AudioSource> audioSource;

  WeaponLauncher() = default;
  /// Copies the configuration; the copy has full magazines and has fired nothing.
  WeaponLauncher(const WeaponLauncher& other);
  /// Fires the current launcher if it may fire now; true when a shot was fired.
  bool Launch();
  /// Makes the next launcher current, the first after the last.
  void Switch();
  /// Same as `Switch`.
  void NextLauncher();

  /// Number of launchers.
  int launcherCount() const { return static_cast<int>(launchers.size()); }
  /// Shots fired so far by this weapon (all launchers).
  int launches() const { return launches_; }
  /// Rounds left in the current launcher's magazine (-1 when unlimited or there is none).
  int ammoLeft() const;
  /// True while the current launcher is reloading.
  bool reloading() const;

 protected:
  /// On a clone: points launchers whose template lies inside the cloned hierarchy at the
  /// clone's copy of it, as the registry does for plain reference fields.
  void onCreate() override;
  /// Fires while `fireInput` is held.
  void onFrame() override;

 private:
  struct State {
    int rounds = 0;
    bool reloading = false;
    double reloadDone = 0;
    double nextShot = 0;
    bool fresh = true;
  };

  /// Brings the state list in line with `launchers`; finishes reloads that are due.
  State* currentState();
  const State* currentStateConst() const;
  void refresh(std::size_t index, State& s) const;
  bool fireInputHeld();
  void fireProjectile(const Launcher& l, engine::GameObject& from, engine::Vec3 dir);
  void fireRay(const Launcher& l, engine::Vec3 origin, engine::Vec3 dir);
  engine::GameObject& shooter() const;
  void playShot();

  void repointTemplates();

  /// The weapon this one was copied from, until the copy goes live.
  engine::Handle<engine::GameObject> source_;
  std::vector<State> states_;
  int launches_ = 0;
  std::string parsedInput_;
  engine::Key inputKey_ = engine::Key::None;
  bool warnedEmpty_ = false;
  bool warnedTemplate_ = false;
  bool warnedSilent_ = false;
};

}  // namespace platform
