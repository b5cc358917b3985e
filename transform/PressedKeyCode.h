#pragma once
// The index of a flight key, as the control panel reports the held ones.

namespace game {

/// Index of a flight key in `ControlPanel::keyCodes`.
enum class PressedKeyCode {
  SpeedUpPressed = 0,
  SpeedDownPressed = 1,
  ForwardPressed = 2,
  BackPressed = 3,
  LeftPressed = 4,
  RightPressed = 5,
  TurnLeftPressed = 6,
  TurnRightPressed = 7,
};

/// Number of flight keys.
inline constexpr int kFlightKeyCount = 8;

}  // namespace game
