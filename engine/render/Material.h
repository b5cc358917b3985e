#pragma once
// How a surface looks: a main texture and a colour. A material is a shared asset held by `Assets`:
// every renderer that lists it draws with it, so changing it changes all of them. A renderer that
// needs its own look asks for copies with `Renderer::materials()`.

#include <string>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/render/Texture.h"

namespace engine {

template <class T>
class TypeBuilder;

/// A shared surface description: main texture and colour.
class Material : public Object {
 public:
  /// Registers this class's fields and operations with the type registry.
  static void registerType(TypeBuilder<Material>& t);
  /// A white material without a texture.
  Material() = default;
  /// A named white material without a texture.
  explicit Material(std::string name);
  /// A copy has its own identity, the same texture and colour, and the given name.
  Material(const Material& other, std::string name);

  /// The main texture, or null when none is set or it is gone.
  Texture* mainTexture() const { return mainTexture_.get(); }
  /// Sets the main texture (null clears it).
  void setMainTexture(Handle<Texture> texture);
  /// Colour (red, green, blue), multiplied with the texture; white by default.
  Vec3 colour() const { return colour_; }
  /// Sets the colour; a component that is not a number is logged and the colour is kept.
  void setColour(Vec3 colour);

 private:
  Handle<Texture> mainTexture_;
  Vec3 colour_ = Vec3::one();
};

}  // namespace engine
