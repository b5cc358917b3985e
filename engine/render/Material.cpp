/*
 * Stores a material's texture and colour and registers two routes to them. The typed properties go
 * straight to the getters and setters, while the scripted operations trade the texture by name and
 * end in the same setter. A refused value leaves the material as it was.
 */
#include "engine/render/Material.h"

#include "engine/reflect/TypeRegistry.h"

#include <cmath>
#include <utility>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/reflect/ScriptArgs.h"
#include "engine/render/Texture.h"

namespace engine {

Material::Material(std::string name) : Object(std::move(name)) {}

Material::Material(const Material& other, std::string name)
    : Object(std::move(name)), mainTexture_(other.mainTexture_), colour_(other.colour_) {}

void Material::setMainTexture(Handle<Texture> texture) {
  mainTexture_ = std::move(texture);
}

void Material::setColour(Vec3 colour) {
  // Infinities are refused as well as NaN, and one bad component rejects the whole colour: (1,
  // NaN, 0) changes nothing.
  if (!std::isfinite(colour.x) || !std::isfinite(colour.y) || !std::isfinite(colour.z)) {
    log("Material '" + name() + "': colour with a component that is not a number ignored");
    return;
  }
  colour_ = colour;
}

void Material::registerType(TypeBuilder<Material>& t) {
  t.property("mainTexture", &Material::mainTexture, &Material::setMainTexture);
  t.property("colour", &Material::colour, &Material::setColour);
  // What scenario scripts see: the texture by name, looked up in the current runtime's assets.
  t.scripted("name", [](Material& x) { return Value(x.name()); });
  t.scripted(
      "mainTexture", [](Material& x) { return ScriptArgs::nameOrNull(x.mainTexture()); },
      [](Material& x, const Value& v) {
        std::string name;
        Status s = ScriptArgs::toNameOrEmpty(v, name);
        if (!s.ok()) return s;
        Texture* texture = nullptr;
        // An empty name skips the lookup and clears the texture. An unknown name, or no current
        // runtime, fails before the setter is reached, so the old texture stays.
        if (!name.empty()) {
          Runtime* rt = Runtime::current();
          texture = rt ? rt->assets().find<Texture>(name) : nullptr;
          if (!texture) return Status::fail(": no texture named '" + name + "'");
        }
        x.setMainTexture(texture);
        return Status{};
      });
}

}  // namespace engine
