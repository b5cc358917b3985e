/*
 * Passes each start-up or tear-down step on to the process-wide services. Loading, attaching and
 * detaching concern adverts and purchases only; the application services and the wall clock join
 * in at the reset.
 */
#include "platform/PlatformServices.h"

#include "platform/ads/AdvertSdk.h"
#include "platform/application/Application.h"
#include "platform/calendar/WallClock.h"
#include "platform/purchasing/Purchasing.h"
#include "platform/simulation/SettingsFile.h"

namespace platform {

std::vector<std::string> loadPlatformContent(const std::filesystem::path& contentRoot) {
  // The problem list is shared, so leftovers of an earlier load must go before these two files are
  // read.
  clearRefusedSettingsProblems();
  AdvertSdk::agent().loadConfiguration(contentRoot / "platform" / "ads.json");
  Purchasing::service().loadSettings(contentRoot / "platform" / "store.json");
  // Copied before the clear below empties the shared list.
  std::vector<std::string> problems = refusedSettingsProblems();
  clearRefusedSettingsProblems();
  return problems;
}

void attachPlatformServices(engine::Runtime& runtime) {
  AdvertSdk::agent().attach(runtime);
  Purchasing::service().attach(runtime);
}

void detachPlatformServices() {
  AdvertSdk::agent().detach();
  Purchasing::service().detach();
}

void resetPlatformServices() {
  AdvertSdk::agent().reset();
  Purchasing::service().reset();
  Application::get().reset();
  WallClock::get().reset();
}

}  // namespace platform
