#pragma once
// Registration of the robot-transformation and vehicle behaviours with the type registry, so
// content files and scenario scripts reach them by name. Called at start-up and by test fixtures.

namespace game {

/// Registers the transformation controller, street cars, helicopter boarding, minimap followers,
/// the spider-run button and the controls holder.
void registerTransformTypes();

}  // namespace game
