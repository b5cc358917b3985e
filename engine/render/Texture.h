#pragma once
// An image asset: a name, a pixel size and a flat colour. The window front end draws UI images
// and materials with the colour when it has no pixels to show; headless runs only read the fields.
// Owned by `Assets`; sprites and materials refer to it by handle.

#include <string>
#include <utility>

#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

template <class T>
class TypeBuilder;

/// A named image asset with a size and a flat colour.
class Texture : public Object {
 public:
  /// Registers this class's fields and operations with the type registry.
  static void registerType(TypeBuilder<Texture>& t);
  /// A white texture of no size.
  Texture() = default;
  /// A texture with a name and a size in pixels.
  explicit Texture(std::string name, int width = 0, int height = 0) : Object(std::move(name)) {
    setWidth(width);
    setHeight(height);
  }

  /// Width in pixels.
  int width() const { return width_; }
  /// Sets the width; a negative width is logged and reads as 0.
  void setWidth(int width) { width_ = checkedSize(width); }
  /// Height in pixels.
  int height() const { return height_; }
  /// Sets the height; a negative height is logged and reads as 0.
  void setHeight(int height) { height_ = checkedSize(height); }
  /// Flat colour (red, green, blue in 0..1); white by default.
  Vec3 colour() const { return colour_; }
  /// Sets the flat colour.
  void setColour(Vec3 colour) { colour_ = colour; }
  /// Opacity of the flat colour, 0..1.
  float alpha() const { return alpha_; }
  /// Sets the opacity, clamped to 0..1.
  void setAlpha(float alpha) { alpha_ = clamp01(alpha); }

 private:
  int checkedSize(int pixels) const {
    if (pixels >= 0) return pixels;
    log("Texture '" + name() + "': negative size " + std::to_string(pixels) + " read as 0");
    return 0;
  }

  int width_ = 0;
  int height_ = 0;
  Vec3 colour_ = Vec3::one();
  float alpha_ = 1;
};

}  // namespace engine
