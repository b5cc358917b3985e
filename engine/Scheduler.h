#pragma once
// The runtime's scheduler: timed sequences (coroutines started by behaviours) and delayed calls.
// `Runtime` owns one and forwards `startSequence`, `invoke` and `runningSequences` to it; the
// frame loop calls `resume` at its sixth step and `sweep` after destroys and scene changes.
//
// Waits are measured against the runtime's clocks when they start: scaled waits and delayed
// calls on game time (they stand still while the time scale is 0 or the runtime is suspended,
// since neither clock moves then), unscaled waits on real frame time, frame waits on the frame
// count. Sequences resume in the order they were started; a sequence started during a resume
// pass has already run to its first wait and is not resumed again in that pass. A sequence
// ends with its owner object or the behaviour that started it: its frame is destroyed at the
// next sweep. Delayed calls whose owner is gone are dropped without running.

#include <coroutine>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Sequence.h"

namespace engine {

class Runtime;

/// Timed sequences and delayed calls of one runtime.
class Scheduler {
 public:
  /// A scheduler reading the clocks of `runtime`.
  explicit Scheduler(Runtime& runtime) : runtime_(&runtime) {}
  /// Destroys the frames of the sequences still held.
  ~Scheduler() { clear(); }
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  /// Starts `sequence` for `owner`; it runs at once up to its first wait.
  void start(Behaviour& owner, Sequence sequence);
  /// Calls `fn` after `delay` seconds of scaled time unless `owner` (if given) is gone by then.
  void invoke(GameObject* owner, std::function<void()> fn, float delay);
  /// Top-level sequences still running.
  std::size_t running() const;

  /// Resumes the sequences whose wait is over, then runs the delayed calls that are due (calls
  /// those make wait for a later pass).
  void resume();
  /// Destroys the frames of finished sequences and of those whose owner is gone.
  void sweep();
  /// Destroys every sequence frame and drops every delayed call (the runtime shutting down).
  void clear();

 private:
  struct RunningSequence {
    Handle<GameObject> owner;
    /// The behaviour that started it; its frame refers to it, so it ends with it too.
    Handle<Behaviour> starter;
    std::coroutine_handle<Sequence::promise_type> root;
    std::unique_ptr<detail::SequenceTask> task;
    bool alive() const { return owner && starter; }
  };
  struct DelayedCall {
    Handle<GameObject> owner;
    bool owned = false;
    double due = 0;
    std::function<void()> fn;
  };
  bool due(const detail::SequenceTask& task) const;
  void runDueCalls();

  Runtime* runtime_;
  std::vector<RunningSequence> sequences_;
  std::vector<DelayedCall> delayed_;
  std::vector<DelayedCall> dueCalls_;
};

}  // namespace engine
