/*
 * Loads a scene in the background and shows its progress on a bar. Each reading of the progress
 * starts a fill, and the end of that fill either schedules the next reading or allows activation,
 * so the steps never overlap.
 */
#include "play/Loading.h"

#include <functional>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "platform/tween/Tween.h"

namespace game {

void Loading::onFirstFrame() {
  runtime().setTimeScale(1);
  async = runtime().loadSceneAsync(sceneToLoad);
  if (async->failed()) {
    engine::log("Loading: the scene '" + sceneToLoad + "' could not be loaded; staying here");
    return;
  }
  // Without this the scene could be replaced as soon as the load is built, before the bar is full;
  // the final fill's callback lifts it.
  async->setAllowActivation(false);
  progressStep();
}

void Loading::progressStep() {
  if (!async || async->failed()) {
    engine::log("Loading: the load of '" + sceneToLoad + "' stopped; the bar stops");
    return;
  }
  // Callbacks hold a handle, so they do nothing once this behaviour is gone.
  engine::Handle<Loading> self(this);
  const float progress = async->progress();
  // At 0.5 the bar fills to half and the progress is read again after the pause; from 0.9 on, the
  // next fill is the last.
  if (progress < kBuiltProgress) {
    fillTo(progress, [self] {
      if (Loading* loading = self.get())
        loading->invoke(
            [self] {
              if (Loading* again = self.get()) again->progressStep();
            },
            kStepPause);
    });
    return;
  }
  fillTo(1.0f, [self] {
    if (Loading* loading = self.get()) loading->async->setAllowActivation(true);
  });
}

void Loading::fillTo(float target, std::function<void()> then) {
  engine::Handle<engine::Image> bar = fillImag;
  if (!bar) steps_.logNotSet(*this, &Loading::fillImag, "the load runs without a bar");
  // Without a bar the tween still runs, from 0, because its end callback is what moves the load
  // on.
  const float from = bar ? bar->fillAmount() : 0.0f;
  // Tied to this object: the bar stops when the scene goes.
  platform::Tween::value(
      runtime(), from, target, kFillSeconds,
      [bar](float fill) {
        if (engine::Image* image = bar.get()) image->setFillAmount(fill);
      },
      std::move(then))
      .setOwner(&gameObject());
}

void Loading::registerType(engine::TypeBuilder<Loading>& t) {
  t.field("sceneToLoad", &Loading::sceneToLoad);
  t.field("fillImag", &Loading::fillImag);
  t.readOnly("async", &Loading::asyncLoad);
}

}  // namespace game
