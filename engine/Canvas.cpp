/*
 * Exposes a canvas's sorting order to the type registry as a read-write property.
 */
#include "engine/Canvas.h"

#include "engine/TypeRegistry.h"

namespace engine {

void Canvas::registerType(TypeBuilder<Canvas>& t) {
  t.property("sortingOrder", &Canvas::sortingOrder, &Canvas::setSortingOrder);
}

}  // namespace engine
