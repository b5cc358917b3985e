// The UI seen by the window: elements in draw order with their rectangles, canvas sorting orders,
// panels that shield what is behind them, the pointer hit test and the reach of a button's centre,
// and keyboard and mouse turned into the game's input and button clicks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/window/CanvasViewport.h"
#include "app/window/InputMapper.h"
#include "engine/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiElements.h"

namespace app {
namespace {

using engine::Vec2;
using Mouse = InputMapper::MouseButton;

// Tests build a small UI in rt, collect it into ui, and pass that to the mapper as the window
// would. The mapper writes into rt's input, so rt is declared before it. Clicked button names
// gather in clicks in order.
class UiInputTest : public testing::Test {
 protected:
  // The rectangle is in canvas units from the canvas corner, not from the parent: a child at 150,
  // 150 inside a panel at 100, 100 stays at 150, 150.
  engine::GameObject& element(const char* name, float x, float y, float w, float h,
                              engine::GameObject* parent = nullptr) {
    auto& o = rt.createObject(name, parent);
    o.addComponent<engine::RectLayout>(x, y, w, h);
    return o;
  }
  // The listener keeps the name pointer, not a copy of the text, so callers must pass a string
  // that outlives the button, such as a literal.
  engine::Button& button(const char* name, float x, float y, float w, float h,
                         engine::GameObject* parent = nullptr) {
    auto& o = element(name, x, y, w, h, parent);
    auto& b = o.addComponent<engine::Button>();
    b.addListener([this, name] { clicks.push_back(name); });
    return b;
  }
  // Takes a snapshot, so it has to be called again after a change to activity, alpha or hierarchy.
  // The result refers to the one shared ui, and a later call replaces what an earlier one showed.
  const engine::UiElements& collect() {
    ui.collect(rt);
    return ui;
  }
  // Key, touch and pointer state are read after a frame has run, so tests call this between a
  // mapper call and the check on rt.input().
  void frame() { rt.runFrame(1.0f / 60); }

  engine::Runtime rt;
  engine::UiElements ui;
  InputMapper mapper{rt};
  std::vector<std::string> clicks;
};

TEST_F(UiInputTest, ElementsComeParentsFirstLaterSiblingsOnTopAndCaptionsTakeTheirButtonsRect) {
  auto& panel = element("Panel", 100, 100, 400, 300);
  panel.addComponent<engine::Image>();
  auto& play = button("Play", 150, 150, 200, 60, &panel);
  rt.createObject("Caption", &play.gameObject()).addComponent<engine::Text>("PLAY");
  element("Badge", 0, 0, 10, 10, &panel).addComponent<engine::Image>();
  rt.createObject("World").addComponent<engine::Text>("no rect, not UI");
  element("Hidden", 0, 0, 10, 10).addComponent<engine::Image>().gameObject().setActive(false);
  element("LayoutOnly", 0, 0, 10, 10);

  std::vector<std::string> names;
  for (const engine::UiElement& e : collect().elements()) names.push_back(e.object->name());
  // Depth first: Play's caption comes before Badge, Play's later sibling. World has no rectangle
  // on itself or a parent, Hidden is inactive, and LayoutOnly has a rectangle but nothing to show,
  // so none of them are listed.
  EXPECT_EQ(names, (std::vector<std::string>{"Panel", "Play", "Caption", "Badge"}));
  // The caption has no RectLayout of its own, so the values below are those of Play.
  const engine::UiElement& caption = ui.elements()[2];
  EXPECT_EQ(caption.position, Vec2(150, 150));
  EXPECT_EQ(caption.size, Vec2(200, 60));
}

TEST_F(UiInputTest, PointerTargetsTheTopmostInteractableButtonAndGreysDisabledOnes) {
  auto& below = button("Below", 0, 0, 200, 200);
  auto& above = button("Above", 50, 50, 100, 100);
  auto& off = button("Off", 80, 80, 20, 20);
  off.setInteractable(false);
  rt.createObject("Caption", &off.gameObject()).addComponent<engine::Text>("x");
  auto& slider = element("Volume", 300, 0, 100, 20).addComponent<engine::Slider>();

  // At (85, 85) all three buttons overlap and Off is on top, but being disabled it lets the
  // pointer through to Above. Right and bottom edges are exclusive: (150, 150) is just outside
  // Above, and x = 200 is just outside Below.
  struct Case {
    Vec2 at;
    const engine::Object* target;
  } cases[] = {
      {{10, 10}, &below},   {{60, 60}, &above},   {{85, 85}, &above},  {{150, 150}, &below},
      {{200, 10}, nullptr}, {{350, 10}, &slider}, {{-1, 10}, nullptr},
  };
  collect();
  for (const Case& c : cases) {
    const engine::UiElement* hit = ui.pointerTargetAt(c.at);
    // Buttons and sliders are both cast to their common base so that one pointer can be compared
    // with the expected target.
    const engine::Object* got =
        hit ? (hit->button ? static_cast<const engine::Object*>(hit->button)
                           : static_cast<const engine::Object*>(hit->slider))
            : nullptr;
    EXPECT_EQ(got, c.target) << c.at.x << "," << c.at.y;
  }
  // The caption has no state of its own to disable; it is greyed because its button is.
  for (const engine::UiElement& e : ui.elements())
    EXPECT_EQ(e.greyed, e.object->name() == "Off" || e.object->name() == "Caption")
        << e.object->name();
}

// A HUD under no canvas, written before it a dialog root at order 100 (its hierarchy place would
// put it underneath), and after both a backdrop root at -5. The dialog root holds a faded-out
// full-screen fade that is a raycast target, a pause panel that is one and a decorative frame that
// is not.
TEST_F(UiInputTest, CanvasOrderPanelsAndFadesDecideWhatDrawsOnTopAndWhatAClickOrKeyReaches) {
  auto& dialogs = element("Dialogs", 0, 0, 1280, 720);
  dialogs.addComponent<engine::Canvas>(100);
  auto& pause = element("Pause", 400, 200, 400, 300, &dialogs);
  pause.addComponent<engine::Image>().setRaycastTarget(true);
  auto& resume = button("Resume", 500, 250, 200, 60, &pause);
  auto& frame = element("Frame", 0, 600, 1280, 120, &dialogs);
  frame.addComponent<engine::Image>();
  auto& fade = element("Fade", 0, 0, 1280, 720, &dialogs);
  auto& fadeImage = fade.addComponent<engine::Image>();
  fadeImage.setRaycastTarget(true);
  // At alpha 0 the fade remains in the draw list but must not take the pointer, although it covers
  // the canvas and is a raycast target.
  fadeImage.setAlpha(0);
  // Without a canvas the HUD sorts as order 0, between the backdrop's -5 and the dialogs' 100,
  // wherever the roots stand in the hierarchy.
  auto& hud = element("Hud", 0, 0, 1280, 720);
  auto& car = button("Car", 1100, 200, 150, 60, &hud);
  auto& behind = button("Behind", 550, 400, 100, 60, &hud);
  auto& horn = button("Horn", 20, 640, 140, 60, &hud);
  rt.createObject("Crosshair", &hud).addComponent<engine::Text>("+");
  auto& backdrop = element("Backdrop", 0, 0, 1280, 720);
  backdrop.addComponent<engine::Canvas>(-5);
  backdrop.addComponent<engine::Image>().setRaycastTarget(true);

  // Dialogs and Hud only group their children and show nothing, so they are missing from the list.
  // Within one canvas order the hierarchy order still holds.
  std::vector<std::string> order;
  for (const engine::UiElement& e : collect().elements()) order.push_back(e.object->name());
  EXPECT_EQ(order, (std::vector<std::string>{"Backdrop", "Car", "Behind", "Horn", "Crosshair",
                                             "Pause", "Resume", "Frame", "Fade"}));

  // Turns a null result into "none", so the tables can express no target and no cover as plain
  // text.
  auto name = [](const engine::UiElement* e) {
    return e ? e->object->name() : std::string("none");
  };
  // The pointer takes the topmost element that accepts it, which may be a panel rather than a
  // button. At (560, 420) both Behind and Pause lie under the point and the panel wins; at (50,
  // 660) the frame is on top but is not a raycast target, so Horn gets it.
  struct Case {
    const char* what;
    Vec2 at;
    const char* target;
  } cases[] = {
      {"a button on the panel", {600, 280}, "Resume"},
      {"the panel around it", {420, 220}, "Pause"},
      {"a HUD button under the panel", {560, 420}, "Pause"},
      {"a HUD button beside it, through the transparent fade", {1150, 220}, "Car"},
      {"a HUD button under the decorative frame", {50, 660}, "Horn"},
      {"open space over the HUD: the backdrop below it", {200, 300}, "Backdrop"},
  };
  for (const Case& c : cases) EXPECT_EQ(name(ui.pointerTargetAt(c.at)), c.target) << c.what;

  // Reach is judged at a button's centre. Behind's centre (600, 430) lies in the pause panel,
  // which spans 400 to 800 by 200 to 500. Resume's centre lies there too, but Resume is drawn
  // above its own panel and so is not covered.
  struct Reach {
    engine::Button* button;
    const char* cover;
  } reach[] = {{&resume, "none"}, {&behind, "Pause"}, {&car, "none"}, {&horn, "none"}};
  for (const Reach& r : reach)
    EXPECT_EQ(name(ui.coverOf(*r.button)), r.cover) << r.button->gameObject().name();

  // A fade on its way in takes the pointer; the pause panel closed uncovers the button behind.
  fadeImage.setAlpha(0.5f);
  pause.setActive(false);
  // The earlier snapshot still has the old alpha and the open panel, so the hit tests below need a
  // new one.
  collect();
  EXPECT_EQ(name(ui.pointerTargetAt({1150, 220})), "Fade");
  EXPECT_EQ(name(ui.coverOf(behind)), "Fade");
  fadeImage.setAlpha(0);
  collect();
  EXPECT_EQ(name(ui.coverOf(behind)), "none");
}

// The point (150, 120) lies inside both the button and the panel above it. The panel must swallow
// the press completely: no click for the button and no fire for the game.
TEST_F(UiInputTest, APressOnAPanelNeitherFiresNorReachesTheButtonBehindIt) {
  button("Behind", 100, 100, 200, 60);
  auto& panel = element("Panel", 0, 0, 640, 720);
  panel.addComponent<engine::Canvas>(10);
  panel.addComponent<engine::Image>().setRaycastTarget(true);
  for (Mouse m : {Mouse::Left, Mouse::Right}) {
    mapper.pointerButton(m, true, {150, 120}, collect());
    frame();
    EXPECT_FALSE(rt.input().touchHeld("Fire1"));
    EXPECT_FALSE(rt.input().touchHeld("Fire2"));
    // The release ends this press before the other mouse button is tried, so each round starts
    // with nothing held.
    mapper.pointerButton(m, false, {150, 120}, collect());
  }
  EXPECT_TRUE(clicks.empty());
  // Beside the panel the game still gets the shot.
  mapper.pointerButton(Mouse::Left, true, {900, 400}, collect());
  frame();
  EXPECT_TRUE(rt.input().touchHeld("Fire1"));
  mapper.pointerButton(Mouse::Left, false, {900, 400}, collect());
}

TEST_F(UiInputTest, PressAndReleaseOverAButtonClickItAsThePlayersClickDoes) {
  auto& play = button("Play", 100, 100, 200, 60);
  int presses = 0, releases = 0;
  play.addPressListener([&] { ++presses; });
  play.addReleaseListener([&] { ++releases; });
  button("Quit", 100, 200, 200, 60);

  mapper.pointerButton(Mouse::Left, true, {150, 120}, collect());
  // The button reacts inside pointerButton itself, before a frame runs; the input state checked
  // further down is read after one.
  EXPECT_TRUE(play.isPressed());
  frame();
  EXPECT_TRUE(rt.input().pointerDown());
  EXPECT_FALSE(rt.input().touchHeld("Fire1")) << "a press on the UI is not a shot";
  // The release point differs from the press point but is still on Play, which is enough for a
  // click.
  mapper.pointerButton(Mouse::Left, false, {160, 130}, collect());
  EXPECT_EQ(clicks, std::vector<std::string>{"Play"});
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(releases, 1);

  // Released elsewhere: released, not clicked, even over another button.
  mapper.pointerButton(Mouse::Left, true, {150, 120}, collect());
  // The point (150, 220) is on Quit, which never saw the press. Play gets its release, so it does
  // not stay pressed, and neither button is clicked.
  mapper.pointerButton(Mouse::Left, false, {150, 220}, collect());
  EXPECT_EQ(clicks, std::vector<std::string>{"Play"});
  EXPECT_EQ(releases, 2);
  EXPECT_FALSE(play.isPressed());
}

TEST_F(UiInputTest, MouseOffTheUiFiresAndBothSourcesOfFire1MustLetGo) {
  button("Pause", 0, 0, 50, 50);
  mapper.pointerButton(Mouse::Left, true, {600, 400}, collect());
  // Left ctrl and the left mouse button both hold Fire1. Releasing one must not clear it while the
  // other is down, so the sources have to be tracked separately.
  mapper.key(SDLK_LCTRL, true);
  frame();
  EXPECT_TRUE(rt.input().touchHeld("Fire1"));
  EXPECT_TRUE(rt.input().pointerHeld());
  EXPECT_EQ(rt.input().pointerPosition(), Vec2(600, 400));
  mapper.pointerButton(Mouse::Left, false, {600, 400}, collect());
  // A frame runs after each release so that a wrongly dropped hold would show in the check that
  // follows.
  frame();
  EXPECT_TRUE(rt.input().touchHeld("Fire1")) << "left ctrl still holds it";
  mapper.key(SDLK_LCTRL, false);
  frame();
  EXPECT_FALSE(rt.input().touchHeld("Fire1"));

  mapper.pointerButton(Mouse::Right, true, {600, 400}, collect());
  frame();
  EXPECT_TRUE(rt.input().touchHeld("Fire2"));
  mapper.pointerButton(Mouse::Right, false, {600, 400}, collect());
  frame();
  EXPECT_FALSE(rt.input().touchHeld("Fire2"));
}

// A virtual button is down for one frame however long the key is held, while a touch key lasts
// until release. A null entry means nothing is checked for that column, not that the key has no
// such effect.
TEST_F(UiInputTest, KeysSetEngineKeysTapVirtualButtonsAndHoldTouchKeys) {
  struct Case {
    SDL_Keycode sdl;
    engine::Key key;
    const char* virtualButton;
    const char* touch;
  } cases[] = {
      {SDLK_h, engine::Key::H, "H", nullptr},
      {SDLK_u, engine::Key::U, "U", nullptr},
      {SDLK_l, engine::Key::L, "L", nullptr},
      {SDLK_k, engine::Key::K, "K", nullptr},
      {SDLK_o, engine::Key::O, "O", nullptr},
      {SDLK_n, engine::Key::N, "N", nullptr},
      {SDLK_1, engine::Key::Alpha1, nullptr, nullptr},
      {SDLK_6, engine::Key::Alpha6, nullptr, nullptr},
      {SDLK_SPACE, engine::Key::Space, nullptr, "Space"},
      {SDLK_w, engine::Key::W, nullptr, "W"},
      {SDLK_e, engine::Key::E, nullptr, "E"},
      {SDLK_LALT, engine::Key::LeftAlt, nullptr, "Fire2"},
      {SDLK_UP, engine::Key::UpArrow, nullptr, nullptr},
      {SDLK_LSHIFT, engine::Key::LeftShift, nullptr, nullptr},
      {SDLK_ESCAPE, engine::Key::Escape, nullptr, nullptr},
      {SDLK_F5, engine::Key::F5, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(engine::keyName(c.key));
    mapper.key(c.sdl, true);
    frame();
    EXPECT_TRUE(rt.input().getKeyDown(c.key));
    if (c.virtualButton) {
      EXPECT_TRUE(rt.input().getButtonDown(c.virtualButton));
    }
    if (c.touch) {
      EXPECT_TRUE(rt.input().touchHeld(c.touch));
    }
    // The key is still down in this second frame: the virtual button must be up again while getKey
    // stays true.
    frame();
    if (c.virtualButton) {
      EXPECT_FALSE(rt.input().getButton(c.virtualButton)) << "a tap, not a hold";
    }
    EXPECT_TRUE(rt.input().getKey(c.key));
    // Each key is let go before the next row, so the checks for one key do not run with another
    // still held.
    mapper.key(c.sdl, false);
    frame();
    EXPECT_FALSE(rt.input().getKey(c.key));
    if (c.touch) {
      EXPECT_FALSE(rt.input().touchHeld(c.touch));
    }
  }
  // A key with no counterpart in the engine gives an empty optional, so callers must test it
  // before using it.
  EXPECT_FALSE(InputMapper::engineKey(SDLK_PRINTSCREEN).has_value());
}

TEST_F(UiInputTest, DraggingMovesSlidersAndScrollBarsAlongTheirRects) {
  auto& slider = element("Volume", 100, 100, 200, 20).addComponent<engine::Slider>();
  slider.setMaxValue(10);
  auto& bar = element("List", 500, 100, 20, 400).addComponent<engine::Scrollbar>();
  bar.setSize(0.25f);

  // Pressing already sets the value: 50 units into a 200 wide slider with maximum 10 gives 2.5.
  mapper.pointerButton(Mouse::Left, true, {150, 110}, collect());
  EXPECT_FLOAT_EQ(slider.value(), 2.5f);
  // The move carries no element list, so the mapper has to remember the slider from the press. The
  // point is 100 units past the right end, and the value stops at 10.
  mapper.pointerMoved({400, 110});
  EXPECT_FLOAT_EQ(slider.value(), 10) << "clamped at the end";
  mapper.pointerButton(Mouse::Left, false, {400, 110}, collect());
  mapper.pointerMoved({100, 110});
  EXPECT_FLOAT_EQ(slider.value(), 10) << "released: no longer dragged";

  // Grab the handle (top 100 units of 400) 20 units down and pull it 150 units.
  mapper.pointerButton(Mouse::Left, true, {510, 120}, collect());
  // Grabbing the handle must not move it, though the pointer is 20 units below its top; the grab
  // offset has to be kept for the drag.
  EXPECT_FLOAT_EQ(bar.value(), 0);
  mapper.pointerMoved({510, 270});
  // A quarter-size handle leaves 300 of the 400 units to travel, so a pull of 150 gives 0.5.
  EXPECT_FLOAT_EQ(bar.value(), 150.0f / 300);
  mapper.pointerButton(Mouse::Left, false, {510, 270}, collect());
}

TEST_F(UiInputTest, LosingFocusReleasesHeldKeysAndAPressWithoutAClick) {
  auto& play = button("Play", 0, 0, 100, 100);
  mapper.key(SDLK_w, true);
  mapper.pointerButton(Mouse::Left, true, {10, 10}, collect());
  frame();
  // Lets go of keys, pointer and the pressed button together, since the real releases may go to
  // another window.
  mapper.releaseAll();
  frame();
  EXPECT_FALSE(rt.input().getKey(engine::Key::W));
  EXPECT_FALSE(rt.input().touchHeld("W"));
  EXPECT_FALSE(rt.input().pointerHeld());
  EXPECT_FALSE(play.isPressed());
  // The late release belongs to a press that was already dropped, so it must not click Play
  // although the pointer is still over it.
  mapper.pointerButton(Mouse::Left, false, {10, 10}, collect());
  EXPECT_TRUE(clicks.empty());
}

// A window size, a point in that window's pixels, and the canvas point it should map to.
struct LetterboxCase {
  int w, h;
  Vec2 window, canvas;
};

class CanvasViewportCase : public testing::TestWithParam<LetterboxCase> {};

// The 1280 by 720 canvas is scaled to fit and centred. At 640 by 360 the scale is 0.5, so 320 maps
// to 640. At 1280 by 1000 the scale is 1 and each bar is (1000 - 720) / 2 = 140 high, so window y
// 140 is canvas y 0.
TEST_P(CanvasViewportCase, WindowPointsMapToTheLetterboxedCanvas) {
  const LetterboxCase& c = GetParam();
  CanvasViewport v(c.w, c.h);
  Vec2 got = v.toCanvas(c.window);
  EXPECT_NEAR(got.x, c.canvas.x, 1e-3f);
  EXPECT_NEAR(got.y, c.canvas.y, 1e-3f);
  // The way back must return the starting point, also for points in the bars, which works only if
  // neither direction clamps.
  Vec2 back = v.toWindow(got);
  EXPECT_NEAR(back.x, c.window.x, 1e-3f);
  EXPECT_NEAR(back.y, c.window.y, 1e-3f);
}

// In the last case the bars are (2000 - 1280) / 2 = 360 wide, so window x 100 lies in the left one
// and maps to 100 - 360 = -260, outside the canvas.
INSTANTIATE_TEST_SUITE_P(Windows, CanvasViewportCase,
                         testing::Values(LetterboxCase{1280, 720, {640, 360}, {640, 360}},
                                         LetterboxCase{640, 360, {320, 180}, {640, 360}},
                                         // Taller window: bars above and below.
                                         LetterboxCase{1280, 1000, {0, 140}, {0, 0}},
                                         // Wider window: bars left and right.
                                         LetterboxCase{2000, 720, {360, 720}, {0, 720}},
                                         LetterboxCase{2000, 720, {100, 0}, {-260, 0}}));

}  // namespace
}  // namespace app
