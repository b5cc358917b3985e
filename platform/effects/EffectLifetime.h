#pragma once
// The life of one played effect (a wreck, a burst, a glow): `seconds` after its object becomes
// active it goes back to the pool that made it, or is destroyed when it was cloned plainly. Put
// it on effect templates; the inactive template itself never runs it.

#include <memory>

#include "engine/Behaviour.h"
#include "engine/NotCopied.h"
#include "engine/reflect/TypeRegistry.h"

namespace platform {

/// Removes a played effect after a fixed time.
class EffectLifetime : public engine::Behaviour {
 public:
  /// Registers `seconds` and the read-only `age`.
  static void registerType(engine::TypeBuilder<EffectLifetime>& t);

  EffectLifetime() = default;
  /// Copies the lifetime, not the age.
  EffectLifetime(const EffectLifetime& other) = default;
  /// Seconds of scaled time the effect stays.
  float seconds = 3;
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
