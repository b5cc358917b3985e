#pragma once
// A UI scroll bar: a value from 0 (start) to 1 (end) and the size of its handle as a fraction of
// the bar. Scrolling lists read and ease the value; the window front end draws and drags it.
// Value and size are clamped to 0..1. Listeners hear every change of the value, in the order they
// were added, with the new value; each change calls the listeners present when it started.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/NotCopied.h"

namespace engine {

template <class T>
class TypeBuilder;

/// A UI scroll bar with a 0..1 value and value-changed listeners.
class Scrollbar : public Behaviour {
 public:
  /// Registers this class's fields and operations with the type registry.
  static void registerType(TypeBuilder<Scrollbar>& t);
  /// Identifies a listener for removal.
  using ListenerId = std::uint64_t;

  /// A scroll bar at 0 with a handle of a fifth of the bar.
  Scrollbar() = default;
  /// Copies value and size; listeners are not copied.
  Scrollbar(const Scrollbar& other) = default;
  /// The value, 0..1.
  float value() const { return value_; }
  /// Sets the value (clamped to 0..1) and tells the listeners if it changed. Not a number is
  /// logged and ignored.
  void setValue(float value);
  /// Sets the value like `setValue` without telling the listeners.
  void setValueWithoutNotify(float value);
  /// Handle size as a fraction of the bar, 0..1.
  float size() const { return size_; }
  /// Sets the handle size, clamped to 0..1; not a number is logged and ignored.
  void setSize(float size);

  /// Adds a value-changed listener; an empty function is logged and gets id 0.
  ListenerId addListener(std::function<void(float)> fn);
  /// Removes a listener; false when no listener has that id.
  bool removeListener(ListenerId id);
  /// Removes every listener.
  void removeAllListeners() { listeners_->list.clear(); }

 private:
  struct Listener {
    ListenerId id;
    std::function<void(float)> fn;
  };
  void apply(float value, bool notify);

  float value_ = 0;
  float size_ = 0.2f;
  /// The listeners and the next id to give; a copy starts with none.
  struct Listeners {
    ListenerId nextId = 1;
    std::vector<Listener> list;
  };
  NotCopied<Listeners> listeners_;
};

}  // namespace engine
