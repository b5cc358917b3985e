#pragma once
// Whether this process can open a window, and which SDL video driver it uses. SDL on its own
// falls back to an invisible offscreen driver when there is no display, so the front end names
// the drivers it accepts: x11 then wayland for a real window, or the offscreen driver on purpose.
// The SDL_VIDEODRIVER environment variable still wins over both (tests and CI set it to
// "offscreen" to render without a display). The executable asks `displayAvailable` before
// choosing between the window and a headless run.

namespace app {

/// Makes SDL use the offscreen driver (`offscreen`) or a real display (x11, then wayland) unless
/// SDL_VIDEODRIVER is set. Call before SDL's video starts.
void chooseVideoDriver(bool offscreen);

/// True when SDL's video starts with the drivers `chooseVideoDriver(false)` accepts (or the one
/// SDL_VIDEODRIVER names). On success SDL's video stays started, holding the display connection
/// until the window front end closes (which stops SDL); on failure nothing is left running.
bool displayAvailable();

}  // namespace app
