/*
 * Registers a sprite's texture as a property through its getter and setter.
 */
#include "engine/Sprite.h"

#include "engine/TypeRegistry.h"

namespace engine {

void Sprite::registerType(TypeBuilder<Sprite>& t) {
  t.property("texture", &Sprite::texture, &Sprite::setTexture);
}

}  // namespace engine
