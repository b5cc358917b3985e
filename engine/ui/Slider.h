#pragma once
// A UI bar with a value between a minimum and a maximum (health and speed bars, settings). Game
// behaviours set the range and the value; the window front end draws and drags it.
//
// The value is always inside [minValue, maxValue] (and whole when `wholeNumbers` is set):
// setting it, or changing the range, clamps it, so set the range before the value. Moving one end
// past the other moves the other end along, so the two ends can be set in either order. Listeners
// hear every change of the value, in the order they were added, with the new value; each change
// calls the listeners present when it started.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/NotCopied.h"

namespace engine {

template <class T>
class TypeBuilder;

/// A UI slider with a clamped value and value-changed listeners.
class Slider : public Behaviour {
 public:
  /// Registers this class's fields and operations with the type registry.
  static void registerType(TypeBuilder<Slider>& t);
  /// Identifies a listener for removal.
  using ListenerId = std::uint64_t;

  /// A slider over [0, 1] at 0.
  Slider() = default;
  /// Copies range, whole-number flag and value; listeners are not copied.
  Slider(const Slider& other) = default;
  /// The value, inside the range.
  float value() const { return value_; }
  /// Sets the value (clamped; rounded when whole numbers are on) and tells the listeners if it
  /// changed. Not a number is logged and ignored.
  void setValue(float value);
  /// Sets the value like `setValue` without telling the listeners.
  void setValueWithoutNotify(float value);
  /// Lower end of the range (default 0).
  float minValue() const { return min_; }
  /// Sets the lower end; above the maximum, the maximum moves up to it.
  void setMinValue(float min);
  /// Upper end of the range (default 1).
  float maxValue() const { return max_; }
  /// Sets the upper end; below the minimum, the minimum moves down to it.
  void setMaxValue(float max);
  /// Whether the value is rounded to whole numbers.
  bool wholeNumbers() const { return wholeNumbers_; }
  /// Sets whether the value is rounded to whole numbers.
  void setWholeNumbers(bool whole);
  /// Position of the value in the range, 0..1 (0 for an empty range).
  float normalizedValue() const;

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
  float fit(float value) const;
  void apply(float value, bool notify);

  float value_ = 0;
  float min_ = 0;
  float max_ = 1;
  bool wholeNumbers_ = false;
  /// The listeners and the next id to give; a copy starts with none.
  struct Listeners {
    ListenerId nextId = 1;
    std::vector<Listener> list;
  };
  NotCopied<Listeners> listeners_;
};

}  // namespace engine
