#include "platform/tween/Tween.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Runtime.h"

namespace platform {

namespace {

float eased(Tween::Ease ease, float t) {
  switch (ease) {
    case Tween::Ease::EaseInOut:
      return t * t * (3 - 2 * t);
    case Tween::Ease::Linear:
      break;
  }
  return t;
}

/// One running tween, registered with its runtime as a late frame task.
class TweenTask final : public engine::FrameTask {
 public:
  void advance(float delta, float unscaledDelta) override;
  /// Unregisters and frees the task (deferred while one of its callbacks runs).
  void stop();

  std::uint64_t id = 0;
  engine::Runtime* runtime = nullptr;
  float from = 0, to = 0, duration = 0, elapsed = 0;
  bool unscaled = false;
  Tween::Ease ease = Tween::Ease::Linear;
  std::uint64_t startFrame = 0;
  engine::Handle<engine::GameObject> owner;
  bool hasOwner = false;
  std::function<void(float)> onUpdate;
  std::function<void()> onComplete;
  bool running = true;
  bool inUpdate = false;
};

/// Every running tween of the process by id. Tasks live here, not in the runtime, which only
/// holds them as frame tasks; a task is freed when it ends.
std::unordered_map<std::uint64_t, std::unique_ptr<TweenTask>>& tasks() {
  static std::unordered_map<std::uint64_t, std::unique_ptr<TweenTask>> all;
  return all;
}

std::uint64_t nextId = 1;

TweenTask* findRunning(std::uint64_t id) {
  auto it = tasks().find(id);
  return it != tasks().end() && it->second->running ? it->second.get() : nullptr;
}

void TweenTask::stop() {
  running = false;
  runtime->removeFrameTask(this);
  std::uint64_t key = id;
  if (!inUpdate) tasks().erase(key);  // frees this
}

void TweenTask::advance(float delta, float unscaledDelta) {
  if (!running || runtime->frameCount() == startFrame) return;
  if (hasOwner && !owner) {
    stop();
    return;
  }
  elapsed += unscaled ? unscaledDelta : delta;
  bool done = !(elapsed < duration);
  float value = done ? to : engine::lerp(from, to, eased(ease, elapsed / duration));
  if (onUpdate) {
    inUpdate = true;
    onUpdate(value);
    inUpdate = false;
    if (!running) {  // cancelled by its own update
      std::uint64_t key = id;
      tasks().erase(key);
      return;
    }
  }
  if (!done) return;
  // Free the task before completing, so the callback sees it ended and may start new tweens.
  auto complete = std::move(onComplete);
  stop();
  if (complete) complete();
}

}  // namespace

Tween Tween::value(engine::Runtime& runtime, float from, float to, float duration,
                   std::function<void(float)> onUpdate, std::function<void()> onComplete,
                   bool unscaled) {
  if (!(duration >= 0)) {
    engine::log("Tween: duration " + std::to_string(duration) + " read as 0");
    duration = 0;
  }
  auto task = std::make_unique<TweenTask>();
  task->id = nextId++;
  task->runtime = &runtime;
  task->from = from;
  task->to = to;
  task->duration = duration;
  task->unscaled = unscaled;
  task->startFrame = runtime.frameCount();
  task->onUpdate = std::move(onUpdate);
  task->onComplete = std::move(onComplete);
  TweenTask& ref = *task;
  tasks().emplace(ref.id, std::move(task));
  // Tweens of a runtime end with it, so none outlives the frame-task list it sits in.
  static std::unordered_set<engine::Runtime*> hooked;
  if (hooked.insert(&runtime).second)
    runtime.addShutdownHook([rt = &runtime] {
      cancelAll(*rt);
      hooked.erase(rt);
    });
  runtime.addFrameTask(engine::FramePhase::Late, &ref);
  return Tween(ref.id);
}

void Tween::cancelAll(engine::Runtime& runtime) {
  std::vector<std::uint64_t> ids;
  for (auto& [id, task] : tasks())
    if (task->runtime == &runtime && task->running) ids.push_back(id);
  for (std::uint64_t id : ids) Tween(id).cancel();
}

Tween& Tween::setEase(Ease ease) {
  if (TweenTask* task = findRunning(id_)) task->ease = ease;
  return *this;
}

Tween& Tween::setOwner(engine::Handle<engine::GameObject> owner) {
  if (TweenTask* task = findRunning(id_)) {
    task->owner = std::move(owner);
    task->hasOwner = true;
  }
  return *this;
}

void Tween::cancel() {
  if (TweenTask* task = findRunning(id_)) task->stop();
}

bool Tween::isRunning() const {
  return findRunning(id_) != nullptr;
}

}  // namespace platform
