#include "engine/reflect/EngineTypes.h"

#include "engine/Runtime.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
void registerBehaviour(TypeBuilder<Behaviour>& t) {
  t.property("enabled", &Behaviour::enabled, &Behaviour::setEnabled);
}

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
  r.add<MeshRenderer>(
      "MeshRenderer", +[](TypeBuilder<MeshRenderer>& t) { t.base<Renderer>(); });
  r.add<SkinnedMeshRenderer>(
      "SkinnedMeshRenderer", +[](TypeBuilder<SkinnedMeshRenderer>& t) { t.base<Renderer>(); });
  r.add<Animator>("Animator", &Animator::registerType);
  r.add<Camera>("Camera", &Camera::registerType);
}

}  // namespace engine
