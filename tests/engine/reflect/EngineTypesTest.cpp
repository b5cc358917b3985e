// The engine's own classes are reachable by name through the registry, bases included.
#include <gtest/gtest.h>

#include "engine/Runtime.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ContentLibrary.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/EngineTypes.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Drives the engine's component classes by string name through the type registry, then checks the
// effect on the typed C++ accessors. Each test calls registerEngineTypes before its first lookup
// and builds its own Runtime, while the registry is the shared one that TypeRegistry::get()
// returns. Registry fields and operations take the object as an untyped pointer, so a test first
// converts it to Component or Object. Failed writes and calls come back as a Status whose exact
// text is compared, so a reworded message fails here.
TEST(EngineTypes, ComponentsReadAndWriteByName) {
  registerEngineTypes();
  Runtime rt;
  auto& o = rt.createObject("Panel");
  Component* parts[] = {&o.addComponent<Text>(), &o.addComponent<Image>(),
                        &o.addComponent<Button>(), &o.addComponent<MeshRenderer>(),
                        &o.addComponent<AudioSource>()};
  struct Case {
    // Index into parts above, so the two lists must keep the same order: {3, "shape", "sphere"}
    // goes to the MeshRenderer.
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
    // Stops the test before a missing field is dereferenced on the next line.
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->set(part, c.value).ok());
    // Comparing the described text lets one table cover bools, floats and strings alike.
    EXPECT_EQ(f->get(part).describe(), c.value.describe());
  }
  // The table's second row wrote false by name; the typed getter shows that the write reached the
  // component itself.
  EXPECT_FALSE(o.getComponent<Text>()->enabled());
  // Pointer equality: the derived class hands out the very FieldInfo of its base, not a copy with
  // the same name.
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
  // The number goes into the entry, so "Select2" proves both that the call ran and that its
  // argument arrived.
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
  // The scene below names CallTarget as a component type, so the name is registered before the
  // scene is built.
  TypeRegistry::get().add<CallTarget>("CallTarget", &CallTarget::registerType);
  Runtime rt;
  TypeRegistry::get().install(rt);
  ContentLibrary lib(rt.assets());
  // The button has three separate lists: click runs Pause and then Select with 2, press runs Hold
  // and then shows the Panel, release runs Let. The Panel starts inactive so that the effect of
  // the press can be seen.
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
  // Index 0 is "Menu", the only scene listed in scenes.json; the catalogue has to be handed over
  // first.
  rt.loadScene(0);
  rt.runFrame(1.0f / 60);
  auto* button = rt.find("/Play")->getComponent<Button>();
  int listened = 0;
  // A listener added in code is counted apart from the wired calls: one click must give two
  // entries in calls and one count here.
  button->addListener([&] { ++listened; });
  ASSERT_TRUE(button->click());
  EXPECT_EQ(rt.find("/Manager")->getComponent<CallTarget>()->calls,
            (std::vector<std::string>{"Pause", "Select2"}));
  EXPECT_EQ(listened, 1);
  // A press and its release run their own wired calls; a release without a press runs nothing.
  auto& calls = rt.find("/Manager")->getComponent<CallTarget>()->calls;
  // calls refers to the component's own vector, so this drops the entries of the click and leaves
  // only what follows.
  calls.clear();
  // If this refused release ran its wired call after all, an extra "Let" would stand before "Hold"
  // in the final comparison.
  EXPECT_FALSE(button->pointerRelease());
  ASSERT_TRUE(button->pointerPress());
  EXPECT_TRUE(rt.find("/Panel")->activeSelf()) << "SetActive shows the target object itself";
  ASSERT_TRUE(button->pointerRelease());
  EXPECT_EQ(calls, (std::vector<std::string>{"Hold", "Let"}));
}

// What scenario scripts see: the scripted fields of scene objects and components, and the order
// in which an object's components are searched for a name the object itself lacks.
TEST(EngineTypes, ScriptedFieldsAndTheSearchOrderLiveInTheRegistry) {
  registerEngineTypes();
  registerPhysicsTypes();
  TypeRegistry& reg = TypeRegistry::get();
  std::vector<std::string> order;
  for (const TypeInfo* t : reg.searchedFromObject()) order.push_back(t->name);
  // The whole list is compared, so adding a searched class or changing the order fails here. The
  // order matters to scripts because it decides which component answers a name that several of
  // them have.
  EXPECT_EQ(order, (std::vector<std::string>{"Text", "Image", "Button", "Slider", "Scrollbar",
                                             "AudioSource", "Rigidbody", "Animator", "Renderer"}));
  // Names the classes that have the field, in search order and joined by commas; a field that none
  // of them has gives an empty string.
  EXPECT_EQ(reg.searchedWith("value"), "Slider, Scrollbar");
  EXPECT_EQ(reg.searchedWith("nope"), "");

  Runtime rt;
  auto& o = rt.createObject("Panel");
  // Image is attached first and Text last, so "enabled" finding Text below proves that the order
  // of types decides, not the order of attachment.
  auto& image = o.addComponent<Image>();
  // The cast to Component must come before the conversion to void*, since a void* keeps only an
  // address and a base part may lie at another address than the whole object.
  void* imageSelf = static_cast<Component*>(&image);
  auto& renderer = o.addComponent<MeshRenderer>();
  auto& text = o.addComponent<Text>();
  const TypeInfo* found = nullptr;
  EXPECT_EQ(reg.searchedComponent(o, "enabled", &found), &text) << "Text before Image";
  EXPECT_EQ(found, reg.find("Text"));
  EXPECT_EQ(reg.searchedComponent(o, "alpha"), &image);
  // The component returned is the MeshRenderer, while found names the searched class it matched,
  // Renderer.
  EXPECT_EQ(reg.searchedComponent(o, "kind", &found), &renderer) << "derived classes count";
  EXPECT_EQ(found, reg.find("Renderer"));
  EXPECT_EQ(reg.searchedComponent(o, "mass"), nullptr);

  // A scripted field wins over the stored one for scripts only: the sprite by name.
  Sprite& sprite = rt.assets().add(std::make_unique<Sprite>("Heart"));
  image.setSprite(&sprite);
  const TypeInfo& imageType = *reg.find("Image");
  // The quotes show that scripts get a string, whereas the stored field on the next line gives a
  // reference to the Sprite.
  EXPECT_EQ(imageType.scriptField("sprite")->get(imageSelf).describe(), "\"Heart\"");
  EXPECT_EQ(imageType.field("sprite")->get(imageSelf).asRef(), &sprite);
  Status missing = imageType.scriptField("sprite")->set(imageSelf, Value("Nope"));
  EXPECT_EQ(missing.error, ": no sprite named 'Nope'");
  // A refused write leaves the earlier sprite in place.
  EXPECT_EQ(image.sprite(), &sprite);
  // An empty Value clears the sprite and is not treated as an unknown name.
  EXPECT_TRUE(imageType.scriptField("sprite")->set(imageSelf, Value()).ok());
  EXPECT_EQ(image.sprite(), nullptr);

  // Scene objects: rotations in degrees, marked as angles; wrong kinds name what they take.
  const TypeInfo& objectType = *reg.find("GameObject");
  // Scene objects are passed as Object, not as Component like the parts above.
  void* self = static_cast<Object*>(&o);
  const FieldInfo* rotation = objectType.scriptField("rotation");
  ASSERT_NE(rotation, nullptr);
  EXPECT_TRUE(rotation->angle);
  ASSERT_TRUE(rotation->set(self, Value(Vec3{0, 90, 0})).ok());
  // Compared with a tolerance, which leaves room for rounding when the angles are converted.
  EXPECT_NEAR(rotation->get(self).asVec3().y, 90, 1e-3);
  Status wrong = objectType.scriptField("active")->set(self, Value(1));
  // The text ends at "got " and valueFollows is set, so the refused value itself is not part of
  // the message.
  EXPECT_EQ(wrong.error, " takes a bool, got ");
  EXPECT_TRUE(wrong.valueFollows);
  EXPECT_TRUE(objectType.scriptField("childCount")->readOnly);
  EXPECT_EQ(objectType.scriptField("layer")->get(self).asString(), Layers::layerToName(o.layer()));
}

TEST(EngineTypes, AnimatorParametersGoThroughCheckedOperations) {
  registerEngineTypes();
  Runtime rt;
  auto& o = rt.createObject("Robot");
  auto& animator = o.addComponent<Animator>();
  const TypeInfo& type = *TypeRegistry::get().typeOf(animator);
  void* self = static_cast<Component*>(&animator);
  Value name("Speed"), result;
  // The braces pass a pointer and a length, here a view of the single argument name. The number
  // given to operation() equals the arguments passed: 1 for the getters, 2 for SetFloat.
  Status none = type.operation("GetInteger", 1)->call(self, {&name, 1}, result);
  EXPECT_EQ(none.error, " has no controller");
  EXPECT_TRUE(none.unfit);

  auto& controller = rt.assets().add(std::make_unique<AnimatorController>("Robot"));
  controller.addParameter("Speed", AnimatorParamKind::Float);
  animator.setController(&controller);
  Value set[2] = {Value("Speed"), Value(2.5f)};
  ASSERT_TRUE(type.operation("SetFloat", 2)->call(self, set, result).ok());
  ASSERT_TRUE(type.operation("GetFloat", 1)->call(self, {&name, 1}, result).ok());
  EXPECT_EQ(result.asFloat(), 2.5f);
  // Speed holds 2.5 as a float, and reading it as an integer is refused rather than rounded.
  Status kind = type.operation("GetInteger", 1)->call(self, {&name, 1}, result);
  EXPECT_EQ(kind.error, ": parameter 'Speed' is " +
                            std::string(toString(AnimatorParamKind::Float)) + ", not int");
  Value other("Jump");
  EXPECT_EQ(type.operation("GetBool", 1)->call(self, {&other, 1}, result).error,
            " has no parameter 'Jump'");
}

}  // namespace
}  // namespace engine
