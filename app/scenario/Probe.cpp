/*
 * Keeps named run counters in one process-wide map and mirrors each as a read-only int field of
 * the registered class. Counters may be declared before or after registration, because whichever
 * step comes second adds the field.
 */
#include "app/scenario/Probe.h"

namespace app {

Probe& Probe::get() {
  static Probe probe;
  return probe;
}

void Probe::registerType(engine::TypeBuilder<Probe>& t) {
  t.processWide(&Probe::get);
  Probe& probe = get();
  probe.info_ = &t.info();
  // Registering again starts from an empty class description: restore the declared counters.
  for (const auto& [name, count] : probe.counts_) probe.addField(name);
}

void Probe::declare(const std::string& name) {
  if (counts_.emplace(name, 0).second || (info_ && !info_->field(name))) addField(name);
}

engine::Action Probe::action(const std::string& name) {
  declare(name);
  // Each run looks the counter up by name, so the action holds no reference into the map.
  return [this, name] { ++counts_[name]; };
}

int Probe::count(std::string_view name) const {
  auto it = counts_.find(name);
  return it == counts_.end() ? 0 : it->second;
}

void Probe::reset() {
  for (auto& [name, count] : counts_) count = 0;
}

void Probe::addField(const std::string& name) {
  // Without a class description nothing is added; `registerType` later adds the fields from
  // `counts_`.
  if (!info_ || info_->field(name)) return;
  engine::FieldInfo f;
  f.name = name;
  f.type.kind = engine::Value::Kind::Int;
  f.readOnly = true;
  f.get = [name](void*) { return engine::Value(get().count(name)); };
  f.set = [name](void*, const engine::Value&) {
    return engine::Status::fail("'Probe." + name + "' is counted by &probe." + name +
                                " and cannot be set");
  };
  info_->fields.push_back(std::move(f));
}

}  // namespace app
