#pragma once
// The local axis a rotor spinner turns about.

namespace game {

/// Local axis of a rotor spinner.
enum class Axis { X = 0, Y = 1, Z = 2 };

}  // namespace game
