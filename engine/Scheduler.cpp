/*
 * Runs coroutines and delayed calls against the runtime's clocks. Starting a sequence runs it to
 * its first wait, where the awaiter stores in the shared task what to continue and when. Each
 * resume pass continues the sequences that are due, sweeps the ended ones if it met any, and then
 * runs the due calls. Coroutine frames are owned through raw handles, so an entry must not be
 * dropped without destroying its frame.
 */
#include "engine/Scheduler.h"

#include <algorithm>

#include "engine/Runtime.h"

namespace engine {

void detail::WaitAwaiter::await_suspend(std::coroutine_handle<Sequence::promise_type> h) noexcept {
  SequenceTask* task = h.promise().task;
  task->resumePoint = h;
  const Runtime& rt = *task->runtime;
  // A wait of zero or negative seconds becomes a frame wait, so it still gives up the current
  // frame: begun in frame 10, it is due once the count reaches 11.
  if (kind == SequenceTask::Wait::Frame || seconds <= 0) {
    task->wait = SequenceTask::Wait::Frame;
    task->frame = rt.frameCount();
  } else if (kind == SequenceTask::Wait::Scaled) {
    task->wait = kind;
    task->until = rt.time() + seconds;
  } else {
    task->wait = kind;
    task->until = rt.unscaledTime() + seconds;
  }
}

void Scheduler::start(Behaviour& owner, Sequence sequence) {
  auto root = sequence.release();
  if (!root) return;
  auto task = std::make_unique<detail::SequenceTask>();
  task->runtime = runtime_;
  task->resumePoint = root;
  // The link must be set before the first resume, because the awaiter reaches the task through the
  // promise.
  root.promise().task = task.get();
  // The body may start further sequences and make the vector reallocate; the task itself is on the
  // heap and stays put.
  detail::SequenceTask* t = task.get();
  sequences_.push_back(
      {Handle<GameObject>(&owner.gameObject()), Handle<Behaviour>(&owner), root, std::move(task)});
  // Runs at once up to its first wait, like any call.
  t->resumePoint.resume();
}

std::size_t Scheduler::running() const {
  return static_cast<std::size_t>(std::count_if(
      sequences_.begin(), sequences_.end(), [](auto& s) { return !s.task->done && s.alive(); }));
}

void Scheduler::invoke(GameObject* owner, std::function<void()> fn, float delay) {
  // The flag records that an owner was given, which tells a call without an owner from one whose
  // owner has since gone.
  delayed_.push_back(
      {Handle<GameObject>(owner), owner != nullptr, runtime_->time() + delay, std::move(fn)});
}

bool Scheduler::due(const detail::SequenceTask& task) const {
  switch (task.wait) {
    case detail::SequenceTask::Wait::Scaled:
      return runtime_->time() + Runtime::kTimeEpsilon >= task.until;
    case detail::SequenceTask::Wait::Unscaled:
      return runtime_->unscaledTime() + Runtime::kTimeEpsilon >= task.until;
    case detail::SequenceTask::Wait::Frame:
      return runtime_->frameCount() > task.frame;
    case detail::SequenceTask::Wait::None:
      return true;
  }
  return true;
}

void Scheduler::resume() {
  // Entries started during this pass sit past `n` and have already run up to their first wait.
  std::size_t n = sequences_.size();
  bool finished = false;
  for (std::size_t i = 0; i < n; ++i) {
    detail::SequenceTask* t = sequences_[i].task.get();
    if (t->done || !sequences_[i].alive()) {
      finished = true;
      continue;
    }
    if (!due(*t)) continue;
    // Reset before resuming, since the body stores its next wait here and a later reset would wipe
    // it out.
    t->wait = detail::SequenceTask::Wait::None;
    t->resumePoint.resume();
    if (t->done) finished = true;
  }
  // Erasing waits until the loop is over, as it would shift the entries still to be visited.
  if (finished) sweep();
  runDueCalls();
}

void Scheduler::runDueCalls() {
  // Take the due ones out first, so calls they make are kept for later.
  const double now = runtime_->time();
  for (std::size_t i = 0; i < delayed_.size();) {
    DelayedCall& c = delayed_[i];
    if (c.owned && !c.owner) {
      delayed_.erase(delayed_.begin() + static_cast<std::ptrdiff_t>(i));
    } else if (now + Runtime::kTimeEpsilon >= c.due) {
      dueCalls_.push_back(std::move(c));
      // The index stays, because the next entry moves into this place. Calls due together
      // therefore run in the order they were requested, not by due time.
      delayed_.erase(delayed_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  // Owners are tested again here, as an earlier call in this batch may have ended one.
  for (std::size_t i = 0; i < dueCalls_.size(); ++i)
    if (!dueCalls_[i].owned || dueCalls_[i].owner) dueCalls_[i].fn();
  dueCalls_.clear();
}

void Scheduler::sweep() {
  for (std::size_t i = 0; i < sequences_.size();) {
    auto& s = sequences_[i];
    if (s.task->done || !s.alive()) {
      // The handle is copied out because erasing ends the entry that `s` refers to, and the task
      // with it.
      auto root = s.root;
      sequences_.erase(sequences_.begin() + static_cast<std::ptrdiff_t>(i));
      // Destroying the frame runs its locals' destructors, which may not start sequences.
      root.destroy();
    } else {
      ++i;
    }
  }
}

void Scheduler::clear() {
  for (auto& s : sequences_) s.root.destroy();
  sequences_.clear();
  delayed_.clear();
  dueCalls_.clear();
}

}  // namespace engine
