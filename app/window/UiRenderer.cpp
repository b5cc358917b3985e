/*
 * Turns the collected UI elements into plain ImGui draw-list shapes: `draw` clips to the canvas,
 * finds the one element the pointer would hit, and sends each element to the helper for each part
 * it has. The helpers keep no state between frames; they map the element's canvas rectangle to
 * window pixels through `box` and pack their colours with `colour`. The draw list paints in call
 * order, so later elements cover earlier ones.
 */
#include "app/window/UiRenderer.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace app {

namespace {

// Red goes in the lowest byte and alpha in the highest, ImGui's default layout. Clamping comes
// first so that a value above 1 can't spill into the next channel; 0.5 gives 127.5, which rounds
// to 128.
ImU32 colour(engine::Vec3 c, float alpha) {
  auto byte = [](float v) {
    return static_cast<ImU32>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  return byte(c.x) | byte(c.y) << 8 | byte(c.z) << 16 | byte(alpha) << 24;
}

/// Greyed elements lose most of their colour and half their opacity.
engine::Vec3 grey(engine::Vec3 c, bool greyed) {
  if (!greyed) return c;
  // Weighted brightness of the colour. Pure red gives 0.3, and moving 80% of the way there leaves
  // {0.44, 0.24, 0.24}, so a hint of the hue stays.
  float l = 0.3f * c.x + 0.59f * c.y + 0.11f * c.z;
  return engine::lerp(c, engine::Vec3{l, l, l}, 0.8f);
}

struct Box {
  ImVec2 min, max;
};

Box box(const engine::UiElement& e, const CanvasViewport& v) {
  engine::Vec2 a = v.toWindow(e.position), b = v.toWindow(e.position + e.size);
  return {{a.x, a.y}, {b.x, b.y}};
}

}  // namespace

void UiRenderer::draw(const engine::UiElements& ui, const CanvasViewport& viewport,
                      ImDrawList& list, ImFont* font, engine::Vec2 pointer) const {
  list.PushClipRect({viewport.left(), viewport.top()},
                    {viewport.left() + viewport.width(), viewport.top() + viewport.height()});
  // Only the button a click would reach lights up, not one under a panel.
  const engine::UiElement* hovered = ui.pointerTargetAt(pointer);
  for (const engine::UiElement& e : ui.elements()) {
    if (e.image) drawImage(e, viewport, list);
    // Compared by address, so the loop must walk the elements by reference; a copy would never
    // match.
    if (e.button) drawButton(e, viewport, list, &e == hovered);
    if (e.slider) drawSlider(e, viewport, list);
    if (e.scrollbar) drawScrollbar(e, viewport, list);
    if (e.text) drawText(e, viewport, list, font);
  }
  list.PopClipRect();
}

void UiRenderer::drawImage(const engine::UiElement& e, const CanvasViewport& v,
                           ImDrawList& list) const {
  const engine::Image& image = *e.image;
  engine::Vec3 c = image.colour();
  // The sprite is not sampled: only its texture's colour is multiplied in, and the rectangle is
  // filled flat.
  if (const engine::Sprite* sprite = image.sprite())
    if (const engine::Texture* texture = sprite->texture()) c = engine::scale(c, texture->colour());
  const float alpha = e.imageAlpha();
  if (alpha <= 0 || image.fillAmount() <= 0) return;
  Box b = box(e, v);
  b.max.x = b.min.x + (b.max.x - b.min.x) * image.fillAmount();
  list.AddRectFilled(b.min, b.max, colour(grey(c, e.greyed), alpha));
}

void UiRenderer::drawButton(const engine::UiElement& e, const CanvasViewport& v, ImDrawList& list,
                            bool hovered) const {
  const engine::Button& button = *e.button;
  Box b = box(e, v);
  float rounding = 6 * v.scale();
  if (!e.image) {
    list.AddRectFilled(b.min, b.max, colour(grey({0.93f, 0.93f, 0.90f}, e.greyed), 1), rounding);
    list.AddRect(b.min, b.max, colour({0.30f, 0.30f, 0.32f}, e.greyed ? 0.5f : 1), rounding, 0,
                 std::max(1.0f, 2 * v.scale()));
  }
  // At most one tint applies, and the order ranks them: a disabled button never shows as pressed
  // or hovered.
  if (!button.interactable()) {
    list.AddRectFilled(b.min, b.max, colour({0.5f, 0.5f, 0.5f}, 0.45f), rounding);
  } else if (button.isPressed()) {
    list.AddRectFilled(b.min, b.max, colour({0, 0, 0}, 0.25f), rounding);
  } else if (hovered) {
    list.AddRectFilled(b.min, b.max, colour({1, 1, 1}, 0.18f), rounding);
  }
}

void UiRenderer::drawSlider(const engine::UiElement& e, const CanvasViewport& v,
                            ImDrawList& list) const {
  Box b = box(e, v);
  float h = b.max.y - b.min.y;
  float mid = (b.min.y + b.max.y) * 0.5f;
  float track = std::max(2.0f, h * 0.3f);
  float x = b.min.x + (b.max.x - b.min.x) * e.slider->normalizedValue();
  float a = e.greyed ? 0.5f : 1;
  list.AddRectFilled({b.min.x, mid - track / 2}, {b.max.x, mid + track / 2},
                     colour({0.25f, 0.25f, 0.28f}, 0.9f * a), track / 2);
  list.AddRectFilled({b.min.x, mid - track / 2}, {x, mid + track / 2},
                     colour({0.25f, 0.65f, 0.95f}, a), track / 2);
  list.AddCircleFilled({x, mid}, std::max(3.0f, h * 0.45f), colour({0.97f, 0.97f, 0.97f}, a));
}

void UiRenderer::drawScrollbar(const engine::UiElement& e, const CanvasViewport& v,
                               ImDrawList& list) const {
  Box b = box(e, v);
  const engine::Scrollbar& bar = *e.scrollbar;
  bool vertical = e.size.y > e.size.x;
  float length = vertical ? b.max.y - b.min.y : b.max.x - b.min.x;
  // At least 8 pixels so that the handle stays visible, unless the track itself is shorter: a 200
  // pixel track with size 0.02 gets 8 instead of 4.
  float handle = std::max(length * bar.size(), std::min(length, 8.0f));
  // The handle travels only the length it leaves free, so value 1 puts its end on the track's end:
  // track 200, handle 50, start 150.
  float start = (length - handle) * bar.value();
  float rounding = (vertical ? b.max.x - b.min.x : b.max.y - b.min.y) * 0.5f;
  list.AddRectFilled(b.min, b.max, colour({0.2f, 0.2f, 0.22f}, 0.45f), rounding);
  ImVec2 hMin = b.min, hMax = b.max;
  if (vertical) {
    hMin.y = b.min.y + start;
    hMax.y = hMin.y + handle;
  } else {
    hMin.x = b.min.x + start;
    hMax.x = hMin.x + handle;
  }
  list.AddRectFilled(hMin, hMax, colour({0.85f, 0.85f, 0.88f}, 0.95f), rounding);
}

void UiRenderer::drawText(const engine::UiElement& e, const CanvasViewport& v, ImDrawList& list,
                          ImFont* font) const {
  const std::string& text = e.text->text();
  if (text.empty() || !font) return;
  const float size = static_cast<float>(e.text->fontSize()) * v.scale();
  // Word wrapping takes a factor on the font's own size, while measuring and drawing take the
  // pixel size.
  const float scale = size / font->FontSize;
  Box b = box(e, v);
  const float wrap = b.max.x - b.min.x;

  // Lines: split at newlines, then wrapped to the rectangle's width (when it has one). They are
  // walked twice, to count them and to draw them, so that no list of them is built each frame.
  const char* const end = text.data() + text.size();
  // The `<=` and the do-while make an empty paragraph count as a line, so text ending in a newline
  // gets an empty last line.
  auto forEachLine = [&](auto&& use) {
    const char* s = text.data();
    while (s <= end) {
      const char* paragraphEnd = std::find(s, end, '\n');
      const char* p = s;
      do {
        const char* lineEnd =
            wrap > 0 ? font->CalcWordWrapPositionA(scale, p, paragraphEnd, wrap) : paragraphEnd;
        // If not even one character fits, step forward anyway; otherwise `p` would stay put and
        // the loop would never end.
        if (lineEnd == p && p < paragraphEnd) ++lineEnd;
        use(p, lineEnd);
        p = lineEnd;
        while (p < paragraphEnd && *p == ' ') ++p;
      } while (p < paragraphEnd);
      s = paragraphEnd + 1;
    }
  };
  std::size_t lines = 0;
  forEachLine([&](const char*, const char*) { ++lines; });

  const float totalHeight = size * static_cast<float>(lines);
  // Line height is the font size: three lines of 20 in a box from 100 to 200 start at 120.
  float y = (b.min.y + b.max.y - totalHeight) * 0.5f;
  if (e.size.y <= 0) y = b.min.y;
  const ImU32 col = colour(grey(e.text->colour(), e.greyed), e.greyed ? 0.6f : 1);
  forEachLine([&](const char* begin, const char* lineEnd) {
    // Trailing spaces are left out of the measured width, as they would push the centred text to
    // the left.
    const char* visibleEnd = lineEnd;
    while (visibleEnd > begin && visibleEnd[-1] == ' ') --visibleEnd;
    float width = font->CalcTextSizeA(size, FLT_MAX, 0, begin, visibleEnd).x;
    float x = e.size.x > 0 ? (b.min.x + b.max.x - width) * 0.5f : b.min.x;
    list.AddText(font, size, {x, y}, col, begin, visibleEnd);
    y += size;
  });
}

}  // namespace app
