/*
 * Registers the layout's position and size as properties; size goes through the setter that zeroes
 * negative extents.
 */
#include "engine/ui/RectLayout.h"

#include "engine/reflect/TypeRegistry.h"

namespace engine {

void RectLayout::registerType(TypeBuilder<RectLayout>& t) {
  t.property("position", &RectLayout::position, &RectLayout::setPosition);
  t.property("size", &RectLayout::size, &RectLayout::setSize);
}

}  // namespace engine
