#pragma once
// The choice every follower camera makes of what to follow: its own target while that is shown,
// else the first shown stand-in (a vehicle form that takes the hidden target's place).

#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"

namespace platform {

/// `target` while it is active in the hierarchy, else the first active `fallbacks` entry, else
/// `target` (null when unset).
inline engine::GameObject* followedTarget(
    const engine::Handle<engine::GameObject>& target,
    const std::vector<engine::Handle<engine::GameObject>>& fallbacks) {
  engine::GameObject* own = target.get();
  if (own && own->activeInHierarchy()) return own;
  for (const engine::Handle<engine::GameObject>& fallback : fallbacks)
    if (fallback && fallback->activeInHierarchy()) return fallback.get();
  return own;
}

}  // namespace platform
