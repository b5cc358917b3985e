#pragma once
// A UI label: a string drawn in a colour and a font size. Game behaviours write its text (scores,
// prices, captions); the window front end draws it inside the object's `RectLayout`.

#include <memory>
#include <string>
#include <utility>

#include "engine/Behaviour.h"
#include "engine/Math.h"

namespace engine {

template <class T>
class TypeBuilder;

/// A UI text label.
class Text : public Behaviour {
 public:
  /// Registers this class's fields and operations with the type registry.
  static void registerType(TypeBuilder<Text>& t);
  /// Smallest font size; smaller sizes are logged and raised to it.
  static constexpr int kMinFontSize = 1;
  /// Font size when none is set.
  static constexpr int kDefaultFontSize = 14;

  /// An empty black label.
  Text() = default;
  /// A label showing `text`.
  explicit Text(std::string text) : text_(std::move(text)) {}
  /// Copies text, colour and font size.
  Text(const Text& other) = default;
  /// The string shown.
  const std::string& text() const { return text_; }
  /// Sets the string shown.
  void setText(std::string text) { text_ = std::move(text); }
  /// Colour (red, green, blue in 0..1).
  Vec3 colour() const { return colour_; }
  /// Sets the colour.
  void setColour(Vec3 colour) { colour_ = colour; }
  /// Font size in reference-canvas units.
  int fontSize() const { return fontSize_; }
  /// Sets the font size; below kMinFontSize it is logged and raised.
  void setFontSize(int size);

 private:
  std::string text_;
  Vec3 colour_;
  int fontSize_ = kDefaultFontSize;
};

}  // namespace engine
