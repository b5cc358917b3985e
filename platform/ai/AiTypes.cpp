/*
 * Makes EnemyWalker known to the type registry, handing over its registerType to describe the
 * fields.
 */
#include "platform/ai/AiTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "platform/ai/EnemyWalker.h"

namespace platform {

void registerAiTypes() {
  engine::TypeRegistry::get().add<EnemyWalker>("EnemyWalker", &EnemyWalker::registerType);
}

}  // namespace platform
