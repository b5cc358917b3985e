/*
 * Clamps and stores a scroll bar's value and handle size, and tells listeners when the value
 * changes. Both value setters go through `apply` and differ only in whether listeners hear of it;
 * the property and script setters use the notifying one. Listener ids count up from 1, which
 * leaves 0 for a refused empty function.
 */
#include "engine/ui/Scrollbar.h"

#include "engine/reflect/TypeRegistry.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/reflect/ScriptArgs.h"

namespace engine {

void Scrollbar::apply(float value, bool notify) {
  if (std::isnan(value)) {
    log("Scrollbar '" + name() + "': value that is not a number ignored");
    return;
  }
  value = clamp01(value);
  // Compared after clamping, so setting 1.5 on a bar already at 1 calls nobody.
  if (value == value_) return;
  // Stored before the listeners run, so one that reads `value()` sees the new value, and one that
  // sets the same value again stops at the equality test.
  value_ = value;
  if (!notify) return;
  // A copy: listeners may change the list while they run.
  auto listeners = listeners_->list;
  for (auto& l : listeners) l.fn(value);
}

void Scrollbar::setValue(float value) {
  apply(value, true);
}

void Scrollbar::setValueWithoutNotify(float value) {
  apply(value, false);
}

void Scrollbar::setSize(float size) {
  if (std::isnan(size)) {
    log("Scrollbar '" + name() + "': size that is not a number ignored");
    return;
  }
  size_ = clamp01(size);
}

Scrollbar::ListenerId Scrollbar::addListener(std::function<void(float)> fn) {
  if (!fn) {
    log("Scrollbar '" + name() + "': empty listener ignored");
    return 0;
  }
  // Ids are not reused after a removal, so an old id cannot remove a later listener.
  ListenerId id = listeners_->nextId++;
  listeners_->list.push_back({id, std::move(fn)});
  return id;
}

bool Scrollbar::removeListener(ListenerId id) {
  auto it = std::find_if(listeners_->list.begin(), listeners_->list.end(),
                         [id](const Listener& l) { return l.id == id; });
  if (it == listeners_->list.end()) return false;
  listeners_->list.erase(it);
  return true;
}

void Scrollbar::registerType(TypeBuilder<Scrollbar>& t) {
  t.base<Behaviour>();
  t.property("size", &Scrollbar::size, &Scrollbar::setSize);
  t.property("value", &Scrollbar::value, &Scrollbar::setValue);
  // What scenario scripts see.
  t.searchedFromObject(4);
  t.scripted(
      "value", [](Scrollbar& x) { return Value(x.value()); },
      [](Scrollbar& x, const Value& v) {
        float f = 0;
        Status s = ScriptArgs::toFloat(v, f);
        if (s.ok()) x.setValue(f);
        return s;
      });
  t.scriptedEnabled();
}

}  // namespace engine
