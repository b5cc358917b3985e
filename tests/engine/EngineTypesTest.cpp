// The engine's own classes are reachable by name through the registry, bases included.
#include <gtest/gtest.h>

#include "engine/AudioSource.h"
#include "engine/Button.h"
#include "engine/EngineTypes.h"
#include "engine/Image.h"
#include "engine/Renderer.h"
#include "engine/Runtime.h"
#include "engine/Text.h"
#include "engine/TypeRegistry.h"

namespace engine {
namespace {

// Writes fields of engine components by name through the type registry, reads them back, and then
// checks that a clone carries the written values. The writes in the loop are also the setup for
// the checks after it, so changing a case can break those.
TEST(EngineTypes, ComponentsReadAndWriteByName) {
  registerEngineTypes();
  Runtime rt;
  auto& o = rt.createObject("Panel");
  Component* parts[] = {&o.addComponent<Text>(), &o.addComponent<Image>(),
                        &o.addComponent<Button>(), &o.addComponent<MeshRenderer>(),
                        &o.addComponent<AudioSource>()};
  struct Case {
    // Index into `parts`, so reordering that array changes which component a case writes to: 3 is
    // the MeshRenderer, for example.
    std::size_t part;
    const char* field;
    Value value;
  };
  const Case cases[] = {
      {0, "text", "GAMEOVER!"}, {0, "enabled", false},      {1, "alpha", 0.5f},
      {1, "fillAmount", 0.25f}, {2, "interactable", false}, {3, "shape", "sphere"},
      {4, "volume", 0.5f},
  };
  TypeRegistry& reg = TypeRegistry::get();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    Component* part = parts[c.part];
    const FieldInfo* f = reg.typeOf(*part)->field(c.field);
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->set(part, c.value).ok());
    // Comparing the descriptions lets one check serve strings, booleans and numbers alike.
    EXPECT_EQ(f->get(part).describe(), c.value.describe());
  }
  EXPECT_FALSE(o.getComponent<Text>()->enabled());
  // The same pointer, not just an equal field: the derived type hands out its base's own entry.
  EXPECT_EQ(reg.find("MeshRenderer")->field("shape"), reg.find("Renderer")->field("shape"));
  // A copy made by the registry for a clone keeps the configuration.
  GameObject* copy = rt.instantiate(o);
  EXPECT_EQ(copy->getComponent<Text>()->text(), "GAMEOVER!");
  EXPECT_FALSE(copy->getComponent<Button>()->interactable());
}

}  // namespace
}  // namespace engine
