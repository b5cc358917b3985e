#pragma once
// Threads that share a frame's collection work with the thread that asks for it. `run(count,
// job)` calls `job(i, worker)` once for every i in [0, count), on the calling thread (worker 0)
// and on the helpers (workers 1 to `helpers()`) at once, each taking the next index as it
// finishes one, so each worker meets its indices in increasing order; it returns when every call
// has returned. The jobs must only read what the others may read at the same time and write to
// places of their own. With no helpers (a machine of few cores) the caller runs every job itself.
// Nothing is allocated per run.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace app {

class CollectHelpers {
 public:
  /// `threads` helpers beside the caller (none for 0 or less).
  explicit CollectHelpers(int threads);
  ~CollectHelpers();
  CollectHelpers(const CollectHelpers&) = delete;
  CollectHelpers& operator=(const CollectHelpers&) = delete;

  /// Helpers for a frame collector on this machine: a few, leaving the other cores to the
  /// rasterizer and the rest of the frame.
  static int suggested();

  /// How many helpers run beside the caller.
  int helpers() const { return static_cast<int>(threads_.size()); }

  /// Calls `job(i, worker)` for each i in [0, count) across the caller and the helpers.
  template <class Job>
  void run(int count, Job& job) {
    run(
        count, [](void* context, int i, int worker) { (*static_cast<Job*>(context))(i, worker); },
        &job);
  }

 private:
  using Call = void (*)(void*, int, int);
  void run(int count, Call call, void* context);
  void serve(int worker);
  void take(int worker);

  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::uint64_t round_ = 0;
  int busy_ = 0;
  bool stop_ = false;
  Call call_ = nullptr;
  void* context_ = nullptr;
  int count_ = 0;
  std::atomic<int> next_{0};
  std::vector<std::thread> threads_;
};

}  // namespace app
