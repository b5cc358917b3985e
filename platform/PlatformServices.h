#pragma once
// Start-up and tear-down of the simulated outside services as a group, for the executable and
// for tests: read their settings from the content folder, attach them to the runtime that runs
// the game (their notifications are delivered from its frames), and put them back to the state
// of a fresh process.

#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class Runtime;
}

namespace platform {

/// Reads `platform/ads.json` and `platform/store.json` under `contentRoot` (missing files give
/// the defaults, malformed ones are refused with a log line). Returns the refused files'
/// problems, each "<file>: <where>: <why>"; empty when both were usable or absent.
std::vector<std::string> loadPlatformContent(const std::filesystem::path& contentRoot);
/// Delivers the advert SDK's and the purchase service's notifications from `runtime`'s frames.
void attachPlatformServices(engine::Runtime& runtime);
/// Stops delivery; call before the attached runtime is destroyed.
void detachPlatformServices();
/// Resets the advert SDK, the purchase service, the application services (detaching them) and
/// the wall clock.
void resetPlatformServices();

}  // namespace platform
