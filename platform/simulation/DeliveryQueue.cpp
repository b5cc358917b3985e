#include "platform/simulation/DeliveryQueue.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace platform {

void DeliveryQueue::attach(engine::Runtime& runtime) {
  if (runtime_ == &runtime) return;
  detach();
  runtime_ = &runtime;
  runtime_->addFrameTask(engine::FramePhase::Late, this);
}

void DeliveryQueue::detach() {
  if (!runtime_) return;
  runtime_->removeFrameTask(this);
  runtime_ = nullptr;
}

void DeliveryQueue::post(std::function<void()> fn) {
  if (fn) queued_.push_back({frameNow(), std::move(fn)});
}

void DeliveryQueue::postAfterFrames(std::function<void()> fn, int frames) {
  if (fn)
    queued_.push_back(
        {frameNow() + static_cast<std::uint64_t>(frames < 1 ? 1 : frames), std::move(fn)});
}

void DeliveryQueue::advance(float /*delta*/, float unscaledDelta) {
  if (onTick) onTick(unscaledDelta);
  const std::uint64_t now = frameNow();
  auto isDue = [now](const Entry& e) { return e.dueFrame <= now; };
  if (std::none_of(queued_.begin(), queued_.end(), isDue)) return;
  // The due work is taken out first: what it queues goes to the queue, never into this batch.
  std::vector<Entry> due;
  auto firstLater = std::stable_partition(queued_.begin(), queued_.end(), isDue);
  due.assign(std::make_move_iterator(queued_.begin()), std::make_move_iterator(firstLater));
  queued_.erase(queued_.begin(), firstLater);
  const std::uint64_t generation = generation_;
  for (auto& e : due) {
    e.fn();
    // A clear() from inside the work (a reset) drops the rest of the batch as well.
    if (generation_ != generation) return;
  }
}

}  // namespace platform
