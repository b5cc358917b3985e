#include "engine/Input.h"

#include <cctype>
#include <charconv>

namespace engine {

namespace {
struct KeyNameEntry {
  const char* name;
  Key key;
};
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

bool validCode(Key key) {
  int k = static_cast<int>(key);
  return k > 0 && k < Input::kKeyCount;
}
}  // namespace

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
  if ((name[0] == 'F' || name[0] == 'f') && name.size() <= 3) {
    int n = 0;
    auto [p, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), n);
    if (ec == std::errc{} && p == name.data() + name.size() && n >= 1 && n <= 12)
      return static_cast<Key>(static_cast<int>(Key::F1) + n - 1);
  }
  int code = 0;
  auto [p, ec] = std::from_chars(name.data(), name.data() + name.size(), code);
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

void Input::setKey(Key key, bool held) {
  if (validCode(key)) keys_[static_cast<std::size_t>(key)].raw = held;
}

void Input::setPointer(bool held) {
  pointer_.raw = held;
}

void Input::tapVirtual(std::string_view name) {
  named(virtual_, name).tap = true;
}

void Input::setVirtual(std::string_view name, bool held) {
  named(virtual_, name).raw = held;
}

void Input::setTouch(std::string_view name, bool held) {
  named(touch_, name).raw = held;
}

void Input::releaseAll() {
  for (auto& k : keys_) k.raw = false;
  pointer_.raw = false;
  for (auto& n : virtual_) n.state.raw = false;
  for (auto& n : touch_) n.state.raw = false;
}

void Input::step(State& s) {
  // A tap is one frame of press: down and held in the next frame, released in the one after.
  bool now = s.raw || s.tap;
  s.tap = false;
  s.down = now && !s.held;
  s.up = !now && s.held;
  s.held = now;
}

void Input::beginFrame() {
  for (auto& k : keys_) step(k);
  step(pointer_);
  for (auto& n : virtual_) step(n.state);
  for (auto& n : touch_) step(n.state);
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
Input::State& Input::named(std::vector<Named>& list, std::string_view name) {
  if (State* s = findNamed(list, name)) return *s;
  list.push_back({std::string(name), {}});
  return list.back().state;
}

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
