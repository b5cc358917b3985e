/*
 * Registers the canvas's sorting order as a property, through its getter and setter.
 */
#include "engine/ui/Canvas.h"

#include "engine/reflect/TypeRegistry.h"

namespace engine {

void Canvas::registerType(TypeBuilder<Canvas>& t) {
  t.property("sortingOrder", &Canvas::sortingOrder, &Canvas::setSortingOrder);
}

}  // namespace engine
