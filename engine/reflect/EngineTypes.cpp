/*
 * Fills the type registry with the engine's classes, so that their fields and operations can be
 * found by name at run time. registerEngineTypes() passes the registry a fill function per class,
 * which describes the class through a TypeBuilder; some of these functions sit here, others are
 * static members of their classes. Entries made with scripted() go to a list of their own and
 * report failures as text that continues the field's name, while property() and readOnly() make
 * typed fields. Registration order matters, because bases and type names are resolved while a
 * class is being registered.
 */
#include "engine/reflect/EngineTypes.h"

#include "engine/Runtime.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/reflect/ScriptArgs.h"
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

/// A transform vector a script writes: `apply` takes it when it is a vector.
std::function<Status(GameObject&, const Value&)> vectorSetter(void (*apply)(Transform&, Vec3)) {
  // The vector is applied only after a successful conversion, so a refused write leaves the
  // transform as it was.
  return [apply](GameObject& o, const Value& v) {
    Vec3 vec;
    Status s = ScriptArgs::toVector(v, vec);
    if (s.ok()) apply(o.transform(), vec);
    return s;
  };
}

/// What scenario scripts read and write on a scene object itself.
void registerGameObject(TypeBuilder<GameObject>& t) {
  // Reads and writes the object's own flag; the state that also depends on its parents is the
  // separate activeInHierarchy.
  t.scripted(
      "active", [](GameObject& o) { return Value(o.activeSelf()); },
      [](GameObject& o, const Value& v) {
        bool on = false;
        Status s = ScriptArgs::toBool(v, on);
        if (s.ok()) o.setActive(on);
        return s;
      });
  // Without a setter, scripted() marks the field read-only and answers writes with a failure.
  t.scripted("activeInHierarchy", [](GameObject& o) { return Value(o.activeInHierarchy()); });
  t.scripted(
      "name", [](GameObject& o) { return Value(o.name()); },
      [](GameObject& o, const Value& v) {
        std::string text;
        Status s = ScriptArgs::toText(v, text);
        if (s.ok()) o.setName(text);
        return s;
      });
  t.scripted(
      "tag", [](GameObject& o) { return Value(o.tag()); },
      [](GameObject& o, const Value& v) {
        std::string text;
        Status s = ScriptArgs::toText(v, text);
        if (s.ok()) o.setTag(text);
        return s;
      });
  // The layer by name; a write takes a name or a layer number.
  t.scripted(
      "layer", [](GameObject& o) { return Value(Layers::layerToName(o.layer())); },
      [](GameObject& o, const Value& v) {
        int layer = -1;
        // Numbers are tested first because toText refuses them. A number of kCount or more becomes
        // -1, and a negative one such as -3 passes through unchanged, so both end in the failure
        // below.
        if (v.kind() == Value::Kind::Int) {
          layer = v.asInt() < Layers::kCount ? v.asInt() : -1;
        } else {
          std::string name;
          Status s = ScriptArgs::toText(v, name);
          if (!s.ok()) return s;
          layer = Layers::nameToLayer(name);
        }
        // Shared exit for a bad number and for a name that nameToLayer maps below zero.
        // valueFollows asks the caller to write the offending value after the text.
        if (layer < 0) {
          Status s = Status::fail(": no layer ");
          s.valueFollows = true;
          return s;
        }
        o.setLayer(layer);
        return Status{};
      });
  // A 2D vector is accepted too and sets z to 0: writing (3, 4) moves the object to (3, 4, 0) and
  // does not keep its old z.
  t.scripted(
      "position", [](GameObject& o) { return Value(o.transform().position()); },
      vectorSetter([](Transform& x, Vec3 v) { x.setPosition(v); }));
  t.scripted(
      "localPosition", [](GameObject& o) { return Value(o.transform().localPosition()); },
      vectorSetter([](Transform& x, Vec3 v) { x.setLocalPosition(v); }));
  // Scripts see Euler angles while the transform is given a quaternion. angles() marks the
  // scripted field added last, so it has to follow directly on the call that adds this one.
  t.scripted(
       "rotation", [](GameObject& o) { return Value(o.transform().eulerAngles()); },
       vectorSetter([](Transform& x, Vec3 v) { x.setRotation(Quat::euler(v)); }))
      .angles();
  t.scripted(
       "localRotation", [](GameObject& o) { return Value(o.transform().localEulerAngles()); },
       vectorSetter([](Transform& x, Vec3 v) { x.setLocalRotation(Quat::euler(v)); }))
      .angles();
  t.scripted(
      "localScale", [](GameObject& o) { return Value(o.transform().localScale()); },
      vectorSetter([](Transform& x, Vec3 v) { x.setLocalScale(v); }));
  t.scripted("childCount", [](GameObject& o) { return Value(static_cast<int>(o.childCount())); });
  t.scripted("parent", [](GameObject& o) { return Value(static_cast<Object*>(o.parent())); });
}

// The name is a scripted field, so TypeInfo::scriptField() finds it and the plain field() lookup
// does not.
void registerAnimatorController(TypeBuilder<AnimatorController>& t) {
  t.scripted("name", [](AnimatorController& c) { return Value(c.name()); });
}

void registerSceneLoad(TypeBuilder<SceneLoad>& t) {
  t.readOnly("progress", &SceneLoad::progress);
  t.readOnly("isDone", &SceneLoad::isDone);
  t.property("allowSceneActivation", &SceneLoad::allowActivation, &SceneLoad::setAllowActivation);
  t.scripted("name", [](SceneLoad& l) { return Value(l.name()); });
}
}  // namespace

// base<B>() stores whatever the registry finds at that moment. A base registered too late would be
// stored as null without an error, and lookups would then stop at the derived class.
void registerEngineTypes() {
  TypeRegistry& r = TypeRegistry::get();
  // Bases first: derived classes look their base up when they register.
  r.add<GameObject>("GameObject", &registerGameObject);
  r.add<Behaviour>("Behaviour", &registerBehaviour);
  // A reference field copies the name of its target class when it is registered. A class not yet
  // known at that point is described as "Object", apart from a few names built into
  // registeredName().
  r.add<Texture>("Texture", &Texture::registerType);
  r.add<Sprite>("Sprite", &Sprite::registerType);
  r.add<Material>("Material", &Material::registerType);
  r.add<AudioClip>("AudioClip", &AudioClip::registerType);
  r.add<SceneLoad>("SceneLoad", &registerSceneLoad);
  r.add<AnimatorController>("AnimatorController", &registerAnimatorController);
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
  // Adds no fields of its own; lookups reach those of Renderer through the base link. The unary
  // plus turns the lambda into the plain function pointer that add() takes.
  r.add<MeshRenderer>(
      "MeshRenderer", +[](TypeBuilder<MeshRenderer>& t) { t.base<Renderer>(); });
  r.add<SkinnedMeshRenderer>(
      "SkinnedMeshRenderer", +[](TypeBuilder<SkinnedMeshRenderer>& t) { t.base<Renderer>(); });
  r.add<Animator>("Animator", &Animator::registerType);
  // Keyframe before AnimationCurve: the curve's keys are a list of them.
  r.addRecord<Keyframe>("Keyframe", &Keyframe::registerType);
  r.addRecord<AnimationCurve>("AnimationCurve", &AnimationCurve::registerType);
  r.add<Camera>("Camera", &Camera::registerType);
}

}  // namespace engine
