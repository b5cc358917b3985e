#pragma once
// Holds the notifications of a simulated outside service (the advert SDK, the purchase service)
// and delivers them on the frame thread, from a late-phase frame task of the runtime the service
// is attached to. Nothing queued here ever runs inside the call that queued it, so game code sees
// an outside component's answer at a later point of the frame loop, as it would on a phone.
//
// Timing: `post` runs at the queue's next delivery (this frame's late phase when queued during a
// frame before that phase, else the next frame); `postAfterFrames(fn, n)` runs in the n-th frame
// after the current one (n >= 1), whether it was queued during a frame or between frames.
// Deliveries keep the order in which they were queued; what a delivery queues waits for the next
// one. While detached nothing is delivered and nothing is lost; `clear` drops everything queued.
//
// Contract: `detach` (or the owner's reset) before the attached runtime is destroyed. The owners
// are process-wide objects, destroyed after every runtime, so destroying a queue never touches
// the runtime it was attached to.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Runtime.h"

namespace platform {

/// Frame-thread delivery of a simulated service's notifications.
class DeliveryQueue final : public engine::FrameTask {
 public:
  DeliveryQueue() = default;
  DeliveryQueue(const DeliveryQueue&) = delete;
  DeliveryQueue& operator=(const DeliveryQueue&) = delete;
  ~DeliveryQueue() override = default;

  /// Delivers from `runtime`'s frames from now on (leaving any runtime attached before).
  void attach(engine::Runtime& runtime);
  /// Stops delivering; queued work stays queued.
  void detach();
  /// The runtime delivering, or null.
  engine::Runtime* runtime() const { return runtime_; }

  /// Queues `fn` for the next delivery.
  void post(std::function<void()> fn);
  /// Queues `fn` for the `frames`-th frame after the current one (values below 1 count as 1).
  void postAfterFrames(std::function<void()> fn, int frames = 1);
  /// Drops everything queued, including the rest of a delivery in progress.
  void clear() {
    queued_.clear();
    ++generation_;
  }
  /// Work still queued.
  std::size_t size() const { return queued_.size(); }

  /// Called at every delivery, before the due work runs, with the frame's real time (timers).
  std::function<void(float unscaledDelta)> onTick;

  /// Runs the tick and the work that is due.
  void advance(float delta, float unscaledDelta) override;
  /// Notifications still arrive while the game is suspended behind the service's own screen.
  bool runsWhileSuspended() const override { return true; }

 private:
  struct Entry {
    std::uint64_t dueFrame;
    std::function<void()> fn;
  };
  std::uint64_t frameNow() const { return runtime_ ? runtime_->frameCount() : 0; }

  engine::Runtime* runtime_ = nullptr;
  std::vector<Entry> queued_;
  std::uint64_t generation_ = 0;
};

}  // namespace platform
