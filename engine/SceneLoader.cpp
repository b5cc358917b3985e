/*
 * Turns requests for scenes into built scenes and passes them to the runtime. A plain request only
 * records an index, while a background request creates its source and staging scene straight away
 * and shares its state with the caller through the returned handle. The end-of-frame call then
 * does the remaining work: it builds units, and replaces the active scene once a load is complete.
 * One slot exists for each kind of request.
 */
#include "engine/SceneLoader.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Runtime.h"

namespace engine {

float SceneLoad::progress() const {
  if (done_) return 1.0f;
  // An empty scene gives nothing to divide by and counts as fully built, unless the load failed.
  if (total_ == 0) return failed_ ? 0.0f : 0.9f;
  // With 3 of 4 units built this gives 0.675. A replaced load keeps the fraction it had reached.
  return 0.9f * static_cast<float>(built_) / static_cast<float>(total_);
}

bool SceneLoader::load(std::string_view name) {
  int index = catalogue_.indexOf(name);
  if (index < 0) {
    log("load: no scene named '" + std::string(name) + "' in the catalogue");
    return false;
  }
  return load(index);
}

bool SceneLoader::load(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(catalogue_.size())) {
    log("load: no scene at build index " + std::to_string(buildIndex));
    return false;
  }
  pendingLoad_ = buildIndex;
  return true;
}

std::shared_ptr<SceneLoad> SceneLoader::loadAsync(std::string_view name) {
  int index = catalogue_.indexOf(name);
  if (index < 0) {
    log("load: no scene named '" + std::string(name) + "' in the catalogue");
    auto failed = std::make_shared<SceneLoad>();
    failed->sceneName_ = std::string(name);
    failed->failed_ = true;
    return failed;
  }
  return startAsync(index);
}

std::shared_ptr<SceneLoad> SceneLoader::loadAsync(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(catalogue_.size())) {
    log("load: no scene at build index " + std::to_string(buildIndex));
    auto failed = std::make_shared<SceneLoad>();
    failed->failed_ = true;
    return failed;
  }
  return startAsync(buildIndex);
}

std::shared_ptr<SceneLoad> SceneLoader::startAsync(int index) {
  auto load = std::make_shared<SceneLoad>();
  load->sceneName_ = catalogue_.nameAt(index);
  load->buildIndex_ = index;
  // The source is made before the running background load is touched, so a scene that cannot be
  // built leaves that load going.
  load->source_ = catalogue_.make(index);
  if (!load->source_) {
    log("load: scene '" + load->sceneName_ + "' could not be built");
    load->failed_ = true;
    return load;
  }
  load->staging_ = std::make_unique<Scene>(*runtime_, load->sceneName_, index);
  load->staging_->staging_ = true;
  load->total_ = load->source_->unitCount();
  if (backgroundLoad_) {
    log("load: background load of '" + backgroundLoad_->sceneName_ + "' replaced by '" +
        load->sceneName_ + "'");
    backgroundLoad_->failed_ = true;
    backgroundLoad_->staging_.reset();
  }
  backgroundLoad_ = load;
  // An instant load is built on the spot, so a reader in the same frame already sees 0.9.
  if (loadMode_ == BackgroundLoadMode::Instant)
    while (load->built_ < load->total_) load->source_->buildUnit(load->built_++, *load->staging_);
  return load;
}

void SceneLoader::setMode(BackgroundLoadMode mode, float stepFraction) {
  loadMode_ = mode;
  loadStep_ = stepFraction > 0 ? stepFraction : 0.1f;
}

void SceneLoader::endOfFrame() {
  // The plain load goes first, so when both are ready in one frame the background scene is handed
  // over last.
  loadPending();
  advanceBackgroundLoad();
}

void SceneLoader::abandon() {
  if (backgroundLoad_) backgroundLoad_->staging_.reset();
}

void SceneLoader::loadPending() {
  if (pendingLoad_ < 0) return;
  int index = pendingLoad_;
  // Cleared before building, so a request made during the build or the handover is kept for the
  // next end of frame, and a failed load is not retried.
  pendingLoad_ = -1;
  if (auto source = catalogue_.make(index)) {
    auto scene = std::make_unique<Scene>(*runtime_, catalogue_.nameAt(index), index);
    scene->staging_ = true;
    for (std::size_t u = 0; u < source->unitCount(); ++u) source->buildUnit(u, *scene);
    runtime_->replaceActiveScene(std::move(scene));
  } else {
    log("load: scene '" + catalogue_.nameAt(index) + "' could not be built; staying in '" +
        runtime_->activeScene().name() + "'");
  }
}

void SceneLoader::advanceBackgroundLoad() {
  if (!backgroundLoad_) return;
  // This copy keeps the load alive after the slot is emptied below, even if the caller has dropped
  // its handle.
  auto load = backgroundLoad_;
  // How many units are built by the end of this frame.
  auto wanted = [&]() -> std::size_t {
    switch (loadMode_) {
      case BackgroundLoadMode::Normal:
        return load->built_ + 1;
      case BackgroundLoadMode::Instant:
        return load->total_;
      case BackgroundLoadMode::Step:
        // Each evaluation advances the progress, so `wanted` must be called just once a frame.
        // With a step of 0.25 and 10 units the targets are 3, 5, 8 and 10; rounding up gets the
        // last unit built.
        load->stepProgress_ += loadStep_;
        return static_cast<std::size_t>(
            std::ceil(std::min(1.0, load->stepProgress_) * static_cast<double>(load->total_)));
    }
    return load->built_;
  };
  // The cap matters while a finished load waits for activation, when Normal would still ask for
  // one unit more.
  const std::size_t target = std::min(wanted(), load->total_);
  while (load->built_ < target) load->source_->buildUnit(load->built_++, *load->staging_);
  if (load->built_ == load->total_ && load->allowActivation_) {
    // The slot is emptied before the handover, so a background load started during it does not
    // mark this one as replaced. `done_` is set only afterwards, so until then progress reads 0.9.
    backgroundLoad_.reset();
    load->source_.reset();
    runtime_->replaceActiveScene(std::move(load->staging_));
    load->done_ = true;
  }
}

}  // namespace engine
