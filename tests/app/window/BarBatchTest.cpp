// The batched bars and the baked minimap dot, drawn for real in an offscreen window: a bar's
// fill reaches its share of the track, the rest of the track shows, the panel darkens what lies
// under it only around the track, and nothing outside the clip rectangle changes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "app/window/BarBatch.h"
#include "app/window/Gl.h"
#include "app/window/Screenshot.h"
#include "app/window/WindowApp.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "tests/app/window/WindowFixture.h"

namespace app {
namespace {

using namespace testing_window;

constexpr int kW = 320, kH = 180;
constexpr float kPanel[4] = {0, 0, 0, 0.5f};
constexpr float kTrack[4] = {0, 0, 1, 1};
constexpr float kFill[4] = {1, 0, 0, 1};

struct Rgb {
  int r, g, b;
};

TEST(BarBatch, BarsFillTheirShareOverThePanelAndStayInsideTheClip) {
  engine::Log::get().setQuiet(true);
  engine::Runtime rt;
  WindowApp window(rt, offscreenOptions(kW, kH));
  ASSERT_TRUE(window.open()) << "the offscreen window must open (SDL offscreen driver, Mesa)";
  BarBatch batch;
  ASSERT_TRUE(batch.init());

  struct Case {
    float fraction;
    int filledColumns;  // of the 40 track columns
  };
  const Case cases[] = {{0, 0}, {0.25f, 10}, {1, 40}, {0.5f, 20}};
  std::vector<BarQuad> bars;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const float y = 20 + 30 * static_cast<float>(i);
    bars.push_back({{40, y}, {80, y + 8}, cases[i].fraction, 3});
  }
  // A bar across the clip rectangle's right edge (x = 200) is cut there.
  bars.push_back({{180, 20}, {260, 28}, 1, 3});

  glViewport(0, 0, kW, kH);
  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  batch.draw(bars, kW, kH, kW, kH, {0, 0}, {200, static_cast<float>(kH)}, kPanel, kTrack, kFill);
  const std::vector<std::uint8_t> rgb = Screenshot::readBackBuffer(kW, kH);
  auto at = [&](int x, int y) {
    const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * kW + x) * 3];
    return Rgb{p[0], p[1], p[2]};
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].fraction);
    const int y = 24 + 30 * static_cast<int>(i);
    int filled = 0, track = 0;
    for (int x = 40; x < 80; ++x) {
      const Rgb c = at(x, y);
      filled += c.r == 255 && c.g == 0 && c.b == 0;
      track += c.r == 0 && c.g == 0 && c.b == 255;
    }
    EXPECT_EQ(filled, cases[i].filledColumns);
    EXPECT_EQ(track, 40 - cases[i].filledColumns);
    // The panel: half-dark white beside the track and above it, untouched white beyond it.
    for (const Rgb c : {at(38, y), at(60, y - 6)}) {
      EXPECT_NEAR(c.r, 128, 2);
      EXPECT_NEAR(c.b, 128, 2);
    }
    EXPECT_EQ(at(36, y).r, 255);
    EXPECT_EQ(at(60, y - 9).g, 255);
  }
  EXPECT_EQ(at(199, 24).r, 255);
  EXPECT_EQ(at(199, 24).g, 0) << "inside the clip the bar shows";
  EXPECT_EQ(at(201, 24).g, 255) << "beyond the clip nothing is drawn";
  batch.shutdown();
}

}  // namespace
}  // namespace app
