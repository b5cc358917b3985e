#pragma once
// Timed sequences: C++20 coroutines that a behaviour starts and that wait on game time.
//
//   Sequence Fade() { co_await wait(1.5f); panel->setActive(false); co_await nextFrame(); }
//   start(Fade());
//
// `wait` counts scaled game time (it stands still while the time scale is 0), `waitUnscaled`
// real frame time, `nextFrame` one frame. A sequence may `co_await` another sequence, which runs
// to its end first. Sequences are never cancelled by the game; they end with their owner object
// (its destruction destroys the coroutine frame, and everything it holds, at the next resume
// pass). Waiting sequences resume after the frame ticks, in the order they were started.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

class Runtime;

namespace detail {
/// What a running sequence waits for; one per started top-level sequence.
struct SequenceTask {
  enum class Wait : std::uint8_t { None, Scaled, Unscaled, Frame };
  Runtime* runtime = nullptr;
  std::coroutine_handle<> resumePoint;
  Wait wait = Wait::None;
  double until = 0;
  std::uint64_t frame = 0;
  bool done = false;
};
}  // namespace detail

/// A timed sequence (coroutine). Move-only; owns its frame until started.
class [[nodiscard]] Sequence {
 public:
  struct promise_type {
    detail::SequenceTask* task = nullptr;
    std::coroutine_handle<> continuation;

    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto& p = h.promise();
        if (p.continuation) return p.continuation;
        if (p.task) p.task->done = true;
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };

  Sequence() = default;
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  ~Sequence() {
    if (handle_) handle_.destroy();
  }

  bool valid() const { return static_cast<bool>(handle_); }
  /// Gives up ownership of the coroutine frame (the runtime takes it when starting).
  std::coroutine_handle<promise_type> release() { return std::exchange(handle_, {}); }

  /// Awaiting a sequence runs it inside the awaiting one, which resumes when it ends.
  struct Awaiter {
    std::coroutine_handle<promise_type> child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
      child.promise().task = parent.promise().task;
      child.promise().continuation = parent;
      return child;
    }
    void await_resume() noexcept {}
  };
  Awaiter operator co_await() const& noexcept { return {handle_}; }

 private:
  explicit Sequence(std::coroutine_handle<promise_type> h) : handle_(h) {}
  std::coroutine_handle<promise_type> handle_;
};

namespace detail {
/// Suspends the awaiting sequence until the wait condition holds.
struct WaitAwaiter {
  SequenceTask::Wait kind;
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Sequence::promise_type> h) noexcept;
  void await_resume() const noexcept {}
};
}  // namespace detail

/// Waits `seconds` of scaled game time (stands still while the time scale is 0). A wait of zero
/// or less resumes on the next frame.
inline detail::WaitAwaiter wait(float seconds) {
  return {detail::SequenceTask::Wait::Scaled, seconds};
}
/// Waits `seconds` of unscaled frame time.
inline detail::WaitAwaiter waitUnscaled(float seconds) {
  return {detail::SequenceTask::Wait::Unscaled, seconds};
}
/// Waits until the next frame's resume pass.
inline detail::WaitAwaiter nextFrame() {
  return {detail::SequenceTask::Wait::Frame, 0};
}

}  // namespace engine
