/*
 * Registers the sprite's texture as a typed property and its name as a scripted getter.
 */
#include "engine/render/Sprite.h"

#include "engine/reflect/ScriptArgs.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void Sprite::registerType(TypeBuilder<Sprite>& t) {
  t.property("texture", &Sprite::texture, &Sprite::setTexture);
  t.scripted("name", [](Sprite& x) { return Value(x.name()); });
}

}  // namespace engine
