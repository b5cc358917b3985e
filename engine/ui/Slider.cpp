/*
 * Keeps a slider's number inside its range and reports changes. The value, range and whole-number
 * setters all end in `apply`, which drops NaN, passes the value through `fit`, stores it and then
 * calls the listeners. The registered setters are these same methods, so a value set by a script
 * is fitted and announced too.
 */
#include "engine/ui/Slider.h"

#include "engine/reflect/TypeRegistry.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Log.h"
#include "engine/reflect/ScriptArgs.h"

namespace engine {

// Halves round away from zero. Over 0..10 with whole numbers on, 2.5 gives 3 and 12 gives 10.
float Slider::fit(float value) const {
  if (wholeNumbers_) value = std::round(value);
  return std::clamp(value, min_, max_);
}

void Slider::apply(float value, bool notify) {
  if (std::isnan(value)) {
    log("Slider '" + name() + "': value that is not a number ignored");
    return;
  }
  value = fit(value);
  // Compares after fitting: at 10 in 0..10, setting 12 changes nothing and calls nobody.
  if (value == value_) return;
  // Stored before the calls, so a listener that reads `value()` sees the new value.
  value_ = value;
  if (!notify) return;
  // A copy: listeners may change the list while they run.
  auto listeners = listeners_->list;
  for (auto& l : listeners) l.fn(value);
}

void Slider::setValue(float value) {
  apply(value, true);
}

void Slider::setValueWithoutNotify(float value) {
  apply(value, false);
}

void Slider::setMinValue(float min) {
  if (std::isnan(min)) {
    log("Slider '" + name() + "': minimum that is not a number ignored");
    return;
  }
  min_ = min;
  // Must precede `apply`: std::clamp is undefined when the lower bound exceeds the upper. From
  // 0..1, a minimum of 5 gives 5..5.
  max_ = std::max(max_, min);
  apply(value_, true);
}

void Slider::setMaxValue(float max) {
  if (std::isnan(max)) {
    log("Slider '" + name() + "': maximum that is not a number ignored");
    return;
  }
  max_ = max;
  min_ = std::min(min_, max);
  apply(value_, true);
}

void Slider::setWholeNumbers(bool whole) {
  wholeNumbers_ = whole;
  apply(value_, true);
}

float Slider::normalizedValue() const {
  // The test avoids 0/0 when both ends meet; 3 in 2..6 gives 0.25.
  return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f;
}

Slider::ListenerId Slider::addListener(std::function<void(float)> fn) {
  if (!fn) {
    log("Slider '" + name() + "': empty listener ignored");
    return 0;
  }
  // Ids start at 1 and are not reused after a removal, which leaves 0 free to mean "not added".
  ListenerId id = listeners_->nextId++;
  listeners_->list.push_back({id, std::move(fn)});
  return id;
}

bool Slider::removeListener(ListenerId id) {
  auto it = std::find_if(listeners_->list.begin(), listeners_->list.end(),
                         [id](const Listener& l) { return l.id == id; });
  if (it == listeners_->list.end()) return false;
  listeners_->list.erase(it);
  return true;
}

void Slider::registerType(TypeBuilder<Slider>& t) {
  t.base<Behaviour>();
  t.property("minValue", &Slider::minValue, &Slider::setMinValue);
  t.property("maxValue", &Slider::maxValue, &Slider::setMaxValue);
  t.property("wholeNumbers", &Slider::wholeNumbers, &Slider::setWholeNumbers);
  t.property("value", &Slider::value, &Slider::setValue);
  // What scenario scripts see.
  t.searchedFromObject(3);
  t.scripted(
      "value", [](Slider& x) { return Value(x.value()); },
      [](Slider& x, const Value& v) {
        float f = 0;
        Status s = ScriptArgs::toFloat(v, f);
        // A failed conversion leaves the slider untouched and hands its status back.
        if (s.ok()) x.setValue(f);
        return s;
      });
  t.scripted(
      "maxValue", [](Slider& x) { return Value(x.maxValue()); },
      [](Slider& x, const Value& v) {
        float f = 0;
        Status s = ScriptArgs::toFloat(v, f);
        if (s.ok()) x.setMaxValue(f);
        return s;
      });
  t.scriptedEnabled();
}

}  // namespace engine
