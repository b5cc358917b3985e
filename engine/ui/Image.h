#pragma once
// A UI picture: a sprite drawn with a colour, an opacity (alpha) and a fill amount (the shown
// fraction of a bar or dial). Game behaviours fade panels with `crossFadeAlpha` and fill bars;
// the window front end draws it inside the object's `RectLayout`.
//
// Cross-fade contract:
//  - alpha moves linearly from its value at the call to the target over `duration` seconds of
//    scaled time (standing still while the time scale is 0) or, with `ignoreTimeScale`, of
//    unscaled time. Time counts from the frame after the call.
//  - a duration of 0 sets the target at once, during the call; so does a fade asked of an image
//    that is not active and enabled (it cannot run there).
//  - a new fade replaces a running one, starting from the alpha reached so far.
//  - `setAlpha` stops a running fade: the explicit value wins.
//  - disabling the image (or deactivating or destroying its object) jumps to the target and
//    stops the fade.
// A fade runs as a frame task in the late phase, registered only while it runs.
//
// Pointer: an image is decoration unless `raycastTarget` is set; then it takes the pointer over
// its rectangle, so a panel stops clicks and key presses from reaching the buttons behind it.
// Off by default because full-screen HUD panels and fades carry images too, and a click on the
// open game must still reach it. A fully transparent image never takes the pointer, so a faded
// out panel left active swallows nothing.

#include <cstdint>
#include <memory>

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/NotCopied.h"
#include "engine/Runtime.h"
#include "engine/render/Sprite.h"

namespace engine {

template <class T>
class TypeBuilder;

/// A UI picture with opacity, colour, fill amount and alpha cross-fades.
class Image : public Behaviour, private FrameTask {
 public:
  /// Registers this class's fields and operations with the type registry.
  static void registerType(TypeBuilder<Image>& t);
  /// An opaque white image without a sprite, fully filled.
  Image() = default;
  /// Copies sprite, colour, alpha, fill amount and pointer flag; not a running fade.
  Image(const Image& other) = default;
  /// Stops a running fade (its frame task goes with it).
  ~Image() override;
  /// Opacity, 0..1.
  float alpha() const { return alpha_; }
  /// Sets the opacity (clamped to 0..1) and stops a running fade; not a number is logged and
  /// ignored.
  void setAlpha(float alpha);
  /// Colour (red, green, blue in 0..1), multiplied with the sprite.
  Vec3 colour() const { return colour_; }
  /// Sets the colour.
  void setColour(Vec3 colour) { colour_ = colour; }
  /// Shown fraction, 0..1.
  float fillAmount() const { return fillAmount_; }
  /// Sets the shown fraction, clamped to 0..1; not a number is logged and ignored.
  void setFillAmount(float amount);
  /// The sprite, or null when none is set or it is gone.
  Sprite* sprite() const { return sprite_.get(); }
  /// Sets the sprite (null clears it).
  void setSprite(Handle<Sprite> sprite) { sprite_ = std::move(sprite); }
  /// Whether the image takes the pointer over its rectangle (while not fully transparent).
  bool raycastTarget() const { return raycastTarget_; }
  /// Sets whether the image takes the pointer.
  void setRaycastTarget(bool target) { raycastTarget_ = target; }

  /// Fades alpha to `target` (clamped to 0..1) over `duration` seconds; see the contract above.
  void crossFadeAlpha(float target, float duration, bool ignoreTimeScale);
  /// True while a cross-fade runs.
  bool isFading() const { return fade_->runtime != nullptr; }

 protected:
  void onDisable() override;

 private:
  void advance(float delta, float unscaledDelta) override;
  void stopFade();

  float alpha_ = 1;
  Vec3 colour_ = Vec3::one();
  float fillAmount_ = 1;
  Handle<Sprite> sprite_;
  bool raycastTarget_ = false;

  /// A running fade; `runtime` is the runtime the task is registered with, null when idle.
  struct Fade {
    Runtime* runtime = nullptr;
    float from = 0;
    float target = 0;
    float duration = 0;
    float elapsed = 0;
    bool unscaled = false;
    std::uint64_t startFrame = 0;
  };
  /// A copy starts idle: its frame task is registered only by a fade of its own.
  NotCopied<Fade> fade_;
};

}  // namespace engine
