/*
 * Locates the game content and boots a runtime on it. Types, settings, content and platform
 * services are put in place before a scenario script plays through the menu into the level. The
 * caller owns the result; a failed step destroys the partly built level, whose destructor also
 * resets the platform services.
 */
#include "bench/GameplayLevel.h"

#include <cstdlib>
#include <system_error>

#include "app/Registration.h"
#include "app/scenario/ScenarioDriver.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/settings/Settings.h"
#include "platform/PlatformServices.h"

namespace bench {

namespace {
constexpr const char* kToLevelOne =
    "start\n"
    "await scene MainMenu within 10\n"
    "call GunSelection.SelectMode(1)\n"
    "set Preferences.Level 1\n"
    "load GamePlayRobots\n"
    "seconds 1\n"
    "call GameManager.HideMsnBriefingNow()\n"
    "seconds 0.5\n";
}  // namespace

std::filesystem::path contentFolder() {
  // An empty variable counts as unset; any other value is returned without looking for
  // `scenes.json`.
  if (const char* env = std::getenv("ROBOTS_CONTENT"); env && *env) return env;
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // Dropping the program name, then its folder, turns `/repo/build/robots-bench` into
    // `/repo/content`.
    auto beside = exe.parent_path().parent_path() / "content";
    if (std::filesystem::exists(beside / "scenes.json")) return beside;
  }
  if (std::filesystem::path built = ROBOTS_CONTENT_DIR;
      std::filesystem::exists(built / "scenes.json"))
    return built;
  // Unchecked and relative to the working directory, so a wrong guess surfaces when
  // `reachLevelOne` opens it.
  return "content";
}

GameplayLevel::~GameplayLevel() {
  // Runs before the members are destroyed, so `rt` is still alive during the reset.
  platform::resetPlatformServices();
}

std::unique_ptr<GameplayLevel> reachLevelOne(std::string& error) {
  app::registerAllTypes();
  auto level = std::make_unique<GameplayLevel>();
  engine::Runtime& rt = level->rt;
  engine::TypeRegistry::get().install(rt);
  rt.setSettings(std::make_unique<engine::Settings>());
  level->content = std::make_unique<engine::ContentLibrary>(rt.assets());
  const std::filesystem::path folder = contentFolder();
  if (!level->content->open(folder)) {
    error = "the content in " + folder.string() + " does not open";
    return nullptr;
  }
  rt.catalogue() = level->content->catalogue();
  platform::loadPlatformContent(folder);
  platform::attachPlatformServices(rt);
  app::ScenarioDriver driver(rt);
  if (app::ScenarioOutcome reached = driver.run(kToLevelOne, "gameplay"); reached.exitCode != 0) {
    error = "the gameplay scene was not reached: " + reached.message;
    return nullptr;
  }
  return level;
}

const engine::GameObject* findEnemyTemplate(const engine::GameObject& object) {
  // An `EnemyRobot` under another parent doesn't match, but its children are still searched, depth
  // first.
  if (object.name() == "EnemyRobot" && object.parent() && object.parent()->name() == "Templates")
    return &object;
  for (const auto& child : object.children())
    if (const engine::GameObject* found = findEnemyTemplate(*child)) return found;
  return nullptr;
}

}  // namespace bench
