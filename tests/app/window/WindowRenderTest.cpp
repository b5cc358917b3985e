// The window front end drawn for real with SDL's offscreen driver and Mesa: the fixture scene's
// 3D shapes and UI reach the picture, the canvas is letterboxed, clicks pushed through SDL's
// event queue click buttons, and the frame loop writes its screenshot and quits cleanly.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/Registration.h"
#include "app/window/SceneRenderer.h"
#include "app/window/Screenshot.h"
#include "app/window/WindowApp.h"
#include "engine/Behaviour.h"
#include "engine/content/ContentLibrary.h"
#include "engine/reflect/TypeRegistry.h"
#include "tests/app/window/WindowFixture.h"

namespace app {
namespace {

using namespace testing_window;

// Opens a real window over a runtime, draws a frame, reads the pixels back as a `Picture` and
// checks colours at points worked out from the canvas layout. Tests put their objects into `rt`,
// `openWindow` creates `app`, and `draw` and `pixel` go through `app`, so neither may be called
// before it. `near` compares a pixel with a tolerance, while `count` measures how much of a
// rectangle meets a condition. The loop test does without the fixture class and hands its runtime
// to `runWindow`, which drives the frames itself.
struct Rgb {
  int r, g, b;
};

class Picture {
 public:
  Picture(std::vector<std::uint8_t> rgb, int w, int h) : rgb_(std::move(rgb)), w_(w), h_(h) {}
  Rgb at(int x, int y) const {
    // Rows are packed without padding, three bytes a pixel: in a picture 640 wide, (2, 1) starts
    // at byte (640 + 2) * 3 = 1926. There is no bounds check, so x and y must lie inside the
    // picture.
    const std::uint8_t* p = &rgb_[(static_cast<std::size_t>(y) * w_ + x) * 3];
    return {p[0], p[1], p[2]};
  }
  /// Colours quantised to 32 levels per channel.
  std::size_t distinctColours() const {
    std::set<int> seen;
    // Dropping the low three bits keeps slight shading differences from counting as new colours.
    // The rest is packed into 15 bits: (255, 128, 0) becomes 31 << 10 | 16 << 5 | 0 = 32256.
    for (std::size_t i = 0; i + 2 < rgb_.size(); i += 3)
      seen.insert((rgb_[i] >> 3) << 10 | (rgb_[i + 1] >> 3) << 5 | (rgb_[i + 2] >> 3));
    return seen.size();
  }
  /// Pixels inside a window rectangle for which `test` holds.
  template <class F>
  int count(int x0, int y0, int x1, int y1, F test) const {
    int n = 0;
    // The rectangle is clipped to the picture, and its right and bottom edges are excluded, so one
    // wholly outside counts 0.
    for (int y = std::max(y0, 0); y < std::min(y1, h_); ++y)
      for (int x = std::max(x0, 0); x < std::min(x1, w_); ++x) n += test(at(x, y)) ? 1 : 0;
    return n;
  }
  /// Writes the picture into the test picture folder.
  void save(const std::string& name) const {
    EXPECT_TRUE(Screenshot::writePng(pictureDir() + name, w_, h_, rgb_));
  }
  int width() const { return w_; }
  int height() const { return h_; }

 private:
  std::vector<std::uint8_t> rgb_;
  int w_, h_;
};

bool near(Rgb c, engine::Vec3 want, int tolerance = 6) {
  auto close = [&](int got, float v) {
    return std::abs(got - static_cast<int>(std::lround(v * 255))) <= tolerance;
  };
  return close(c.r, want.x) && close(c.g, want.y) && close(c.b, want.z);
}

engine::Vec3 sky() {
  return {SceneRenderer::kSkyColour[0], SceneRenderer::kSkyColour[1], SceneRenderer::kSkyColour[2]};
}

class WindowRenderTest : public testing::Test {
 protected:
  void openWindow(int w = 640, int h = 360) {
    app = std::make_unique<WindowApp>(rt, offscreenOptions(w, h));
    ASSERT_TRUE(app->open()) << "the offscreen window must open (SDL offscreen driver, Mesa)";
  }
  // The frame runs before the drawing, so changes a test made to the scene since the last call are
  // in the picture returned.
  Picture draw() {
    rt.runFrame(1.0f / 60);
    app->renderFrame();
    return Picture(app->readPixels(), app->width(), app->height());
  }
  /// Window pixel of a canvas point.
  std::pair<int, int> pixel(float cx, float cy) const {
    // The cast drops the fraction. At half size, canvas y 252 lands on row 126, or on row 186 when
    // a 60 pixel bar lies above the canvas.
    engine::Vec2 p = app->viewport().toWindow({cx, cy});
    return {static_cast<int>(p.x), static_cast<int>(p.y)};
  }

  // Members are destroyed in reverse order, so `app` goes before the runtime it was built on; keep
  // `rt` declared first.
  engine::Runtime rt;
  std::unique_ptr<WindowApp> app;
};

TEST_F(WindowRenderTest, TheFixtureSceneShowsItsShapesAndItsPanelWithTextAndButton) {
  buildFixture(rt);
  openWindow();
  Picture pic = draw();
  ASSERT_EQ(pic.width(), 640);
  ASSERT_EQ(pic.height(), 360);
  pic.save("window-fixture.png");

  EXPECT_GE(pic.distinctColours(), 12u) << "shaded shapes, sky, ground and UI";
  const int W = pic.width(), H = pic.height();
  // The limits sit well below the paint's own red of about 230, since shading darkens some faces.
  EXPECT_GT(pic.count(0, 0, W, H, [](Rgb c) { return c.r > 150 && c.g < 80 && c.b < 80; }), 200)
      << "the red block";
  EXPECT_GT(pic.count(0, 0, W, H, [](Rgb c) { return c.b > 150 && c.r < 90; }), 200)
      << "the blue tower";
  EXPECT_GT(pic.count(0, 0, W, H, [](Rgb c) { return c.r > 150 && c.g > 130 && c.b < 80; }), 100)
      << "the yellow ball";
  EXPECT_GT(pic.count(0, 0, W, H, [](Rgb c) { return near(c, sky(), 3); }), 1000) << "the sky";

  // The panel: its own colour where nothing is on it, white title text inside it.
  auto [px, py] = pixel(kPanelX + 8, kPanelY + kPanelH - 8);
  // Canvas point (48, 252) lies below the button, which ends at y 234, and clear of the title,
  // which ends at y 140.
  EXPECT_TRUE(near(pic.at(px, py), kPanelColour)) << "panel corner";
  auto [tx0, ty0] = pixel(kPanelX, kPanelY + 20);
  auto [tx1, ty1] = pixel(kPanelX + kPanelW, kPanelY + 100);
  EXPECT_GT(
      pic.count(tx0, ty0, tx1, ty1, [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }), 50)
      << "title text";
  // The button: a light face with dark caption pixels.
  auto [bx0, by0] = pixel(kButtonX, kButtonY);
  auto [bx1, by1] = pixel(kButtonX + kButtonW, kButtonY + kButtonH);
  int face = pic.count(bx0, by0, bx1, by1, [](Rgb c) { return c.r > 200 && c.g > 200; });
  // The inset of 4 pixels keeps the panel out of the count, because its dark blue would pass this
  // test for ink too.
  int ink =
      pic.count(bx0 + 4, by0 + 4, bx1 - 4, by1 - 4, [](Rgb c) { return c.r < 90 && c.g < 90; });
  // The button covers 120 x 32 = 3840 pixels here, so more than 1920 must be light even with the
  // caption on it.
  EXPECT_GT(face, (bx1 - bx0) * (by1 - by0) / 2);
  EXPECT_GT(ink, 20) << "caption";
}

TEST_F(WindowRenderTest, ACanvasOfAnotherShapeIsLetterboxedAndKeepsItsLayout) {
  buildFixture(rt);
  openWindow(640, 480);  // 4:3: bars of 60 pixels above and below a 640 x 360 canvas
  Picture pic = draw();
  ASSERT_EQ(pic.height(), 480);
  auto black = [](Rgb c) { return c.r == 0 && c.g == 0 && c.b == 0; };
  // Equality with the full area means a single pixel drawn into a bar fails the test.
  EXPECT_EQ(pic.count(0, 0, 640, 60, black), 640 * 60);
  EXPECT_EQ(pic.count(0, 420, 640, 480, black), 640 * 60);
  // The panel ends at canvas x 460, which is window x 230, so starting at 300 leaves only the
  // scene.
  EXPECT_EQ(pic.count(300, 60, 640, 420, black), 0)
      << "the scene fills the canvas beside the panel";
  auto [px, py] = pixel(kPanelX + 8, kPanelY + kPanelH - 8);
  EXPECT_EQ(py, 60 + static_cast<int>((kPanelY + kPanelH - 8) / 2));
  EXPECT_TRUE(near(pic.at(px, py), kPanelColour));
}

TEST_F(WindowRenderTest, PlanesAreSeenFromAboveAndEffectsAddLight) {
  shape(rt, "Street", "plane", {0, 0, 0}, {10, 1, 10}, {0.2f, 0.2f, 0.2f});
  auto& cam = rt.createObject("Cam").addComponent<engine::Camera>();
  cam.transform().setPosition({0, 10, 0});
  // The target is a little off the vertical, because looking straight along the up axis leaves the
  // camera's roll undefined.
  cam.transform().lookAt({0, 0, 0.01f});
  openWindow();
  Picture above = draw();
  EXPECT_FALSE(near(above.at(320, 180), sky(), 10)) << "the street from above";

  // From below, the same target makes the camera look up through the plane, so sky at the centre
  // shows that the plane was not drawn from this side.
  cam.transform().setPosition({0, -10, 0});
  cam.transform().lookAt({0, 0, 0.01f});
  Picture below = draw();
  EXPECT_TRUE(near(below.at(320, 180), sky(), 3)) << "a plane has no underside";

  // An additive effect in front of the sky brightens it.
  cam.transform().setPosition({0, 10, 0});
  auto& flare = shape(rt, "Flare", "sphere", {0, 5, 0}, {2, 2, 2}, {0.5f, 0.1f, 0.1f});
  auto& glow = rt.assets().add(std::make_unique<engine::Material>("FlareGlow"));
  glow.setColour({0.5f, 0.1f, 0.1f});
  flare.setSharedMaterial(&glow);
  Rgb street = above.at(320, 180);
  Rgb lit = draw().at(320, 180);
  EXPECT_GT(lit.r, street.r + 60);
  EXPECT_GE(lit.g, street.g);
}

TEST_F(WindowRenderTest, ShapesOutsideTheViewAreLeftOut) {
  auto& cam = rt.createObject("Cam").addComponent<engine::Camera>();
  cam.transform().setPosition({0, 1, 0});
  shape(rt, "Street", "plane", {0, 0, 0}, {50, 1, 50}, {0.2f, 0.2f, 0.2f});
  shape(rt, "Ahead", "box", {0, 1, 10}, {1, 1, 1}, {1, 0, 0});
  // Its centre is behind the camera, but with sides of 30 it spans z -25 to 5, so leaving shapes
  // out by their centre alone would lose it.
  shape(rt, "BigBehindButReaching", "box", {0, 1, -10}, {30, 30, 30}, {1, 0, 0});
  shape(rt, "Behind", "sphere", {0, 1, -10}, {1, 1, 1}, {1, 0, 0});
  shape(rt, "FarLeft", "cylinder", {-100, 1, 10}, {1, 1, 1}, {1, 0, 0});
  shape(rt, "BeyondFar", "box", {0, 1, 2000}, {1, 1, 1}, {1, 0, 0});
  openWindow();
  draw();
  EXPECT_EQ(app->scene().lastDrawn(), 3u) << "the street, the box ahead and the big box";
}

TEST_F(WindowRenderTest, ClicksThroughTheWindowsEventQueueClickTheButtonUnderThePointer) {
  engine::Button& play = buildFixture(rt);
  int clicks = 0;
  play.addListener([&] { ++clicks; });
  openWindow();
  draw();
  auto [x, y] = pixel(kButtonX + 20, kButtonY + 20);
  // A click needs both press and release. Both are queued at the same point, canvas (110, 190),
  // before the single `pumpEvents` call that must handle them. SDL copies a pushed event, so the
  // local one may go out of scope.
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  EXPECT_TRUE(app->pumpEvents());
  EXPECT_EQ(clicks, 1);

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(app->pumpEvents()) << "closing the window ends the loop";
}

TEST_F(WindowRenderTest, TheScreenshotScriptsContentFixtureLoadsAndShowsItsSceneAndHud) {
  app::registerAllTypes();
  engine::TypeRegistry::get().install(rt);
  engine::ContentLibrary content(rt.assets());
  // `ROBOTS_SOURCE_DIR` must be a string literal, as it is joined to the path at compile time. The
  // catalogue has to be handed to the runtime before the scene is loaded by name.
  ASSERT_TRUE(content.open(ROBOTS_SOURCE_DIR "/tests/app/window/fixture"));
  rt.catalogue() = content.catalogue();
  ASSERT_TRUE(rt.loadScene("WindowFixture"));
  rt.runFrame(1.0f / 60);
  openWindow();
  Picture pic = draw();
  pic.save("window-content-fixture.png");
  EXPECT_GE(pic.distinctColours(), 10u);
  EXPECT_GT(app->scene().lastDrawn(), 4u);
  auto [x, y] = pixel(900, 45);  // the top bar, beside the health bar and the pause button
  // Each channel is 0.85 of the bar plus 0.15 of the sky; red gives 0.068 + 0.0825 = 0.1505, about
  // 38 of 255. The sky's share is written out here instead of coming from `sky()`, so a new sky
  // colour needs new numbers here.
  EXPECT_TRUE(near(pic.at(x, y), {0.08f * 0.85f + 0.55f * 0.15f, 0.1f * 0.85f + 0.7f * 0.15f,
                                  0.2f * 0.85f + 0.85f * 0.15f}))
      << "the bar is drawn at 85% over the sky";
  auto [hx, hy] = pixel(500, 45);
  EXPECT_TRUE(near(pic.at(hx, hy), {0.2f, 0.85f, 0.3f})) << "the filled part of the health bar";
  auto [ex, ey] = pixel(800, 45);
  EXPECT_FALSE(near(pic.at(ex, ey), {0.2f, 0.85f, 0.3f})) << "beyond its fill amount";
}

// Counts the quit calls, so that the loop test can tell exactly one from none or several.
class QuitProbe : public engine::Behaviour {
 public:
  int quits = 0;

 protected:
  void onApplicationQuit() override { ++quits; }
};

TEST(WindowLoopTest, TheLoopWritesItsScreenshotAfterTheAskedFramesAndQuitsTheApplication) {
  engine::Runtime rt;
  buildFixture(rt);
  auto& probe = rt.createObject("Probe").addComponent<QuitProbe>();
  WindowOptions o = offscreenOptions(320, 180);
  o.maxFps = 120;
  o.screenshotPath = pictureDir() + "window-loop.png";
  o.screenshotFrames = 3;
  // A picture left by an earlier run would otherwise satisfy the check below.
  std::remove(o.screenshotPath.c_str());

  EXPECT_EQ(runWindow(rt, o), 0);
  // Nothing pushes a quit event, so the loop has to end by itself once the third frame is
  // captured.
  EXPECT_EQ(rt.frameCount(), 3u);
  EXPECT_EQ(probe.quits, 1);
  std::ifstream png(o.screenshotPath, std::ios::binary);
  // Zeroed so that a missing or short file fails the comparison. A PNG file starts with one
  // non-text byte, and the letters follow it, hence `magic + 1`.
  char magic[8] = {};
  png.read(magic, 8);
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");

  o.screenshotPath = "/nonexistent-dir/x.png";
  EXPECT_EQ(runWindow(rt, o), 1) << "an unwritable screenshot is an error";
}

}  // namespace
}  // namespace app
