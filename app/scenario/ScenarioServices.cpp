/*
 * Fills and searches the table that leads from a command word to its handler;
 * registerScenarioServices loads it with the platform's commands and then with random-seed, whose
 * handler checks its own arguments.
 */
#include "app/scenario/ScenarioServices.h"

#include <cstdint>
#include <span>
#include <utility>

#include "engine/Random.h"
#include "platform/PlatformCommands.h"

namespace app {

void ScenarioServices::add(std::string command, Handler handler) {
  handlers_[std::move(command)] = std::move(handler);
}

void ScenarioServices::remove(std::string_view command) {
  if (auto it = handlers_.find(command); it != handlers_.end()) handlers_.erase(it);
}

const ScenarioServices::Handler* ScenarioServices::find(std::string_view command) const {
  auto it = handlers_.find(command);
  // Points into the map, so the pointer must not be kept past a remove of that command.
  return it == handlers_.end() ? nullptr : &it->second;
}

void registerScenarioServices(ScenarioServices& services) {
  for (const platform::PlatformCommand& command : platform::platformCommands())
    services.add(command.name, command.handler);
  services.add("random-seed",
               [](engine::Runtime&, std::span<const engine::Value> args) -> engine::Status {
                 if (args.size() != 1 || args[0].kind() != engine::Value::Kind::Int)
                   return engine::Status::fail("expected random-seed N");
                 // A negative N wraps: -1 seeds with 4294967295.
                 engine::Random::seed(static_cast<std::uint32_t>(args[0].asInt()));
                 return {};
               });
}

}  // namespace app
