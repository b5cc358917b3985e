/*
 * Holds a label's font size at or above the minimum and exposes the label to content and scripts,
 * both of which go through the ordinary setters.
 */
#include "engine/ui/Text.h"

#include "engine/reflect/TypeRegistry.h"

#include "engine/Log.h"
#include "engine/reflect/ScriptArgs.h"

namespace engine {

void Text::setFontSize(int size) {
  // A size of 0 or -3 is logged and stored as 1; larger sizes have no upper limit here.
  if (size < kMinFontSize) {
    log("Text '" + name() + "': font size " + std::to_string(size) + " raised to " +
        std::to_string(kMinFontSize));
    size = kMinFontSize;
  }
  fontSize_ = size;
}

void Text::registerType(TypeBuilder<Text>& t) {
  t.base<Behaviour>();
  t.property("text", &Text::text, &Text::setText);
  t.property("colour", &Text::colour, &Text::setColour);
  t.property("fontSize", &Text::fontSize, &Text::setFontSize);
  // What scenario scripts see; searched from the object first of all components.
  t.searchedFromObject(0);
  t.scripted(
      "text", [](Text& x) { return Value(x.text()); },
      [](Text& x, const Value& v) {
        std::string s;
        Status st = ScriptArgs::toText(v, s);
        // Text that fails to convert leaves the old string in place.
        if (st.ok()) x.setText(s);
        return st;
      });
  t.scriptedEnabled();
}

}  // namespace engine
