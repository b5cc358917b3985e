#pragma once
// One notification of the simulated advert SDK that game code subscribes to (the ads service
// subscribes to all of them at start-up). The agent emits it from its delivery queue, so a
// listener always runs on the frame thread and never inside the game's own call into the SDK.
// Listeners live as long as the agent (until `AdvertSdk::reset`); a listener that refers to a
// scene object should hold an `engine::Handle` to it and skip when it reads empty.

#include <functional>
#include <utility>
#include <vector>

namespace platform {

/// A list of listeners for one notification carrying `Args`.
template <class... Args>
class Notification {
 public:
  using Listener = std::function<void(const Args&...)>;

  /// Adds a listener; listeners run in the order they subscribed. An empty function is ignored.
  void subscribe(Listener listener) {
    if (listener) listeners_.push_back(std::move(listener));
  }
  /// Removes every listener.
  void clear() { listeners_.clear(); }
  /// How many listeners are subscribed.
  std::size_t size() const { return listeners_.size(); }

  /// Calls every listener; a listener may subscribe or clear without disturbing this call.
  void emit(const Args&... args) const {
    if (listeners_.empty()) return;
    const std::vector<Listener> current = listeners_;
    for (const auto& listener : current) listener(args...);
  }

 private:
  std::vector<Listener> listeners_;
};

}  // namespace platform
