#pragma once
// The application services the game calls outside its scenes: open a link in the browser or the
// app store, quit, whether this is a development build, and which platform it runs on. Called by
// the main menu, the dialogs and the ads service; scenario scripts set the build flag and the
// platform (`platformCommand`, `developmentBuildCommand`) and read back what was asked.
//
// `openUrl` accepts only web links (http://, https://) and store links (market://, itms-apps://)
// with nothing a shell would interpret in a store link; every URL opened is recorded in
// `openedUrls` and logged as "open URL" without its query string, fragment or user part. A real
// opener (xdg-open, started with an argument vector and no shell) runs only when the environment
// variable ROBOTS_OPEN_URLS is "1" and a display exists; tests never set it.

#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/TypeRegistry.h"

namespace platform {

/// Application services (process-wide).
class Application {
 public:
  /// The one instance of the process.
  static Application& get();

  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  /// Opens a web or store link; returns false (and logs why) for anything else.
  bool openUrl(const std::string& url);
  /// Asks the current runtime to quit.
  void quit();

  /// True in a development build (default false).
  bool isDevelopmentBuild() const { return developmentBuild_; }
  /// Sets what the game is told about the build.
  void setDevelopmentBuild(bool development) { developmentBuild_ = development; }
  /// "android" or "desktop" (default "desktop").
  const std::string& platformName() const { return platform_; }
  /// Sets the platform; anything but "android" or "desktop" is logged and ignored.
  void setPlatformName(const std::string& name);
  /// True when the platform is "android".
  bool isAndroid() const { return platform_ == "android"; }

  /// Every URL accepted by `openUrl`, in order.
  const std::vector<std::string>& openedUrls() const { return openedUrls_; }
  /// True once `quit` has been called.
  bool quitRequested() const { return quitRequested_; }

  /// Why `url` would be refused, or "" when it would be opened.
  static std::string refusal(std::string_view url);
  /// `url` without its query string, fragment and user part, as the log shows it.
  static std::string forLog(std::string_view url);

  /// Back to the state of a fresh process.
  void reset();

  /// Registers the instance as the process-wide object `Application`.
  static void registerType(engine::TypeBuilder<Application>& t);

 private:
  Application() = default;
  /// Starts the desktop's opener for `url` when the environment allows it.
  static void launchOpener(const std::string& url);

  std::vector<std::string> openedUrls_;
  bool quitRequested_ = false;
  bool developmentBuild_ = false;
  std::string platform_ = "desktop";
};

}  // namespace platform
