/*
 * Translates between SDL events and their recorded form, and passes recorded ones through the
 * layers that turn window input into game input. Size, focus and minimise events act directly on
 * the viewport, the input mapper or the runtime. Keys and the mouse are rebuilt as SDL events and
 * offered to the advert layer first, then to the mapper. Around each frame the advert state is
 * compared, so `beginFrame` and `endFrame` must enclose the runtime's frame.
 */
#include "app/replay/ReplayedWindow.h"

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "platform/ads/AdvertSdk.h"

namespace app {

ReplayedWindow::ReplayedWindow(engine::Runtime& runtime, int windowWidth, int windowHeight)
    : runtime_(runtime),
      viewport_(windowWidth, windowHeight),
      input_(runtime),
      adverts_(platform::AdvertSdk::agent()) {}

SDL_Event ReplayedWindow::toSdl(const RecordedEvent& e) {
  // Zeroed first, so fields a recording does not hold, such as the timestamp or the key's
  // modifiers, read as 0.
  SDL_Event sdl{};
  switch (e.kind) {
    case RecordedEvent::Kind::Key:
      sdl.type = e.b ? SDL_KEYDOWN : SDL_KEYUP;
      sdl.key.state = e.b ? SDL_PRESSED : SDL_RELEASED;
      sdl.key.keysym.sym = static_cast<SDL_Keycode>(e.a);
      sdl.key.repeat = static_cast<Uint8>(e.c != 0);
      break;
    case RecordedEvent::Kind::Motion:
      sdl.type = SDL_MOUSEMOTION;
      sdl.motion.x = e.a;
      sdl.motion.y = e.b;
      break;
    case RecordedEvent::Kind::Button:
      sdl.type = e.b ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      sdl.button.button = static_cast<Uint8>(e.a);
      sdl.button.state = e.b ? SDL_PRESSED : SDL_RELEASED;
      sdl.button.x = e.c;
      sdl.button.y = e.d;
      break;
    case RecordedEvent::Kind::Resize:
      sdl.type = SDL_WINDOWEVENT;
      sdl.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
      sdl.window.data1 = e.a;
      sdl.window.data2 = e.b;
      break;
    case RecordedEvent::Kind::FocusLost:
      sdl.type = SDL_WINDOWEVENT;
      sdl.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
      break;
    case RecordedEvent::Kind::Minimised:
      sdl.type = SDL_WINDOWEVENT;
      sdl.window.event = e.a ? SDL_WINDOWEVENT_MINIMIZED : SDL_WINDOWEVENT_RESTORED;
      break;
    case RecordedEvent::Kind::Click:
      break;  // not one event: `apply` turns it into a press and a release
  }
  return sdl;
}

// `out` is written only when the result is true. Key 97 pressed and held comes out as a 97, b 1, c
// 0 at first, then with c 1 for each repeat.
bool ReplayedWindow::fromSdl(const SDL_Event& sdl, RecordedEvent& out) {
  using Kind = RecordedEvent::Kind;
  switch (sdl.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      out = {Kind::Key,
             static_cast<int>(sdl.key.keysym.sym),
             sdl.type == SDL_KEYDOWN ? 1 : 0,
             sdl.key.repeat ? 1 : 0,
             0,
             {}};
      return true;
    case SDL_MOUSEMOTION:
      out = {Kind::Motion, sdl.motion.x, sdl.motion.y, 0, 0, {}};
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      out = {Kind::Button, sdl.button.button, sdl.type == SDL_MOUSEBUTTONDOWN ? 1 : 0,
             sdl.button.x, sdl.button.y,      {}};
      return true;
    case SDL_WINDOWEVENT:
      switch (sdl.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          out = {Kind::Resize, sdl.window.data1, sdl.window.data2, 0, 0, {}};
          return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          out = {Kind::FocusLost, 0, 0, 0, 0, {}};
          return true;
        case SDL_WINDOWEVENT_MINIMIZED:
          out = {Kind::Minimised, 1, 0, 0, 0, {}};
          return true;
        case SDL_WINDOWEVENT_RESTORED:
          out = {Kind::Minimised, 0, 0, 0, 0, {}};
          return true;
        default:
          return false;
      }
    default:
      return false;
  }
}

void ReplayedWindow::apply(const RecordedEvent& e,
                           const std::function<void(const RecordedEvent&)>& applied) {
  if (e.kind == RecordedEvent::Kind::Click) {
    engine::GameObject* object = runtime_.find(e.path);
    const engine::UiElement* element = nullptr;
    if (object) {
      // Collected afresh for the click, because elements may have moved, appeared or gone since
      // the last one.
      ui_.collect(runtime_);
      for (const engine::UiElement& candidate : ui_.elements())
        if (candidate.object == object) element = &candidate;
    }
    if (!element) {
      engine::log("robots: a recorded click finds no UI element at '" + e.path + "'; skipped");
      // Returns before `applied` is called, so a recording being written anew does not get the
      // skipped click.
      return;
    }
    const engine::Vec2 at = viewport_.toWindow(element->centre());
    // Recorded positions are whole pixels, so the fraction is dropped: a centre at 640.7, 360.2
    // becomes 640, 360.
    const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
    // The pointer is moved there before the press, as a real mouse would be. Each part goes
    // through `apply` again, so the listener and the advert layer see three ordinary events and
    // the listener does not hear the click itself.
    apply({RecordedEvent::Kind::Motion, x, y, 0, 0, {}}, applied);
    apply({RecordedEvent::Kind::Button, SDL_BUTTON_LEFT, 1, x, y, {}}, applied);
    apply({RecordedEvent::Kind::Button, SDL_BUTTON_LEFT, 0, x, y, {}}, applied);
    return;
  }
  // Called before the event takes effect, and also for events the advert layer then takes, so a
  // new recording holds them too.
  if (applied) applied(e);
  switch (e.kind) {
    case RecordedEvent::Kind::Resize:
      viewport_.resize(e.a, e.b);
      return;
    case RecordedEvent::Kind::FocusLost:
      input_.releaseAll();
      return;
    case RecordedEvent::Kind::Minimised:
      // The runtime is told only of changes: a second minimise in a row, or a restore of a window
      // that was not minimised, does nothing.
      if (e.a != 0 && !minimised_) runtime_.applicationPause(true);
      if (e.a == 0 && minimised_) runtime_.applicationPause(false);
      minimised_ = e.a != 0;
      return;
    default:
      break;
  }
  const SDL_Event sdl = toSdl(e);
  // An event the advert layer takes stops here, so a click on an advert does not also press what
  // lies beneath. The size passed is that of the latest recorded resize, not of any real window.
  if (adverts_.handle(sdl, viewport_.windowWidth(), viewport_.windowHeight())) return;
  input_.handle(sdl, viewport_, ui_);
}

void ReplayedWindow::runFrame(float step) {
  beginFrame();
  runtime_.runFrame(step);
  endFrame(step);
}

void ReplayedWindow::beginFrame() {
  advertBefore_ = adverts_.fullScreen();
}

void ReplayedWindow::endFrame(float step) {
  adverts_.update(step);
  // Catches an advert that came up in the runtime's frame or in the update just made. Keys and
  // buttons held at that moment are let go once; an advert already up before the frame causes no
  // further release.
  if (!advertBefore_ && adverts_.fullScreen()) input_.releaseAll();
}

}  // namespace app
