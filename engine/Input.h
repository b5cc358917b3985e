#pragma once
// Input state read by behaviours: keyboard keys by engine key code, the primary pointer, the
// cross-platform virtual buttons by name, and the touch-controls layer's buttons and keys by
// name. Devices (the window, the scenario driver) set the raw state at any time; `beginFrame`
// (frame step 1) turns it into held / pressed-this-frame / released-this-frame.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

/// Engine key codes: printable keys use their lower-case character code; the rest are named.
enum class Key : int {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Return = 13,
  Escape = 27,
  Space = 32,
  Alpha0 = '0',
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  A = 'a',
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Delete = 127,
  UpArrow = 273,
  DownArrow,
  RightArrow,
  LeftArrow,
  Insert,
  Home,
  End,
  PageUp,
  PageDown,
  F1 = 282,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  RightShift = 303,
  LeftShift,
  RightControl,
  LeftControl,
  RightAlt,
  LeftAlt,
  Mouse0 = 323,
  Mouse1,
  Mouse2,
};

/// Parses a key name ("Space", "A", "a", "1", "LeftShift", "UpArrow") or a decimal key code.
std::optional<Key> keyFromName(std::string_view name);
/// The canonical name of a key ("" for an unknown code).
std::string keyName(Key key);

/// The input state of one frame.
class Input {
 public:
  static constexpr int kKeyCount = 512;

  // --- devices set these ---
  void setKey(Key key, bool held);
  void setPointer(bool held);
  void setPointerPosition(Vec2 position) { pointerPosition_ = position; }
  /// The virtual button counts as pressed (down, held, up) in the next frame only.
  void tapVirtual(std::string_view name);
  void setVirtual(std::string_view name, bool held);
  void setTouch(std::string_view name, bool held);
  /// Releases everything (focus lost, scene driver reset).
  void releaseAll();

  /// Frame step 1: derive this frame's pressed and released flags from the raw state.
  void beginFrame();

  // --- behaviours read these ---
  bool getKey(Key key) const;
  bool getKeyDown(Key key) const;
  bool getKeyUp(Key key) const;
  bool anyKey() const;

  bool pointerHeld() const { return pointer_.held; }
  bool pointerDown() const { return pointer_.down; }
  bool pointerUp() const { return pointer_.up; }
  Vec2 pointerPosition() const { return pointerPosition_; }

  /// Cross-platform virtual buttons.
  bool getButton(std::string_view name) const;
  bool getButtonDown(std::string_view name) const;
  bool getButtonUp(std::string_view name) const;

  /// Touch-controls buttons and keys held by name.
  bool touchHeld(std::string_view name) const;
  bool touchDown(std::string_view name) const;
  bool touchUp(std::string_view name) const;

 private:
  struct State {
    bool raw = false;
    bool tap = false;
    bool held = false;
    bool down = false;
    bool up = false;
    /// Waiting for the next frame step: its raw state changed, or it was pressed or released
    /// in this frame. Every other state is at rest, and a step would leave it as it is.
    bool queued = false;
  };
  struct Named {
    std::string name;
    State state;
  };
  static void step(State& s);
  static State* findNamed(std::vector<Named>& list, std::string_view name);
  static const State* findNamed(const std::vector<Named>& list, std::string_view name);
  static State& named(std::vector<Named>& list, std::string_view name);
  void queueKey(std::size_t code);
  void queueNamed(State& s);
  /// Steps the queued states of a named list; true when one stays queued.
  static bool stepNamed(std::vector<Named>& list);

  std::array<State, kKeyCount> keys_{};
  State pointer_;
  Vec2 pointerPosition_{};
  std::vector<Named> virtual_;
  std::vector<Named> touch_;
  /// The codes of the queued keys (each at most once), and how many there are.
  std::array<std::uint16_t, kKeyCount> queuedKeys_{};
  std::size_t queuedKeyCount_ = 0;
  /// Whether a virtual button or touch state is queued.
  bool namedQueued_ = false;
};

}  // namespace engine
