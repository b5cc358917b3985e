/*
 * Turns scenario-script words into calls on the process-wide advert, purchase, clock and
 * application objects. Each handler reads its words through one helper and matches the form before
 * acting; what matches no form falls through to a usage failure and changes nothing. The table at
 * the end pairs each command word with its handler.
 */
#include "platform/PlatformCommands.h"

#include <cstdint>
#include <optional>
#include <string>

#include "platform/ads/AdvertSdk.h"
#include "platform/application/Application.h"
#include "platform/calendar/WallClock.h"
#include "platform/purchasing/Purchasing.h"

namespace platform {

namespace {

using Args = std::span<const engine::Value>;

/// Argument `i` as a word ("" when missing).
std::string word(Args args, std::size_t i) {
  // Giving an empty word instead of failing lets handlers read their words first and check the
  // argument count afterwards.
  if (i >= args.size()) return {};
  const engine::Value& v = args[i];
  switch (v.kind()) {
    case engine::Value::Kind::String:
      return v.asString();
    case engine::Value::Kind::Bool:
      // A flag passed as a bool becomes the same word as a string would, so "development-build
      // true" matches either way.
      return v.asBool() ? "true" : "false";
    case engine::Value::Kind::Int:
      return std::to_string(v.asInt());
    default:
      return v.describe();
  }
}

engine::Status usage(const char* forms) {
  return engine::Status::fail(std::string("expected ") + forms);
}

}  // namespace

engine::Status adsCommand(engine::Runtime&, Args args) {
  AdvertSdk& ads = AdvertSdk::agent();
  const std::string what = word(args, 0), how = word(args, 1);
  // The count is part of the match: "interstitial ready now" has three arguments and ends in the
  // usage failure instead of being half obeyed.
  if (what == "interstitial" && args.size() == 2 && (how == "ready" || how == "not-ready")) {
    if (how == "ready")
      ads.setInterstitialReady();
    else
      ads.setInterstitialFill(false);
    return {};
  }
  if (what == "rewarded" && args.size() == 2 && (how == "available" || how == "unavailable")) {
    ads.setRewardedAvailable(how == "available");
    return {};
  }
  if (what == "reward" && args.size() == 1) {
    // completeRewarded returns false when no rewarded video is showing; the reward is then
    // reported on its own, without the ended and closed notifications.
    if (!ads.completeRewarded()) ads.grantReward();
    return {};
  }
  if (what == "close" && args.size() == 1) {
    // Only one full-screen advert shows at a time, so at most one of these calls closes anything.
    if (ads.closeRewarded() || ads.closeInterstitial()) return {};
    return engine::Status::fail("no advert is on screen to close");
  }
  return usage(
      "'interstitial ready|not-ready', 'rewarded available|unavailable', 'reward' or "
      "'close'");
}

engine::Status iapCommand(engine::Runtime&, Args args) {
  Purchasing& store = Purchasing::service();
  const std::string what = word(args, 0);
  if (what == "catalogue") {
    std::vector<std::string> products;
    // Starts at 1 to skip the word "catalogue" itself; with no SKU after it, an empty list is
    // passed on.
    for (std::size_t i = 1; i < args.size(); ++i) products.push_back(word(args, i));
    store.setCatalogue(std::move(products));
    return {};
  }
  const std::string sku = word(args, 1);
  // The count alone is not enough, since a script can pass an empty string as the SKU.
  if ((what == "complete" || what == "fail") && args.size() == 2 && !sku.empty()) {
    if (what == "complete") {
      store.completePurchase(sku);
      return {};
    }
    if (store.failPurchase(sku)) return {};
    return engine::Status::fail("no purchase of " + sku + " is pending");
  }
  return usage("'catalogue SKU...', 'complete SKU' or 'fail SKU'");
}

engine::Status clockCommand(engine::Runtime&, Args args) {
  WallClock& clock = WallClock::get();
  const std::string what = word(args, 0);
  if (what == "set" && args.size() == 2) {
    const std::optional<std::int64_t> time = WallClock::parse(word(args, 1));
    // Fails before the clock is touched, so a bad time leaves it as it was.
    if (!time) return engine::Status::fail("bad time \"" + word(args, 1) + "\"");
    clock.set(*time);
    return {};
  }
  if (what == "advance" && args.size() == 2) {
    // Read as a Value, not through word, to keep the number itself. A string such as "60" is
    // refused.
    const engine::Value& v = args[1];
    if (v.kind() != engine::Value::Kind::Int && v.kind() != engine::Value::Kind::Float)
      return usage("a number of seconds after 'advance'");
    clock.advance(v.kind() == engine::Value::Kind::Int ? static_cast<double>(v.asInt())
                                                       : static_cast<double>(v.asFloat()));
    return {};
  }
  return usage("'set \"YYYY-MM-DDTHH:MM:SS\"' or 'advance S'");
}

engine::Status platformCommand(engine::Runtime&, Args args) {
  const std::string name = word(args, 0);
  if (args.size() != 1 || (name != "android" && name != "desktop"))
    return usage("'android' or 'desktop'");
  Application::get().setPlatformName(name);
  return {};
}

engine::Status developmentBuildCommand(engine::Runtime&, Args args) {
  const std::string value = word(args, 0);
  if (args.size() != 1 || (value != "true" && value != "false")) return usage("'true' or 'false'");
  Application::get().setDevelopmentBuild(value == "true");
  return {};
}

const std::vector<PlatformCommand>& platformCommands() {
  // Built on the first call and kept for the life of the process, so the returned reference stays
  // valid.
  static const std::vector<PlatformCommand> all = {
      {"ads", &adsCommand},
      {"iap", &iapCommand},
      {"clock", &clockCommand},
      {"platform", &platformCommand},
      {"development-build", &developmentBuildCommand},
  };
  return all;
}

}  // namespace platform
