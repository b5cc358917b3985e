/*
 * Runs an image's alpha cross-fades and keeps its opacity and fill amount within 0..1. Starting a
 * fade fills the `Fade` record and registers the image as a late-phase frame task; `advance` then
 * moves alpha until the duration is reached. The record's `runtime` pointer doubles as the running
 * flag, so ending a fade goes through `stopFade`, which unregisters the task and clears the
 * pointer together.
 */
#include "engine/ui/Image.h"

#include "engine/reflect/TypeRegistry.h"

#include <cmath>
#include <string>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/reflect/ScriptArgs.h"
#include "engine/render/Sprite.h"

namespace engine {

Image::~Image() {
  stopFade();
}

void Image::setAlpha(float alpha) {
  if (std::isnan(alpha)) {
    log("Image '" + name() + "': alpha that is not a number ignored");
    return;
  }
  // A fade left running would overwrite the new alpha in its next `advance`. A value that is not a
  // number has already returned, so it leaves the fade running.
  stopFade();
  alpha_ = clamp01(alpha);
}

void Image::setFillAmount(float amount) {
  if (std::isnan(amount)) {
    log("Image '" + name() + "': fill amount that is not a number ignored");
    return;
  }
  fillAmount_ = clamp01(amount);
}

void Image::crossFadeAlpha(float target, float duration, bool ignoreTimeScale) {
  if (std::isnan(target)) {
    log("Image '" + name() + "': cross-fade to a target that is not a number ignored");
    return;
  }
  // The negated test also catches a duration that is not a number, which `duration < 0` would let
  // through.
  if (!(duration >= 0)) {
    log("Image '" + name() + "': cross-fade duration " + std::to_string(duration) + " read as 0");
    duration = 0;
  }
  target = clamp01(target);
  if (duration == 0 || !isActiveAndEnabled()) {
    stopFade();
    alpha_ = target;
    return;
  }
  // `alpha_` holds what a replaced fade has reached, so the new one goes on without a jump:
  // stopped at 0.4, it starts from 0.4.
  fade_->from = alpha_;
  fade_->target = target;
  fade_->duration = duration;
  fade_->elapsed = 0;
  fade_->unscaled = ignoreTimeScale;
  fade_->startFrame = runtime().frameCount();
  // A fade being replaced has its task registered already; only an idle image adds one.
  if (!fade_->runtime) {
    fade_->runtime = &runtime();
    fade_->runtime->addFrameTask(FramePhase::Late, this);
  }
}

void Image::advance(float delta, float unscaledDelta) {
  // The frame that started the fade is skipped, so its delta, which covers time before the call,
  // does not count.
  if (!fade_->runtime || fade_->runtime->frameCount() == fade_->startFrame) return;
  fade_->elapsed += fade_->unscaled ? unscaledDelta : delta;
  // Testing before interpolating keeps the ratio below 1 and ends on the exact target. Fading from
  // 1 to 0 over 2 seconds, an elapsed 0.5 gives alpha 0.75.
  if (fade_->elapsed >= fade_->duration) {
    alpha_ = fade_->target;
    stopFade();
    return;
  }
  alpha_ = lerp(fade_->from, fade_->target, fade_->elapsed / fade_->duration);
}

void Image::onDisable() {
  if (!isFading()) return;
  alpha_ = fade_->target;
  stopFade();
}

void Image::stopFade() {
  if (!fade_->runtime) return;
  fade_->runtime->removeFrameTask(this);
  fade_->runtime = nullptr;
}

void Image::registerType(TypeBuilder<Image>& t) {
  t.base<Behaviour>();
  t.property("alpha", &Image::alpha, &Image::setAlpha);
  t.property("colour", &Image::colour, &Image::setColour);
  t.property("fillAmount", &Image::fillAmount, &Image::setFillAmount);
  t.property("sprite", &Image::sprite, &Image::setSprite);
  t.property("raycastTarget", &Image::raycastTarget, &Image::setRaycastTarget);
  t.operation("CrossFadeAlpha", &Image::crossFadeAlpha);
  // What scenario scripts see: the sprite by name.
  t.searchedFromObject(1);
  t.scripted(
      "alpha", [](Image& x) { return Value(x.alpha()); },
      [](Image& x, const Value& v) {
        float f = 0;
        Status s = ScriptArgs::toFloat(v, f);
        if (s.ok()) x.setAlpha(f);
        return s;
      });
  t.scripted(
      "fillAmount", [](Image& x) { return Value(x.fillAmount()); },
      [](Image& x, const Value& v) {
        float f = 0;
        Status s = ScriptArgs::toFloat(v, f);
        if (s.ok()) x.setFillAmount(f);
        return s;
      });
  t.scripted(
      "sprite", [](Image& x) { return ScriptArgs::nameOrNull(x.sprite()); },
      [](Image& x, const Value& v) {
        std::string name;
        Status s = ScriptArgs::toNameOrEmpty(v, name);
        if (!s.ok()) return s;
        // An empty name leaves this null and so clears the sprite; an unknown name fails before
        // the current sprite is touched.
        Sprite* sprite = nullptr;
        if (!name.empty()) {
          sprite = x.runtime().assets().find<Sprite>(name);
          if (!sprite) return Status::fail(": no sprite named '" + name + "'");
        }
        x.setSprite(sprite);
        return Status{};
      });
  t.scriptedEnabled();
}

}  // namespace engine
