#pragma once
// The hook table for script commands that drive services other parts of the game bring: the
// simulated advert SDK (`ads`), the purchase service (`iap`), the wall clock (`clock`), the
// platform (`platform`), the build flags (`development-build`) and the game's random numbers
// (`random-seed`). Each service adds a handler under its command word
// (`driver.services().add("ads", handler)`, usually from `registerScenarioServices`); the driver
// hands it the parsed arguments. A command without a handler answers "not available in this
// build" and the script stops with exit code 2.

#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "engine/Runtime.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/reflect/Value.h"

namespace app {

/// Command word to handler.
class ScenarioServices {
 public:
  /// Runs one command. `args` are the words after the command word (as strings) and its numbers
  /// or flags (as ints, floats, bools), checked for form by the parser: for example
  /// `ads interstitial ready` gives ["interstitial", "ready"], `clock advance 5` gives
  /// ["advance", 5], `random-seed 7` gives [7]. A failed status stops the script (exit 2) with
  /// its reason.
  using Handler =
      std::function<engine::Status(engine::Runtime& runtime, std::span<const engine::Value> args)>;

  /// Adds or replaces the handler of `command`.
  void add(std::string command, Handler handler);
  /// Removes the handler of `command`, if any.
  void remove(std::string_view command);
  /// The handler of `command`, or null.
  const Handler* find(std::string_view command) const;

 private:
  std::map<std::string, Handler, std::less<>> handlers_;
};

/// Adds the handlers of the simulated services (adverts, purchases, clock, platform, build flags,
/// random numbers) that scripts drive; commands without a handler answer "not available in this
/// build".
void registerScenarioServices(ScenarioServices& services);

}  // namespace app
