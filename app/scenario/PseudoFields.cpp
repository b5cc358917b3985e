/*
 * Maps fixed field names on engine objects, components and assets to getter and setter calls. One
 * table lists the component kinds with their fields, and the lookup helpers answer from it. The
 * read functions wrap a getter's result in a `Target`. The write functions first convert the
 * script value, so a value of the wrong type is reported before a setter runs, and they return an
 * empty optional on success. The table and the read and write branches must agree: a field listed
 * in the table is usable only if a branch handles it.
 */
#include "app/scenario/PseudoFields.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "app/scenario/ValueText.h"
#include "engine/Assets.h"
#include "engine/Runtime.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace app {

using engine::Value;

namespace {

// Matches derived classes too, because it relies on `dynamic_cast`. The part table stores the
// address of each instantiation as its `matches` function.
template <class T>
bool is(const engine::Component& c) {
  return dynamic_cast<const T*>(&c) != nullptr;
}

const std::vector<std::string_view> kObjectFields = {
    "active",        "activeInHierarchy", "name",          "tag",        "layer",      "position",
    "localPosition", "rotation",          "localRotation", "localScale", "childCount", "parent"};

// Saturates instead of wrapping: with a 32-bit int, a count of 3000000000 reads as 2147483647.
// Script integers are plain ints, while the play and request counters are wider.
int clampCount(std::uint64_t n) {
  return n > static_cast<std::uint64_t>(INT_MAX) ? INT_MAX : static_cast<int>(n);
}

// A missing asset reads as null, which `toNameOrEmpty` accepts on the way back, so a value read
// from `sprite` or `mainTexture` can be written again.
Value nameOrNull(const engine::Object* o) {
  return o ? Value(o->name()) : Value();
}

Expected<bool> toBool(const Value& v, const std::string& where) {
  if (v.kind() == Value::Kind::Bool) return v.asBool();
  return scriptError(where + " takes a bool, got " + describe(v));
}
Expected<float> toFloat(const Value& v, const std::string& where) {
  // NaN and infinities are refused here, so float setters that are reached through this check get
  // finite numbers only.
  if (v.isNumber() && std::isfinite(v.asFloat())) return v.asFloat();
  return scriptError(where + " takes a number, got " + describe(v));
}
Expected<int> toInt(const Value& v, const std::string& where) {
  // Takes ints only: a float such as 2.0 is an error and is not rounded.
  if (v.kind() == Value::Kind::Int) return v.asInt();
  return scriptError(where + " takes an int, got " + describe(v));
}
Expected<std::string> toText(const Value& v, const std::string& where) {
  if (v.kind() == Value::Kind::String) return v.asString();
  return scriptError(where + " takes a string, got " + describe(v));
}
Expected<engine::Vec3> toVector(const Value& v, const std::string& where) {
  if (v.kind() == Value::Kind::Vec3) return v.asVec3();
  // A two-part vector is widened with z = 0. Writing (3, 4) to `position` therefore gives (3, 4,
  // 0) and replaces whatever z the object had.
  if (v.kind() == Value::Kind::Vec2) return engine::Vec3{v.asVec2().x, v.asVec2().y, 0};
  return scriptError(where + " takes a vector, got " + describe(v));
}
/// A name or null, for asset references written by name.
Expected<std::string> toNameOrEmpty(const Value& v, const std::string& where) {
  // Null becomes the empty string, which the sprite and texture writers take as a request to clear
  // the reference. An empty string literal has the same effect.
  if (v.isNull()) return std::string();
  return toText(v, where);
}

std::optional<EvalError> readOnly(const std::string& where) {
  return scriptError(where + " is read-only");
}

/// The parameter a step names, checked against the controller.
Expected<const engine::AnimatorParameter*> parameter(const engine::Animator& a,
                                                     const ChainStep& step,
                                                     const std::string& where) {
  // Without a controller there is no parameter list to check the name against, so this is reported
  // before any lookup.
  const engine::AnimatorController* controller = a.controller();
  if (!controller) return stateError(where + " has no controller");
  for (const engine::AnimatorParameter& p : controller->parameters()) {
    if (p.name != step.param) continue;
    using K = engine::AnimatorParamKind;
    // A step name other than `int` or `float` lands in the last case, which accepts triggers as
    // well as bools. Callers must deal with `tag` first, or it would be looked up here as a bool
    // parameter.
    bool fits = step.name == "int"     ? p.kind == K::Int
                : step.name == "float" ? p.kind == K::Float
                                       : p.kind == K::Bool || p.kind == K::Trigger;
    // The first parameter with the right name settles the matter: if its kind does not fit, the
    // search ends with an error that names the actual kind.
    if (!fits)
      return stateError(where + ": parameter '" + p.name + "' is " +
                        std::string(engine::toString(p.kind)) + ", not " + step.name);
    return &p;
  }
  return stateError(where + " has no parameter '" + step.param + "'");
}

}  // namespace

// Order matters twice. `partOf` returns the first match, so a component that is both a Renderer
// and a MeshRenderer yields the Renderer entry, and the narrower entries serve lookup by class
// name. Entries whose last value is false are left out of `partsWith`. The table is built on the
// first call and lives until the process ends, so pointers to its entries stay valid. A new field
// here also needs a branch in `readPart`, and one in `writePart` if scripts may set it.
const std::vector<EnginePart>& PseudoFields::parts() {
  static const std::vector<EnginePart> table = {
      {"Text", &is<engine::Text>, {"text", "enabled"}, true},
      {"Image", &is<engine::Image>, {"alpha", "fillAmount", "sprite", "enabled"}, true},
      {"Button", &is<engine::Button>, {"interactable", "caption", "enabled"}, true},
      {"Slider", &is<engine::Slider>, {"value", "maxValue", "enabled"}, true},
      {"Scrollbar", &is<engine::Scrollbar>, {"value", "enabled"}, true},
      {"AudioSource",
       &is<engine::AudioSource>,
       {"enabled", "volume", "pitch", "plays", "requests"},
       true},
      {"Rigidbody",
       &is<engine::Rigidbody>,
       {"kinematic", "mass", "velocity", "angularVelocity"},
       true},
      {"Animator", &is<engine::Animator>, {"enabled", "state"}, true},
      {"Renderer", &is<engine::Renderer>, {"enabled", "material", "materials", "kind"}, true},
      {"MeshRenderer",
       &is<engine::MeshRenderer>,
       {"enabled", "material", "materials", "kind"},
       false},
      {"SkinnedMeshRenderer",
       &is<engine::SkinnedMeshRenderer>,
       {"enabled", "material", "materials", "kind"},
       false},
      {"Collider", &is<engine::Collider>, {"enabled"}, false},
  };
  return table;
}

const EnginePart* PseudoFields::partNamed(std::string_view name) {
  for (const EnginePart& p : parts())
    if (p.name == name) return &p;
  return nullptr;
}

const EnginePart* PseudoFields::partOf(const engine::Component& component) {
  for (const EnginePart& p : parts())
    if (p.matches(component)) return &p;
  return nullptr;
}

bool PseudoFields::partHas(const EnginePart& part, std::string_view field) {
  return std::find(part.fields.begin(), part.fields.end(), field) != part.fields.end();
}

bool PseudoFields::isObjectField(std::string_view field) {
  return std::find(kObjectFields.begin(), kObjectFields.end(), field) != kObjectFields.end();
}

// Looks at the whole table, including the entries that are not searched from an object. A name can
// therefore be known here although `partsWith` returns an empty string for it.
bool PseudoFields::isKnown(std::string_view field) {
  if (isObjectField(field)) return true;
  for (const EnginePart& p : parts())
    if (partHas(p, field)) return true;
  return false;
}

// Joins the names in table order: `value` gives "Slider, Scrollbar". For `enabled`, Collider and
// the two specific renderer kinds are left out, since they are not marked as searched.
std::string PseudoFields::partsWith(std::string_view field) {
  std::string out;
  for (const EnginePart& p : parts())
    if (p.searched && partHas(p, field)) out += (out.empty() ? "" : ", ") + std::string(p.name);
  return out;
}

Expected<Target> PseudoFields::readObject(engine::GameObject& o, std::string_view f) {
  const engine::Transform& t = o.transform();
  if (f == "active") return Target::of(Value(o.activeSelf()));
  if (f == "activeInHierarchy") return Target::of(Value(o.activeInHierarchy()));
  if (f == "name") return Target::of(Value(o.name()));
  if (f == "tag") return Target::of(Value(o.tag()));
  // Layers are read back as names, while `writeObject` takes either a name or an index.
  if (f == "layer") return Target::of(Value(engine::Layers::layerToName(o.layer())));
  if (f == "position") return Target::of(Value(t.position()));
  if (f == "localPosition") return Target::of(Value(t.localPosition()));
  // Rotations are exposed as Euler angles, the form that `writeObject` converts back to a
  // quaternion. The `true` marks the result as an angle, and `ScenarioDriver::expectCommand` hands
  // that mark on to the comparison.
  if (f == "rotation") return Target::of(Value(t.eulerAngles()), true);
  if (f == "localRotation") return Target::of(Value(t.localEulerAngles()), true);
  if (f == "localScale") return Target::of(Value(t.localScale()));
  if (f == "childCount") return Target::of(Value(static_cast<int>(o.childCount())));
  if (f == "parent") return Target::of(Value(static_cast<engine::Object*>(o.parent())));
  return scriptError("objects have no field '" + std::string(f) + "'");
}

// The casts pick one branch by component type, in the order of the part table. A field that the
// chosen branch does not handle drops out of the chain to the shared `enabled` test, and then to
// the error at the end.
Expected<Target> PseudoFields::readPart(engine::Component& c, std::string_view f) {
  if (auto* text = dynamic_cast<engine::Text*>(&c)) {
    if (f == "text") return Target::of(Value(text->text()));
  } else if (auto* image = dynamic_cast<engine::Image*>(&c)) {
    if (f == "alpha") return Target::of(Value(image->alpha()));
    if (f == "fillAmount") return Target::of(Value(image->fillAmount()));
    if (f == "sprite") return Target::of(nameOrNull(image->sprite()));
  } else if (auto* button = dynamic_cast<engine::Button*>(&c)) {
    if (f == "interactable") return Target::of(Value(button->interactable()));
    if (f == "caption") {
      engine::Text* caption = button->caption();
      // A button without a caption text reads as null, whereas writing its caption is an error.
      return Target::of(caption ? Value(caption->text()) : Value());
    }
  } else if (auto* slider = dynamic_cast<engine::Slider*>(&c)) {
    if (f == "value") return Target::of(Value(slider->value()));
    if (f == "maxValue") return Target::of(Value(slider->maxValue()));
  } else if (auto* bar = dynamic_cast<engine::Scrollbar*>(&c)) {
    if (f == "value") return Target::of(Value(bar->value()));
  } else if (auto* audio = dynamic_cast<engine::AudioSource*>(&c)) {
    if (f == "volume") return Target::of(Value(audio->volume()));
    if (f == "pitch") return Target::of(Value(audio->pitch()));
    if (f == "plays") return Target::of(Value(clampCount(audio->plays())));
    if (f == "requests") return Target::of(Value(clampCount(audio->requests())));
  } else if (auto* body = dynamic_cast<engine::Rigidbody*>(&c)) {
    if (f == "kinematic") return Target::of(Value(body->isKinematic()));
    if (f == "mass") return Target::of(Value(body->mass()));
    if (f == "velocity") return Target::of(Value(body->velocity()));
    if (f == "angularVelocity") return Target::of(Value(body->angularVelocity()));
  } else if (auto* animator = dynamic_cast<engine::Animator*>(&c)) {
    // The state name comes from animator layer 0 only, as does the `tag` test in `readParameter`.
    if (f == "state") return Target::of(Value(animator->currentStateName(0)));
  } else if (auto* renderer = dynamic_cast<engine::Renderer*>(&c)) {
    // Reading never makes own copies: it shows what is drawn.
    std::vector<engine::Material*> drawn = renderer->drawnMaterials();
    // This is the first entry of `materials`, or null when the renderer draws with none.
    if (f == "material")
      return Target::of(drawn.empty() ? Value() : Value(static_cast<engine::Object*>(drawn[0])));
    if (f == "materials") {
      Value::Array items;
      for (engine::Material* m : drawn) items.emplace_back(static_cast<engine::Object*>(m));
      return Target::of(Value::array(std::move(items)));
    }
    if (f == "kind")
      return Target::of(
          Value(renderer->kind() == engine::RendererKind::Skinned ? "skinned" : "mesh"));
  }
  // Shared by several parts, so it stands after the chain. It applies only when the component is a
  // Behaviour.
  if (f == "enabled")
    if (engine::Behaviour* b = c.asBehaviour()) return Target::of(Value(b->enabled()));
  return scriptError(typeName(c) + " has no field '" + std::string(f) + "'");
}

Expected<Target> PseudoFields::readParameter(const engine::Animator& a, const ChainStep& step,
                                             const std::string& where) {
  // A tag belongs to the current state and not to the controller's parameter list, so it is
  // answered before `parameter` runs, which would reject it as an unknown name.
  if (step.name == "tag") return Target::of(Value(a.currentStateHasTag(0, step.param)));
  auto p = parameter(a, step, where);
  if (!p.ok()) return p.error();
  if (step.name == "int") return Target::of(Value(a.getInteger(step.param)));
  if (step.name == "float") return Target::of(Value(a.getFloat(step.param)));
  // `parameter` lets triggers through for this step, so reading one also goes through `getBool`.
  return Target::of(Value(a.getBool(step.param)));
}

// An empty result means that the asset has no such pseudo-field; it is not an error, so the caller
// can still look the name up elsewhere.
std::optional<Target> PseudoFields::readAsset(engine::Object& asset, std::string_view f) {
  if (f == "name") return Target::of(Value(asset.name()));
  if (auto* m = dynamic_cast<engine::Material*>(&asset); m && f == "mainTexture")
    return Target::of(nameOrNull(m->mainTexture()));
  return std::nullopt;
}

std::optional<EvalError> PseudoFields::writeObject(engine::GameObject& o, std::string_view f,
                                                   const Value& v, const std::string& where) {
  engine::Transform& t = o.transform();
  if (f == "active") {
    auto b = toBool(v, where);
    if (!b.ok()) return b.error();
    o.setActive(*b);
  } else if (f == "name" || f == "tag") {
    auto s = toText(v, where);
    if (!s.ok()) return s.error();
    if (f == "name")
      o.setName(*s);
    else
      o.setTag(*s);
  } else if (f == "layer") {
    // -1 stands for "no such layer", so the index and the name forms share the single check below.
    int layer = -1;
    if (v.kind() == Value::Kind::Int) {
      // Only the upper bound is tested here: an index equal to `kCount` becomes -1, while a
      // negative index such as -5 passes unchanged and is refused by the `layer < 0` check.
      layer = v.asInt() < engine::Layers::kCount ? v.asInt() : -1;
    } else {
      auto s = toText(v, where);
      if (!s.ok()) return s.error();
      layer = engine::Layers::nameToLayer(*s);
    }
    if (layer < 0) return scriptError(where + ": no layer " + describe(v));
    o.setLayer(layer);
  } else if (f == "position" || f == "localPosition" || f == "rotation" || f == "localRotation" ||
             f == "localScale") {
    // The five vector fields share one conversion. Exactly one of the tests below then matches,
    // since `f` is a single name.
    auto vec = toVector(v, where);
    if (!vec.ok()) return vec.error();
    if (f == "position") t.setPosition(*vec);
    if (f == "localPosition") t.setLocalPosition(*vec);
    // Scripts write Euler angles and the transform takes a quaternion, so the vector is converted
    // first.
    if (f == "rotation") t.setRotation(engine::Quat::euler(*vec));
    if (f == "localRotation") t.setLocalRotation(engine::Quat::euler(*vec));
    if (f == "localScale") t.setLocalScale(*vec);
  } else {
    // `activeInHierarchy`, `childCount` and `parent` end up here: they can be read but have no
    // setter branch. So does a name that is no object field at all.
    return readOnly(where);
  }
  return std::nullopt;
}

std::optional<EvalError> PseudoFields::writePart(engine::Component& c, std::string_view f,
                                                 const Value& v, const std::string& where) {
  // Converts the value and calls the setter only if that worked. The float fields below share it,
  // so they give the same error text for a bad value.
  auto number = [&](auto setter) -> std::optional<EvalError> {
    auto x = toFloat(v, where);
    if (!x.ok()) return x.error();
    setter(*x);
    return std::nullopt;
  };
  if (f == "enabled") {
    auto b = toBool(v, where);
    if (!b.ok()) return b.error();
    if (engine::Behaviour* behaviour = c.asBehaviour()) behaviour->setEnabled(*b);
    return std::nullopt;
  }
  if (auto* text = dynamic_cast<engine::Text*>(&c)) {
    if (f == "text") {
      auto s = toText(v, where);
      if (!s.ok()) return s.error();
      text->setText(*s);
      return std::nullopt;
    }
  } else if (auto* image = dynamic_cast<engine::Image*>(&c)) {
    if (f == "alpha") return number([&](float x) { image->setAlpha(x); });
    if (f == "fillAmount") return number([&](float x) { image->setFillAmount(x); });
    if (f == "sprite") {
      auto s = toNameOrEmpty(v, where);
      if (!s.ok()) return s.error();
      engine::Sprite* sprite = nullptr;
      if (!s->empty()) {
        // A name that is not found is an error and leaves the current sprite in place. Only null
        // or an empty name reaches `setSprite` with a null pointer.
        sprite = c.runtime().assets().find<engine::Sprite>(*s);
        if (!sprite) return scriptError(where + ": no sprite named '" + *s + "'");
      }
      image->setSprite(sprite);
      return std::nullopt;
    }
  } else if (auto* button = dynamic_cast<engine::Button*>(&c)) {
    if (f == "interactable") {
      auto b = toBool(v, where);
      if (!b.ok()) return b.error();
      button->setInteractable(*b);
      return std::nullopt;
    }
    if (f == "caption") {
      auto s = toText(v, where);
      if (!s.ok()) return s.error();
      engine::Text* caption = button->caption();
      // The value is checked first, so a non-string is reported as a script error even when the
      // button has no caption.
      if (!caption) return stateError(where + ": the button has no caption text");
      caption->setText(*s);
      return std::nullopt;
    }
  } else if (auto* slider = dynamic_cast<engine::Slider*>(&c)) {
    if (f == "value") return number([&](float x) { slider->setValue(x); });
    if (f == "maxValue") return number([&](float x) { slider->setMaxValue(x); });
  } else if (auto* bar = dynamic_cast<engine::Scrollbar*>(&c)) {
    if (f == "value") return number([&](float x) { bar->setValue(x); });
  } else if (auto* audio = dynamic_cast<engine::AudioSource*>(&c)) {
    if (f == "volume") return number([&](float x) { audio->setVolume(x); });
    if (f == "pitch") return number([&](float x) { audio->setPitch(x); });
  } else if (auto* body = dynamic_cast<engine::Rigidbody*>(&c)) {
    if (f == "kinematic") {
      auto b = toBool(v, where);
      if (!b.ok()) return b.error();
      body->setKinematic(*b);
      return std::nullopt;
    }
    if (f == "mass") return number([&](float x) { body->setMass(x); });
    if (f == "velocity" || f == "angularVelocity") {
      auto vec = toVector(v, where);
      if (!vec.ok()) return vec.error();
      if (f == "velocity")
        body->setVelocity(*vec);
      else
        body->setAngularVelocity(*vec);
      return std::nullopt;
    }
  }
  // Reached whenever no branch above returned: for fields that can only be read, such as `plays`,
  // `requests`, `state`, `material` and `kind`, and also for names the component does not have.
  return readOnly(where);
}

std::optional<EvalError> PseudoFields::writeParameter(engine::Animator& a, const ChainStep& step,
                                                      const Value& v, const std::string& where) {
  // Whether a state has a tag follows from the animator's current state, so there is nothing to
  // set.
  if (step.name == "tag") return readOnly(where);
  // The name and kind are checked before the value is converted, so a misspelt parameter is
  // reported ahead of a wrong value type.
  auto p = parameter(a, step, where);
  if (!p.ok()) return p.error();
  if (step.name == "int") {
    auto i = toInt(v, where);
    if (!i.ok()) return i.error();
    a.setInteger(step.param, *i);
  } else if (step.name == "float") {
    auto x = toFloat(v, where);
    if (!x.ok()) return x.error();
    a.setFloat(step.param, *x);
  } else {
    auto b = toBool(v, where);
    if (!b.ok()) return b.error();
    // A trigger is written through this branch as well, with true or false, because the kind check
    // accepts both for a step that is neither `int` nor `float`.
    a.setBool(step.param, *b);
  }
  return std::nullopt;
}

// `name` is readable on an asset but not writable, so `mainTexture` on a material is the only case
// that holds.
bool PseudoFields::assetWritable(const engine::Object& asset, std::string_view f) {
  return f == "mainTexture" && dynamic_cast<const engine::Material*>(&asset);
}

std::optional<EvalError> PseudoFields::writeAsset(engine::Object& asset, std::string_view f,
                                                  const Value& v, const std::string& where) {
  auto* material = dynamic_cast<engine::Material*>(&asset);
  if (!material || f != "mainTexture") return readOnly(where);
  auto s = toNameOrEmpty(v, where);
  if (!s.ok()) return s.error();
  engine::Texture* texture = nullptr;
  if (!s->empty()) {
    engine::Runtime* rt = engine::Runtime::current();
    // An asset is looked up through the current runtime, whereas a component supplies its own.
    // With no current runtime a non-empty name ends in the error below, but clearing the texture
    // still works.
    texture = rt ? rt->assets().find<engine::Texture>(*s) : nullptr;
    if (!texture) return scriptError(where + ": no texture named '" + *s + "'");
  }
  material->setMainTexture(texture);
  return std::nullopt;
}

}  // namespace app
