#pragma once
// The root of a layer of UI: every UI element in the object's subtree draws and is hit-tested at
// the canvas's sorting order. Higher orders draw on top and take the pointer first; elements of
// equal order keep hierarchy order (parents before children, later siblings on top). An element
// with no canvas above it sorts as 0, and the nearest canvas wins where canvases nest. The
// window front end draws in this order, and the pointer and key hit tests use it.

#include <memory>

#include "engine/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

/// A UI layer's sorting order for its subtree.
class Canvas : public Component {
 public:
  /// Registers this class's fields with the type registry.
  static void registerType(TypeBuilder<Canvas>& t);

  /// A canvas at order 0, the order of UI under no canvas.
  Canvas() = default;
  /// A canvas at `sortingOrder`.
  explicit Canvas(int sortingOrder) : sortingOrder_(sortingOrder) {}
  /// Copies the order.
  Canvas(const Canvas& other) = default;
  /// Where the subtree sorts among the UI layers; higher is on top.
  int sortingOrder() const { return sortingOrder_; }
  /// Sets the order.
  void setSortingOrder(int order) { sortingOrder_ = order; }

 private:
  int sortingOrder_ = 0;
};

}  // namespace engine
