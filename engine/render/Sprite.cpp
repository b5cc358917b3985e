#include "engine/render/Sprite.h"

#include "engine/reflect/TypeRegistry.h"

namespace engine {

void Sprite::registerType(TypeBuilder<Sprite>& t) {
  t.property("texture", &Sprite::texture, &Sprite::setTexture);
}

}  // namespace engine
