#pragma once
// Draws the UI elements of a frame (`engine::UiElements`), in their order (canvas sorting order,
// then hierarchy), into a Dear ImGui draw list at their canvas rectangles scaled to the window:
// images (colour x sprite texture colour, opacity, fill amount as a left-to-right fill), texts
// (centred in their rectangle, wrapped to its width, scaled by font size), buttons (their image, or
// a plain face when they have none; lighter while a click there would reach them, darker while
// pressed, greyed with their captions when not interactable), sliders and scroll bars (vertical
// when taller than wide; value 0 at the left or top). Layout is the content's: no ImGui windows are
// used. The window app calls `draw` once per frame.

#include "app/window/CanvasViewport.h"
#include "engine/Math.h"
#include "engine/ui/UiElements.h"

struct ImDrawList;
struct ImFont;

namespace app {

/// The UI pass of the window front end.
class UiRenderer {
 public:
  /// Draws `ui` into `list`; `pointer` (canvas units) is where the mouse is, for hover.
  void draw(const engine::UiElements& ui, const CanvasViewport& viewport, ImDrawList& list,
            ImFont* font, engine::Vec2 pointer) const;

 private:
  void drawImage(const engine::UiElement& e, const CanvasViewport& v, ImDrawList& list) const;
  void drawButton(const engine::UiElement& e, const CanvasViewport& v, ImDrawList& list,
                  bool hovered) const;
  void drawSlider(const engine::UiElement& e, const CanvasViewport& v, ImDrawList& list) const;
  void drawScrollbar(const engine::UiElement& e, const CanvasViewport& v, ImDrawList& list) const;
  void drawText(const engine::UiElement& e, const CanvasViewport& v, ImDrawList& list,
                ImFont* font) const;
};

}  // namespace app
