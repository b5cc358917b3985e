/*
 * Fills the type registry with the engine's own types, giving each its registered name and, for
 * most, a function that describes its properties. Types that name a base depend on that base being
 * registered earlier, so the order of the calls matters. Small registration functions for
 * Behaviour and SceneLoad live here; the other types bring their own or need little more than a
 * name.
 */
#include "engine/EngineTypes.h"

#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/AudioClip.h"
#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Material.h"
#include "engine/RectLayout.h"
#include "engine/Renderer.h"
#include "engine/Runtime.h"
#include "engine/Scrollbar.h"
#include "engine/Slider.h"
#include "engine/Sprite.h"
#include "engine/Text.h"
#include "engine/Texture.h"
#include "engine/TypeRegistry.h"

namespace engine {

namespace {
// Writes go through setEnabled, so a change made by property name also refreshes the behaviour's
// live state and runs its hooks.
void registerBehaviour(TypeBuilder<Behaviour>& t) {
  t.property("enabled", &Behaviour::enabled, &Behaviour::setEnabled);
}

// Progress and completion can only be read; whether the loaded scene may activate is the one value
// that can be written.
void registerSceneLoad(TypeBuilder<SceneLoad>& t) {
  t.readOnly("progress", &SceneLoad::progress);
  t.readOnly("isDone", &SceneLoad::isDone);
  t.property("allowSceneActivation", &SceneLoad::allowActivation, &SceneLoad::setAllowActivation);
}
}  // namespace

void registerEngineTypes() {
  TypeRegistry& r = TypeRegistry::get();
  // Bases first: derived classes look their base up when they register.
  r.add<Behaviour>("Behaviour", &registerBehaviour);
  r.add<Texture>("Texture", &Texture::registerType);
  r.add<Sprite>("Sprite", &Sprite::registerType);
  r.add<Material>("Material", &Material::registerType);
  r.add<AudioClip>("AudioClip", &AudioClip::registerType);
  r.add<SceneLoad>("SceneLoad", &registerSceneLoad);
  // Registered by name alone, with no properties described.
  r.add<AnimatorController>("AnimatorController");
  r.add<RectLayout>("RectLayout", &RectLayout::registerType);
  r.add<Canvas>("Canvas", &Canvas::registerType);
  r.add<Text>("Text", &Text::registerType);
  r.add<Image>("Image", &Image::registerType);
  r.addRecord<ButtonCall>("ButtonCall", &ButtonCall::registerType);
  r.add<Button>("Button", &Button::registerType);
  r.add<Slider>("Slider", &Slider::registerType);
  r.add<Scrollbar>("Scrollbar", &Scrollbar::registerType);
  r.add<AudioSource>("AudioSource", &AudioSource::registerType);
  r.add<Renderer>("Renderer", &Renderer::registerType);
  // Adds nothing beyond its base, so Renderer has to be registered above. The plus sign turns the
  // lambda into a plain function pointer.
  r.add<MeshRenderer>(
      "MeshRenderer", +[](TypeBuilder<MeshRenderer>& t) { t.base<Renderer>(); });
  r.add<SkinnedMeshRenderer>(
      "SkinnedMeshRenderer", +[](TypeBuilder<SkinnedMeshRenderer>& t) { t.base<Renderer>(); });
  r.add<Animator>("Animator", &Animator::registerType);
  r.add<Camera>("Camera", &Camera::registerType);
}

}  // namespace engine
