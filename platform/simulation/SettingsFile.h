#pragma once
// Reading of the small JSON files that set up the simulated outside services
// (`content/platform/ads.json`, `content/platform/store.json`). Each service checks its own keys;
// this part opens the file and reports the outcome the same way for all of them: a missing file
// means the defaults, a malformed one is refused as a whole with one log line per problem.

#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentFile.h"

namespace platform {

/// Opens and parses a settings file. Empty (with a log line) when the file does not exist; a file
/// that cannot be read or parsed comes back with its errors recorded.
std::optional<engine::ContentFile> openSettingsFile(const std::filesystem::path& file,
                                                    std::string_view service);

/// Checks that the document is an object whose keys are all among `known`, recording problems.
void checkSettingsKeys(engine::ContentFile& file, std::initializer_list<std::string_view> known);

/// Logs the problems of a refused file and that `service` keeps its defaults; returns false.
/// The problems are also kept in `refusedSettingsProblems`.
bool refuseSettingsFile(const engine::ContentFile& file, std::string_view service);

/// The problems of every settings file refused since the last `clearRefusedSettingsProblems`,
/// each "<file>: <where>: <why>" (for the start-up line and the content check).
const std::vector<std::string>& refusedSettingsProblems();
/// Forgets the problems kept so far.
void clearRefusedSettingsProblems();

}  // namespace platform
