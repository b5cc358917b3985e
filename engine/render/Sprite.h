#pragma once
// A picture that UI images show: a name and the texture it is cut from. Owned by `Assets`;
// `Image` refers to it by handle, and the front end draws its texture.

#include <string>
#include <utility>

#include "engine/Object.h"
#include "engine/render/Texture.h"

namespace engine {

template <class T>
class TypeBuilder;

/// A named picture backed by a texture.
class Sprite : public Object {
 public:
  /// Registers this class's fields and operations with the type registry.
  static void registerType(TypeBuilder<Sprite>& t);
  /// A sprite without a texture.
  Sprite() = default;
  /// A named sprite showing `texture` (which may be null).
  explicit Sprite(std::string name, Texture* texture = nullptr)
      : Object(std::move(name)), texture_(texture) {}

  /// The texture, or null when none is set or it is gone.
  Texture* texture() const { return texture_.get(); }
  /// Sets the texture (null clears it).
  void setTexture(Handle<Texture> texture) { texture_ = std::move(texture); }

 private:
  Handle<Texture> texture_;
};

}  // namespace engine
