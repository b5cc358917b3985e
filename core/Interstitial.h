#pragma once
// The one way the game asks the ads service for an interstitial advert. The ads service
// (`AdsManager`) installs a process-wide hook when it starts; until then (and in scenes without
// the service) a request does nothing. The game manager calls `requestInterstitial` at pause,
// replay, main menu, game over and after a level is complete; tests install a hook to count the
// requests.

#include <functional>

namespace game {

/// Shows an interstitial advert through the installed hook; does nothing while none is installed.
void requestInterstitial();

/// Installs the process-wide hook that shows an interstitial (an empty function removes it).
void setInterstitialHook(std::function<void()> hook);

}  // namespace game
