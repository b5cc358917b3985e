// The window's input path without a window: every window event the game handles turns into its
// recorded form and back unchanged, those it ignores are left out, a written click presses the
// named button as a mouse click at its centre would (and is heard as the events it becomes),
// keys reach the game's input until the focus is lost, and the window's minimised state follows
// its minimise and restore events (repeats change nothing).
#include "app/replay/ReplayedWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectLayout.h"

namespace app {
namespace {

using Kind = RecordedEvent::Kind;

TEST(ReplayedWindow, EventsTheGameHandlesGoThereAndBackUnchanged) {
  const RecordedEvent handled[] = {
      {Kind::Key, SDLK_w, 1, 0, 0, {}},  {Kind::Key, SDLK_LCTRL, 0, 1, 0, {}},
      {Kind::Motion, 640, -3, 0, 0, {}}, {Kind::Button, SDL_BUTTON_RIGHT, 1, 5, 6, {}},
      {Kind::Button, 1, 0, 7, 8, {}},    {Kind::Resize, 1920, 1080, 0, 0, {}},
      {Kind::FocusLost, 0, 0, 0, 0, {}}, {Kind::Minimised, 1, 0, 0, 0, {}},
      {Kind::Minimised, 0, 0, 0, 0, {}},
  };
  for (const RecordedEvent& e : handled) {
    RecordedEvent back;
    ASSERT_TRUE(ReplayedWindow::fromSdl(ReplayedWindow::toSdl(e), back)) << char(e.kind);
    EXPECT_EQ(back, e) << char(e.kind);
  }
  SDL_Event ignored{};
  ignored.type = SDL_TEXTINPUT;
  RecordedEvent out;
  EXPECT_FALSE(ReplayedWindow::fromSdl(ignored, out));
  ignored.type = SDL_WINDOWEVENT;
  ignored.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  EXPECT_FALSE(ReplayedWindow::fromSdl(ignored, out));
}

class ReplayedWindowInput : public testing::Test {
 protected:
  engine::Runtime rt;
  ReplayedWindow window{rt, 1280, 720};
};

TEST_F(ReplayedWindowInput, AWrittenClickPressesTheButtonAsTheMouseWould) {
  auto& o = rt.createObject("Play");
  o.addComponent<engine::RectLayout>(100, 100, 200, 60);
  int clicks = 0;
  o.addComponent<engine::Button>().addListener([&clicks] { ++clicks; });
  window.runFrame(1.0f / 60);

  std::vector<RecordedEvent> heard;
  auto hear = [&heard](const RecordedEvent& e) { heard.push_back(e); };
  window.apply({Kind::Click, 0, 0, 0, 0, "/Play"}, hear);
  EXPECT_EQ(clicks, 1);
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard[0].kind, Kind::Motion);
  EXPECT_EQ(heard[1],
            (RecordedEvent{Kind::Button, SDL_BUTTON_LEFT, 1, heard[0].a, heard[0].b, {}}));
  EXPECT_EQ(heard[2],
            (RecordedEvent{Kind::Button, SDL_BUTTON_LEFT, 0, heard[0].a, heard[0].b, {}}));

  // The same click given as the events it became presses the button again.
  for (const RecordedEvent& e : heard) window.apply(e);
  EXPECT_EQ(clicks, 2);

  heard.clear();
  window.apply({Kind::Click, 0, 0, 0, 0, "/Nowhere"}, hear);
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(clicks, 2);
}

TEST_F(ReplayedWindowInput, KeysReachTheGameLosingFocusLetsGoAndMinimisingIsFollowed) {
  window.apply({Kind::Key, SDLK_w, 1, 0, 0, {}});
  window.runFrame(1.0f / 60);
  EXPECT_TRUE(rt.input().getKey(engine::Key::W));
  window.apply({Kind::FocusLost, 0, 0, 0, 0, {}});
  window.runFrame(1.0f / 60);
  EXPECT_FALSE(rt.input().getKey(engine::Key::W));

  window.apply({Kind::Minimised, 1, 0, 0, 0, {}});
  EXPECT_TRUE(window.minimised());
  window.apply({Kind::Minimised, 1, 0, 0, 0, {}});
  window.apply({Kind::Minimised, 0, 0, 0, 0, {}});
  EXPECT_FALSE(window.minimised());
}

}  // namespace
}  // namespace app
