#pragma once
// The in-play cash counter of the gameplay scene. It starts from the stored cash balance when the
// scene starts, shows itself on the text of its own object and writes itself back to the cash
// balance every frame, so while play runs the counter is the authority over the balance. Enemy
// deaths, cash pickups and the game manager's `AddingScore` add to `Score`.

#include <memory>

#include "engine/Behaviour.h"
#include "engine/NotCopied.h"
#include "engine/Object.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Text.h"

namespace game {

/// Mirrors the cash earned in play to the stored cash balance every frame.
class ScoreManager : public engine::Behaviour {
 public:
  /// Registers `Score` and `scoretext`.
  static void registerType(engine::TypeBuilder<ScoreManager>& t);

  /// A counter that finds its text when it starts.
  ScoreManager() = default;
  /// Copies the text reference, not the logging state.
  ScoreManager(const ScoreManager& other) = default;
  /// The in-play cash counter; keeps its value across scene loads until the next gameplay
  /// scene's counter reloads it from the cash balance.
  static inline int Score = 0;
  /// The read-out: the text on this counter's own object, found on its first frame.
  engine::Handle<engine::Text> scoretext;

 protected:
  /// Finds the read-out and loads `Score` from the cash balance.
  void onFirstFrame() override;
  /// Shows `Score`, then writes it to the cash balance.
  void onFrame() override;

 private:
  /// What has been logged once; a copy logs afresh.
  struct Running {
    bool textMissingLogged = false;
  };
  engine::NotCopied<Running> run_;
};

}  // namespace game
