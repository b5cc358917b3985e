#pragma once
// A game-over zone for a list of tags: when a collider enters its trigger volume, every entry of
// `tags` equal to the collider's tag ends the game through the scene's one `GameManager` (found
// by searching the scene). The loop does not stop at a match, so a tag listed twice ends the game
// twice. An empty list makes it inert. Content sets `tags`.

#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/physics/Collider.h"
#include "engine/reflect/TypeRegistry.h"

namespace game {

/// Ends the game once per matching entry of `tags` when a collider enters.
class GameOver : public engine::Behaviour {
 public:
  /// Registers `tags`.
  static void registerType(engine::TypeBuilder<GameOver>& t);

  /// A zone with no tags (inert until content sets them).
  GameOver() = default;
  /// Copies the tags.
  GameOver(const GameOver& other) = default;
  /// Tags that end the game on contact.
  std::vector<std::string> tags;

 protected:
  /// Game over once per entry of `tags` equal to the collider's tag.
  void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
