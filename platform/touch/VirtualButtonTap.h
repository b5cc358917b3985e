#pragma once
// An on-screen button that stands for a virtual button of the cross-platform input: its
// `Tap` (bound to the button's click in content) makes `buttonName` count as pressed in the next
// frame, as a key press mapped to that virtual button does.

#include <string>

#include "engine/Behaviour.h"
#include "engine/reflect/TypeRegistry.h"

namespace platform {

/// Presses a named virtual button for one frame.
class VirtualButtonTap : public engine::Behaviour {
 public:
  /// Registers `buttonName` and `Tap`.
  static void registerType(engine::TypeBuilder<VirtualButtonTap>& t);

  VirtualButtonTap() = default;
  VirtualButtonTap(const VirtualButtonTap& other) = default;

  /// The virtual button pressed ("H", ...); empty: nothing is pressed.
  std::string buttonName;

  /// Presses `buttonName` for the next frame.
  void Tap();
};

}  // namespace platform
