#include "app/window/Display.h"

#include <SDL.h>

#include <cstdlib>

namespace app {

void chooseVideoDriver(bool offscreen) {
  // Wayland only where a compositor is named: probing for one without it prints an error of
  // libwayland's own on the terminal.
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* real = wayland && *wayland ? "x11,wayland" : "x11";
  SDL_SetHint(SDL_HINT_VIDEODRIVER, offscreen ? "offscreen" : real);
}

bool displayAvailable() {
  chooseVideoDriver(false);
  // Kept running on success: an X server with no other client (Xvfb) resets when its last
  // client leaves, and a window opened during the reset would find no display.
  return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

}  // namespace app
