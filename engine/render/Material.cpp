#include "engine/render/Material.h"

#include "engine/reflect/TypeRegistry.h"

#include <cmath>
#include <utility>

#include "engine/Log.h"

namespace engine {

Material::Material(std::string name) : Object(std::move(name)) {}

Material::Material(const Material& other, std::string name)
    : Object(std::move(name)), mainTexture_(other.mainTexture_), colour_(other.colour_) {}

void Material::setMainTexture(Handle<Texture> texture) {
  mainTexture_ = std::move(texture);
}

void Material::setColour(Vec3 colour) {
  if (!std::isfinite(colour.x) || !std::isfinite(colour.y) || !std::isfinite(colour.z)) {
    log("Material '" + name() + "': colour with a component that is not a number ignored");
    return;
  }
  colour_ = colour;
}

void Material::registerType(TypeBuilder<Material>& t) {
  t.property("mainTexture", &Material::mainTexture, &Material::setMainTexture);
  t.property("colour", &Material::colour, &Material::setColour);
}

}  // namespace engine
