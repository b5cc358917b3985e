#pragma once
// Registers every class the game's content, buttons, messages and scenario scripts name: the
// engine's components and assets, the platform stand-ins, the game's behaviours and the scenario
// driver's own `Probe`. The executable calls `registerAllTypes` once at start-up, before content
// is checked; tests that load content call it too. Calling it again re-registers everything.

namespace app {

/// Registers the engine's, the platform's, the game's and the driver's classes.
void registerAllTypes();

}  // namespace app
