// The UI elements a frame collects: draw order by canvas sorting order with ties in hierarchy
// order, each element's first live component of a kind, and nothing from inactive subtrees;
// collecting the same scene again gives the same list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/KindCache.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiElements.h"

namespace engine {
namespace {

std::vector<std::string> names(const UiElements& ui) {
  std::vector<std::string> out;
  for (const UiElement& e : ui.elements()) out.push_back(e.object->name());
  return out;
}

GameObject& element(Runtime& rt, const char* name, GameObject* parent = nullptr) {
  GameObject& o = rt.createObject(name, parent);
  o.addComponent<RectLayout>(0, 0, 10, 10);
  o.addComponent<Image>();
  return o;
}

TEST(UiElements, DrawOrderIsBySortingOrderThenHierarchyAndSkipsInactiveSubtrees) {
  Log::get().setQuiet(true);
  Runtime rt;
  // Roots in hierarchy order with the orders of their canvases: 5, none (0), 5, -1.
  GameObject& top = rt.createObject("Top");
  top.addComponent<Canvas>(5);
  element(rt, "TopA", &top);
  element(rt, "TopB", &top);
  element(rt, "Plain");
  GameObject& alsoTop = rt.createObject("AlsoTop");
  alsoTop.addComponent<Canvas>(5);
  element(rt, "AlsoTopA", &alsoTop);
  GameObject& below = rt.createObject("Below");
  below.addComponent<Canvas>(-1);
  GameObject& inner = element(rt, "BelowA", &below);
  // A nested canvas sets the order of its own subtree.
  GameObject& raised = rt.createObject("Raised", &inner);
  raised.addComponent<Canvas>(7);
  element(rt, "RaisedA", &raised);
  GameObject& hidden = rt.createObject("Hidden", &alsoTop);
  element(rt, "HiddenA", &hidden);
  hidden.setActive(false);

  UiElements ui;
  const std::vector<std::string> expected = {"BelowA", "Plain",    "TopA",
                                             "TopB",   "AlsoTopA", "RaisedA"};
  for (int frame = 0; frame < 2; ++frame) {
    ui.collect(rt);
    EXPECT_EQ(names(ui), expected) << "frame " << frame;
  }
  hidden.setActive(true);
  ui.collect(rt);
  EXPECT_EQ(names(ui).size(), expected.size() + 1);
}

TEST(UiElements, AnElementTakesTheFirstLiveComponentOfEachKind) {
  Log::get().setQuiet(true);
  Runtime rt;
  GameObject& o = rt.createObject("Label");
  o.addComponent<RectLayout>(0, 0, 10, 10);
  Text& off = o.addComponent<Text>("off");
  Text& on = o.addComponent<Text>("on");
  off.setEnabled(false);
  // A caption without a layout of its own sits on its parent's rectangle.
  GameObject& caption = rt.createObject("Caption", &o);
  caption.addComponent<Text>("caption");

  UiElements ui;
  ui.collect(rt);
  ASSERT_EQ(ui.elements().size(), 2u);
  EXPECT_EQ(ui.elements()[0].text, &on);
  EXPECT_EQ(ui.elements()[0].image, nullptr);
  EXPECT_EQ(ui.elements()[1].object, &caption);
  EXPECT_FLOAT_EQ(ui.elements()[1].size.x, 10);
}

TEST(KindCache, AnswersByDynamicTypeAndStillAnswersOnceFull) {
  Log::get().setQuiet(true);
  Runtime rt;
  GameObject& o = rt.createObject("Mixed");
  Component* parts[] = {&o.addComponent<Canvas>(), &o.addComponent<RectLayout>(),
                        &o.addComponent<Image>(), &o.addComponent<Text>()};
  auto isText = [](const Component& c) { return dynamic_cast<const Text*>(&c) != nullptr; };
  KindCache<bool> roomy;
  KindCache<bool, 1> full;  // one slot: every type after the first is classified afresh
  int asked = 0;
  auto counted = [&](const Component& c) {
    ++asked;
    return isText(c);
  };
  for (int round = 0; round < 3; ++round)
    for (Component* c : parts) {
      EXPECT_EQ(roomy.of(*c, counted), isText(*c));
      EXPECT_EQ(full.of(*c, isText), isText(*c));
    }
  EXPECT_EQ(asked, 4) << "each type is classified once";
}

}  // namespace
}  // namespace engine
