/*
 * Turns raw device state into held, down and up flags once a frame, and converts between key names
 * and codes. Setters record raw state and queue the changed entry; `beginFrame` steps the queue,
 * and the getters read the flags it leaves, so a change made after `beginFrame` stays unseen until
 * the next call. Keys live in an array indexed by code, virtual buttons and touch controls in
 * lists searched by name.
 */
#include "engine/Input.h"

#include <cctype>
#include <charconv>

namespace engine {

namespace {
struct KeyNameEntry {
  const char* name;
  Key key;
};
// Order matters where names share a key: `keyName` returns the first match, so Key::Return reads
// back as "Return", not "Enter".
constexpr KeyNameEntry kKeyNames[] = {
    {"Backspace", Key::Backspace},
    {"Tab", Key::Tab},
    {"Return", Key::Return},
    {"Enter", Key::Return},
    {"Escape", Key::Escape},
    {"Space", Key::Space},
    {"Delete", Key::Delete},
    {"UpArrow", Key::UpArrow},
    {"DownArrow", Key::DownArrow},
    {"RightArrow", Key::RightArrow},
    {"LeftArrow", Key::LeftArrow},
    {"Up", Key::UpArrow},
    {"Down", Key::DownArrow},
    {"Right", Key::RightArrow},
    {"Left", Key::LeftArrow},
    {"Insert", Key::Insert},
    {"Home", Key::Home},
    {"End", Key::End},
    {"PageUp", Key::PageUp},
    {"PageDown", Key::PageDown},
    {"RightShift", Key::RightShift},
    {"LeftShift", Key::LeftShift},
    {"RightControl", Key::RightControl},
    {"LeftControl", Key::LeftControl},
    {"RightAlt", Key::RightAlt},
    {"LeftAlt", Key::LeftAlt},
    {"Mouse0", Key::Mouse0},
    {"Mouse1", Key::Mouse1},
    {"Mouse2", Key::Mouse2},
};

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Guards indexing of `keys_`: None (0), negative codes and codes from 512 up are refused.
bool validCode(Key key) {
  int k = static_cast<int>(key);
  return k > 0 && k < Input::kKeyCount;
}
}  // namespace

// The order of attempts settles ambiguous input: "8" is the digit key (code 56), not Backspace
// (code 8), while "13" falls through to the decimal branch and gives Return.
std::optional<Key> keyFromName(std::string_view name) {
  if (name.empty()) return std::nullopt;
  if (name.size() == 1) {
    unsigned char c = static_cast<unsigned char>(name[0]);
    if (std::isalnum(c)) return static_cast<Key>(std::tolower(c));
  }
  for (const auto& e : kKeyNames)
    if (equalsIgnoreCase(name, e.name)) return e.key;
  if (name.size() == 6 && equalsIgnoreCase(name.substr(0, 5), "Alpha") &&
      std::isdigit(static_cast<unsigned char>(name[5])))
    return static_cast<Key>(name[5]);
  // "F5" gives 282 + 5 - 1 = 286. "F13" fails the range check here and the decimal parse below, so
  // it yields no key.
  if ((name[0] == 'F' || name[0] == 'f') && name.size() <= 3) {
    int n = 0;
    auto [p, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), n);
    if (ec == std::errc{} && p == name.data() + name.size() && n >= 1 && n <= 12)
      return static_cast<Key>(static_cast<int>(Key::F1) + n - 1);
  }
  int code = 0;
  auto [p, ec] = std::from_chars(name.data(), name.data() + name.size(), code);
  // Requiring the parse to reach the end rejects input such as "13x". A code in range passes even
  // when no enumerator has that value.
  if (ec == std::errc{} && p == name.data() + name.size() && validCode(static_cast<Key>(code)))
    return static_cast<Key>(code);
  return std::nullopt;
}

std::string keyName(Key key) {
  int k = static_cast<int>(key);
  if (k >= 'a' && k <= 'z') return std::string(1, static_cast<char>(std::toupper(k)));
  if (k >= '0' && k <= '9') return std::string(1, static_cast<char>(k));
  if (k >= static_cast<int>(Key::F1) && k <= static_cast<int>(Key::F12))
    return "F" + std::to_string(k - static_cast<int>(Key::F1) + 1);
  for (const auto& e : kKeyNames)
    if (e.key == key) return e.name;
  return {};
}

// `code` must already be a valid index. The `queued` flag lets each code in once, so
// `queuedKeys_`, sized for all codes, cannot overflow.
void Input::queueKey(std::size_t code) {
  State& s = keys_[code];
  if (s.queued) return;
  s.queued = true;
  queuedKeys_[queuedKeyCount_++] = static_cast<std::uint16_t>(code);
}

void Input::queueNamed(State& s) {
  s.queued = true;
  namedQueued_ = true;
}

void Input::setKey(Key key, bool held) {
  if (!validCode(key)) return;
  const auto code = static_cast<std::size_t>(key);
  if (keys_[code].raw == held) return;
  keys_[code].raw = held;
  queueKey(code);
}

// Needs no queueing, because `beginFrame` steps the pointer on every call.
void Input::setPointer(bool held) {
  pointer_.raw = held;
}

void Input::tapVirtual(std::string_view name) {
  State& s = named(virtual_, name);
  // `raw` is left alone, so tapping a button that is already held raises no second down.
  s.tap = true;
  queueNamed(s);
}

void Input::setVirtual(std::string_view name, bool held) {
  State& s = named(virtual_, name);
  s.raw = held;
  queueNamed(s);
}

void Input::setTouch(std::string_view name, bool held) {
  State& s = named(touch_, name);
  s.raw = held;
  queueNamed(s);
}

// Clears raw state only. Held flags last until the next `beginFrame`, where the release shows up
// as an ordinary up.
void Input::releaseAll() {
  // A key at rest with its raw state up stays at rest; a queued one is stepped anyway.
  for (std::size_t code = 0; code < keys_.size(); ++code)
    if (keys_[code].raw) {
      keys_[code].raw = false;
      queueKey(code);
    }
  pointer_.raw = false;
  for (auto& n : virtual_) {
    n.state.raw = false;
    queueNamed(n.state);
  }
  for (auto& n : touch_) {
    n.state.raw = false;
    queueNamed(n.state);
  }
}

void Input::step(State& s) {
  // A tap is one frame of press: down and held in the next frame, released in the one after.
  bool now = s.raw || s.tap;
  s.tap = false;
  // Both edges compare with the previous `held`, so `held` must be assigned last. Pressed from
  // rest: down is true; still pressed one step later: `held` is already true, so down drops.
  s.down = now && !s.held;
  s.up = !now && s.held;
  s.held = now;
}

bool Input::stepNamed(std::vector<Named>& list) {
  bool queued = false;
  for (auto& n : list) {
    if (!n.state.queued) continue;
    step(n.state);
    // An entry showing an edge needs one more step to clear it; one without an edge is at rest and
    // leaves the queue.
    n.state.queued = n.state.down || n.state.up;
    queued = queued || n.state.queued;
  }
  return queued;
}

void Input::beginFrame() {
  // Only the states that changed are stepped; one pressed or released in this frame stays
  // queued for the next, which clears its flag.
  std::size_t kept = 0;
  // Compacts the queue in place; `kept` never passes `i`, so no unread code is overwritten. A key
  // pressed and kept down is stepped twice, once to raise down and once to clear it, then costs
  // nothing until its raw state changes.
  for (std::size_t i = 0; i < queuedKeyCount_; ++i) {
    const std::uint16_t code = queuedKeys_[i];
    State& s = keys_[code];
    step(s);
    if (s.down || s.up)
      queuedKeys_[kept++] = code;
    else
      s.queued = false;
  }
  queuedKeyCount_ = kept;
  step(pointer_);
  if (namedQueued_) {
    // Both lists are stepped before the results are combined; calling them inside the `||` would
    // skip the touch list whenever a button stayed queued.
    const bool buttons = stepNamed(virtual_);
    const bool touches = stepNamed(touch_);
    namedQueued_ = buttons || touches;
  }
}

bool Input::getKey(Key key) const {
  return validCode(key) && keys_[static_cast<std::size_t>(key)].held;
}
bool Input::getKeyDown(Key key) const {
  return validCode(key) && keys_[static_cast<std::size_t>(key)].down;
}
bool Input::getKeyUp(Key key) const {
  return validCode(key) && keys_[static_cast<std::size_t>(key)].up;
}
// Looks at `keys_` alone, so the pointer, virtual buttons and touch controls do not count.
bool Input::anyKey() const {
  for (const auto& k : keys_)
    if (k.held || k.down) return true;
  return false;
}

Input::State* Input::findNamed(std::vector<Named>& list, std::string_view name) {
  for (auto& n : list)
    if (n.name == name) return &n.state;
  return nullptr;
}
const Input::State* Input::findNamed(const std::vector<Named>& list, std::string_view name) {
  for (const auto& n : list)
    if (n.name == name) return &n.state;
  return nullptr;
}
// Adds an entry at rest for a new name. The push may reallocate the list, so use the returned
// reference before another name is added.
Input::State& Input::named(std::vector<Named>& list, std::string_view name) {
  if (State* s = findNamed(list, name)) return *s;
  list.push_back({std::string(name), {}});
  return list.back().state;
}

// An unknown name reads as not pressed and, unlike in the setters, adds no entry.
bool Input::getButton(std::string_view name) const {
  const State* s = findNamed(virtual_, name);
  return s && (s->held || s->down);
}
bool Input::getButtonDown(std::string_view name) const {
  const State* s = findNamed(virtual_, name);
  return s && s->down;
}
bool Input::getButtonUp(std::string_view name) const {
  const State* s = findNamed(virtual_, name);
  return s && s->up;
}
bool Input::touchHeld(std::string_view name) const {
  const State* s = findNamed(touch_, name);
  return s && (s->held || s->down);
}
bool Input::touchDown(std::string_view name) const {
  const State* s = findNamed(touch_, name);
  return s && s->down;
}
bool Input::touchUp(std::string_view name) const {
  const State* s = findNamed(touch_, name);
  return s && s->up;
}

}  // namespace engine
