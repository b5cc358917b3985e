#pragma once
// Registers the engine's own component and asset classes with the type registry, under the
// names content files and scenario scripts use.

namespace engine {

/// Registers Behaviour, the UI components, audio, renderers, animation and asset classes.
void registerEngineTypes();

}  // namespace engine
