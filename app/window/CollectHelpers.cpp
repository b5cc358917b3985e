/*
 * Shares indexed calls among a fixed set of threads. run publishes the job under the mutex and
 * raises round_, which wakes each helper in serve; caller and helpers then draw indices from next_
 * until it reaches count_.
 */
#include "app/window/CollectHelpers.h"

#include <algorithm>

namespace app {

CollectHelpers::CollectHelpers(int threads) {
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this, i] { serve(i + 1); });
}

CollectHelpers::~CollectHelpers() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

int CollectHelpers::suggested() {
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(cores / 2, 0, 7);
}

void CollectHelpers::take(int worker) {
  // Relaxed order is enough because the counter only hands out distinct indices; the mutex
  // publishes the job's fields.
  for (int i = next_.fetch_add(1, std::memory_order_relaxed); i < count_;
       i = next_.fetch_add(1, std::memory_order_relaxed))
    call_(context_, i, worker);
}

void CollectHelpers::run(int count, Call call, void* context) {
  if (count <= 0) return;
  if (threads_.empty() || count == 1) {
    for (int i = 0; i < count; ++i) call(context, i, 0);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    call_ = call;
    context_ = context;
    count_ = count;
    next_.store(0, std::memory_order_relaxed);
    // Counts every helper, even one that finds no index left, so run cannot return while a helper
    // may still read this job.
    busy_ = helpers();
    ++round_;
  }
  wake_.notify_all();
  take(0);
  std::unique_lock lock(mutex_);
  done_.wait(lock, [this] { return busy_ == 0; });
}

void CollectHelpers::serve(int worker) {
  std::uint64_t seen = 0;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      // Comparing rounds ignores spurious wakes and catches a round announced before this thread
      // began to wait.
      wake_.wait(lock, [&] { return stop_ || round_ != seen; });
      if (stop_) return;
      seen = round_;
    }
    take(worker);
    {
      std::lock_guard lock(mutex_);
      --busy_;
    }
    done_.notify_one();
  }
}

}  // namespace app
