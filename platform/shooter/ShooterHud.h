#pragma once
// Start of the third-person shooter module's on-screen display: for now only the death report.
// The shooter controller calls `reportDead` when its character dies; the game subscribes to
// `onDead` (in code with `addDeadListener`, in scripts and content through the registered event)
// to end the game.

#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/NotCopied.h"
#include "engine/reflect/TypeRegistry.h"

namespace platform {

/// The shooter's on-screen display (placeholder: death listeners).
class ShooterHud : public engine::Behaviour {
 public:
  /// Listeners that a copy does not take: it starts with none and subscribes its own.
  using Listeners = engine::FreshOnCopy<std::vector<engine::Action>>;
  /// Listeners run, in order, when the character dies.
  Listeners onDead;

  ShooterHud() = default;
  /// A copy starts with no listeners: they are subscribed at run time, not configured.
  ShooterHud(const ShooterHud& other) = default;

  /// Adds a death listener.
  void addDeadListener(engine::Action listener);
  /// Runs every death listener; a listener may add listeners, which run from the next report.
  void reportDead();

  /// Registers `ShooterHud` with its `onDead` event.
  static void registerType(engine::TypeBuilder<ShooterHud>& t);

 private:
  static void subscribeDead(ShooterHud& hud, engine::Action listener);
};

}  // namespace platform
