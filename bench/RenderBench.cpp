// Render benchmark of the window front end: one frame of a gameplay-sized scene (about 1,000
// shaded shapes: a city of blocks, roads, lamps and robots, plus a HUD panel with texts, buttons
// and bars) at 1280x720 with SDL's offscreen driver and Mesa, waiting for the GPU each frame.
// Run with `build/robots-bench --benchmark_filter=Render`; it also prints one summary line.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/window/WindowApp.h"
#include "bench/BenchWindow.h"
#include "engine/Assets.h"
#include "engine/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kFrames = 300;

// The index names the shape and also picks its paint, wrapping round the list: with 24 paints,
// index 50 gets paint 2. The list must not be empty.
void addShape(engine::Runtime& rt, const std::vector<engine::Material*>& paints, int index,
              const char* shape, engine::Vec3 at, engine::Vec3 size) {
  auto& o = rt.createObject("Shape" + std::to_string(index));
  o.transform().setPosition(at);
  o.transform().setLocalScale(size);
  auto& r = o.addComponent<engine::MeshRenderer>();
  r.setShape(shape);
  r.setSharedMaterial(paints[static_cast<std::size_t>(index) % paints.size()]);
}

/// About 1,000 shapes: 24 x 24 city blocks with roof boxes, street lamps, and robots.
int buildCity(engine::Runtime& rt) {
  std::vector<engine::Material*> paints;
  for (int i = 0; i < 24; ++i) {
    auto& m = rt.assets().add(std::make_unique<engine::Material>("Paint" + std::to_string(i)));
    // The factors keep each channel between 0 and 1 for 24 paints; the last one has red 0.99 and
    // blue 0.225. More paints would need smaller steps.
    m.setColour({0.3f + 0.03f * static_cast<float>(i), 0.4f + 0.02f * static_cast<float>(i % 7),
                 0.8f - 0.025f * static_cast<float>(i)});
    paints.push_back(&m);
  }
  int n = 0;
  addShape(rt, paints, n++, "plane", {0, 0, 0}, {40, 1, 40});
  for (int gx = 0; gx < 24; ++gx)
    for (int gz = 0; gz < 24; ++gz) {
      // Blocks stand 14 apart. Subtracting 4 rather than 12 in z puts most rows ahead of the
      // camera, which stands at z = -70 and looks towards z = 40.
      float x = static_cast<float>(gx - 12) * 14, z = static_cast<float>(gz - 4) * 14;
      // Heights run from 4 to 28 in steps of 3, fixed by the grid position so that each run draws
      // the same city. Block (1, 1) has 20 % 9 = 2 and is 10 high.
      float h = 4.0f + static_cast<float>((gx * 7 + gz * 13) % 9) * 3;
      addShape(rt, paints, n++, "box", {x, h / 2, z}, {8, h, 8});
      // Every other block, as on a chessboard, gets a roof box. Its centre is 1 above the roof and
      // its height 2, so it rests on top. As `n` also chooses paints, adding or dropping a shape
      // recolours those after it.
      if ((gx + gz) % 2 == 0) addShape(rt, paints, n++, "box", {x, h + 1, z}, {4, 2, 4});
      if (gz % 3 == 0) addShape(rt, paints, n++, "cylinder", {x + 6, 2, z + 6}, {0.3f, 2, 0.3f});
      if ((gx * gz) % 5 == 0) addShape(rt, paints, n++, "capsule", {x + 6, 1, z}, {1, 1, 1});
      if ((gx + 2 * gz) % 7 == 0) addShape(rt, paints, n++, "sphere", {x - 6, 1, z}, {2, 2, 2});
    }
  auto& cam = rt.createObject("tpscam").addComponent<engine::Camera>();
  cam.transform().setPosition({0, 25, -70});
  cam.transform().lookAt({0, 0, 40});
  return n;
}

void buildHud(engine::Runtime& rt) {
  auto& hud = rt.createObject("walkcanvas");
  hud.addComponent<engine::RectLayout>(0, 0, 1280, 120);
  hud.addComponent<engine::Image>().setColour({0.1f, 0.1f, 0.2f});
  auto& health = rt.createObject("Health", &hud);
  health.addComponent<engine::RectLayout>(20, 20, 400, 30);
  health.addComponent<engine::Slider>().setValueWithoutNotify(0.7f);
  auto& cash = rt.createObject("Cash", &hud);
  cash.addComponent<engine::RectLayout>(450, 10, 300, 50);
  cash.addComponent<engine::Text>("$ 12500").setFontSize(36);
  const char* buttons[] = {"CarTrans", "bustrans", "helitrans", "SpiderTrans", "Pause"};
  for (int i = 0; i < 5; ++i) {
    auto& b = rt.createObject(buttons[i], &hud);
    // Buttons 90 wide at steps of 98 leave gaps of 8; the fifth starts at 1172 and ends at 1262,
    // inside the 1280 panel.
    b.addComponent<engine::RectLayout>(780 + static_cast<float>(i) * 98, 20, 90, 80);
    b.addComponent<engine::Button>();
    rt.createObject("Label", &b).addComponent<engine::Text>(buttons[i]).setFontSize(16);
  }
}

void RenderGameplayFrame(benchmark::State& state) {
  engine::Runtime rt;
  buildCity(rt);
  buildHud(rt);
  // The only engine frame that is run. The loop below draws the same state again and again, so
  // game logic stays out of the figures.
  rt.runFrame(1.0f / 60);
  auto window = bench::openBenchWindow(state, rt, kWidth, kHeight, [] {});
  if (!window) return;
  using Clock = std::chrono::steady_clock;
  auto start = Clock::now();
  for (auto _ : state) {
    window->renderFrame();
    // Waiting before the present charges each frame with its own GPU work.
    window->finish();
    window->present();
  }
  // Mean wall time over the whole loop, in milliseconds; 8 ms would give 1000 / 8 = 125 fps.
  double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count() /
              static_cast<double>(state.iterations());
  state.counters["ms"] = ms;
  state.counters["fps"] = 1000.0 / ms;
  state.counters["shapes"] = static_cast<double>(window->scene().lastDrawn());
  std::printf("render frame: %.1f ms (%.0f fps) at %dx%d\n", ms, 1000.0 / ms, kWidth, kHeight);
}

}  // namespace

// Real time is reported because CPU time would miss the time spent waiting for the GPU.
BENCHMARK(RenderGameplayFrame)->Iterations(kFrames)->Unit(benchmark::kMillisecond)->UseRealTime();
