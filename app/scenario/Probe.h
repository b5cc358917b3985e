#pragma once
// Counters that scenario scripts read as `Probe.NAME`: an `&probe.NAME` action adds one to the
// counter NAME each time it runs. The scenario driver declares the counters a script names before
// it runs (so a misspelt `Probe.NAME` is an unknown field) and resets them; `registerAllTypes`
// registers the class as the process-wide object `Probe`.

#include <map>
#include <string>
#include <string_view>

#include "engine/reflect/TypeRegistry.h"

namespace app {

/// The process-wide probe counters.
class Probe {
 public:
  /// The one probe of the process.
  static Probe& get();
  /// Registers the class `Probe` with its declared counters as fields.
  static void registerType(engine::TypeBuilder<Probe>& t);

  /// Makes counter `name` readable as the field `Probe.NAME` (at 0 until an action runs).
  void declare(const std::string& name);
  /// An action that adds one to counter `name` each time it runs.
  engine::Action action(const std::string& name);
  /// The runs counted under `name` (0 for a counter that never ran).
  int count(std::string_view name) const;
  /// Sets every counter back to 0.
  void reset();

 private:
  Probe() = default;
  /// Adds the field of one counter to the registered class.
  void addField(const std::string& name);

  std::map<std::string, int, std::less<>> counts_;
  engine::TypeInfo* info_ = nullptr;
};

}  // namespace app
