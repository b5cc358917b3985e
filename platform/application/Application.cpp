/*
 * Keeps the process-wide record of what the game asked of its platform: links opened, a quit
 * request, the build flag and the platform name. openUrl puts a link through refusal, records and
 * logs an accepted one, then hands it to launchOpener, which starts a desktop program only if the
 * environment opts in. A true result therefore means the link was accepted, not that a browser
 * appeared.
 */
#include "platform/application/Application.h"

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "engine/Log.h"
#include "engine/Runtime.h"

namespace platform {

namespace {

bool isAlnum(char c) {
  // The cast matters: a negative char passed to std::isalnum is undefined behaviour.
  return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

std::string lowered(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

/// Characters a web link may hold (RFC 3986: unreserved, reserved and percent).
bool webCharacter(char c) {
  // strchr also matches the terminating zero, so control characters must be rejected before this
  // is called, as refusal does.
  return isAlnum(c) || std::strchr("-._~:/?#[]@!$&'()*+,;=%", c) != nullptr;
}

/// Characters a store link may hold: none that a shell would interpret.
bool storeCharacter(char c) {
  // Narrower than the web set: "&" and "#" are missing, so a store link can carry one query
  // parameter but not a second one joined by "&".
  return isAlnum(c) || std::strchr("-._~:/?=%+,@", c) != nullptr;
}

}  // namespace

Application& Application::get() {
  static Application theApplication;
  return theApplication;
}

std::string Application::refusal(std::string_view url) {
  if (url.empty()) return "empty URL";
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7f)
      return "spaces, control or non-ASCII characters";
  const auto colon = url.find(':');
  // Without a colon the scheme is empty, which ends below as "not a web or store link".
  const std::string scheme = lowered(url.substr(0, colon == std::string_view::npos ? 0 : colon));
  const bool web = scheme == "http" || scheme == "https";
  const bool store = scheme == "market" || scheme == "itms-apps";
  if (!web && !store) {
    // The allowed schemes have passed already, so this only decides whether a rejected one is
    // short and plain enough to quote: "mailto:x" gives "scheme mailto is not allowed".
    if (scheme.empty() || scheme.size() > 16 || !std::all_of(scheme.begin(), scheme.end(), isAlnum))
      return "not a web or store link";
    return "scheme " + scheme + " is not allowed";
  }
  const std::string_view rest = url.substr(colon + 1);
  if (rest.substr(0, 2) != "//" || rest.size() == 2) return "a " + scheme + " link needs //target";
  if (web && std::strchr("/?#", rest[2])) return "a " + scheme + " link needs a host";
  for (char c : url) {
    if (web && !webCharacter(c)) return "character '" + std::string(1, c) + "' in a web link";
    if (store && !storeCharacter(c)) return "character '" + std::string(1, c) + "' in a store link";
  }
  return {};
}

std::string Application::forLog(std::string_view url) {
  // Cutting the query and fragment first keeps a "/" or "@" inside them out of the search for the
  // user part.
  std::string shown(url.substr(0, url.find_first_of("?#")));
  const auto authority = shown.find("://");
  if (authority != std::string::npos) {
    const auto start = authority + 3;
    const auto end = shown.find('/', start);
    // Searches backwards from the first slash after the host, so the last "@" before the path
    // counts: a user part that itself holds an "@" goes entirely, while an "@" in the path stays.
    const auto at = shown.rfind('@', end == std::string::npos ? shown.size() : end);
    if (at != std::string::npos && at >= start) shown.erase(start, at + 1 - start);
  }
  return shown;
}

bool Application::openUrl(const std::string& url) {
  const std::string why = refusal(url);
  if (!why.empty()) {
    engine::log("Application: URL refused: " + why);
    return false;
  }
  // The list keeps the whole URL, query included; only the log line is shortened.
  openedUrls_.push_back(url);
  engine::log("Application: open URL " + forLog(url));
  launchOpener(url);
  return true;
}

void Application::launchOpener(const std::string& url) {
  const char* allowed = std::getenv("ROBOTS_OPEN_URLS");
  if (!allowed || std::strcmp(allowed, "1") != 0) return;
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    engine::log("Application: no display to open the URL on");
    return;
  }
  // Everything the children need is prepared here: after fork only exec and _exit run.
  std::string opener;
  const char* path = std::getenv("PATH");
  // Tries the PATH directories in order and stops at the first executable match; with "/a:/b" that
  // is /a/xdg-open, then /b/xdg-open.
  for (std::string_view dirs = path ? path : ""; !dirs.empty() && opener.empty();) {
    const auto sep = dirs.find(':');
    std::string candidate = std::string(dirs.substr(0, sep)) + "/xdg-open";
    if (::access(candidate.c_str(), X_OK) == 0) opener = std::move(candidate);
    dirs = sep == std::string_view::npos ? std::string_view() : dirs.substr(sep + 1);
  }
  if (opener.empty()) {
    engine::log("Application: xdg-open not found; URL not opened");
    return;
  }
  std::string name = "xdg-open", target = url;
  char* argv[] = {name.data(), target.data(), nullptr};
  // Two forks, so the opener is adopted by init and never left as a zombie of the game.
  const pid_t child = ::fork();
  if (child == 0) {
    // The middle process exits at once, leaving the opener without a parent in the game. _exit
    // skips the exit handlers and stream buffers inherited from the game, which would otherwise
    // run or be written twice.
    if (::fork() == 0) {
      ::execv(opener.c_str(), argv);
      ::_exit(127);
    }
    ::_exit(0);
  }
  if (child < 0) {
    engine::log("Application: could not start xdg-open");
    return;
  }
  // Reaps the middle process only, so the game does not wait for the opener itself.
  int status = 0;
  ::waitpid(child, &status, 0);
}

void Application::quit() {
  quitRequested_ = true;
  engine::log("Application: quit requested");
  if (engine::Runtime* runtime = engine::Runtime::current()) runtime->requestQuit();
}

void Application::setPlatformName(const std::string& name) {
  if (name != "android" && name != "desktop") {
    engine::log("Application: unknown platform '" + name + "'; keeping " + platform_);
    return;
  }
  platform_ = name;
}

// Repeats the members' initial values from the class; a new member needs its line here as well.
void Application::reset() {
  openedUrls_.clear();
  quitRequested_ = false;
  developmentBuild_ = false;
  platform_ = "desktop";
}

void Application::registerType(engine::TypeBuilder<Application>& t) {
  t.processWide(&Application::get);
  t.readOnly("quitRequested", &Application::quitRequested);
  t.readOnly("openedUrls", &Application::openedUrls);
  t.property("isDevelopmentBuild", &Application::isDevelopmentBuild,
             &Application::setDevelopmentBuild);
  t.property("platform", &Application::platformName, &Application::setPlatformName);
}

}  // namespace platform
