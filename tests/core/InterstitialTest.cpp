#include "core/Interstitial.h"

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace game {
namespace {

class InterstitialTest : public ::testing::Test {
 protected:
  void TearDown() override { setInterstitialHook({}); }
};

TEST_F(InterstitialTest, ARequestReachesOnlyTheHookInstalledAtThatTime) {
  requestInterstitial();  // no hook yet: nothing happens

  int first = 0, second = 0;
  setInterstitialHook([&] { ++first; });
  requestInterstitial();
  setInterstitialHook([&] { ++second; });
  requestInterstitial();
  requestInterstitial();
  setInterstitialHook({});
  requestInterstitial();

  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
}

TEST_F(InterstitialTest, AHookThatReplacesItselfWhileShowingFinishesItsCall) {
  // The hook owns state that its own replacement would destroy mid-call.
  auto shown = std::make_shared<int>(0);
  setInterstitialHook([shown] {
    setInterstitialHook({});
    ++*shown;  // still alive: the request called a copy of the hook
  });
  requestInterstitial();
  requestInterstitial();
  EXPECT_EQ(*shown, 1);
}

}  // namespace
}  // namespace game
