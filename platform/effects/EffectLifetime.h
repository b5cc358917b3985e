#pragma once
// The life of one played effect (a wreck, a burst, a glow): `seconds` after its object becomes
// active it goes back to the pool that made it, or is destroyed when it was cloned plainly. Put
// it on effect templates; the inactive template itself never runs it. With `hideOnly` the object
// is only deactivated: an effect that is activated in place (a glow on a hand) ends itself so
// that the next activation plays it again.

#include <memory>

#include "engine/Behaviour.h"
#include "engine/NotCopied.h"
#include "engine/reflect/TypeRegistry.h"

namespace platform {

/// Removes a played effect after a fixed time.
class EffectLifetime : public engine::Behaviour {
 public:
  /// Registers `seconds`, `hideOnly` and the read-only `age`.
  static void registerType(engine::TypeBuilder<EffectLifetime>& t);

  EffectLifetime() = default;
  /// Copies the lifetime, not the age.
  EffectLifetime(const EffectLifetime& other) = default;
  /// Seconds of scaled time the effect stays.
  float seconds = 3;
  /// Deactivates the object instead of removing it.
  bool hideOnly = false;
  /// Seconds since the object last became active.
  float age() const { return run_->age; }

 protected:
  /// Starts the count again (a pooled effect played anew).
  void onEnable() override;
  /// Counts scaled time and removes the effect when it is up.
  void onFrame() override;

 private:
  /// The countdown in progress; a copy starts it over.
  struct Running {
    float age = 0;
    bool removed = false;
  };
  engine::NotCopied<Running> run_;
};

}  // namespace platform
