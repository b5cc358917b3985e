#include "app/scenario/ScenarioServices.h"

#include <utility>

namespace app {

void ScenarioServices::add(std::string command, Handler handler) {
  handlers_[std::move(command)] = std::move(handler);
}

void ScenarioServices::remove(std::string_view command) {
  if (auto it = handlers_.find(command); it != handlers_.end()) handlers_.erase(it);
}

const ScenarioServices::Handler* ScenarioServices::find(std::string_view command) const {
  auto it = handlers_.find(command);
  return it == handlers_.end() ? nullptr : &it->second;
}

}  // namespace app
