#include "app/window/Display.h"

#include <SDL.h>

namespace app {

void chooseVideoDriver(bool offscreen) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, offscreen ? "offscreen" : "x11,wayland");
}

bool displayAvailable() {
  chooseVideoDriver(false);
  // Kept running on success: an X server with no other client (Xvfb) resets when its last
  // client leaves, and a window opened during the reset would find no display.
  return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

}  // namespace app
