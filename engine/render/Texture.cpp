/*
 * Registers size, colour and opacity through their setters, so registered writes get the same size
 * check and opacity clamp as direct calls. Scripts get the name.
 */
#include "engine/render/Texture.h"

#include "engine/reflect/ScriptArgs.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void Texture::registerType(TypeBuilder<Texture>& t) {
  t.property("width", &Texture::width, &Texture::setWidth);
  t.property("height", &Texture::height, &Texture::setHeight);
  t.property("colour", &Texture::colour, &Texture::setColour);
  t.property("alpha", &Texture::alpha, &Texture::setAlpha);
  t.scripted("name", [](Texture& x) { return Value(x.name()); });
}

}  // namespace engine
