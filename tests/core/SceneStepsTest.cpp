// The scene steps by member pointer: a field's name comes from its class's registration (through
// the bases, by the object's own registered class), and an unset field is logged once per field
// and consequence in the owner's wording, while a set one is acted on without a line.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/SceneSteps.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

// Exercises SceneSteps, which takes an object and a pointer to one of its handle members and
// either acts on the target or logs that the field is not set. The names in those messages come
// from the registrations below, combined with the owner's name and the wording flags given to the
// SceneSteps constructor. The fixture starts each test with a Holder whose handles are all unset,
// so the logging cases need little preparation, while the last test assigns its handles first.
// This name serves both as registered class name and as owner, which decides whether a message
// qualifies the field with its class.
constexpr const char* kHolder = "SceneStepsHolder";

struct Holder : engine::Behaviour {
  engine::Handle<engine::GameObject> door;
  engine::Handle<engine::GameObject> lamp;
  engine::Handle<engine::Text> label;
  std::vector<engine::Handle<engine::GameObject>> list;
  /// Deliberately left out of the registration.
  engine::Handle<engine::GameObject> spare;

  // The strings given here, not the C++ identifiers, are what lookups return and log lines print.
  static void registerType(engine::TypeBuilder<Holder>& t) {
    t.field("door", &Holder::door);
    t.field("lamp", &Holder::lamp);
    t.field("label", &Holder::label);
    t.field("list", &Holder::list);
  }
};

struct Derived : Holder {
  engine::Handle<engine::GameObject> extra;

  static void registerType(engine::TypeBuilder<Derived>& t) {
    // Links the two registrations, so that a lookup on a Derived object can also find the fields
    // declared in Holder.
    t.base<Holder>();
    // The registered name differs from the member's name on purpose of the check: a result of
    // "extraRef" can only come from the registration.
    t.field("extraRef", &Derived::extra);
  }
};

class SceneStepsTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Ties each C++ type to its name; the lookups need this to get from an object to its
    // registered fields.
    engine::TypeRegistry::get().add<Holder>(kHolder, &Holder::registerType);
    engine::TypeRegistry::get().add<Derived>("SceneStepsDerived", &Derived::registerType);
    holder = &rt.createObject("Panel").addComponent<Holder>();
  }

  // Not owned: the component belongs to the "Panel" object in `rt`, which is also where '/Panel'
  // in the expected lines comes from.
  Holder* holder = nullptr;
};

struct NameCase {
  const char* name;
  // A callable rather than a member pointer, because the members differ in type: object handles, a
  // text handle and a vector of handles.
  std::function<std::string_view(const Derived&)> lookup;
  std::string_view expected;
};
void PrintTo(const NameCase& c, std::ostream* os) {
  *os << c.name;
}

class RegisteredName : public SceneStepsTest, public testing::WithParamInterface<NameCase> {};

TEST_P(RegisteredName, ComesFromTheRegistrationOfTheObjectsClass) {
  // The object is a Derived in every case, even where the field or the static type belongs to
  // Holder.
  Derived& derived = rt.createObject("Derived").addComponent<Derived>();
  EXPECT_EQ(GetParam().lookup(derived), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    SceneSteps, RegisteredName,
    testing::Values(
        NameCase{"OwnField",
                 [](const Derived& d) { return engine::registeredFieldName(d, &Derived::extra); },
                 "extraRef"},
        NameCase{"BaseFieldThroughTheDerivedClass",
                 [](const Derived& d) { return engine::registeredFieldName(d, &Holder::lamp); },
                 "lamp"},
        NameCase{"ByReferenceToTheMember",
                 [](const Derived& d) { return engine::registeredFieldName(d, d.list); }, "list"},
        NameCase{"ThroughTheBaseClassStaticType",
                 [](const Derived& d) {
                   // The compiler sees only a Holder here, so the lookup has to start from the
                   // class the object was registered as.
                   const Holder& base = d;
                   return engine::registeredFieldName(base, &Holder::label);
                 },
                 "label"},
        NameCase{"UnregisteredMember",
                 [](const Derived& d) { return engine::registeredFieldName(d, &Holder::spare); },
                 engine::kUnregisteredField}),
    [](const testing::TestParamInfo<NameCase>& info) { return info.param.name; });

struct StepCase {
  const char* name;
  const char* owner;
  // As the expected lines show, the default quotes the field name and gives no object path;
  // `onObject` adds " on '/Panel'" after the owner, and `quoted = false` drops the quotes.
  SceneSteps::Wording wording;
  std::function<void(SceneSteps&, Holder&)> step;
  const char* line;
};
void PrintTo(const StepCase& c, std::ostream* os) {
  *os << c.name;
}

class UnsetField : public SceneStepsTest, public testing::WithParamInterface<StepCase> {};

TEST_P(UnsetField, IsLoggedOnceInTheOwnersWording) {
  const StepCase& c = GetParam();
  SceneSteps steps(c.owner, c.wording);
  // One SceneSteps object is used for all three rounds, since it is the one that remembers what
  // was already logged; a new one per round would log three lines.
  for (int i = 0; i < 3; ++i) c.step(steps, *holder);
  EXPECT_EQ(engine::Log::get().count(c.line), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    SceneSteps, UnsetField,
    testing::Values(
        StepCase{"Activate",
                 kHolder,
                 {},
                 [](SceneSteps& s, Holder& h) { s.setActive(h, &Holder::door, true); },
                 "SceneStepsHolder: 'door' is not set; the step that uses it is skipped"},
        StepCase{"OtherClassesFieldIsQualified",
                 "SomeOwner",
                 {},
                 [](SceneSteps& s, Holder& h) { s.setActive(h, &Holder::door, false); },
                 "SomeOwner: 'SceneStepsHolder.door' is not set; the step that uses it is "
                 "skipped"},
        StepCase{"TextOnTheObjectWithAConsequence",
                 kHolder,
                 {.onObject = true},
                 [](SceneSteps& s, Holder& h) { s.setText(h, &Holder::label, "x", "no text"); },
                 "SceneStepsHolder on '/Panel': 'label' is not set; no text"},
        StepCase{"BareName",
                 kHolder,
                 {.onObject = true, .quoted = false},
                 [](SceneSteps& s, Holder& h) { s.logNotSet(h, &Holder::lamp, "lighting"); },
                 "SceneStepsHolder on '/Panel': lamp is not set; lighting"},
        StepCase{"ListEntry",
                 kHolder,
                 {},
                 [](SceneSteps& s, Holder& h) {
                   // Makes two unset handles. Entries are counted from zero, so entry 1 is the
                   // second and needs a size of at least 2; repeating the resize in later rounds
                   // changes nothing.
                   h.list.resize(2);
                   s.logEntryNotSet(h, &Holder::list, 1, "it is skipped");
                 },
                 "SceneStepsHolder: 'list' entry 1 is not set; it is skipped"},
        StepCase{"AnotherObjectsFieldInItsOwnersWords",
                 "SomeOwner",
                 {},
                 [](SceneSteps& s, Holder& h) {
                   // The caller's words take the place of the class qualifier: "the holder's
                   // 'lamp'" instead of 'SceneStepsHolder.lamp'.
                   s.logNotSetOn("the holder's", h, &Holder::lamp, "dark");
                 },
                 "SomeOwner: the holder's 'lamp' is not set; dark"}),
    [](const testing::TestParamInfo<StepCase>& info) { return info.param.name; });

TEST_F(SceneStepsTest, EachConsequenceOfAFieldIsLoggedOnceAndACopyLogsAfresh) {
  SceneSteps steps(kHolder, {.onObject = false, .quoted = false});
  steps.logNotSet(*holder, &Holder::door, "opening is skipped");
  // The same field with another consequence counts as a new message; only the exact repeat on the
  // next line is suppressed.
  steps.logNotSet(*holder, &Holder::door, "closing is skipped");
  steps.logNotSet(*holder, &Holder::door, "closing is skipped");
  // A copy does not inherit the memory of what was logged. "closing is skipped" therefore appears
  // twice in total, once from the original and once from the copy, while "opening is skipped"
  // appears once.
  SceneSteps copy(steps);
  copy.logNotSet(*holder, &Holder::door, "closing is skipped");

  EXPECT_EQ(engine::Log::get().count("door is not set; opening is skipped"), 1u);
  EXPECT_EQ(engine::Log::get().count("door is not set; closing is skipped"), 2u);
}

TEST_F(SceneStepsTest, SetFieldsAreActedOnWithoutALine) {
  engine::GameObject& door = rt.createObject("Door");
  engine::GameObject& lamp = rt.createObject("Lamp");
  // The y of 2 is what the door must have after moveTo, whose second field names the object to
  // move and whose third names the target.
  lamp.transform().setPosition({1, 2, 3});
  auto& label = rt.createObject("Label").addComponent<engine::Text>();
  holder->door = &door;
  holder->lamp = &lamp;
  holder->label = &label;
  SceneSteps steps(kHolder);

  steps.setActive(*holder, &Holder::door, false);
  // The door is already inactive at this point, and it is moved all the same.
  steps.moveTo(*holder, &Holder::door, &Holder::lamp);
  steps.setText(*holder, &Holder::label, "hello");

  EXPECT_FALSE(door.activeSelf());
  EXPECT_FLOAT_EQ(door.transform().position().y, 2);
  EXPECT_EQ(label.text(), "hello");
  // This wording is common to the messages for all fields and consequences, so a zero count rules
  // out a line from any of the three steps.
  EXPECT_EQ(engine::Log::get().count("is not set"), 0u);
}

}  // namespace
}  // namespace game
