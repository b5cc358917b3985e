/*
 * Loads a service's JSON settings in steps the service runs in order: open the file, check its
 * keys, refuse it if errors were recorded. Problems stay inside the `ContentFile` until refusal,
 * which logs them and adds them to one process-wide list. That list keeps growing across files and
 * services until it is cleared.
 */
#include "platform/simulation/SettingsFile.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "engine/Log.h"

namespace platform {

namespace {
std::vector<std::string>& refusedProblems() {
  static std::vector<std::string> problems;
  return problems;
}
}  // namespace

const std::vector<std::string>& refusedSettingsProblems() {
  return refusedProblems();
}

void clearRefusedSettingsProblems() {
  refusedProblems().clear();
}

std::optional<engine::ContentFile> openSettingsFile(const std::filesystem::path& file,
                                                    std::string_view service) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    engine::log(std::string(service) + ": no settings file " + file.string() + "; using defaults");
    return std::nullopt;
  }
  // A pipe or a device there would hang the read or never end it.
  if (!std::filesystem::is_regular_file(file, ec))
    return engine::ContentFile::unreadable(file.string(), "is not a regular file");
  std::ifstream in(file, std::ios::binary);
  if (!in) return engine::ContentFile::unreadable(file.string(), "cannot be read");
  std::ostringstream text;
  // An empty file inserts nothing and sets failbit on `text`, yet `str()` still yields an empty
  // string for `ContentFile` to judge.
  text << in.rdbuf();
  return engine::ContentFile(file.string(), text.str());
}

void checkSettingsKeys(engine::ContentFile& file, std::initializer_list<std::string_view> known) {
  if (!file.parsed()) return;
  if (!file.json().is_object()) {
    file.error("", "expected an object, got " + engine::describeJson(file.json()));
    return;
  }
  // Goes on past the first unknown key: with only "a" known, {"a":1,"b":2,"c":3} records two
  // errors, for b and c.
  for (const auto& [key, value] : file.json().items())
    if (std::find(known.begin(), known.end(), key) == known.end())
      file.error(key, "unknown setting");
}

bool refuseSettingsFile(const engine::ContentFile& file, std::string_view service) {
  for (const auto& line : file.errors()) {
    engine::log(std::string(service) + ": " + line);
    refusedProblems().push_back(line);
  }
  engine::log(std::string(service) + ": settings file " + file.label() +
              " refused; using defaults");
  // The constant false lets a loader end with `return refuseSettingsFile(...)`.
  return false;
}

}  // namespace platform
