// The engine's own classes are reachable by name through the registry, bases included.
#include <gtest/gtest.h>

#include "engine/Runtime.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ContentLibrary.h"
#include "engine/reflect/EngineTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

TEST(EngineTypes, ComponentsReadAndWriteByName) {
  registerEngineTypes();
  Runtime rt;
  auto& o = rt.createObject("Panel");
  Component* parts[] = {&o.addComponent<Text>(), &o.addComponent<Image>(),
                        &o.addComponent<Button>(), &o.addComponent<MeshRenderer>(),
                        &o.addComponent<AudioSource>()};
  struct Case {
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
    EXPECT_EQ(f->get(part).describe(), c.value.describe());
  }
  EXPECT_FALSE(o.getComponent<Text>()->enabled());
  EXPECT_EQ(reg.find("MeshRenderer")->field("shape"), reg.find("Renderer")->field("shape"));
  // A copy made by the registry for a clone keeps the configuration.
  GameObject* copy = rt.instantiate(o);
  EXPECT_EQ(copy->getComponent<Text>()->text(), "GAMEOVER!");
  EXPECT_FALSE(copy->getComponent<Button>()->interactable());
}

/// Receives the calls a content-wired button makes.
class CallTarget : public Behaviour {
 public:
  std::vector<std::string> calls;
  void Pause() { calls.push_back("Pause"); }
  void Hold() { calls.push_back("Hold"); }
  void Let() { calls.push_back("Let"); }
  void Select(int mode) { calls.push_back("Select" + std::to_string(mode)); }
  static void registerType(TypeBuilder<CallTarget>& t) {
    t.operation("Pause", &CallTarget::Pause);
    t.operation("Hold", &CallTarget::Hold);
    t.operation("Let", &CallTarget::Let);
    t.operation("Select", &CallTarget::Select);
  }
};

TEST(EngineTypes, ButtonsRunCallsWiredInContent) {
  registerEngineTypes();
  TypeRegistry::get().add<CallTarget>("CallTarget", &CallTarget::registerType);
  Runtime rt;
  TypeRegistry::get().install(rt);
  ContentLibrary lib(rt.assets());
  ASSERT_TRUE(
      lib.load({{"scenes.json", R"({"scenes": ["Menu"]})"}, {"scenes/Menu.json", R"({"objects": [
      {"name": "Manager", "components": [{"type": "CallTarget"}]},
      {"name": "Panel", "active": false},
      {"name": "Play", "components": [{"type": "Button", "fields": {"onClickCalls": [
        {"target": {"ref": "/Manager"}, "operation": "Pause"},
        {"target": {"ref": "/Manager"}, "operation": "Select", "argumentKind": "int",
         "intArgument": 2}],
        "onPressCalls": [{"target": {"ref": "/Manager"}, "operation": "Hold"},
          {"target": {"ref": "/Panel"}, "operation": "SetActive", "argumentKind": "bool",
           "boolArgument": true}],
        "onReleaseCalls": [{"target": {"ref": "/Manager"}, "operation": "Let"}]}}]}]})"}}))
      << (lib.errors().empty() ? "" : lib.errors().front());
  rt.catalogue() = lib.catalogue();
  rt.loadScene(0);
  rt.runFrame(1.0f / 60);
  auto* button = rt.find("/Play")->getComponent<Button>();
  int listened = 0;
  button->addListener([&] { ++listened; });
  ASSERT_TRUE(button->click());
  EXPECT_EQ(rt.find("/Manager")->getComponent<CallTarget>()->calls,
            (std::vector<std::string>{"Pause", "Select2"}));
  EXPECT_EQ(listened, 1);
  // A press and its release run their own wired calls; a release without a press runs nothing.
  auto& calls = rt.find("/Manager")->getComponent<CallTarget>()->calls;
  calls.clear();
  EXPECT_FALSE(button->pointerRelease());
  ASSERT_TRUE(button->pointerPress());
  EXPECT_TRUE(rt.find("/Panel")->activeSelf()) << "SetActive shows the target object itself";
  ASSERT_TRUE(button->pointerRelease());
  EXPECT_EQ(calls, (std::vector<std::string>{"Hold", "Let"}));
}

}  // namespace
}  // namespace engine
