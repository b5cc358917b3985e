// Application services: which links open (and how they are logged), quitting through the
// runtime, the build flag and platform with their scenario commands and registered fields.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/reflect/TypeRegistry.h"
#include "platform/PlatformCommands.h"
#include "platform/PlatformTypes.h"
#include "platform/application/Application.h"

namespace platform {
namespace {

using engine::Log;

/// Runs a scenario command handler as the driver does: "" when it ran, else its reason.
std::string run(decltype(PlatformCommand::handler) handler, engine::Runtime& rt,
                std::vector<engine::Value> args) {
  return handler(rt, args).error;
}

class ApplicationTest : public testing::Test {
 protected:
  ApplicationTest() {
    app.reset();
    Log::get().startCapture();
    Log::get().setQuiet(true);
  }
  ~ApplicationTest() override {
    app.reset();
    Log::get().setQuiet(false);
    Log::get().stopCapture();
  }
  Application& app = Application::get();
};

struct UrlCase {
  const char* url;
  bool opens;
};

class OpenUrl : public ApplicationTest, public testing::WithParamInterface<UrlCase> {};

TEST_P(OpenUrl, OpensOnlyWebAndStoreLinks) {
  EXPECT_EQ(app.openUrl(GetParam().url), GetParam().opens);
  EXPECT_EQ(app.openedUrls().size(), GetParam().opens ? 1u : 0u);
  EXPECT_EQ(Log::get().contains("open URL"), GetParam().opens);
  EXPECT_EQ(Log::get().contains("URL refused"), !GetParam().opens);
}

INSTANTIATE_TEST_SUITE_P(
    Links, OpenUrl,
    testing::Values(
        UrlCase{"https://example.com/privacy", true}, UrlCase{"http://example.com", true},
        UrlCase{"HTTPS://example.com/a?b=c&d=(e)", true},
        UrlCase{"market://details?id=com.example.robots", true},
        UrlCase{"itms-apps://itunes.apple.com/app/id123456", true},
        UrlCase{"javascript:alert(1)", false}, UrlCase{"file:///etc/passwd", false},
        UrlCase{"ftp://example.com", false}, UrlCase{"example.com", false}, UrlCase{"", false},
        UrlCase{"https://", false}, UrlCase{"https:///path", false},
        UrlCase{"https:example.com", false}, UrlCase{"https://example.com/a b", false},
        UrlCase{"https://example.com/\nx", false}, UrlCase{"market://details?id=x;rm -rf ~", false},
        UrlCase{"market://details?id=x$(reboot)", false},
        UrlCase{"market://details?id=x`id`", false}, UrlCase{"market://details?id=x&y=1", false},
        UrlCase{"market://details?id=x|sh", false}));

TEST_F(ApplicationTest, LogShowsTheLinkWithoutQueryFragmentOrUserPart) {
  ASSERT_TRUE(app.openUrl("https://user:secret@example.com/page?token=abc123#frag"));
  EXPECT_TRUE(Log::get().contains("open URL https://example.com/page"));
  for (const char* hidden : {"token", "abc123", "frag", "secret", "user"})
    EXPECT_FALSE(Log::get().contains(hidden)) << hidden;
  EXPECT_EQ(app.openedUrls().front(), "https://user:secret@example.com/page?token=abc123#frag");
}

TEST_F(ApplicationTest, RefusalDoesNotLogTheLink) {
  EXPECT_FALSE(app.openUrl("file:///home/player/secret.txt?k=v"));
  EXPECT_FALSE(Log::get().contains("secret"));
  EXPECT_TRUE(Log::get().contains("scheme file is not allowed"));
}

TEST_F(ApplicationTest, QuitAsksTheCurrentRuntimeToQuit) {
  engine::Runtime rt;
  app.quit();
  EXPECT_TRUE(app.quitRequested());
  EXPECT_TRUE(rt.quitRequested());
}

TEST_F(ApplicationTest, BuildFlagAndPlatformThroughCommandsAndRegistry) {
  EXPECT_FALSE(app.isDevelopmentBuild());
  EXPECT_EQ(app.platformName(), "desktop");

  engine::Runtime rt;
  EXPECT_EQ(run(&platformCommand, rt, {"android"}), "");
  EXPECT_TRUE(app.isAndroid());
  EXPECT_EQ(run(&developmentBuildCommand, rt, {true}), "");
  EXPECT_TRUE(app.isDevelopmentBuild());
  using Args = std::vector<engine::Value>;
  for (const Args& bad : {Args{}, Args{"ios"}, Args{"android", "desktop"}})
    EXPECT_NE(run(&platformCommand, rt, bad), "");
  for (const Args& bad : {Args{}, Args{"yes"}, Args{1}, Args{true, false}})
    EXPECT_NE(run(&developmentBuildCommand, rt, bad), "");

  registerPlatformTypes();
  const engine::TypeInfo* info = engine::TypeRegistry::get().find("Application");
  ASSERT_NE(info, nullptr);
  void* self = info->instance();
  EXPECT_EQ(info->field("platform")->get(self).asString(), "android");
  EXPECT_TRUE(info->field("platform")->set(self, engine::Value("desktop")).ok());
  EXPECT_FALSE(app.isAndroid());
  info->field("platform")->set(self, engine::Value("ios"));
  EXPECT_EQ(app.platformName(), "desktop") << "an unknown platform is ignored";
  EXPECT_TRUE(info->field("isDevelopmentBuild")->get(self).asBool());
  app.openUrl("https://example.com");
  EXPECT_EQ(info->field("openedUrls")->get(self).asArray().size(), 1u);
  EXPECT_FALSE(info->field("quitRequested")->get(self).asBool());
  EXPECT_FALSE(info->field("quitRequested")->set(self, engine::Value(true)).ok());
}

}  // namespace
}  // namespace platform
