#include "core/Interstitial.h"

#include <utility>

namespace game {

namespace {

std::function<void()>& installedHook() {
  static std::function<void()> installed;
  return installed;
}

}  // namespace

void requestInterstitial() {
  // A copy, so a hook that replaces itself while showing the advert stays alive for the call.
  if (std::function<void()> show = installedHook()) show();
}

void setInterstitialHook(std::function<void()> hook) {
  installedHook() = std::move(hook);
}

}  // namespace game
